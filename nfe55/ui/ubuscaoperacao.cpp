/*
 * Lets the operator pick an operation model from a table the whole program shares. The grid shows
 * TabelaOperacoesNFe directly, so the choice is simply the row that is current when the dialog
 * ends. Showing the form reopens the table unfiltered, ENTER leaves its cursor where it is, and
 * ESC filters every row away. BuscarOperacaoNFe then reads the result through Escolha.
 */
#include "nfe55/ui/ubuscaoperacao.h"

#include "core/DataSet.h"
#include "core/ProcessMemory.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"
#include "nfe55/TabelasNFe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfrmbuscaoperacao::Tfrmbuscaoperacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscaoperacao"));
    setWindowTitle(QString::fromUtf8("Seleção de operações"));
    QLabel* titulo =
        ui::titleBar(this, QString::fromUtf8("Operações para emissão de NFe"), ui::TitleSize::Large, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    dbgridoperacao = new QTableView(this);
    dbgridoperacao->setObjectName(QStringLiteral("dbgridoperacao"));
    modelo_ = new GradeColunas(&TabelaOperacoesNFe(),
                               {{"codigo", "Código"},
                                {"descricao", "Descrição"},
                                {"natureza_da_operacao", "Natureza da Operação"},
                                {"desc_efeito", "Efeito da NFe"}},
                               this);
    // The widths are set in a callback, which has to be assigned before mostraEm ties the model to
    // the grid.
    modelo_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Código", 70);
        GradeColunas::largura(g, "Descrição", 220);
        GradeColunas::largura(g, "Natureza da Operação", 300);
        GradeColunas::largura(g, "Efeito da NFe", 100);
    };
    modelo_->mostraEm(*dbgridoperacao);
    QHBoxLayout* botoes = keyButtonRow(
        *this, {{btok, "btok", QStringLiteral("ENTER - Ok")}, {btvolta, "btvolta", QStringLiteral("ESC - Voltar")}},
        {.inFocusChain = false});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(dbgridoperacao, 1);
    layout->addLayout(botoes);
    resize(760, 440);

    // The filter sees the grid's keys before the view handles them, so ENTER and ESC work while
    // the grid has the focus.
    dbgridoperacao->installEventFilter(this);
    connect(dbgridoperacao, &QTableView::doubleClicked, this, [this] { btokClick(); });
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscaoperacao::btokClick);
    connect(btvolta, &QPushButton::clicked, this, &Tfrmbuscaoperacao::btvoltaClick);
    connect(this, &QDialog::finished, this, [] { LiberaMemoria(); });
}

void Tfrmbuscaoperacao::showEvent(QShowEvent* event)
{
    // The table is reopened before the base handler runs, so the grid has its rows when the dialog
    // appears.
    FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
}

void Tfrmbuscaoperacao::FormActivate()
{
    DataSet& t = TabelaOperacoesNFe();
    // The filter is cleared on each showing because an earlier ESC leaves the shared table
    // filtered to no row.
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.SetIndexFieldNames(QStringLiteral("codigo"));
    t.Open();
    t.First();
    dbgridoperacao->setFocus();
}

bool Tfrmbuscaoperacao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridoperacao && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (pressOkCancelKey(
                *k, [this] { btokClick(); }, [this] { btvoltaClick(); }))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmbuscaoperacao::btokClick() { accept(); }

void Tfrmbuscaoperacao::btvoltaClick()
{
    // Escolha looks at the table and not at the dialog's result, so cancelling has to leave the
    // table open but without rows.
    DataSet& t = TabelaOperacoesNFe();
    t.Close();
    t.SetFilter(QStringLiteral("codigo<-1"));
    t.SetFiltered(true);
    t.Open();
    reject();
}

std::optional<int> Tfrmbuscaoperacao::Escolha() const
{
    // The order of the tests matters: the field is read only once the table is known to be open
    // and to have a row.
    DataSet& t = TabelaOperacoesNFe();
    if (!t.Active() || t.IsEmpty() || t.FieldByName(QStringLiteral("codigo")).IsNull())
        return std::nullopt;
    return t.FieldByName(QStringLiteral("codigo")).AsInteger();
}

std::optional<int> BuscarOperacaoNFe()
{
    Tfrmbuscaoperacao f(ModalDialogs::mainWindow());
    ModalDialogs::exec(f, {f.windowTitle()});
    // The form is only a reader of the shared table, which keeps its current row after the form is
    // destroyed.
    return f.Escolha();
}
