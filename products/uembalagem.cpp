/*
 * Links a package product to the product it contains, with a quantity, through a row in `prod1`.
 * The package is whatever record the shared `tblprod` stands on, while `tblprodutos` serves to
 * search for the content and to create a new unit product. FormActivate loads a stored relation;
 * then the user either picks an existing content and saves, or presses F2 to have the unit product
 * created from the package. The hidden `edtcodigo` decides between the two: saving needs it
 * filled, F2 needs it empty. Both ways write inside SalvaEmTransacao and close the dialog only
 * when that succeeds.
 */
#include "products/uembalagem.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "products/CodigosInternos.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/ProductTables.h"
#include "products/SalvaEmTransacao.h"
#include "products/ubuscaprodutos.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kDescricao = 60; // produtos.descricao

} // namespace

Tfrmembalagem::Tfrmembalagem(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmembalagem", QStringLiteral("Embalagem de produto"), QStringLiteral("Embalagem de produtos"),
                QSize(720, 380));
    lbembalagem = new QLabel(this);
    lbembalagem->setObjectName(QStringLiteral("lbembalagem"));
    lbembalagem->setGeometry(16, 44, 688, 26);
    lbembalagem->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: navy"));
    auto* possui = new QLabel(QStringLiteral("Esta embalagem possui :"), this);
    possui->setGeometry(16, 84, 200, 20);
    edtqtde = ui::captionedField(this, "edtqtde", QStringLiteral("Qtde"), {16, 106, 110, 46}, {.maxLength = 14}, 8);
    edtqtde->setAlignment(Qt::AlignRight);
    edtref = ui::captionedField(this, "edtref", QStringLiteral("Produto"), {136, 106, 200, 46}, {.maxLength = 20}, 8);
    btbusca = CriaBotao(this, "btbusca", QStringLiteral("..."), {340, 124, 34, 28});
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição do produto"), {16, 160, 520, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtun =
        ui::captionedField(this, "edtun", QStringLiteral("UN"), {546, 160, 60, 46}, {.access = ui::Access::Shown}, 8);
    edtmarca = ui::captionedField(this, "edtmarca", QStringLiteral("Marca / Fábrica"), {16, 214, 300, 46},
                                  {.access = ui::Access::Shown}, 8);
    // Set only from a stored relation or an accepted product, not by typing in "Produto". The save
    // uses this code, so text typed there counts only after Enter or the search has resolved it.
    edtcodigo = new QLineEdit(this);
    edtcodigo->setObjectName(QStringLiteral("edtcodigo"));
    edtcodigo->setVisible(false);
    btembalar = CriaBotao(this, "btembalar", QStringLiteral("F2 - Embalar copiando a embalagem"), {16, 324, 270, 42});
    btsalva = CriaBotao(this, "btsalva", QStringLiteral("&Salvar"), {398, 324, 150, 42},
                        QStringLiteral("Gravar os dados cadastrais digitado"));
    btvolta = CriaBotao(this, "btvolta", QStringLiteral("ESC - Voltar"), {556, 324, 150, 42});

    EditKeys::Options opcoes; // the arrows are this screen's own (Up next, Down previous)
    opcoes.dropped = QStringLiteral("'");
    EditKeys::install(edtqtde, btvolta);
    EditKeys::install(edtref, btvolta, opcoes);
    FiltroTeclas::valor(edtqtde);
    FiltroTeclas::algarismos(edtcodigo);
    FiltroTeclas::maiusculas(edtref);
    for (QLineEdit* e : {edtqtde, edtref})
        e->installEventFilter(this); // after EditKeys: this filter sees the keys first
    setTabOrder(edtqtde, edtref);

    connect(btbusca, &QPushButton::clicked, this, [this] { btbuscaClick(); });
    connect(btsalva, &QPushButton::clicked, this, [this] { btsalvaClick(); });
    connect(btembalar, &QPushButton::clicked, this, [this] { btembalarClick(); });
    connect(btvolta, &QPushButton::clicked, this, [this] { btvoltaClick(); });
}

void Tfrmembalagem::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Loads once per form, so that a second show event doesn't overwrite what was typed.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// Reads the current record at each call, so the answer changes if `tblprod` moves. Methods that
// write take the code into a local first.
int Tfrmembalagem::codigoEmbalagem() const { return tblprod().FieldByName(QStringLiteral("codigo")).AsInteger(); }

// Starts with quantity 1 and replaces it when `prod1` has a row for the package. The left join
// keeps a relation whose content product no longer exists: its code and quantity still show, with
// the descriptive fields empty. Only the first row is used.
void Tfrmembalagem::FormActivate()
{
    ativado_ = true;
    DataSet& p = tblprod();
    lbembalagem->setText(TextoCampo(p, "descricao"));
    edtqtde->setText(FormataValor(1).trimmed());
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select p1.codigo_da_composicao,p1.qtde,p.ref,p.descricao,p.un,p.marca from prod1 p1 "
                       "left join produtos p on p.codigo=p1.codigo_da_composicao where p1.codigo=?"),
        {codigoEmbalagem()});
    if (!r.rows.empty()) {
        const Row& l = r.rows.front();
        // A null code becomes an empty text, which the other methods read as "nothing packed yet".
        edtcodigo->setText(l.value(0).isNull() ? QString() : l.value(0).toString());
        edtqtde->setText(FormataValor(l.value(1).toDouble()).trimmed());
        edtref->setText(l.value(2).toString());
        edtdescricao->setText(l.value(3).toString());
        edtun->setText(l.value(4).toString());
        edtmarca->setText(l.value(5).toString());
    }
    edtqtde->setFocus();
    edtqtde->selectAll();
}

// Copies from the record `tblprodutos` stands on, so callers must run it before
// RestauraPesquisaProdutos.
void Tfrmembalagem::preencheConteudo()
{
    DataSet& t = tblprodutos();
    edtcodigo->setText(TextoCampo(t, "codigo"));
    edtref->setText(TextoCampo(t, "ref"));
    edtdescricao->setText(TextoCampo(t, "descricao"));
    edtun->setText(TextoCampo(t, "un"));
    edtmarca->setText(TextoCampo(t, "marca"));
}

// Resolves the typed text to a product code. The package itself is refused, an unknown product
// gets an alert and the focus back, and only an accepted one fills the fields and moves to the
// save button. A refusal leaves the earlier content in place, hidden code included. The search
// state is restored in all three cases.
void Tfrmembalagem::edtrefEnter()
{
    const std::optional<int> candidato = ProdutoDoCampo(edtref->text());
    if (candidato && *candidato == codigoEmbalagem()) {
        Aviso(QStringLiteral("O ítem solicitado não pode compor este produto !!"));
    } else if (candidato) {
        preencheConteudo();
        btsalva->setFocus();
    } else {
        MostraAlerta(QStringLiteral("O ítem solicitado não foi encontrado !!"), 0);
        edtref->setFocus();
    }
    RestauraPesquisaProdutos();
}

// The search can return the package itself, since nothing here compares the two; btsalvaClick
// makes that check before writing.
void Tfrmembalagem::btbuscaClick()
{
    if (PesquisaProdutos())
        preencheConteudo();
    RestauraPesquisaProdutos();
}

// Checks in order that the content isn't the package, that it isn't a package itself, and that
// quantity and content are present. Each failure shows its own message and leaves the dialog open.
// With no content code the first two checks are skipped and the last one refuses the save.
void Tfrmembalagem::btsalvaClick()
{
    const int embalagem = codigoEmbalagem();
    const QString codigoTexto = edtcodigo->text().trimmed();
    const int conteudo = codigoTexto.toInt();
    const double qtde = TextoParaValor(edtqtde->text());
    Database& banco = dm().dbdados;
    if (!codigoTexto.isEmpty() && conteudo == embalagem) {
        Aviso(QStringLiteral("O produto embalagem e embalado não podem ser o mesmo !!"));
        return;
    }
    // Packages do not nest: the content may not have a package row itself.
    DataSet& composicao = tblcomposicao();
    // Reopened with an empty filter and ordered by `codigo`, so the search below covers the
    // package side of the relations.
    AbreTabela(composicao, QString(), QStringLiteral("codigo"));
    if (!codigoTexto.isEmpty() && LocalizaNaTabela(composicao, QStringLiteral("codigo"), conteudo)) {
        Aviso(QStringLiteral("O produto para embalar é uma embalagem !!"));
        return;
    }
    if (qtde <= 0 || codigoTexto.isEmpty()) {
        Aviso(QStringLiteral("Falta dados para salvar o registro !!"));
        return;
    }
    const bool gravou = SalvaEmTransacao([&] {
        // Update first, insert only when it reports 0 rows: changing the content or quantity of an
        // existing package reuses its row instead of adding another.
        if (banco.Exec(QStringLiteral("update prod1 set codigo_da_composicao=?,qtde=? where codigo=?"),
                       {conteudo, qtde, embalagem})
            == 0)
            banco.Exec(QStringLiteral("insert into prod1 (codigo,codigo_da_composicao,qtde) values (?,?,?)"),
                       {embalagem, conteudo, qtde});
    });
    if (!gravou)
        return;
    // Logged after the transaction has succeeded, so a failed save leaves no entry.
    GravaLogDiario(
        QStringLiteral("EMBALANDO PRODUTO - %1 %2 CONTENDO %3 %4 %5")
            .arg(QString::number(embalagem), lbembalagem->text(), edtqtde->text(), codigoTexto, edtdescricao->text()));
    accept();
}

// Creates the unit product from the package's data and links the two. It needs an empty content
// code, a quantity above 0 (it is the divisor below) and the user's confirmation. With quantity
// 12, a package costing 24.00 and sold at 36.00 gives a unit costing 2.00 and sold at 3.00.
void Tfrmembalagem::btembalarClick()
{
    if (!edtcodigo->text().trimmed().isEmpty()) {
        Aviso(QStringLiteral("Produto já embalado !"));
        return;
    }
    // The unit's cost and price are the package's divided by it.
    const double qtde = TextoParaValor(edtqtde->text());
    if (qtde <= 0) {
        Aviso(QStringLiteral("Falta dados para salvar o registro !!"));
        return;
    }
    if (!MostraAlerta(QStringLiteral("Será clonando os dados do cadastro selecionado para embalar ?!"), 1))
        return;
    DataSet& lista = tblprod();
    // Kept so that the list can return to the package after the refresh at the end.
    const DataSet::Bookmark posicao = lista.GetBookmark();
    const int embalagem = codigoEmbalagem();
    const RowSet origem = dm().dbdados.Select(
        QStringLiteral("select descricao,marca,ncm,custo,venda,balanca,validade from produtos where codigo=?"),
        {embalagem});
    if (origem.rows.empty())
        return;
    const Row& o = origem.rows.front();
    DataSet& nova = tblprodutos();
    const bool gravou = SalvaEmTransacao(
        [&] {
            AbreTabela(nova, QString(), QString());
            nova.Append();
            // The suffix takes 10 characters, so a description of up to 50 keeps it whole. One of
            // 55 would make 65 and is cut to 60, ending in " - UN".
            nova.FieldByName(QStringLiteral("descricao"))
                .SetAsString((o.value(0).toString() + QStringLiteral(" - UNIDADE")).left(kDescricao));
            nova.FieldByName(QStringLiteral("un")).SetAsString(QStringLiteral("UN"));
            nova.FieldByName(QStringLiteral("barra")).SetAsString(QString());
            nova.FieldByName(QStringLiteral("marca")).SetValue(o.value(1));
            nova.FieldByName(QStringLiteral("ncm")).SetValue(o.value(2));
            nova.FieldByName(QStringLiteral("custo")).SetAsFloat(o.value(3).toDouble() / qtde);
            nova.FieldByName(QStringLiteral("venda")).SetAsFloat(o.value(4).toDouble() / qtde);
            // The unit starts with no stock; the package's own stock is neither read nor changed.
            nova.FieldByName(QStringLiteral("qtde")).SetAsFloat(0);
            nova.FieldByName(QStringLiteral("balanca")).SetValue(o.value(5));
            nova.FieldByName(QStringLiteral("validade")).SetValue(o.value(6));
            // Posted twice on purpose: the new `codigo` is read after the first Post, and the
            // reference and barcode are both built from it. Until then the barcode is empty.
            nova.Post();
            const qint64 n = nova.FieldByName(QStringLiteral("codigo")).AsLargeInt();
            nova.Edit();
            nova.FieldByName(QStringLiteral("ref")).SetAsString(ReferenciaUnidade(n));
            nova.FieldByName(QStringLiteral("barra")).SetAsString(CodigoBarrasUnidade(n));
            nova.Post();
            // A plain insert is enough, because an empty `edtcodigo` was required above. It
            // belongs to the same transaction as the product, so that neither is stored without
            // the other.
            dm().dbdados.Exec(QStringLiteral("insert into prod1 (codigo,codigo_da_composicao,qtde) values (?,?,?)"),
                              {embalagem, n, qtde});
        },
        {&nova});
    if (!gravou)
        return;
    // Refresh first, then the bookmark: the refresh may move the record, and the list must end on
    // the package.
    lista.Refresh();
    lista.GotoBookmark(posicao);
    accept();
}

void Tfrmembalagem::btvoltaClick() { reject(); }

// Enter in "Produto" resolves the product; in the quantity it moves to the next field. Keys
// handled here return true, so EditKeys and the field don't act on them again.
bool Tfrmembalagem::eventFilter(QObject* watched, QEvent* event)
{
    // Reformats the quantity when the field loses focus, then lets the event continue, since the
    // line edit needs it too.
    if (watched == edtqtde && event->type() == QEvent::FocusOut)
        edtqtde->setText(FormataTextoValor(edtqtde->text()).trimmed());
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    auto* campo = static_cast<QWidget*>(watched);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == edtref)
            edtrefEnter();
        else
            EditKeys::moveFocus(campo, true);
        return true;
    case Qt::Key_Up: EditKeys::moveFocus(campo, true); return true;
    case Qt::Key_Down: EditKeys::moveFocus(campo, false); return true;
    case Qt::Key_F2: btembalarClick(); return true;
    default: break;
    }
    // A comma typed in the reference becomes a dot; returning true keeps the comma itself out.
    if (watched == edtref && k->text() == QLatin1String(",")) {
        edtref->insert(QStringLiteral("."));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Covers F2 while the focus is outside the two editable fields. Inside them the event filter
// consumes the key, so the action doesn't run twice.
void Tfrmembalagem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2)
        return btembalarClick();
    QDialog::keyPressEvent(event);
}

// A new form for each call, so `ativado_` starts false and the relation is read afresh. `tblprod`
// must already stand on the package.
void EmbalarProduto()
{
    Tfrmembalagem form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
