#pragma once
// "NFCe" of "Configurações gerais": how this installation issues the NFC-e
// (environment, series and counter, default tax codes, complementary lines,
// cancellation reason, logo, the accountant's folder and behaviour flags).
// Values in `confignf`, `sistema` and this workstation's `path`.
#include "settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class PaginaNFCe : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaNFCe(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // Whether the tab was loaded in this window (its environment list then
    // shows the stored or chosen value, which "Diversas" also saves).
    bool carregada = false;
    // The three tax percentages as money text (after leaving any field).
    void FormatarPercentuais();
    // The tax-code picker beside a code field; a cancelled pick leaves the
    // field alone.
    void EscolherCodigo(QLineEdit* campo, int tipo);

    QLineEdit *edtpastalogo, *edtobs1, *edtobs2, *edtobs3, *edtobs4, *edtncm, *edttrib_nacionais, *edtnrnfce,
        *edtjustificativa, *edtcfop_st, *edtcsosn_st, *edtcfop_sem_st, *edtcsosn_sem_st, *edtcfop_anp, *edtcsosn_anp,
        *edtcst_pis_cofins, *edtpis_aliquota, *edtcofins_aliquota, *edtpastacontabil_nfce, *edtserienfce;
    QComboBox* cbambiente;
    RadioGroup* rgtipopdv;
    QCheckBox *cbpendencias, *cbcontingencia, *cbexaminar_ultimo_movimento, *cbvalidarnfceaoexaminar,
        *cbomitiricmsefetivo, *cbromaneiovenda, *cb_reformatrib2026;
    QPushButton *btlogo, *btpastacontabil_nfce, *btconfigavancada;
};
