/*
 * Takes the payment form and the amount for a cash withdrawal, a supply or an expense, and also
 * works out the drawer balances of the current shift. An event filter on the two fields turns keys
 * into button clicks, form lookups or amount digits. Each operation first disables the buttons,
 * then checks the access right and the entries. Withdrawals and supplies meet in `lancar`, which
 * logs, posts, offers a receipt and closes the window; an expense is handed to the cash service
 * instead. Both balance functions read `pdv1` by the terminal's shift number, so they depend on
 * that number being current.
 */
#include "pos/usangria.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/BotaoToque.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/MovimentoCaixa.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/uqrsangria.h"
#include "core/ui/kit/Widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// Amounts compared in whole cents, as the operator reads them.
qint64 centavos(double valor) { return std::llround(valor * 100); }

// The four buttons are off while an operation runs, on every way out.
class Ocupado {
public:
    // Switches the buttons off at once; the destructor switches them on again, so an early return
    // in an operation cannot leave the window locked.
    explicit Ocupado(std::function<void(bool)> botoes) : botoes_(std::move(botoes)) { botoes_(false); }
    ~Ocupado() { botoes_(true); }
    // Copying is barred because the first copy to end would enable the buttons while the operation
    // was still running.
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

private:
    std::function<void(bool)> botoes_;
};

// Code 7 and name "CAIXA" after the label "Operador :" give "Operador :7 CAIXA".
QString linhaUsuario(const char* rotulo, int codigo, const QString& nome)
{
    return QString::fromUtf8(rotulo) + QString::number(codigo) + u' ' + nome;
}

} // namespace

// Entries minus exits of one payment form in the current shift: 500.00 in and 120.00 out leave
// 380.00. The two columns are summed apart, and a sum over no lines is null, which converts to 0.
double SaldoFormaTurno(const QString& forma)
{
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select sum(valor_entrada) entrada,sum(valor_saida) saida from pdv1 where numero=? and "
                       "forma_pagamernto=?"),
        {terminal().Terminal_numero_do_turno, forma});
    if (r.rows.empty())
        return 0;
    return r.rows.front().value(0).toDouble() - r.rows.front().value(1).toDouble();
}

// Counts as cash the forms whose `forma_nfce` is 0. The lines are matched to `formas` by
// description, and the inner join drops a line whose form text has no equal there.
double DinheiroEmCaixa()
{
    return dm()
        .dbdados
        .SelectValue(QStringLiteral("select sum(pdv1.valor_entrada-pdv1.valor_saida) total from pdv1 inner join formas "
                                    "on pdv1.forma_pagamernto=formas.descricao where formas.forma_nfce=0 and "
                                    "pdv1.numero=?"),
                     {terminal().Terminal_numero_do_turno})
        .toDouble();
}

void AvisoLimiteSangria()
{
    const double limite = ConfignfSettings(dm().dbdados).get(ConfignfField::Limite_Sangria);
    // A limit of zero or less turns the warning off.
    if (!(limite > 0))
        return;
    // Reaching the limit is enough: with a limit of 500.00, a drawer holding 500.00 warns and one
    // holding 499.99 does not. It is only a message and blocks nothing.
    if (centavos(limite) <= centavos(DinheiroEmCaixa())) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O valor em dinheiro em caixa atingiu o limite para fazer sangria !"), 0);
    }
}

Tfrmsangria::Tfrmsangria(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmsangria"));
    setWindowTitle(QStringLiteral("Operações com valores"));
    setFixedSize(838, 287);

    // Created before the other children so that it lies beneath them; Qt stacks later siblings on
    // top.
    fundo = new QLabel(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setGeometry(0, 0, 838, 287);
    // Cream with a brown border: pos.qss.

    pntitulo = new QFrame(this);
    pntitulo->setObjectName(QStringLiteral("pntitulo"));
    pntitulo->setFrameShape(QFrame::Box);
    ui::setRole(*pntitulo, ui::Role::NavyPanel);
    auto* titulo = new QLabel(QStringLiteral("OPERAÇÕES COM VALORES"), pntitulo);
    titulo->setObjectName(QStringLiteral("lbtitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    ui::setTone(*titulo, ui::Tone::Light);
    titulo->setFont(ui::pointFont(20, true));
    auto* t = new QHBoxLayout(pntitulo);
    t->addWidget(titulo);

    QFont grande = font();
    grande.setPointSize(18);
    grande.setBold(true);
    auto* lbforma = new QLabel(QStringLiteral("Forma de pagamento"), this);
    auto* lbvalor = new QLabel(QStringLiteral("Valor R$"), this);
    edtforma = new QLineEdit(this);
    edtforma->setObjectName(QStringLiteral("edtforma"));
    // The form is picked through the payment lookup and not typed, but a read-only field still
    // takes the focus and receives the keys that open the lookup.
    edtforma->setReadOnly(true);
    edtforma->setMaxLength(40);
    edtvalor = new QLineEdit(this);
    edtvalor->setObjectName(QStringLiteral("edtvalor"));
    edtvalor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* e : {edtforma, edtvalor}) {
        e->setFont(grande);
        ui::setRole(*e, ui::Role::ReadOnlyField); // grey; white while typed in
        e->installEventFilter(this);
    }
    for (QLabel* l : {lbforma, lbvalor}) {
        QFont f = font();
        f.setPointSize(11);
        f.setBold(true);
        l->setFont(f);
        ui::setTone(*l, ui::Tone::Muted);
    }

    btsangria = new QPushButton(QStringLiteral("F2 - Sangria"), this);
    btsangria->setObjectName(QStringLiteral("btsangria"));
    btsuprimento = new QPushButton(QStringLiteral("F3 - Suprimento"), this);
    btsuprimento->setObjectName(QStringLiteral("btsuprimento"));
    btdespesa = new QPushButton(QStringLiteral("F5 - Despesa"), this);
    btdespesa->setObjectName(QStringLiteral("btdespesa"));
    btvolta = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    estiloBotaoToque(*this, {btsangria, btsuprimento, btdespesa, btvolta});
    connect(btsangria, &QPushButton::clicked, this, [this] { btsangriaClick(); });
    connect(btsuprimento, &QPushButton::clicked, this, [this] { btsuprimentoClick(); });
    connect(btdespesa, &QPushButton::clicked, this, [this] { btdespesaClick(); });
    connect(btvolta, &QPushButton::clicked, this, &Tfrmsangria::btvoltaClick);

    auto* campos = new QGridLayout;
    campos->addWidget(lbforma, 0, 0);
    campos->addWidget(lbvalor, 0, 1);
    campos->addWidget(edtforma, 1, 0);
    campos->addWidget(edtvalor, 1, 1);
    campos->setColumnStretch(0, 3);
    campos->setColumnStretch(1, 2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btsangria, btsuprimento, btdespesa, btvolta})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(pntitulo);
    layout->addSpacing(10);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);

    // The amount comes first in the tab order; the form gets the focus.
    setTabOrder(edtvalor, edtforma);
}

void Tfrmsangria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmsangria::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    resize(838, 287);
    ModalDialogs::centreOnMainWindow(*this);
    edtforma->setFocus();
}

// The back button is included, so ESC cannot close the window in the middle of an operation:
// clicking a disabled button has no effect.
void Tfrmsangria::setBotoes(bool ativos)
{
    for (QPushButton* b : {btsangria, btsuprimento, btdespesa, btvolta})
        b->setEnabled(ativos);
}

void Tfrmsangria::recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// Rewrites the amount in the standard money format. It runs when either field loses the focus; the
// supply and expense handlers call it as well, since a function key starts them without the focus
// leaving the field.
void Tfrmsangria::edtSair() { edtvalor->setText(FormataTextoValor(edtvalor->text())); }

bool Tfrmsangria::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != edtforma && edit != edtvalor)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        ui::setRole(*edit, ui::Role::None);
        // The amount is selected whichever field gets the focus. As insert() replaces a selection,
        // the first digit typed then overwrites the old amount instead of adding to it.
        edtvalor->selectAll();
        break;
    case QEvent::FocusOut:
        ui::setRole(*edit, ui::Role::ReadOnlyField);
        edtSair();
        break;
    // For a key press the handler's answer is final: true uses the key up, false leaves it to the
    // line edit. Focus events carry on to the base class below.
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        return edit == edtforma ? edtformaKey(k->key(), k->text()) : edtvalorKey(k->key(), k->text());
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Shared by both fields and asked first, so these keys work wherever the focus is. The key counts
// as taken even when its button is disabled, which keeps ESC from reaching the dialog's own
// handling.
bool Tfrmsangria::teclaDeBotao(int key)
{
    switch (key) {
    case Qt::Key_Escape: btvolta->click(); return true;
    case Qt::Key_F2: btsangria->click(); return true;
    case Qt::Key_F3: btsuprimento->click(); return true;
    case Qt::Key_F5: btdespesa->click(); return true;
    default: return false;
    }
}

// Enter opens the lookup while the field is empty and moves to the amount once it is filled. A
// letter, a space or Backspace opens the lookup again to change the choice. All keys are used up
// here.
bool Tfrmsangria::edtformaKey(int key, const QString& text)
{
    if (teclaDeBotao(key))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (edtforma->text().isEmpty()) {
            // An empty answer means that no form was chosen; the field then keeps what it had.
            if (const QString forma = paymentServices().FindPaymentForm(); !forma.isEmpty())
                edtforma->setText(forma);
            return true;
        }
        edtvalor->setFocus();
        return true;
    default: break;
    }
    const QChar c = text.isEmpty() ? QChar() : text.front();
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (letra || c == u' ' || key == Qt::Key_Backspace) {
        if (const QString forma = paymentServices().FindPaymentForm(); !forma.isEmpty())
            edtforma->setText(forma);
        return true;
    }
    if (!text.isEmpty())
        edtvalor->setFocus();
    return true;
}

// Lets through the editing keys and keys without text, and inserts digits and the comma itself;
// other characters are swallowed. Enter goes back to the form field.
bool Tfrmsangria::edtvalorKey(int key, const QString& text)
{
    if (teclaDeBotao(key))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: edtforma->setFocus(); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete: return false;
    default: break;
    }
    if (text.isEmpty())
        return false;
    // A typed point becomes the decimal comma, so 12.5 is entered as 12,5.
    QChar c = text.front();
    if (c == u'.')
        c = u',';
    if (c == u',' || (c >= u'0' && c <= u'9'))
        edtvalor->insert(QString(c));
    return true;
}

void Tfrmsangria::btvoltaClick() { reject(); }

// Expects the caller to have checked the access right, the amount and the form. The movement is
// posted before the receipt question, so answering no skips only the paper.
void Tfrmsangria::lancar(bool sangria, const QString& forma, double valor)
{
    // The log line with the amount as shown, the posting number, the cash
    // line (type 3 out, type 1 in), the receipt on request.
    GravaLogDiario((sangria ? QStringLiteral("SANGRIA - ") : QStringLiteral("SUPRIMENTO - ")) + forma
                   + QStringLiteral(" R$ ") + edtvalor->text());
    LancarMovimentoCaixa(forma, sangria ? 3 : 1, 0, Moeda(valor), ProximoMovimento());
    if (MostraAlerta(sangria ? QStringLiteral("Imprimir comprovante de sangria ?!")
                             : QStringLiteral("Imprimir comprovante de suprimento ?!"),
                     1))
        imprimirComprovante(sangria, forma, edtvalor->text());
    accept();
}

// Checks in order the access right, the entries and the balance of the chosen form. Returns true
// only when the withdrawal was posted; a refusal leaves the window open with the entries in place.
bool Tfrmsangria::btsangriaClick()
{
    const Ocupado ocupado([this](bool b) { setBotoes(b); });
    if (!AcessoOuRecusa(20))
        return false;
    const double valor = TextoParaValor(edtvalor->text());
    const QString forma = edtforma->text().trimmed();
    if (!(valor > 0) || forma.isEmpty()) {
        recusa(QStringLiteral("Não foi especificado valor para a sangria !"));
        return false;
    }
    // Compared in cents so that binary fractions cannot tip the result. With a balance of 100.00,
    // taking out 100.00 is allowed and 100.01 is refused.
    if (centavos(valor) > centavos(SaldoFormaTurno(forma))) {
        recusa(QStringLiteral("O valor especificado para a sangria é maior que o saldo em caixa !"));
        return false;
    }
    lancar(true, forma, valor);
    return true;
}

// Needs no balance check, since money is coming in. A large amount needs a confirmation and a
// further authorization instead, and giving up at either one is logged.
bool Tfrmsangria::btsuprimentoClick()
{
    const Ocupado ocupado([this](bool b) { setBotoes(b); });
    if (!AcessoOuRecusa(10))
        return false;
    // The formatted text goes into the log lines and onto the receipt, so it is settled before
    // anything reads it.
    edtSair();
    const double valor = TextoParaValor(edtvalor->text());
    const QString forma = edtforma->text().trimmed();
    if (!(valor > 0)) {
        recusa(QStringLiteral("Não foi especificado valor para o suprimento !"));
        return false;
    }
    if (forma.isEmpty()) {
        recusa(QStringLiteral("Não foi especificado valor ou forma de pagamento para a sangria !"));
        return false;
    }
    const QString descricao = forma + QStringLiteral(" R$ ") + edtvalor->text();
    // The threshold is 100000 cents: exactly 1,000.00 goes straight through, 1,000.01 asks first.
    if (centavos(valor) > 100000) {
        const QString cancelado = QStringLiteral("CANCELADO SUPRIMENTO MAIOR QUE R$ 1,000.00 - ") + descricao;
        currentSound().beep();
        if (!MostraAlerta(QStringLiteral("O suprimento é de valor superior a R$ 1.000,00. Deseja continuar ?!"), 1)) {
            GravaLogDiario(cancelado);
            return false;
        }
        // Taken by reference because the outcome of the authorization is read from the flag on the
        // terminal's login, not from a return value.
        TLogin& login = terminal().login;
        AutorizarOperacao(10, true, login, false, QString());
        if (!login.Usuario_secundario_logado) {
            recusa(QStringLiteral("Usuário não autorizado a realizar a operação (10)."));
            GravaLogDiario(cancelado);
            return false;
        }
    }
    lancar(false, forma, valor);
    return true;
}

// Posts nothing itself: the expense service gets the amount and the form, and its answer decides.
// True closes the window; false puts the focus back on the amount so that the operator can try
// again.
bool Tfrmsangria::btdespesaClick()
{
    const Ocupado ocupado([this](bool b) { setBotoes(b); });
    if (!AcessoOuRecusa(60))
        return false;
    const double valor = TextoParaValor(edtvalor->text());
    const QString forma = edtforma->text().trimmed();
    if (forma.isEmpty() || !(valor > 0)) {
        recusa(QStringLiteral("Falta informar dados para continuar !"));
        return false;
    }
    edtSair();
    if (cashServices().ShowExpense(valor, forma)) {
        accept();
        return true;
    }
    edtvalor->setFocus();
    return false;
}

// Builds the receipt as plain text lines for a printer `largura` columns wide. Both users are read
// from the terminal's login at the time of the call, so it should run while the login of the
// operation still stands.
QStringList Tfrmsangria::LinhasComprovante(bool sangria, const QString& data, const QString& hora, const QString& forma,
                                           const QString& valor, int largura)
{
    const TLogin& login = terminal().login;
    const QString traco = RepeteCaractere(u'-', largura);
    const QString titulo = sangria ? QStringLiteral("S A N G R I A") : QStringLiteral("S U P R I M E N T O");
    return {CentralizadoExpandido(titulo),
            traco,
            Centraliza(QStringLiteral("U S U A R I O"), largura),
            linhaUsuario("Operador :", login.Usuario_secundario_codigo, login.Usuario_secundario_nome),
            linhaUsuario("Logado   :", login.Usuario_principal_codigo, login.Usuario_principal_Nome),
            traco,
            (sangria ? QStringLiteral("Data   : ") : QStringLiteral("Data  : ")) + data + u' ' + hora,
            (sangria ? QStringLiteral("Forma  : ") : QStringLiteral("Forma : ")) + forma,
            (sangria ? QStringLiteral("Valor  : ") : QStringLiteral("Valor : ")) + valor,
            QString(),
            QString(),
            QStringLiteral("         ______________________________"),
            QString()};
}

// Model 1 prints the page receipt, any other model the text lines. The movement is already posted
// by now, so a missing print callback just means no paper.
void Tfrmsangria::imprimirComprovante(bool sangria, const QString& forma, const QString& valor)
{
    if (PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo) == 1) {
        ImprimirTqrsangria(sangria, forma, valor);
        return;
    }
    const ServicosImpressao& s = servicosImpressao();
    if (!s.ImprimirTextoComCabecalho)
        return;
    // Without a width callback the text is laid out for 48 columns.
    const int largura = s.LarguraImpressora ? s.LarguraImpressora(QString(), QString()) : 48;
    // One clock reading serves both date and time, so the two cannot fall on different sides of
    // midnight.
    const QDateTime agora = HoraDaLoja(Clock::now());
    s.ImprimirTextoComCabecalho(LinhasComprovante(sangria, agora.toString(QStringLiteral("dd/MM/yyyy")),
                                                  agora.toString(QStringLiteral("HH:mm:ss")), forma, valor, largura),
                                true);
}
