/*
 * Lists the promotions in `prod7` beside their products, narrowed as the operator types, and lets
 * the operator change or delete a promotion or clone its product. The constructor only builds the
 * window; the first show runs the query through `abre`, which every later search, edit and
 * deletion calls again to reload the list. The rows live in a dataset owned by the data module, so
 * the form closes it on destruction. Editing and cloning first move the shared product cursor to
 * the row's product. Key presses in the grid and the search box both pass through `eventFilter`.
 */
#include "products/uprodpromocao.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/ucadprod.h"
#include "products/upromocao.h"
#include "core/ui/kit/Fields.h"
#include "core/TextRoutines.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <exception>

namespace {

// The inner join leaves out a promotion whose product row no longer exists. `numero` and `barra`
// have no grid column: the first identifies the promotion for edit and delete, the second goes to
// the deletion log.
const QString kColunasPromocao = QStringLiteral(
    "select produtos.codigo,produtos.ref,produtos.descricao,produtos.qtde,prod7.tipo,prod7.dti,prod7.dtf,"
    "produtos.venda,prod7.qtde_venda,prod7.qtde_pagar,prod7.preco,prod7.numero,produtos.barra from produtos "
    "inner join prod7 on prod7.codigo=produtos.codigo");
// Earliest end date first, with the number settling ties. Kept apart from the select because the
// search puts its `where` between the two.
const QString kOrdem = QStringLiteral(" order by dtf,prod7.numero");

DataSet& q() { return dm().qrprodpromocao; }

// The product cursor on the row's product; false when it is not there.
bool posicionaProduto(int codigo)
{
    DataSet& p = tblprod();
    // The cursor is used as it stands when it already reaches the product. Otherwise it is
    // reopened on products not deleted, and that filter stays on afterwards, so a deleted product
    // gives false.
    if (!p.Active() || !p.Locate(QStringLiteral("codigo"), codigo)) {
        p.Close();
        p.SetFilter(QStringLiteral("apagado<>true"));
        p.SetFiltered(true);
        p.Open();
    }
    return p.Locate(QStringLiteral("codigo"), codigo);
}

} // namespace

const QString Tfrmprodpromocao::kLayout = QStringLiteral("gridprodpromocao.cnf");

Tfrmprodpromocao::Tfrmprodpromocao(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmprodpromocao", QStringLiteral("Cadastro de Produtos"),
                QStringLiteral("Produtos em Promoção"), QSize(1240, 680));
    edtbusca = ui::captionedField(this, "edtbusca", QStringLiteral("Procurar por (F12 - Limpar)"), {16, 42, 560, 46},
                                  {.maxLength = 60}, 8);
    FiltroTeclas::maiusculas(edtbusca);
    CorAoFocar(edtbusca);
    gridprodpromocao = new QTableView(this);
    gridprodpromocao->setObjectName(QStringLiteral("gridprodpromocao"));
    gridprodpromocao->setGeometry(16, 98, 1020, 566);
    modelo_ = MostraNaGrade(*gridprodpromocao, q(),
                            {{"ref", "Referência"},
                             {"descricao", "Descrição"},
                             {"qtde", "Estoque"},
                             {"dti", "Data inicio"},
                             {"dtf", "Data final"},
                             {"qtde_venda", "Qtde pra aplicar desconto"},
                             {"preco", "Preço R$"},
                             {"venda", "Vl. Venda Normal R$"}},
                            QStringLiteral("descricao"));
    // Promotions already ended: red on the inactive caption's colour.
    modelo_->textoApagada = Qt::red;
    // Compares date and time: a promotion ending at 18:00 turns red just after 18:00, not the next
    // day. A null end date converts to an invalid one, so that row is never marked.
    modelo_->apagada = [](int linha) {
        DataSet& d = q();
        const int i = static_cast<int>(d.FieldNames().indexOf(QStringLiteral("dtf")));
        if (i < 0)
            return false;
        const QVariant v = d.ValueAt(linha, i);
        const QDateTime fim = v.toDateTime();
        return fim.isValid() && fim < Clock::now();
    };
    CorAoFocar(gridprodpromocao);
    btalterar = CriaBotao(this, "btalterar", QStringLiteral("ENTER - Alterar"), {1046, 98, 178, 40});
    btapagar = CriaBotao(this, "btapagar", QStringLiteral("DEL - Apagar"), {1046, 144, 178, 40});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {1046, 624, 178, 40});
    connect(btalterar, &QPushButton::clicked, this, [this] { btalterarClick(); });
    connect(btapagar, &QPushButton::clicked, this, [this] { btapagarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
    connect(gridprodpromocao, &QTableView::doubleClicked, this, [this] { btalterarClick(); });
    for (QWidget* w : std::initializer_list<QWidget*>{gridprodpromocao, edtbusca})
        w->installEventFilter(this);
    // Comes after `MostraNaGrade`, since a layout can only be applied to columns that exist.
    // Without a saved file the grid keeps its defaults.
    if (QFile::exists(ProgramFolder::file(kLayout)))
        GridLayoutFile::apply(*gridprodpromocao, GridLayoutFile::read(ProgramFolder::file(kLayout)));
}

Tfrmprodpromocao::~Tfrmprodpromocao()
{
    if (!ativado_)
        return; // the start-up's instance, never opened
    // The grid is a child widget and is still alive in this destructor body, so its layout can be
    // captured here.
    GridLayoutFile::write(ProgramFolder::file(kLayout), GridLayoutFile::capture(*gridprodpromocao));
    q().Close();
    LiberaMemoria();
}

void Tfrmprodpromocao::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // A window can be shown more than once; the flag keeps the query from being opened again.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    gridprodpromocao->setFocus();
}

void Tfrmprodpromocao::FormActivate()
{
    ativado_ = true;
    abre();
}

void Tfrmprodpromocao::abre(int numero)
{
    DataSet& d = q();
    d.Close();
    const QString texto = TextoDigitadoNaBusca(edtbusca->text());
    if (texto.isEmpty()) {
        d.SetSQL(kColunasPromocao + kOrdem);
    } else {
        // The typed text is a bound value: quotes and wildcards stay text.
        d.SetSQL(kColunasPromocao
                 + QStringLiteral(" where ((produtos.descricao like :busca) or (produtos.ref like :busca))") + kOrdem);
        // Matches anywhere in the description or reference: typing CAFE binds %CAFE%.
        d.SetParam(QStringLiteral("busca"), QStringLiteral("%") + texto + QStringLiteral("%"));
    }
    d.Open();
    // The mark is kept on the dataset, which outlives the form, so a second opening of the window
    // doesn't attach the display formatting again.
    if (!d.property("qv_exibicao").toBool()) {
        LigaExibicao(d, QStringLiteral("qrprodpromocao"));
        d.setProperty("qv_exibicao", true);
    }
    if (numero > 0)
        d.Locate(QStringLiteral("numero"), numero);
    gridprodpromocao->resizeColumnsToContents();
}

// Also runs when the grid's keys change the text with `setText`, so those branches need no `abre`
// of their own.
void Tfrmprodpromocao::edtbuscaChange() { abre(); }

void Tfrmprodpromocao::btalterarClick()
{
    DataSet& d = q();
    if (!d.Active() || d.IsEmpty() || d.FieldByName(QStringLiteral("codigo")).AsString().isEmpty())
        return Aviso(QStringLiteral("Não existe promoção selecionada para alterar !"));
    // Copied to a local because `abre` closes the dataset before it has to find this row again.
    const int numero = d.FieldByName(QStringLiteral("numero")).AsInteger();
    posicionaProduto(d.FieldByName(QStringLiteral("codigo")).AsInteger());
    DataSet& p7 = Reabre(tblprod7());
    p7.Locate(QStringLiteral("numero"), numero);
    EditarPromocao(false, numero, 0);
    abre(numero);
}

void Tfrmprodpromocao::btapagarClick()
{
    if (!AcessoOuRecusa(110))
        return;
    DataSet& d = q();
    if (!d.Active() || d.IsEmpty() || d.FieldByName(QStringLiteral("codigo")).AsString().isEmpty())
        return Aviso(QStringLiteral("Não existe ítem para apagar !"));
    if (!MostraAlerta(QStringLiteral("A promoção selecionada será excluída ?!"), 1))
        return;
    const auto exibido = [&d](const char* campo) {
        return d.FieldByName(QLatin1String(campo)).DisplayText().trimmed();
    };
    // The four values go in one `arg` call, so a "%1" inside a description is not taken for a
    // placeholder.
    GravaLogDiario(QStringLiteral("EXCLUSÃO DE PROMOÇÃO DE PRODUTO - %1 %2 %3 R$ %4")
                       .arg(exibido("codigo"), exibido("descricao"), exibido("barra"), exibido("venda")));
    // If the delete throws, the commit is skipped and the message shown; the list is reloaded
    // either way.
    try {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        banco.Exec(QStringLiteral("delete from prod7 where numero=?"),
                   {d.FieldByName(QStringLiteral("numero")).AsInteger()});
        tx.commit();
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
    }
    // With signals blocked, clearing the text does not fire `edtbuscaChange`, and the full list is
    // loaded once, by the call below.
    edtbusca->blockSignals(true);
    edtbusca->clear();
    edtbusca->blockSignals(false);
    abre();
}

void Tfrmprodpromocao::btclonarClick()
{
    DataSet& d = q();
    // Unlike edit and delete, this gives up without a message. The product must be found before
    // the editor opens as both new and clone.
    if (!d.Active() || d.IsEmpty() || !posicionaProduto(d.FieldByName(QStringLiteral("codigo")).AsInteger()))
        return;
    Tfrmcadprod form(this);
    form.novo = true;
    form.clone = true;
    ModalDialogs::exec(form, {form.windowTitle()});
}

bool Tfrmprodpromocao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& k = *static_cast<QKeyEvent*>(event);
    const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
    DataSet& d = q();
    if (watched == gridprodpromocao) {
        // Tested before the switch, whose default branch would leave Ctrl+C to the grid. In the
        // search box the combination keeps its usual meaning.
        if ((k.modifiers() & Qt::ControlModifier) && k.key() == Qt::Key_C) {
            btclonarClick();
            return true;
        }
        switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btalterarClick(); return true;
        case Qt::Key_Delete: btapagarClick(); return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_F12:
            edtbusca->clear();
            edtbusca->setFocus();
            return true;
        // Shortens the search while the focus stays on the grid; chopping an empty text does
        // nothing.
        case Qt::Key_Backspace: {
            QString t = edtbusca->text();
            t.chop(1);
            edtbusca->setText(t);
            return true;
        }
        default: {
            const QString digitado = k.text();
            // Typing on the grid feeds the search: "a" is one character with code 97, so "A" is
            // appended. Arrows carry no text and Tab is code 9, so both fall through to the grid.
            if (digitado.size() == 1 && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && digitado.at(0).unicode() >= 32) {
                edtbusca->setText(edtbusca->text() + digitado.toUpper());
                return true;
            }
            return false;
        }
        }
    }
    if (watched == edtbusca) {
        if (enter) {
            btalterarClick();
            return true;
        }
        switch (k.key()) {
        // Consumed here, otherwise the dialog would close; a second Escape, now on the grid,
        // closes it.
        case Qt::Key_Escape: gridprodpromocao->setFocus(); return true;
        // Up and Down move the dataset's current row while the focus stays in the search box, so
        // Enter then edits that row.
        case Qt::Key_Up:
            if (d.Active())
                d.Prior();
            return true;
        case Qt::Key_Down:
            if (d.Active())
                d.Next();
            return true;
        // Delete in the search box also starts the promotion's deletion instead of erasing a
        // character.
        case Qt::Key_Delete: btapagarClick(); return true;
        case Qt::Key_F12: edtbusca->clear(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProdutosEmPromocao()
{
    // The form lives on the stack, so its destructor saves the layout and closes the query as soon
    // as the modal run ends.
    Tfrmprodpromocao form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
