/*
 * Base dialog whose derived screens supply FormActivate and AtualizarResumo and build their own
 * lists with criaLista. The constructor opens the views once; the screen then hands its two main
 * lists to defineListas and binds keys and buttons to them. AtivarAbertos and filtrarRegistros
 * change the filter of tblpre and end in releItens, which reads the items and marks again. A move
 * in tblpre does the same for the marks and the selected total, then calls RegistroMudou. The set
 * marcados_ is the shared state: releMarcas fills it from pre11 and the paint functions of the
 * item list read it at drawing time.
 */
#include "tabs/ui/UtilitarioPre.h"

#include "core/ComputerName.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupScreens.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GridLayoutFile.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>

namespace {

// Finds the column by name on each call, so a view without Status_item can still be painted: its
// rows count as state 0 and keep the normal colours.
int statusDe(DataSet& ds, int linha)
{
    const int coluna = ds.FieldNames().indexOf(QStringLiteral("Status_item"));
    return coluna < 0 ? 0 : ds.ValueAt(linha, coluna).toInt();
}

// The 64-bit key compared with marcados_; 0 when the view has no such column.
qint64 itemDe(DataSet& ds, int linha)
{
    const int coluna = ds.FieldNames().indexOf(QStringLiteral("item"));
    return coluna < 0 ? 0 : ds.ValueAt(linha, coluna).toLongLong();
}

// Item colours by state: 1 deleted, 2 paid, 3 disabled, 4 transferred.
std::optional<QColor> fundoDoStatus(int status, bool transferidos)
{
    switch (status) {
    case 1: return QColor(Qt::yellow);
    case 2: return QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    case 3: return QColor(Qt::red);
    // With `transferidos` false, state 4 gives no colour at all, so the row looks like an active
    // one.
    case 4:
        if (transferidos)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The text colour that goes with fundoDoStatus, state by state: 1 is red on yellow, 3 yellow on
// red. A state added to one switch needs its pair in the other, or the text may be unreadable on
// its background.
std::optional<QColor> letraDoStatus(int status, bool transferidos)
{
    switch (status) {
    case 1: return QColor(Qt::red);
    case 2: return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    case 3: return QColor(Qt::yellow);
    case 4:
        if (transferidos)
            return QColor(Qt::yellow);
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

UtilitarioPre::UtilitarioPre(const QString& filtroAbertos, const QString& indice, const QString& semItem,
                             const QString& legendaApagar, QWidget* parent)
    : QDialog(parent), vistas_(std::make_unique<VistasPre>()), filtroAbertos_(filtroAbertos), semItem_(semItem)
{
    DataSet& registros = vistas_->tblpre;
    // The filter is set before the first opening, so that opening already reads the open records
    // alone.
    registros.SetFilter(filtroAbertos_);
    registros.SetFiltered(true);
    if (!indice.isEmpty())
        registros.SetIndexName(indice);
    // Open once before the lists are made, so they know the display columns
    // (produtos_liquido, the looked-up names) from the start.
    vistas_->Abrir();

    edtconsumo = CampoResumo(this, "edtconsumo");
    edtcancelamentos = CampoResumo(this, "edtcancelamentos");
    edttotal_marcado = CampoResumo(this, "edttotal_marcado");

    btcarregar = ui::button(this, "btcarregar", QStringLiteral("ENTER - Carregar"), ui::Focus::Kept, 34);
    btapagar = ui::button(this, "btapagar", legendaApagar, ui::Focus::Kept, 34);
    btapagaritem = ui::button(this, "btapagaritem", QStringLiteral("DEL - Desativar"), ui::Focus::Kept, 34);
    btmarcar = ui::button(this, "btmarcar", QStringLiteral("Espaçador - Marcar / Desmarcar"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    connect(btmarcar, &QPushButton::clicked, this, &UtilitarioPre::btmarcarClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);

    // focusChanged speaks for the whole application, hence the test of the window. When the focus
    // goes to a question box or to no widget, the buttons stay as they were instead of vanishing
    // behind the box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora && agora->window() == this)
            MostrarBotoesDe(agora);
    });
    // The marks come first because they belong to the record just left; RegistroMudou may then
    // rely on marcados() being that of the new record.
    connect(&registros, &DataSet::scrolled, this, [this] {
        releMarcas();
        AtualizarSelecionado();
        RegistroMudou();
    });
    // The caption depends on the state of the current item, so it follows the item cursor too.
    connect(&vistas_->tblpre1, &DataSet::scrolled, this, &UtilitarioPre::AtualizarBotaoItem);
}

// Defined here and not in the header, where VistasPre is only declared: unique_ptr needs the
// complete type to delete it.
UtilitarioPre::~UtilitarioPre() = default;

QLineEdit* UtilitarioPre::CampoResumo(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    // The focus decides which action buttons show. If a click on a total could take it,
    // MostrarBotoesDe would hide the buttons of the list being worked on.
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(120);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

void UtilitarioPre::ColunasDinheiro(DataSet& dados, std::initializer_list<const char*> campos)
{
    // A name the view lacks is skipped. The formatter changes the displayed text only, and a null
    // shows as blank, not as 0,00.
    for (const char* nome : campos)
        if (Field* f = dados.FindField(QLatin1String(nome)))
            f->OnGetText = [](const Field& v) {
                return v.IsNull() ? QString() : DinheiroComanda(CentavosDaColuna(v.Value()));
            };
}

QGridLayout* UtilitarioPre::GradeResumo(std::initializer_list<std::pair<const char*, QLineEdit*>> campos)
{
    auto* grade = new QGridLayout;
    int coluna = 0;
    for (const auto& [texto, campo] : campos) {
        grade->addWidget(ui::boldLabel(this, QString::fromUtf8(texto)), 0, coluna);
        // The column advances only after the field is placed, so caption and field share it: two
        // pairs fill columns 0 and 1, captions in row 0 and fields in row 1.
        grade->addWidget(campo, 1, coluna++);
    }
    return grade;
}

QTableView* UtilitarioPre::criaLista(QWidget* pai, const char* nome, DataSet& dados, GradeColunas::Colunas colunas,
                                     const QString& layout, Pintura pintura, std::function<void(QTableView&)> larguras)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    // A list with the focus in the window colour, without it in the inactive border's.
    g->setStyleSheet(QStringLiteral("QTableView { background: palette(midlight); } QTableView:focus { background: "
                                    "palette(base); } QTableView::item:selected { background: palette(highlight); "
                                    "color: white; }"));
    auto* modelo = new GradeColunas(&dados, std::move(colunas), this);
    // The functions below capture `this` and look into marcados_ at each painting, so a changed
    // set needs a repaint and no new model.
    if (pintura == Pintura::MarcasESituacao) {
        // Later rules over earlier ones: the mark, then the state.
        modelo->corDeFundo = [this](DataSet& ds, int linha) -> std::optional<QColor> {
            // The state is asked first and wins: a marked item in state 2 gets the paid colours,
            // while a marked item in state 0 goes on to the green below.
            if (auto c = fundoDoStatus(statusDe(ds, linha), true))
                return c;
            if (marcados_.contains(itemDe(ds, linha)))
                return QColor(192, 220, 192);
            return std::nullopt;
        };
        modelo->corDaFonte = [this](DataSet& ds, int linha) -> std::optional<QColor> {
            if (auto c = letraDoStatus(statusDe(ds, linha), true))
                return c;
            if (marcados_.contains(itemDe(ds, linha)))
                return QColor(Qt::red);
            return std::nullopt;
        };
        modelo->negrito = [this](DataSet& ds, int linha) {
            // Bold is kept for marks on active items; a marked item that was paid or deleted since
            // shows its state alone.
            return statusDe(ds, linha) == 0 && marcados_.contains(itemDe(ds, linha));
        };
    } else if (pintura != Pintura::Nenhuma) {
        // Situacao gives true and paints state 4; SituacaoSemTransferidos gives false and leaves
        // it plain.
        const bool transferidos = pintura == Pintura::Situacao;
        modelo->corDeFundo = [transferidos](DataSet& ds, int linha) {
            return fundoDoStatus(statusDe(ds, linha), transferidos);
        };
        modelo->corDaFonte = [transferidos](DataSet& ds, int linha) {
            return letraDoStatus(statusDe(ds, linha), transferidos);
        };
    }
    // The file is applied after `larguras`, so a saved layout overrides the default widths. Both
    // values are captured by copy or move because this runs later, when the columns exist.
    modelo->aoTerColunas = [larguras = std::move(larguras), layout](QTableView& grade) {
        if (larguras)
            larguras(grade);
        if (!layout.isEmpty())
            GridLayoutFile::apply(grade, GridLayoutFile::read(ProgramFolder::file(layout)));
    };
    modelo->mostraEm(*g);
    // Only grids with a file name are remembered, and FormClose saves just those.
    if (!layout.isEmpty())
        layouts_.emplace_back(g, layout);
    return g;
}

void UtilitarioPre::defineListas(QTableView* registros, QTableView* itens, QTabWidget* paginasItens)
{
    registros_ = registros;
    itens_ = itens;
    paginasItens_ = paginasItens;
    connect(itens_, &QTableView::doubleClicked, this, &UtilitarioPre::btmarcarClick);
    connect(itens_, &QTableView::clicked, this, &UtilitarioPre::AtualizarBotaoItem);
    // ligaTecla below installs the same filter again. Qt keeps one entry for a repeated filter, so
    // each event still arrives once.
    itens_->installEventFilter(this); // key releases keep the item button's caption
    mostraCom(btapagaritem, {itens_});
    mostraCom(btmarcar, {itens_});
    ligaTecla(itens_, Qt::Key_Space, [this] { btmarcarClick(); });
}

// Both tests must pass before either field is touched, so a refused text stays in `id` as typed.
// The text is copied first because `id` is cleared after the move.
bool UtilitarioPre::MoverCodigoBarras(QLineEdit* id, QLineEdit* barra, const QString& prefixo)
{
    const QString texto = id->text();
    if (!texto.startsWith(prefixo) || !CodigoBarrasValido(texto))
        return false;
    barra->setText(texto);
    id->clear();
    return true;
}

QLineEdit* UtilitarioPre::CampoData(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("00/00/0000"));
    e->setFixedWidth(110);
    return e;
}

// The mask lets digits be left out, so an untouched field reads "//" and gives an invalid date, as
// does an impossible day such as 31/02/2000. Callers check isValid before they filter by it.
QDate UtilitarioPre::DiaDoCampo(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

bool UtilitarioPre::MostrarCliente(int codigo, QLineEdit* campoCodigo, QLineEdit* campoNome)
{
    // Without a row the fields keep their text; clearing them is up to the caller. With one, the
    // code is rewritten from the table, so a typed 007 shows as 7.
    const RowSet rs = dm().dbdados.Select(QStringLiteral("select codigo,nome from cliente where codigo=?"), {codigo});
    if (rs.rows.empty())
        return false;
    campoCodigo->setText(rs.rows.front().value(0).toString());
    campoNome->setText(rs.rows.front().value(1).toString());
    return true;
}

void UtilitarioPre::ligaCampoCliente(QLineEdit* codigo, QLineEdit* nome, QPushButton* busca,
                                     std::function<void()> aoSair)
{
    // Nine digits at the most, 999999999, fit an int, so the toInt below cannot overflow. Empty
    // text is valid too, which lets ENTER open the picker.
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo));
    nome->setReadOnly(true);
    // The widgets are captured as pointers by value, since the handlers outlive this call. A
    // picker closed without a code leaves both fields alone.
    const auto escolher = [codigo, nome] {
        PedidoCliente pedido;
        pedido.consulta = true;
        const ClienteEscolhido c = LookupScreens::searchClient(pedido);
        if (c.codigo && MostrarCliente(*c.codigo, codigo, nome))
            nome->setFocus();
    };
    ligaTecla(codigo, Qt::Key_Return, [codigo, nome, escolher] {
        if (codigo->text().trimmed().isEmpty()) {
            escolher();
            return;
        }
        // Success moves the focus to the name and so off the code, which ends its editing and
        // leads to `aoSair`. ENTER itself is swallowed by eventFilter and never reaches the line
        // edit.
        if (MostrarCliente(codigo->text().toInt(), codigo, nome)) {
            nome->setFocus();
            return;
        }
        AvisoComanda(QStringLiteral("Cliente não encontrado !!"));
        codigo->clear();
        nome->clear();
        codigo->setFocus();
    });
    // An empty action still counts as handled in eventFilter. Without it ESC would travel up to
    // QDialog and close the window.
    ligaTecla(codigo, Qt::Key_Escape, [] {});
    ligaTecla(codigo, Qt::Key_QuoteDbl, [] {});
    connect(codigo, &QLineEdit::editingFinished, this, [aoSair] { aoSair(); });
    // `aoSair` runs here even when the picker gave no client, so it has to cope with unchanged
    // fields.
    connect(busca, &QPushButton::clicked, this, [escolher, aoSair] {
        escolher();
        aoSair();
    });
}

void UtilitarioPre::mostraCom(QPushButton* botao, std::initializer_list<QWidget*> listas)
{
    // A known button gets its lists appended to its one entry. With two entries, MostrarBotoesDe
    // would set its visibility twice and the later entry would undo the earlier.
    for (auto& [b, onde] : botoes_)
        if (b == botao) {
            onde.append(listas);
            return;
        }
    botoes_.emplace_back(botao, QList<QWidget*>(listas));
}

void UtilitarioPre::ligaTecla(QWidget* onde, int tecla, std::function<void()> acao)
{
    // The test has to precede the assignment, which creates the widget's entry. Binding a key
    // again on the same widget replaces its action.
    if (!teclas_.contains(onde))
        onde->installEventFilter(this);
    teclas_[onde][tecla] = std::move(acao);
}

void UtilitarioPre::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each show event, so a screen's FormActivate must bear being repeated.
    FormActivate();
}

qint64 UtilitarioPre::RegistroAtual()
{
    DataSet& t = vistas_->tblpre;
    // The 0 returned here is what the other methods test for "no record", before any query or
    // question.
    if (!t.Active() || t.IsEmpty())
        return 0;
    return t.FieldByName(QStringLiteral("numero")).AsLargeInt();
}

void UtilitarioPre::AtivarAbertos()
{
    DataSet& registros = vistas_->tblpre;
    // filtrarRegistros may have left another filter on the view, so the open one is put back
    // before reading.
    registros.SetFilter(filtroAbertos_);
    registros.SetFiltered(true);
    vistas_->Abrir();
    for (DataSet* itens : {&vistas_->tblpre1, &vistas_->tblprodped})
        ColunasDinheiro(*itens,
                        {"valor_bruto_unitario", "valor_liquido_unitario", "valor_bruto_total", "valor_liquido_total"});
    // Every mark this workstation made, on tabs, pre-sales and orders alike.
    if (!registros.IsEmpty())
        LimparMarcasDoTerminal();
    LiberaMemoria();
    // Read only after the marks were cleared, otherwise marcados_ would still paint the old ones.
    releItens();
    AtualizarResumo();
    // No query is needed: the marks have just been removed, or there is no record to carry any.
    edttotal_marcado->setText(DinheiroComanda(0));
}

void UtilitarioPre::filtrarRegistros(const QString& filtro, const QVariantList& valores)
{
    DataSet& t = vistas_->tblpre;
    // The filter stays until the next call or until AtivarAbertos restores the open one. Marks in
    // pre11 are not cleared here, only read again.
    t.SetFilter(filtro, valores);
    t.SetFiltered(true);
    t.Active() ? t.Refresh() : t.Open();
    releItens();
}

void UtilitarioPre::releMarcas()
{
    // Emptied before the test, so an empty list leaves no marks of the previous record. The query
    // is bound to this computer's name: items of the same record marked at another workstation are
    // not painted here.
    marcados_.clear();
    const qint64 numero = RegistroAtual();
    if (numero == 0)
        return;
    for (const Row& r : dm().dbdados
                            .Select(QStringLiteral("select item from pre11 where numero=? and terminal=?"),
                                    {numero, NomeDoComputador()})
                            .rows)
        marcados_.insert(r.value(0).toLongLong());
}

void UtilitarioPre::releItens()
{
    vistas_->tblpre1.Refresh();
    vistas_->tblpre11.Refresh();
    releMarcas();
    // The marks are not model data, so a change in them sends no signal to the grid and the
    // repaint must be asked for. itens_ is null until defineListas has run.
    if (itens_)
        itens_->viewport()->update();
}

void UtilitarioPre::AtualizarSelecionado()
{
    // The sum comes from TotalSelecionadoComanda by record number and is not added up from
    // marcados_; with no record it is asked for 0.
    edttotal_marcado->setText(DinheiroComanda(TotalSelecionadoComanda(RegistroAtual())));
}

bool UtilitarioPre::ModoPermiteCarregar()
{
    if (terminal().Terminal_Tipo_de_Movimento <= 4)
        return true;
    AvisoComanda(QStringLiteral("Operação não permitida para a o modo atual do sistema !"));
    return false;
}

qint64 UtilitarioPre::ConfirmarExclusao(const QString& semRegistro, const QString& pergunta)
{
    // The number is taken before the question and returned after it, so the caller deletes the
    // very record that was current when the operator was asked.
    const qint64 numero = RegistroAtual();
    if (numero == 0) {
        AvisoComanda(semRegistro);
        return 0;
    }
    if (!AcessoOuRecusa(1550, QStringLiteral("Operador não autorizado a executar a operação (1550)!")))
        return 0;
    return PerguntaComanda(pergunta) ? numero : 0;
}

void UtilitarioPre::ReabrirAposExclusao()
{
    vistas_->Abrir();
    // The current record may be another one after the deletion, so its items and marks are read
    // before the summary is computed.
    releItens();
    AtualizarResumo();
}

bool UtilitarioPre::AlternarItem(DataSet& itens, const std::function<void()>& releOutras)
{
    if (!itens.Active() || itens.IsEmpty()) {
        AvisoComanda(semItem_);
        return false;
    }
    if (!saleScreens().CheckAccess(1570))
        return false;
    const qint64 item = itens.FieldByName(QStringLiteral("item")).AsLargeInt();
    const int status = itens.FieldByName(QStringLiteral("Status_item")).AsInteger();
    // States 0 and 1 pass, as the two ends of the toggle; 2, 3 and 4 are refused before any
    // question.
    if (status > 1) {
        AvisoComanda(QStringLiteral("Este ítem não pode ser desativado !"));
        return false;
    }
    if (!PerguntaComanda(status == 1 ? QStringLiteral("O ítem selecionado será reativado ?!")
                                     : QStringLiteral("O ítem selecionado será desativado ?!")))
        return false;
    // The row number is kept because the refreshes below can move the cursor; SetRecNo brings it
    // back once the last list was read.
    const int linha = itens.RecNo();
    const AlteracaoItem feito = AlternarItemComanda(item);
    // The change can still be refused although the state was tested above. The views are read
    // again in that case too, so the screen shows the stored state.
    if (feito == AlteracaoItem::NaoPermitido)
        AvisoComanda(QStringLiteral("Este ítem não pode ser desativado !"));
    vistas_->tblpre.Refresh();
    releItens();
    vistas_->tblpre3.Refresh();
    if (releOutras)
        releOutras();
    itens.SetRecNo(linha);
    AtualizarResumo();
    // Comes after SetRecNo because the caption is read from the current row.
    AtualizarBotaoItem();
    return feito == AlteracaoItem::Desativado || feito == AlteracaoItem::Reativado;
}

void UtilitarioPre::btmarcarClick()
{
    DataSet& itens = vistas_->tblpre1;
    if (!itens.Active() || itens.IsEmpty())
        return;
    const qint64 item = itens.FieldByName(QStringLiteral("item")).AsLargeInt();
    // One call both marks and unmarks. On NaoAtivo the method leaves before the refreshes.
    if (MarcarItemComanda(item) == Marcacao::NaoAtivo) {
        AvisoComanda(QStringLiteral("Este item não pode ser selecionado. Já houve pagamento ou exclusão !"));
        return;
    }
    LiberaMemoria();
    // Brings the new mark into marcados_ and onto the screen; the total after it is a separate
    // query.
    releItens();
    AtualizarSelecionado();
}

void UtilitarioPre::AtualizarBotaoItem()
{
    DataSet& itens = vistas_->tblpre1;
    // Without a current item the caption falls back to "DEL - Desativar".
    const bool cancelado =
        itens.Active() && !itens.IsEmpty() && itens.FieldByName(QStringLiteral("Status_item")).AsInteger() == 1;
    btapagaritem->setText(cancelado ? QStringLiteral("DEL - Reativar") : QStringLiteral("DEL - Desativar"));
}

void UtilitarioPre::MostrarBotoesDe(QWidget* lista)
{
    // A button never given to mostraCom has no entry here and keeps its visibility. Focus in a
    // widget that no entry names, such as a search field, hides all the registered ones.
    for (const auto& [botao, listas] : botoes_)
        botao->setVisible(listas.contains(lista));
    // The null test matters: before defineListas itens_ and registros_ are null and would equal a
    // null `lista`.
    if (lista && lista == itens_)
        AtualizarBotaoItem();
    if (lista && lista == registros_ && paginasItens_ && paginasItens_->currentIndex() != 0)
        paginasItens_->setCurrentIndex(0);
}

bool UtilitarioPre::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the release, when the press has already moved the row. The event is not consumed
    // and goes on below.
    if (event->type() == QEvent::KeyRelease && watched == itens_)
        AtualizarBotaoItem();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto onde = teclas_.constFind(watched);
    if (onde == teclas_.constEnd())
        return QDialog::eventFilter(watched, event);
    // The keypad's Enter is turned into Return before the lookup, so keys must be bound as
    // Key_Return; a binding to Key_Enter would not be found.
    int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Enter)
        tecla = Qt::Key_Return;
    const auto acao = onde->constFind(tecla);
    if (acao == onde->constEnd())
        return QDialog::eventFilter(watched, event);
    // A copy: the action may bind keys again.
    const std::function<void()> f = *acao;
    f();
    // Stops the key here, so the widget does not also act on it, as a table would on the space
    // bar.
    return true;
}

void UtilitarioPre::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    // A grid that never got its columns is skipped; saving it would replace a good layout file
    // with an empty one.
    for (const auto& [g, arquivo] : layouts_)
        if (g->model()->columnCount() > 0)
            GridLayoutFile::write(ProgramFolder::file(arquivo), GridLayoutFile::capture(*g));
}

void UtilitarioPre::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}
