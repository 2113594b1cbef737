/*
 * Builds the list and the editor of payment forms and carries one row of the table between the
 * dataset of tabela() and the widgets. The constructor creates both pages first and then connects
 * buttons and binds columns, since those steps need the widgets to exist. Novo clears the editor
 * and Alterar fills it from the current row, but the dataset is not put into insert or edit mode
 * until SalvarForma, where form().nova_forma decides which of the two it is. Most editor columns
 * pass through linha_; the Payer and Pay Go columns have rules of their own and are handled by
 * hand in Novo, Alterar and SalvarForma.
 */
#include "settings/PaginaFormas.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/DisplayNames.h"
#include "core/LanFiles.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "payments/ColunasGrade.h"
#include "payments/FormasPagamento.h"
#include "core/ui/RadioGroup.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"
#include "core/ui/kit/Widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position in this list is the event number the row stores, and MostrarPainel, Alterar and
// SalvarForma test it as a bare number: 4 is TEF, 5 is PAYER, 7 is PAY GO. Inserting or moving a
// text would change the meaning of rows already stored, so new events belong at the end.
const QStringList& eventos()
{
    static const QStringList e = {S("À vista"), S("A realizar (CR)"), S("Convênio"), S("Vale"),         S("TEF"),
                                  S("PAYER"),   S("Nenhum"),          S("PAY GO"),   S("PIX Integrado")};
    return e;
}

// The stored integer of a list that the editor shows only when set.
void mostrarSeDefinido(QComboBox* c, const QVariant& v)
{
    // A null leaves the list as it is, so the caller has to reset it first. Other values are held
    // inside the list: with five items, 9 selects item 4 and -1 selects item 0.
    if (!v.isNull())
        c->setCurrentIndex(std::clamp(v.toInt(), 0, c->count() - 1));
}

} // namespace

DataSet& PaginaFormas::tabela() { return TabelaFormas(); }

// The order of the steps matters: the list page is added first and becomes tab 0, the editor
// becomes tab 1, and the other methods switch between them by these numbers.
PaginaFormas::PaginaFormas(Tfrmconfigdados& form) : SettingsPage(form, S("tsformas"))
{
    auto* v = new QVBoxLayout(this);
    pgcformas = new QTabWidget(this);
    pgcformas->setObjectName(S("pgcformas"));
    v->addWidget(pgcformas);

    QPushButton* fechar = montaLista();

    auto* editor = new QWidget;
    editor->setObjectName(S("tsedicaoforma"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_forma = botao(editor, "btsalva_forma", S("&Salvar"));
    btcancela_forma = botao(editor, "btcancela_forma", S("ESC - Voltar"));
    btvolta = btcancela_forma; // ESC in the editor goes back to the list
    montaCampos(editor, ev);

    // The integration panels: one visible at a time.
    auto* paineis = new QHBoxLayout;
    montaTef(editor, paineis);
    montaPayer(editor, paineis);
    montaPayGo(editor, paineis);
    paineis->addStretch(1);
    ev->addLayout(paineis);
    // These lists get their keys here, while btvolta still points at the editor's own button;
    // cbformanfce already got its keys in montaCampos.
    for (QComboBox* c : {cboperacao, cbfinanciamento, cbpayermetodo, cbpayerpagtipo, cbpayerpagmetodo, cbpgmodfinan,
                         cbpgmodalidade, cbpgtipocartao})
        teclas(c);
    ev->addStretch(1);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_forma);
    eb->addWidget(btcancela_forma);
    ev->addLayout(eb);
    pgcformas->addTab(editor, S("Edição de forma de pagamento"));
    // The editor's widgets are all wired by now, so btvolta returns to the list's button, the one
    // that closes the window.
    btvolta = fechar;

    ligaBotoes(fechar);
    ligaCampos();

    DataSet& t = tabela();
    modelo_ = new DataSetModel(&t, this);
    dbgridformas->setModel(modelo_);
    // Has to follow setModel, because Qt gives the view a new selection model whenever its model
    // is set. From then on the row selected in the grid is the dataset's current row, which
    // Alterar, SalvarForma and Apagar work on.
    modelo_->followSelection(dbgridformas->selectionModel());
    MostrarColunas(*dbgridformas, *modelo_,
                   {S("atalho=Atalho"), S("descricao=Descrição"), S("desc_evento=Evento programado")});
    // No event button has been toggled yet, so the panels that do not belong to the initial event
    // are hidden here.
    MostrarPainel();
}

// Builds the page with the grid and its buttons. The closing button is returned because the
// constructor still needs it, to restore btvolta and to connect it in ligaBotoes.
QPushButton* PaginaFormas::montaLista()
{
    auto* listaPag = new QWidget;
    listaPag->setObjectName(S("tsformaslista"));
    auto* lv = new QVBoxLayout(listaPag);
    // Created before the grid, whose ESC action captures the pointer by value.
    QPushButton* fechar = botao(listaPag, "btvolta_forma", S("ESC - Voltar"));
    dbgridformas = lista(listaPag, "dbgridformas",
                         {[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); },
                          [fechar] { fechar->click(); }, [this] { this->form().nova_forma = false; }});
    lv->addWidget(dbgridformas, 1);
    auto* lb = new QHBoxLayout;
    btnova_forma = botao(listaPag, "btnova_forma", S("INS - Novo"));
    btaltera_forma = botao(listaPag, "btaltera_forma", S("ENTER - Alterar"));
    btapaga_forma = botao(listaPag, "btapaga_forma", S("DEL - Apagar"));
    for (QPushButton* b : {btnova_forma, btaltera_forma, btapaga_forma, fechar})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgcformas->addTab(listaPag, S("Formas de Pagamento"));
    return fechar;
}

// Lays out the fields every event shares on one grid. In each block the caption takes the row
// given and the field the row below it, which is why the buttons beside a field sit one row
// further down than the number passed to campo.
void PaginaFormas::montaCampos(QWidget* editor, QVBoxLayout* ev)
{
    auto* g = new QGridLayout;
    ev->addLayout(g);
    edtforma_forma = campo(g, "edtforma_forma", S("Descrição"), 0, 0, 3, 20, kAspas);
    edtatalho_forma = campo(g, "edtatalho_forma", S("Atalho"), 0, 3, 1, 1, kAspas);
    maiusculas(edtatalho_forma);
    edtordemtouch = campo(g, "edtordemtouch", S("Ordem para a tela de touch screen"), 0, 4, 2, 1, kAspas);
    maiusculas(edtordemtouch);
    p_desconto_na_forma =
        campo(g, "p_desconto_na_forma", S("Percentual de desconto aplicado na forma de pagamento"), 0, 6, 3, 5);
    decimal(p_desconto_na_forma, true);

    g->addWidget(new QLabel(S("Forma a ser utilizada na NFCe"), editor), 2, 0, 1, 3);
    // Each kind as the tax authority receives it (the code and its name);
    // the row keeps the item's position.
    QStringList tipos;
    // The first empty label ends the list, so the kinds have to be numbered from 0 without a gap:
    // a hole at 5 would leave just the items 0 to 4.
    for (int tipo = 0; !RotuloTipoPagamentoNFe(tipo).isEmpty(); ++tipo)
        tipos << RotuloTipoPagamentoNFe(tipo);
    cbformanfce = ui::choiceBox(editor, "cbformanfce", tipos);
    teclas(cbformanfce);
    g->addWidget(cbformanfce, 3, 0, 1, 3);
    edtcodigo_cliente = campo(g, "edtcodigo_cliente", S("Cliente associado"), 2, 3, 1, 9);
    soDigitos(edtcodigo_cliente);
    for (QLineEdit* curto : {edtatalho_forma, edtordemtouch, edtcodigo_cliente})
        curto->setMaximumWidth(90);
    btcliente_forma = reticencias(editor, "btcliente_forma");
    g->addWidget(btcliente_forma, 3, 4);
    edtnome_cliente = new QLineEdit(editor);
    edtnome_cliente->setObjectName(S("edtnome_cliente"));
    // The name follows from the client code and is filled by Alterar, BuscarCliente or
    // EscolherCliente. It is not bound to a column, so typing here could not be saved.
    edtnome_cliente->setReadOnly(true);
    edtnome_cliente->setFocusPolicy(Qt::NoFocus);
    g->addWidget(edtnome_cliente, 3, 5, 1, 4);

    rgevento = new RadioGroup(S("Evento da forma"), eventos(), editor, 5);
    rgevento->setObjectName(S("rgevento"));
    g->addWidget(rgevento, 4, 0, 1, 9);

    edtarquivo_imagem_forma =
        campo(g, "edtarquivo_imagem_forma", S("Imagem para a tela de touch screen"), 6, 0, 5, 100, kAspas);
    btimagem_forma = reticencias(editor, "btimagem_forma");
    g->addWidget(btimagem_forma, 7, 5);
    imgforma = new QLabel(editor);
    imgforma->setObjectName(S("imgforma"));
    // mostrarImagem scales the picture to the label's size, so that size must be settled before
    // any layout has run.
    imgforma->setFixedSize(96, 72);
    imgforma->setFrameShape(QFrame::Box);
    imgforma->setAlignment(Qt::AlignCenter);
    g->addWidget(imgforma, 6, 6, 3, 2);
}

void PaginaFormas::montaTef(QWidget* editor, QHBoxLayout* paineis)
{
    pnltef = new QGroupBox(S("TEF"), editor);
    pnltef->setObjectName(S("pnltef"));
    auto* tg = new QGridLayout(pnltef);
    edtrede = new QLineEdit(pnltef);
    edtrede->setObjectName(S("edtrede"));
    edtrede->setMaxLength(12);
    teclas(edtrede, kAspas);
    tg->addWidget(new QLabel(S("Rede"), pnltef), 0, 0);
    tg->addWidget(edtrede, 1, 0);
    // Each text starts with its own position, and ligaCampos relies on that: the code stored is
    // made from the item's index, not from the text. The same holds for the financing list below.
    cboperacao =
        ui::choiceBox(pnltef, "cboperacao", {S("00 - Outros"), S("01 - Crédito"), S("02 - Débito"), S("03 - Voucher")});
    tg->addWidget(new QLabel(S("Tipo de operação"), pnltef), 0, 1);
    tg->addWidget(cboperacao, 1, 1);
    cbfinanciamento =
        ui::choiceBox(pnltef, "cbfinanciamento",
                      {S("00 - Não definido"), S("01 - À vista"), S("02 - Parcelado pelo Emissor"),
                       S("03 - Parcelado pelo Estabelecimento"), S("04 - Pré-datado"), S("05 - Pré-datado forçado")});
    tg->addWidget(new QLabel(S("Tipo de Financiamento"), pnltef), 0, 2);
    tg->addWidget(cbfinanciamento, 1, 2);
    paineis->addWidget(pnltef);
}

void PaginaFormas::montaPayer(QWidget* editor, QHBoxLayout* paineis)
{
    pnlpayer = new QGroupBox(S("PAYER"), editor);
    pnlpayer->setObjectName(S("pnlpayer"));
    auto* pg = new QGridLayout(pnlpayer);
    // In the three Payer lists the position is the value stored, and item 0, \"NENHUM\", stands
    // for no choice: SalvarForma skips it instead of writing 0.
    cbpayermetodo = ui::choiceBox(pnlpayer, "cbpayermetodo",
                                  {S("NENHUM"), S("CARD"), S("CASH"), S("PIX"), S("WALLET"), S("TYPED"), S("LINK"),
                                   S("RECURRENT"), S("PIX_LINK")});
    cbpayerpagtipo =
        ui::choiceBox(pnlpayer, "cbpayerpagtipo", {S("NENHUM"), S("CASH"), S("CREDIT"), S("DEBIT"), S("VOUCHER")});
    cbpayerpagmetodo = ui::choiceBox(pnlpayer, "cbpayerpagmetodo",
                                     {S("NENHUM"), S("FULL_PAYMENT"), S("PREDATED_DEBIT"), S("FINANCED_DEBIT"),
                                      S("FINANCED_NO_FEES"), S("FINANCED_WITH_FEES"), S("RECURRENT")});
    pg->addWidget(new QLabel(S("Payer - Método"), pnlpayer), 0, 0);
    pg->addWidget(cbpayermetodo, 1, 0);
    pg->addWidget(new QLabel(S("Payer - Pag. Tipo"), pnlpayer), 0, 1);
    pg->addWidget(cbpayerpagtipo, 1, 1);
    pg->addWidget(new QLabel(S("Payer - Pag. Método"), pnlpayer), 0, 2);
    pg->addWidget(cbpayerpagmetodo, 1, 2);
    paineis->addWidget(pnlpayer);
}

void PaginaFormas::montaPayGo(QWidget* editor, QHBoxLayout* paineis)
{
    pnlpaygo = new QGroupBox(S("Pay Go"), editor);
    pnlpaygo->setObjectName(S("pnlpaygo"));
    auto* yg = new QGridLayout(pnlpaygo);
    // The three Pay Go lists are also stored by position, but here item 0 is a real value that
    // SalvarForma writes.
    cbpgmodfinan = ui::choiceBox(pnlpaygo, "cbpgmodfinan",
                                 {S("Não definido"), S("À vista"), S("Parcelado pelo emissor"),
                                  S("Parcelado pelo estabelecimento"), S("Pré-datado"), S("Crédito do emissor")});
    cbpgmodalidade = ui::choiceBox(pnlpaygo, "cbpgmodalidade",
                                   {S("Não definida"), S("Cartão"), S("Dinheiro"), S("Cheque"), S("Carteira virtual")});
    cbpgtipocartao = ui::choiceBox(
        pnlpaygo, "cbpgtipocartao",
        {S("Não definido"), S("Crédito"), S("Débito"), S("Voucher"), S("Frota"), S("Cartão da loja"), S("Outros")});
    edtpgadq = new QLineEdit(pnlpaygo);
    edtpgadq->setObjectName(S("edtpgadq"));
    edtpgadq->setMaxLength(20);
    teclas(edtpgadq, kAspas);
    yg->addWidget(new QLabel(S("Mod. Financimento"), pnlpaygo), 0, 0);
    yg->addWidget(cbpgmodfinan, 1, 0);
    yg->addWidget(new QLabel(S("Modalidade"), pnlpaygo), 0, 1);
    yg->addWidget(cbpgmodalidade, 1, 1);
    yg->addWidget(new QLabel(S("Tipo Cartão"), pnlpaygo), 0, 2);
    yg->addWidget(cbpgtipocartao, 1, 2);
    yg->addWidget(new QLabel(S("Adquirente"), pnlpaygo), 0, 3);
    yg->addWidget(edtpgadq, 1, 3);
    paineis->addWidget(pnlpaygo);
}

// Connects the widgets of both pages, so it runs after the pages are built. The list's closing
// button rejects the whole settings window, while the editor's cancel button goes back to the
// list.
void PaginaFormas::ligaBotoes(QPushButton* fechar)
{
    connect(btnova_forma, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_forma, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_forma, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(fechar, &QPushButton::clicked, &form(), &QDialog::reject);
    connect(btsalva_forma, &QPushButton::clicked, this, [this] { SalvarForma(); });
    connect(btcancela_forma, &QPushButton::clicked, this, [this] { CancelarEdicao(); });
    connect(btcliente_forma, &QPushButton::clicked, this, [this] { EscolherCliente(); });
    connect(btimagem_forma, &QPushButton::clicked, this, [this] { EscolherImagem(); });
    // toggled reports any change of the checked state, not just a mouse click, so the visible
    // panel keeps up with the event however it was changed.
    for (QAbstractButton* b : rgevento->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, [this] { MostrarPainel(); });
    aoEnter(edtcodigo_cliente, [this] {
        BuscarCliente();
        EditKeys::moveFocus(edtcodigo_cliente, true, true);
    });
}

// Ties the editor's widgets to the columns of the row. linha_.load in Alterar and linha_.save in
// SalvarForma then run these pairs, whatever the event; the TEF columns are therefore written even
// while their panel is hidden.
void PaginaFormas::ligaCampos()
{
    using K = BindKind;
    // The two TEF codes: "03" selects item 3; stored as two figures.
    auto codigoDoItem = [](QWidget* w) -> QVariant {
        // Item 2 becomes \"02\", and a list with nothing selected (-1) becomes \"00\".
        return QString::number(std::max(0, BindingValues::index(w))).rightJustified(2, u'0');
    };
    auto itemDoCodigo = [](QWidget* w, const QVariant&, const QString& t) {
        // The leading zero makes an empty column readable as a number: \"\" becomes \"0\" and
        // selects item 0, while \"03\" becomes \"003\" and still selects item 3.
        BindingValues::setIndex(w, (S("0") + t.trimmed()).toInt());
    };
    linha_.bind(edtforma_forma, S("descricao"), K::Text);
    linha_.bind(edtatalho_forma, S("atalho"), K::UpperText);
    linha_.bind(cbformanfce, S("forma_nfce"), K::ZeroTextIndex);
    linha_.bind(rgevento, S("evento"), K::ZeroTextIndex);
    linha_.bind(edtcodigo_cliente, S("cliente"), K::Integer, S("Cliente associado"));
    linha_.bind(edtarquivo_imagem_forma, S("arquivo_imagem"), K::Text);
    // No order is no touch button: NULL, never an empty text the payment
    // screens would take for the first button.
    linha_.bindCustom(
        edtordemtouch, S("ordem_touch"),
        [](QWidget* w, const QVariant&, const QString& t) { BindingValues::setText(w, t); },
        [](QWidget* w) -> QVariant {
            const QString t = BindingValues::text(w).trimmed().toUpper();
            return t.isEmpty() ? QVariant() : QVariant(t);
        });
    // The discount: empty is 0; anything but a number is refused before
    // the transaction starts.
    linha_.bindCustom(
        p_desconto_na_forma, S("percentual_desconto_forma"),
        [](QWidget* w, const QVariant& v, const QString& t) {
            // Shown with a decimal comma: a stored 7.5 appears as \"7,5\", and a null as \"0\".
            BindingValues::setText(w, v.isNull() ? S("0") : QString(t).replace(u'.', u','));
        },
        [](QWidget* w) -> QVariant {
            const QString t = BindingValues::text(w).trimmed();
            if (t.isEmpty())
                return 0.0;
            bool ok = false;
            const double d = QString(t).replace(u',', u'.').toDouble(&ok);
            // The comma is the one separator accepted. \"7,5\" is stored as 7.5, while \"7.5\" is
            // refused although it would convert, as is \"1.000,5\". The exception carries the
            // widget at fault.
            if (!ok || t.contains(u'.'))
                throw SettingsInputError(S("O percentual de desconto da forma não é um número válido !"), w);
            return d;
        });
    linha_.bind(edtrede, S("rede"), K::Text);
    linha_.bindCustom(cboperacao, S("tipo_operacao"), itemDoCodigo, codigoDoItem);
    linha_.bindCustom(cbfinanciamento, S("tipo_financiamento"), itemDoCodigo, codigoDoItem);
}

// Opens the table and returns to the list tab, so an editor page left in front on an earlier visit
// does not show up again.
void PaginaFormas::Carregar()
{
    AbreTabela(tabela(), QString(), QString(), true);
    pgcformas->setCurrentIndex(0);
    dbgridformas->setFocus();
}

// Compares the event with its position in eventos(). With any other event, or with none selected,
// all three panels are hidden.
void PaginaFormas::MostrarPainel()
{
    const int e = rgevento->itemIndex();
    pnltef->setVisible(e == 4);
    pnlpayer->setVisible(e == 5);
    pnlpaygo->setVisible(e == 7);
}

// Prepares an empty editor. Nothing is appended to the dataset yet: the flag set here makes
// SalvarForma do so, and leaving the editor needs no undo.
void PaginaFormas::Novo()
{
    form().nova_forma = true;
    for (QLineEdit* e : {edtforma_forma, edtatalho_forma, edtcodigo_cliente, edtnome_cliente, edtordemtouch,
                         edtarquivo_imagem_forma, edtrede, edtpgadq})
        e->clear();
    for (QComboBox* c : {cbformanfce, cboperacao, cbfinanciamento, cbpayermetodo, cbpayerpagtipo, cbpayerpagmetodo,
                         cbpgmodfinan, cbpgmodalidade, cbpgtipocartao})
        c->setCurrentIndex(0);
    rgevento->setItemIndex(0);
    p_desconto_na_forma->setText(S("0"));
    mostrarImagem(QString());
    MostrarPainel();
    pgcformas->setCurrentIndex(1);
    edtforma_forma->selectAll();
    edtforma_forma->setFocus();
}

// Fills the editor from the current row, and does nothing when the table is closed or empty. As
// the dataset is not moved afterwards, SalvarForma edits this same row.
void PaginaFormas::Alterar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty())
        return;
    form().nova_forma = false;
    linha_.load(t);
    edtnome_cliente->setText(t.FieldByName(S("nome")).AsString());
    // Needed because mostrarSeDefinido ignores nulls: without the reset, a form with no stored
    // choice would show the one of the form edited before it.
    for (QComboBox* c : {cbpayermetodo, cbpayerpagtipo, cbpayerpagmetodo, cbpgmodfinan, cbpgmodalidade, cbpgtipocartao})
        c->setCurrentIndex(0);
    // Payer values are shown for a Payer form alone; for other events the lists stay at
    // \"NENHUM\". The Pay Go values further down are loaded whatever the event.
    if (rgevento->itemIndex() == 5) {
        mostrarSeDefinido(cbpayermetodo, t.FieldByName(S("TEF_PAYER_paymentMethod")).Value());
        mostrarSeDefinido(cbpayerpagtipo, t.FieldByName(S("TEF_PAYER_paymentType")).Value());
        mostrarSeDefinido(cbpayerpagmetodo, t.FieldByName(S("TEF_PAYER_paymentMethodSubType")).Value());
    }
    mostrarSeDefinido(cbpgmodfinan, t.FieldByName(S("TEF_PAYGO_ModFinanciamento")).Value());
    mostrarSeDefinido(cbpgmodalidade, t.FieldByName(S("TEF_PAYGO_Modalidade")).Value());
    mostrarSeDefinido(cbpgtipocartao, t.FieldByName(S("TEF_PAYGO_Tipocartao")).Value());
    edtpgadq->setText(t.FieldByName(S("TEF_PAYGO_autorizador")).AsString());
    // The row holds just a file name. The picture is fetched from the data folder and shown from
    // the program's temp folder; if that fails, copia stays empty, the frame is blank and the form
    // can still be edited.
    const QString imagem = edtarquivo_imagem_forma->text().trimmed();
    QString copia;
    if (!imagem.isEmpty()) {
        try {
            if (BaixaArquivoServidor(PastaDados() + S("/imagens"), imagem))
                copia = ProgramFolder::path() + S("/temp/") + imagem;
        } catch (const std::exception&) {
            // A picture that cannot be fetched is not shown.
        }
    }
    mostrarImagem(copia);
    MostrarPainel();
    pgcformas->setCurrentIndex(1);
    edtforma_forma->selectAll();
    edtforma_forma->setFocus();
}

// Stores the editor as a new row or over the current one. On failure it returns false with the
// editor still open, the typed values in place and nova_forma unchanged, so another attempt does
// the same kind of save.
bool PaginaFormas::SalvarForma()
{
    if (edtforma_forma->text().trimmed().isEmpty())
        return recusar(S("Falta dados para salvar a forma !"), edtforma_forma);
    DataSet& t = tabela();
    const int evento = std::max(0, rgevento->itemIndex());
    const bool ok = gravar([&] {
        // Every value is checked before the transaction starts.
        for (const Binding& b : linha_.bindings())
            (void)BindingValues::value(b, nullptr);
        Transaction tx(dm().dbdados);
        form().nova_forma ? t.Append() : t.Edit();
        try {
            linha_.save(t);
            // Written on each save, whatever the event; no field of the editor shows this column.
            t.FieldByName(S("bandeira_cartao")).SetValue(9);
            if (evento == 5) {
                // "NENHUM" keeps what was stored.
                const std::pair<QComboBox*, const char*> payer[] = {
                    {cbpayermetodo, "TEF_PAYER_paymentMethod"},
                    {cbpayerpagtipo, "TEF_PAYER_paymentType"},
                    {cbpayerpagmetodo, "TEF_PAYER_paymentMethodSubType"},
                };
                // With 3 stored, choosing item 1 writes 1, but choosing \"NENHUM\" leaves the 3 in
                // the row.
                for (const auto& [c, coluna] : payer)
                    if (c->currentIndex() > 0)
                        t.FieldByName(S(coluna)).SetValue(c->currentIndex());
            }
            if (evento == 7) {
                const std::pair<QComboBox*, const char*> paygo[] = {
                    {cbpgmodfinan, "TEF_PAYGO_ModFinanciamento"},
                    {cbpgmodalidade, "TEF_PAYGO_Modalidade"},
                    {cbpgtipocartao, "TEF_PAYGO_Tipocartao"},
                };
                // Unlike Payer, item 0 is written too, so \"Não definido\" replaces an earlier
                // choice; just a list with no selection (-1) is skipped.
                for (const auto& [c, coluna] : paygo)
                    if (c->currentIndex() >= 0)
                        t.FieldByName(S(coluna)).SetValue(c->currentIndex());
                t.FieldByName(S("TEF_PAYGO_autorizador")).SetValue(edtpgadq->text());
            }
            t.Post();
        } catch (...) {
            // Takes the dataset out of insert or edit mode, so the list can be used again after a
            // failed save. The exception then goes on to gravar, and the commit below is not
            // reached.
            if (t.State() != DataSetState::Browse)
                t.Cancel();
            throw;
        }
        tx.commit();
    });
    if (!ok)
        return false;
    form().nova_forma = false;
    pgcformas->setCurrentIndex(0);
    dbgridformas->setFocus();
    return true;
}

// Changes just the page shown. Novo and Alterar left the dataset in browse mode, so there is
// nothing to cancel there, and the typed values are replaced the next time the editor opens.
void PaginaFormas::CancelarEdicao()
{
    pgcformas->setCurrentIndex(0);
    dbgridformas->setFocus();
}

// Deletes the current row after a confirmation. If the deletion throws, the commit is skipped and
// the error ends in gravar.
void PaginaFormas::Apagar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty())
        return;
    if (!confirmar(S("Apagar a forma de pagamento selecionada ?!")))
        return;
    gravar([&] {
        Transaction tx(dm().dbdados);
        t.Delete();
        tx.commit();
    });
}

// Checks the typed client code and fills in the name. A code that is not found clears both fields,
// so an unknown client cannot stay in the editor and be saved.
void PaginaFormas::BuscarCliente()
{
    const QString codigo = edtcodigo_cliente->text().trimmed();
    if (codigo == S("0"))
        return;
    if (codigo.isEmpty()) {
        EscolherCliente();
        return;
    }
    const RowSet r = dm().dbdados.Select(S("select codigo,nome from cliente where codigo=?"), {CodigoDoTexto(codigo)});
    if (r.rows.empty()) {
        edtcodigo_cliente->clear();
        edtnome_cliente->clear();
        recusar(S("Código do cliente não encontrado !"), edtcodigo_cliente);
        return;
    }
    edtnome_cliente->setText(r.rows.front()[1].toString());
}

// Opens the client picker, starting from the typed code when that is a number above 0. Closing it
// without a choice leaves code and name as they were.
void PaginaFormas::EscolherCliente()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    if (const qlonglong c = CodigoDoTexto(edtcodigo_cliente->text()); c > 0)
        pedido.codigo = static_cast<int>(c);
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    if (!escolhido.codigo)
        return;
    edtcodigo_cliente->setText(QString::number(*escolhido.codigo));
    // The picker's answer is used for its code; the name is read from the client table, as in
    // BuscarCliente.
    edtnome_cliente->setText(
        dm().dbdados.SelectValue(S("select nome from cliente where codigo=?"), {*escolhido.codigo}).toString());
}

// Puts the bare file name in the field and copies the file at once, not when the form is saved;
// the column itself changes in SalvarForma. Cancelling the dialog changes nothing.
void PaginaFormas::EscolherImagem()
{
    const QString origem = AbreArquivo();
    if (origem.isEmpty())
        return;
    const QString nome = QFileInfo(origem).fileName();
    edtarquivo_imagem_forma->setText(nome);
    if (!QFileInfo::exists(origem))
        return;
    gravar([&] {
        // The preview uses the local original, and changes just when the copy has succeeded.
        if (EnviaArquivoServidor(PastaDados() + S("/imagens"), nome, origem))
            mostrarImagem(origem);
    });
}

// An empty path or a file Qt cannot read gives a null pixmap, which clears the frame and the
// \"arquivo\" property. Others are scaled without distortion: a square picture of 192 by 192
// becomes 72 by 72 in the 96 by 72 frame.
void PaginaFormas::mostrarImagem(const QString& arquivo)
{
    const QPixmap p(arquivo);
    imgforma->setPixmap(p.isNull() ? QPixmap() : p.scaled(imgforma->size(), Qt::KeepAspectRatio));
    imgforma->setProperty("arquivo", p.isNull() ? QString() : arquivo);
}
