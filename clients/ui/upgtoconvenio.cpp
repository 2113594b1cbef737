/*
 * Runs the payment of a client's account in a modal dialog. PagarConvenio fills the fields, the
 * first show fixes the amount owed, and the event filter routes the keys. Both operations follow
 * one path: comeca locks the dialog, podeGravar checks the fields and makes any card payment,
 * pagamento gathers the values, AbaterConta or QuitarConta writes them, and receipts are offered
 * before the dialog closes. A card is charged before the write, so a later failure must go through
 * falhaGravando, which keeps the NSU.
 */
#include "clients/ui/upgtoconvenio.h"

#include "clients/RecebimentoConta.h"
#include "clients/ui/CamposCliente.h"
#include "clients/ui/uconvenio.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "payments/TrocaArquivosTEF.h"
#include "payments/ubuscaforma.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"
#include "printing/TextPrinting.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// A bold 14-point amount, right-aligned.
constexpr ui::FieldStyle kValor{.alignRight = true, .points = 14};
constexpr ui::FieldStyle kValorMostrado{.access = ui::Access::ReadOnly, .alignRight = true, .points = 14};

// Caption and field share one widget, so hiding the panel hides both; the field comes back through
// `edit`.
QWidget* painel(QWidget* pai, const char* nome, const char* rotulo, QLineEdit*& edit, const char* nomeEdit)
{
    auto* p = new QWidget(pai);
    p->setObjectName(QString::fromLatin1(nome));
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(S(rotulo), p));
    edit = ui::textField(p, nomeEdit, kValorMostrado);
    l->addWidget(edit);
    return p;
}

} // namespace

Tfrmpgtoconvenio::Tfrmpgtoconvenio(QWidget* parent) : QDialog(parent)
{
    setObjectName(S("frmpgtoconvenio"));
    setWindowTitle(S("Pagamento de convênio"));
    QLabel* titulo = ui::titleBar(this, S("PAGAMENTO DE CONVÊNIO"), ui::TitleSize::Large, "titulo");
    titulo->setAlignment(Qt::AlignCenter);

    edtcodigo = new QLineEdit(this);
    edtcodigo->setObjectName(S("edtcodigo"));
    edtcodigo->setEnabled(false);
    edtcodigo->setFixedWidth(90);
    edtnome = new QLineEdit(this);
    edtnome->setObjectName(S("edtnome"));
    edtnome->setEnabled(false);
    edtforma = new QLineEdit(this);
    edtforma->setObjectName(S("edtforma"));
    edtforma->setReadOnly(true);
    edtvalor = ui::textField(this, "edtvalor", kValor);
    edttotal = ui::textField(this, "edttotal", kValorMostrado);
    pndesconto = painel(this, "pndesconto", "Desconto R$", edtdesconto, "edtdesconto");
    pntroco = painel(this, "pntroco", "Troco R$", edttroco, "edttroco");
    edtdesconto->setStyleSheet(S("color: maroon"));
    ui::setTone(*edttroco, ui::Tone::Navy);

    btsuprimento = ui::button(this, "btsuprimento", S("F3 - Abater"), ui::Focus::Taken);
    btfechar = ui::button(this, "btfechar", S("F2 - Fechar"), ui::Focus::Taken);
    btvolta = ui::button(this, "btvolta", S("ESC - Voltar"), ui::Focus::Taken);
    for (QPushButton* b : {btsuprimento, btfechar, btvolta})
        b->setMinimumHeight(40);

    auto* g = new QGridLayout;
    int linha = 0;
    auto rotulo = [&](const char* texto, QWidget* w) {
        g->addWidget(new QLabel(S(texto), this), linha, 0, Qt::AlignRight);
        g->addWidget(w, linha++, 1);
    };
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(edtcodigo);
    cliente->addWidget(edtnome, 1);
    g->addWidget(new QLabel(S("Cliente"), this), linha, 0, Qt::AlignRight);
    g->addLayout(cliente, linha++, 1);
    rotulo("Valor devedor R$", edttotal);
    rotulo("Forma de pagamento", edtforma);
    rotulo("Valor R$", edtvalor);
    // The change panel takes the shortfall panel's place.
    g->addWidget(pndesconto, linha, 1);
    g->addWidget(pntroco, linha++, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btsuprimento);
    botoes->addWidget(btfechar);
    botoes->addStretch();
    botoes->addWidget(btvolta);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(titulo);
    principal->addLayout(g);
    principal->addStretch();
    principal->addLayout(botoes);
    resize(640, 380);

    connect(btsuprimento, &QPushButton::clicked, this, &Tfrmpgtoconvenio::btsuprimentoClick);
    connect(btfechar, &QPushButton::clicked, this, &Tfrmpgtoconvenio::btfecharClick);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires for setText, so the panels follow the code's reformatting as well as
    // the operator's typing.
    connect(edtvalor, &QLineEdit::textChanged, this, &Tfrmpgtoconvenio::AtualizarTrocoDesconto);
    for (QLineEdit* e : {edtforma, edtvalor, edttotal, edttroco, edtdesconto})
        e->installEventFilter(this);
    pntroco->hide();
    pndesconto->hide();
}

// Amount and total start out equal, so there is neither shortfall nor change until the operator
// edits the amount.
void Tfrmpgtoconvenio::Preencher(const PagamentoConvenio& p)
{
    edtcodigo->setText(p.codigo);
    edtnome->setText(p.nome);
    edtvalor->setText(p.valor.trimmed());
    edttotal->setText(p.valor.trimmed());
    vencimento = p.vencimento;
    selecao = p.selecao;
}

// Qt can deliver more than one show event to a window. Without the `ativado_` check a later one
// would take an amount the operator had edited as the amount owed.
void Tfrmpgtoconvenio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!ativado_)
        Ativar();
}

void Tfrmpgtoconvenio::Ativar()
{
    ativado_ = true;
    executando = false;
    // Kept apart from the field: with 100,00 owed and 80,00 typed, this stays 100 and pagamento()
    // passes it as `devido`.
    valor_quitacao = TextoParaValor(edtvalor->text());
    pntroco->hide();
    pndesconto->hide();
    edtforma->setFocus();
}

// Enter opens the picker only while no form is set; Backspace and Space open it even over a chosen
// one. Keys without text, such as the arrows, return false and so reach the field itself.
bool Tfrmpgtoconvenio::TeclaForma(int key, const QString& texto)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (edtforma->text().isEmpty())
            formas();
        else
            edtvalor->setFocus();
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Space) {
        formas();
        return true;
    }
    if (texto.size() == 1 && texto.front().isLetter()) {
        // Shortcuts match in upper case, under the same evento condition the picker is given. No
        // match gives null and opens the picker.
        const QVariant d = dm().dbdados.SelectValue(
            S("select descricao from formas where atalho=? and (evento=0 or evento=5)"), {texto.toUpper()});
        if (d.isNull())
            formas();
        else
            edtforma->setText(d.toString());
        edtvalor->setFocus();
        edtvalor->selectAll();
        return true;
    }
    if (texto.isEmpty())
        return false;
    // Another character, such as a digit, only moves the focus: it is consumed here and typed into
    // neither field.
    edtvalor->setFocus();
    return true;
}

void Tfrmpgtoconvenio::formas()
{
    DataSet& f = tblforma();
    if (EscolherForma(S("evento=0 or evento=5"))) {
        const QString d = f.FieldByName(S("descricao")).AsString();
        if (!d.isEmpty())
            edtforma->setText(d);
    }
    // The table is shared, so its filter is removed whether or not a form was picked; left on, it
    // would hide rows from the next user.
    f.SetFilter(QString());
    f.SetFiltered(false);
    edtvalor->setFocus();
    edtvalor->selectAll();
}

// With 100,00 owed, 80,00 gives a shortfall of 20,00 and 120,00 gives change of 20,00. Equal
// amounts, or a zero on either side, hide both panels. The two are never positive together, so
// they can share a grid cell.
void Tfrmpgtoconvenio::AtualizarTrocoDesconto()
{
    const double valor = TextoParaValor(edtvalor->text());
    const double total = TextoParaValor(edttotal->text());
    double desconto = 0;
    double troco = 0;
    if (valor > 0 && total > 0) {
        if (total >= valor)
            desconto = total - valor;
        else
            troco = valor - total;
    }
    edtdesconto->setText(FormataValor(desconto).trimmed());
    edttroco->setText(FormataValor(troco).trimmed());
    pndesconto->setVisible(desconto > 0);
    pntroco->setVisible(troco > 0);
}

// A failed sale and an answer without an NSU both count as not paid. For forms other than evento 4
// `nsu` stays empty, which falhaGravando reads as "no card charged".
bool Tfrmpgtoconvenio::ConfirmarPagamentoTEF(QString& nsu)
{
    nsu.clear();
    if (EventoDaForma(edtforma->text()) != 4)
        return true;
    if (!TEFArquivo_Venda(QString(), QString(), S("00"), TextoParaValor(edtvalor->text()), S("00")))
        return false;
    TRetorno_TEF retorno;
    TEFArquivo_LerResposta(retorno);
    nsu = retorno.NSU;
    return !nsu.isEmpty();
}

// The flag is needed besides the disabled buttons because F2 and F3 call the handlers straight
// from the event filter.
void Tfrmpgtoconvenio::liberaBotoes(bool livre)
{
    for (QPushButton* b : {btsuprimento, btfechar, btvolta})
        b->setEnabled(livre);
    executando = !livre;
}

void Tfrmpgtoconvenio::recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
    liberaBotoes(true);
}

bool Tfrmpgtoconvenio::podeGravar(QString& nsu)
{
    // Checked before the card step, so no card is charged without a form and an amount above zero.
    if (!(TextoParaValor(edtvalor->text()) > 0) || edtforma->text().isEmpty()) {
        recusa(S("Não foi especificado valor para o pagamento !"));
        return false;
    }
    if (!ConfirmarPagamentoTEF(nsu)) {
        recusa(S("O pagamento não foi efetuado !"));
        return false;
    }
    return true;
}

// The log line is written before the alert opens, so the NSU is on record even if the program ends
// while the message waits.
void Tfrmpgtoconvenio::falhaGravando(const QString& erro, const QString& nsu)
{
    if (!nsu.isEmpty())
        GravaLogDiario(S("PAGAMENTO DE CONVÊNIO APROVADO NO CARTÃO E NÃO GRAVADO - NSU ") + nsu + S(" CLIENTE ")
                       + edtcodigo->text() + S(" R$") + FormataTextoValor(edtvalor->text()).trimmed());
    recusa(nsu.isEmpty() ? erro
                         : S("O pagamento foi aprovado no cartão (NSU ") + nsu
                               + S(") mas não foi gravado. Estorne-o no programa do cartão: ") + erro);
}

void Tfrmpgtoconvenio::imprimeAteRecusar(const QStringList& linhas)
{
    while (MostraAlerta(S("Imprimir comprovante de pagamento ?!"), 1))
        ImprimirTextoComCabecalho(linhas, true);
}

bool Tfrmpgtoconvenio::comeca()
{
    if (executando) {
        currentSound().beep();
        return false;
    }
    liberaBotoes(false);
    edtvalor->setText(FormataTextoValor(edtvalor->text()).trimmed());
    return true;
}

// A `vencimento` that is not a dd/MM/yyyy date gives an invalid QDate, and a code that is not a
// number gives 0.
PagamentoConta Tfrmpgtoconvenio::pagamento() const
{
    PagamentoConta p;
    p.codigo = edtcodigo->text().toInt();
    p.forma = edtforma->text();
    p.valor = TextoParaValor(edtvalor->text());
    p.devido = valor_quitacao;
    p.vencimento = QDate::fromString(vencimento, S("dd/MM/yyyy"));
    return p;
}

void Tfrmpgtoconvenio::btsuprimentoClick()
{
    QString nsu;
    // The order matters: podeGravar may charge the card, so it runs only once comeca has taken the
    // lock. On refusal it releases the buttons itself, so a plain return is enough.
    if (!comeca() || !podeGravar(nsu))
        return;
    const PagamentoConta p = pagamento();
    try {
        AbaterConta(dm().dbdados, terminal(), p);
    } catch (const std::exception& e) {
        falhaGravando(QString::fromUtf8(e.what()), nsu);
        return;
    }
    GravaLogDiario(S("ABATIMENTO DE CONTA ") + edtcodigo->text() + u' ' + edtnome->text() + u' ' + p.forma + S(" R$")
                   + edtvalor->text());
    // Success does not release the buttons: `executando` stays true while receipts are offered, so
    // F2 or F3 cannot post the payment again before accept.
    gravado = true;
    imprimeAteRecusar(LinhasComprovanteAbatimento(p.codigo, edtnome->text(), p.forma, p.valor, Clock::now()));
    accept();
}

void Tfrmpgtoconvenio::btfecharClick()
{
    if (!comeca())
        return;
    currentSound().beep();
    // Asked before podeGravar, so a no comes before any card is charged. The buttons are released
    // here because recusa is not involved.
    if (!MostraAlerta(S("Realizar a quitação do convênio selecionado ?!"), 1)) {
        liberaBotoes(true);
        return;
    }
    QString nsu;
    if (!podeGravar(nsu))
        return;
    const PagamentoConta p = pagamento();
    // Owing 100,00 and paying 80,00 brings the question: yes posts the remaining 20,00, no
    // forgives it. A payment that covers the debt skips it and keeps Perdoar, with nothing left to
    // forgive.
    SaldoQuitacao saldo = SaldoQuitacao::Perdoar;
    if (p.valor < p.devido
        && MostraAlerta(S("O valor do pagamento é menor que o total devedor. Deseja lançar saldo ?!"), 1))
        saldo = SaldoQuitacao::Lancar;
    RecebimentoConta r;
    try {
        r = QuitarConta(dm().dbdados, terminal(), p, selecao, saldo);
    } catch (const std::exception& e) {
        falhaGravando(QString::fromUtf8(e.what()), nsu);
        return;
    }
    // No exception came, but a card may already have been charged, so this takes the same path as
    // a failed write.
    if (!r.feito) {
        falhaGravando(S("A conta do cliente mudou em outro terminal. Nada foi gravado !"), nsu);
        return;
    }
    GravaLogDiario(S("QUITAÇÃO DE CONTA ") + edtcodigo->text() + u' ' + edtnome->text() + u' ' + p.forma + S(" R$")
                   + edtvalor->text());
    gravado = true;
    imprimeAteRecusar(
        LinhasComprovanteQuitacaoConta(p.codigo, edtnome->text(), p.forma, p.valor, p.devido, Clock::now()));
    accept();
}

bool Tfrmpgtoconvenio::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn && (watched == edttotal || watched == edttroco || watched == edtdesconto)) {
        edtvalor->setFocus();
    } else if (event->type() == QEvent::FocusIn && (watched == edtvalor || watched == edtforma)) {
        edtvalor->selectAll();
    } else if (event->type() == QEvent::FocusOut && edit) {
        // Leaving any watched field reformats the amount, not the field that was left.
        edtvalor->setText(FormataTextoValor(edtvalor->text()).trimmed());
    } else if (event->type() == QEvent::KeyPress && edit) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_F2: btfecharClick(); return true;
        case Qt::Key_F3: btsuprimentoClick(); return true;
        default: break;
        }
        // Placed after Esc, F2 and F3, which work from every watched field, and before the digit
        // filter, which would swallow the shortcut letters.
        if (watched == edtforma)
            return TeclaForma(k->key(), k->text());
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // A typed point becomes the decimal comma: 12.5 is entered as 12,5.
        if (k->text() == S(".")) {
            edit->insert(S(","));
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && !(t.front().isDigit() || t.front() == u',' || t.front() == u'\b'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PagarConvenio(const PagamentoConvenio& p)
{
    Tfrmpgtoconvenio f(ModalDialogs::mainWindow());
    // Must come before exec, whose first show reads the amount owed from the filled field.
    f.Preencher(p);
    ModalDialogs::exec(f, {f.windowTitle()});
}
