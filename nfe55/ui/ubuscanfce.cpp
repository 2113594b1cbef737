/*
 * Supplies the columns, widths and titles that turn the shared note selection dialog into the
 * NFC-e one; the selecting itself runs in the base class.
 */
#include "nfe55/ui/ubuscanfce.h"

#include "nfce/ugerenciadornfce.h"

// Each pair is a field of the data set and the heading shown for it.
GradeColunas::Colunas ColunasDaListaNFCe()
{
    return {{"nfce_numero", "NFCe Nr."},
            {"nfce_data_emissao", "Dt.Emissão"},
            {"nfce_hora_emissao", "Hora emissão"},
            {"destinatario_codigo", "Cliente"},
            {"nome", "Nome do cliente Destinatário"},
            {"total_vl_prod", "Valor R$"},
            {"NFCE_Chave", "Chave da NFCe"}};
}

// Widths are given by heading, so these texts have to stay identical to those in
// ColunasDaListaNFCe when a heading is renamed.
void LargurasDaListaNFCe(QTableView& grade)
{
    GradeColunas::larguras(grade, {{"NFCe Nr.", 80},
                                   {"Dt.Emissão", 90},
                                   {"Hora emissão", 90},
                                   {"Cliente", 60},
                                   {"Nome do cliente Destinatário", 250},
                                   {"Valor R$", 90},
                                   {"Chave da NFCe", 330}});
}

Tfrmbuscanfce::Tfrmbuscanfce(const QDate& dataDoRomaneio, QWidget* parent)
    : SelecaoNotasRomaneio(
        NotaRomaneio::NFCe, dataDoRomaneio, ColunasDaListaNFCe(), ColunasDosItensNFCe(), LargurasDaListaNFCe,
        [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); }, parent)
{
    setObjectName(QStringLiteral("frmbuscanfce"));
    setWindowTitle(QStringLiteral("Selecionar NFCe emitida"));
}
