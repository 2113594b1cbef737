/*
 * Shows the lines of the running sale over the whole screen and lets the operator delete a line,
 * switch the service fee or complement a product. The grid, the current record and the deletions
 * all work on the shared tblvenda, and the fee switch is a flag of the shared terminal state, so
 * changes here are changes to the sale itself. Each action ends in atualizarTotal, which
 * recalculates the amount shown. The grid's columns are restored from a layout file when they
 * appear and written back by the destructor.
 */
#include "pos/uitens.h"

#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/ColunasVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/ui/kit/Style.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Lines with the service fee in maroon bold.
class PinturaItens : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Runs for each cell being painted and alters only that cell's style option, so the fee's look
    // follows the data without any state kept here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        DataSet& venda = tblvenda();
        // The field is looked up by name at each call because its position can differ. Without
        // such a field the index is -1 and the line is painted as usual.
        const int taxa = static_cast<int>(venda.FieldNames().indexOf(QStringLiteral("taxa_servico"), 0));
        // The grid shows the lines in the table's order (its columns only are chosen).
        if (taxa >= 0
            && venda.ValueAt(index.row(), taxa).toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, QColor(0x80, 0, 0));
        }
    }
};

} // namespace

QString Tfrmitens::ArquivoLayout() { return ProgramFolder::file(QStringLiteral("dbgriditenstouch.cnf")); }

Tfrmitens::Tfrmitens(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmitens"));
    setWindowTitle(QStringLiteral("Ver ítens"));
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    setFont(f);
    dbgridprod = new QTableView(this);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    dbgridprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridprod->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridprod->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgridprod->verticalHeader()->hide();
    // A view does not take ownership of its delegate, so the grid is given as parent to have it
    // deleted together with it.
    dbgridprod->setItemDelegate(new PinturaItens(dbgridprod));
    dbgridprod->installEventFilter(this);
    // The buttons take no focus, so the grid keeps the keyboard and its Delete and ESC still reach
    // eventFilter after a click.
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(250, 80);
        return b;
    };
    btapagar = botao("btapagar", QStringLiteral("APAGAR"));
    bt10p = botao("bt10p", QStringLiteral("Adicionar Taxa 10%"));
    btcomplementos = botao("btcomplementos", QStringLiteral("Complementos"));
    btvoltar = botao("btvoltar", QStringLiteral("VOLTAR"));
    connect(btapagar, &QPushButton::clicked, this, &Tfrmitens::btapagarClick);
    connect(bt10p, &QPushButton::clicked, this, &Tfrmitens::bt10pClick);
    connect(btcomplementos, &QPushButton::clicked, this, &Tfrmitens::btcomplementosClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::accept);
    pntotal = new QFrame(this);
    pntotal->setObjectName(QStringLiteral("pntotal"));
    ui::setRole(*pntotal, ui::Role::Footer);
    lbtotal = new QLabel(QStringLiteral("Total R$"), pntotal);
    lbtaxa_servicos = new QLabel(pntotal);
    lbtaxa_servicos->setObjectName(QStringLiteral("lbtaxa_servicos"));
    edttotal = new QLineEdit(pntotal);
    edttotal->setObjectName(QStringLiteral("edttotal"));
    edttotal->setReadOnly(true);
    edttotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setRole(*edttotal, ui::Role::Display);
    QFont grande = f;
    grande.setPointSize(28);
    edttotal->setFont(grande);

    DataSet& venda = tblvenda();
    // The dialog can be created before anything opened the sale. The fields have to exist before
    // FormatarCamposVenda and the model use them.
    if (!venda.Active())
        venda.Open();
    FormatarCamposVenda(venda);
    modelo_ = new GradeColunas(&venda, ColunasDaGradeVenda(), this);
    // The callback is set before mostraEm connects the grid, so that it is in place when the
    // columns arrive. It gives the default widths first, and a saved layout, if there is one, then
    // overrides them.
    modelo_->aoTerColunas = [](QTableView& grade) {
        for (const ColunaVenda& c : ColunasVenda())
            GradeColunas::largura(grade, c.legenda, c.largura);
        if (QFile::exists(ArquivoLayout()))
            GridLayoutFile::apply(grade, GridLayoutFile::read(ArquivoLayout()));
    };
    modelo_->mostraEm(*dbgridprod);
    // Without a border, over the whole screen: the items, their buttons and
    // the total are what the touch operator reads here.
    setWindowFlag(Qt::FramelessWindowHint);
    const QScreen* tela = QGuiApplication::primaryScreen();
    // Without a known screen the window falls back to 1366 x 768.
    setGeometry(tela ? tela->availableGeometry() : QRect(0, 0, 1366, 768));
}

Tfrmitens::~Tfrmitens()
{
    // The child widgets still exist in this body, since QWidget deletes them afterwards. An empty
    // capture, from a grid that had no columns, does not overwrite the saved file.
    const QList<GridColumnLayout> colunas = GridLayoutFile::capture(*dbgridprod);
    if (!colunas.isEmpty())
        GridLayoutFile::write(ArquivoLayout(), colunas);
}

// Places everything from the window's size. At 1366 x 768 the grid is 1096 x 701 at (5, 5), the
// total's panel starts at y 711 and the buttons at x 1111, so their 250 pixels end at 1360.
void Tfrmitens::posicionar()
{
    const int w = width(), h = height();
    dbgridprod->setGeometry(5, 5, w - 270, h - 67);
    pntotal->setGeometry(5, dbgridprod->geometry().bottom() + 6, dbgridprod->width(), 52);
    // Laid out from right to left: each place depends on the one before. In a panel of 1096 the
    // total starts at 786, its caption at 656, and the fee text gets the 636 pixels left.
    edttotal->setGeometry(pntotal->width() - 10 - 300, 4, 300, 44);
    lbtotal->setGeometry(edttotal->x() - 10 - 120, 4, 120, 44);
    lbtaxa_servicos->setGeometry(10, 4, lbtotal->x() - 20, 44);
    const int x = dbgridprod->geometry().right() + 11;
    btapagar->move(x, dbgridprod->y());
    bt10p->move(x, btapagar->geometry().bottom() + 11);
    btcomplementos->move(x, btapagar->y() + btapagar->height() + bt10p->height() + 20);
    // QRect::bottom is the last pixel inside, so the + 1 makes this button end on the same row as
    // the grid.
    btvoltar->move(x, dbgridprod->geometry().bottom() - btvoltar->height() + 1);
}

// Runs at each show, so the caption and the total follow whatever changed in the sale while the
// dialog was hidden.
void Tfrmitens::FormActivate()
{
    posicionar();
    bt10p->setText(terminal().Terminal_Taxa_de_Servicos ? QStringLiteral("Retirar Taxa 10%")
                                                        : QStringLiteral("Adicionar Taxa 10%"));
    atualizarTotal(1);
    dbgridprod->setFocus();
}

// destino goes on to CalcularTotalVenda. Only with 1 is the fee text replaced; with 0 it keeps
// what it showed.
void Tfrmitens::atualizarTotal(int destino)
{
    const TotalVenda t = CalcularTotalVenda(destino);
    edttotal->setText(FormataValor(t.total));
    if (destino == 1)
        lbtaxa_servicos->setText(t.taxa_servicos);
}

// The caption names what the next press will do, so it is the opposite of the flag's state: with
// the fee on it offers to remove it.
void Tfrmitens::bt10pClick()
{
    TerminalState& s = terminal();
    s.Terminal_Taxa_de_Servicos = !s.Terminal_Taxa_de_Servicos;
    bt10p->setText(s.Terminal_Taxa_de_Servicos ? QStringLiteral("Retirar Taxa 10%")
                                               : QStringLiteral("Adicionar Taxa 10%"));
    atualizarTotal(1);
}

// The checks go from cheap to final: an empty sale, then the user's right, then the confirmation.
// The total is recalculated on each way out, also when nothing was deleted.
void Tfrmitens::btapagarClick()
{
    DataSet& venda = tblvenda();
    if (venda.IsEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não existe ítens para apagar !"), 0);
    } else if (!saleScreens().CheckAccess(5)) {
        // The same right as the sales screen's own deletion: the touch
        // screen reaches this dialog too.
        currentSound().beep();
        MostraAlerta(QStringLiteral("Usuário não autorizado a executar a operação !"), 0);
    } else {
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("O ítem selecionado será excluído da lista de venda ?!"), 1)) {
            // The dependents go first, while the line is still current: its item_na_venda is read
            // from the record that Delete then removes.
            ApagarDependentesDaLinha(venda.FieldByName(QStringLiteral("item_na_venda")).Value());
            venda.Delete();
        }
    }
    atualizarTotal(1);
}

// Only lines whose Tipo_Produto is 0 or 1 can be complemented. The test for an empty sale or no
// current record comes first because the type is read from that record.
void Tfrmitens::btcomplementosClick()
{
    DataSet& venda = tblvenda();
    if (venda.IsEmpty() || venda.RecNo() <= 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi selecionado ítem da venda para complementar !"), 0);
    } else if (const int tipo = venda.FieldByName(QStringLiteral("Tipo_Produto")).AsInteger(); tipo != 0 && tipo != 1) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O produto não pode ser complementado !!"), 0);
    } else {
        productServices().ShowAddOns(venda.FieldByName(QStringLiteral("codigo")).AsInteger());
    }
    atualizarTotal(0);
}

void Tfrmitens::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmitens::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    posicionar();
}

bool Tfrmitens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridprod && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            // ESC is taken here because QDialog would reject on it, while the return button
            // accepts. Going through click keeps one path for key, mouse and touch.
            btvoltar->click();
            return true;
        }
        if (k == Qt::Key_Delete) {
            btapagar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
