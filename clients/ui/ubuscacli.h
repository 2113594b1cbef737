#pragma once
// The client list forms: Tfrmbuscacli ("Pesquisa no Cadastro de Clientes"),
// the registry screen and the general client or supplier picker, and
// Tfrmconscli ("Consulta no cadastro de clientes"), the delivery sale's
// client search with the client's past sales. Both list `tblcli` with its
// contacts and delivery addresses; what the keys and buttons do are public
// methods that tests call without showing the form. The chosen client is
// the current row of `tblcli` when the form closes (ESC leaves the table
// filtered on "codigo<0").
#include "core/LookupScreens.h"

#include <QDialog>

#include <functional>

class DataSet;
class GradeColunas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TListaClientes : public QDialog {
    Q_OBJECT
public:
    // In: an extra filter, the client to open on, the order (0 code,
    // 1 name, 2 document, 3 street). Out: the chosen address and fee.
    QString filtro;
    int codigo = 0;
    int ordenacao = 0;
    int Venda_Endereco_entrega = 0;
    double Venda_Taxa_entrega = 0;

    QLabel* lbtitulo;
    QLineEdit* edtbusca; // the search text the grid feeds (not editable)
    QComboBox* rgordenacao; // "Ordenação"
    QTableView* dbgrid;
    QTabWidget* pgdetalhes;
    QTableView *dbgridcontatos, *dbgridenderecos;
    QPushButton *btok, *btvolta, *btnovo, *btaltera, *btfiltro, *btdesfiltra, *btmaps;
    QPushButton *btnovocontato, *btalteracontato, *btapagacontato;
    QPushButton *btnovoendereco, *btalteraendereco, *btapagaendereco, *btselecionar;

    // The opening (the caller has set the public fields).
    virtual void FormShow() = 0;
    // A key typed on the client grid, or the whole search text at once.
    void Digita(QChar c);
    void DefineBusca(const QString& texto);
    QString Busca() const;
    // Order entry 0 to 3; the search text is cleared.
    void DefineOrdem(int ordem);

    // Enter: pick (or change, in maintenance mode).
    virtual void btokClick();
    void Escolhe();
    void btvoltaClick();
    void btnovoClick();
    void btalteraClick();
    void btfiltroClick();
    void btdesfiltraClick();
    void btmapsClick();
    void NovoContato();
    void AlteraContato();
    void ApagaContatoClick();
    void NovoEndereco();
    void AlteraEndereco();
    void ApagaEnderecoClick();
    void SelecionaEndereco();

    // The form's answer: the current client (none after ESC or on an empty
    // list) with its whole row, the address and fee.
    ClienteEscolhido Resultado() const;

    // The agreement card report of the listed clients (its own form comes
    // with the consumer identification): nothing until one is installed.
    static void InstalarCartoesConvenio(std::function<void()> report);

protected:
    explicit TListaClientes(const QString& objeto, const QString& titulo, QWidget* parent);
    // The search text changed.
    virtual void BuscaMudou() = 0;
    // Refuses the change of the current client ("1", or no row).
    virtual bool recusaAlteracao() const;
    // The table closed, filtered, ordered by name, opened; on `codigo`.
    void abreLista(const QString& filtroDaLista);
    void aplicaFiltro(const QString& f);
    bool localizaCodigoPorPrefixo(const QString& texto);
    void aplicaOrdem();
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool teclaDaLista(int tecla);
    bool modoEscolha_ = true;
    QString busca_;
    QLayout* barraBotoes_;
    GradeColunas* modeloClientes_ = nullptr;

private:
    // The contacts' and addresses' pages under the list, the lists' columns,
    // what the buttons and lists run.
    void montaDetalhes();
    void montaColunas();
    void ligaBotoes();
    bool enderecoComFoco_ = false;
};

class Tfrmbuscacli : public TListaClientes {
    Q_OBJECT
public:
    explicit Tfrmbuscacli(QWidget* parent = nullptr);

    bool consulta = false; // pick mode
    QCheckBox *cbcliente, *cbfornece;
    QPushButton *btapaga, *btcartao, *btexportar;

    void FormShow() override;
    void btokClick() override;
    void btapagaClick();
    void btexportarClick();
    // The list filter as the boxes, the caller's filter and the search make it.
    QString FiltroDaLista() const;

protected:
    void BuscaMudou() override;
};

class Tfrmconscli : public TListaClientes {
    Q_OBJECT
public:
    explicit Tfrmconscli(QWidget* parent = nullptr);

    QTableView *dbgridvendas, *dbgriditens;
    QPushButton* btrefazer;

    void FormShow() override;
    // Shows the current client's sales and the selected sale's items.
    void AbreVendas();
    void btrefazerClick();
    DataSet& qrvendas();
    DataSet& qritens();

    // Loads a recorded sale back into the sale in progress (the recording
    // side); until one is installed no sale can be redone.
    static void InstalarRefazerVenda(std::function<bool(int numero)> refazer);

protected:
    void BuscaMudou() override;
    bool recusaAlteracao() const override;

private:
    DataSet* vendas_ = nullptr;
    DataSet* itens_ = nullptr;
};
