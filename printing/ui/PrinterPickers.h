#pragma once
// The four printer pickers. Each launcher creates its screen, shows it
// modally (through ModalDialogs), reads the choice and releases it; a
// cancelled picker gives nothing.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The printers installed on the computer (CUPS queues through QPrinterInfo
// in the program; tests install a list).
using FonteImpressorasInstaladas = std::function<std::vector<QString>()>;
void setImpressorasInstaladas(FonteImpressorasInstaladas fonte);
std::vector<QString> ImpressorasInstaladas();

// Tfrmbuscaimpressoras: an installed printer, starting on `atual` when it is
// still installed; empty when cancelled or none was chosen.
QString BuscarImpressora(const QString& atual);

// Tfrmbuscamodelos: a printer model index (0 Bematech ... 10 GPrinter).
std::optional<int> BuscarModeloImpressora();

// Tfrmmodelos: the `iescpos.codigo` of a user-defined printer.
std::optional<int> SelecionaModeloCustom();

// Tfrmimpressoras: a production printer of `impressoras`.
struct ImpressoraEscolhida {
    int codigo = 0;
    QString descricao;
};
std::optional<ImpressoraEscolhida> SelecionaImpressoraProducao();

// The settings screen's launchers.
// "F3 - Modelo de impressora": the model of the production printer mapping
// `impressoes` of code `impressao` (`modelo_custom` kept only for Custom Pos).
bool EscolherModeloImpressao(int impressao);
// "Padrão CUSTOM ESC/POS": the workstation's user-defined printer
// (`path.nfce_impressora_padrao`).
bool EscolherPadraoCustomEscPos();
// "Modelo CUSTOM POS": the command set of a production printer whose model
// is Custom Pos; refused with a notice for any other model.
bool EscolherModeloCustomPos(int impressao);
