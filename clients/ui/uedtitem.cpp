/*
 * Edits one account entry by hand, either a new one or a change to an existing one. The caller
 * sets novo, then cliente or lancamento, and calls FormActivate to fill the fields. While the
 * operator types, eventFilter turns function keys into entry types and restricts the amount
 * fields, and corrigeCampos tidies dates and amounts whenever a field loses the focus.
 * btsalvaClick gathers the fields into an EdicaoLancamento and inserts or updates according to
 * novo, leaving the movement number in movimento.
 */
#include "clients/ui/uedtitem.h"

#include "clients/ui/CamposCliente.h"
#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace {

// The position in this array is the type number: the radio buttons are built in this order and
// ItemIndex() returns the position. A new entry, a swap or a removal must be matched in
// tipoDaTecla, which returns the same numbers.
constexpr std::array<const char*, 7> kTipos{
    "F2 - 0 - Venda de produtos",       "F3 - 1 - Cheques devolvidos e estornos de pagamentos",
    "F5 - 2 - Devolução de produtos",   "F6 - 3 - Descontos",
    "F7 - 4 - Abatimento / Pagamentos", "F8 - 5 - Lançamentos manuais",
    "F9 - 6 - Título a Receber",
};

// The type a function key selects; -1 for any other key.
int tipoDaTecla(int key)
{
    switch (key) {
    case Qt::Key_F2: return 0;
    case Qt::Key_F3: return 1;
    case Qt::Key_F5: return 2;
    case Qt::Key_F6: return 3;
    case Qt::Key_F7: return 4;
    case Qt::Key_F8: return 5;
    case Qt::Key_F9: return 6;
    default: return -1;
    }
}

} // namespace

Tfrmedtitem::Tfrmedtitem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmedtitem"));
    setWindowTitle(QStringLiteral("Alteração de Ítem"));
    titulo = new QLabel(QStringLiteral("Edição de ítem do convênio"), this);
    titulo->setObjectName(QStringLiteral("titulo"));
    ui::setRole(*titulo, ui::Role::TitleBar);
    titulo->setFixedHeight(34);

    edtdata = ui::dateField(this, "edtdata", ui::Access::Typed, 96);
    edtdescricao = CampoCliente(this, "edtdescricao", 60, Caixa::Livre);
    edtdocumento = CampoCliente(this, "edtdocumento", 13, Caixa::Livre);
    edtvalor = CampoCliente(this, "edtvalor", 10, Caixa::Livre);
    edtcredito = CampoCliente(this, "edtcredito", 10, Caixa::Livre);
    edtdesconto = CampoCliente(this, "edtdesconto", 20, Caixa::Livre);
    edtid = CampoCliente(this, "edtid", 13, Caixa::Livre);
    edtvencimento = ui::dateField(this, "edtvencimento", ui::Access::Typed, 96);
    for (QLineEdit* e : {edtvalor, edtcredito, edtdesconto}) {
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(130);
    }
    edtdocumento->setFixedWidth(150);
    edtid->setFixedWidth(150);

    rgtipo = new QGroupBox(QStringLiteral("Tipo de lançamento"), this);
    rgtipo->setObjectName(QStringLiteral("rgtipo"));
    rgtipo->setLayout(new QVBoxLayout);
    for (const char* t : kTipos) {
        auto* b = new QRadioButton(QString::fromUtf8(t), rgtipo);
        // Without focus on the buttons, the keyboard stays in the text fields, where eventFilter
        // picks up F2 to F9.
        b->setFocusPolicy(Qt::NoFocus);
        rgtipo->layout()->addWidget(b);
        tipos_ << b;
    }

    btsalva = ui::button(this, "btsalva", QStringLiteral("&Salvar"), ui::Focus::Taken);
    btcancela = ui::button(this, "btcancela", QStringLiteral("ESC - Cancelar"), ui::Focus::Taken);

    auto* g = new QGridLayout;
    int linha = 0;
    // Adds one label and field per call and moves to the next row, so the order of the calls below
    // is the order on screen.
    auto par = [&](const char* rotulo, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        g->addWidget(w, linha, 1, Qt::AlignLeft);
        ++linha;
    };
    par("Data", edtdata);
    par("Descrição", edtdescricao);
    par("Documento", edtdocumento);
    par("Valor Devedor R$", edtvalor);
    par("Valor Credor R$", edtcredito);
    par("Desconto %", edtdesconto);
    par("ID do Convênio", edtid);
    par("Vencimento", edtvencimento);
    g->setColumnStretch(1, 1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(g, 3);
    meio->addWidget(rgtipo, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcancela);
    botoes->addStretch();
    botoes->addWidget(btsalva);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(meio);
    layout->addLayout(botoes);
    resize(860, 380);

    // Fields in this list get no refused characters from EditKeys, because eventFilter decides
    // what may be typed in them.
    const QList<QLineEdit*> valores{edtvalor, edtcredito, edtdesconto};
    for (QLineEdit* e :
         {edtdata, edtdescricao, edtdocumento, edtvalor, edtcredito, edtdesconto, edtid, edtvencimento}) {
        // The texts are bound: only the double quote is refused, as it
        // always was; amounts take their own keys below.
        EditKeys::install(e, btcancela,
                          EditKeys::Options{true, valores.contains(e) ? QString() : QStringLiteral("\""), true});
        // Qt runs the filter installed last first. Installed after EditKeys, this form sees a key
        // before any filter set up there, so a key it takes goes no further.
        e->installEventFilter(this);
    }
    // The save callback passes on the result of btsalvaClick, where false means the entry was not
    // written.
    LigaSalvarCancelar(*this, btsalva, btcancela, [this] { return btsalvaClick(); });
}

int Tfrmedtitem::ItemIndex() const
{
    for (int i = 0; i < tipos_.size(); ++i)
        if (tipos_[i]->isChecked())
            return i;
    return -1;
}

// A number outside the list changes nothing. For a stored entry of type 7, a fresh form keeps all
// its buttons unchecked and ItemIndex() gives -1, which btsalvaClick relies on to keep the type.
void Tfrmedtitem::SetItemIndex(int tipo)
{
    if (tipo >= 0 && tipo < tipos_.size())
        tipos_[tipo]->setChecked(true);
}

void Tfrmedtitem::FormActivate()
{
    // Today is the starting value for a new entry; for an existing one the stored date replaces it
    // below.
    edtdata->setText(FormataDataCurta(Clock::today()));
    if (novo) {
        SetItemIndex(5);
    } else {
        const LancamentoFicha& l = lancamento;
        edtdata->setText(FormataDataCurta(l.data));
        edtdescricao->setText(l.descricao);
        edtdocumento->setText(l.documento);
        edtvalor->setText(FormataValor(l.valores.debito).trimmed());
        edtcredito->setText(FormataValor(l.valores.credito).trimmed());
        // A null discount is shown as zero.
        edtdesconto->setText(FormataValor(l.desconto.isNull() ? 0.0 : l.desconto.toDouble()).trimmed());
        edtid->setText(l.idconvenio);
        edtvencimento->setText(FormataDataCurta(l.vencimento));
        SetItemIndex(l.tipo());
    }
    // Runs for both cases, so the fields start in the same format they get after a focus change,
    // and a stored date that is not valid is shown as today.
    corrigeCampos();
    edtdata->selectAll();
    edtdata->setFocus();
}

// Works on the date and the three amounts together, whichever field was left. The due date is not
// touched, since it may stay empty.
void Tfrmedtitem::corrigeCampos()
{
    if (!DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(Clock::today()));
    for (QLineEdit* e : {edtvalor, edtcredito, edtdesconto})
        e->setText(FormataTextoValor(e->text()).trimmed());
}

bool Tfrmedtitem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        corrigeCampos();
        // Returning false lets the line edit handle its own loss of focus as well.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Checked before the field is looked at, so the type keys work from each of the text fields.
    if (const int tipo = tipoDaTecla(k->key()); tipo >= 0) {
        SetItemIndex(tipo);
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if ((edit == edtvalor || edit == edtcredito || edit == edtdesconto) && !k->text().isEmpty()) {
        const QChar c = k->text().at(0);
        // Point and comma both enter a comma, so 12.5 typed on a numeric keypad becomes 12,5.
        if (c == u'.' || c == u',') {
            edit->insert(QStringLiteral(","));
            return true;
        }
        // Digits and the comma only (editing keys carry no text or a
        // control character).
        if (c.isPrint() && !c.isDigit())
            return true;
    }
    return false;
}

bool Tfrmedtitem::btsalvaClick()
{
    // Saving can start while a field still has the focus and has not been tidied yet, so the
    // correction is repeated before the texts are read.
    corrigeCampos();
    EdicaoLancamento e;
    e.data = TextoParaData(edtdata->text());
    e.descricao = edtdescricao->text();
    e.documento = edtdocumento->text();
    e.debito = TextoParaValor(edtvalor->text());
    e.credito = TextoParaValor(edtcredito->text());
    e.desconto = TextoParaValor(edtdesconto->text());
    e.idconvenio = edtid->text();
    // When the text is not a valid date, vencimento is left as EdicaoLancamento creates it, which
    // stands for no due date.
    if (DataValida(edtvencimento->text()))
        e.vencimento = TextoParaData(edtvencimento->text());
    // An entry of a type the editor does not offer (7, 8) keeps it.
    e.tipo = ItemIndex() >= 0 ? ItemIndex() : (novo ? 5 : lancamento.tipo());
    try {
        if (novo) {
            movimento = IncluirLancamento(cliente, e);
        } else {
            // An entry without a movement number is passed on with -1. The number goes to
            // AlterarLancamento together with nro.
            movimento = lancamento.movimento.isNull() ? -1 : lancamento.movimento.toDouble();
            AlterarLancamento(lancamento.nro, movimento, e);
        }
    } catch (const std::exception& erro) {
        // The message is shown and false returned, so the typed values remain for another try.
        AvisoCliente(QString::fromUtf8(erro.what()));
        return false;
    }
    return true;
}
