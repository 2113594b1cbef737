#pragma once
// Tfrmedtnfe ("Edição de Nota Fiscal"): one NF-e document filled page by
// page (header with recipient, carrier and volumes; items; installments;
// referenced documents; delivery place; extended observation), verified,
// previewed and transmitted. It works on the document `numero` through the
// NF-e tables (tblnfe and its details); each page reads the rows when it is
// shown and each save writes at once. A document made from a recorded sale
// carries the sale's number (`venda_numero`): its transmission stamps that
// sale. Every button and key is a public method tests drive without showing
// the window.
#include <QDialog>

#include <array>

class GradeColunas;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;
class DataSet;

class Tfrmedtnfe : public QDialog {
    Q_OBJECT
public:
    Tfrmedtnfe(int numero, int venda_numero, QWidget* parent = nullptr);

    const int numero; // nfe.numero of the document
    const int venda_numero; // the recorded sale it comes from (0: none)
    bool novodup = false; // the installment editor adds a new installment
    bool novo_doc_ref = false; // the reference editor adds a new reference

    QTabWidget* pgnf;
    QWidget *tbsdadosnf, *tbsprod, *tbspgto, *TabSheet1, *TabSheet4, *TabSheet5;
    QPushButton *btvisualizar, *btverificar, *bttransmitir;

    // "&Dados da NF".
    QLineEdit *edtnumero, *edtcodigo_operacao, *edtnatureza, *edtdtemissao, *edtdtsaida, *edthora;
    QLineEdit *edtvlfrete, *edtvldespesas;
    QLineEdit *edtobs1, *edtobs2, *edtobs3, *edtobs4, *edtobs5, *edtobs6;
    QPushButton* btbuscaoperacao;
    RadioGroup *rgefeito, *rgfinalidade;
    QCheckBox *cbcredito_icms, *cbtributos, *cbconsumidor, *cb_incluir_frete_na_bcicms, *cb_incluir_frete_na_bcicmsst;
    QLineEdit* edtromaneio;
    QPushButton *btbuscaromaneio, *btlimparomaneio;
    QLineEdit *edtcodigo, *edtcnpj, *edtie, *edtnome, *edtfone, *edtcep, *edtendereco, *edtnro, *edtcomplemento;
    QLineEdit *edtbairro, *edtcidadecliente, *edtufcliente, *edtemail;
    QPushButton *buscacli, *btbuscacidadecliente, *btconsulta, *btcadastracli;
    RadioGroup* rgfrete;
    QLineEdit *edtcnpjtransp, *edtnometransp, *edtietransp, *edtenderecotransp, *edtcidadetransp, *edtuftransp;
    QLineEdit *edtemailtransp, *edtplaca, *edtufplaca, *edtrntc;
    QPushButton* btbuscatransp;
    QLineEdit *edtqtde, *edtespecie, *edtmarca, *edtnumeracao, *edtpesol, *edtpesob;
    QPushButton *btinforma, *btsalvanf, *btvoltanf;

    // "&Produtos da NF".
    QTableView* dbgridprod;
    QPushButton *btnovoprod, *btalterarprod, *btapagarprod, *btvoltaprod;
    QLineEdit *edttotalvlprod, *edtdespesas, *edtfrete, *edttotalnf;
    QWidget* pnsimples;
    QLabel* lbvaloricmscredito;

    // "&Faturamento ".
    QLineEdit *edtvalornf, *edtfaturado, *edtsaldofat;
    QTabWidget* pgparcelas;
    QWidget *tsparcelas, *tsedicaodup;
    QTableView* dbgriddup;
    QPushButton *btnovadup, *btalterardup, *btapagardup, *btvoltadup, *btparcelar;
    QLineEdit *edtforma, *edtdup, *edtvencdup, *edtvalordup;
    QPushButton *btbuscaforma, *btsalvadup, *btcanceladup;

    // "Documentos Referenciados".
    QTabWidget* pgreferencias;
    QWidget *tsdocumentos, *tsedicaoref;
    QTableView* dbgridnfref;
    QPushButton *btnovaref, *btalterarref, *btapagarref, *btvoltaref;
    RadioGroup *rgtipo, *rgmodeloecf;
    QLineEdit *edtufref, *edtaammref, *edtcnpjref, *edtieref, *edtmodeloref, *edtserieref, *edtnumeronfref;
    QLineEdit *edtnumeroecfref, *edtcooref, *edtchave;
    QPushButton *btsalvaref, *btcancelaref;

    // "Entrega / Retirada".
    QLineEdit *edtcnpjentrega, *edtenderecoentrega, *edtnroentrega, *edtcomplementoentrega, *edtbairroentrega;
    QLineEdit *edtcidadeentrega, *edtufentrega;
    QPushButton *btbuscacidadeentrega, *btsalvaentrega, *btvoltaentrega;
    RadioGroup* rgentrega;

    // "Observação estendida".
    QPlainTextEdit* edtobs;
    QPushButton *btcancelaobs, *btsalvaobs;

    // Every activation: the totals recomputed and shown, the installments summed.
    void FormActivate();
    // Each page read from the rows when shown.
    void MostrarDados();
    void MostrarProdutos();
    void MostrarFaturamento();
    void MostrarReferencias();
    void MostrarEntrega();
    void MostrarObservacao();

    // Leaving header fields: dates, time, amounts and weights put right.
    void edtnumeroExit(QLineEdit* campo);
    void edtdtsaidaExit();
    void edthoraExit();
    void edtcnpjExit();
    void edtvlfreteExit();
    // The two freight boxes clicked.
    void cb_incluir_frete_na_bcicmsClick();
    void cb_incluir_frete_na_bcicmsstClick();

    // Recipient and carrier.
    void edtcnpjEnter();
    void buscacliClick();
    void btconsultaClick();
    void btcadastracliClick();
    void edtcnpjtranspEnter();
    void btbuscatranspClick();
    // "..." beside a city: the municipality picker fills the city and UF.
    void btbuscacidadeClick(QLineEdit* cidade, QLineEdit* uf);
    // ENTER in a city: false (and the notice) when `cidades` lacks it.
    bool edtcidadeEnter(QLineEdit* cidade);

    // Operation model and manifest.
    void btbuscaoperacaoClick();
    void edtcodigo_operacaoEnter();
    void btinformaClick();
    void btbuscaromaneioClick();
    void btlimparomaneioClick();

    // Saves: the header (also before a transmission), the delivery place and
    // the extended observation (these two close the window).
    bool btsalvanfClick();
    void btsalvaentregaClick();
    void btsalvaobsClick();

    // Items page.
    void btnovoprodClick();
    void btalterarprodClick();
    void btapagarprodClick();
    void MostrarTotais();

    // The three buttons at the top.
    void btverificarClick();
    void btvisualizarClick();
    void bttransmitirClick();

    // Installments.
    void somafatura();
    void btnovadupClick();
    void btalterardupClick();
    void btsalvadupClick();
    void btcanceladupClick();
    void btapagardupClick();
    void btbuscaformaClick();
    void btparcelarClick();

    // Referenced documents.
    void btnovarefClick();
    void btalterarrefClick();
    void btapagarrefClick();
    void btsalvarefClick();
    void btcancelarefClick();
    void edtcnpjrefExit();
    void edtierefExit();

    // The closing: the items grid's layout kept.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaCabecalho();
    QWidget* criaProdutos();
    QWidget* criaFaturamento();
    QWidget* criaReferencias();
    QWidget* criaEntrega();
    QWidget* criaObservacao();
    void instalaTeclas();
    bool teclaCabecalho(QWidget* campo, int tecla, Qt::KeyboardModifiers mods);
    bool teclaGrade(QTableView* grade, int tecla);
    void paginaMudou(int pagina);
    bool posicionado();
    void aposItem();
    void mostraEdicaoDup();
    void mostraEdicaoRef();
    void preencheCliente(bool transportador, bool emailGeral);
    void avisoFrete(bool adicionadas, bool st);
    QString campoNFe(const char* coluna);

    DataSet& nfe_;
    std::array<QLineEdit*, 6> obs_{};
    GradeColunas* modeloProd_ = nullptr;
    GradeColunas* modeloDup_ = nullptr;
    GradeColunas* modeloRef_ = nullptr;
    QList<QWidget*> camposCabecalho_;
    QList<QWidget*> camposTransporte_;
    QList<QWidget*> camposEntrega_;
    bool fechado_ = false;
    bool trocando_ = false;
};

// The editor shown modally on the document `numero` (the factory the NF-e
// routines open it through).
void EditarNFe(int numero, int venda_numero);
