#pragma once
// The tax-burden (IBPT) table of the shop's state loaded into `cf` (the
// federal rates of national and of imported goods, the state and municipal
// rates) with its validity and key in `sistema`: from a CSV file the shop
// chose, or downloaded over https from `confignf.IBPT_URL_Download`. Then
// the CEST table from the maker's download host
// ("http://<host>/tabela_cest.txt" into `cest`; the host is
// path.SERVICOS_Host_Download, empty: the maker's services host).
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

// Where the update reports its progress: the sales screen's title label,
// its panel and the progress bar laid over it. Any may be null.
struct TelaAtualizacaoIBPT {
    QLabel* titulo = nullptr; // NFCe_Titulo
    QWidget* painel = nullptr; // painel_titulo
    QProgressBar* barra = nullptr; // barra_progresso
};

QString HostDownloadFabricante();

// Loads the CSV file of the IBPT table. A file named for another state than
// the shop's ("TabelaIBPTaxRJ...") is refused; a table with no rows, or with
// fewer rows than half the NCM codes already stored, changes nothing (a cut
// file never empties the NCM table). Rows with an exception ("ex") are left
// out: an item has no exception, the code's own row is its rate; so are the
// rows of services (NBS, service list), which are no NCM. Loading,
// recording the validity and removing the codes the new table lacks run in
// one transaction, logged as "ATUALIZAÇÃO DA TABELA DE NCM". Every outcome
// is told to the operator (a table whose validity has already ended is
// loaded with a warning that says so); true when the table was loaded.
bool ImportarTabelaIBPT(const QString& arquivo, const TelaAtualizacaoIBPT& tela = {});

// The update the start-up offers: with a download address, the table is
// downloaded (https only) beside the last one, which stays when the download
// fails; without one, the operator picks the file. Then the CEST table.
void AtualizarTabelaIBPT(const TelaAtualizacaoIBPT& tela);
// On the sales window's widgets (none without a window).
void AtualizarTabelaIBPT();
