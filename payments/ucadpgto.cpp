/*
 * Edits one row of `desdobra`, a payment plan with its instalments, interest and either day
 * intervals or a monthly due day. EditarParcelamento sets `novo` before the dialog is shown,
 * because the first show event runs Abrir, which fills the fields with defaults or from the
 * current row of TabelaParcelamentos(). Saving reads the widgets back, writes one insert or update
 * in a transaction and refreshes the plan table if it is open. When editing, that table must stay
 * on the plan's row until the save, which takes the code for its where clause from there.
 */
#include "payments/ucadpgto.h"

#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "payments/GradePagamentos.h"
#include "payments/ubuscaforma.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

// A field at `onde` with its caption over it.
void comRotulo(QLineEdit* campo, const QRect& onde, const QString& rotulo)
{
    campo->setGeometry(onde);
    ui::captionAbove(*campo, rotulo, 120);
}

} // namespace

// The window flags give a title bar without a close button, so the dialog is left through its two
// buttons or ESC. The fields get their values later, in Abrir.
Tfrmcadpgto::Tfrmcadpgto(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(S("frmcadpgto"));
    setWindowTitle(QStringLiteral("Cadastramento de Formas de Pagamento"));
    setFixedSize(520, 400);
    edtdescricao = ui::textField(this, "edtdescricao", {.maxLength = 30});
    comRotulo(edtdescricao, {15, 34, 300, 28}, QStringLiteral("Descrição"));
    edtqtde = ui::codeField(this, "edtqtde", 0, {.width = 80});
    comRotulo(edtqtde, {330, 34, 80, 28}, QStringLiteral("Qtde de Parcelas"));
    edtjuros = ui::textField(this, "edtjuros", {.alignRight = true});
    comRotulo(edtjuros, {420, 34, 85, 28}, QStringLiteral("Encargos (Juros)%"));

    paginas = new QTabWidget(this);
    paginas->setObjectName(S("paginas"));
    paginas->setGeometry(15, 80, 490, 250);
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it
    // and its fields.
    auto* prazos = new QWidget;
    edtpartida = ui::codeField(prazos, "edtpartida", 0, {.width = 120});
    comRotulo(edtpartida, {15, 40, 120, 28}, QStringLiteral("Primeira parcela (dias)"));
    edtperiodo = ui::codeField(prazos, "edtperiodo", 0, {.width = 120});
    comRotulo(edtperiodo, {15, 100, 120, 28}, QStringLiteral("Período entre parcelas (dias)"));
    // The order of the two addTab calls is part of the stored data: the page index is saved as
    // `tipo`, so this page is 0 and the monthly one is 1. Swapping them would change the meaning
    // of existing plans.
    paginas->addTab(prazos, QStringLiteral("Usar prazos"));
    auto* mensal = new QWidget;
    auto* lf = new QLabel(QStringLiteral("Forma de pagamento das parcelas"), mensal);
    lf->setGeometry(15, 12, 300, 18);
    cbformas = new QComboBox(mensal);
    cbformas->setObjectName(S("cbformas"));
    cbformas->setGeometry(15, 32, 250, 28);
    edtvencimento = ui::codeField(mensal, "edtvencimento", 2, {.width = 60});
    comRotulo(edtvencimento, {280, 32, 60, 28}, QStringLiteral("Dia do vencimento"));
    cbentrada = new QCheckBox(QStringLiteral("Com entrada"), mensal);
    cbentrada->setObjectName(S("cbentrada"));
    cbentrada->setGeometry(15, 76, 200, 24);
    // The two radio buttons exclude each other because they share the parent `mensal`; checking
    // one is enough to clear the other.
    rbmescorrente = new QRadioButton(QStringLiteral("Mês corrente"), mensal);
    rbmescorrente->setObjectName(S("rbmescorrente"));
    rbmescorrente->setGeometry(15, 112, 200, 24);
    rbmessubsequente = new QRadioButton(QStringLiteral("Mês subsequente"), mensal);
    rbmessubsequente->setObjectName(S("rbmessubsequente"));
    rbmessubsequente->setGeometry(15, 140, 200, 24);
    paginas->addTab(mensal, QStringLiteral("Periódico mensal"));

    btsalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalvar->setObjectName(S("btsalvar"));
    btsalvar->setGeometry(15, 345, 150, 40);
    btcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btcancelar->setObjectName(S("btcancelar"));
    btcancelar->setGeometry(175, 345, 150, 40);
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Enter/Down next, Up previous, ESC cancels; the description takes no
    // double quote; leaving any field rewrites the interest as money.
    for (QLineEdit* e : {edtdescricao, edtqtde, edtjuros, edtpartida, edtperiodo, edtvencimento}) {
        EditKeys::Options o;
        o.arrows = true;
        o.dropped = e == edtdescricao ? S("\"") : QString();
        EditKeys::install(e, btcancelar, o);
        // editingFinished fires on Enter and on loss of focus, so the interest is put in money
        // format whichever of the six fields is left.
        connect(e, &QLineEdit::editingFinished, this,
                [this] { edtjuros->setText(TextoDinheiro(TextoParaValor(edtjuros->text()))); });
    }
    // Limits typing to digits, dots and commas, so no sign or percent mark gets in. The empty text
    // is accepted too.
    edtjuros->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9.,]*")), edtjuros));
}

void Tfrmcadpgto::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    Abrir();
}

// Runs its body once per dialog. Qt can send further show events, for instance when a minimized
// window is restored, and filling the fields again would wipe out what was typed.
void Tfrmcadpgto::Abrir()
{
    if (aberto_)
        return;
    aberto_ = true;
    cbformas->clear();
    // The list holds descriptions only, with no code attached; loading and saving both translate
    // between code and description with a query.
    for (const Row& r : dm().dbdados.Select(S("select descricao from formas order by codigo")).rows)
        cbformas->addItem(r.value(0).toString());
    if (novo) {
        edtdescricao->clear();
        edtqtde->setText(S("1"));
        edtperiodo->setText(S("0"));
        edtpartida->setText(S("0"));
        edtjuros->setText(TextoDinheiro(0));
        paginas->setCurrentIndex(0);
        cbformas->setCurrentIndex(-1);
        // 99 is also what the save writes for a day outside 1 to 31, so an untouched new plan
        // keeps this value.
        edtvencimento->setText(S("99"));
        cbentrada->setChecked(false);
        rbmescorrente->setChecked(true);
    } else {
        // Editing needs the plan table open on the wanted row, since every field below is taken
        // from its current record.
        DataSet& t = TabelaParcelamentos();
        edtdescricao->setText(t.FieldByName(S("descricao")).AsString());
        edtqtde->setText(t.FieldByName(S("parcelas")).AsString());
        edtperiodo->setText(t.FieldByName(S("periodo")).AsString());
        edtpartida->setText(t.FieldByName(S("partida")).AsString());
        edtjuros->setText(TextoDinheiro(t.FieldByName(S("juro")).AsFloat()));
        // Any `tipo` other than 1 opens the day-interval page.
        paginas->setCurrentIndex(t.FieldByName(S("tipo")).AsInteger() == 1 ? 1 : 0);
        // The plan stores the form's code, so its description is fetched and then searched in the
        // list. When the text is not there, findText gives -1 and the combo shows no choice.
        cbformas->setCurrentIndex(cbformas->findText(
            dm().dbdados
                .SelectValue(S("select descricao from formas where codigo=?"), {t.FieldByName(S("forma")).Value()})
                .toString()));
        edtvencimento->setText(t.FieldByName(S("vencimento_dia")).AsString());
        // For `inicio_parcelamento_mes_atual`, 1 means the following month and any other value the
        // current one; btsalvarClick writes the same coding.
        cbentrada->setChecked(t.FieldByName(S("com_entrada")).AsBoolean());
        (t.FieldByName(S("inicio_parcelamento_mes_atual")).AsInteger() == 1 ? rbmessubsequente : rbmescorrente)
            ->setChecked(true);
    }
    edtdescricao->setFocus();
}

void Tfrmcadpgto::btsalvarClick()
{
    // Blank numbers get the same defaults as a new plan, before the values are collected below.
    if (edtqtde->text().isEmpty())
        edtqtde->setText(S("1"));
    if (edtperiodo->text().isEmpty())
        edtperiodo->setText(S("0"));
    if (edtpartida->text().isEmpty())
        edtpartida->setText(S("0"));
    // toInt gives 0 for an empty text, so a blank day fails the range test just as 45 does, and
    // both are saved as 99. A day such as 10 stays as typed.
    const int dia = edtvencimento->text().toInt();
    if (dia < 1 || dia > 31)
        edtvencimento->setText(S("99"));
    Database& banco = dm().dbdados;
    const int forma =
        banco.SelectValue(S("select codigo from formas where descricao=?"), {cbformas->currentText()}).toInt();
    // The order must match `colunas` and the set list of the update, because the parameters are
    // bound by position. Both pages are saved whichever is in front; `tipo` records the front one.
    const QVariantList valores{edtdescricao->text(),
                               edtqtde->text().toInt(),
                               TextoParaValor(edtjuros->text()),
                               edtperiodo->text().toInt(),
                               edtpartida->text().toInt(),
                               paginas->currentIndex(),
                               forma,
                               edtvencimento->text().toInt(),
                               cbentrada->isChecked(),
                               rbmessubsequente->isChecked() ? 1 : 0};
    const QString colunas = S("descricao,parcelas,juro,periodo,partida,tipo,forma,vencimento_dia,com_entrada,"
                              "inicio_parcelamento_mes_atual");
    Transaction tr(banco);
    if (novo) {
        banco.Exec(S("insert into desdobra (%1) values (?,?,?,?,?,?,?,?,?,?)").arg(colunas), SqlParams(valores));
    } else {
        // The code goes in last, as the eleventh parameter, to meet the `where codigo=?` at the
        // end of the update.
        QVariantList comCodigo = valores;
        comCodigo << TabelaParcelamentos().FieldByName(S("codigo")).Value();
        banco.Exec(S("update desdobra set descricao=?,parcelas=?,juro=?,periodo=?,partida=?,tipo=?,forma=?,"
                     "vencimento_dia=?,com_entrada=?,inicio_parcelamento_mes_atual=? where codigo=?"),
                   SqlParams(comCodigo));
    }
    // An exception from Exec leaves before this commit, so neither the refresh nor accept() runs
    // after a failed write.
    tr.commit();
    if (TabelaParcelamentos().Active())
        TabelaParcelamentos().Refresh();
    accept();
}

// A new dialog is built for each call, so Abrir always starts with `aberto_` false. Cancelling
// ends in reject and gives false.
bool EditarParcelamento(bool novo)
{
    Tfrmcadpgto form(ModalDialogs::mainWindow());
    form.novo = novo;
    return ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted;
}
