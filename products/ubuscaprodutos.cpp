/*
 * Searches products through a grid on the shared table `tblprodutos`, and also resolves a typed
 * field to a product code. The dialog keeps no answer: btokClick leaves the table on the chosen
 * row and btvoltarClick filters it to nothing, and PesquisaProdutos reads the result from there.
 * ProdutoDoCampo opens the dialog only for a blank field and otherwise looks the text up directly.
 * After a cancel the table stays filtered until something such as RestauraPesquisaProdutos reopens
 * it.
 */
#include "products/ubuscaprodutos.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "pos/ItemVenda.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kBase = QStringLiteral("apagado<>true");
// Serves both as the filter that shows no product and as the mark by which PesquisaProdutos
// recognises a cancel already done.
const QString kNenhum = QStringLiteral("apagado<>true and codigo=-999999");

} // namespace

const QString Tfrmbuscaprodutos::kLayoutLido = QStringLiteral("gridbuscaprodnfe.cnf");
const QString Tfrmbuscaprodutos::kLayoutGravado = QStringLiteral("gridbuscaprodnfce.cnf");

Tfrmbuscaprodutos::Tfrmbuscaprodutos(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscaprodutos"), QStringLiteral("Pesquisa em produtos"),
                      QStringLiteral("Pesquisa no cadastro de produtos"), true, QSize(1000, 600))
{
    lbbusca->setText(QStringLiteral("Procurar por"));
    rgp = new RadioGroup(QStringLiteral("Ordenação"),
                         {QStringLiteral("F8 - Descrição"), QStringLiteral("F7 - Referência"),
                          QStringLiteral("F9 - Marca / Fabricante")},
                         this, 3);
    rgp->setObjectName(QStringLiteral("rgp"));
    rgp->setGeometry(12, height() - 58, 480, 50);
    rgp->setFocusPolicy(Qt::NoFocus);
    // Set before the signal is connected, so the initial ordering does not call rgpClick.
    rgp->setItemIndex(0);
    criaGrade(tblprodutos(), {{"qtde", "Qtde"},
                              {"ref", "Referência"},
                              {"descricao", "Descrição da aplicação do produto"},
                              {"venda", "Preço R$"},
                              {"marca", "Fábrica/Marca"},
                              {"barra", "Cod. Barras"},
                              {"ncm", "NCM"}});
    buscaPelaGrade(255);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
    connect(rgp, &RadioGroup::itemIndexChanged, this, [this] { rgpClick(); });
    if (QFile::exists(ProgramFolder::file(kLayoutLido)))
        layout_ = GridLayoutFile::read(ProgramFolder::file(kLayoutLido));
}

// Saves the layout if the form goes away without done; `fechado_` prevents a second write.
Tfrmbuscaprodutos::~Tfrmbuscaprodutos() { FormClose(); }

QString Tfrmbuscaprodutos::indice() const
{
    switch (rgp->itemIndex()) {
    case 1: return QStringLiteral("ref");
    case 2: return QStringLiteral("marca");
    default: return QStringLiteral("descricao");
    }
}

void Tfrmbuscaprodutos::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

// Runs once per form, at the first show. The index and filter are set while the table is closed,
// and the saved layout is applied last, when the opened table has given the grid its columns.
void Tfrmbuscaprodutos::FormActivate()
{
    ativado_ = true;
    DataSet& t = tblprodutos();
    t.Close();
    t.SetIndexName(indice());
    t.SetFilter(kBase);
    t.SetFiltered(true);
    t.Open();
    t.First();
    GridLayoutFile::apply(*dbgrid, layout_);
}

// Ignored until FormActivate has taken over the table, which picks up the ordering by itself.
// Afterwards only the index changes; the search text is not looked up again until it is edited.
void Tfrmbuscaprodutos::rgpClick()
{
    if (!ativado_)
        return;
    tblprodutos().SetIndexName(indice());
}

// The column searched follows the ordering: with F7 chosen the text is looked up in `ref`, with F9
// in `marca`.
void Tfrmbuscaprodutos::edtbuscaChange()
{
    PesquisaIncremental(tblprodutos(), edtbusca->text(), kBase, QStringList{indice()}, {QStringLiteral("descricao")});
}

bool Tfrmbuscaprodutos::teclaDaGrade(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_F8: rgp->setItemIndex(0); return true;
    case Qt::Key_F7: rgp->setItemIndex(1); return true;
    case Qt::Key_F9: rgp->setItemIndex(2); return true;
    case Qt::Key_F12: edtbusca->clear(); return true;
    default: return false;
    }
}

// Nothing is stored here, not even for an empty grid; PesquisaProdutos checks the table after the
// dialog has closed.
void Tfrmbuscaprodutos::btokClick() { accept(); }

void Tfrmbuscaprodutos::btvoltarClick()
{
    DataSet& t = tblprodutos();
    t.Close();
    t.SetFilter(kNenhum);
    t.SetFiltered(true);
    t.Open();
    reject();
}

// accept and reject both end here, so the layout is saved after a cancel as well.
void Tfrmbuscaprodutos::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void Tfrmbuscaprodutos::FormClose()
{
    // A form that was never shown has no layout worth saving, and one already closed has saved it.
    if (fechado_ || !ativado_)
        return;
    fechado_ = true;
    GridLayoutFile::write(ProgramFolder::file(kLayoutGravado), GridLayoutFile::capture(*dbgrid));
    LiberaMemoria();
}

// Blank text opens the search dialog. Any other text is trimmed and looked up; a hit leaves
// `tblprodutos` on the product, whose `codigo` is returned, and a miss returns no value without
// opening the dialog.
std::optional<int> ProdutoDoCampo(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return PesquisaProdutos();
    if (LocalizarProdutoBarraRef(texto.trimmed()))
        return tblprodutos().FieldByName(QStringLiteral("codigo")).AsInteger();
    return std::nullopt;
}

void RestauraPesquisaProdutos() { AbreTabela(tblprodutos(), kBase, QString()); }

std::optional<int> PesquisaProdutos()
{
    Tfrmbuscaprodutos form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    DataSet& t = tblprodutos();
    if (form.result() != QDialog::Accepted) {
        // A responder that left the form open cancels it, as ESC would.
        if (t.Filter() != kNenhum)
            form.btvoltarClick();
        return std::nullopt;
    }
    // An accepted dialog can still have no product, for instance when the table holds no rows, so
    // the row is checked before its code is read.
    if (!t.Active() || t.IsEmpty())
        return std::nullopt;
    return t.FieldByName(QStringLiteral("codigo")).AsInteger();
}
