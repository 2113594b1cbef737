/*
 * Shows the rows of the local `historico` table for the product current in `tblprod`, and refills
 * them for another period on request. The first show runs FormActivate, which proposes a period
 * but displays the rows already in the table; btprocessarClick is what calls PreencheHistorico and
 * rereads it. The dates travel as text in the two edit fields, and corrigeDatas replaces invalid
 * ones before they are used. The grid's column layout is loaded on construction and written back
 * on destruction.
 */
#include "products/uhistprod.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "products/HistoricoProduto.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "core/ui/kit/Fields.h"

#include <QFile>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

const QString Tfrmhistprod::kLayout = QStringLiteral("gridhistprod.cnf");

DataSet& tblhistorico()
{
    DataSet& h = dm().Tabela(QStringLiteral("tblhistorico"), dm().dblocal, QStringLiteral("historico"));
    // Set on each call, so whoever gets the table through this function gets it in date order.
    h.SetIndexFieldNames(QStringLiteral("data"));
    return h;
}

Tfrmhistprod::Tfrmhistprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmhistprod", QStringLiteral("Histórico de movimentação do produto"),
                QStringLiteral("Histórico do produto"), QSize(1320, 700));
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição"), {16, 44, 600, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtref = ui::captionedField(this, "edtref", QStringLiteral("Referência"), {626, 44, 200, 46},
                                {.access = ui::Access::Shown}, 8);
    edtdtivendas = ui::captionedField(this, "edtdtivendas", QStringLiteral("Início"), {840, 44, 120, 46}, {}, 8);
    edtdtfvendas = ui::captionedField(this, "edtdtfvendas", QStringLiteral("Fim"), {966, 44, 120, 46}, {}, 8);
    // The mask fixes the shape alone: it lets 31/02/2024 be typed, which is why corrigeDatas
    // checks the dates again.
    for (QLineEdit* e : {edtdtivendas, edtdtfvendas})
        e->setInputMask(QStringLiteral("99/99/9999"));
    btcalendario = CriaBotao(this, "btcalendario", QStringLiteral("..."), {1092, 62, 36, 28});
    btprocessar = CriaBotao(this, "btprocessar", QStringLiteral("Processar"), {1136, 58, 168, 34});

    DBGridhist = new QTableView(this);
    DBGridhist->setObjectName(QStringLiteral("DBGridhist"));
    DBGridhist->setGeometry(16, 100, 1288, 530);
    DataSet& h = tblhistorico();
    ModeloDaGrade* modelo = MostraNaGrade(*DBGridhist, h,
                                          {{"data", "Data"},
                                           {"hora", "Hora"},
                                           {"qtde_compra", "Qtd.Compra"},
                                           {"qtde_venda", "Qtd.Venda"},
                                           {"qtde_perdas", "Saida Avulsa"},
                                           {"qtde_inventario", "Contagem/Inventário"},
                                           {"custo", "Custo R$"},
                                           {"valor", "Valor R$"},
                                           {"cnpj", "CPF / CNPJ"},
                                           {"nome", "Emitente / Destinatário"},
                                           {"documento", "Nro. NFe"},
                                           {"desc_tipo_inventario", "Tipo de Inventário"},
                                           {"desc_tipo_compra", "Tipo de Compra"}},
                                          QStringLiteral("nome"));
    // Purchase rows in bold navy on sky blue.
    modelo->estilo = [](int linha, int papel) -> QVariant {
        // Called per row and role. The column is looked up by name; if it is missing, or the row
        // has no purchase quantity, the empty QVariant leaves the default look. The test is for
        // NULL, so a purchase quantity of 0 would still be coloured.
        DataSet& t = tblhistorico();
        const int c = static_cast<int>(t.FieldNames().indexOf(QStringLiteral("qtde_compra")));
        if (c < 0 || t.ValueAt(linha, c).isNull())
            return {};
        if (papel == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // Roles other than font and foreground get the light blue, so the background is the
        // fall-through case here.
        return papel == Qt::ForegroundRole ? QColor(Qt::darkBlue) : QColor(0xA6, 0xCA, 0xF0);
    };
    CorAoFocar(DBGridhist);

    btexportar = CriaBotao(this, "btexportar", QStringLiteral("F2 - Exportar CSV ( Excel )"), {16, 644, 260, 42});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {1124, 644, 180, 42});
    EditKeys::Options teclas;
    teclas.arrows = true;
    EditKeys::install(edtdtivendas, btvoltar, teclas);
    EditKeys::install(edtdtfvendas, btvoltar, teclas);
    // Qt runs the filter installed last first, so this form sees the keys of the date fields
    // before the EditKeys handling installed above.
    for (QWidget* w : std::initializer_list<QWidget*>{edtdtivendas, edtdtfvendas, DBGridhist})
        w->installEventFilter(this);
    connect(btcalendario, &QPushButton::clicked, this, [this] { btcalendarioClick(); });
    connect(btprocessar, &QPushButton::clicked, this, [this] { btprocessarClick(); });
    connect(btexportar, &QPushButton::clicked, this, [this] { btexportarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Applied after the grid has its columns, since the stored layout describes them. With no file
    // yet, the built-in layout stays.
    if (QFile::exists(ProgramFolder::file(kLayout)))
        GridLayoutFile::apply(*DBGridhist, GridLayoutFile::read(ProgramFolder::file(kLayout)));
}

Tfrmhistprod::~Tfrmhistprod()
{
    // Runs on every way out, ESC included, so column changes are kept even when nothing was
    // processed. The grid is a child widget and still exists here, because Qt deletes children
    // after this body.
    GridLayoutFile::write(ProgramFolder::file(kLayout), GridLayoutFile::capture(*DBGridhist));
    tblhistorico().Close();
}

void Tfrmhistprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // A second show of the same form keeps the dates the user typed.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    edtdtivendas->setFocus();
}

void Tfrmhistprod::FormActivate()
{
    ativado_ = true;
    DataSet& p = tblprod();
    if (p.Active() && !p.IsEmpty()) {
        edtdescricao->setText(TextoCampo(p, "descricao"));
        edtref->setText(TextoCampo(p, "ref"));
    }
    const QDate hoje = Clock::today();
    // Counts days, not months: with today at 30/06/2024 the period starts on 02/01/2024.
    edtdtivendas->setText(FormataDataCurta(hoje.addDays(-180)));
    edtdtfvendas->setText(FormataDataCurta(hoje));
    DataSet& h = tblhistorico();
    h.Close();
    h.Open();
    // The display hooks belong to the shared data set, which outlives this form. The mark is
    // stored on the data set itself, so opening the screen again does not attach them twice.
    if (!h.property("qv_exibicao").toBool()) {
        LigaExibicao(h, QStringLiteral("historico"));
        h.setProperty("qv_exibicao", true);
    }
    h.First();
}

void Tfrmhistprod::corrigeDatas()
{
    const QDate hoje = Clock::today();
    // Each field falls back on its own to the default of FormActivate; a valid date in the other
    // one is left alone.
    if (!DataValida(edtdtivendas->text()))
        edtdtivendas->setText(FormataDataCurta(hoje.addDays(-180)));
    if (!DataValida(edtdtfvendas->text()))
        edtdtfvendas->setText(FormataDataCurta(hoje));
}

void Tfrmhistprod::btprocessarClick()
{
    // Needed although leaving a date field also corrects it: ENTER in the end date comes here
    // while the field still has the focus.
    corrigeDatas();
    DataSet& p = tblprod();
    // Without a current product there is no code to collect movements for, and the rows on screen
    // stay as they are.
    if (!p.Active() || p.IsEmpty())
        return;
    PreencheHistorico(p.FieldByName(QStringLiteral("codigo")).AsInteger(), TextoParaData(edtdtivendas->text()),
                      TextoParaData(edtdtfvendas->text()));
    DataSet& h = tblhistorico();
    // The table was refilled behind the open cursor, so it is closed and opened again to show the
    // new rows.
    h.Close();
    h.Open();
    h.First();
}

void Tfrmhistprod::btcalendarioClick()
{
    TSelecaoPeriodo periodo;
    SelecionarPeriodo(periodo);
    // A cancelled picker leaves both dates untouched. A chosen period just fills the fields; the
    // rows change when the user processes it.
    if (!periodo.definido)
        return;
    edtdtivendas->setText(FormataDataCurta(periodo.inicial));
    edtdtfvendas->setText(FormataDataCurta(periodo.final));
}

void Tfrmhistprod::btexportarClick() { ExportaExcel(*DBGridhist); }

bool Tfrmhistprod::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: it goes on to the base class below, so the field still loses the
    // focus normally.
    if (event->type() == QEvent::FocusOut && (watched == edtdtivendas || watched == edtdtfvendas))
        corrigeDatas();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // The end date is the last field of the period, so ENTER there starts the processing instead
    // of moving on.
    if (watched == edtdtfvendas && enter) {
        btprocessarClick();
        return true;
    }
    if (watched == DBGridhist) {
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k == Qt::Key_F2) {
            btexportarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MostrarHistoricoProduto()
{
    // The form lives on the stack, so its destructor stores the grid layout and closes the table
    // as soon as the modal run ends.
    Tfrmhistprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
