/*
 * Dialog for marking the notes, NFe or NFCe, that go into a romaneio, with the notes on offer
 * above and the current note's items below. The marks are stored outside the dialog, through
 * LimparMarcas, AlternarMarca and MarcasDestaEstacao; `marcas_` is the copy that colours the notes
 * grid. The constructor only wires data sets, grids and keys, and the grids get their rows when
 * FormActivate filters and opens the notes. Confirming leaves the marks stored, while the cancel
 * button clears them.
 */
#include "nfe55/ui/SelecaoNotasRomaneio.h"

#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ui/kit/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

const QColor SelecaoNotasRomaneio::kFundoMarcada(192, 220, 192);
const QColor SelecaoNotasRomaneio::kFonteMarcada(Qt::darkBlue);

SelecaoNotasRomaneio::SelecaoNotasRomaneio(NotaRomaneio tipo, const QDate& dataDoRomaneio,
                                           GradeColunas::Colunas colunasNotas, GradeColunas::Colunas colunasItens,
                                           const std::function<void(QTableView&)>& largurasNotas,
                                           const std::function<void(QTableView&)>& largurasItens, QWidget* parent)
    : QDialog(parent), tipo_(tipo), data_(dataDoRomaneio)
{
    const TabelasNotaRomaneio& t = TabelasDe(tipo);
    const bool nfe = tipo == NotaRomaneio::NFe;
    lbtitulo = ui::titleBar(this,
                            nfe ? QString::fromUtf8("Selecione as NFe para o romaneio")
                                : QString::fromUtf8("Selecione as NFCe para o romaneio"),
                            ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);

    notas_ = new DataSet(QLatin1String(t.notas), this);
    notas_->SetDatabase(&dm().dbdados);
    notas_->SetTableName(QLatin1String(t.notas));
    notas_->SetIndexFieldNames(QStringLiteral("numero"));
    // The items table is named after the notes table with a 1 at the end; FormActivate builds the
    // same name for its display setup.
    const QString detalhe = QLatin1String(t.notas) + u'1';
    itens_ = new DataSet(detalhe, this);
    itens_->SetDatabase(&dm().dbdados);
    itens_->SetTableName(detalhe);
    // The items are tied to the notes by `numero`, so the lower grid follows the note that is
    // current in the upper one.
    itens_->SetMaster(notas_, QStringLiteral("numero"));

    dbgridnotas = new QTableView(this);
    dbgridnotas->setObjectName(QStringLiteral("dbgridnotas"));
    dbgriditens = new QTableView(this);
    dbgriditens->setObjectName(QStringLiteral("dbgriditens"));
    // Without focus here, the keys stay with the notes grid, where the event filter listens.
    dbgriditens->setFocusPolicy(Qt::NoFocus);
    modelo_ = new GradeColunas(notas_, std::move(colunasNotas), this);
    // Both colour callbacks ask about the row being painted, which is often not the current
    // record, so Marcada reads by row index.
    modelo_->corDeFundo = [this](DataSet&, int linha) -> std::optional<QColor> {
        return Marcada(linha) ? std::optional<QColor>(kFundoMarcada) : std::nullopt;
    };
    modelo_->corDaFonte = [this](DataSet&, int linha) -> std::optional<QColor> {
        return Marcada(linha) ? std::optional<QColor>(kFonteMarcada) : std::nullopt;
    };
    modelo_->aoTerColunas = largurasNotas;
    modelo_->mostraEm(*dbgridnotas);
    auto* modeloItens = new GradeColunas(itens_, std::move(colunasItens), this);
    modeloItens->aoTerColunas = largurasItens;
    modeloItens->mostraEm(*dbgriditens);

    QHBoxLayout* botoes = keyButtonRow(*this,
                                       {{btok, "btok", QStringLiteral("ENTER - Ok")},
                                        {btcancelar, "btcancelar", QStringLiteral("ESC - Cancelar")},
                                        {btmarcar, "btmarcar", QString::fromUtf8("ESPAÇADOR - Marcar / Desmarcar")}},
                                       {.inFocusChain = false, .minimumHeight = 32});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(dbgridnotas, 3);
    layout->addWidget(dbgriditens, 2);
    layout->addLayout(botoes);
    resize(1300, 640);

    // Filtering the notes grid lets the dialog see Space and the confirm and cancel keys before
    // the table view handles them.
    dbgridnotas->installEventFilter(this);
    connect(btok, &QPushButton::clicked, this, &SelecaoNotasRomaneio::btokClick);
    connect(btcancelar, &QPushButton::clicked, this, &SelecaoNotasRomaneio::btcancelarClick);
    connect(btmarcar, &QPushButton::clicked, this, &SelecaoNotasRomaneio::btmarcarClick);
}

void SelecaoNotasRomaneio::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
}

// Each activation starts without marks: the stored ones of this type and the local copy are
// cleared together, so a choice left from an earlier use is not carried over.
void SelecaoNotasRomaneio::FormActivate()
{
    LimparMarcas(tipo_);
    marcas_.clear();
    const CondicaoNotas c = NotasOferecidas(tipo_, data_);
    // Closed first, so that a second activation also reads the notes afresh under the filter for
    // the romaneio's date.
    notas_->Close();
    notas_->SetFilter(c.condicao, c.valores);
    notas_->SetFiltered(true);
    notas_->Open();
    LigaExibicao(*notas_, QLatin1String(TabelasDe(tipo_).notas));
    notas_->First();
    // Opened after the notes, because the items need a current note to take their `numero` from.
    itens_->Open();
    LigaExibicao(*itens_, QLatin1String(TabelasDe(tipo_).notas) + u'1');
    dbgridnotas->setFocus();
}

bool SelecaoNotasRomaneio::Marcada(int linha) const
{
    const int coluna = notas_->FieldNames().indexOf(QStringLiteral("numero"));
    // indexOf gives -1 when there is no `numero` field; the row then counts as unmarked and no
    // value is read.
    return coluna >= 0 && marcas_.contains(notas_->ValueAt(linha, coluna).toInt());
}

// The numbers of the notes listed, marked or not, in the order of the grid's rows.
QList<int> SelecaoNotasRomaneio::Oferecidas() const
{
    QList<int> r;
    const int coluna = notas_->FieldNames().indexOf(QStringLiteral("numero"));
    // The column is tested in the loop's condition, so without a `numero` field the loop makes no
    // pass and the list comes back empty.
    for (int linha = 0; coluna >= 0 && linha < notas_->RecordCount(); ++linha)
        r << notas_->ValueAt(linha, coluna).toInt();
    return r;
}

void SelecaoNotasRomaneio::btmarcarClick()
{
    if (!notas_->Active() || notas_->IsEmpty())
        return;
    AlternarMarca(tipo_, notas_->FieldByName(QStringLiteral("numero")).AsInteger());
    // The copy is read back from the stored marks, not toggled on its own, so the colours show
    // what was really kept.
    marcas_ = MarcasDestaEstacao(tipo_);
    notas_->Refresh();
    // The colours depend on `marcas_`, which the view knows nothing of, so a repaint is asked for
    // to show the change.
    dbgridnotas->viewport()->update();
}

// Accepts whatever is marked, even nothing; the marks stay where btmarcarClick stored them.
void SelecaoNotasRomaneio::btokClick() { accept(); }

void SelecaoNotasRomaneio::btcancelarClick()
{
    // Cleared before the dialog closes, so whoever opened it finds no marks of this type after a
    // cancel.
    LimparMarcas(tipo_);
    marcas_.clear();
    reject();
}

bool SelecaoNotasRomaneio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridnotas && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Space) {
            btmarcarClick();
            // Returning true keeps the key from the table view, which would otherwise act on Space
            // itself.
            return true;
        }
        if (pressOkCancelKey(
                *k, [this] { btokClick(); }, [this] { btcancelarClick(); }))
            return true;
    }
    // The remaining keys, such as the arrows, go on to the grid and move the current note.
    return QDialog::eventFilter(watched, event);
}
