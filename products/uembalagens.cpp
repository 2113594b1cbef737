/*
 * Lists the packages that contain a given product and opens the registration of the selected one.
 * ListarEmbalagens fills the header fields and `codigo_produto` before the dialog is shown,
 * because the first showing runs the query with that code. Editing goes through the shared
 * `tblprod`, which is reopened and moved to the package first. The list is then queried again, so
 * that changed costs and prices appear.
 */
#include "products/uembalagens.h"

#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "products/JanelaProdutos.h"
#include "products/ucadprod.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {} // namespace

Tfrmembalagens::Tfrmembalagens(QWidget* parent)
    : QDialog(parent, kJanelaProduto), qrembalagens(QStringLiteral("qrembalagens"))
{
    MontaJanela(*this, "frmembalagens", S("Lista de emabalagens "), S("Cadastros para edição"), QSize(820, 470));
    qrembalagens.SetDatabase(&dm().dbdados);
    edtref = ui::captionedField(this, "edtref", S("Referência"), {16, 50, 150, 46}, {.access = ui::Access::Shown}, 8);
    edtdescricao =
        ui::captionedField(this, "edtdescricao", S("Descrição"), {176, 50, 400, 46}, {.access = ui::Access::Shown}, 8);
    edtun = ui::captionedField(this, "edtun", S("UN"), {586, 50, 60, 46}, {.access = ui::Access::Shown}, 8);
    edtcusto =
        ui::captionedField(this, "edtcusto", S("Custo R$"), {656, 50, 148, 46}, {.access = ui::Access::Shown}, 8);
    dbgridembalagens = new QTableView(this);
    dbgridembalagens->setObjectName(QStringLiteral("dbgridembalagens"));
    dbgridembalagens->setGeometry(16, 112, 788, 290);
    auto* modelo = new GradeColunas(&qrembalagens,
                                    {{"qtde", "Qtde.Embalada"},
                                     {"ref", "Referência"},
                                     {"descricao", "Descrição"},
                                     {"un", "UN"},
                                     {"custo", "Custo R$"},
                                     {"venda", "Venda R$"}},
                                    this);
    // The width is set from a callback because the columns exist only once the query has supplied
    // its fields.
    modelo->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 250); };
    modelo->mostraEm(*dbgridembalagens);
    CorAoFocar(dbgridembalagens);
    // Lets the dialog take Enter and Escape before the grid handles them.
    dbgridembalagens->installEventFilter(this);
    bteditar = CriaBotao(this, "bteditar", S("ENTER - Editar cadastro"), {496, 414, 160, 42});
    btvoltar = CriaBotao(this, "btvoltar", S("ESC - Voltar"), {664, 414, 140, 42});
    connect(bteditar, &QPushButton::clicked, this, [this] { bteditarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgridembalagens, &QTableView::doubleClicked, this, [this] { bteditarClick(); });
}

void Tfrmembalagens::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // The query runs on the first showing only; later refreshes come from bteditarClick.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    // Focus goes to the grid so that Enter edits the selected row straight away.
    dbgridembalagens->setFocus();
}

// Looks the relation up from the content side: `codigo_da_composicao` is the product received, and
// `prod1.codigo` is the package to list. The joined columns therefore describe the package, while
// `qtde` is how many units it holds. The inner join leaves out relations whose package has no
// product row.
void Tfrmembalagens::FormActivate()
{
    ativado_ = true;
    qrembalagens.Close();
    qrembalagens.SetSQL(
        QStringLiteral("select prod1.codigo,prod1.qtde,produtos.ref,produtos.descricao,produtos.un,produtos.custo,"
                       "produtos.venda from prod1 inner join produtos on produtos.codigo=prod1.codigo "
                       "where codigo_da_composicao=:produto"));
    qrembalagens.SetParam(QStringLiteral("produto"), CodigoDoTexto(codigo_produto));
    qrembalagens.Open();
    // The property on the dataset marks that LigaExibicao has been done, so another activation
    // doesn't attach it twice.
    if (!qrembalagens.property("qv_exibicao").toBool()) {
        LigaExibicao(qrembalagens, QStringLiteral("qrembalagens"));
        qrembalagens.setProperty("qv_exibicao", true);
    }
}

// Returns false when there is no row to edit or the package can't be found, true once the editor
// has been opened, whether or not anything was changed there.
bool Tfrmembalagens::bteditarClick()
{
    if (!qrembalagens.Active() || qrembalagens.IsEmpty())
        return false;
    const int codigo = qrembalagens.FieldByName(QStringLiteral("codigo")).AsInteger();
    // The filter hides deleted products, so a package marked `apagado` ends in the message below
    // instead of the editor.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString(), true);
    if (!LocalizaNaTabela(tblprod(), QStringLiteral("codigo"), codigo)) {
        Aviso(S("Não é possível editar este cadastro !"));
        return false;
    }
    EditaProduto(codigo);
    // The row number is taken before closing, since reopening loses the position. It is then
    // limited to the rows that remain: from row 3 with 2 rows left, max(3, 1) is 3 and min(3, 2)
    // selects row 2.
    const int linha = qrembalagens.RecNo();
    qrembalagens.Close();
    qrembalagens.Open();
    if (!qrembalagens.IsEmpty())
        qrembalagens.SetRecNo(qMin(qMax(linha, 1), qrembalagens.RecordCount()));
    return true;
}

// Enter edits and Escape closes, both consumed here; other keys keep their usual effect in the
// grid.
bool Tfrmembalagens::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridembalagens && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            bteditarClick();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListarEmbalagens(const QString& codigo, const QString& ref, const QString& descricao, const QString& un,
                      double custo)
{
    Tfrmembalagens form(ModalDialogs::mainWindow());
    // Set before exec: the first show event reads this code for the query.
    form.codigo_produto = codigo;
    form.edtref->setText(ref);
    form.edtdescricao->setText(descricao);
    form.edtun->setText(un);
    form.edtcusto->setText(Dinheiro(custo));
    ModalDialogs::exec(form, {form.windowTitle()});
}
