/*
 * Gives the settings pages their shared parts: fields, check boxes, buttons, lists, key handling,
 * alerts and the guard around saving. A page is built from these helpers, is filled by Carregar
 * when shown, and is stored when btsalvar calls Salvar; a true result is reported to the form
 * under the page's object name. Keys are handled by event filters owned by the control they watch,
 * and Qt runs the filter installed last first, so the order of the helper calls counts.
 * ExecutarGravacao turns exceptions from a save into an alert and a false result.
 */
#include "settings/SettingsPage.h"

#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "platform/sound/Sound.h"
#include "core/TextRoutines.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QTableView>

#include <exception>

namespace {

// Runs an action on ENTER; installed after EditKeys, so it sees the key first.
class EnterAction : public QObject {
public:
    // The control is the parent, so the filter is destroyed together with it.
    EnterAction(QWidget* control, std::function<void()> action) : QObject(control), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                action_();
                // Consuming the key keeps it from EditKeys and from the control itself, so ENTER
                // runs the action and does nothing else.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// A typed point becomes a comma.
class PointToComma : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text() == QStringLiteral(".")) {
                QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QStringLiteral(","));
                // The new key press passes through this same filter, but its text is "," and so it
                // goes on to the field without looping. sendEvent returns once the event is
                // handled, which is why a local event object will do.
                QCoreApplication::sendEvent(watched, &comma);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The keys of a tab's list.
class TeclasLista : public QObject {
public:
    TeclasLista(QTableView* grade, SettingsPage::AcoesLista acoes) : QObject(grade), acoes_(std::move(acoes)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Gaining focus is only reported: the event still goes on to the table below.
        if (event->type() == QEvent::FocusIn && acoes_.entrar)
            acoes_.entrar();
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const std::function<void()>* acao = nullptr;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: acao = &acoes_.alterar; break;
        case Qt::Key_Insert: acao = &acoes_.novo; break;
        case Qt::Key_Delete: acao = &acoes_.apagar; break;
        case Qt::Key_Escape: acao = &acoes_.fechar; break;
        default: break;
        }
        // A key whose action was left empty is not consumed, so ESC in a list without `fechar`
        // still gets its usual handling.
        if (!acao || !*acao)
            return QObject::eventFilter(watched, event);
        (*acao)();
        return true;
    }

private:
    SettingsPage::AcoesLista acoes_;
};

} // namespace

SettingsPage::SettingsPage(Tfrmconfigdados& form, const QString& objectName) : form_(form)
{
    setObjectName(objectName);
}

// Loading happens on showing and not in the constructor, so Carregar may run many times on one
// page and must cope with that.
void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Carregar();
}

// The caption takes `row` and the field `row + 1`, so a field placed at row 0 leaves row 2 as the
// next free one. With maxLength 0 the line edit keeps its default limit, and SettingsBinder::bind
// can then set the column's length.
QLineEdit* SettingsPage::campo(QGridLayout* grid, const char* name, const QString& caption, int row, int column,
                               int span, int maxLength, const QString& dropped)
{
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    label->setBuddy(edit);
    grid->addWidget(label, row, column, 1, span);
    grid->addWidget(edit, row + 1, column, 1, span);
    teclas(edit, dropped);
    return edit;
}

QCheckBox* SettingsPage::caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* cb = new QCheckBox(texto, pai);
    cb->setObjectName(QString::fromLatin1(nome));
    teclas(cb);
    return cb;
}

// btvolta is created by botoes(), so a page that wants it tied to its fields calls botoes() before
// adding them.
void SettingsPage::teclas(QWidget* control, const QString& dropped)
{
    EditKeys::Options o;
    o.arrows = true;
    o.fieldsOnly = true;
    o.dropped = dropped;
    EditKeys::install(control, btvolta, o);
}

// Must come after teclas() on the same control, which campo() and caixa() call themselves;
// otherwise EditKeys would see ENTER first.
void SettingsPage::aoEnter(QWidget* control, std::function<void()> action)
{
    control->installEventFilter(new EnterAction(control, std::move(action)));
}

// An empty field is accepted, and the number of digits is not limited: "99999999999" can be typed,
// and it is BindKind::Integer that refuses it on saving.
void SettingsPage::soDigitos(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// The pattern restricts the characters, not the shape of the number. The filter acts on key
// presses, so a pasted "1.5" keeps its point while a typed one becomes "1,5".
void SettingsPage::decimal(QLineEdit* edit, bool negativo)
{
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(negativo ? QStringLiteral("-?[0-9.,]*") : QStringLiteral("[0-9.,]*")), edit));
    edit->installEventFilter(new PointToComma(edit));
}

// textEdited reports the user's changes but not setText, so the correction below does not call
// itself. The cursor position is read first because setText moves the cursor to the end, which
// would disturb typing in the middle of a word.
void SettingsPage::maiusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const int pos = edit->cursorPosition();
        if (t != t.toUpper()) {
            edit->setText(t.toUpper());
            edit->setCursorPosition(pos);
        }
    });
}

QWidget* SettingsPage::botoes(const QString& salvarCaption)
{
    auto* barra = new QWidget(this);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 6, 0, 0);
    btsalvar = new QPushButton(salvarCaption, barra);
    btsalvar->setObjectName(QStringLiteral("btsalvar"));
    btvolta = new QPushButton(QStringLiteral("ESC - Cancelar"), barra);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    btsalvar->setMinimumHeight(34);
    btvolta->setMinimumHeight(34);
    h->addStretch(1);
    h->addWidget(btsalvar);
    h->addWidget(btvolta);
    connect(btsalvar, &QPushButton::clicked, this, [this] {
        // When Salvar returns false the form is not told, and the page stays as it is for
        // correction.
        if (Salvar())
            form_.DepoisDeSalvar(objectName());
    });
    connect(btvolta, &QPushButton::clicked, &form_, &QDialog::reject);
    return barra;
}

// `barra` must be a bar made by botoes(): the cast relies on its box layout. Index 0 is before the
// stretch, which puts this button at the left edge, away from the other two.
QPushButton* SettingsPage::botaoTransmissao(QWidget* barra)
{
    auto* b = new QPushButton(QString::fromUtf8("Configuração avançada de transmissão"), barra);
    b->setObjectName(QStringLiteral("btconfigavancada"));
    b->setMinimumHeight(34);
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(0, b);
    return b;
}

QPushButton* SettingsPage::botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setMinimumHeight(32);
    return b;
}

QPushButton* SettingsPage::reticencias(QWidget* pai, const char* nome)
{
    QPushButton* b = botao(pai, nome, QStringLiteral("..."));
    // Undoes the minimum height of 32 set by botao(), so the button can sit beside a line edit
    // without stretching the row. Without a focus policy, a click leaves the focus where it was.
    b->setMinimumHeight(0);
    b->setMaximumWidth(30);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QTableView* SettingsPage::lista(QWidget* pai, const char* nome, AcoesLista acoes)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    // The double click takes its own copy of `alterar`, and this must come before `acoes` is moved
    // into the key filter below. ENTER and a double click thus run the same action.
    if (acoes.alterar)
        connect(g, &QTableView::doubleClicked, this, [a = acoes.alterar] { a(); });
    g->installEventFilter(new TeclasLista(g, std::move(acoes)));
    return g;
}

// The result is false in every case, so a validation can end with "return recusar(...)". Focus is
// set after the alert has been answered, so that the alert does not take it away again.
bool SettingsPage::recusar(const QString& mensagem, QWidget* foco)
{
    currentSound().beep();
    MostraAlerta(mensagem, 0);
    if (foco)
        foco->setFocus();
    return false;
}

bool SettingsPage::confirmar(const QString& pergunta, bool beep)
{
    if (beep)
        currentSound().beep();
    return MostraAlerta(pergunta, 1);
}

// Keeps the last three figures: "5102" is entered as "102". An empty pick leaves the field as it
// was.
void SettingsPage::EscolherCfop(QLineEdit* campo)
{
    const QString cfop = SettingsPickers::pickCfop();
    if (!cfop.isEmpty())
        campo->setText(UltimosCaracteres(cfop, 3));
}

// `campo` serves as a probe and should be a field that LigaExibicao adds: while it is missing the
// display fields are attached, and later calls find it and do not attach them twice. The set is
// opened first and returned for direct use.
DataSet& TabelaExibida(DataSet& tabela, const QString& fonte, const QString& campo)
{
    if (!tabela.Active())
        tabela.Open();
    if (!tabela.FindField(campo))
        LigaExibicao(tabela, fonte);
    return tabela;
}

// Unlike EscolherCfop, this enters the whole code, without surrounding blanks.
void SettingsPage::EscolherCfopCompleto(QLineEdit* campo)
{
    const QString cfop = SettingsPickers::pickCfop();
    if (!cfop.isEmpty())
        campo->setText(cfop.trimmed());
}

// SettingsInputError is itself a std::exception, so its handler must stay first, or the focus
// would no longer go to the offending control. That control may be gone by then, hence the test.
// Exceptions of other types pass through to the caller.
bool ExecutarGravacao(const std::function<void()>& passos)
{
    try {
        passos();
        return true;
    } catch (const SettingsInputError& e) {
        currentSound().beep();
        MostraAlerta(e.message, 0);
        if (e.control)
            e.control->setFocus();
    } catch (const std::exception& e) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(e.what()), 0);
    }
    return false;
}
