/*
 * Runs the dialog that works out which products are to be returned and issues the notes for them.
 * The constructor creates the fields, then the result panel, then the connections and layouts;
 * each step uses widgets made by the one before. Processing hands the period and the two CFOP
 * lists to ProcessarRetornoNFe, and the outcome is read from the table given by TabelaRetornoNFe,
 * which both the grid and the issuing step use. Issuing therefore works on whatever that table
 * holds at the time, not on the fields. Keyboard handling for the grid and the fields meets in
 * eventFilter.
 */
#include "nfe55/ui/unotaretorno.h"

#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"
#include "nfe55/NotaRetornoNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// These defaults are matched as text by Completa, so they are written as bare four-digit codes,
// without a dot.
const QStringList kSaidasPadrao = {QStringLiteral("5904")};
const QStringList kVendasPadrao = {QStringLiteral("5102"), QStringLiteral("5405"), QStringLiteral("5103"),
                                   QStringLiteral("5104")};

QPlainTextEdit* memo(QWidget* pai, const char* nome)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    // Tab leaves the memo instead of putting a tab character into a CFOP line.
    m->setTabChangesFocus(true);
    m->setMaximumHeight(110);
    return m;
}

// One entry per line, taken as it stands: split keeps empty parts, so an empty memo gives a list
// of one empty string, not an empty list.
QStringList LinhasDe(const QPlainTextEdit* m) { return m->toPlainText().split(u'\n'); }

// The CFOPs of `padrao` that the list lacks, appended as lines.
void Completa(QPlainTextEdit* m, const QStringList& padrao)
{
    // The lines are trimmed before the comparison, so " 5102 " counts as present. With only "5405"
    // in the memo, the sale defaults add 5102, 5103 and 5104 below it, and a second run adds
    // nothing.
    QStringList linhas;
    for (const QString& l : LinhasDe(m))
        linhas << l.trimmed();
    for (const QString& cfop : padrao)
        if (!linhas.contains(cfop))
            m->appendPlainText(cfop);
}

} // namespace

Tfrmnotaretorno::Tfrmnotaretorno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmnotaretorno"));
    setWindowTitle(QStringLiteral("Emissão de nota de retorno de manifesto"));
    lbtitulo = ui::titleBar(this, QStringLiteral("NF de Retorno de manifesto"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    // This order matters: criaResultado places btemitir, which criaCampos creates, and ligaBotoes
    // dereferences the widgets of both.
    criaCampos();
    criaResultado();
    ligaBotoes();
    // The two CFOP lists side by side, the period and the buttons, then the result.
    auto* cfops = new QHBoxLayout;
    cfops->addWidget(grupoCfop("CFOP de saída de manifesto", edtcfopmanifesto, btmanifesto, edtsaida));
    cfops->addWidget(grupoCfop("CFOP de notas de venda", edtcfopvenda, btvenda, edtvendas));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(cfops);
    layout->addLayout(montaPeriodo());
    // The stretch factor gives the spare height to the result panel, while the memos above stay
    // within their maximum height.
    layout->addWidget(pnresultado, 1);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(btvolta);
    layout->addLayout(fim);
    resize(1100, 660);
}

void Tfrmnotaretorno::criaCampos()
{
    edtcfopmanifesto = ui::textField(this, "edtcfopmanifesto");
    edtcfopvenda = ui::textField(this, "edtcfopvenda");
    for (QLineEdit* e : {edtcfopmanifesto, edtcfopvenda}) {
        e->setMaxLength(4);
        e->setMaximumWidth(80);
    }
    btmanifesto = ui::button(this, "btmanifesto", QStringLiteral("+"), ui::Focus::Taken, 28);
    btvenda = ui::button(this, "btvenda", QStringLiteral("+"), ui::Focus::Taken, 28);
    for (QPushButton* b : {btmanifesto, btvenda})
        b->setMaximumWidth(36);
    edtsaida = memo(this, "edtsaida");
    edtvendas = memo(this, "edtvendas");
    edtdtivendas = ui::textField(this, "edtdtivendas");
    edtdtfvendas = ui::textField(this, "edtdtfvendas");
    for (QLineEdit* e : {edtdtivendas, edtdtfvendas}) {
        // With this mask an unfilled field reads "//" and not an empty string, so emptiness can't
        // be tested with isEmpty; validarDatas relies on DataValida instead.
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMaximumWidth(100);
    }
    btbuscadatasvendas = ui::button(this, "btbuscadatasvendas", QStringLiteral("..."), ui::Focus::Taken, 28);
    btbuscadatasvendas->setMaximumWidth(36);
    btbuscadatasvendas->setToolTip(QStringLiteral("Selecionar o período"));
    btprocessar = ui::button(this, "btprocessar", QStringLiteral("Processar"), ui::Focus::Taken, 28);
    btemitir = ui::button(this, "btemitir", QStringLiteral("F6 - Emitir NFe de retorno"), ui::Focus::Taken, 28);
    btvolta = ui::button(this, "btvolta", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 28);
}

// The products to return and the button that issues their note, shown once processed.
void Tfrmnotaretorno::criaResultado()
{
    // The grid's model is bound to this shared table once, here; btprocessarClick later refills
    // the table without building a new model.
    DataSet& lista = TabelaRetornoNFe();
    dbgridretorno = new QTableView(this);
    dbgridretorno->setObjectName(QStringLiteral("dbgridretorno"));
    modelo_ = new GradeColunas(&lista,
                               {{"codigo", "Código"},
                                {"ref", "Referência"},
                                {"barra", "Cod.Barras"},
                                {"descricao", "Descrição"},
                                {"un", "UN"},
                                {"qtde", "Qtde."},
                                {"venda", "Valor R$"}},
                               this);
    // The widths are looked up by heading, so these texts must stay the same as the captions in
    // the column list above.
    modelo_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Cod.Barras", 130);
        GradeColunas::largura(g, "Descrição", 400);
    };
    modelo_->mostraEm(*dbgridretorno);
    // The filter lets Esc and F6 work while the grid has the focus.
    dbgridretorno->installEventFilter(this);
    pnresultado = new QWidget(this);
    pnresultado->setObjectName(QStringLiteral("pnresultado"));
    auto* resultado = new QVBoxLayout(pnresultado);
    resultado->setContentsMargins(0, 0, 0, 0);
    resultado->addWidget(dbgridretorno, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btemitir);
    botoes->addStretch();
    resultado->addLayout(botoes);
    // Hiding the panel also hides btemitir, which lies in its layout, so the button can't be
    // clicked before a processing has shown it.
    pnresultado->hide();
}

void Tfrmnotaretorno::ligaBotoes()
{
    connect(btmanifesto, &QPushButton::clicked, this, &Tfrmnotaretorno::btmanifestoClick);
    connect(btvenda, &QPushButton::clicked, this, &Tfrmnotaretorno::btvendaClick);
    connect(btbuscadatasvendas, &QPushButton::clicked, this, &Tfrmnotaretorno::btbuscadatasvendasClick);
    connect(btprocessar, &QPushButton::clicked, this, &Tfrmnotaretorno::btprocessarClick);
    connect(btemitir, &QPushButton::clicked, this, &Tfrmnotaretorno::btemitirClick);
    // Leaving this way ends the dialog as rejected and issues nothing; btemitirClick is what ends
    // it as accepted.
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);

    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : {edtcfopmanifesto, edtcfopvenda, edtdtivendas, edtdtfvendas}) {
        EditKeys::install(e, btvolta, teclas);
        e->installEventFilter(this); // after EditKeys, so it sees the keys first
    }
}

// A CFOP list: the code typed, its "+" and the codes taken.
QGroupBox* Tfrmnotaretorno::grupoCfop(const char* titulo, QLineEdit* e, QPushButton* mais, QPlainTextEdit* m)
{
    // The title comes in as UTF-8 bytes because it may hold accents, as in "saída".
    auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("CFOP de"), g), 0, 0);
    l->addWidget(e, 0, 1);
    l->addWidget(mais, 0, 2);
    // Column 3 holds nothing in the first row and takes the spare width, which keeps the field and
    // its "+" together at the left; the memo below spans all four columns.
    l->setColumnStretch(3, 1);
    l->addWidget(m, 1, 0, 1, 4);
    return g;
}

QLayout* Tfrmnotaretorno::montaPeriodo()
{
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Data início"), this));
    periodo->addWidget(edtdtivendas);
    periodo->addWidget(new QLabel(QStringLiteral("Data Fim"), this));
    periodo->addWidget(edtdtfvendas);
    periodo->addWidget(btbuscadatasvendas);
    periodo->addStretch();
    periodo->addWidget(btprocessar);
    return periodo;
}

void Tfrmnotaretorno::showEvent(QShowEvent* event)
{
    // FormActivate follows on each show, so a period typed earlier is replaced by the current
    // month, while codes already in the memos remain because Completa only appends.
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmnotaretorno::FormActivate()
{
    Completa(edtsaida, kSaidasPadrao);
    Completa(edtvendas, kVendasPadrao);
    edtdtivendas->setText(PrimeiroDiaDoMes());
    edtdtfvendas->setText(UltimoDiaDoMes());
    edtcfopmanifesto->setFocus();
}

void Tfrmnotaretorno::adicionaCfop(QLineEdit* e, QPlainTextEdit* m)
{
    // Refused text stays in the field to be corrected; it is cleared only after the code has gone
    // into the memo. Spaces are removed on the way, so the line holds the bare code.
    if (!CfopDeRetornoValido(e->text())) {
        AlertaComBipe(QStringLiteral("CFOP digitado inválido"));
        return;
    }
    m->appendPlainText(e->text().remove(u' '));
    e->clear();
}

void Tfrmnotaretorno::btmanifestoClick() { adicionaCfop(edtcfopmanifesto, edtsaida); }
void Tfrmnotaretorno::btvendaClick() { adicionaCfop(edtcfopvenda, edtvendas); }

void Tfrmnotaretorno::btbuscadatasvendasClick()
{
    TSelecaoPeriodo periodo;
    SelecionarPeriodo(periodo);
    // Without a defined period both dates keep what they had.
    if (!periodo.definido)
        return;
    edtdtivendas->setText(periodo.inicial.toString(QStringLiteral("dd/MM/yyyy")));
    edtdtfvendas->setText(periodo.final.toString(QStringLiteral("dd/MM/yyyy")));
}

// Each date is mended on its own, so a bad end date leaves a good start date alone. It runs when
// either date field loses the focus and again before processing.
void Tfrmnotaretorno::validarDatas()
{
    if (!DataValida(edtdtivendas->text()))
        edtdtivendas->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtfvendas->text()))
        edtdtfvendas->setText(UltimoDiaDoMes());
}

void Tfrmnotaretorno::btprocessarClick()
{
    // The dates must be valid before TextoParaData converts them; a click from a test never passes
    // through the focus change that would otherwise have mended them.
    validarDatas();
    ProcessarRetornoNFe(TextoParaData(edtdtivendas->text()), TextoParaData(edtdtfvendas->text()), LinhasDe(edtsaida),
                        LinhasDe(edtvendas));
    LigaExibicao(TabelaRetornoNFe(), QStringLiteral("tblretorno"));
    pnresultado->show();
    // With the focus on the grid, F6 and Esc act at once through eventFilter.
    dbgridretorno->setFocus();
}

// The checks run from cheapest to final: rows to issue, the user's consent, a model chosen, the
// model found. Failing one returns with the dialog still open and the table untouched here, so the
// user can try again.
void Tfrmnotaretorno::btemitirClick()
{
    DataSet& lista = TabelaRetornoNFe();
    if (lista.IsEmpty()) {
        AlertaComBipe(QStringLiteral("Não existe itens de produtos nota para emitir a NFe !"));
        return;
    }
    if (!PerguntaComBipe(
            QStringLiteral("A NFe dos ítens que representam a diferença entre a saída e a venda será gerada ?!")))
        return;
    // A configured model other than 0 is used without asking; 0 means none is set and the user
    // picks one. For example, 7 gives modelo = 7 and no picker. An empty choice ends the operation
    // without a message.
    std::optional<int> modelo;
    if (const int configurado = ConfignfSettings(dm().dbdados).get(ConfignfField::Codigo_modelo_NFe_romaneio_Retorno);
        configurado != 0)
        modelo = configurado;
    else
        modelo = EscolherOperacaoNFe();
    if (!modelo)
        return;
    // A configured number may refer to a model that is no longer there, so it is looked up just
    // like a picked one before anything is issued.
    if (!LocalizarOperacaoNFe(*modelo)) {
        AlertaComBipe(QStringLiteral("Não é possível criar a NFe a partir de modelo inexistente !"));
        return;
    }
    EmitirNotasRetornoNFe(*modelo);
    accept();
}

bool Tfrmnotaretorno::eventFilter(QObject* watched, QEvent* event)
{
    const bool data = watched == edtdtivendas || watched == edtdtfvendas;
    // The event is not consumed: it goes on to the base filter below, and the field still gets its
    // focus change.
    if (event->type() == QEvent::FocusOut && data)
        validarDatas();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // The grid handles its two keys here and returns false for the others, so they reach the table
    // view and still move through the rows.
    if (watched == dbgridretorno) {
        switch (k->key()) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_F6: btemitirClick(); return true;
        default: return false;
        }
    }
    if (watched == edtcfopmanifesto || watched == edtcfopvenda) {
        // Only figures are typed; "+" adds the CFOP.
        if (k->text() == QStringLiteral("+")) {
            (watched == edtcfopmanifesto ? btmanifesto : btvenda)->click();
            return true;
        }
        const QString texto = k->text();
        // A printable character other than 0 to 9 is swallowed: "A" stops here, "5" goes on. Keys
        // without printable text, such as the arrows or Enter, also go on, so the EditKeys filter
        // can still act on them.
        const bool algarismo = texto.size() == 1 && texto[0] >= u'0' && texto[0] <= u'9';
        if (k->key() == Qt::Key_Backspace || (!texto.isEmpty() && texto[0].isPrint() && !algarismo))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MostrarNotaRetorno()
{
    // The form lives on the stack, so it and its child widgets are destroyed when the modal run
    // returns.
    Tfrmnotaretorno form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
