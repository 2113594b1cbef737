#pragma once
// "NFe - Modelo 55" of "Configurações gerais": the DANFE's layout, printer,
// preview, logo, watermark and margins, the NF-e series and counter, the
// accountant's folder (shared with "NFCe"), e-mail, freight spreading and
// the two operation models of the delivery manifest's notes, and the
// technical responsible both models' notes name (its CSRT kept encrypted).
#include "settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QGridLayout;

class PaginaNFe : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaNFe(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // ENTER in a model code: a typed code shows its description (or "not
    // found"); an empty one opens the model picker.
    void BuscarModelo(QLineEdit* codigo, QLineEdit* descricao);
    // "..." beside a model code: the picker.
    void EscolherModelo(QLineEdit* codigo, QLineEdit* descricao);
    // The technical responsible is empty or whole (CNPJ, contact, e-mail,
    // phone; the CSRT's id and code together); a refusal is shown.
    bool ResponsavelTecnicoCompleto();

    QComboBox* cbdanfe;
    QLineEdit *edt_nome_impressora_NFE, *edtlogo_NFE, *edtmarca_agua_NFE, *edtnumero_nfe, *edtpastacontabil,
        *edtserienfe, *edtmodelo_nfe_romaneio, *edtmodelo_nfe_romaneio_ret, *edtdesc_modelo_nfe_romaneio,
        *edtdesc_modelo_nfe_romaneio_ret, *edtmargemesquerda, *edtmargemdireita, *edtresptec_cnpj, *edtresptec_contato,
        *edtresptec_email, *edtresptec_fone, *edtresptec_idcsrt, *edtresptec_csrt;
    QCheckBox *cbpreview_danfe, *cbemail, *cbdespesasdistribuidas;
    QPushButton *btimpressora_nfe, *btlogo_nfe, *btmarca_agua_nfe, *btpastacontabil, *btmodelo_nfe_romaneio,
        *btmodelo_nfe_romaneio_ret, *btconfigavancada;

private:
    // The groups of the tab's grid, top to bottom: the DANFE's printing and
    // images, the numbering, the romaneio's models, margins and options, the
    // technical responsible. Then what the buttons run and the binding.
    void montaDanfe(QGridLayout* g);
    void montaNumeracao(QGridLayout* g);
    void montaModelos(QGridLayout* g);
    void montaMargens(QGridLayout* g);
    void montaResponsavel(QGridLayout* g);
    void ligaBotoes();
    void ligaCampos();
};

// The description of an operation model, "" when there is none.
QString DescricaoDoModelo(const QString& codigo);
