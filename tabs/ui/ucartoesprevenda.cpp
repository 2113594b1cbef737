/*
 * Shows the pre-sale cards in a modal dialog and hands back the number of the one chosen. The
 * constructor sets up the query and the grid but reads nothing; the first showing opens the query
 * through FormActivate. The answer travels in `escolhido`, which the buttons, the keys and the
 * double click set before the dialog closes and which EscolherCartaoPreVenda reads afterwards.
 */
#include "tabs/ui/ucartoesprevenda.h"

#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrmcartoesprevenda::Tfrmcartoesprevenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcartoesprevenda"));
    setWindowTitle(QStringLiteral("Cartões de Pré Venda"));
    cartoes_ = new DataSet(QStringLiteral("tblcartao_prevenda"), this);
    cartoes_->SetDatabase(&dm().dbdados);
    cartoes_->SetSQL(QStringLiteral("select numero,codbarra,aberto from cartao_prevenda order by numero"));

    dbgridcartoes = new QTableView(this);
    dbgridcartoes->setObjectName(QStringLiteral("dbgridcartoes"));
    auto* colunas =
        new GradeColunas(cartoes_, {{"numero", "Número"}, {"codbarra", "Cód. Barra"}, {"aberto", "Aberto"}}, this);
    // The column is found by name, so its place in the select may change; if it is absent the
    // index is -1 and no row is coloured.
    const auto emUso = [](DataSet& d, int linha) -> std::optional<QColor> {
        const int coluna = d.FieldNames().indexOf(QStringLiteral("aberto"));
        return coluna >= 0 && d.ValueAt(linha, coluna).toBool() ? std::optional<QColor>(Qt::red) : std::nullopt;
    };
    colunas->corDeFundo = emUso;
    // `emUso` is captured by copy because the grid calls this long after the constructor has
    // ended. Testing the same condition keeps white text on red rows alone.
    colunas->corDaFonte = [emUso](DataSet& d, int linha) -> std::optional<QColor> {
        return emUso(d, linha) ? std::optional<QColor>(Qt::white) : std::nullopt;
    };
    colunas->mostraEm(*dbgridcartoes);
    connect(dbgridcartoes, &QTableView::doubleClicked, this, &Tfrmcartoesprevenda::btokClick);

    btok = ui::button(this, "btok", QStringLiteral("ENTER - Ok"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    connect(btok, &QPushButton::clicked, this, &Tfrmcartoesprevenda::btokClick);
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmcartoesprevenda::btvoltarClick);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btok);
    botoes->addWidget(btvoltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TituloComanda(this, QStringLiteral("CARTÕES DE PRÉ VENDA")));
    layout->addWidget(dbgridcartoes, 1);
    layout->addLayout(botoes);
    resize(520, 560);
}

void Tfrmcartoesprevenda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event at each showing; the flag keeps a later one from reading the list
    // again and losing the choice.
    if (!ativado_)
        FormActivate();
}

void Tfrmcartoesprevenda::FormActivate()
{
    ativado_ = true;
    // Closing first makes a repeated call run the query afresh.
    cartoes_->Close();
    cartoes_->Open();
    escolhido = -1;
    dbgridcartoes->setFocus();
}

void Tfrmcartoesprevenda::btokClick()
{
    // The field is read only from an open list with rows. On card 12 the result is 12; on an empty
    // list it is -1, though the dialog still closes as accepted.
    escolhido =
        cartoes_->Active() && !cartoes_->IsEmpty() ? cartoes_->FieldByName(QStringLiteral("numero")).AsLargeInt() : -1;
    accept();
}

void Tfrmcartoesprevenda::btvoltarClick()
{
    escolhido = -1;
    reject();
}

void Tfrmcartoesprevenda::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the keypad's. Returning here keeps QDialog from also acting
    // on them, and sends Escape through the handler that resets the choice.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return;
    case Qt::Key_Escape: btvoltarClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

qint64 EscolherCartaoPreVenda(QWidget* parent)
{
    Tfrmcartoesprevenda form(parent);
    // The result of the modal run is not needed: after a cancel `escolhido` is already -1.
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.escolhido;
}
