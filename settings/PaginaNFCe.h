#pragma once
// "NFCe" of "Configurações gerais": how this installation issues the NFC-e
// (environment, series and counter, default tax codes, complementary lines,
// cancellation reason, logo, the accountant's folder and behaviour flags),
// and the road to the authority: the services list in force with its date,
// the installation of a newer one, the QR-code version with the state's
// consultation address for it.
// Values in `confignf`, `sistema` and this workstation's `path`.
#include "settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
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
    // "Instalar lista de serviços...": installs the chosen file as the
    // program folder's services list, shows its date and checks it with a
    // status query; a file that does not serve the shop's state is refused
    // with the reason (false).
    bool InstalarLista(const QString& arquivo);
    // The QR-code version chosen (2 or 3) and the state's consultation
    // address for it in the environment chosen, shown under the choice.
    int VersaoQRCode() const;
    void MostrarConsulta();

    QLineEdit *edtpastalogo, *edtobs1, *edtobs2, *edtobs3, *edtobs4, *edtncm, *edttrib_nacionais, *edtnrnfce,
        *edtjustificativa, *edtcfop_st, *edtcsosn_st, *edtcfop_sem_st, *edtcsosn_sem_st, *edtcfop_anp, *edtcsosn_anp,
        *edtcst_pis_cofins, *edtpis_aliquota, *edtcofins_aliquota, *edtpastacontabil_nfce, *edtserienfce;
    QComboBox* cbambiente;
    RadioGroup* rgtipopdv;
    QCheckBox *cbpendencias, *cbcontingencia, *cbexaminar_ultimo_movimento, *cbvalidarnfceaoexaminar,
        *cbomitiricmsefetivo, *cbromaneiovenda, *cb_reformatrib2026;
    QPushButton *btlogo, *btpastacontabil_nfce, *btconfigavancada, *btlistaservicos;
    QComboBox* cbversaoqrcode;
    QLabel *lblistaservicos, *lbconsultanfce;

private:
    // The groups of the tab, top to bottom: files and notes, the default tax
    // codes, the PDV's kind and options; then what the buttons run and the binding.
    void montaArquivos(QVBoxLayout* v);
    void montaCodigos(QVBoxLayout* v);
    void montaOpcoes(QVBoxLayout* v);
    void ligaBotoes();
    void ligaCampos();
    QWidget* grupoSefaz();
};
