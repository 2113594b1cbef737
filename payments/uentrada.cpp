/*
 * Builds a payment schedule from a plan, a down payment, an interest rate and dates, and on
 * confirmation copies it to the payment grid. The rows live in the shared table `tblvenda1`, which
 * the on-screen grid shows directly: first the down payment, then the installments. Leaving a
 * field rebuilds the schedule from the texts of the fields, while choosing a form or a
 * down-payment date edits just the first row. The caller sets the amount and plan code before
 * showing the dialog, because the first show reads them. Only OK writes to `tblpgto`; cancelling
 * leaves that table as it was.
 */
#include "payments/uentrada.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "payments/ColunasGrade.h"
#include "payments/GradePagamentos.h"
#include "payments/Parcelamento.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/ContaCliente.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// Used both to write and to parse the date field and `data_inicial`, so the two directions must
// keep the same format. An incomplete masked date parses as invalid, and the readers then fall
// back on another date.
const QString kData = QStringLiteral("dd/MM/yyyy");

// Puts a field at `onde` with its caption over it; the ones the operator
// types in whiten while typed in (payments.qss).
void noLugar(QLineEdit* campo, const QRect& onde, const QString& rotulo)
{
    campo->setGeometry(onde);
    if (!rotulo.isEmpty())
        ui::captionAbove(*campo, rotulo);
}

// Appends one schedule row without interest: `liquido` starts equal to `valor` and `acrescimo_v`
// at zero. MontarCrediario raises `liquido` and `acrescimo_v` afterwards on the installment rows
// when there is interest.
void linha(DataSet& t, const QDate& venc, Currency valor, const QString& forma, int evento)
{
    t.Append();
    t.FieldByName(S("venc")).SetAsDateTime(ToModelDate(venc));
    t.FieldByName(S("valor")).SetAsFloat(valor.toDouble());
    t.FieldByName(S("liquido")).SetAsFloat(valor.toDouble());
    t.FieldByName(S("acrescimo_v")).SetAsFloat(0);
    t.FieldByName(S("forma")).SetAsString(forma);
    t.FieldByName(S("evento")).SetAsInteger(evento);
    t.Post();
}

} // namespace

// The window flags leave a title bar without the usual system buttons, so the screen is left
// through its own buttons and keys. The module's shared instance must exist before construction,
// as the grid's model is bound to its `tblvenda1` here.
Tfrmentrada::Tfrmentrada(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(S("frmentrada"));
    setWindowTitle(QStringLiteral("Crediário"));
    setFixedSize(760, 560);
    auto* titulo = new QLabel(QStringLiteral("Crediário"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPixelSize(20);
    titulo->setFont(f);
    titulo->setGeometry(15, 8, 300, 30);

    edtvenda = ui::textField(this, "edtvenda", {.access = ui::Access::Shown});
    noLugar(edtvenda, {15, 64, 160, 30}, QStringLiteral("Valor da venda R$"));
    edtvalor = ui::textField(this, "edtvalor", {.access = ui::Access::Typed});
    noLugar(edtvalor, {190, 64, 160, 30}, QStringLiteral("Valor da entrada R$"));
    edtvencimento = ui::textField(this, "edtvencimento", {.access = ui::Access::Typed});
    noLugar(edtvencimento, {365, 64, 120, 30}, QStringLiteral("Programar entrada para"));
    edtvencimento->setInputMask(S("99/99/9999"));
    btbuscavenc = ui::button(this, "btbuscavenc", S("..."));
    btbuscavenc->setGeometry(490, 64, 30, 30);
    edtjuro = ui::textField(this, "edtjuro", {.access = ui::Access::Typed});
    noLugar(edtjuro, {540, 64, 100, 30}, QStringLiteral("Encargos %"));
    DBEdit2 = ui::textField(this, "DBEdit2", {.access = ui::Access::Shown});
    noLugar(DBEdit2, {15, 124, 60, 30}, QStringLiteral("Parcelamento"));
    DBEdit1 = ui::textField(this, "DBEdit1", {.access = ui::Access::Shown});
    noLugar(DBEdit1, {80, 124, 270, 30}, QString());
    auto* lf = new QLabel(QStringLiteral("Forma da entrada"), this);
    lf->setGeometry(15, 164, 200, 18);
    formas = new QListWidget(this);
    formas->setObjectName(S("formas"));
    formas->setGeometry(15, 184, 220, 270);
    // The list and the grid take no focus, so a click on them leaves the keyboard in the edit
    // field, where the shortcut keys are handled.
    formas->setFocusPolicy(Qt::NoFocus);
    dbgridpgto = new QTableView(this);
    dbgridpgto->setObjectName(S("dbgridpgto"));
    dbgridpgto->setGeometry(250, 124, 495, 330);
    dbgridpgto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridpgto->setFocusPolicy(Qt::NoFocus);
    dbgridpgto->verticalHeader()->hide();
    dbgridpgto->horizontalHeader()->setStretchLastSection(true);
    modelo_ = new DataSetModel(&dmfiscal().tblvenda1, this);
    dbgridpgto->setModel(modelo_);
    MostrarColunas(*dbgridpgto, *modelo_,
                   {QStringLiteral("forma=Forma"), QStringLiteral("venc=Vencimento"), QStringLiteral("valor=Valor R$"),
                    QStringLiteral("acrescimo_v=Encargo R$"), QStringLiteral("liquido=Líquido R$")});
    dbgridpgto->horizontalHeader()->setDefaultSectionSize(96);
    edttotal = ui::textField(this, "edttotal", {.access = ui::Access::Shown});
    noLugar(edttotal, {585, 484, 160, 30}, QStringLiteral("Valor total R$"));
    btvenc =
        ui::keyButton(this, "btvenc", QStringLiteral("F3"), QStringLiteral("Alterar o dia de vencimento das parcelas"));
    btvenc->setGeometry(15, 470, 330, 36);
    btok = ui::button(this, "btok", QStringLiteral("&Ok"));
    btok->setGeometry(15, 512, 160, 36);
    btvolta = ui::button(this, "btvolta", QStringLiteral("ESC - Cancelar"));
    btvolta->setGeometry(185, 512, 160, 36);
    // These three fields are the ones the operator types in; the event filter routes their keys
    // through Tecla and their loss of focus through SaiuDoCampo.
    for (QLineEdit* e : {edtvalor, edtvencimento, edtjuro}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->installEventFilter(this);
    }
    connect(formas, &QListWidget::itemClicked, this, [this] { formasClick(); });
    connect(btbuscavenc, &QPushButton::clicked, this, [this] { btbuscavencClick(); });
    connect(btvenc, &QPushButton::clicked, this, [this] { btvencClick(); });
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvolta, &QPushButton::clicked, this, [this] { btvoltaClick(); });
}

void Tfrmentrada::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    Ativar();
}

void Tfrmentrada::Ativar()
{
    // A dialog can receive more than one show event; without this guard a later one would
    // overwrite what the operator has typed with the proposed values.
    if (entrou_)
        return;
    entrou_ = true;
    DataSet& planos = TabelaParcelamentos();
    int parcelas = 1;
    if (!codigo_parcelamento.isEmpty()) {
        // The plans table is shared, so a filter left on it by another user could hide the plan;
        // it is cleared before the search.
        planos.Close();
        planos.SetFilter(QString());
        planos.SetFiltered(false);
        planos.Open();
        if (!planos.Locate(S("codigo"), codigo_parcelamento.toLongLong()))
            planos.First();
        edtjuro->setText(TextoDinheiro(planos.FieldByName(S("juro")).AsFloat()));
        DBEdit2->setText(planos.FieldByName(S("codigo")).AsString());
        DBEdit1->setText(planos.FieldByName(S("descricao")).AsString());
        parcelas = planos.FieldByName(S("parcelas")).AsInteger();
        // The count divides the amount below, so zero or a negative number becomes one, which
        // proposes the whole amount as down payment.
        if (parcelas <= 0)
            parcelas = 1;
    }
    formas->clear();
    const RowSet rs = dm().dbdados.Select(S("select atalho,descricao from formas order by codigo"));
    for (const Row& r : rs.rows) {
        const QString atalho = r.value(0).toString();
        // Each item is one shortcut character, " - " and the description. A missing shortcut
        // becomes a blank so that the prefix stays four characters wide; the code that reads the
        // description back with mid(4) depends on that width.
        formas->addItem((atalho.isEmpty() ? S(" ") : atalho.left(1)) + S(" - ") + r.value(1).toString());
    }
    if (formas->count() > 0)
        formas->setCurrentRow(0);
    edtvenda->setText(TextoDinheiro(vl_parcelar));
    // The down payment counts as one of the plan's installments: 100.00 over 4 proposes 25.00 now
    // and leaves 75.00 for the other three.
    edtvalor->setText(TextoDinheiro(ParteEmCentavos(vl_parcelar, parcelas)));
    // Remembered as the value to return to if the operator types a down payment that is too high.
    entradaAnterior_ = edtvalor->text();
    edtvencimento->setText(Clock::today().toString(kData));
    remontar();
    edtvalor->setFocus();
    edtvalor->selectAll();
}

void Tfrmentrada::remontar()
{
    // Only what the down payment does not cover is financed. Both amounts are read from the
    // fields' texts, so those must be filled in before this is called.
    MontarCrediario(codigo_parcelamento,
                    Moeda(TextoParaValor(edtvenda->text())) - Moeda(TextoParaValor(edtvalor->text())));
}

// Replaces all rows of the schedule. The plan's count n includes the down payment, so n - 1
// installment rows follow it, and `valor` is the amount those rows must add up to before interest.
// A code that is not found leaves the rows alone and only the total is refreshed.
void Tfrmentrada::MontarCrediario(const QString& codigo, Currency valor)
{
    DataSet& cronograma = dmfiscal().tblvenda1;
    DataSet& planos = TabelaParcelamentos();
    planos.Close();
    planos.SetFilter(QString());
    planos.SetFiltered(false);
    planos.Open();
    if (planos.Locate(S("codigo"), codigo.toLongLong())) {
        const QDate hoje = Clock::today();
        const int n = planos.FieldByName(S("parcelas")).AsInteger();
        // With n below 2 there is no installment row to divide by. The loop below then adds
        // nothing, and the whole of `valor` ends up in `resto`, which goes on the down-payment row
        // as the last one.
        const Currency parte = n < 2 ? valor : ParteEmCentavos(valor, n - 1);
        const int inicio = planos.FieldByName(S("inicio_parcelamento_mes_atual")).AsInteger();
        int dia = planos.FieldByName(S("vencimento_dia")).AsInteger();
        QDate ancora;
        // A due day from 1 to 31 fixes the day of each installment; any other value means the plan
        // has none, and the day comes from a starting date instead.
        if (dia >= 1 && dia <= 31) {
            ancora = DiaDoMes(hoje, inicio != 0 ? 1 : 0, dia);
        } else {
            ancora = QDate::fromString(data_inicial, kData);
            if (!ancora.isValid()) {
                ancora = SelecionaData(QStringLiteral("Vencimento da venda"), inicio != 0 ? hoje.addDays(30) : hoje);
                // Kept so that later rebuilds, which happen at each field exit, find a date and do
                // not ask the operator again. btvencClick replaces it.
                data_inicial = ancora.toString(kData);
            }
            dia = ancora.day();
        }
        // For a plan with a fixed day whose start is not already moved on by `inicio`, a day that
        // has passed this month shifts the schedule by one. With due day 10 and today the 20th,
        // the first installment uses offset 1 instead of 0.
        const int desvio = hoje.day() > dia && inicio == 0 ? 1 : 0;
        QString formaPlano;
        DescricaoFormaPagamento(planos.FieldByName(S("forma")).AsString(), formaPlano);

        Esvaziar(cronograma);
        const QString formaEntrada = formas->currentItem() ? formas->currentItem()->text().mid(4) : QString();
        const int eventoEntrada =
            dm().dbdados.SelectValue(S("select evento from formas where descricao=?"), {formaEntrada}).toInt();
        QDate venc = QDate::fromString(edtvencimento->text(), kData);
        // The down payment must be the first row: the interest loops skip it by position, and the
        // form and date handlers edit it by position. An invalid date in the field counts as
        // today.
        linha(cronograma, venc.isValid() ? venc : hoje, Moeda(TextoParaValor(edtvalor->text())), formaEntrada,
              eventoEntrada);
        // The installments in cents; the cents their rounding leaves go on
        // the last, so that they add up to the amount exactly.
        Currency soma;
        for (int i = 1; i < n; ++i) {
            // The offset grows by one per row while the anchor stays the same, so a short month
            // does not alter the day asked for in the months after it.
            linha(cronograma, DiaDoMes(ancora, desvio + i - 1, dia), parte, formaPlano, 1);
            soma += parte;
        }
        // For example, 100.00 in three parts of 33.33 sums to 99.99; the remaining 0.01 makes the
        // last row 33.34. `liquido` is changed together with `valor`, since no interest has been
        // added yet.
        const Currency resto = EmCentavos(valor - soma);
        cronograma.Last();
        if (!resto.isZero()) {
            cronograma.Edit();
            const Currency v = Moeda(cronograma.FieldByName(S("valor")).AsFloat()) + resto;
            cronograma.FieldByName(S("valor")).SetAsFloat(v.toDouble());
            cronograma.FieldByName(S("liquido")).SetAsFloat(v.toDouble());
            cronograma.Post();
        }
        const double juro = TextoParaValor(edtjuro->text());
        // Simple interest by the day, a month counted as 30 days: 100.00 at 3% due in 60 days adds
        // 6.00. The n >= 2 test also protects the division by n - 1 below.
        if (juro > 0 && n >= 2) {
            double extra = 0;
            // First followed by Next steps over the down payment, which bears no interest.
            cronograma.First();
            for (cronograma.Next(); !cronograma.Eof(); cronograma.Next())
                extra += cronograma.FieldByName(S("valor")).AsFloat() * juro / 100 / 30
                         * static_cast<double>(
                             hoje.daysTo(FromModelDate(cronograma.FieldByName(S("venc")).AsDateTime()).date()));
            // The interest shared by the installments in cents; the cents
            // left go on the last.
            const Currency porParcela = Centavos(extra / (n - 1));
            Currency parcelas;
            cronograma.First();
            // Every installment gets the same share of the interest, although the total was worked
            // out from each row's own due date.
            for (cronograma.Next(); !cronograma.Eof(); cronograma.Next()) {
                const Currency v = Moeda(cronograma.FieldByName(S("valor")).AsFloat());
                cronograma.Edit();
                cronograma.FieldByName(S("liquido")).SetAsFloat((v + porParcela).toDouble());
                cronograma.FieldByName(S("acrescimo_v")).SetAsFloat(porParcela.toDouble());
                cronograma.Post();
                parcelas += v + porParcela;
            }
            // What the rounding of the shares left out, positive or negative. Interest of 10.00
            // over three installments gives 3.33 each, and the 0.01 left is added to the last
            // row's `liquido`.
            const Currency sobra = Centavos(valor.toDouble() + extra - parcelas.toDouble());
            if (!sobra.isZero()) {
                cronograma.Last();
                const Currency v = Moeda(cronograma.FieldByName(S("valor")).AsFloat());
                const Currency l = Moeda(cronograma.FieldByName(S("liquido")).AsFloat()) + sobra;
                cronograma.Edit();
                cronograma.FieldByName(S("liquido")).SetAsFloat(l.toDouble());
                // Derived from the corrected `liquido`, so that `liquido` stays equal to `valor`
                // plus `acrescimo_v` on this row too.
                cronograma.FieldByName(S("acrescimo_v")).SetAsFloat((l - v).toDouble());
                cronograma.Post();
            }
        }
    }
    Currency total;
    for (cronograma.First(); !cronograma.Eof(); cronograma.Next())
        total += Moeda(cronograma.FieldByName(S("liquido")).AsFloat());
    edttotal->setText(TextoDinheiro(total));
}

// Returning true swallows the key; false lets the line edit process it. Digits, the comma and the
// editing keys pass, and letters serve as shortcuts for the down payment's form.
bool Tfrmentrada::Tecla(QLineEdit* campo, int key, const QString& texto)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the date field confirms the screen; in the other two it settles the field and
        // moves on to the date.
        if (campo == edtvencimento) {
            btokClick();
        } else {
            SaiuDoCampo(campo);
            edtvencimento->setFocus();
        }
        return true;
    case Qt::Key_Escape: btvoltaClick(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        QLineEdit* ordem[] = {edtvalor, edtjuro, edtvencimento};
        int i = campo == edtvalor ? 0 : campo == edtjuro ? 1 : 2;
        // Adding 2 modulo 3 is one step back, so the arrows wrap around: Up from `edtvalor` (0)
        // gives 2, `edtvencimento`.
        i = (i + (key == Qt::Key_Down ? 1 : 2)) % 3;
        ordem[i]->setFocus();
        return true;
    }
    case Qt::Key_F3: btvencClick(); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
    default: break;
    }
    if (texto.size() != 1)
        return true;
    const QChar c = texto[0];
    // Taken whether or not a form has this shortcut, so a letter never reaches the field's text.
    if (c >= u'A' && c <= u'z') {
        EscolherFormaPorAtalho(texto);
        return true;
    }
    // The decimal separator in these fields is the comma, so a point is entered as one.
    if (c == u'.') {
        campo->insert(S(","));
        return true;
    }
    return !(c.isDigit() || c == u',');
}

bool Tfrmentrada::eventFilter(QObject* watched, QEvent* event)
{
    auto* campo = qobject_cast<QLineEdit*>(watched);
    if (campo && (campo == edtvalor || campo == edtjuro || campo == edtvencimento)) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Stopping the event here also keeps Enter and Escape from the dialog's built-in
            // handling, which would press a default button or reject.
            if (Tecla(campo, k->key(), k->text()))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed, because the line edit still needs it to finish its own
            // loss of focus.
            SaiuDoCampo(campo);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmentrada::SaiuDoCampo(QLineEdit* campo)
{
    if (campo == edtvalor && Moeda(TextoParaValor(edtvalor->text())) > vl_parcelar) {
        // More than the amount to settle would make negative installments.
        currentSound().beep();
        edtvalor->setText(entradaAnterior_);
    }
    // Both amounts are normalised whichever field was left. The down payment is remembered only
    // after the check above, so `entradaAnterior_` holds an accepted value.
    edtvalor->setText(TextoDinheiro(TextoParaValor(edtvalor->text())));
    edtjuro->setText(TextoDinheiro(TextoParaValor(edtjuro->text())));
    entradaAnterior_ = edtvalor->text();
    // Runs for the date field as well, which is how a typed down-payment date reaches the
    // schedule.
    remontar();
}

// Changes the form and its `evento` on the first row only; amounts and dates do not depend on the
// form, so no rebuild is needed.
void Tfrmentrada::formasClick()
{
    DataSet& cronograma = dmfiscal().tblvenda1;
    if (!formas->currentItem() || cronograma.IsEmpty())
        return;
    const QString forma = formas->currentItem()->text().mid(4);
    cronograma.First();
    if (cronograma.FieldByName(S("forma")).AsString() == forma)
        return;
    cronograma.Edit();
    cronograma.FieldByName(S("forma")).SetAsString(forma);
    cronograma.FieldByName(S("evento"))
        .SetAsInteger(dm().dbdados.SelectValue(S("select evento from formas where descricao=?"), {forma}).toInt());
    cronograma.Post();
}

bool Tfrmentrada::EscolherFormaPorAtalho(const QString& letra)
{
    const QString atalho = letra.toUpper() + S(" - ");
    for (int i = 0; i < formas->count(); ++i)
        if (formas->item(i)->text().startsWith(atalho)) {
            formas->setCurrentRow(i);
            // Selecting a row from code does not emit itemClicked, so the handler is called
            // directly. The first item with the letter wins.
            formasClick();
            return true;
        }
    return false;
}

void Tfrmentrada::btbuscavencClick()
{
    const QDate atual = QDate::fromString(edtvencimento->text(), kData);
    const QDate d = SelecionaData(QStringLiteral("Vencimento da entrada"), atual.isValid() ? atual : Clock::today());
    // A past date is ignored. A null QDate sorts before any valid one, so it is dropped here too.
    if (d < Clock::today())
        return;
    edtvencimento->setText(d.toString(kData));
    DataSet& cronograma = dmfiscal().tblvenda1;
    if (cronograma.IsEmpty())
        return;
    // Only the first row carries this date; the installments are dated separately, so they are
    // left as they are.
    cronograma.First();
    cronograma.Edit();
    cronograma.FieldByName(S("venc")).SetAsDateTime(ToModelDate(d));
    cronograma.Post();
}

void Tfrmentrada::btvencClick()
{
    const QDate atual = QDate::fromString(edtvencimento->text(), kData);
    const QDate d = SelecionaData(QStringLiteral("Vencimento da entrada"), atual.isValid() ? atual : Clock::today());
    if (d < Clock::today())
        return;
    // MontarCrediario reads this date only for a plan without a due day from 1 to 31.
    data_inicial = d.toString(kData);
    remontar();
}

void Tfrmentrada::btokClick()
{
    // Enter in the date field comes here without passing through SaiuDoCampo, so the rebuild picks
    // up a date just typed. It also leaves the plans table standing on the plan, where the next
    // line reads.
    remontar();
    const double juro = TabelaParcelamentos().FieldByName(S("juro")).AsFloat();
    DataSet& cronograma = dmfiscal().tblvenda1;
    DataSet& grade = dmfiscal().tblpgto;
    for (cronograma.First(); !cronograma.Eof(); cronograma.Next()) {
        const Currency v = cronograma.FieldByName(S("valor")).AsCurrency();
        const Currency l = cronograma.FieldByName(S("liquido")).AsCurrency();
        // Rows are added after those already in the payment grid, which are kept.
        grade.Append();
        grade.FieldByName(S("forma")).SetAsString(cronograma.FieldByName(S("forma")).AsString());
        grade.FieldByName(S("vencimento")).SetAsDateTime(cronograma.FieldByName(S("venc")).AsDateTime());
        grade.FieldByName(S("valor")).SetAsCurrency(v);
        grade.FieldByName(S("acrescimo_p")).SetAsFloat(juro);
        // The interest in money, zero for the down payment, whose `liquido` equals its `valor`.
        grade.FieldByName(S("acrescimo_v")).SetAsCurrency(l - v);
        grade.FieldByName(S("liquido")).SetAsCurrency(l);
        grade.FieldByName(S("evento")).SetAsInteger(cronograma.FieldByName(S("evento")).AsInteger());
        grade.FieldByName(S("tpIntegra")).SetAsInteger(0);
        grade.FieldByName(S("indPag"))
            .SetAsInteger(IndicadorPagamentoParcela(
                FromModelDate(cronograma.FieldByName(S("venc")).AsDateTime()).date(), Clock::today()));
        grade.FieldByName(S("tBand")).SetAsInteger(0);
        grade.Post();
    }
    accept();
}

void Tfrmentrada::btvoltaClick() { reject(); }

bool MostrarCrediario(Currency vl_parcelar, const QString& codigo_parcelamento)
{
    Tfrmentrada form(ModalDialogs::mainWindow());
    // Both values must be set before exec, because showing the dialog triggers Ativar, which
    // computes the first schedule from them.
    form.vl_parcelar = vl_parcelar;
    form.codigo_parcelamento = codigo_parcelamento;
    return ModalDialogs::exec(form, {form.windowTitle(), TextoDinheiro(vl_parcelar)}) == QDialog::Accepted;
}
