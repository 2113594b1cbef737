/*
 * Edits the printing settings of this workstation and the local printers assigned to the shop's
 * production printers. The two halves are saved differently: the fields and check boxes go through
 * binder() and are stored by Salvar, while a choice made in the grid is written to the local
 * database as soon as it is made. Carregar loads the fields, adds missing production printers to
 * the local table and then reopens the grid. The constructor builds the widgets before ligaBotoes
 * and ligaCampos, which use their pointers.
 */
#include "settings/PaginaImpressoes.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/LookupTables.h"
#include "core/NetworkProbes.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "payments/ColunasGrade.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "printing/TextPrinting.h"
#include "printing/ui/PrinterPickers.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position is what gets stored as the printer model, and mostrarCustom tests for 7, \"Custom
// Pos\". Moving an entry would turn saved settings into another model; new ones go at the end.
const QStringList& modelosImpressora()
{
    static const QStringList m = {S("Bematech"), S("Daruma"), S("Diebold"),  S("Elgin Vox"),
                                  S("Epson"),    S("Texto"),  S("Epson P2"), S("Custom Pos"),
                                  S("PosStar"),  S("ZJiang"), S("GPrinter")};
    return m;
}

// The speeds a receipt printer's serial port is set to.
QStringList velocidadesSerial()
{
    // The speed itself is stored and looked up by its text, so the order here is free. \"9600\"
    // has to stay in the list, because ligaCampos falls back to it.
    return {S("1200"), S("2400"), S("4800"), S("9600"), S("19200"), S("38400"), S("57600"), S("115200")};
}

// F2 and F3 in the printers' grid.
class TeclasImpressoes : public QObject {
public:
    // The owner becomes the QObject parent, so Qt destroys the filter together with the grid it
    // watches and nobody else has to delete it.
    TeclasImpressoes(QObject* dono, std::function<void()> f2, std::function<void()> f3)
        : QObject(dono), f2_(std::move(f2)), f3_(std::move(f3))
    {}

protected:
    // Runs the action of the key and returns true, which keeps the grid from handling F2 or F3 as
    // well. Everything else goes on to the grid as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_F2 || k == Qt::Key_F3) {
                k == Qt::Key_F2 ? f2_() : f3_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> f2_, f3_;
};

} // namespace

// Returns the ticket's text without printing it. The tags describe the code, and the same address
// follows as plain text for those who cannot scan it; the empty string leaves a blank line between
// the code and the instructions.
QStringList PaginaImpressoes::LinhasTicketQRCode(const QString& ip)
{
    return {S("<qrcode_tipo>3</qrcode_tipo>"),
            S("<qrcode_largura>8</qrcode_largura>"),
            S("<qrcode_error>0</qrcode_error>"),
            S("<qrcode>http://") + ip + S("</qrcode>"),
            QString(),
            S("Execute a leitura do QRCode acima para"),
            S("acessar o aplicativo."),
            S("http://") + ip};
}

// The button bar is created first but added to the layout last, so it ends up at the bottom, with
// the ticket button inserted in front of its other buttons.
PaginaImpressoes::PaginaImpressoes(Tfrmconfigdados& form) : SettingsPage(form, S("tsimpressoes"))
{
    QWidget* barra = botoes(S("&Salvar"));
    auto* v = new QVBoxLayout(this);
    v->setSpacing(2);
    auto* topo = new QHBoxLayout;
    v->addLayout(topo);
    montaImpressora(topo);
    montaProducao(topo);
    montaOpcoes(v);

    btqrcode = new QPushButton(S("Ticket QRCode do aplicativo"), barra);
    btqrcode->setObjectName(S("btqrcode"));
    btqrcode->setMinimumHeight(34);
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(0, btqrcode);
    v->addWidget(barra);

    ligaBotoes();
    ligaCampos();

    DataSet& t = TabelaExibida(tblimpressoes(), S("impressoes"), S("modelo"));
    auto* m = new DataSetModel(&t, this);
    dbgridimpressoes->setModel(m);
    // Has to come after setModel, which gives the grid a new selection model. It keeps the dataset
    // on the selected row, which is the one impressaoAtual reads.
    m->followSelection(dbgridimpressoes->selectionModel());
    MostrarColunas(*dbgridimpressoes, *m,
                   {S("codigo=Código"), S("descricao=Impressora de produção"),
                    S("nome_da_impressora_local=Impressora do Windows"), S("modelo=Modelo"),
                    S("descricao_custom=Modelo customizado")});
    // The list's change signal has not fired yet, so the custom panel gets its first state here.
    mostrarCustom();
}

// Fills a grid in pairs of rows, caption above and widget below, so the blocks start at rows 0, 2,
// 4, 6 and 8. A browse button goes in the second row of its pair, such as row 3 for the field that
// starts at 2.
void PaginaImpressoes::montaImpressora(QHBoxLayout* topo)
{
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    topo->addLayout(g, 3);
    auto caixaDeLista = [&](const char* nome, const QString& caption, const QStringList& itens, int linha, int coluna,
                            int span = 1) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        auto* l = new QLabel(caption, this);
        l->setBuddy(c);
        g->addWidget(l, linha, coluna, 1, span);
        g->addWidget(c, linha + 1, coluna, 1, span);
        teclas(c);
        return c;
    };
    cbmodelodanfce =
        caixaDeLista("cbmodelodanfce", S("Modo de impressão da NFCe"),
                     {S("Gráfica 80 mm WINDOWS"), S("Gráfico A4 WINDOWS"), S("ESC/POS mini impressora")}, 0, 0, 2);
    cbimpressora_ESC_POS = caixaDeLista("cbimpressora_ESC_POS", S("Modelo de impressora"), modelosImpressora(), 0, 2);
    edtavanco = campo(g, "edtavanco", S("Avanço"), 0, 3, 1, 5);
    edtporta_impressora_ESC_POS = campo(g, "edtporta_impressora_ESC_POS", S("Impressora ESC/POS"), 2, 0, 3, 100);
    btporta_impressora = reticencias(this, "btporta_impressora");
    g->addWidget(btporta_impressora, 3, 3, Qt::AlignLeft);
    edtcolunas = campo(g, "edtcolunas", S("Colunas"), 4, 0, 1, 5);
    edtlargura_nfce_danfce = campo(g, "edtlargura_nfce_danfce", S("Largura da bobina de NFCe"), 4, 1, 1, 5);
    soDigitos(edtlargura_nfce_danfce);
    // The position is stored, not the page number: choosing \"850\" stores 2.
    cbpagina = caixaDeLista("cbpagina", S("Página de código"),
                            {S("Nenhum"), S("437"), S("850"), S("852"), S("860"), S("UTF8"), S("1252")}, 4, 2);
    cbtipoticket = caixaDeLista("cbtipoticket", S("Modo do TICKET RETIRADA"), {S("Normal"), S("Setorizado")}, 4, 3);
    edtviasromaneio = campo(g, "edtviasromaneio", S("Quantidade de vias do romaneio"), 6, 0, 2, 5);
    edtvias_comprovante = campo(g, "edtvias_comprovante", S("Vias adicionais do comprovante"), 6, 2, 1, 5);
    cbbaud_ESC_POS = caixaDeLista("cbbaud_ESC_POS", S("Velocidade (porta serial)"), velocidadesSerial(), 6, 3);
    edtporta_impressora_ESC_POS->setToolTip(
        S("Fila do CUPS, porta da impressora (/dev/ttyS0, /dev/ttyUSB0, /dev/usb/lp0) ou impressora de rede "
          "(192.168.0.50:9100)"));
    edtimpressora_geral = campo(g, "edtimpressora_geral", S("Impressora de relatórios"), 8, 0, 3, 100);
    btimpressora_geral = reticencias(this, "btimpressora_geral");
    g->addWidget(btimpressora_geral, 9, 3, Qt::AlignLeft);

    pnlcustom = new QGroupBox(S("Impressora customizada"), this);
    pnlcustom->setObjectName(S("pnlcustom"));
    auto* cg = new QHBoxLayout(pnlcustom);
    btpadraocustom = botao(pnlcustom, "btpadraocustom", S("Padrão CUSTOM ESC/POS"));
    lbdescricao_custom = new QLabel(pnlcustom);
    lbdescricao_custom->setObjectName(S("lbdescricao_custom"));
    cg->addWidget(btpadraocustom);
    cg->addWidget(lbdescricao_custom, 1);
    g->addWidget(pnlcustom, 10, 0, 1, 4);
}

// Builds the grid of production printers and its buttons. The insert and delete actions are left
// empty because the rows come from SincronizarImpressoes; this page just assigns a printer and a
// model to them.
void PaginaImpressoes::montaProducao(QHBoxLayout* topo)
{
    // The production printers of the shop on this workstation.
    auto* producao = new QVBoxLayout;
    topo->addLayout(producao, 2);
    dbgridimpressoes =
        lista(this, "dbgridimpressoes", {{}, [this] { SelecionarImpressora(); }, {}, [this] { btvolta->click(); }, {}});
    // The list's own actions have no place for F2 and F3, so a filter adds them. ENTER, F2 and the
    // F2 button all lead to SelecionarImpressora.
    dbgridimpressoes->installEventFilter(new TeclasImpressoes(
        dbgridimpressoes, [this] { SelecionarImpressora(); }, [this] { SelecionarModelo(); }));
    producao->addWidget(new QLabel(S("Impressoras de produção"), this));
    producao->addWidget(dbgridimpressoes, 1);
    auto* pb = new QHBoxLayout;
    btf2 = botao(this, "btf2", S("F2 - Selecionar impressora do Windows"));
    btf3 = botao(this, "btf3", S("F3 - Modelo de impressora"));
    btmodelocustom = botao(this, "btmodelocustom", S("Modelo CUSTOM POS"));
    for (QPushButton* b : {btf2, btf3, btmodelocustom})
        pb->addWidget(b);
    producao->addLayout(pb);
}

// Creates the check boxes in the order they appear on screen. Each one also needs its pair in
// caixasPath of ligaCampos, or it would be neither loaded nor saved.
void PaginaImpressoes::montaOpcoes(QVBoxLayout* v)
{
    auto* caixas = new QGridLayout;
    caixas->setVerticalSpacing(0);
    v->addLayout(caixas);
    int n = 0;
    auto marca = [&](const char* nome, const char* texto) {
        QCheckBox* cb = caixa(this, nome, S(texto));
        // Fills a column of nine before starting the next: the ninth box (n = 8) goes to row 8 of
        // column 0, the tenth (n = 9) to row 0 of column 1. Reordering the calls below moves the
        // boxes.
        caixas->addWidget(cb, n % 9, n / 9);
        ++n;
        return cb;
    };
    cbpreviewdanfce = marca("cbpreviewdanfce", "Mostrar preview da DANFCe (Somente para gráfico 80mm e A4)");
    cbreimprimir_nao_fiscal =
        marca("cbreimprimir_nao_fiscal", "Solicitar reimpressão de comprovante não fiscal de venda");
    cbadicional = marca("cbadicional", "Imprimir comprovante adicional para venda realizada por convênio");
    cbeconomico = marca("cbeconomico", "Utilizar o modo econômico na emissão do comprovanbte não fiscal ( Ítens da "
                                       "venda em uma linha)");
    cbimprimir_danfce = marca("cbimprimir_danfce", "Perguntar para o operador se deseja imprimir a DANFCE");
    cbguilhotina_gaveta = marca("cbguilhotina_gaveta", "Acionar guilhotina e gaveta quando emitir a NFCe");
    cbguiaproducao = marca("cbguiaproducao", "Imprimir guia de produção na finalização da venda");
    cbguiaprodpedido = marca("cbguiaprodpedido", "Imprimir guia de produção na finalização do pedido");
    cbtotais_no_romaneio = marca("cbtotais_no_romaneio", "Imprimir totais no romaneio");
    cbticket = marca("cbticket", "Imprimir ticket retirada em VENDA LOCAL");
    cbticket_internet = marca("cbticket_internet", "Imprimir ticket retirada em VENDA INTERNET");
    cbticket_tele = marca("cbticket_tele", "Imprimir ticket retirada em TELE ATENDIMENTO");
    cbticket_entrega = marca("cbticket_entrega", "Imprimir ticket retirada em ENTREGA A DOMICÍLIO");
    cbticket_fora = marca("cbticket_fora", "Imprimir ticket retirada em VENDA FORA DO ESTABELECIMENTO");
    cbromaneionanfce = marca("cbromaneionanfce", "Imprimir romaneio ao emitir a NFCe");
    cb_comprovante_payer = marca("cb_comprovante_payer", "Perguntar se deseja imprimir via do cliente no TEF Payer");
    cb_perguntar_impressao_comanda =
        marca("cb_perguntar_impressao_comanda", "Perguntar se deseja imprimir Extrato de Comanda");
}

// Connects the buttons to the methods that do the work. The two browse buttons just change the
// text of their field, which is stored later by Salvar.
void PaginaImpressoes::ligaBotoes()
{
    connect(btporta_impressora, &QPushButton::clicked, this,
            [this] { edtporta_impressora_ESC_POS->setText(BuscarImpressora(edtporta_impressora_ESC_POS->text())); });
    connect(btimpressora_geral, &QPushButton::clicked, this,
            [this] { edtimpressora_geral->setText(BuscarImpressora(edtimpressora_geral->text())); });
    connect(btpadraocustom, &QPushButton::clicked, this, [this] { SelecionarPadraoCustom(); });
    connect(btf2, &QPushButton::clicked, this, [this] { SelecionarImpressora(); });
    connect(btf3, &QPushButton::clicked, this, [this] { SelecionarModelo(); });
    connect(btmodelocustom, &QPushButton::clicked, this, [this] { SelecionarModeloCustom(); });
    connect(btqrcode, &QPushButton::clicked, this, [this] { ImprimirTicketQRCode(); });
    // The signal also fires when loading the settings changes the index, not just when the user
    // picks a model.
    connect(cbimpressora_ESC_POS, &QComboBox::currentIndexChanged, this, [this] { mostrarCustom(); });
}

// Pairs each setting with its column in the Path store; binder() then loads them all in Carregar
// and saves them in Salvar. Plain kinds cover the simple columns, and a pair of functions, one to
// show and one to read, covers those with a default or a format of their own.
void PaginaImpressoes::ligaCampos()
{
    using St = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(cbmodelodanfce, St::Path, S("NFCE_danfce_modelo"), K::ZeroTextIndex);
    // The printer model is kept as the text of its index.
    b.bindCustom(
        cbimpressora_ESC_POS, St::Path, S("NFCE_modelo_impressora_ESC_POS"),
        [](QWidget* w, const QVariant&, const QString& t) { BindingValues::setIndex(w, t.trimmed().toInt()); },
        [](QWidget* w) -> QVariant { return QString::number(std::max(0, BindingValues::index(w))); });
    // Whole numbers: anything else typed is stored as 0.
    auto inteiroOuZero = [&b](QLineEdit* e, const char* coluna) {
        b.bindCustom(
            e, St::Path, S(coluna), [](QWidget* w, const QVariant&, const QString& t) { BindingValues::setText(w, t); },
            [](QWidget* w) -> QVariant { return BindingValues::text(w).trimmed().toInt(); });
    };
    inteiroOuZero(edtavanco, "NFCE_avanco_impressora_ESC_POS");
    inteiroOuZero(edtcolunas, "Nao_Fiscal_Qtde_Colunas");
    inteiroOuZero(edtviasromaneio, "Romaneio_vias_impresso");
    inteiroOuZero(edtvias_comprovante, "COMPROVANTE_Vias");
    // An empty width is 280.
    b.bindCustom(
        edtlargura_nfce_danfce, St::Path, S("NFCE_DANFCe_Largura_Bobina"),
        [](QWidget* w, const QVariant&, const QString& t) {
            // A null or blank column shows the default too, so the user sees the width that the
            // next save will store.
            BindingValues::setText(w, t.trimmed().isEmpty() ? S("280") : t);
        },
        [](QWidget* w) -> QVariant {
            const QString t = BindingValues::text(w).trimmed();
            return t.isEmpty() ? 280 : t.toInt();
        });
    b.bind(edtporta_impressora_ESC_POS, St::Path, S("nfce_porta_40"), K::Text);
    b.bind(cbtipoticket, St::Path, S("TICKET_Tipo_Emissao"), K::ZeroTextIndex);
    // Never set: the page the printing uses then (850).
    b.bindCustom(
        cbpagina, St::Path, S("IMPRESSORA_Nao_Fiscal_codigo"),
        [](QWidget* w, const QVariant& v, const QString&) {
            BindingValues::setIndex(w, v.isNull() ? kIndicePaginaPadrao : v.toInt());
        },
        [](QWidget* w) -> QVariant { return BindingValues::index(w); });
    // The serial port's speed; never set: 9600.
    b.bindCustom(
        cbbaud_ESC_POS, St::Path, S("NFCE_Baud_Porta_DANFE_ESC_POS"),
        [](QWidget* w, const QVariant&, const QString& t) {
            auto* c = static_cast<QComboBox*>(w);
            // The number is turned back into text before the search, so \" 9600 \" still finds its
            // item. A null gives \"0\", which is not in the list, and so ends at 9600, as does any
            // speed the list does not offer.
            const int i = c->findText(QString::number(t.trimmed().toInt()));
            c->setCurrentIndex(i >= 0 ? i : c->findText(S("9600")));
        },
        [](QWidget* w) -> QVariant { return static_cast<QComboBox*>(w)->currentText().toInt(); });
    b.bind(edtimpressora_geral, St::Path, S("IMPRESSORA_Geral"), K::Text);
    const std::pair<QCheckBox*, const char*> caixasPath[] = {
        {cbpreviewdanfce, "nfce_preview"},
        {cbreimprimir_nao_fiscal, "Nao_Fiscal_reimprimir_cupom"},
        {cbadicional, "Nao_Fiscal_imprimir_adicional_convenio"},
        {cbeconomico, "Nao_Fiscal_Modo_economico"},
        {cbimprimir_danfce, "NFCE_Perguntar_Para_Imprimir"},
        {cbguilhotina_gaveta, "NFCE_Acionar_Gaveta_Guilhotina"},
        {cbticket, "Imprimir_Ticket_Retirada"},
        {cbticket_internet, "Imprimir_Ticket_Retirada_internet"},
        {cbticket_tele, "Imprimir_Ticket_Retirada_tele"},
        {cbticket_entrega, "Imprimir_Ticket_Retirada_entrega"},
        {cbticket_fora, "Imprimir_Ticket_Retirada_fora"},
        {cbguiaproducao, "imprimir_guia_producao_venda"},
        {cbguiaprodpedido, "imprimir_guia_producao_pedido"},
        {cbtotais_no_romaneio, "ROMANEIO_Imprimir_Totais"},
        {cbromaneionanfce, "Imprimir_Romaneio_em_NFCe"},
        {cb_comprovante_payer, "perguntar_segunda_via_payer"},
        {cb_perguntar_impressao_comanda, "perguntar_impressao_comanda"},
    };
    for (const auto& [cb, coluna] : caixasPath)
        b.bind(cb, St::Path, S(coluna), K::Boolean);
}

// Copies to the local database the production printers it does not have yet. With codes 1, 2 and 3
// in the shop and 1 and 2 here, just 3 is inserted. Existing rows are not touched, so the printer
// and model already chosen for them survive, and running it again adds nothing.
void PaginaImpressoes::SincronizarImpressoes()
{
    const RowSet producao = dm().dbdados.Select(S("select codigo,descricao from impressoras order by codigo"));
    Database& local = dm().dblocal;
    // One transaction covers all the inserts, and the commit comes after the last one, so an error
    // halfway does not commit part of the list.
    Transaction tx(local);
    for (const Row& r : producao.rows) {
        const qlonglong codigo = CodigoDoTexto(r[0].toString());
        if (local.SelectValue(S("select count(*) from impressoes where codigo=?"), {codigo}).toInt() == 0)
            local.Exec(S("insert into impressoes (codigo,descricao) values (?,?)"), {codigo, r[1].toString()});
    }
    tx.commit();
}

// Runs when the page's data is to be shown. The synchronisation comes before the grid is opened,
// so that new printers appear in it.
void PaginaImpressoes::Carregar()
{
    binder().load();
    // Called directly because no signal comes when the loaded model equals the one already
    // selected.
    mostrarCustom();
    // The result is not tested: if the synchronisation fails, the grid still opens with the rows
    // the local table has.
    gravar([] { SincronizarImpressoes(); });
    DataSet& t = tblimpressoes();
    // Closed and opened again to read the rows just inserted. A filter still set on this dataset
    // would hide printers, so it is removed in between.
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    cbmodelodanfce->setFocus();
}

// Shows the custom panel for model 7, \"Custom Pos\" in modelosImpressora(). The description comes
// from the code saved in the local settings, not from a widget; a code without a match in iescpos
// leaves the label empty.
void PaginaImpressoes::mostrarCustom()
{
    pnlcustom->setVisible(cbimpressora_ESC_POS->currentIndex() == 7);
    lbdescricao_custom->setText(dm().dblocal
                                    .SelectValue(S("select descricao from iescpos where codigo=?"),
                                                 {PathSettings(dm().dblocal).value(S("nfce_impressora_padrao"))})
                                    .toString());
}

// Stores the bound fields and check boxes; the grid's choices are already in the local database by
// then.
bool PaginaImpressoes::Salvar()
{
    if (!gravar([this] { binder().save(); }))
        return false;
    // Gives the running terminal the new value without reading the settings again. It comes after
    // the check above, so a failed save leaves the terminal's state as it was.
    terminal().Terminal_Impressora_economico = cbeconomico->isChecked();
    return true;
}

// Code of the selected production printer, or -1 when the table is closed or empty. The three
// selection methods stop on a negative value before opening their dialogs.
int PaginaImpressoes::impressaoAtual() const
{
    DataSet& t = tblimpressoes();
    return t.Active() && !t.IsEmpty() ? t.FieldByName(S("codigo")).AsInteger() : -1;
}

// Assigns a printer of this workstation to the selected production printer and writes it at once,
// without waiting for Salvar. An empty answer from the picker leaves the row alone.
void PaginaImpressoes::SelecionarImpressora()
{
    const int codigo = impressaoAtual();
    if (codigo < 0)
        return;
    // The picker is handed the text of the receipt printer's field, not the name already stored in
    // the row.
    const QString nome = BuscarImpressora(edtporta_impressora_ESC_POS->text());
    if (nome.isEmpty())
        return;
    gravar([&] {
        dm().dblocal.Exec(S("update impressoes set nome_da_impressora_local=? where codigo=?"), {nome, codigo});
    });
    // Reads the table again, so the grid shows what is really stored, also when the update failed.
    tblimpressoes().Refresh();
}

// Passes the selected row's code to the model dialog and rereads the grid when the dialog returns
// true. With no row selected, the && keeps the dialog from opening.
void PaginaImpressoes::SelecionarModelo()
{
    const int codigo = impressaoAtual();
    if (codigo >= 0 && EscolherModeloImpressao(codigo))
        tblimpressoes().Refresh();
}

// Works like SelecionarModelo, but with the dialog for custom models, whose result the grid shows
// in the descricao_custom column.
void PaginaImpressoes::SelecionarModeloCustom()
{
    const int codigo = impressaoAtual();
    if (codigo >= 0 && EscolherModeloCustomPos(codigo))
        tblimpressoes().Refresh();
}

// Concerns the receipt printer, not the selected grid row, so no printer code is needed. When the
// picker returns true, mostrarCustom reads the saved code again to update the description.
void PaginaImpressoes::SelecionarPadraoCustom()
{
    if (EscolherPadraoCustomEscPos())
        mostrarCustom();
}

// Prints the ticket with this computer's local address, after showing that address in the question
// so that the user can check it first.
void PaginaImpressoes::ImprimirTicketQRCode()
{
    const QString ip = IPLocal();
    if (!MostraAlerta(S("Imprimir o ticket para LEITOR QRCODE -> IP ") + ip + S(" ?!"), 1))
        return;
    // The printing function may not be set; in that case the method ends without printing.
    if (servicosImpressao().ImprimirTextoComCabecalho)
        servicosImpressao().ImprimirTextoComCabecalho(LinhasTicketQRCode(ip), true);
}
