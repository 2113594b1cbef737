#pragma once
// Tfrmcadprod ("Cadastro de Produtos"): creates, edits and clones one row of
// `produtos`. The caller positions `tblprod`, sets `novo`, `clone`,
// `chamada_do_cadastro` and optionally `produto_codigo`, shows it modally and
// then reads the product from `tblprod`, which a save leaves on it. The
// editor checks no access right of its own.
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>

struct TCadastro_prod;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Tfrmcadprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcadprod(QWidget* parent = nullptr);

    bool novo = false;
    bool clone = false;
    bool chamada_do_cadastro = false;
    QString produto_codigo;

    QLabel* lbtitulo;
    QLineEdit *edtcodigo, *edtbusca, *edtdescricao, *edtun, *edtbarra, *edtmarca, *edtref, *edtordem, *edtlinha;
    QLineEdit *edtcusto, *edtmargem, *edtvenda, *edtvlminimo, *edtqtde, *edtncm, *edtcest, *edtvalidade;
    QLineEdit *edtcodigo_balanca, *edtcodigo_impressora, *edtnome_impressora, *edtcustoadd;
    QLineEdit *edt_cofins, *edticms, *edt_pis, *edttotal, *edtmargemadd;
    QCheckBox* cbbalanca;
    QComboBox *cborigem, *cbcomplemento, *cbtipo;
    QWidget* pncomposicao;
    QLabel* lbcomposicao; // the contained product's data
    QWidget* pnprevisao; // the tax forecast's fields and labels
    QPushButton *btsalvar, *btnovo, *btvoltar, *btclonar, *btembalagem, *btdesembalar, *btdadostrib, *btprevisao;
    QPushButton *btbusca, *btbuscadescricao, *bthistncm, *btcest, *btlinha, *btimpressora;

    // The steps the buttons and keys run; tests call them directly.
    void FormActivate();
    void btsalvarClick();
    bool Salvar(); // checks and save; false when refused (the notice was shown)
    void btnovoClick();
    void btclonarClick();
    void btembalagemClick();
    void btdesembalarClick();
    void btdadostribClick();
    void btprevisaoClick();
    void btbuscaClick(); // "Procurar"
    void btbuscadescricaoClick(); // the description at the maker's service
    void bthistncmClick();
    void btcestClick();
    void btlinhaClick();
    void btimpressoraClick();
    void edtncmEnter();
    void edtcodigo_impressoraEnter();
    void edtbarraEnter();
    void cbbalancaClick();
    // Leaving the cost or margin field, and leaving any other field.
    void SaiCustoOuMargem();
    void SaiCampo();

    bool temDadosTributarios() const { return temdadostributarios; }

    // The packaging screen (Tfrmembalagem) of the product `tblprod` stands
    // on; the packages issue installs it.
    static void InstalarTelaEmbalagem(std::function<void()> tela);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The groups of fields, top to bottom and then the right column: what the
    // product is, prices and stock, tax codes with scale and printer, the
    // package panel, the tax forecast. Then the keys and what the buttons run.
    void montaIdentificacao();
    // A captioned list (the caption above it) of `onde`'s width.
    QComboBox* combo(const char* nome, const QString& rotulo, QRect onde, const QStringList& itens);
    void montaPrecos();
    void montaCodigos();
    void montaComposicao();
    void montaPrevisao();
    void ligaTeclas();
    void ligaBotoes();
    void LimpaCampos();
    void CarregaProduto(bool completo);
    void MostraComposicao();
    void MostraPrevisao(bool visivel);
    void PreencheVazios(const TCadastro_prod& resposta);
    int Checa();
    bool Grava();
    double valor(const QLineEdit* e) const;

    bool temdadostributarios = false;
    QString codigoTributosClonados_; // the product whose prod6 row a clone copies
    QString qtdeCarregada_; // the stock text as loaded, to tell an operator's change
    bool ativado_ = false;
};

// The editor on the product `codigo` (not deleted), as an edit from the
// sales screen; true when it was saved.
bool EditaProduto(int codigo);
