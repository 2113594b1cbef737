#pragma once
// The tax-burden (IBPT) and CEST tables refreshed from the maker's download
// host: "http://<host>/ibpt/TabelaIBPTax.csv" loaded into `cf` with its
// validity and key in `sistema`, then "http://<host>/tabela_cest.txt" into
// `cest`. The host is path.SERVICOS_Host_Download (empty: the maker's
// services host).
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

// Downloads and loads both tables. A failed download keeps `cf` and
// `sistema` and says so; a table with no rows, or with fewer rows than half
// the NCM codes already stored, changes nothing either (a cut download never
// empties the NCM table) and says it is incomplete. Only a loaded table is
// logged ("ATUALIZAÇÃO DA TABELA DE NCM") and ends with "Atualização
// concluída !". Loading, recording the validity and removing the codes the
// new table lacks run in one transaction.
void AtualizarTabelaIBPT(const TelaAtualizacaoIBPT& tela);
// On the sales window's widgets (none without a window).
void AtualizarTabelaIBPT();
