/*
 * Sets up the shared note selection dialog for NF-e by passing the base its note kind, columns,
 * widths and the manifest's date.
 */
#include "nfe55/ui/ubuscanfe.h"

#include "nfe55/ui/ugerenciador.h"

Tfrmbuscanfe::Tfrmbuscanfe(const QDate& dataDoRomaneio, QWidget* parent)
    : SelecaoNotasRomaneio(
        NotaRomaneio::NFe, dataDoRomaneio, ColunasDaListaNFe(), ColunasDosItensNFe(), LargurasDaListaNFe,
        [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 260); }, parent)
{
    setObjectName(QStringLiteral("frmbuscanfe"));
    setWindowTitle(QString::fromUtf8("Seleção de NFe"));
}
