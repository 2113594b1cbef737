/*
 * Edits one line of the sale: FormActivate copies the current line of tblvenda into the fields and
 * keeps its item_na_venda in linha_, and btsalvarClick finds that line again by this key and
 * writes the typed figures with the totals derived from them. The constructor builds the widgets
 * and calls FormActivate itself, so tblvenda must already stand on the wanted line when the dialog
 * is created. Between the two, eventFilter decides which characters reach the edits and turns
 * Enter on the discount into a save. The dialog ends accepted only after the line was posted.
 */
#include "pos/uedtitemvenda.h"

#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "core/ui/kit/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fifteen significant digits keep the stored value without binary noise, so 12.5 shows as "12,5"
// and 0.1 as "0,1". btsalvarClick reads the same comma text back.
QString textoNumero(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Five decimals by the ABNT rule.
double R(double x) { return ArredondaABNT(x, 5); }

} // namespace

Tfrmedtitemvenda::Tfrmedtitemvenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmedtitemvenda"));
    setWindowTitle(QStringLiteral("Edição de item da venda"));
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
    auto* titulo = ui::titleBar(this, QStringLiteral("Edição de item da venda"), ui::TitleSize::Normal, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    // A read-only field also leaves the focus chain, so Enter and Tab walk only the edits. Price
    // and discount start editable here; FormActivate locks them later by the user's right.
    auto campo = [this](const char* nome, bool leitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(leitura);
        if (leitura)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    barra = campo("barra", true);
    descricao = campo("descricao", true);
    un = campo("un", true);
    edtqtde = campo("edtqtde", false);
    edtcusto = campo("edtcusto", false);
    edtdesconto = campo("edtdesconto", false);
    for (QLineEdit* e : {edtqtde, edtcusto, edtdesconto})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btsalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalvar->setObjectName(QStringLiteral("btsalvar"));
    btcancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancelar->setObjectName(QStringLiteral("btcancelar"));
    // Without autoDefault off, QDialog would press a button on Enter. With no focus policy a click
    // on a button leaves the cursor in its edit, so no FocusOut reformats the text first.
    for (QPushButton* b : {btsalvar, btcancelar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cód.Barras"), barra);
    form->addRow(QStringLiteral("Descrição"), descricao);
    form->addRow(QStringLiteral("UN"), un);
    form->addRow(QStringLiteral("Quantidade"), edtqtde);
    form->addRow(QStringLiteral("Valor R$"), edtcusto);
    form->addRow(QStringLiteral("Desconto %"), edtdesconto);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvar);
    botoes->addWidget(btcancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(form);
    layout->addLayout(botoes);

    // Quantity and price: Enter/Down next, Up previous, ESC cancels. The
    // discount saves on Enter (this form's filter runs before EditKeys').
    // The colours say what can be typed into (FormActivate), not where the
    // cursor was: a grey discount read as one the operator may not change.
    for (QLineEdit* e : {edtqtde, edtcusto, edtdesconto}) {
        EditKeys::Options o;
        o.arrows = true;
        o.focusColours = false;
        EditKeys::install(e, btcancelar, o);
        // Qt asks the filter installed last first, so this line has to stay after
        // EditKeys::install for the discount's Enter to arrive here.
        e->installEventFilter(this);
    }
    resize(560, 340);
    FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
}

void Tfrmedtitemvenda::FormActivate()
{
    DataSet& venda = tblvenda();
    // The key, not the row number: rows may shift before the save, the item's own number does not
    // depend on its position.
    linha_ = venda.FieldByName(QStringLiteral("item_na_venda")).Value();
    auto texto = [&venda](const char* c) { return venda.FieldByName(QLatin1String(c)).AsString(); };
    auto numero = [&venda](const char* c) { return venda.FieldByName(QLatin1String(c)).AsFloat(); };
    barra->setText(texto("barra"));
    descricao->setText(texto("descricao"));
    un->setText(texto("un"));
    edtcusto->setText(textoNumero(numero("valor_unitario")));
    edtqtde->setText(textoNumero(numero("qtde")));
    edtdesconto->setText(textoNumero(numero("desconto_percentual")));
    const bool direito = saleScreens().CheckAccess(7);
    edtcusto->setReadOnly(!direito);
    edtdesconto->setReadOnly(!direito);
    // Must follow the setReadOnly calls, because the background is chosen from that flag. The
    // quantity is never locked here, so it stays white for every user.
    for (QLineEdit* e : {edtqtde, edtcusto, edtdesconto}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, e->isReadOnly() ? QColor(212, 208, 200) : QColor(Qt::white));
        e->setPalette(p);
    }
    // With the text selected, the first digit typed replaces the old quantity instead of joining
    // it.
    edtqtde->selectAll();
    edtqtde->setFocus();
}

// Recomputes every amount from the three edits. Quantity 3, price 10 and discount 5 give a unit
// discount of 0,5, a net unit price of 9,5, a net total of 28,5 and a gross total of 30.
bool Tfrmedtitemvenda::btsalvarClick()
{
    const double q = TextoParaValor(edtqtde->text());
    const double u = TextoParaValor(edtcusto->text());
    const double d = TextoParaValor(edtdesconto->text());
    // Zero or negative quantity and price are refused before the table is touched, and the dialog
    // stays open. A discount of 0 is valid.
    if (q <= 0 || u <= 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Falta dados para salvar o registro !"), 0);
        return false;
    }
    // The discount in money for one unit, rounded before it is used, so that the stored discount
    // and net price add up to the price: 9,99 at 3,333 % gives 0,33297 and 9,65703.
    const double v = R(u * d / 100);
    DataSet& venda = tblvenda();
    // The line shown, wherever the sale's lines moved meanwhile.
    if (!venda.Locate(QStringLiteral("item_na_venda"), linha_)) {
        // The line is gone from the sale: the dialog closes as cancelled and writes nothing.
        reject();
        return false;
    }
    venda.Edit();
    venda.FieldByName(QStringLiteral("qtde")).SetAsFloat(q);
    venda.FieldByName(QStringLiteral("valor_unitario")).SetAsFloat(u);
    venda.FieldByName(QStringLiteral("qtde_de_unidades_vendidas")).SetAsFloat(q);
    venda.FieldByName(QStringLiteral("desconto_percentual")).SetAsFloat(d);
    venda.FieldByName(QStringLiteral("deconto_valor")).SetAsFloat(v);
    venda.FieldByName(QStringLiteral("valor_liq_unitario")).SetAsFloat(R(u - v));
    // Multiplied first and rounded once at the end, so a rounding step per unit is not repeated by
    // the quantity.
    venda.FieldByName(QStringLiteral("total_liquido")).SetAsFloat(R(q * (u - v)));
    venda.FieldByName(QStringLiteral("total_bruto")).SetAsFloat(R(q * u));
    venda.Post();
    accept();
    return true;
}

// Returning true consumes the key. Keys without a printable character, such as the arrows or
// Backspace, go on to the other filters and to the edit.
bool Tfrmedtitemvenda::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (edit == edtdesconto && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            btsalvarClick();
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isPrint()) {
            // '.' is the decimal comma; only figures and the comma are typed.
            const QChar c = t.at(0) == QLatin1Char('.') ? QLatin1Char(',') : t.at(0);
            // insert puts the character at the cursor and replaces a selection. A refused
            // character, or one typed into a locked field, is swallowed just the same.
            if (!edit->isReadOnly() && (c == QLatin1Char(',') || c.isDigit()))
                edit->insert(QString(c));
            return true;
        }
    }
    // Quantity and price are reformatted on leaving the field. The event is not consumed, since
    // the line edit needs its own FocusOut to drop the cursor.
    if (edit && event->type() == QEvent::FocusOut && (edit == edtqtde || edit == edtcusto))
        edit->setText(FormataTextoQtde(edit->text()).trimmed());
    return QDialog::eventFilter(watched, event);
}
