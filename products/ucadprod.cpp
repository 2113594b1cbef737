/*
 * Edits one product in a dialog: shows it, checks what was typed and writes it to `produtos`.
 * FormActivate puts the shared cursor `tblprod` on the wanted product and either copies its row
 * into the fields or leaves them blank; from then on the fields hold the data. Saving runs Salvar,
 * which calls Checa for the rules and Grava for the write, after which the cursor is placed on the
 * product again. The hidden `edtcodigo` steers this: empty means the next save inserts, filled
 * means it updates that code. Leaving a field recalculates price, margin and forecast, so the
 * figures on screen stay in step before a save.
 */
#include "products/ucadprod.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/MakerProductRegistration.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/SharedRecords.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "platform/sound/Sound.h"
#include "printing/ui/PrinterPickers.h"
#include "products/CamposFiscais.h"
#include "products/CodigosInternos.h"
#include "products/FiltroTeclas.h"
#include "products/PrevisaoTributos.h"
#include "products/udadosprod.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// Holds the package screen's callback. Returning a reference lets InstalarTelaEmbalagem assign it
// and btembalagemClick test and call it. A static inside the function is built on first use, so it
// can be installed during start-up whatever the order in which other static objects are built.
std::function<void()>& telaEmbalagem()
{
    static std::function<void()> t;
    return t;
}

// The failures of the save checks, in the order of their numbers.
const char* const kFalhas[] = {
    "",
    "Produto já cadastrado !!",
    "O código de barras digitado é inválido !!",
    "O NCM digitado é inválido !!",
    "Falta o código da balança do produto marcado para pesagem !!",
    "O código CEST está em formato inválido (7 dígitos numéricos) !!",
    "O código definido para balança já existe no cadastro !!",
    "Está faltando a descrição do produto !",
};

QString qtdeTexto(double v) { return FormataQtde(v).trimmed(); }
QString valorTexto(double v) { return FormataValor(v).trimmed(); }

// Turns an empty text into SQL NULL instead of an empty string. Grava uses it for the touch-screen
// order and the group, where nothing typed must be stored as no value.
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The production printer's name, "" for none.
QString NomeImpressora(const QString& codigo)
{
    // A blank code is answered without a query. A null result also becomes an empty text, so both
    // cases show a blank name beside the code.
    if (codigo.trimmed().isEmpty())
        return QString();
    return dm()
        .dbdados
        .SelectValue(QStringLiteral("select descricao from impressoras where codigo=?"), {CodigoDoTexto(codigo)})
        .toString();
}

} // namespace

// Sets what the package button runs after saving. A later call replaces the earlier callback, and
// an empty function turns the step off, because btembalagemClick tests it before calling.
void Tfrmcadprod::InstalarTelaEmbalagem(std::function<void()> tela) { telaEmbalagem() = std::move(tela); }

// Places a caption 18 pixels high with the box 28 pixels high right under it, so the height in
// `onde` is not used and callers pass 0. The dialog is the parent of both and deletes them. With a
// filled list the box starts on its first item.
QComboBox* Tfrmcadprod::combo(const char* nome, const QString& rotulo, QRect onde, const QStringList& itens)
{
    auto* l = new QLabel(rotulo, this);
    l->setGeometry(onde.x(), onde.y(), onde.width(), 18);
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(onde.x(), onde.y() + 18, onde.width(), 28);
    c->addItems(itens);
    return c;
}

Tfrmcadprod::Tfrmcadprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    lbtitulo = MontaJanela(*this, "frmcadprod", QStringLiteral("Cadastro de Produtos"), QString(), QSize(980, 640));

    // Never shown or typed in: it carries the key of the product on screen. The save, the
    // uniqueness checks, the package panel and the tax screen take the code from here and not from
    // the cursor, which the searches move.
    edtcodigo = new QLineEdit(this);
    edtcodigo->setObjectName(QStringLiteral("edtcodigo"));
    edtcodigo->setVisible(false);
    edtcodigo->setEnabled(false);

    montaIdentificacao();
    montaPrecos();
    montaCodigos();
    montaComposicao();
    montaPrevisao();

    // Buttons, right column top and the bottom bar.
    btdadostrib = CriaBotao(this, "btdadostrib", QStringLiteral("Dados Trib."), {700, 56, 130, 40});
    btprevisao = CriaBotao(this, "btprevisao", QStringLiteral("Trib. Previstos"), {836, 56, 130, 40});
    btclonar = CriaBotao(this, "btclonar", QStringLiteral("C&lonar"), {700, 104, 130, 40});
    btembalagem = CriaBotao(this, "btembalagem", QStringLiteral("&Embalagem"), {836, 104, 130, 40});
    btnovo = CriaBotao(this, "btnovo", QStringLiteral("INS - Novo"), {16, 586, 150, 42});
    btsalvar = CriaBotao(this, "btsalvar", QStringLiteral("&Salvar"), {660, 586, 150, 42});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {816, 586, 150, 42});

    // Wired last, because the lists in ligaTeclas take the pointers of fields that the montar
    // methods created, and `btvoltar` is handed to the key handling as the button for ESC.
    ligaTeclas();
    ligaBotoes();
}

void Tfrmcadprod::montaIdentificacao()
{
    // Column 1: what the product is.
    edtbusca =
        ui::captionedField(this, "edtbusca", QStringLiteral("Procurar"), {16, 46, 240, 46}, {.maxLength = 20}, 8);
    btbusca = CriaBotao(this, "btbusca", QStringLiteral("..."), {260, 64, 34, 28},
                        QStringLiteral("Verificar se o produto já foi cadastrado"));
    // The length of 60 is repeated as left(60) in both remote searches, so the three must change
    // together. The other limits are read back through maxLength() in PreencheVazios and can
    // change here alone.
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição do produto"), {16, 96, 560, 46},
                                      {.maxLength = 60}, 8);
    btbuscadescricao = CriaBotao(this, "btbuscadescricao", QStringLiteral("..."), {580, 114, 34, 28},
                                 QStringLiteral("Procurar descrição no servidor remoto"));
    edtun = ui::captionedField(this, "edtun", QStringLiteral("UN"), {624, 96, 50, 46}, {.maxLength = 2}, 8);
    edtbarra = ui::captionedField(this, "edtbarra", QStringLiteral("Código de barras"), {16, 146, 200, 46},
                                  {.maxLength = 20}, 8);
    edtmarca = ui::captionedField(this, "edtmarca", QStringLiteral("Marca / Fábrica"), {226, 146, 250, 46},
                                  {.maxLength = 30}, 8);
    edtref =
        ui::captionedField(this, "edtref", QStringLiteral("Referência"), {486, 146, 188, 46}, {.maxLength = 20}, 8);
    edtordem = ui::captionedField(this, "edtordem", QStringLiteral("Ordem p/TouchScreen"), {16, 196, 140, 46},
                                  {.maxLength = 6}, 8);
    edtlinha = ui::captionedField(this, "edtlinha", QStringLiteral("Grupo de produtos"), {166, 196, 220, 46},
                                  {.maxLength = 20}, 8);
    btlinha = CriaBotao(this, "btlinha", QStringLiteral("..."), {390, 214, 34, 28},
                        QStringLiteral("Procurar por linhas já cadastradas"));
}

void Tfrmcadprod::montaPrecos()
{
    // Prices and stock.
    edtcusto =
        ui::captionedField(this, "edtcusto", QStringLiteral("Custo R$"), {16, 250, 120, 46}, {.maxLength = 14}, 8);
    // The margin has no column in Grava's list: it is worked out from cost and price when a
    // product is loaded, and recalculated as fields are left. What gets saved is the price.
    edtmargem =
        ui::captionedField(this, "edtmargem", QStringLiteral("Margem %"), {146, 250, 100, 46}, {.maxLength = 14}, 8);
    edtvenda =
        ui::captionedField(this, "edtvenda", QStringLiteral("Venda R$"), {256, 250, 120, 46}, {.maxLength = 14}, 8);
    edtvlminimo = ui::captionedField(this, "edtvlminimo", QStringLiteral("Valor Mínimo de venda R$"),
                                     {386, 250, 150, 46}, {.maxLength = 14}, 8);
    edtqtde =
        ui::captionedField(this, "edtqtde", QStringLiteral("Qtde. Estoque"), {546, 250, 128, 46}, {.maxLength = 14}, 8);
}

void Tfrmcadprod::montaCodigos()
{
    // Tax codes, scale and printer.
    edtncm = ui::captionedField(this, "edtncm", QStringLiteral("NCM/SH"), {16, 304, 110, 46}, {.maxLength = 8}, 8);
    bthistncm = CriaBotao(this, "bthistncm", QStringLiteral("?"), {130, 322, 30, 28},
                          QStringLiteral("Histórico de NCM no servidor"));
    edtcest = ui::captionedField(this, "edtcest", QStringLiteral("CEST"), {170, 304, 100, 46}, {.maxLength = 8}, 8);
    btcest =
        CriaBotao(this, "btcest", QStringLiteral("..."), {274, 322, 34, 28}, QStringLiteral("Procurar o CEST do NCM"));
    cbbalanca = new QCheckBox(QStringLiteral("F5 - Exportar para balança"), this);
    cbbalanca->setObjectName(QStringLiteral("cbbalanca"));
    cbbalanca->setGeometry(16, 376, 220, 28);
    edtvalidade = ui::captionedField(this, "edtvalidade", QStringLiteral("Validade dias"), {320, 304, 90, 46},
                                     {.maxLength = 3}, 8);
    edtcodigo_balanca = ui::captionedField(this, "edtcodigo_balanca", QStringLiteral("Código na balança"),
                                           {420, 304, 120, 46}, {.maxLength = 6}, 8);
    cborigem = combo("cborigem", QStringLiteral("Orígem do produto"), {246, 358, 428, 0}, TextosOrigemMercadoria());
    edtcodigo_impressora = ui::captionedField(this, "edtcodigo_impressora", QStringLiteral("Impressora"),
                                              {16, 412, 80, 46}, {.maxLength = 8}, 8);
    // The name merely follows the code: it is filled from `impressoras` or from the picker and
    // cannot be typed or focused. Grava stores the code alone.
    edtnome_impressora = new QLineEdit(this);
    edtnome_impressora->setObjectName(QStringLiteral("edtnome_impressora"));
    edtnome_impressora->setGeometry(100, 430, 200, 28);
    edtnome_impressora->setReadOnly(true);
    edtnome_impressora->setFocusPolicy(Qt::NoFocus);
    btimpressora = CriaBotao(this, "btimpressora", QStringLiteral("..."), {304, 430, 34, 28},
                             QStringLiteral("Selecionar impressora"));
    // Both boxes below are saved by position, this one as `Tipo_Produto` and the next as
    // `tipo_operacao_produto`. The texts may be reworded, but moving or inserting an entry would
    // change the meaning of the rows already stored. New entries also need the clamp limits in
    // CarregaProduto and FormActivate raised.
    cbcomplemento = combo(
        "cbcomplemento", QStringLiteral("Complementos"), {350, 412, 160, 0},
        {QStringLiteral("0 - Opcional"), QStringLiteral("1 - Obrigatório"), QStringLiteral("2 - Não complementável")});
    cbtipo = combo("cbtipo", QStringLiteral("Tipo de produto"), {520, 412, 154, 0},
                   {QStringLiteral("0 - Mercadoria"), QStringLiteral("1 - Embalagem"), QStringLiteral("2 - Insumos"),
                    QStringLiteral("3 - Materia prima")});
}

void Tfrmcadprod::montaComposicao()
{
    // The package panel.
    pncomposicao = new QWidget(this);
    pncomposicao->setObjectName(QStringLiteral("pncomposicao"));
    pncomposicao->setGeometry(16, 470, 658, 90);
    pncomposicao->setStyleSheet(QStringLiteral("#pncomposicao { background: #FFF6D5; border: 1px solid #C9A227; }"));
    auto* titulo = new QLabel(QStringLiteral("Este produto é uma embalagem contendo"), pncomposicao);
    titulo->setGeometry(8, 4, 400, 20);
    lbcomposicao = new QLabel(pncomposicao);
    lbcomposicao->setObjectName(QStringLiteral("lbcomposicao"));
    lbcomposicao->setGeometry(8, 26, 520, 56);
    lbcomposicao->setWordWrap(true);
    btdesembalar = new QPushButton(QStringLiteral("Desembalar"), pncomposicao);
    btdesembalar->setObjectName(QStringLiteral("btdesembalar"));
    btdesembalar->setGeometry(540, 30, 108, 34);
    // In a dialog an auto-default button is pressed by ENTER, which here serves to move between
    // fields. Refusing focus also means a click on the button does not count as leaving the
    // current field.
    btdesembalar->setAutoDefault(false);
    btdesembalar->setFocusPolicy(Qt::NoFocus);
}

void Tfrmcadprod::montaPrevisao()
{
    // The tax forecast, right column.
    pnprevisao = new QWidget(this);
    pnprevisao->setObjectName(QStringLiteral("pnprevisao"));
    pnprevisao->setGeometry(700, 250, 264, 330);
    // Builds one caption and field pair at height `y` inside the panel. A pair takes 18 + 28 = 46
    // pixels, so the steps of 50 used below leave a gap of 4.
    auto previsto = [this](const char* nome, const QString& rotulo, int y) {
        auto* l = new QLabel(rotulo, pnprevisao);
        l->setGeometry(0, y, 250, 18);
        auto* e = new QLineEdit(pnprevisao);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(0, y + 18, 150, 28);
        e->setMaxLength(14);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edtcustoadd = previsto("edtcustoadd", QStringLiteral("Custo Add R$"), 0);
    edt_cofins = previsto("edt_cofins", QStringLiteral("COFINS R$"), 50);
    edt_pis = previsto("edt_pis", QStringLiteral("PIS R$"), 100);
    edticms = previsto("edticms", QStringLiteral("ICMS R$"), 150);
    edttotal = previsto("edttotal", QStringLiteral("Total R$"), 200);
    edtmargemadd = previsto("edtmargemadd", QStringLiteral("Margem a partir da previsão %"), 250);
    auto* nota = new QLabel(QStringLiteral("-> Informações previstas aplicadas sobre unidade do item"), pnprevisao);
    nota->setGeometry(0, 300, 264, 30);
    nota->setWordWrap(true);
    // These five show results written by btprevisaoClick, so they take neither typing nor focus.
    // The added cost is left out of the loop because it is an input to the forecast and is saved
    // with the product.
    for (QLineEdit* e : {edt_cofins, edt_pis, edticms, edttotal, edtmargemadd}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
}

void Tfrmcadprod::ligaTeclas()
{
    // Keys: Enter/Down next, Up previous, ESC back, the double quote refused.
    const QList<QLineEdit*> texto{edtbusca, edtdescricao, edtun, edtbarra, edtmarca, edtref, edtordem, edtlinha};
    const QList<QLineEdit*> numeros{edtcusto, edtmargem, edtvenda, edtvlminimo, edtqtde, edtcustoadd};
    const QList<QLineEdit*> algarismos{edtncm, edtcest, edtvalidade, edtcodigo_balanca, edtcodigo_impressora};
    // Three kinds of field get three filters: free text in capitals without the double quote,
    // numbers aligned right, and digits alone. A field added to the dialog belongs in one of these
    // lists and also in `campos`, else it gets neither the navigation keys nor the recalculation
    // on leaving.
    for (QLineEdit* e : texto) {
        FiltroTeclas::semCaracteres(e, QStringLiteral("\""));
        FiltroTeclas::maiusculas(e);
    }
    for (QLineEdit* e : numeros) {
        FiltroTeclas::numero(e);
        e->setAlignment(Qt::AlignRight);
    }
    for (QLineEdit* e : algarismos)
        FiltroTeclas::algarismos(e);
    EditKeys::Options opcoes;
    opcoes.arrows = true;
    // The fields in the operator's order: the keys and the tab order.
    const QList<QWidget*> campos{edtbusca,      edtdescricao,
                                 edtun,         edtbarra,
                                 edtmarca,      edtref,
                                 edtordem,      edtlinha,
                                 edtcusto,      edtmargem,
                                 edtvenda,      edtvlminimo,
                                 edtqtde,       edtncm,
                                 edtcest,       cbbalanca,
                                 edtvalidade,   edtcodigo_balanca,
                                 cborigem,      edtcodigo_impressora,
                                 cbcomplemento, cbtipo,
                                 edtcustoadd};
    for (QWidget* w : campos) {
        EditKeys::install(w, btvoltar, opcoes);
        w->installEventFilter(this); // after EditKeys: this filter sees the keys first
    }
    // setTabOrder links two widgets at a time, so the chain is built by pairing each field with
    // the one before it. The first field has no predecessor and is skipped by the null test.
    QWidget* anterior = nullptr;
    for (QWidget* w : campos) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

void Tfrmcadprod::ligaBotoes()
{
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btnovo, &QPushButton::clicked, this, [this] { btnovoClick(); });
    // ESC ends in reject(), so the dialog returns without Accepted and EditaProduto gives false.
    // The saving paths that close the editor use accept().
    connect(btvoltar, &QPushButton::clicked, this, [this] { reject(); });
    connect(btclonar, &QPushButton::clicked, this, [this] { btclonarClick(); });
    connect(btembalagem, &QPushButton::clicked, this, [this] { btembalagemClick(); });
    connect(btdesembalar, &QPushButton::clicked, this, [this] { btdesembalarClick(); });
    connect(btdadostrib, &QPushButton::clicked, this, [this] { btdadostribClick(); });
    connect(btprevisao, &QPushButton::clicked, this, [this] { btprevisaoClick(); });
    connect(btbusca, &QPushButton::clicked, this, [this] { btbuscaClick(); });
    connect(btbuscadescricao, &QPushButton::clicked, this, [this] { btbuscadescricaoClick(); });
    connect(bthistncm, &QPushButton::clicked, this, [this] { bthistncmClick(); });
    connect(btcest, &QPushButton::clicked, this, [this] { btcestClick(); });
    connect(btlinha, &QPushButton::clicked, this, [this] { btlinhaClick(); });
    connect(btimpressora, &QPushButton::clicked, this, [this] { btimpressoraClick(); });
    // Connected to clicked and not to toggled: setChecked() does not emit clicked, so loading or
    // clearing a product cannot wipe its barcode through cbbalancaClick. The F5 key, which ticks
    // the box by code, therefore has to call the handler itself.
    connect(cbbalanca, &QCheckBox::clicked, this, [this] { cbbalancaClick(); });
}

void Tfrmcadprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Once per showing: a nested form closing must not clear what was typed.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// Sees the events of the fields before EditKeys does. Focus events are acted on and passed along
// with false, so the widget still handles them. Keys return true when consumed here, which keeps
// EditKeys from moving the focus a second time.
bool Tfrmcadprod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Which field is left decides the direction of the calculation: after cost or margin the
        // price is recalculated, after the other line edits the margin is. The printer code, the
        // scale box and the three lists have no part in the figures and trigger nothing.
        if (watched == edtcusto || watched == edtmargem)
            SaiCustoOuMargem();
        else if (watched != edtcodigo_impressora && watched != cbbalanca && watched != cborigem
                 && watched != cbcomplemento && watched != cbtipo)
            SaiCampo();
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == edtbarra) {
        // The barcode is reached by ENTER unselected, the cursor at its end:
        // a key pressed next does not wipe the product's code.
        QTimer::singleShot(0, edtbarra, [e = edtbarra] {
            // Runs on the next turn of the event loop, because the line edit may select its text
            // while handling the focus event itself, after this filter has returned. With the
            // field as context object, the call is dropped if the field is destroyed first.
            e->deselect();
            e->end(false);
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Insert: btnovoClick(); return true;
    case Qt::Key_F3: edtbusca->setFocus(); return true;
    case Qt::Key_F5:
        // Works from the scale box and from the line edits, not from the lists, where F5 is passed
        // on. The handler is called by hand because setChecked() emits no click.
        if (watched == cbbalanca || qobject_cast<QLineEdit*>(watched)) {
            cbbalanca->setChecked(!cbbalanca->isChecked());
            cbbalancaClick();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // ENTER runs a step of its own in four fields: search, barcode, NCM and printer code. Each
        // step chooses where the focus goes next, hence the true. In the other fields the false
        // hands ENTER to EditKeys, which moves on.
        if (watched == edtbusca) {
            btbuscaClick();
            return true;
        }
        if (watched == edtbarra) {
            edtbarraEnter();
            return true;
        }
        if (watched == edtncm) {
            edtncmEnter();
            return true;
        }
        if (watched == edtcodigo_impressora) {
            edtcodigo_impressoraEnter();
            return true;
        }
        return false;
    default: return false;
    }
}

double Tfrmcadprod::valor(const QLineEdit* e) const { return TextoParaValor(e->text()); }

// Empties the screen for another product. Clearing `edtcodigo` is what turns the next save into an
// insert. The product type is deliberately untouched: btnovoClick keeps it from one product to the
// next, and FormActivate resets it on its own.
void Tfrmcadprod::LimpaCampos()
{
    for (QLineEdit* e :
         {edtcodigo, edtbusca, edtdescricao, edtun, edtbarra, edtmarca, edtref, edtordem, edtlinha, edtncm, edtcest,
          edtvalidade, edtcodigo_balanca, edtcodigo_impressora, edtnome_impressora, edtmargem})
        e->clear();
    for (QLineEdit* e : {edtcusto, edtvenda, edtvlminimo, edtqtde, edtcustoadd})
        e->setText(valorTexto(0));
    cborigem->setCurrentIndex(0);
    cbcomplemento->setCurrentIndex(0);
    cbbalanca->setChecked(false);
    pncomposicao->setVisible(false);
    MostraPrevisao(false);
    // Taken after the field was set, so the cleared stock counts as unchanged when Grava compares
    // the two texts.
    qtdeCarregada_ = edtqtde->text();
}

void Tfrmcadprod::MostraPrevisao(bool visivel) { pnprevisao->setVisible(visivel); }

// Prepares the dialog for one showing in a fixed order: cursor on the product, stock permission,
// cleared fields, then the load or the clone. Clearing has to come before loading, since it would
// wipe the loaded values, `qtdeCarregada_` included.
void Tfrmcadprod::FormActivate()
{
    ativado_ = true;
    DataSet& t = tblprod();
    // The cursor is moved only when it is closed, empty or on another product, so a caller that
    // has already placed it, as EditaProduto does, costs no second search. The codes are compared
    // as text.
    if (!produto_codigo.isEmpty()
        && (!t.Active() || t.IsEmpty() || t.FieldByName(QStringLiteral("codigo")).AsString() != produto_codigo))
        LocalizaProdutoPorCodigo(produto_codigo);
    // The stock is typed here only where the shop allows it; otherwise the
    // field shows it greyed and ENTER passes over it.
    const bool estoqueManual = SistemaSettings(dm().dbdados).get(SistemaField::PRODUTOS_Alterar_Qtde_Manual);
    edtqtde->setReadOnly(!estoqueManual);
    edtqtde->setEnabled(estoqueManual);
    edtqtde->setToolTip(estoqueManual ? QString()
                                      : QString::fromUtf8("O estoque muda pelas vendas, compras e contagens; digitá-lo "
                                                          "aqui depende de \"Permitir ao usuário alterar a quantidade "
                                                          "de estoque\" (Configurações, Diversas)."));
    LimpaCampos();
    cbtipo->setCurrentIndex(0);
    edtcustoadd->setText(valorTexto(0));
    const bool temProduto = t.Active() && !t.IsEmpty();
    if (!novo && temProduto) {
        lbtitulo->setText(QStringLiteral("Alteração de ítem - Produto"));
        CarregaProduto(true);
    }
    // A clone starts again from empty fields and takes over selected columns only. Code, barcode,
    // reference, group, touch order and scale data stay blank, so saving inserts a new product and
    // Grava supplies the barcode and reference if none are typed. The stock starts at zero.
    if (clone && temProduto) {
        lbtitulo->setText(QStringLiteral("Inclusão de ítem - Produto"));
        novo = true;
        auto texto = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsString(); };
        auto numero = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsFloat(); };
        LimpaCampos();
        edtdescricao->setText(texto("descricao"));
        edtun->setText(texto("un"));
        edtmarca->setText(texto("marca"));
        edtcusto->setText(FormataPreco(numero("custo")));
        edtvenda->setText(FormataPreco(numero("venda")));
        edtvlminimo->setText(FormataPreco(numero("valor_minimo_de_venda")));
        // Margin on cost: a cost of 10 and a price of 15 give (15 - 10) / 10 * 100 = 50. With no
        // cost the division has no meaning and the field stays empty.
        if (numero("custo") > 0)
            edtmargem->setText(valorTexto((numero("venda") - numero("custo")) / numero("custo") * 100));
        edtncm->setText(texto("ncm"));
        edtcest->setText(texto("CEST"));
        edtcodigo_impressora->setText(texto("impressora"));
        edtnome_impressora->setText(NomeImpressora(texto("impressora")));
        // Clamped to the three entries of the list. A negative number in the table would otherwise
        // leave the box without a selection, and a too large one would not match an entry.
        cbcomplemento->setCurrentIndex(std::clamp(t.FieldByName(QStringLiteral("Tipo_Produto")).AsInteger(), 0, 2));
        edtqtde->setText(valorTexto(0));
        qtdeCarregada_ = edtqtde->text();
    }
    if (novo && !clone) {
        lbtitulo->setText(QStringLiteral("Inclusão de ítem - Produto"));
        edtbusca->setFocus();
    } else {
        edtdescricao->setFocus();
    }
    // Only btclonarClick raises this flag, so a showing begins with no tax row waiting to be
    // copied by Grava.
    temdadostributarios = false;
}

// Copies the cursor's current row to the screen, so the caller must have placed `tblprod` first.
// Filling `edtcodigo` makes the next save an update whatever `novo` says, because Grava looks at
// the code alone. With `completo` false, as the searches call it, product type and added cost stay
// as they are on screen.
void Tfrmcadprod::CarregaProduto(bool completo)
{
    DataSet& t = tblprod();
    auto texto = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto numero = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    edtcodigo->setText(texto("codigo"));
    edtref->setText(texto("ref"));
    edtordem->setText(texto("touch_ordem"));
    edtlinha->setText(texto("linha"));
    edtdescricao->setText(texto("descricao"));
    edtun->setText(texto("un"));
    edtbarra->setText(texto("barra"));
    edtmarca->setText(texto("marca"));
    const double custo = numero("custo");
    const double venda = numero("venda");
    edtcusto->setText(FormataPreco(custo));
    edtvenda->setText(FormataPreco(venda));
    edtvlminimo->setText(FormataPreco(numero("valor_minimo_de_venda")));
    edtmargem->setText(custo > 0 ? valorTexto((venda - custo) / custo * 100) : QString());
    edtqtde->setText(qtdeTexto(numero("qtde")));
    // Kept as the text shown, not as the number, since Grava compares texts. SaiCampo formats the
    // stock with the same qtdeTexto, so passing through the field without typing should not count
    // as a change.
    qtdeCarregada_ = edtqtde->text();
    const QString origem = texto("origem");
    // An empty origin or "-1" selects the first entry. Other values are held within 0 to 7, so "9"
    // would show entry 7, and a text that is not a number converts to 0.
    cborigem->setCurrentIndex(origem.isEmpty() || origem == QLatin1String("-1") ? 0 : std::clamp(origem.toInt(), 0, 7));
    edtncm->setText(texto("ncm"));
    edtcest->setText(texto("CEST"));
    cbbalanca->setChecked(t.FieldByName(QStringLiteral("balanca")).AsBoolean());
    QString balanca = texto("codigo_balanca");
    // A product marked for the scale but without a scale code is offered its barcode as a number,
    // which drops leading zeros: "000123" becomes "123". A barcode that is not numeric leaves the
    // field empty, and Checa then asks for the code at save.
    if (cbbalanca->isChecked() && balanca.trimmed().isEmpty()) {
        bool ok = false;
        const qlonglong n = texto("barra").trimmed().toLongLong(&ok);
        balanca = ok ? QString::number(n) : QString();
    }
    edtcodigo_balanca->setText(balanca);
    edtvalidade->setText(texto("validade"));
    edtcodigo_impressora->setText(texto("impressora"));
    edtnome_impressora->setText(NomeImpressora(texto("impressora")));
    cbcomplemento->setCurrentIndex(std::clamp(t.FieldByName(QStringLiteral("Tipo_Produto")).AsInteger(), 0, 2));
    if (completo) {
        cbtipo->setCurrentIndex(std::clamp(t.FieldByName(QStringLiteral("tipo_operacao_produto")).AsInteger(), 0, 3));
        edtcustoadd->setText(FormataPreco(numero("custo_add")));
    }
    // Comes after `edtcodigo` was filled, because the package query reads the code from that
    // field.
    MostraComposicao();
}

// Shows what a package contains, or hides the panel when the product has no row in `prod1` or is
// not saved yet. The left join keeps the package row even if the contained product no longer
// exists; its texts are then blank. The first row found is the one displayed.
void Tfrmcadprod::MostraComposicao()
{
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select prod1.qtde,produtos.ref,produtos.descricao,produtos.barra,produtos.venda,produtos.un "
                       "from prod1 left join produtos on produtos.codigo=prod1.codigo_da_composicao "
                       "where prod1.codigo=?"),
        {CodigoDoTexto(edtcodigo->text())});
    if (edtcodigo->text().isEmpty() || r.rows.empty()) {
        pncomposicao->setVisible(false);
        return;
    }
    const Row& l = r.rows.front();
    // The numbers follow the order of the arguments, not of the text: %6 is the unit and stands
    // right after the quantity, as in "12 UN de ...". Passing all texts in one arg() call replaces
    // them in a single pass, so a percent sign followed by a digit inside a description is not
    // taken for a placeholder.
    lbcomposicao->setText(QStringLiteral("%1 %6 de %2 - %3\nCódigo de barras %4   Preço R$ %5")
                              .arg(qtdeTexto(l.value(0).toDouble()), l.value(1).toString(), l.value(2).toString(),
                                   l.value(3).toString(), valorTexto(l.value(4).toDouble()), l.value(5).toString()));
    pncomposicao->setVisible(true);
}

// Works the price out from cost and margin: 10 with 50 % gives 10 + 10 * 50 / 100 = 15. Changing
// the cost thus keeps the margin and moves the price: a cost of 20 then gives 30. With no cost the
// typed price stays and the margin shows zero. It runs whenever either field is left, changed or
// not.
void Tfrmcadprod::SaiCustoOuMargem()
{
    const double custo = valor(edtcusto);
    const double margem = valor(edtmargem);
    edtcusto->setText(FormataPreco(custo));
    edtmargem->setText(qtdeTexto(margem));
    edtvenda->setText(FormataPreco(valor(edtvenda)));
    if (custo > 0)
        edtvenda->setText(FormataPreco(custo + custo * margem / 100));
    else
        edtmargem->setText(qtdeTexto(0));
    edtqtde->setText(qtdeTexto(valor(edtqtde)));
}

// The reverse of SaiCustoOuMargem: the price is kept and the margin follows from it, so a cost of
// 10 and a price of 12 show 20. It also rewrites the numbers in their display format. A cost of
// zero gives a margin of zero instead of a division by zero.
void Tfrmcadprod::SaiCampo()
{
    const double custo = valor(edtcusto);
    const double venda = valor(edtvenda);
    edtcusto->setText(FormataPreco(custo));
    edtvenda->setText(FormataPreco(venda));
    edtvlminimo->setText(FormataPreco(valor(edtvlminimo)));
    edtmargem->setText(valorTexto(custo > 0 ? (venda - custo) / custo * 100 : 0));
    if (!edtqtde->text().isEmpty())
        edtqtde->setText(qtdeTexto(valor(edtqtde)));
    // The default reference is built from the product's code, so it can be filled here only for a
    // saved product. For a new one Grava does it once the counter has given a number.
    if (edtref->text().trimmed().isEmpty() && !edtcodigo->text().isEmpty())
        edtref->setText(ReferenciaPadrao(CodigoDoTexto(edtcodigo->text())));
    // While the forecast panel is open it follows the fields: leaving one recalculates it with the
    // new figures.
    if (pnprevisao->isVisible())
        btprevisaoClick();
}

void Tfrmcadprod::btnovoClick()
{
    novo = true;
    lbtitulo->setText(QStringLiteral("Inclusão de ítem - Produto"));
    // The type is read before clearing and put back afterwards, so a run of products of the same
    // type can be entered without choosing it again.
    const int tipo = cbtipo->currentIndex();
    LimpaCampos();
    cbtipo->setCurrentIndex(tipo);
    edtbusca->setFocus();
}

void Tfrmcadprod::btclonarClick()
{
    // Must be read before the loop below empties the field: Grava needs the source's code later to
    // copy its tax row.
    codigoTributosClonados_ = edtcodigo->text();
    // Turns the product on screen into a new one in place. Code, barcode, reference and brand are
    // emptied; description, prices, NCM and the other fields stay as typed. Nothing reaches the
    // table until the save.
    for (QLineEdit* e : {edtcodigo, edtbarra, edtref, edtmarca})
        e->clear();
    edtqtde->setText(valorTexto(0));
    qtdeCarregada_ = edtqtde->text();
    novo = true;
    lbtitulo->setText(QStringLiteral("Inclusão de ítem - Produto"));
    // True only when the source was saved and has a row in `prod6`. An empty code stops the test
    // before the query. Grava copies the tax row after its insert only if this is set.
    temdadostributarios = !codigoTributosClonados_.isEmpty()
                          && !dm().dbdados
                                  .SelectValue(QStringLiteral("select codigo from prod6 where codigo=?"),
                                               {CodigoDoTexto(codigoTributosClonados_)})
                                  .isNull();
    pncomposicao->setVisible(false);
}

void Tfrmcadprod::cbbalancaClick()
{
    // A scale product may be carrying a short code of its own in the barcode field, which Checa
    // would refuse as invalid. Emptied here, it is replaced by an internal barcode in Grava.
    // Unticking the box changes nothing.
    if (cbbalanca->isChecked() && !edtbarra->text().isEmpty() && !CodigoBarrasValido(edtbarra->text()))
        edtbarra->clear();
}

// --- search ---------------------------------------------------------------

void Tfrmcadprod::PreencheVazios(const TCadastro_prod& r)
{
    // Writes only into fields still blank, so what the operator typed wins over what the lookup
    // found. The value is cut to the length the field accepts.
    auto preenche = [](QLineEdit* e, const QString& v) {
        if (e->text().trimmed().isEmpty())
            e->setText(v.left(e->maxLength()));
    };
    preenche(edtun, r.un.toUpper());
    preenche(edtbarra, r.barra);
    preenche(edtmarca, r.marca.toUpper());
    preenche(edtref, r.ref);
    preenche(edtncm, SomenteNumeros(r.ncm));
    preenche(edtcest, SomenteNumeros(r.cest));
}

// Tries three steps in turn: the shop's own products, then a lookup by barcode if the text is a
// valid one, and last the text itself as data for a new product. The first that succeeds ends the
// search.
void Tfrmcadprod::btbuscaClick()
{
    const QString texto = edtbusca->text().trimmed();
    if (texto.isEmpty()) {
        edtdescricao->setFocus();
        return;
    }
    // LocalizaProduto leaves `tblprod` on the product it found and CarregaProduto reads from
    // there, so the two must stay in this order. From here on a save updates the product found.
    if (LocalizaProduto(texto)) {
        CarregaProduto(false);
        edtdescricao->setFocus();
        edtdescricao->selectAll();
        return;
    }
    if (CodigoBarrasValido(texto)) {
        const TCadastro_prod r = ConsultaProdutoPelaBarra(texto);
        if (r.definido) {
            // When the lookup brings several descriptions the operator picks one; otherwise the
            // single one is used. It is written only into an empty description, without accents
            // and cut to the field's 60 characters.
            const QString descricao =
                r.descricoes.isEmpty() ? r.descricao : EscolheDescricao(r.descricoes, r.descricao);
            if (edtdescricao->text().trimmed().isEmpty())
                edtdescricao->setText(RemoveAcentos(descricao).left(60));
            PreencheVazios(r);
            edtdescricao->setFocus();
            edtdescricao->selectAll();
            return;
        }
    }
    // Nothing was found: a text of 13 characters is kept, as barcode if it passes the check and as
    // reference if not. With another length the text stays in the search field and the focus goes
    // to the barcode.
    if (texto.size() == 13) {
        (CodigoBarrasValido(texto) ? edtbarra : edtref)->setText(texto);
        edtdescricao->setFocus();
    } else {
        edtbarra->setFocus();
    }
}

void Tfrmcadprod::btbuscadescricaoClick()
{
    const QString descricao = edtdescricao->text().trimmed();
    // Counted after trimming, so trailing spaces do not help to reach the minimum of 15
    // characters.
    if (descricao.size() < 15) {
        Aviso(QStringLiteral("Pesquisa não realizada. É necessário minimo de 15 caracteres !"));
        return;
    }
    const TCadastro_prod r = ConsultaProdutoPorDescricao(descricao);
    if (!r.definido) {
        Aviso(r.obs);
        return;
    }
    const QString escolhida = r.descricoes.isEmpty() ? r.descricao : EscolheDescricao(r.descricoes, r.descricao);
    // Unlike the barcode search, this one replaces the description, since the operator asked for a
    // better text. The remaining fields are still filled only where blank.
    edtdescricao->setText(RemoveAcentos(escolhida).left(60));
    PreencheVazios(r);
    edtdescricao->setFocus();
    edtdescricao->selectAll();
}

void Tfrmcadprod::bthistncmClick() { ConsultaHistoricoNCM(edtbarra->text(), edtdescricao->text(), edtncm, edtcest); }

void Tfrmcadprod::btcestClick() { BuscaCESTDoNCM(edtncm, edtcest, true); }

void Tfrmcadprod::edtncmEnter()
{
    BuscaCESTDoNCM(edtncm, edtcest, false);
    edtcodigo_balanca->setFocus();
}

void Tfrmcadprod::btlinhaClick()
{
    QString linha;
    BuscarLinha(linha);
    // A cancelled picker leaves the typed group.
    if (!linha.isEmpty())
        edtlinha->setText(linha);
}

void Tfrmcadprod::btimpressoraClick()
{
    // A cancelled picker returns nothing, so the code and name already on screen stay together
    // unchanged.
    if (const std::optional<ImpressoraEscolhida> i = SelecionaImpressoraProducao()) {
        edtcodigo_impressora->setText(QString::number(i->codigo));
        edtnome_impressora->setText(i->descricao);
    }
}

void Tfrmcadprod::edtcodigo_impressoraEnter()
{
    // An empty code is accepted and means no production printer: the name is cleared too, and
    // Grava stores NULL.
    if (edtcodigo_impressora->text().trimmed().isEmpty()) {
        edtcodigo_impressora->clear();
        edtnome_impressora->clear();
        edtncm->setFocus();
        return;
    }
    const RowSet r = dm().dbdados.Select(QStringLiteral("select codigo,descricao from impressoras where codigo=?"),
                                         {CodigoDoTexto(edtcodigo_impressora->text())});
    // An unknown code is emptied and the focus stays in the field, so another can be typed at
    // once. A known one is rewritten as the table holds it, together with its name.
    if (r.rows.empty()) {
        Aviso(QStringLiteral("Código da impressora não localizado !"));
        edtcodigo_impressora->clear();
        return;
    }
    edtcodigo_impressora->setText(r.rows.front().value(0).toString());
    edtnome_impressora->setText(r.rows.front().value(1).toString());
    edtncm->setFocus();
}

void Tfrmcadprod::edtbarraEnter()
{
    const QString codigo = edtbarra->text().trimmed();
    // The order of the conditions matters: LocalizaProduto moves the cursor, and the comparison
    // reads the code from it. The comparison keeps a product's own barcode from raising the
    // question; a new product has an empty code, so a hit always asks. If the operator declines,
    // entry goes on, and Checa still tests the barcode at save.
    if (!codigo.isEmpty() && LocalizaProduto(codigo)
        && tblprod().FieldByName(QStringLiteral("codigo")).AsString() != edtcodigo->text()) {
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("O cadastro já foi realizado. Carregar ?!"), 1)) {
            CarregaProduto(false);
            edtdescricao->setFocus();
            edtdescricao->selectAll();
            return;
        }
    }
    edtmarca->setFocus();
}

// --- forecast, package, tax data ------------------------------------------------

void Tfrmcadprod::btprevisaoClick()
{
    // The prices and the CEST come from the screen, the tax codes and rates from the product's
    // saved row in `prod6`. A product without such a row is calculated with the initial values of
    // DadosPrevisao and the defaults read from the database.
    DadosPrevisao d;
    d.venda = valor(edtvenda);
    // Without a price there is nothing to apply the rates to, so the operator is told and the
    // panel is left as it was.
    if (d.venda <= 0) {
        Aviso(QStringLiteral("Valor de venda zerado, impossível calcular!"));
        return;
    }
    d.custo = valor(edtcusto);
    d.custo_add = valor(edtcustoadd);
    d.codigos.cest = edtcest->text();
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select cst_icms,cfop,cst_pis_cofins,ANP,icms,red_bc,pis,cofins from prod6 where codigo=?"),
        {CodigoDoTexto(edtcodigo->text())});
    if (!r.rows.empty()) {
        const Row& l = r.rows.front();
        d.codigos.cst_icms = l.value(0).toString();
        d.codigos.cfop = l.value(1).toString();
        d.codigos.cst_pis_cofins = l.value(2).toString();
        d.codigos.anp = l.value(3).toString();
        d.icms = l.value(4).toDouble();
        d.red_bc = l.value(5).toDouble();
        d.pis = l.value(6).toDouble();
        d.cofins = l.value(7).toDouble();
    }
    d.simplesNacional = ConfignfSettings(dm().dbdados).get(ConfignfField::modalidade) == 0;
    d.omitirIcmsEfetivo = PathSettings(dm().dblocal).get(PathField::Omitir_ICMS_Efetivo);
    const std::optional<PrevisaoTributos> p = CalculaPrevisaoTributos(d, PadroesTributarios::doBanco(dm().dbdados));
    edt_cofins->setText(valorTexto(p->cofins));
    edt_pis->setText(valorTexto(p->pis));
    edticms->setText(valorTexto(p->icms));
    edttotal->setText(valorTexto(p->total));
    edtmargemadd->setText(valorTexto(p->margem));
    if (!edtcustoadd->text().isEmpty())
        edtcustoadd->setText(FormataPreco(d.custo_add));
    // Once visible, the panel makes SaiCampo run this calculation again on leaving a field, until
    // LimpaCampos hides it.
    MostraPrevisao(true);
}

void Tfrmcadprod::btembalagemClick()
{
    // The product is stored first, so the package screen is opened for a product that already
    // exists. If the save is refused, nothing opens and the editor stays as it is.
    if (!Salvar())
        return;
    if (telaEmbalagem())
        telaEmbalagem()();
    ativado_ = false;
    FormActivate();
    accept();
}

void Tfrmcadprod::btdesembalarClick()
{
    const qlonglong codigo = CodigoDoTexto(edtcodigo->text());
    // Asked of the table and not of the panel, so without a package row there is neither question
    // nor delete.
    if (dm().dbdados.SelectValue(QStringLiteral("select codigo from prod1 where codigo=?"), {codigo}).isNull())
        return;
    currentSound().beep();
    if (!MostraAlerta(QStringLiteral("A embalagem será desfeita ?!"), 1))
        return;
    // The package link is removed at once in its own transaction, not with the next save: leaving
    // the editor with ESC does not bring it back.
    Transaction tx(dm().dbdados);
    dm().dbdados.Exec(QStringLiteral("delete from prod1 where codigo=?"), {codigo});
    tx.commit();
    pncomposicao->setVisible(false);
}

void Tfrmcadprod::btdadostribClick()
{
    // Tax data is stored under the product's code, which a new product does not have until it is
    // saved.
    if (edtcodigo->text().isEmpty()) {
        Aviso(QStringLiteral("O cadastro do produto ainda não está salvo !"));
        return;
    }
    // AbreDadosProduto is given no code, and a search on this screen may have left the cursor on
    // another product, so the cursor is put on the one shown first.
    LocalizaProdutoPorCodigo(edtcodigo->text());
    AbreDadosProduto();
}

// --- save ---------------------------------------------------------------------

void Tfrmcadprod::btsalvarClick()
{
    if (!Salvar())
        return;
    // Opened for serial entry, the editor stays and clears itself for the next new product.
    // Otherwise it closes with Accepted, which EditaProduto reports as true.
    if (chamada_do_cadastro)
        btnovoClick();
    else
        accept();
}

// The checks in order; 0 when the product may be saved.
int Tfrmcadprod::Checa()
{
    // Returns an index into kFalhas. The checks guarded by `!falha` run only while nothing has
    // failed, so the first of them to fail is the one reported. Some of them ask the operator and
    // may change data on the way, so their order matters.
    Database& db = dm().dbdados;
    int falha = 0;
    // An unsaved product gets -1, which stands for no product, so the `codigo<>?` condition does
    // not exclude a row. A saved one is kept from being reported as a duplicate of itself.
    const qlonglong codigo = edtcodigo->text().isEmpty() ? -1 : CodigoDoTexto(edtcodigo->text());

    // A code (barcode, or a reference that is another product's barcode)
    // already in use: a deleted product may be restored with this data.
    auto unico = [&](const QString& barra) {
        // Looks in the barcode column even when called with the reference. Rows come by ascending
        // code and the first decides: a product not deleted means failure 1, a deleted one leads
        // to the question. Declining the restore also counts as failure 1.
        const RowSet r =
            db.Select(QStringLiteral("select codigo,apagado from produtos where barra=? and codigo<>? order by codigo"),
                      {barra, codigo});
        if (r.rows.empty())
            return 0;
        if (!r.rows.front().value(1).toBool())
            return 1;
        currentSound().beep();
        if (!MostraAlerta(QStringLiteral("Produto cadastrado e apagado, Deseja restaurar atualizando os dados?"), 1))
            return 1;
        // Accepting hands the deleted product's code to the editor, so Grava updates that row with
        // the data typed and sets `apagado` to false instead of inserting a second product.
        edtcodigo->setText(r.rows.front().value(0).toString());
        return 0;
    };

    const QString barra = edtbarra->text().trimmed();
    if (!barra.isEmpty())
        falha = unico(barra);
    if (!falha && !barra.isEmpty() && !CodigoBarrasValido(barra))
        falha = 2;
    const qlonglong balanca = CodigoBalancaNormalizado(edtcodigo_balanca->text());
    if (!falha && balanca > 0) {
        // The code is read again from `edtcodigo`, because a restore accepted just above may have
        // changed it; the restored product's own scale code must not count as taken.
        const RowSet r = db.Select(
            QStringLiteral("select codigo,apagado from produtos where codigo_balanca=? and "
                           "codigo<>? order by codigo"),
            {QString::number(balanca), CodigoDoTexto(edtcodigo->text()) > 0 ? CodigoDoTexto(edtcodigo->text()) : -1});
        if (!r.rows.empty()) {
            if (!r.rows.front().value(1).toBool()) {
                falha = 6;
            } else {
                currentSound().beep();
                if (MostraAlerta(QStringLiteral("Código de balança usado em produto que foi apagado, Deseja "
                                                "reutilizar o código?"),
                                 1)) {
                    // Written at once, whatever the later checks say.
                    Transaction tx(db);
                    db.Exec(QStringLiteral("update produtos set codigo_balanca=null where codigo=?"),
                            {r.rows.front().value(0)});
                    tx.commit();
                } else {
                    falha = 6;
                }
            }
        }
    }
    // An empty NCM passes; a filled one must have exactly 8 characters. The CEST below follows the
    // same pattern with 7.
    if (!falha && !edtncm->text().isEmpty() && edtncm->text().size() != 8)
        falha = 3;
    if (!falha && !edtcest->text().isEmpty() && edtcest->text().size() != 7)
        falha = 5;
    if (!falha && cbbalanca->isChecked() && balanca == 0)
        falha = 4;
    const QString ref = edtref->text().trimmed();
    if (!falha && !ref.isEmpty())
        falha = unico(ref);
    // Tested whatever came before, so a missing description is the message shown even if another
    // check has failed too.
    if (edtdescricao->text().trimmed().isEmpty())
        falha = 7;
    return falha;
}

bool Tfrmcadprod::Salvar()
{
    // A minimum above the price would forbid the price itself, so it is dropped to zero without a
    // question: price 8 and minimum 10 save as 8 and 0. This happens before the checks, so it
    // stays on screen even if they fail.
    if (valor(edtvenda) < valor(edtvlminimo))
        edtvlminimo->setText(valorTexto(0));
    for (QComboBox* c : {cborigem, cbcomplemento, cbtipo})
        if (c->currentIndex() < 0)
            c->setCurrentIndex(0);
    if (const int falha = Checa()) {
        Aviso(QString::fromUtf8(kFalhas[falha]));
        return false;
    }
    try {
        if (!Grava())
            return false;
    } catch (const std::exception& e) {
        // The transaction was rolled back; what was typed stays on screen.
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // Grava leaves the cursor on the saved product, which is where an inserted product's code is
    // learned. With the field filled, a second save updates the row instead of inserting it again.
    edtcodigo->setText(tblprod().FieldByName(QStringLiteral("codigo")).AsString());
    qtdeCarregada_ = edtqtde->text();
    return true;
}

// Writes the product and puts the cursor back on it. Missing barcode and reference are generated
// into the fields first, because the value list is built from the fields. Database errors leave as
// exceptions, which Salvar catches.
bool Tfrmcadprod::Grava()
{
    Database& db = dm().dbdados;
    const bool existente = !edtcodigo->text().isEmpty();
    qint64 contador = 0;
    QVariant codigo;
    if (existente) {
        codigo = CodigoDoTexto(edtcodigo->text());
        if (edtref->text().trimmed().isEmpty())
            edtref->setText(ReferenciaPadrao(codigo.toLongLong()));
        if (edtbarra->text().trimmed().isEmpty())
            edtbarra->setText(CodigoBarrasInterno(Clock::now(), ProximoCodigoBarras()));
        GravaLogDiario(QStringLiteral("ALTERAÇÃO - SALVAR PRODUTO - ") + edtdescricao->text() + u' ' + edtbarra->text()
                       + QStringLiteral(" R$ ") + edtvenda->text());
    } else {
        // The counter becomes the code only if it is above the highest one in use: with a maximum
        // of 120, 121 is taken, while 95 leaves `codigo` null and the column out of the insert, so
        // the database assigns it. The barcode and the reference are built from the counter in
        // both cases.
        contador = ProximoCodigoBarras();
        const QVariant maximo = db.SelectValue(QStringLiteral("select max(codigo) codigo from produtos"));
        if (maximo.isNull() || contador > maximo.toLongLong())
            codigo = contador;
        if (edtbarra->text().trimmed().isEmpty())
            edtbarra->setText(CodigoBarrasInterno(Clock::now(), contador));
        if (edtref->text().trimmed().isEmpty())
            edtref->setText(ReferenciaPadrao(contador));
        GravaLogDiario(QStringLiteral("INCLUSÃO - SALVAR PRODUTO - ") + edtdescricao->text() + u' ' + edtbarra->text()
                       + QStringLiteral(" R$ ") + edtvenda->text());
    }

    const QString balancaTexto = edtcodigo_balanca->text().trimmed();
    // The columns of both statements, in the order of the old statements.
    const std::vector<std::pair<const char*, QVariant>> valores{
        {"descricao", RemoveAcentos(edtdescricao->text())},
        {"un", RemoveAcentos(edtun->text())},
        {"barra", RemoveAcentos(edtbarra->text()).trimmed()},
        {"marca", RemoveAcentos(edtmarca->text())},
        {"ref", edtref->text()},
        {"touch_ordem", textoOuNulo(edtordem->text())},
        {"linha", textoOuNulo(RemoveAcentos(edtlinha->text()).trimmed())},
        {"custo", valor(edtcusto)},
        {"custo_add", valor(edtcustoadd)},
        {"venda", valor(edtvenda)},
        {"valor_minimo_de_venda", valor(edtvlminimo)},
        {"qtde", valor(edtqtde)},
        {"origem", std::max(cborigem->currentIndex(), 0)},
        {"ncm", edtncm->text()},
        {"cest", edtcest->text()},
        {"balanca", cbbalanca->isChecked()},
        {"validade", edtvalidade->text().toInt()},
        {"codigo_balanca",
         balancaTexto.isEmpty() ? QVariant() : QVariant(QString::number(CodigoBalancaNormalizado(balancaTexto)))},
        {"Tipo_Produto", std::max(cbcomplemento->currentIndex(), 0)},
        {"tipo_operacao_produto", std::max(cbtipo->currentIndex(), 0)},
        {"data_hora_ultima_alteracao", Clock::now()},
        {"impressora", edtcodigo_impressora->text().trimmed().isEmpty()
                           ? QVariant()
                           : QVariant(edtcodigo_impressora->text().toInt())},
    };
    // The stock is written only when the operator may change it and did:
    // otherwise sales recorded since the editor opened would be undone.
    const bool gravaQtde =
        !existente
        || (SistemaSettings(db).get(SistemaField::PRODUTOS_Alterar_Qtde_Manual) && edtqtde->text() != qtdeCarregada_);
    QStringList colunas;
    QVariantList params;
    // Names and values are appended side by side, so the nth column always belongs to the nth
    // question mark. Leaving out the stock drops both together; skipping just one would shift the
    // values that follow.
    for (const auto& [coluna, v] : valores) {
        if (qstrcmp(coluna, "qtde") == 0 && !gravaQtde)
            continue;
        colunas << QString::fromLatin1(coluna);
        params << v;
    }

    // One transaction spans the product and the copied tax row, so a clone is never stored without
    // the tax data it was to receive. An exception before commit leaves neither.
    Transaction tx(db);
    if (existente) {
        QStringList atribuicoes;
        for (const QString& c : colunas)
            atribuicoes << c + QStringLiteral("=?");
        // Always written as false: this is what brings back a deleted product whose restore was
        // accepted in Checa. The code goes in last because its question mark is in the where
        // clause, after all the assignments.
        atribuicoes << QStringLiteral("apagado=?");
        params << false;
        params << codigo;
        db.Exec(QStringLiteral("update produtos set %1 where codigo=?").arg(atribuicoes.join(u',')), SqlParams(params));
    } else {
        // Column and value are both put at the front, so the pairs stay aligned. Without a code
        // the column is not named at all, which lets the database choose the value; naming it with
        // NULL would not.
        if (!codigo.isNull()) {
            colunas.prepend(QStringLiteral("codigo"));
            params.prepend(codigo);
        }
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral("?");
        db.Exec(QStringLiteral("insert into produtos (%1) values(%2)").arg(colunas.join(u','), marcas.join(u',')),
                SqlParams(params));
        if (temdadostributarios && !codigoTributosClonados_.isEmpty()) {
            // The new code may have been assigned by the database, so it is looked up by the
            // barcode just written, in the same form: without accents and trimmed. The highest
            // code is taken if several rows share it. The query runs inside the transaction and so
            // sees the new row.
            const QVariant novoCodigo = db.SelectValue(QStringLiteral("select max(codigo) from produtos where barra=?"),
                                                       {RemoveAcentos(edtbarra->text()).trimmed()});
            // Copies the source's tax row under the new code. The cast gives the parameter a type,
            // since in a select list it has no column to take one from. A null `anp_tipo` becomes
            // 0, and the limit keeps it to one row even if the source has several.
            db.Exec(QStringLiteral(
                        "insert into prod6(codigo,cfop,cst_icms,UN_Trib,Qtde_Trib,vBCSTRet,vICMSSTRet,pST,"
                        "cst_pis_cofins,icms,pis,cofins,red_bc,cBenef,ANP,anp_tipo,pFCP,pDif,"
                        "informacao_complementar) select cast(? as integer),cfop,cst_icms,UN_Trib,Qtde_Trib,vBCSTRet,"
                        "vICMSSTRet,pST,cst_pis_cofins,icms,pis,cofins,red_bc,cBenef,ANP,"
                        "coalesce(anp_tipo,0),pFCP,pDif,informacao_complementar from prod6 where codigo=? "
                        "limit 1"),
                    {novoCodigo, CodigoDoTexto(codigoTributosClonados_)});
        }
    }
    tx.commit();
    LiberaMemoria();

    // The editor stays on the product saved: a list the table shows is read
    // again and put on it; elsewhere only the product's rows are read (never
    // the whole catalogue).
    DataSet& t = tblprod();
    // An insert may not know its code here, so it is found again by barcode, with the same accent
    // removal and trimming as the stored value, or it would not match. From the next line on, the
    // local `valor` hides the method of that name.
    const QString chave = existente ? QStringLiteral("codigo") : QStringLiteral("barra");
    const QVariant valor = existente ? codigo : QVariant(RemoveAcentos(edtbarra->text()).trimmed());
    if (t.Active() && t.FilterValues().isEmpty()) {
        t.Refresh();
        // If the refreshed list does not contain the product, the cursor goes to its last row
        // instead of staying wherever the refresh left it.
        if (!t.Locate(chave, valor))
            t.Last();
    } else {
        AbreTabelaNaChave(t, QStringLiteral("apagado<>true"), t.IndexName(), chave, valor);
    }
    return true;
}

// Opens the editor on an existing product. False means that no undeleted product has this code, in
// which case nothing is shown, or that the operator left without saving; true means the editor
// closed after a save.
bool EditaProduto(int codigo)
{
    DataSet& t = tblprod();
    if (!LocalizaNaChave(t, QStringLiteral("apagado<>true"), t.IndexName(), QStringLiteral("codigo"), codigo))
        return false;
    Tfrmcadprod form(ModalDialogs::mainWindow());
    // Set before the dialog runs, because its show event calls FormActivate, which reads them. The
    // cursor was already placed above, so FormActivate finds the same code and does not search
    // again.
    form.novo = false;
    form.chamada_do_cadastro = false;
    form.produto_codigo = QString::number(codigo);
    return ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted;
}
