/*
 * Lets the operator choose the add-ons of the current sale item. One grid shows what the catalogue
 * offers for the product, the other a working list of what was picked. Activation fills both, the
 * list from the item's rows in vendanfce2, and clicks, shortcuts and typed entries then add to the
 * list. Confirming rewrites those rows and carries their sum into the prices of the item in
 * tblvenda. Cancelling leaves the sale as it was, but an add-on registered in the catalogue
 * meanwhile stays there.
 */
#include "products/ucomplementos.h"

#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/SalvaEmTransacao.h"
#include "core/ui/kit/Fields.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {} // namespace

// Creates the working list and links both grids to their data. The query of offered add-ons is
// only given its database here, because the product is set on the form after construction.
Tfrmcomplementos::Tfrmcomplementos(QWidget* parent)
    : QDialog(parent, kJanelaProduto), qrprod3_geral(QStringLiteral("qrprod3_geral")),
      lista(QStringLiteral("tblcomplementos"))
{
    MontaJanela(*this, "frmcomplementos", QStringLiteral("Complementos para o produto"),
                QStringLiteral("Complementos do produto"), QSize(1000, 640));
    edtitem =
        ui::captionedField(this, "edtitem", QStringLiteral("Ítem"), {16, 44, 70, 46}, {.access = ui::Access::Shown}, 8);
    edtrefprod = ui::captionedField(this, "edtrefprod", QStringLiteral("Referência"), {94, 44, 160, 46},
                                    {.access = ui::Access::Shown}, 8);
    edtdescprod = ui::captionedField(this, "edtdescprod", QStringLiteral("Descrição"), {262, 44, 560, 46},
                                     {.access = ui::Access::Shown}, 8);
    edtprecoprod = ui::captionedField(this, "edtprecoprod", QStringLiteral("Preço R$"), {830, 44, 154, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtprecoprod->setAlignment(Qt::AlignRight);

    qrprod3_geral.SetDatabase(&dm().dbdados);
    lista.AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
    lista.AddFieldDef(QStringLiteral("atalho"), FieldType::String, 3);
    lista.AddFieldDef(QStringLiteral("descricao"), FieldType::String, 60);
    lista.AddFieldDef(QStringLiteral("valor"), FieldType::Float);
    lista.CreateTable();
    LigaExibicao(lista, QStringLiteral("tblcomplementos"));

    auto* escolhidos = new QLabel(QStringLiteral("Complementos do ítem"), this);
    escolhidos->setGeometry(16, 100, 400, 20);
    dbgridprod = new QTableView(this);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    dbgridprod->setGeometry(16, 122, 474, 330);
    MostraNaGrade(*dbgridprod, lista, {{"descricao", "Descrição"}, {"valor", "Vl.Adicional R$"}},
                  QStringLiteral("descricao"));
    auto* oferecidos = new QLabel(QStringLiteral("Complementos oferecidos"), this);
    oferecidos->setGeometry(510, 100, 400, 20);
    dbgridcadcomplemento = new QTableView(this);
    dbgridcadcomplemento->setObjectName(QStringLiteral("dbgridcadcomplemento"));
    dbgridcadcomplemento->setGeometry(510, 122, 474, 330);
    MostraNaGrade(*dbgridcadcomplemento, qrprod3_geral,
                  {{"atalho", "Atalho"}, {"descricao", "Descrição"}, {"valor", "Valor R$"}},
                  QStringLiteral("descricao"));

    edtref = ui::captionedField(this, "edtref", QStringLiteral("Atalho"), {16, 466, 80, 46}, {.maxLength = 3}, 8);
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição"), {106, 466, 380, 46},
                                      {.maxLength = 30}, 8);
    edtvalor =
        ui::captionedField(this, "edtvalor", QStringLiteral("Valor R$"), {496, 466, 130, 46}, {.maxLength = 14}, 8);
    edtvalor->setAlignment(Qt::AlignRight);
    btok = CriaBotao(this, "btok", QStringLiteral("&Ok"), {636, 484, 90, 30},
                     QStringLiteral("Gravar os dados cadastrais digitado"));
    lbeditar = new QLabel(QStringLiteral("F9 - Editar"), this);
    lbeditar->setObjectName(QStringLiteral("lbeditar"));
    lbeditar->setGeometry(740, 488, 120, 22);
    btconfirmar = CriaBotao(this, "btconfirmar", QStringLiteral("F2 - Confirmar"), {16, 584, 160, 42});
    btreiniciar = CriaBotao(this, "btreiniciar", QStringLiteral("F7 - Reiniciar"), {184, 584, 160, 42});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {824, 584, 160, 42});

    FiltroTeclas::maiusculas(edtref);
    FiltroTeclas::maiusculas(edtdescricao);
    FiltroTeclas::semCaracteres(edtdescricao, QStringLiteral("'"));
    FiltroTeclas::valor(edtvalor);
    for (QWidget* w :
         {static_cast<QWidget*>(edtref), static_cast<QWidget*>(edtdescricao), static_cast<QWidget*>(edtvalor)}) {
        EditKeys::Options sohCores; // the keys are this screen's own
        EditKeys::install(w, nullptr, sohCores);
        w->installEventFilter(this); // after EditKeys: this filter sees the keys first
    }
    for (QTableView* g : {dbgridprod, dbgridcadcomplemento})
        g->installEventFilter(this);
    setTabOrder(edtref, edtdescricao);
    setTabOrder(edtdescricao, edtvalor);

    connect(dbgridcadcomplemento, &QTableView::clicked, this, [this] { dbgridcadcomplementoClick(); });
    connect(dbgridprod, &QTableView::clicked, this, [this] { dbgridprodClick(); });
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btconfirmar, &QPushButton::clicked, this, [this] { btconfirmarClick(); });
    connect(btreiniciar, &QPushButton::clicked, this, [this] { btreiniciarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, [this] { btcancelarClick(); });
}

void Tfrmcomplementos::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Nothing here clears ativado_, so a form loads its data once. A second load would drop the
    // picks not yet confirmed.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// Runs at activation and again after btokClick links an add-on, hence the Close first. The inner
// join leaves out links whose add-on is no longer in complementos.
void Tfrmcomplementos::abreOferecidos()
{
    qrprod3_geral.Close();
    qrprod3_geral.SetSQL(QStringLiteral("select prod3.*,complementos.descricao,complementos.valor,"
                                        "complementos.atalho from prod3,complementos where "
                                        "complementos.codigo=prod3.codigo_complemento and codigo_produto=:produto"));
    qrprod3_geral.SetParam(QStringLiteral("produto"), Produto_para_complementar);
    qrprod3_geral.Open();
    // The display setup needs the query opened once and is to be done a single time. The dynamic
    // property remembers that across later reopenings.
    if (!qrprod3_geral.property("qv_exibicao").toBool()) {
        LigaExibicao(qrprod3_geral, QStringLiteral("qrprod3_geral"));
        qrprod3_geral.setProperty("qv_exibicao", true);
    }
}

void Tfrmcomplementos::FormActivate()
{
    ativado_ = true;
    abreOferecidos();
    // Without a terminal state, or with a size below 1, the font is 12 points. The row height
    // follows the font: 12 gives 32 pixels and 20 gives 48.
    const int fonte = HasTerminalState() && terminal().fonte_complementos >= 1 ? terminal().fonte_complementos : 12;
    for (QTableView* g : {dbgridprod, dbgridcadcomplemento}) {
        QFont f = g->font();
        f.setPointSize(fonte);
        g->setFont(f);
        g->verticalHeader()->setDefaultSectionSize(fonte * 2 + 8);
    }
    DataSet& venda = tblvenda();
    // This number ties the whole screen to one sale item: the stored add-ons are read and
    // rewritten by it, and confirming checks that the sale still stands on it. An empty sale gives
    // 0.
    itemNaVenda_ = venda.IsEmpty() ? 0 : venda.FieldByName(QStringLiteral("item_na_venda")).AsInteger();
    edtitem->setText(QString::number(itemNaVenda_));
    const RowSet p = dm().dbdados.Select(QStringLiteral("select ref,descricao,venda from produtos where codigo=?"),
                                         {Produto_para_complementar});
    if (!p.rows.empty()) {
        edtrefprod->setText(p.rows.front().value(0).toString());
        edtdescprod->setText(p.rows.front().value(1).toString());
        edtprecoprod->setText(Dinheiro(p.rows.front().value(2).toDouble()));
    }
    // The list must be empty before the stored add-ons are read in, or they would appear twice.
    btreiniciarClick();
    lista.DisableControls();
    // Add-ons confirmed earlier have to be loaded, because confirming deletes the item's rows and
    // writes back only what the list holds.
    for (const Row& r : dm().dblocal
                            .Select(QStringLiteral("select codigo,atalho,descricao,valor from vendanfce2 where item=? "
                                                   "order by qv_id"),
                                    {itemNaVenda_})
                            .rows)
        acrescenta(r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble());
    lista.EnableControls();
    limpaCampos();
    dbgridcadcomplemento->setFocus();
}

// Adds without looking for duplicates: picking the same add-on twice gives two rows, and both
// count in the price. A codigo of 0 is passed for an add-on typed for this item alone.
void Tfrmcomplementos::acrescenta(int codigo, const QString& atalho, const QString& descricao, double valor)
{
    lista.Append();
    lista.FieldByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    lista.FieldByName(QStringLiteral("atalho")).SetAsString(atalho);
    lista.FieldByName(QStringLiteral("descricao")).SetAsString(descricao);
    lista.FieldByName(QStringLiteral("valor")).SetAsFloat(valor);
    lista.Post();
}

// Works on the query's current row, so btokClick can reuse it by locating a row first. An empty or
// closed query adds nothing.
void Tfrmcomplementos::dbgridcadcomplementoClick()
{
    DataSet& q = qrprod3_geral;
    if (!q.Active() || q.IsEmpty())
        return;
    acrescenta(q.FieldByName(QStringLiteral("codigo_complemento")).AsInteger(),
               q.FieldByName(QStringLiteral("atalho")).AsString(),
               q.FieldByName(QStringLiteral("descricao")).AsString(), q.FieldByName(QStringLiteral("valor")).AsFloat());
}

// Removes the current row of the picked list; the stored rows change only on confirming.
void Tfrmcomplementos::dbgridprodClick()
{
    if (!lista.IsEmpty())
        lista.Delete();
}

void Tfrmcomplementos::limpaCampos()
{
    edtref->clear();
    edtdescricao->clear();
    edtvalor->setText(Dinheiro(0));
}

// Handles Enter in the shortcut field. A blank shortcut leads on to a free description. One the
// product already offers is added at once with the catalogue's data. An unknown one sends the
// operator on to type description and value.
void Tfrmcomplementos::edtrefEnter()
{
    const QString atalho = edtref->text().trimmed();
    if (atalho.isEmpty()) {
        edtdescricao->setFocus();
        return;
    }
    if (qrprod3_geral.Locate(QStringLiteral("atalho"), atalho, LocateOptions{true, false})) {
        edtref->setText(qrprod3_geral.FieldByName(QStringLiteral("atalho")).AsString());
        edtdescricao->setText(qrprod3_geral.FieldByName(QStringLiteral("descricao")).AsString());
        edtvalor->setText(Dinheiro(qrprod3_geral.FieldByName(QStringLiteral("valor")).AsFloat()));
        // Has to be set before btokClick, which reads it to skip the question about where the
        // add-on belongs.
        complemento_cadastrado = true;
        btokClick();
        return;
    }
    complemento_cadastrado = false;
    edtvalor->setText(Dinheiro(0));
    edtdescricao->setFocus();
}

void Tfrmcomplementos::btokClick()
{
    const QString atalho = edtref->text().trimmed();
    const QString descricao = edtdescricao->text().trimmed();
    const double valor = TextoParaValor(edtvalor->text());
    // Without a shortcut there is nothing to register under, so the entry goes to this item only
    // and the catalogue is not touched.
    if (atalho.isEmpty()) {
        acrescenta(0, QString(), descricao, valor);
    } else if (complemento_cadastrado
               || !MostraAlerta(QStringLiteral("O complemento digitado é somente para este ítem ?!"), 1)) {
        // Registered for the product: the catalogue's add-on of that
        // shortcut, or a new one, linked when it is not yet.
        Database& banco = dm().dbdados;
        const int produto = Produto_para_complementar;
        // With several add-ons on one shortcut the lowest codigo wins, and 0 means there is none.
        // When one exists, its own description and value are used, not the typed ones.
        int codigo =
            banco
                .SelectValue(QStringLiteral("select codigo from complementos where atalho=? order by codigo"), {atalho})
                .toInt();
        // A null result means no prod3 row joins this product and add-on. An add-on not yet
        // registered cannot be linked, so the query is skipped for it.
        const bool ligado =
            codigo > 0
            && !banco
                    .SelectValue(QStringLiteral("select codigo_produto from prod3 where codigo_produto=? and "
                                                "codigo_complemento=?"),
                                 {produto, codigo})
                    .isNull();
        if (!ligado) {
            // The new add-on and its link are written together, so that a failed link does not
            // leave an add-on behind that belongs to no product.
            const bool gravou = SalvaEmTransacao([&] {
                if (codigo <= 0) {
                    banco.Exec(QStringLiteral("insert into complementos (atalho,descricao,valor) values (?,?,?)"),
                               {atalho, descricao, valor});
                    // Reads back the key of the row just inserted: the highest codigo with this
                    // shortcut. The lambda changes the outer variable, which the Locate further
                    // down relies on.
                    codigo = banco
                                 .SelectValue(QStringLiteral("select max(codigo) from complementos where atalho=?"),
                                              {atalho})
                                 .toInt();
                }
                banco.Exec(QStringLiteral("insert into prod3 (codigo_produto,codigo_complemento,acao) values (?,?,0)"),
                           {produto, codigo});
            });
            // The typed fields stay filled after a failed save, so the operator can try again.
            if (!gravou)
                return;
            // The query was opened before the link existed; without reopening it, the Locate below
            // would not find the new row.
            abreOferecidos();
        }
        // The pick goes through the offered row, so the list receives the catalogue's description
        // and value.
        if (qrprod3_geral.Locate(QStringLiteral("codigo_complemento"), codigo))
            dbgridcadcomplementoClick();
    } else {
        acrescenta(0, atalho, descricao, valor);
    }
    limpaCampos();
    edtref->setFocus();
}

// Empties only the working list. F7 followed by a cancel therefore leaves the add-ons stored for
// the item in place.
void Tfrmcomplementos::btreiniciarClick()
{
    lista.DisableControls();
    while (!lista.IsEmpty()) {
        lista.First();
        lista.Delete();
    }
    lista.EnableControls();
}

void Tfrmcomplementos::btcancelarClick()
{
    // The list also holds the add-ons loaded at activation, so the question appears even when
    // nothing was changed.
    if (!lista.IsEmpty()) {
        if (!Pergunta(QStringLiteral("Os complemento selecionados serão ignorados. Deseja continuar ?!")))
            return;
    }
    reject();
}

// Replaces the item's stored add-ons with the list, then works out the item's prices from them. An
// empty list is valid and takes the add-ons off the item.
void Tfrmcomplementos::btconfirmarClick()
{
    Database& local = dm().dblocal;
    {
        // The commit comes only after the old rows are deleted and the whole list is written, so
        // the item is not left with half of its add-ons.
        Transaction tx(local);
        // The list already contains the rows loaded at activation; without this delete they would
        // be stored a second time.
        local.Exec(QStringLiteral("delete from vendanfce2 where item=?"), {itemNaVenda_});
        const QStringList campos = lista.FieldNames();
        // Finds columns by name, so the loop does not depend on the order in which the constructor
        // defined the fields.
        const auto coluna = [&campos](const char* nome) {
            return static_cast<int>(campos.indexOf(QLatin1String(nome)));
        };
        // The value as the list shows it (three decimals).
        for (int r = 0; r < lista.RecordCount(); ++r)
            IncluirComplementoDaLinha(itemNaVenda_, lista.ValueAt(r, coluna("codigo")).toInt(),
                                      lista.ValueAt(r, coluna("descricao")).toString(),
                                      TextoParaValor(lista.DisplayTextAt(r, coluna("valor"))),
                                      lista.ValueAt(r, coluna("atalho")).toString());
        tx.commit();
    }
    // Sums what was stored, not the list, so the price agrees with the rows of the table. With no
    // rows the sum is null and counts as 0.
    const double t =
        local.SelectValue(QStringLiteral("select sum(valor) total from vendanfce2 where item=?"), {itemNaVenda_})
            .toDouble();
    DataSet& venda = tblvenda();
    // Prices are written only while the sale stands on the item this screen was opened for;
    // otherwise another item would receive them.
    if (!venda.IsEmpty() && venda.FieldByName(QStringLiteral("item_na_venda")).AsInteger() == itemNaVenda_) {
        // Reads a field as the number its display text shows, so the totals are products of the
        // displayed quantity and price.
        auto texto = [&venda](const char* campo) {
            return TextoParaValor(venda.FieldByName(QLatin1String(campo)).DisplayText());
        };
        // The base price is read and not written back, so confirming repeatedly does not pile
        // add-ons on add-ons. With an original price of 20, a discount of 2 and add-ons of 4.50,
        // the unit price is 24.50 and the net one 22.50. For a quantity of 2 the totals are 49
        // gross and 45 net.
        const double original = venda.FieldByName(QStringLiteral("valor_original")).AsFloat();
        venda.Edit();
        venda.FieldByName(QStringLiteral("valor_complementos")).SetAsFloat(t);
        venda.FieldByName(QStringLiteral("valor_unitario")).SetAsFloat(original + t);
        venda.FieldByName(QStringLiteral("valor_liq_unitario"))
            .SetAsFloat(original - venda.FieldByName(QStringLiteral("deconto_valor")).AsFloat() + t);
        // Both totals read the unit prices set just above, so these two lines must stay after
        // them.
        venda.FieldByName(QStringLiteral("total_liquido")).SetAsFloat(texto("qtde") * texto("valor_liq_unitario"));
        venda.FieldByName(QStringLiteral("total_bruto")).SetAsFloat(texto("qtde") * texto("valor_unitario"));
        venda.Post();
    }
    accept();
}

// Gives the grids and fields their keys. Returning true consumes a key, so neither the widget nor
// the dialog sees it; what is not handled goes on to the base class.
bool Tfrmcomplementos::eventFilter(QObject* watched, QEvent* event)
{
    // Tidies the value when focus leaves the description or the value field. The event is not
    // consumed, since the field still needs it.
    if (event->type() == QEvent::FocusOut && (watched == edtdescricao || watched == edtvalor))
        edtvalor->setText(FormataTextoValor(edtvalor->text()).trimmed());
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool grade = watched == dbgridprod || watched == dbgridcadcomplemento;
    // These keys act from the grids and the shortcut field only. In the description and value
    // fields Escape has another meaning, handled further down.
    if (grade || watched == edtref) {
        switch (tecla) {
        case Qt::Key_Escape: btcancelarClick(); return true;
        case Qt::Key_F2: btconfirmarClick(); return true;
        case Qt::Key_F7: btreiniciarClick(); return true;
        default: break;
        }
    }
    if (grade && tecla == Qt::Key_F9) {
        edtref->setFocus();
        return true;
    }
    if (watched == dbgridcadcomplemento && enter) {
        dbgridcadcomplementoClick();
        return true;
    }
    if (watched == dbgridprod && tecla == Qt::Key_Delete) {
        dbgridprodClick();
        return true;
    }
    if (watched == edtref && enter) {
        edtrefEnter();
        return true;
    }
    if (watched == edtdescricao || watched == edtvalor) {
        // Escape while typing an add-on goes back to the offered list instead of cancelling the
        // whole screen.
        if (tecla == Qt::Key_Escape) {
            dbgridcadcomplemento->setFocus();
            return true;
        }
        if (enter) {
            if (watched == edtdescricao) {
                edtvalor->setFocus();
            } else {
                // Focus is still in the field at this point, so the tidying on focus loss has not
                // run and is done here before btokClick reads the text.
                edtvalor->setText(FormataTextoValor(edtvalor->text()).trimmed());
                btokClick();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmcomplementos::keyPressEvent(QKeyEvent* event)
{
    // Catches Escape pressed elsewhere, such as on a button. QDialog would reject at once, without
    // asking about the picked add-ons.
    if (event->key() == Qt::Key_Escape)
        return btcancelarClick();
    QDialog::keyPressEvent(event);
}

void EscolherComplementos(int Produto_para_complementar)
{
    Tfrmcomplementos form(ModalDialogs::mainWindow());
    // Must be set before the dialog is shown, because activation queries the offered add-ons and
    // the product's data with it.
    form.Produto_para_complementar = Produto_para_complementar;
    ModalDialogs::exec(form, {form.windowTitle()});
}
