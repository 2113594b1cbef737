/*
 * Lists the shop's add-ons and hands the picked one to the caller in `escolhido`. The constructor
 * builds the window and calls FormActivate, which reloads the table and, the first time, makes the
 * grid's model. Enter and ESC are caught both on the grid and on the dialog, and lead to the same
 * two slots as the buttons. The slots ask tblcomplementos() for the data set again, so the choice
 * rests on that set's current row, which the model keeps in step with the grid.
 */
#include "pos/ubuscacomplementos.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/Field.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DataSet& tblcomplementos()
{
    return dm().Tabela(QStringLiteral("tblcomplementos"), dm().dbdados, QStringLiteral("complementos"));
}

Tfrmbuscacomplementos::Tfrmbuscacomplementos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscacomplementos"));
    setWindowTitle(QStringLiteral("Seleção de complementos"));
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
    auto* titulo = ui::titleBar(this, QStringLiteral("COMPLEMENTOS"), ui::TitleSize::Normal, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    DBGridcomplementos = new QTableView(this);
    DBGridcomplementos->setObjectName(QStringLiteral("DBGridcomplementos"));
    DBGridcomplementos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridcomplementos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridcomplementos->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridcomplementos->verticalHeader()->hide();
    DBGridcomplementos->installEventFilter(this);
    QHBoxLayout* botoes = keyButtonRow(
        *this, {{btvoltar, "btvoltar", QStringLiteral("ESC - Voltar")}, {btok, "btok", QStringLiteral("ENTER - Ok")}},
        {.inFocusChain = false, .stretchAt = 1});
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscacomplementos::btokClick);
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmbuscacomplementos::btvoltarClick);
    connect(DBGridcomplementos, &QTableView::doubleClicked, this, &Tfrmbuscacomplementos::btokClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DBGridcomplementos);
    layout->addLayout(botoes);
    resize(560, 420);
    FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
}

// Drops any filter before the reload, so that the full list shows. A further call just reloads:
// the model and column set-up are kept from the first one.
void Tfrmbuscacomplementos::FormActivate()
{
    DataSet& t = tblcomplementos();
    t.SetFiltered(false);
    t.SetFilter(QString());
    if (t.Active())
        t.Refresh();
    else
        t.Open();
    // The captions and the hidden `atalho` column are set on the fields before the model that
    // presents them is made.
    if (!modelo_) {
        for (auto [campo, titulo] :
             {std::pair{"codigo", "Código"}, {"descricao", "Complemento"}, {"valor", "Valor R$"}})
            if (Field* f = t.FindField(QLatin1String(campo)))
                f->DisplayLabel = QString::fromUtf8(titulo);
        if (Field* f = t.FindField(QStringLiteral("atalho")))
            f->Visible = false;
        modelo_ = new DataSetModel(&t, this);
        DBGridcomplementos->setModel(modelo_);
        // btokClick reads the data set and not the grid, so the selection has to move the current
        // row. This must follow setModel, which gives the view a new selection model.
        modelo_->followSelection(DBGridcomplementos->selectionModel());
        DBGridcomplementos->horizontalHeader()->setStretchLastSection(true);
        DBGridcomplementos->setColumnWidth(1, 300);
    }
    DBGridcomplementos->setFocus();
}

void Tfrmbuscacomplementos::btokClick()
{
    DataSet& t = tblcomplementos();
    // With no add-ons the dialog is still accepted but `escolhido` stays empty, so a caller has to
    // test `escolhido` and not just the dialog's result.
    if (!t.IsEmpty()) {
        TComplemento c;
        c.codigo = t.FieldByName(QStringLiteral("codigo")).AsInteger();
        c.descricao = t.FieldByName(QStringLiteral("descricao")).AsString();
        c.valor = t.FieldByName(QStringLiteral("valor")).AsFloat();
        escolhido = c;
    }
    accept();
}

void Tfrmbuscacomplementos::btvoltarClick()
{
    escolhido.reset();
    DataSet& t = tblcomplementos();
    t.SetFiltered(false);
    t.SetFilter(QString());
    if (t.Active())
        t.Refresh();
    reject();
}

// ESC is taken here before QDialog sees it, so that btvoltarClick runs and clears `escolhido`.
void Tfrmbuscacomplementos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        btokClick();
    else if (event->key() == Qt::Key_Escape)
        btvoltarClick();
    else
        QDialog::keyPressEvent(event);
}

bool Tfrmbuscacomplementos::eventFilter(QObject* watched, QEvent* event)
{
    // The grid has the focus, so its keys come here first. Returning true ends the event, so the
    // same key press does not go on to keyPressEvent and run the slot twice.
    if (watched == DBGridcomplementos && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btokClick();
            return true;
        }
        if (k == Qt::Key_Escape) {
            btvoltarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
