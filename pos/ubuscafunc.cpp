/*
 * Shows the users and lets one be picked, with the shared `tblusuarios` data set as the channel
 * for the result. OK just accepts and leaves the table on its current row; ESC filters the table
 * down to nothing. EscolherUsuario therefore looks at the table, not at the dialog's result, to
 * tell whether somebody was chosen. FormActivate, run by the constructor, lifts the filter that an
 * earlier ESC left behind.
 */
#include "pos/ubuscafunc.h"

#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

DataSet& tblusuarios() { return dm().Tabela(QStringLiteral("tblusuarios"), dm().dbdados, QStringLiteral("usuarios")); }

Tfrmbuscafunc::Tfrmbuscafunc(const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscafunc"));
    setWindowTitle(QStringLiteral("Consulta em cadastro de operadores / Condutores"));
    QFont grande = font();
    grande.setPointSize(12);
    setFont(grande);
    // An empty `titulo`, as EscolherUsuario passes, gives "Pesquisa de operadores"; the window
    // title is the same either way.
    lbtitulo = ui::titleBar(this, titulo.isEmpty() ? QStringLiteral("Pesquisa de operadores") : titulo,
                            ui::TitleSize::Normal, "lbtitulo");
    dbgriduser = new QTableView(this);
    dbgriduser->setObjectName(QStringLiteral("dbgriduser"));
    dbgriduser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgriduser->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgriduser->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgriduser->verticalHeader()->hide();
    QHBoxLayout* botoes = keyButtonRow(
        *this, {{btvolta, "btvolta", QStringLiteral("ESC - Voltar")}, {btok, "btok", QStringLiteral("ENTER - Ok")}},
        {.stretchAt = 1});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(dbgriduser);
    layout->addLayout(botoes);
    resize(640, 420);
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscafunc::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &Tfrmbuscafunc::btvoltaClick);
    connect(dbgriduser, &QTableView::doubleClicked, this, &Tfrmbuscafunc::btokClick);
    FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
}

// The filter goes before the refresh, or a list opened after an ESC would still be limited to
// "codigo<0" and come up empty. The model is made once and reused.
void Tfrmbuscafunc::FormActivate()
{
    DataSet& usuarios = tblusuarios();
    usuarios.SetFiltered(false);
    usuarios.SetFilter(QString());
    if (usuarios.Active())
        usuarios.Refresh();
    else
        usuarios.Open();
    if (!modelo_) {
        // Who the users are; their passwords and badges are never listed.
        modelo_ = new GradeColunas(&usuarios,
                                   {{"codigo", "Código"},
                                    {"nome", "Nome"},
                                    {"usuario", "Usuário"},
                                    {"cpf", "CPF"},
                                    {"comissao", "Comissão %"}},
                                   this);
        modelo_->mostraEm(*dbgriduser);
    }
    dbgriduser->setFocus();
}

void Tfrmbuscafunc::btokClick() { accept(); }

// The impossible condition is the signal for "nobody chosen". It works as long as no user has a
// negative code, and it stays on the table until something lifts it.
void Tfrmbuscafunc::btvoltaClick()
{
    DataSet& usuarios = tblusuarios();
    usuarios.SetFilter(QStringLiteral("codigo<0"));
    usuarios.SetFiltered(true);
    reject();
}

void Tfrmbuscafunc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        btokClick();
    else if (event->key() == Qt::Key_Escape)
        btvoltaClick();
    else
        QDialog::keyPressEvent(event);
}

// The inner block destroys the dialog and its model before the table is read.
bool EscolherUsuario(QWidget* parent)
{
    {
        Tfrmbuscafunc form(QString(), parent);
        ModalDialogs::exec(form, {form.windowTitle()});
    }
    // A row with a blank `codigo` counts as no choice, just like a closed or empty table.
    DataSet& usuarios = tblusuarios();
    return usuarios.Active() && !usuarios.IsEmpty()
           && !usuarios.FieldByName(QStringLiteral("codigo")).AsString().isEmpty();
}
