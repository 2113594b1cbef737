#pragma once
// The text printing layer: every non-fiscal document is a list of lines
// that the receipt-printer driver renders into `cupom.txt` of the program
// folder, and that file goes to the printer as one raw job. One job at a
// time on the GUI thread: configure, activate, print the lines, deactivate,
// send the file. Lines carry the driver's tags or, on a user-defined printer
// (model "7"), its command characters; data from the database goes into a
// line only through qvescpos::TextoLiteral.
#include "printing/GanchosDaImpressao.h"
#include "platform/escpos/PosPrinter.h"
#include "platform/rawspool/RawSpooler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Keeps a driver's port open while it lives (closed also when printing
// fails).
class DriverAtivo {
public:
    explicit DriverAtivo(qvescpos::PosPrinter& p) : p_(p) { p_.Ativar(); }
    ~DriverAtivo() { p_.Desativar(); }
    DriverAtivo(const DriverAtivo&) = delete;
    DriverAtivo& operator=(const DriverAtivo&) = delete;

private:
    qvescpos::PosPrinter& p_;
};

// The workstation's driver (`impressora_esc_pos`).
qvescpos::PosPrinter& ImpressoraTexto();

// The printer model index of the settings (0 Bematech ... 7 Custom Pos ...
// 10 GPrinter) as the driver's model; false for an index outside 0 to 10.
bool ModeloDoIndice(int indice, qvescpos::Modelo& modelo);

// The code page index of the settings (0 none, 1 437, 2 850, 3 852, 4 860,
// 5 UTF-8, 6 1252); false for any other.
bool PaginaDoIndice(int indice, qvescpos::PaginaCodigo& pagina);
// The index the workstation's receipt printer uses: the setting, or 850
// (index 2) where it was never made. A printer in its factory page then
// prints accents right: the page goes with its command at every reset.
int IndicePaginaCodigoDoTerminal();
inline constexpr int kIndicePaginaPadrao = 2;

// The speed of the workstation's receipt printer on a serial port
// (`path.NFCE_Baud_Porta_DANFE_ESC_POS`, 9600 when not set), 8N1.
qvrawspool::LinhaSerial LinhaSerialDoTerminal();

// Port "cupom.txt", the model of the index (99: the workstation's; an index
// outside 0 to 10 keeps the driver's), the columns and the lines between
// receipts of `path`, then the code page.
void ConfigurarImpressoraTexto(int modelo);
// The code page of IndicePaginaCodigoDoTerminal (0 none, 1 437, 2 850,
// 3 852, 4 860, 5 UTF-8, 6 1252; any other keeps the driver's).
void AplicarPaginaCodigo();

// The lines as they are to `porta` (empty: `path.nfce_porta_40`) with the
// model index `modelo` (empty: the workstation's).
qvrawspool::ResultadoEnvio ImprimirLinhas(const QStringList& linhas, const QString& porta = QString(),
                                          const QString& modelo = QString());
// A document framed by the company header (when `cabecalho`), the rules and
// the cut, on the workstation's receipt printer.
qvrawspool::ResultadoEnvio ImprimirTextoComCabecalho(const QStringList& linhas, bool cabecalho);

// The file's bytes as one raw job "TA - NFC-e - Doc." to `impressora`
// (empty: `path.nfce_porta_40`; on a serial port the receipt printer's is at
// LinhaSerialDoTerminal, any other at 9600 8N1). A printer that cannot be reached shows
// "Impressora não encontrada", writes a daily-log line naming it and sends
// nothing; the result says so, and callers carry on.
qvrawspool::ResultadoEnvio ImprimirArquivoRaw(const QString& arquivo, const QString& impressora = QString());
// The same job, named "TA40-e - Documento", to the label printer (when
// `etiquetadora`) or to `path.nfce_porta_40`. With none set nothing is sent
// (a label's printer commands have no page to preview): the notice says
// where to set one.
qvrawspool::ResultadoEnvio ImprimirArquivoRawEtiqueta(const QString& arquivo, bool etiquetadora);
// Whether a label printer is chosen.
bool EtiquetadoraDefinida();

// What a label says when the printer it goes to is not set.
inline const QString kAvisoEtiquetaSemImpressora =
    QStringLiteral("Nenhuma impressora de etiquetas definida neste terminal: a etiqueta não foi impressa. Escolha a "
                   "impressora em Configuração da etiquetadora > Impressora de Etiquetas.");
inline const QString kAvisoEtiquetaSemImpressoraDeCupons =
    QStringLiteral("Nenhuma impressora definida neste terminal: a etiqueta não foi impressa. Defina a impressora em "
                   "Configurações > Configurações gerais > Impressões (DANFCe e Comprovantes).");

// The bytes of a file, in order. Throws EInOutError when it cannot be read.
QByteArray LerArquivoTexto(const QString& arquivo);

// Whether this workstation names a receipt printer (`path.nfce_porta_40`).
bool TerminalTemImpressora();

// The drawer and the full cut of the workstation's receipt printer (the
// driver's commands for its model, also on model "7"); with no printer set
// both do nothing.
qvrawspool::ResultadoEnvio AbrirGavetaDinheiro();
qvrawspool::ResultadoEnvio CortarPapelImpressora();

// The file every job is rendered into: <program folder>/cupom.txt.
QString ArquivoCupom();

// While it lives, a printer that cannot be reached is only logged, not told
// (the production guides tell all their failures in one notice).
class AvisoImpressoraSuspenso {
public:
    AvisoImpressoraSuspenso();
    ~AvisoImpressoraSuspenso();
    AvisoImpressoraSuspenso(const AvisoImpressoraSuspenso&) = delete;
    AvisoImpressoraSuspenso& operator=(const AvisoImpressoraSuspenso&) = delete;

private:
    bool anterior_;
};

// A production printer of the workstation (`impressoes`): its Windows
// printer, and the printer code and model index its documents pass to the
// command and width routines (`modelo_custom`, `tiipo_de_impressora`).
struct ImpressoraProducao {
    QString porta;
    QString impressora;
    QString modelo;
};
// The `impressoes` row of the code; nothing when there is none.
std::optional<ImpressoraProducao> LerImpressoraProducao(int codigo);

// `texto` centred in `n` characters as the shared centring routine does it,
// except that a text that fits is never cut (that routine drops the last
// characters of a text one or two shorter than the width, or as wide).
QString CentralizaLinha(const QString& texto, int n);
