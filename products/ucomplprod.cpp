/*
 * Shows the add-on catalogue beside the add-ons already linked to one product and moves links
 * between the two. The product is the row `tblprod` stands on, so the caller must position it
 * before opening the dialog. FormActivate reopens both data sets on the first show, and from then
 * on each grid displays one of them while the button and key handlers work on its current row.
 * Linking adds a `prod3` row, unlinking deletes one, and both go through SalvaEmTransacao.
 */
#include "products/ucomplprod.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ubuscacomplementos.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/SalvaEmTransacao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Pairs of field name and heading, used for both grids, so a field added here has to exist in
// `tblcomplementos` and in `tblprod3` alike.
const std::vector<std::pair<QString, QString>> kColunasComplemento{
    {"atalho", "Atalho"}, {"descricao", "Descrição"}, {"valor", "Valor R$"}};

} // namespace

Tfrmcomplprod::Tfrmcomplprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmcomplprod", QStringLiteral("Editor de complementos"),
                QStringLiteral("Complementos do produto"), QSize(900, 560));
    lbproduto = new QLabel(this);
    lbproduto->setObjectName(QStringLiteral("lbproduto"));
    lbproduto->setGeometry(16, 44, 868, 26);
    lbproduto->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: navy"));
    auto rotulo = [this](const QString& texto, int x) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(x, 78, 380, 20);
        return l;
    };
    rotulo(QStringLiteral("Complementos cadastrados"), 16);
    rotulo(QStringLiteral("Complementos do produto"), 498);
    dbgridcadcomplemento = new QTableView(this);
    dbgridcadcomplemento->setObjectName(QStringLiteral("dbgridcadcomplemento"));
    dbgridcadcomplemento->setGeometry(16, 100, 386, 390);
    dbgridprod = new QTableView(this);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    dbgridprod->setGeometry(498, 100, 386, 390);
    MostraNaGrade(*dbgridcadcomplemento, tblcomplementos(), kColunasComplemento, QStringLiteral("descricao"));
    MostraNaGrade(*dbgridprod, tblprod3(), kColunasComplemento, QStringLiteral("descricao"));
    CorAoFocar(dbgridcadcomplemento);
    btcolocar =
        CriaBotao(this, "btcolocar", QStringLiteral(">>"), {412, 240, 76, 40}, QStringLiteral("Adicionar complemento"));
    bttirar =
        CriaBotao(this, "bttirar", QStringLiteral("<<"), {412, 290, 76, 40}, QStringLiteral("Excluir complemento"));
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {734, 504, 150, 42});
    for (QTableView* g : {dbgridcadcomplemento, dbgridprod})
        g->installEventFilter(this);
    connect(dbgridcadcomplemento, &QTableView::doubleClicked, this, [this] { btcolocarClick(); });
    connect(dbgridprod, &QTableView::doubleClicked, this, [this] { bttirarClick(); });
    connect(btcolocar, &QPushButton::clicked, this, [this] { btcolocarClick(); });
    connect(bttirar, &QPushButton::clicked, this, [this] { bttirarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// A dialog can receive more than one show event; `ativado_` keeps a later one from reopening the
// tables and throwing away the operator's position in the grids.
void Tfrmcomplprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

void Tfrmcomplprod::FormActivate()
{
    ativado_ = true;
    DataSet& p = tblprod();
    lbproduto->setText(p.FieldByName(QStringLiteral("ref")).AsString() + QStringLiteral(" - ")
                       + p.FieldByName(QStringLiteral("descricao")).AsString() + QStringLiteral("   R$ ")
                       + FormataValor(p.FieldByName(QStringLiteral("venda")).AsFloat()).trimmed());
    Reabre(tblprod3()).First();
    // The catalogue has to be listed whole, so a filter set on this data set earlier is switched
    // off before it is opened again; otherwise add-ons outside that filter could not be linked.
    DataSet& catalogo = tblcomplementos();
    catalogo.Close();
    catalogo.SetFiltered(false);
    Reabre(catalogo).First();
    dbgridcadcomplemento->setFocus();
}

void Tfrmcomplprod::btcolocarClick()
{
    DataSet& catalogo = tblcomplementos();
    if (!catalogo.Active() || catalogo.IsEmpty()) {
        Aviso(QStringLiteral("Nenhum complemento cadastrado !"));
        return;
    }
    const int produto = tblprod().FieldByName(QStringLiteral("codigo")).AsInteger();
    const int complemento = catalogo.FieldByName(QStringLiteral("codigo")).AsInteger();
    Database& banco = dm().dbdados;
    // The database is asked, not the grid, whether the pair exists. With product 12 and add-on 5
    // not yet linked the query gives null and the link is added; a second attempt finds 12 and
    // stops at the warning, so a pair is not linked twice from here.
    if (!banco
             .SelectValue(QStringLiteral("select codigo_produto from prod3 where codigo_produto=? and "
                                         "codigo_complemento=?"),
                          {produto, complemento})
             .isNull()) {
        Aviso(QStringLiteral("O complemento selecionado já está vinculado ao produto !"));
        return;
    }
    DataSet& links = tblprod3();
    const bool gravou = SalvaEmTransacao(
        [&] {
            links.Append();
            links.FieldByName(QStringLiteral("codigo_produto")).SetAsInteger(produto);
            links.FieldByName(QStringLiteral("codigo_complemento")).SetAsInteger(complemento);
            links.FieldByName(QStringLiteral("acao")).SetAsInteger(0);
            links.Post();
        },
        {&links});
    // Moving on only after a successful save lets the operator link several add-ons in a row by
    // repeating Enter, while a failed one stays current and can be tried again.
    if (gravou)
        catalogo.Next();
}

// Works on the current row of `tblprod3` whichever grid has the focus, and deletes only the link;
// the add-on stays in the catalogue.
void Tfrmcomplprod::bttirarClick()
{
    DataSet& links = tblprod3();
    if (!links.Active() || links.IsEmpty()) {
        Aviso(QStringLiteral("Nenhum complemento selecionado para excluir !"));
        return;
    }
    if (Pergunta(QStringLiteral("O complemento selecionado será excluído !")))
        SalvaEmTransacao([&] { links.Delete(); }, {&links});
}

// Returning true keeps a handled key from reaching the grid as well. Enter depends on the grid,
// linking from the catalogue and unlinking from the product's list, whereas Delete unlinks from
// both.
bool Tfrmcomplprod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == dbgridcadcomplemento && (enter || tecla == Qt::Key_Delete)) {
        enter ? btcolocarClick() : bttirarClick();
        return true;
    }
    if (watched == dbgridprod && (enter || tecla == Qt::Key_Delete)) {
        bttirarClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The form lives on the stack, so it is destroyed with its widgets as soon as the modal run
// returns.
void EditarComplementos()
{
    Tfrmcomplprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
