/*
 * Lists the installments of the current purchase on one page and edits a single one on another,
 * switching a stacked widget between the two. FormActivate reopens tblcompra2, the buttons and
 * grid keys lead to mostraEdicao, and btsalvarClick turns the fields into a ParcelaCompra that
 * GravarParcelaCompra stores. `novo_titulo` carries the choice between adding and changing from
 * the list page to the save, so it has to be set before mostraEdicao runs.
 */
#include "products/udupcompra.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "products/Compras.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <exception>

Tfrmdupcompra::Tfrmdupcompra(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmdupcompra", QStringLiteral("Parcelamento da compra"),
                QStringLiteral("Financeiro - Parcelamento da compra"), QSize(620, 420));
    // Read once and passed to GravarParcelaCompra on each save. It is 0 when tblcompra is closed
    // or has no row.
    numero_ = tblcompra().Active() && !tblcompra().IsEmpty()
                  ? tblcompra().FieldByName(QStringLiteral("numero")).AsInteger()
                  : 0;
    pgparcelas = new QStackedWidget(this);
    pgparcelas->setObjectName(QStringLiteral("pgparcelas"));
    pgparcelas->setGeometry(0, 40, 620, 380);
    tsparcelas = new QWidget(pgparcelas);
    tsparcelas->setObjectName(QStringLiteral("tsparcelas"));
    tsedicao = new QWidget(pgparcelas);
    tsedicao->setObjectName(QStringLiteral("tsedicao"));
    pgparcelas->addWidget(tsparcelas);
    pgparcelas->addWidget(tsedicao);

    dbgridparcelas = new QTableView(tsparcelas);
    dbgridparcelas->setObjectName(QStringLiteral("dbgridparcelas"));
    dbgridparcelas->setGeometry(12, 8, 596, 290);
    auto* modelo = new GradeColunas(
        &tblcompra2(), {{"dup", "Duplicata / Título"}, {"venc", "Vencimento"}, {"valor", "Valor R$"}}, this);
    modelo->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Duplicata / Título", 240);
        GradeColunas::largura(g, "Vencimento", 140);
    };
    modelo->mostraEm(*dbgridparcelas);
    CorAoFocar(dbgridparcelas);
    dbgridparcelas->installEventFilter(this);
    btnova = CriaBotao(tsparcelas, "btnova", QStringLiteral("INS - Nova parcela"), {12, 312, 140, 42});
    btalterar = CriaBotao(tsparcelas, "btalterar", QStringLiteral("ENTER - Alterar"), {160, 312, 140, 42});
    btapagar = CriaBotao(tsparcelas, "btapagar", QStringLiteral("DEL - Apagar"), {308, 312, 140, 42});
    btvoltar = CriaBotao(tsparcelas, "btvoltar", QStringLiteral("ESC - Voltar"), {468, 312, 140, 42});

    edtdup = ui::captionedField(tsedicao, "edtdup", QStringLiteral("Duplicata / Título"), {40, 30, 260, 46},
                                {.maxLength = 20}, 8);
    edtvenc = ui::captionedField(tsedicao, "edtvenc", QStringLiteral("Vencimento"), {40, 90, 120, 46}, {}, 8);
    edtvenc->setInputMask(QStringLiteral("99/99/9999"));
    edtvalor =
        ui::captionedField(tsedicao, "edtvalor", QStringLiteral("Valor R$"), {40, 150, 160, 46}, {.maxLength = 20}, 8);
    edtvalor->setAlignment(Qt::AlignRight);
    btsalvar = CriaBotao(tsedicao, "btsalvar", QStringLiteral("&Salvar"), {300, 312, 150, 42});
    btcancelar = CriaBotao(tsedicao, "btcancelar", QStringLiteral("ESC - Cancelar"), {458, 312, 150, 42});

    EditKeys::Options teclas;
    teclas.arrows = true;
    teclas.dropped = QStringLiteral("\"'");
    EditKeys::install(edtdup, btcancelar, teclas);
    EditKeys::install(edtvenc, btcancelar, teclas);
    EditKeys::Options valor;
    valor.arrows = true;
    EditKeys::install(edtvalor, btcancelar, valor);
    FiltroTeclas::numero(edtvalor);
    // Qt calls the filter installed last first, so this dialog sees Enter in edtvalor before
    // filters put on the field earlier.
    for (QLineEdit* e : {edtdup, edtvenc, edtvalor})
        e->installEventFilter(this);

    connect(btnova, &QPushButton::clicked, this, &Tfrmdupcompra::btnovaClick);
    connect(btalterar, &QPushButton::clicked, this, &Tfrmdupcompra::btalterarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmdupcompra::btapagarClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmdupcompra::btcancelarClick);
    connect(dbgridparcelas, &QTableView::doubleClicked, this, &Tfrmdupcompra::btalterarClick);
}

void Tfrmdupcompra::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // A later show event, such as the one after a minimised window is restored, must not reopen
    // the table and throw the user from the edit page back to the list.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

void Tfrmdupcompra::FormActivate()
{
    ativado_ = true;
    DataSet& d = tblcompra2();
    // A table that is already open is closed first, so that Open runs anew for the current
    // purchase.
    d.Close();
    d.Open();
    pgparcelas->setCurrentWidget(tsparcelas);
    dbgridparcelas->setFocus();
}

void Tfrmdupcompra::mostraEdicao()
{
    DataSet& d = tblcompra2();
    // With no installment to change, ENTER falls back to adding one. The flag is corrected here
    // because btsalvarClick reads it later: left false, the save would try to change a row that
    // does not exist.
    if (novo_titulo || d.IsEmpty()) {
        novo_titulo = true;
        edtdup->clear();
        edtvenc->setText(FormataDataCurta(Clock::today()));
        edtvalor->setText(FormataValor(0).trimmed());
    } else {
        edtdup->setText(d.FieldByName(QStringLiteral("dup")).AsString());
        edtvenc->setText(FormataDataCurta(d.FieldByName(QStringLiteral("venc")).Value().toDate()));
        edtvalor->setText(FormataValor(d.FieldByName(QStringLiteral("valor")).AsFloat()).trimmed());
    }
    pgparcelas->setCurrentWidget(tsedicao);
    edtdup->setFocus();
}

void Tfrmdupcompra::btnovaClick()
{
    novo_titulo = true;
    mostraEdicao();
}

void Tfrmdupcompra::btalterarClick()
{
    novo_titulo = false;
    mostraEdicao();
}

void Tfrmdupcompra::validarCampos()
{
    // The date is checked before anything converts it, so btsalvarClick hands TextoParaData a date
    // that has passed DataValida or is today's.
    if (!DataValida(edtvenc->text()))
        edtvenc->setText(FormataDataCurta(Clock::today()));
    edtvalor->setText(FormataTextoValor(edtvalor->text()).trimmed());
}

bool Tfrmdupcompra::btsalvarClick()
{
    // Leaving a field already does this, but Enter in edtvalor saves while the field still has the
    // focus, so the last text typed has not been through it yet.
    validarCampos();
    // The installment is the amount the field shows, in cents.
    const ParcelaCompra p{edtdup->text().trimmed(), TextoParaData(edtvenc->text()),
                          Centavos(TextoParaValor(edtvalor->text()))};
    if (!p.valida()) {
        Aviso(QStringLiteral("Falta dados para salvar o registro !"));
        return false;
    }
    // When the write throws, the edit page stays open with what was typed, and the user can
    // correct it and save again.
    try {
        GravarParcelaCompra(tblcompra2(), numero_, novo_titulo, p);
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    pgparcelas->setCurrentWidget(tsparcelas);
    // Giving the grid the focus also reaches eventFilter, which sets novo_titulo back to false.
    dbgridparcelas->setFocus();
    return true;
}

void Tfrmdupcompra::btcancelarClick()
{
    // Nothing is undone in the table, since typing changes only the fields; mostraEdicao fills
    // them afresh the next time.
    pgparcelas->setCurrentWidget(tsparcelas);
    dbgridparcelas->setFocus();
}

void Tfrmdupcompra::btapagarClick()
{
    DataSet& d = tblcompra2();
    // The row is checked before the question is asked, so DEL on an empty list does nothing and
    // shows no message.
    if (!d.Active() || d.IsEmpty() || !Pergunta(QStringLiteral("O título selecionado será excluído ?!")))
        return;
    try {
        ApagarParcelaCompra(d);
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
    }
}

bool Tfrmdupcompra::eventFilter(QObject* watched, QEvent* event)
{
    // Being back on the list ends an insertion that was saved or cancelled.
    if (event->type() == QEvent::FocusIn && watched == dbgridparcelas)
        novo_titulo = false;
    // The event is not consumed: it goes on to the base class below, so the field still handles
    // its own loss of focus.
    if (event->type() == QEvent::FocusOut && (watched == edtdup || watched == edtvenc || watched == edtvalor))
        validarCampos();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (watched == dbgridparcelas) {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btalterarClick(); return true;
        case Qt::Key_Insert: btnovaClick(); return true;
        case Qt::Key_Delete: btapagarClick(); return true;
        // Closes with accept, as btvoltar does. Saves and deletions were written one at a time, so
        // leaving the list has nothing to discard.
        case Qt::Key_Escape: accept(); return true;
        default: break;
        }
    }
    // Enter in the last field saves. Returning true stops the key here, so it cannot go on to
    // press a default button of the dialog as well.
    if (watched == edtvalor && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        btsalvarClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ParcelarCompra()
{
    // tblcompra must already stand on the purchase, because the constructor takes the number from
    // it.
    Tfrmdupcompra form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
