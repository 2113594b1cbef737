/*
 * Edits one product's NCM in a modal form that can be kept alive and shown many times.
 * EditaNCMProduto takes the form from the installed factory, or makes a temporary one, and sets
 * `codigo` before showing it. Each showing runs FormActivate, which reopens `tblprod` and fills
 * the fields from that product. Saving updates the row in the database, then refreshes the shared
 * `tblprod` and finds the product again, because the caller's result is read from that table's
 * current record.
 */
#include "products/uedtncmprod.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "products/CamposFiscais.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The static lives inside the function so that it is built on first use, whatever the start-up
// order. The returned reference lets InstalarFormularioNCM replace the function and
// EditaNCMProduto call it.
std::function<Tfrmedtncmprod*()>& formulario()
{
    static std::function<Tfrmedtncmprod*()> f;
    return f;
}

} // namespace

void InstalarFormularioNCM(std::function<Tfrmedtncmprod*()> form) { formulario() = std::move(form); }

Tfrmedtncmprod::Tfrmedtncmprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    setObjectName(QStringLiteral("frmedtncmprod"));
    setWindowTitle(QStringLiteral("Edição de NCM do produto"));
    setFixedSize(420, 200);
    TituloProduto(*this, QStringLiteral("EDIÇÃO DE NCM"), 34, 16);
    auto campo = [this](const char* nome, const QString& rotulo, int x) {
        auto* l = new QLabel(rotulo, this);
        l->setGeometry(x, 46, 120, 18);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(x, 64, 120, 30);
        e->setMaxLength(8);
        FiltroTeclas::algarismos(e);
        return e;
    };
    auto botao = [this](const char* nome, const QString& texto, QRect onde) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setGeometry(onde);
        // Without this QDialog may choose one of these buttons as the default that Enter presses;
        // NoFocus also leaves the cursor in the text field after a click.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    edtncm = campo("edtncm", QStringLiteral("NCM/SH"), 16);
    bthistncm = botao("bthistncm", QStringLiteral("?"), {140, 64, 30, 30});
    edtcest = campo("edtcest", QStringLiteral("CEST"), 190);
    btcest = botao("btcest", QStringLiteral("..."), {314, 64, 34, 30});
    btsalvar = botao("btsalvar", QStringLiteral("&Salvar"), {96, 140, 150, 42});
    btvoltar = botao("btvoltar", QStringLiteral("ESC - Voltar"), {254, 140, 150, 42});
    for (QLineEdit* e : {edtncm, edtcest}) {
        EditKeys::install(e, btvoltar);
        // Installed after EditKeys, since Qt runs the newest event filter first: Enter is handled
        // by this form and the other keys go on to EditKeys.
        e->installEventFilter(this);
    }
    connect(bthistncm, &QPushButton::clicked, this, [this] {
        DataSet& t = tblprod();
        // With the table closed or empty the history opens with empty texts instead of reading a
        // field.
        const bool tem = t.Active() && !t.IsEmpty();
        ConsultaHistoricoNCM(tem ? t.FieldByName(QStringLiteral("barra")).AsString() : QString(),
                             tem ? t.FieldByName(QStringLiteral("descricao")).AsString() : QString(), edtncm, edtcest);
    });
    connect(btcest, &QPushButton::clicked, this, [this] { BuscaCESTDoNCM(edtncm, edtcest, true); });
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, [this] { reject(); });
}

void Tfrmedtncmprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate(); // a long-lived form: every showing is for its product
    QDialog::showEvent(event);
}

// Enter in the NCM field looks up the CEST and moves on; in the CEST field it saves. True consumes
// the key so that nothing else acts on it, false passes on the rest.
bool Tfrmedtncmprod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == edtncm)
        edtncmEnter();
    else
        btsalvarClick();
    return true;
}

// Reopening can move the record, so the product is located only afterwards. The table's own index
// name is passed back to keep its order. A product that isn't found leaves both fields empty,
// clearing what an earlier showing left in them.
void Tfrmedtncmprod::FormActivate()
{
    DataSet& t = tblprod();
    AbreTabela(t, QStringLiteral("apagado<>true"), t.IndexName(), true);
    const bool achou = LocalizaNaTabela(t, QStringLiteral("codigo"), CodigoDoTexto(codigo));
    edtncm->setText(achou ? t.FieldByName(QStringLiteral("ncm")).AsString() : QString());
    edtcest->setText(achou ? t.FieldByName(QStringLiteral("CEST")).AsString() : QString());
    edtncm->setFocus();
}

void Tfrmedtncmprod::edtncmEnter()
{
    // An empty NCM skips the lookup, but the focus still moves to the CEST.
    if (!edtncm->text().isEmpty())
        BuscaCESTDoNCM(edtncm, edtcest, false);
    edtcest->setFocus();
}

void Tfrmedtncmprod::btsalvarClick()
{
    Database& db = dm().dbdados;
    Transaction tx(db);
    db.Exec(QStringLiteral("update produtos set ncm=? where codigo=?"), {edtncm->text(), CodigoDoTexto(codigo)});
    // Commit before the refresh, so that `tblprod` rereads the row with the new NCM.
    tx.commit();
    DataSet& t = tblprod();
    t.Refresh();
    LocalizaNaTabela(t, QStringLiteral("codigo"), CodigoDoTexto(codigo));
    accept();
}

QString EditaNCMProduto(const QString& codigo)
{
    // Owns the form only when the factory is absent or returns null; a form from the factory is
    // not deleted here.
    std::unique_ptr<Tfrmedtncmprod> proprio;
    Tfrmedtncmprod* form = formulario() ? formulario()() : nullptr;
    if (!form) {
        proprio = std::make_unique<Tfrmedtncmprod>(ModalDialogs::mainWindow());
        form = proprio.get();
    }
    form->codigo = codigo;
    ModalDialogs::exec(*form, {form->windowTitle()});
    // The dialog's result is not checked: after a cancel this reads the NCM `tblprod` already had.
    DataSet& t = tblprod();
    return t.Active() && !t.IsEmpty() ? t.FieldByName(QStringLiteral("ncm")).AsString() : QString();
}
