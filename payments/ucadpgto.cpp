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

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

QLineEdit* campo(QWidget* pai, const char* nome, const QString& rotulo, const QRect& onde)
{
    auto* l = new QLabel(rotulo, pai);
    l->setGeometry(onde.x(), onde.y() - 20, onde.width() + 120, 18);
    auto* e = new QLineEdit(pai);
    e->setObjectName(S(nome));
    e->setGeometry(onde);
    return e;
}

QLineEdit* numerico(QWidget* pai, const char* nome, const QString& rotulo, const QRect& onde, int tamanho = 0)
{
    QLineEdit* e = campo(pai, nome, rotulo, onde);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]*")), e));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

} // namespace

Tfrmcadpgto::Tfrmcadpgto(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(S("frmcadpgto"));
    setWindowTitle(QStringLiteral("Cadastramento de Formas de Pagamento"));
    setFixedSize(520, 400);
    edtdescricao = campo(this, "edtdescricao", QStringLiteral("Descrição"), {15, 34, 300, 28});
    edtdescricao->setMaxLength(30);
    edtqtde = numerico(this, "edtqtde", QStringLiteral("Qtde de Parcelas"), {330, 34, 80, 28});
    edtjuros = campo(this, "edtjuros", QStringLiteral("Encargos (Juros)%"), {420, 34, 85, 28});
    edtjuros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    paginas = new QTabWidget(this);
    paginas->setObjectName(S("paginas"));
    paginas->setGeometry(15, 80, 490, 250);
    auto* prazos = new QWidget;
    edtpartida = numerico(prazos, "edtpartida", QStringLiteral("Primeira parcela (dias)"), {15, 40, 120, 28});
    edtperiodo = numerico(prazos, "edtperiodo", QStringLiteral("Período entre parcelas (dias)"), {15, 100, 120, 28});
    paginas->addTab(prazos, QStringLiteral("Usar prazos"));
    auto* mensal = new QWidget;
    auto* lf = new QLabel(QStringLiteral("Forma de pagamento das parcelas"), mensal);
    lf->setGeometry(15, 12, 300, 18);
    cbformas = new QComboBox(mensal);
    cbformas->setObjectName(S("cbformas"));
    cbformas->setGeometry(15, 32, 250, 28);
    edtvencimento = numerico(mensal, "edtvencimento", QStringLiteral("Dia do vencimento"), {280, 32, 60, 28}, 2);
    cbentrada = new QCheckBox(QStringLiteral("Com entrada"), mensal);
    cbentrada->setObjectName(S("cbentrada"));
    cbentrada->setGeometry(15, 76, 200, 24);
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
        connect(e, &QLineEdit::editingFinished, this,
                [this] { edtjuros->setText(TextoDinheiro(TextoParaValor(edtjuros->text()))); });
    }
    edtjuros->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9.,]*")), edtjuros));
}

void Tfrmcadpgto::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    Abrir();
}

void Tfrmcadpgto::Abrir()
{
    if (aberto_)
        return;
    aberto_ = true;
    cbformas->clear();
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
        edtvencimento->setText(S("99"));
        cbentrada->setChecked(false);
        rbmescorrente->setChecked(true);
    } else {
        DataSet& t = TabelaParcelamentos();
        edtdescricao->setText(t.FieldByName(S("descricao")).AsString());
        edtqtde->setText(t.FieldByName(S("parcelas")).AsString());
        edtperiodo->setText(t.FieldByName(S("periodo")).AsString());
        edtpartida->setText(t.FieldByName(S("partida")).AsString());
        edtjuros->setText(TextoDinheiro(t.FieldByName(S("juro")).AsFloat()));
        paginas->setCurrentIndex(t.FieldByName(S("tipo")).AsInteger() == 1 ? 1 : 0);
        cbformas->setCurrentIndex(cbformas->findText(
            dm().dbdados
                .SelectValue(S("select descricao from formas where codigo=?"), {t.FieldByName(S("forma")).Value()})
                .toString()));
        edtvencimento->setText(t.FieldByName(S("vencimento_dia")).AsString());
        cbentrada->setChecked(t.FieldByName(S("com_entrada")).AsBoolean());
        (t.FieldByName(S("inicio_parcelamento_mes_atual")).AsInteger() == 1 ? rbmessubsequente : rbmescorrente)
            ->setChecked(true);
    }
    edtdescricao->setFocus();
}

void Tfrmcadpgto::btsalvarClick()
{
    if (edtqtde->text().isEmpty())
        edtqtde->setText(S("1"));
    if (edtperiodo->text().isEmpty())
        edtperiodo->setText(S("0"));
    if (edtpartida->text().isEmpty())
        edtpartida->setText(S("0"));
    const int dia = edtvencimento->text().toInt();
    if (dia < 1 || dia > 31)
        edtvencimento->setText(S("99"));
    Database& banco = dm().dbdados;
    const int forma =
        banco.SelectValue(S("select codigo from formas where descricao=?"), {cbformas->currentText()}).toInt();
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
        QVariantList comCodigo = valores;
        comCodigo << TabelaParcelamentos().FieldByName(S("codigo")).Value();
        banco.Exec(S("update desdobra set descricao=?,parcelas=?,juro=?,periodo=?,partida=?,tipo=?,forma=?,"
                     "vencimento_dia=?,com_entrada=?,inicio_parcelamento_mes_atual=? where codigo=?"),
                   SqlParams(comCodigo));
    }
    tr.commit();
    if (TabelaParcelamentos().Active())
        TabelaParcelamentos().Refresh();
    accept();
}

bool EditarParcelamento(bool novo)
{
    Tfrmcadpgto form(ModalDialogs::mainWindow());
    form.novo = novo;
    return ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted;
}
