/*
 * Shows the change due after a finished sale and can turn it into a CONTRAVALE voucher. Showing
 * the window runs the activation step, which loads the sale's non-cash payment forms and settles
 * which one the voucher is booked under, asking for a choice only when there are several. Issuing
 * writes the payable and the cash movement in one transaction, prints, then closes through the
 * same end button that the keyboard uses. The amount is read from the text of the change field, so
 * that field must be filled before the window is shown.
 */
#include "pos/utroco.h"

#include "core/DailyLog.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/MovimentoCaixa.h"
#include "pos/ServicosImpressao.h"
#include "core/ui/kit/Widgets.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// Gives the distinct payment forms of a sale other than cash, in qv_id order. A sale paid in cash
// alone, or with no lines in cupom2, gives an empty list, which FormActivate turns into DINHEIRO.
QStringList FormasParaVale(int numero)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select forma from cupom2 where numero=? and upper(forma)<>'DINHEIRO' order by qv_id"),
        {numero});
    QStringList formas;
    // A form used on several lines is kept once, at its first position: CARTAO, CHEQUE, CARTAO
    // gives CARTAO, CHEQUE.
    for (const Row& r : rs.rows)
        if (!r.value(0).isNull() && !formas.contains(r.value(0).toString()))
            formas << r.value(0).toString();
    return formas;
}

// Builds the 13-digit number that goes both on the payable and into the printed barcode. Sale 1234
// gives 534000001234 and, by the EAN-13 rule, check digit 0: 5340000012340.
QString DocumentoContravale(int numero)
{
    // The prefix takes 5 of the 12 digits, so the remainder keeps the sale number within 7. Sale
    // 12345678 contributes 2345678, the same as sale 2345678.
    const QString doze = QStringLiteral("53400") + ZerosAEsquerda(numero % 10000000, 7);
    return doze + DigitoEAN13(doze);
}

Tfrmtroco::Tfrmtroco(int numero_venda, QWidget* parent) : QDialog(parent), numero_(numero_venda)
{
    setObjectName(QStringLiteral("frmtroco"));
    setWindowTitle(QStringLiteral("Finalização de operação"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    auto* titulo = ui::titleBar(this, QStringLiteral("Operação Finalizada"), ui::TitleSize::Normal, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    auto* rotulo = new QLabel(QStringLiteral("Troco R$"), this);
    edttroco = new QLineEdit(this);
    edttroco->setObjectName(QStringLiteral("edttroco"));
    edttroco->setEnabled(false);
    edttroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = f;
    grande.setPointSize(36);
    grande.setBold(true);
    edttroco->setFont(grande);
    btfim = new QPushButton(QStringLiteral("Fim"), this);
    btfim->setObjectName(QStringLiteral("btfim"));
    btcontravale = new QPushButton(QStringLiteral("F2 - Contravale"), this);
    btcontravale->setObjectName(QStringLiteral("btcontravale"));
    // Without focus or auto-default the buttons don't take Enter themselves; keys reach the grid's
    // filter or keyPressEvent, and tecla decides what they mean.
    for (QPushButton* b : {btfim, btcontravale}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(48);
    }
    connect(btfim, &QPushButton::clicked, this, &Tfrmtroco::btfimClick);
    connect(btcontravale, &QPushButton::clicked, this, [this] { btcontravaleClick(); });

    pnformas = new QFrame(this);
    pnformas->setObjectName(QStringLiteral("pnformas"));
    auto* explicacao = new QLabel(
        QStringLiteral("A forma de pagamento que for selecionada é a que  será registrada no turno  do caixa para "
                       "contabilizar a entrada  do")
            + QLatin1Char(' ')
            + QStringLiteral(
                "valor pertinente ao pagamento do recebimento antecipado que justifica o valor do contravale."),
        pnformas);
    explicacao->setWordWrap(true);
    QFont pequeno = f;
    pequeno.setPointSize(10);
    explicacao->setFont(pequeno);
    dbgridformas = new QTableView(pnformas);
    dbgridformas->setObjectName(QStringLiteral("dbgridformas"));
    dbgridformas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridformas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridformas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgridformas->verticalHeader()->hide();
    dbgridformas->horizontalHeader()->setStretchLastSection(true);
    tblformasvale_ = new QStandardItemModel(0, 1, this);
    tblformasvale_->setHorizontalHeaderLabels({QStringLiteral("Forma de pagamento")});
    dbgridformas->setModel(tblformasvale_);
    dbgridformas->installEventFilter(this);
    connect(dbgridformas, &QTableView::clicked, this, [this](const QModelIndex& i) { dbgridformasCellClick(i.row()); });
    // Qt emits clicked for the first press of a double click, so the row's form is already chosen
    // when this runs.
    connect(dbgridformas, &QTableView::doubleClicked, this, [this] { btcontravaleClick(); });
    auto* formas = new QVBoxLayout(pnformas);
    formas->setContentsMargins(0, 0, 0, 0);
    formas->addWidget(explicacao);
    formas->addWidget(dbgridformas);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcontravale);
    botoes->addStretch();
    botoes->addWidget(btfim);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(rotulo);
    layout->addWidget(edttroco);
    // The stretch factor gives the spare height to the forms panel; when the panel is hidden, the
    // stretch below takes it and keeps the buttons at the bottom.
    layout->addWidget(pnformas, 1);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(620, 400);
}

QString Tfrmtroco::trocoTexto() const { return edttroco->text().trimmed(); }

// The number is appended straight to texto, so callers pass text ending in "CUPOM :". The change
// is logged as displayed.
void Tfrmtroco::registrar(const QString& texto) const
{
    GravaLogDiario(texto + QString::number(numero_) + QStringLiteral(" TROCO R$ ") + trocoTexto());
}

// Runs its work once: a later show event must not clear the form already chosen or log the entry
// again.
void Tfrmtroco::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    forma_para_vale_.clear();
    const QStringList formas = FormasParaVale(numero_);
    tblformasvale_->removeRows(0, tblformasvale_->rowCount());
    for (const QString& forma : formas)
        tblformasvale_->appendRow(new QStandardItem(forma));
    // With no form or just one there is nothing to choose, so the panel is hidden and the form is
    // set here. With two or more, forma_para_vale_ stays empty until a row is clicked, and
    // btcontravaleClick refuses to issue meanwhile.
    if (formas.size() < 2) {
        pnformas->hide();
        resize(width(), 400);
        forma_para_vale_ = formas.isEmpty() ? QStringLiteral("DINHEIRO") : formas.first();
    } else {
        pnformas->show();
        resize(width(), 600);
        dbgridformas->setFocus();
    }
    // Centred only after the resize, since the height depends on whether the panel is shown.
    ModalDialogs::centreOnMainWindow(*this);
    registrar(QStringLiteral("ENTRADA NA TELA SOBREPOSTA DE TROCO - CUPOM :"));
}

void Tfrmtroco::btfimClick()
{
    registrar(contravale_emitido_ ? QStringLiteral("ENCERRADO TELA DE TROCO COM EMISSÂO DE CONTRAVALE - CUPOM :")
                                  : QStringLiteral("ENCERRADO TELA DE TROCO SEM EMISSÂO DE CONTRAVALE - CUPOM :"));
    accept();
}

void Tfrmtroco::dbgridformasCellClick(int linha)
{
    // A row without an item leaves the previous choice untouched.
    if (QStandardItem* item = tblformasvale_->item(linha, 0))
        forma_para_vale_ = item->text();
}

// Builds the voucher's text without printing it. Only the title and the rule depend on largura;
// the barcode tag arrives ready from the caller.
QStringList Tfrmtroco::LinhasContravale(const QString& data, const QString& documento, const QString& troco,
                                        int largura, const QString& tagCodigoBarras)
{
    return {Centraliza(QStringLiteral("C O N T R A V A L E"), largura),
            QString(largura, QLatin1Char('=')),
            QStringLiteral("Data..:") + data,
            QStringLiteral("Docum.:") + documento,
            QStringLiteral("Valor.:") + troco,
            tagCodigoBarras};
}

// Returns false, with nothing written, when no form is chosen; otherwise records, prints, closes
// the window and returns true.
bool Tfrmtroco::btcontravaleClick()
{
    if (forma_para_vale_.isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi selecionado a forma de pagamento para contravale !"), 0);
        return false;
    }
    // The left join keeps the sale's row even when its client code matches no client.
    const RowSet venda = dm().dbdados.Select(
        QStringLiteral("select cupom.codigo,cliente.nome,cupom.data,cupom.movimento from cupom left join cliente on "
                       "cliente.codigo=cupom.codigo where cupom.numero=?"),
        {numero_});
    // Lets the reads below work on a Row even when the sale isn't found, as front() on an empty
    // list is undefined.
    const Row vazio;
    const Row& r = venda.rows.empty() ? vazio : venda.rows.front();
    const QDate data = r.value(2).toDate();
    const double movimento = r.value(3).isNull() ? 0.0 : r.value(3).toDouble();
    const double troco = TextoParaValor(trocoTexto());
    const QString documento = DocumentoContravale(numero_);
    {
        // The payable and its cash line stand or fall together.
        Transaction tx(dm().dbdados);
        // The due date is the sale's own date, and the entry starts as not settled (baixado
        // false).
        dm().dbdados.Exec(
            QStringLiteral("insert into cp (codigo,nome,data,descricao,documento,vencimento,valor,movimento,baixado,"
                           "tipo,grupo) values(?,?,?,?,?,?,?,?,false,2,'CONTRAVALE')"),
            {r.value(0).isNull() ? 0 : r.value(0).toInt(), r.value(1).toString(), data,
             QStringLiteral("CONTRAVALE DE ") + forma_para_vale_, documento, data, troco, movimento});
        // Uses the sale's movimento, as the payable does, so both entries fall in the same one.
        LancarMovimentoCaixa(forma_para_vale_, 99, numero_, Moeda(troco), movimento);
        tx.commit();
    }
    // Each printing service is optional: without them the width is 48 columns, the barcode line is
    // the plain document number, and nothing is printed though the voucher stays recorded.
    // Printing comes after the commit, so no paper goes out for a voucher that failed to record.
    const ServicosImpressao& impressao = servicosImpressao();
    const int largura = impressao.LarguraImpressora ? impressao.LarguraImpressora(QString(), QString()) : 48;
    const QString tag =
        impressao.TagCodigoBarras ? impressao.TagCodigoBarras(documento, QString(), QString()) : documento;
    if (impressao.ImprimirTextoComCabecalho)
        impressao.ImprimirTextoComCabecalho(
            LinhasContravale(data.toString(QStringLiteral("dd/MM/yyyy")), documento, trocoTexto(), largura, tag), true);
    registrar(QStringLiteral("EMITIDO CONTRAVALE - CUPOM :"));
    // Must be set before the click, because btfimClick picks its log text by this flag.
    contravale_emitido_ = true;
    btfim->click();
    return true;
}

// Shared by the grid and the window; true means the key was taken. Enter differs by place: on the
// grid it issues the voucher, elsewhere it ends the window. F2 issues in both.
bool Tfrmtroco::tecla(int key, bool naGrade)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (naGrade)
            btcontravaleClick();
        else
            btfim->click();
        return true;
    // Taken here so that Escape closes with the log entry and accept(), instead of QDialog's
    // default reject().
    case Qt::Key_Escape: btfim->click(); return true;
    case Qt::Key_F2:
        if (naGrade)
            btcontravaleClick();
        else
            btcontravale->click();
        return true;
    default: return false;
    }
}

void Tfrmtroco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmtroco::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key(), false))
        QDialog::keyPressEvent(event);
}

// Sees the grid's keys before the table view handles them, so Enter, Escape and F2 get their
// meaning here while the arrows still move through the rows.
bool Tfrmtroco::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridformas && event->type() == QEvent::KeyPress
        && tecla(static_cast<QKeyEvent*>(event)->key(), true))
        return true;
    return QDialog::eventFilter(watched, event);
}
