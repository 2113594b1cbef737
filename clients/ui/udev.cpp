/*
 * Shows a modal list of debtors with their total and lets the operator print it or pick one
 * client. EscolherDevedor builds the form, has FormActivate load the list, runs the dialog and
 * returns a copy of the debtor picked. The grid's row number doubles as the index into the model's
 * vector, which is how atual() finds the debtor behind ENTER or a double click. Both printouts
 * work from the list already loaded, without calling ClientesDevedores again.
 */
#include "clients/ui/udev.h"

#include "clients/ui/CamposCliente.h"
#include "clients/ui/ModelosFicha.h"
#include "clients/ui/uqrlistad.h"
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "core/ui/kit/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrmdev::Tfrmdev(QWidget* parent) : QDialog(parent), modelo_(new ModeloDevedores(this))
{
    setObjectName(QStringLiteral("frmdev"));
    setWindowTitle(QStringLiteral("Listagem de clientes devedores"));
    titulo = new QLabel(QStringLiteral("Clientes devedores"), this);
    titulo->setObjectName(QStringLiteral("titulo"));
    ui::setRole(*titulo, ui::Role::TitleBar);
    titulo->setFixedHeight(34);

    dbgrid = new QTableView(this);
    dbgrid->setObjectName(QStringLiteral("dbgrid"));
    // The model must be set before the widths below: header sections exist once the model supplies
    // columns, and a width given to a section that does not exist is dropped.
    dbgrid->setModel(modelo_);
    dbgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrid->verticalHeader()->hide();
    dbgrid->verticalHeader()->setDefaultSectionSize(22);
    dbgrid->setColumnWidth(0, 60);
    dbgrid->setColumnWidth(1, 260);
    for (int c = 2; c <= 7; ++c)
        dbgrid->setColumnWidth(c, 110);
    dbgrid->horizontalHeader()->setStretchLastSection(true);
    // FormActivate gives the grid the focus, so the form's keys are caught here, before QTableView
    // can use ENTER or a letter for itself.
    dbgrid->installEventFilter(this);
    connect(dbgrid, &QTableView::doubleClicked, this, [this] { btokClick(); });

    edttotal = new QLineEdit(this);
    edttotal->setObjectName(QStringLiteral("edttotal"));
    edttotal->setReadOnly(true);
    edttotal->setFocusPolicy(Qt::NoFocus);
    edttotal->setAlignment(Qt::AlignRight);
    edttotal->setFixedWidth(150);
    btok = ui::button(this, "btok", QStringLiteral("ENTER - Ok"), ui::Focus::Taken);
    btvolta = ui::button(this, "btvolta", QStringLiteral("ESC - Voltar"), ui::Focus::Taken);
    btlista = ui::button(this, "btlista", QStringLiteral("F5 - Imprimir"), ui::Focus::Taken);
    btgrafico = ui::button(this, "btgrafico", QStringLiteral("Impressão A4"), ui::Focus::Taken);
    connect(btok, &QPushButton::clicked, this, &Tfrmdev::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    connect(btlista, &QPushButton::clicked, this, &Tfrmdev::btlistaClick);
    connect(btgrafico, &QPushButton::clicked, this, &Tfrmdev::btgraficoClick);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btvolta);
    rodape->addWidget(btlista);
    rodape->addWidget(btgrafico);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Créditos R$"), this));
    rodape->addWidget(edttotal);
    rodape->addWidget(btok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(dbgrid, 1);
    layout->addLayout(rodape);
    resize(1180, 640);
    ModalDialogs::centreOnMainWindow(*this);
}

const std::vector<Devedor>& Tfrmdev::devedores() const { return modelo_->devedores(); }

// The row is -1 when the grid has no current cell, as with an empty list, and the result is then
// null. The pointer goes into the model's own vector, so it must not be kept past the next
// mostrar().
const Devedor* Tfrmdev::atual() const
{
    const int linha = dbgrid->currentIndex().row();
    if (linha < 0 || linha >= static_cast<int>(devedores().size()))
        return nullptr;
    return &devedores()[static_cast<size_t>(linha)];
}

void Tfrmdev::FormActivate()
{
    std::vector<Devedor> d = ClientesDevedores();
    // The total has to be taken before the next line, which moves the vector out of d.
    edttotal->setText(FormataValor(TotalDevedores(d)).trimmed());
    modelo_->mostrar(std::move(d));
    // With row 0 current, ENTER works at once. An empty list gets no current row, so btokClick
    // finds no debtor and the form stays open.
    if (modelo_->rowCount() > 0)
        dbgrid->setCurrentIndex(modelo_->index(0, 0));
    dbgrid->setFocus();
}

void Tfrmdev::btokClick()
{
    if (const Devedor* d = atual()) {
        // The debtor is copied, so the choice does not depend on the model once the form closes.
        escolhido_ = *d;
        accept();
    }
}

void Tfrmdev::btlistaClick()
{
    const int modelo = PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo);
    // The check comes before the printer setup, so another value leaves the printer settings as
    // they were.
    if (modelo != 0 && modelo != 1 && modelo != 2)
        return;
    ConfigurarImpressoraTexto(99);
    // Value 1 takes the wide layout; 0 and 2 fall to the narrow one, which also needs the printer
    // width, asked for after the setup call above.
    const QStringList linhas = modelo == 1 ? LinhasDevedoresLargo(devedores(), Clock::now())
                                           : LinhasDevedoresCupom(devedores(), Clock::now(), LarguraImpressora());
    ImprimirTextoComCabecalho(linhas, true);
}

void Tfrmdev::btgraficoClick()
{
    // The total is parsed back from the field, so the report carries the figure on screen. The
    // temporary Tqrlistad lives until the end of this statement, which keeps it alive for the
    // whole preview call.
    VisualizarRelatorioLista(Tqrlistad(devedores(), TextoParaValor(edttotal->text())).relatorio());
}

bool Tfrmdev::tecla(int key, Qt::KeyboardModifiers modificadores)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return true;
    case Qt::Key_Escape: btvolta->click(); return true;
    case Qt::Key_F5: btlistaClick(); return true;
    case Qt::Key_P:
        // P without Ctrl returns false and goes on to the grid as an ordinary key.
        if (modificadores & Qt::ControlModifier) {
            btlistaClick();
            return true;
        }
        return false;
    default: return false;
    }
}

bool Tfrmdev::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgrid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (tecla(k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<Devedor> EscolherDevedor()
{
    Tfrmdev f(ModalDialogs::mainWindow());
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
    return f.escolhido();
}
