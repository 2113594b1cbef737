#pragma once
// Tfrmdadosprod ("Dados complementares do produto"): the tax data of the
// product `tblprod` stands on: its `prod6` row (ICMS, PIS/COFINS, withheld
// ICMS, fuel and benefit codes, the additional text) and its tax-reform row
// `prod9` (IS, IBS, CBS). Opening it makes sure the product has a `prod6`
// row. "Aplicar a todos os produtos" writes the `prod6` values to every
// product `tblprod` shows (right 110).
#include <QDialog>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Tfrmdadosprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdadosprod(QWidget* parent = nullptr);

    QLineEdit *edtanp, *edtun_trib, *edtqtde_trib, *edtcfop, *edtcst_csosn, *edticms, *edtredbc, *edtvbstretido;
    QLineEdit *edtaliqicmsstretido, *edtcBenef, *edtcstpis_cofins, *edtpis, *edtcofins, *edtdescricao, *edtfcp,
        *edtpDif;
    QCheckBox *cbglp, *cbtudo;
    QComboBox* cblista; // the maker's answers when there are several
    QProgressBar* barra_progresso;
    QPushButton *btsalvar, *btvoltar, *btanp, *btcbenef, *bticmsretido, *btclonar;
    // The tax-reform fields by prod9 column.
    std::map<QString, QLineEdit*> reforma;

    bool novo_reforma_tributaria = false;

    void FormActivate();
    void btsalvarClick(); // saves and closes
    bool Salvar();
    void btanpClick();
    void btcbenefClick();
    void bticmsretidoClick();
    void btclonarClick(); // "Clonar Tributação"
    // A line of the maker's answers: "code|deferral Qt.count" / "rate|base".
    void AplicaCBENEF(const QString& linha);
    void AplicaICMSRetido(const QString& linha);
    // Leaving a prod6 field: the amounts re-shown as money text.
    void SaiCampo();

    // The prod9 columns in the order of the screen, with their captions.
    static const std::vector<std::pair<QString, QString>>& camposReforma();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The product's tax fields, the tax reform's group box; the keys and what
    // the buttons run.
    void montaTributos();
    void montaReforma();
    void ligaTeclas();
    void ligaBotoes();
    void CarregaProd6(qlonglong codigo);
    void AplicaATodos();
    void GravaProd6(qlonglong codigo, bool temLinha);
    void GravaReforma();
    qlonglong codigo_ = 0;
    QString cfop_; // edtcfop as kept, checked by Salvar
    bool ativado_ = false;
    enum class Lista { Nenhuma, CBENEF, ICMSRetido } lista_ = Lista::Nenhuma;
};

// Opens the tax data of the product `tblprod` stands on (through
// ModalDialogs).
void AbreDadosProduto();
