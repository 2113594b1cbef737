#pragma once
// "Formas de Pgto." of "Tabelas auxiliares": the shop's payment forms
// (`formas`), a list ("Formas de Pagamento") and its editor ("Edição de
// forma de pagamento") with the fiscal kind, the associated client, the
// touch-screen order and picture, the discount and one panel of card
// integration settings that follows the event (4 file TEF, 5 Payer, 7 Pay Go).
#include "settings/SettingsPage.h"

class DataSet;
class DataSetModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QHBoxLayout;
class QVBoxLayout;
class RadioGroup;

class PaginaFormas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaFormas(Tfrmconfigdados& form);

    // `tblforma` (its display column desc_evento names the event).
    static DataSet& tabela();

    void Carregar() override;
    EdicaoDeLinha edicao() const override { return {QStringLiteral("formas"), &linha_}; }
    // "INS - Novo", "ENTER - Alterar", "DEL - Apagar".
    void Novo();
    void Alterar();
    void Apagar();
    // The editor's "&Salvar": true when the form was stored.
    bool SalvarForma();
    void CancelarEdicao();
    // ENTER in the client code: a code is looked up, an empty one opens the
    // client picker, "0" does nothing.
    void BuscarCliente();
    void EscolherCliente();
    // "..." beside the picture: the file is copied into the pictures folder
    // of the data folder and shown.
    void EscolherImagem();
    // The integration panel of the event shown.
    void MostrarPainel();

    QTabWidget* pgcformas;
    QTableView* dbgridformas;
    QPushButton *btnova_forma, *btaltera_forma, *btapaga_forma, *btsalva_forma, *btcancela_forma, *btcliente_forma,
        *btimagem_forma;
    QLineEdit *edtforma_forma, *edtatalho_forma, *edtcodigo_cliente, *edtnome_cliente, *edtordemtouch,
        *edtarquivo_imagem_forma, *p_desconto_na_forma, *edtrede, *edtpgadq;
    RadioGroup* rgevento;
    QComboBox *cbformanfce, *cboperacao, *cbfinanciamento, *cbpayermetodo, *cbpayerpagtipo, *cbpayerpagmetodo,
        *cbpgmodfinan, *cbpgmodalidade, *cbpgtipocartao;
    QGroupBox *pnltef, *pnlpayer, *pnlpaygo;
    QLabel* imgforma;

private:
    // The list page (its ESC button returned), the editor page's fields and its
    // integration panels; then what the buttons run and the binding of the row.
    QPushButton* montaLista();
    void montaCampos(QWidget* editor, QVBoxLayout* ev);
    void montaTef(QWidget* editor, QHBoxLayout* paineis);
    void montaPayer(QWidget* editor, QHBoxLayout* paineis);
    void montaPayGo(QWidget* editor, QHBoxLayout* paineis);
    void ligaBotoes(QPushButton* fechar);
    void ligaCampos();
    void mostrarImagem(const QString& arquivo);
    RowBinder linha_;
    DataSetModel* modelo_ = nullptr;
};
