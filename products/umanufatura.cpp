/*
 * Builds one product in stock out of the items rung up in the sale in progress, or breaks that
 * product back into them. A lookup by text or the picker leaves `tblprod` on a product, and
 * mostraProduto copies it into the form and into codigo_produto. Both run buttons go through
 * confirma and the member ExecutaManufatura to the free function of the same name. That one reads
 * the items from the local database, turns them into statements through movimento and runs them on
 * the shared database. Clearing the sale comes last, after the commit.
 */
#include "products/umanufatura.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/ubuscaprod.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <exception>

namespace {

// The stock statements of one movement: a package moves its contained
// product by the quantity times its content.
void movimento(QStringList& script, qint64 codigo, double qtde, bool entrada)
{
    // A code with a row in prod1 hands the movement over to the product it contains: with a
    // content of 12, a quantity of 2 moves 24 of the contained code, and the package's own stock
    // stays as it was. Without a row, code and quantity go on unchanged.
    const RowSet p =
        dm().dbdados.Select(QStringLiteral("select codigo_da_composicao,qtde from prod1 where codigo=?"), {codigo});
    if (!p.rows.empty()) {
        codigo = p.rows.front().value(0).toLongLong();
        qtde *= p.rows.front().value(1).toDouble();
    }
    const QString c = SqlLiteral::integer(codigo);
    // In SQL null plus or minus a number is still null, so a product without a stock value is set
    // to 0 first. In the other order the movement would be lost and the stock would end at 0.
    script << QStringLiteral("update produtos set qtde=0 where codigo=%1 and qtde is null;").arg(c)
           << QStringLiteral("update produtos set qtde=qtde%1%2 where codigo=%3;")
                  .arg(entrada ? QStringLiteral("+") : QStringLiteral("-"), ValorParaSQL(qtde), c);
}

} // namespace

int ExecutaManufatura(int tipo, int produto, double qtde)
{
    const RowSet itens =
        dm().dblocal.Select(QStringLiteral("select codigo,qtde from vendanfce order by item_na_venda"));
    const int numero = static_cast<int>(ProximoMovimento());
    QStringList script;
    // The flags here and in the loop are opposites, so product and items move in opposite
    // directions. With tipo 0, a quantity of 2 and one item of 3 units, neither of them a package,
    // the product gains 2 and the item's product loses 3; with tipo 1 the product loses 2 and the
    // item's product gains 3.
    movimento(script, produto, qtde, tipo == 0);
    for (const Row& i : itens.rows)
        movimento(script, i.value(0).toLongLong(), i.value(1).toDouble(), tipo != 0);
    // The clock is read once, so the stored date and hour belong to the same instant even around
    // midnight.
    const QDateTime agora = Clock::now();
    script << QStringLiteral("insert into manufatura(numero,data,hora,codigo,qtde,tipo) values(%1,%2,%3,%4,%5,%6);")
                  .arg(SqlLiteral::integer(numero), SqlLiteral::date(agora.date()), SqlLiteral::time(agora.time()),
                       SqlLiteral::integer(produto), ValorParaSQL(qtde), SqlLiteral::integer(tipo));
    for (const Row& i : itens.rows)
        script << QStringLiteral("insert into manufatura1(numero,codigo,qtde) values(%1,%2,%3);")
                      .arg(SqlLiteral::integer(numero), SqlLiteral::integer(i.value(0).toLongLong()),
                           ValorParaSQL(i.value(1).toDouble()));
    {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        for (const QString& s : script)
            banco.Exec(s);
        // An exception from Exec leaves the block before this line and also skips
        // LimparVendaAtual, which is why the clearing has to stay below the commit.
        tx.commit();
    }
    LimparVendaAtual();
    return numero;
}

Tfrmmanufatura::Tfrmmanufatura(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmmanufatura", QStringLiteral("Manufatura de produtos"),
                QStringLiteral("MANUFATURA / DESMONTE"), QSize(820, 620));
    auto texto = [this](const QString& t, QRect onde, bool negrito = false) {
        auto* l = new QLabel(t, this);
        l->setGeometry(onde);
        if (negrito)
            Realce(*l, ui::Tone::Navy);
        return l;
    };
    texto(QStringLiteral("Produtos que serão utilizados no processo"), {16, 44, 500, 20}, true);
    dbgridprod = new QTableView(this);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    dbgridprod->setGeometry(16, 66, 788, 240);
    MostraNaGrade(*dbgridprod, tblvenda(), {{"qtde", "Qtde"}, {"descricao", "Descrição"}, {"un", "UN"}},
                  QStringLiteral("descricao"));
    dbgridprod->installEventFilter(this);
    texto(QStringLiteral("Para a produção/desmonte de:"), {16, 316, 500, 20}, true);
    edtref = ui::captionedField(this, "edtref", QStringLiteral("Produto"), {16, 338, 200, 46}, {.maxLength = 20}, 8);
    btbuscaprod = CriaBotao(this, "btbuscaprod", QStringLiteral("..."), {220, 356, 34, 28});
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição do produto"), {264, 338, 420, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtun =
        ui::captionedField(this, "edtun", QStringLiteral("UN"), {694, 338, 60, 46}, {.access = ui::Access::Shown}, 8);
    edtqtde = ui::captionedField(this, "edtqtde", QStringLiteral("Qtde"), {16, 392, 130, 46}, {.maxLength = 14}, 8);
    edtqtde->setAlignment(Qt::AlignRight);
    texto(QStringLiteral("Na execução de manufatura, a lista de produtos será subtraída do estoque\n"
                         "transformando-se em um único produto informado como resultante."),
          {16, 448, 788, 40});
    texto(QStringLiteral("Na execução de um demonte o produto selecionado será subtraído do estoque\n"
                         "para a entrada dos produtos da lista."),
          {16, 494, 788, 40});
    btok = CriaBotao(this, "btok", QStringLiteral("Manufaturar"), {16, 562, 180, 42});
    btdesmontar = CriaBotao(this, "btdesmontar", QStringLiteral("Desmontar KIT/Embalagem"), {204, 562, 220, 42});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {654, 562, 150, 42});

    EditKeys::Options setas;
    setas.arrows = true;
    EditKeys::install(edtref, btcancelar, setas);
    EditKeys::install(edtqtde, btcancelar, setas);
    FiltroTeclas::maiusculas(edtref);
    FiltroTeclas::valor(edtqtde);
    // Qt calls the filter installed last first, so this loop must stay below the EditKeys calls
    // for Enter to reach eventFilter before them.
    for (QLineEdit* e : {edtref, edtqtde})
        e->installEventFilter(this); // after EditKeys: this filter sees the keys first
    setTabOrder(edtref, edtqtde);

    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btdesmontar, &QPushButton::clicked, this, [this] { btdesmontarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, [this] { btcancelarClick(); });
    connect(btbuscaprod, &QPushButton::clicked, this, [this] { btbuscaprodClick(); });
}

void Tfrmmanufatura::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtref->setFocus();
}

// Reads the row `tblprod` stands on, so the caller must have found a product first. It is the one
// place in this code that sets codigo_produto, which confirma tests for empty.
void Tfrmmanufatura::mostraProduto()
{
    DataSet& p = tblprod();
    codigo_produto = p.FieldByName(QStringLiteral("codigo")).AsString();
    edtref->setText(p.FieldByName(QStringLiteral("ref")).AsString());
    edtdescricao->setText(p.FieldByName(QStringLiteral("descricao")).AsString());
    edtun->setText(p.FieldByName(QStringLiteral("un")).AsString());
    // Each newly chosen product starts again at a quantity of 1, selected so that the first key
    // typed replaces it.
    edtqtde->setText(FormataValor(1).trimmed());
    edtqtde->setFocus();
    edtqtde->selectAll();
}

void Tfrmmanufatura::edtrefEnter()
{
    // An empty box opens the picker with a filter, while a text goes to LocalizaProduto. A picker
    // closed without a choice therefore ends in the same message as a text that is not found; the
    // "..." button passes no filter and stays silent in that case.
    const QString texto = edtref->text().trimmed();
    const bool achou =
        texto.isEmpty() ? BuscarProduto(QStringLiteral("ativo<>true")).has_value() : LocalizaProduto(texto);
    if (achou) {
        mostraProduto();
        return;
    }
    Aviso(QStringLiteral("O cadastro solicitado não foi encontrado !"));
    edtref->setFocus();
    edtref->selectAll();
}

void Tfrmmanufatura::btbuscaprodClick()
{
    if (BuscarProduto())
        mostraProduto();
}

void Tfrmmanufatura::confirma(int tipo, const QString& pergunta)
{
    // The question comes first, then the check of product and quantity, then the right, so an
    // incomplete form never gets as far as the access check. Zero and negative quantities are
    // refused here, because the functions below do not test them again.
    if (!MostraAlerta(pergunta, 1))
        return;
    if (codigo_produto.isEmpty() || TextoParaValor(edtqtde->text()) <= 0) {
        Aviso(QStringLiteral("Não é possível finalizar esta operação. Falta dados !"));
        edtqtde->setFocus();
        return;
    }
    // Stock moves only with the stock right.
    if (!AcessoOuRecusa(50, QStringLiteral("Operador não autorizado para efetuar a operação !")))
        return;
    // The dialog closes only after a successful run; after a failure it stays open with product
    // and quantity still filled in, ready for another try.
    if (ExecutaManufatura(tipo))
        accept();
}

void Tfrmmanufatura::btokClick()
{
    confirma(0, QStringLiteral("Os produtos selecionados serão manufaturados para a unidade selecionada ?!"));
}

void Tfrmmanufatura::btdesmontarClick()
{
    confirma(1, QStringLiteral("O produto selecionado será demontado para a lista de produtos ?!"));
}

void Tfrmmanufatura::btcancelarClick() { reject(); }

bool Tfrmmanufatura::ExecutaManufatura(int tipo)
{
    // The leading :: picks the free function; without it the one-argument member would hide it and
    // the call would not compile. Exceptions stop here because this runs inside Qt's event
    // handling, which they must not cross.
    try {
        ::ExecutaManufatura(tipo, codigo_produto.toInt(), TextoParaValor(edtqtde->text()));
        return true;
    } catch (const std::exception& e) {
        // Nothing of the run was written; the sale stays as it was.
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
}

bool Tfrmmanufatura::eventFilter(QObject* watched, QEvent* event)
{
    // The grid only shows the items, so focus that lands on it is sent on to the product box.
    if (watched == dbgridprod && event->type() == QEvent::FocusIn) {
        edtref->setFocus();
        return false;
    }
    if (watched == edtqtde && event->type() == QEvent::FocusOut)
        edtqtde->setText(FormataTextoValor(edtqtde->text()).trimmed());
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == edtref) {
                edtrefEnter();
                return true;
            }
            if (watched == edtqtde) {
                // Enter arrives while the box still has the focus, so the FocusOut formatting
                // above has not run yet and is done here before the value is read. Enter starts
                // the manufacture; a dismantling has to be started with its own button. Returning
                // true keeps the key from the filters installed earlier.
                edtqtde->setText(FormataTextoValor(edtqtde->text()).trimmed());
                btokClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ManufaturarProdutos()
{
    // The form lives on the stack, so it and its child widgets are destroyed when the modal loop
    // returns.
    Tfrmmanufatura form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
