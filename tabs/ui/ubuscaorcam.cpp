/*
 * Modal picker of quotes, with the quotes in the upper list and the items of the current one
 * below. The caller sets tipo_busca and identificador before showing it; the first show turns them
 * into the base filter and opens the views. The focus stays in the lists, so eventFilter takes
 * their key presses, sends printable ones to the search text and the others to the button actions.
 * Deleting, archiving, printing and e-mailing work on the current quote and leave the window open.
 * BuscarOrcamentoNaTela runs the whole cycle and hands back the chosen number as text.
 */
#include "tabs/ui/ubuscaorcam.h"

#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "tabs/BuscaOrcamentos.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/UtilitarioPre.h"
#include "tabs/uqrpre_canhoto.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each name serves both the reading when the columns appear and the writing in FormClose, so a
// saved layout returns at the next opening.
const QString kLayoutOrcamentos = QStringLiteral("gridorcam.cnf");
const QString kLayoutItensOrcamento = QStringLiteral("gridprodorcam.cnf");

} // namespace

// Builds the widgets only. The views are opened in FormActivate, because the filter depends on
// fields the caller sets after construction.
Tfrmbuscaorcam::Tfrmbuscaorcam(QWidget* parent) : QDialog(parent), vistas_(std::make_unique<VistasPre>())
{
    setObjectName(QStringLiteral("frmbuscaorcam"));
    setWindowTitle(QStringLiteral("Orçamentos"));
    // Without a frame there is no title bar, so lbtitulo shows the title; windowTitle still names
    // the window for ModalDialogs.
    setWindowFlag(Qt::FramelessWindowHint);
    lbtitulo = TituloComanda(this, QStringLiteral("ORÇAMENTOS"));
    edtbusca = ui::textField(this, "edtbusca", {.access = ui::Access::Shown, .width = 400, .points = 12});

    VistasPre& v = *vistas_;
    dbgridorcam = ui::grid(this, "dbgridorcam", 22);
    modeloOrcamentos_ = new GradeColunas(&v.tblpre,
                                         {{"numero", "Número"},
                                          {"id1", "Identificador"},
                                          {"id2", "Identificador"},
                                          {"id3", "Identificador"},
                                          {"data", "Data"},
                                          {"hora", "Hora"},
                                          {"codigo", "Código"},
                                          {"nome", "Nome"},
                                          {"liquido", "Valor R$"},
                                          {"desc_tipo_mov", "Situação"},
                                          {"obs1_venda", "Obs."},
                                          {"obs2_venda", "Obs."},
                                          {"obs3_venda", "Obs."},
                                          {"obs4_venda", "Obs."}},
                                         this);
    // The widths are fitted to the contents first and the saved file is applied over them, so
    // fitting shows only where the file sets nothing.
    modeloOrcamentos_->aoTerColunas = [](QTableView& g) {
        g.resizeColumnsToContents();
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutOrcamentos)));
    };
    modeloOrcamentos_->mostraEm(*dbgridorcam);
    DBGridprodorcam = ui::grid(this, "DBGridprodorcam", 22);
    modeloItens_ = new GradeColunas(&v.tblpre1,
                                    {{"item_no_movimento", "Ítem"},
                                     {"codigo", "Código"},
                                     {"ref", "Referência"},
                                     {"descricao", "Descrição"},
                                     {"un", "UN"},
                                     {"qtde", "Qtde."},
                                     {"valor_liquido_unitario", "Vl.Liq.Unit R$"},
                                     {"valor_liquido_total", "Total Líquido R$"},
                                     {"barra", "Cod.Barras"},
                                     {"marca", "Marca / Fabricante"},
                                     {"grupo", "Grupo"},
                                     {"valor_bruto_unitario", "Vl.Bruto.Unit. "},
                                     {"desconto_percentual", "Desconto %"},
                                     {"desconto_valor", "Desconto R$"},
                                     {"valor_encargos_unitario", "Encargos R$"},
                                     {"valor_bruto_total", "Vl.Bruto Total R$"},
                                     {"valor_desconto_total", "Desconto Total R$"},
                                     {"valor_encargos_total", "Encargos Total R$"}},
                                    this);
    modeloItens_->aoTerColunas = [](QTableView& g) {
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItensOrcamento)));
    };
    modeloItens_->mostraEm(*DBGridprodorcam);

    btok = ui::button(this, "btok", QStringLiteral("ENTER - Ok"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    btapagar = ui::button(this, "btapagar", QStringLiteral("DEL - Apagar"), ui::Focus::Kept, 34);
    btemail = ui::button(this, "btemail", QStringLiteral("F2 - Enviar por email"), ui::Focus::Kept, 34);
    btimprimir = ui::button(this, "btimprimir", QStringLiteral("F5 - Imprimir"), ui::Focus::Kept, 34);
    btarquivar = ui::button(this, "btarquivar", QStringLiteral("F6 - Arquivar"), ui::Focus::Kept, 34);
    btgrafico = ui::button(this, "btgrafico", QStringLiteral("F7 - Impressão gráfica"), ui::Focus::Kept, 34);
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscaorcam::btokClick);
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmbuscaorcam::btvoltarClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmbuscaorcam::btapagarClick);
    connect(btemail, &QPushButton::clicked, this, &Tfrmbuscaorcam::btemailClick);
    connect(btimprimir, &QPushButton::clicked, this, &Tfrmbuscaorcam::btimprimirClick);
    connect(btarquivar, &QPushButton::clicked, this, &Tfrmbuscaorcam::btarquivarClick);
    connect(btgrafico, &QPushButton::clicked, this, &Tfrmbuscaorcam::btgraficoClick);
    connect(dbgridorcam, &QTableView::doubleClicked, this, &Tfrmbuscaorcam::btokClick);
    // Both grids are watched, so typing in the item list searches the quotes as well.
    for (QTableView* g : {dbgridorcam, DBGridprodorcam})
        g->installEventFilter(this);

    auto* busca = new QHBoxLayout;
    busca->addWidget(ui::boldLabel(this, QStringLiteral("Procurar por")));
    busca->addWidget(edtbusca);
    busca->addStretch();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btok, btapagar, btemail, btimprimir, btarquivar, btgrafico})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btvoltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(busca);
    // The stretches 3 and 2 share the height: of 500 pixels for the two grids, about 300 go to the
    // quotes and 200 to the items.
    layout->addWidget(dbgridorcam, 3);
    layout->addWidget(DBGridprodorcam, 2);
    layout->addLayout(botoes);
    resize(1300, 700);
}

Tfrmbuscaorcam::~Tfrmbuscaorcam() = default;

void Tfrmbuscaorcam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show activates, so a window hidden and shown again keeps its search and its
    // row. FormActivate sets the flag itself, so calling it before the show does not make it run
    // twice.
    if (!ativado_)
        FormActivate();
}

void Tfrmbuscaorcam::FormActivate()
{
    ativado_ = true;
    // Kept in a member as the base that each text search starts from.
    filtro = FiltroBuscaOrcamentos(tipo_busca, identificador);
    escolhido_.clear();
    edtbusca->clear();
    DataSet& t = vistas_->tblpre;
    t.SetFilter(filtro);
    t.SetFiltered(true);
    vistas_->Abrir();
    // Done after Abrir, when the fields the formatters are attached to exist.
    UtilitarioPre::ColunasDinheiro(vistas_->tblpre1,
                                   {"valor_liquido_unitario", "valor_liquido_total", "valor_bruto_unitario",
                                    "desconto_valor", "valor_encargos_unitario", "valor_bruto_total",
                                    "valor_desconto_total", "valor_encargos_total"});
    // The list starts on its last row, and reler returns there after each new reading.
    t.Last();
    dbgridorcam->setFocus();
}

// The previous row is not kept: after a deletion, an archiving or a changed search the cursor goes
// to the last quote left.
void Tfrmbuscaorcam::reler()
{
    DataSet& t = vistas_->tblpre;
    t.Refresh();
    t.Last();
}

void Tfrmbuscaorcam::edtbuscaChange()
{
    DataSet& t = vistas_->tblpre;
    // Built from the base filter and not from the one in force, so the condition of the previous
    // text is dropped: going from "JO" back to "J" widens the list again.
    t.SetFilter(FiltroTextoOrcamentos(filtro, edtbusca->text()));
    t.SetFiltered(true);
    reler();
}

// Keeps characters from 32 to 255 except the double quote and puts them in upper case, so jo"ão is
// added as JOÃO.
void Tfrmbuscaorcam::Digitar(const QString& texto)
{
    QString novo;
    for (const QChar c : texto)
        if (c != u'"' && c.unicode() >= 32 && c.unicode() <= 255)
            novo += c.toUpper();
    // Nothing usable was typed, so the query is spared.
    if (novo.isEmpty())
        return;
    edtbusca->setText(edtbusca->text() + novo);
    edtbuscaChange();
}

// Backspace on the search text; deleting a quote is btapagarClick. The empty test also protects
// chopped(1), which needs at least one character.
void Tfrmbuscaorcam::Apagar()
{
    if (edtbusca->text().isEmpty())
        return;
    edtbusca->setText(edtbusca->text().chopped(1));
    edtbuscaChange();
}

qint64 Tfrmbuscaorcam::OrcamentoAtual()
{
    DataSet& t = vistas_->tblpre;
    // A closed or empty view gives 0, the value semOrcamento and btokClick take as "no quote".
    if (!t.Active() || t.IsEmpty())
        return 0;
    return t.FieldByName(QStringLiteral("numero")).AsLargeInt();
}

// True means there is no quote and the notice was already shown, so the caller just stops.
bool Tfrmbuscaorcam::semOrcamento(const QString& aviso)
{
    if (OrcamentoAtual() != 0)
        return false;
    AvisoComanda(aviso);
    return true;
}

void Tfrmbuscaorcam::btokClick()
{
    const qint64 n = OrcamentoAtual();
    // With an empty list the dialog is still accepted, but the choice is an empty string, which
    // BuscarOrcamentoNaTela's caller sees just as a cancelled search.
    escolhido_ = n ? QString::number(n) : QString();
    FormClose();
    accept();
}

void Tfrmbuscaorcam::btvoltarClick()
{
    // Clears the choice so Escolhido() gives nothing after a cancel, whatever was chosen before.
    escolhido_.clear();
    FormClose();
    reject();
}

void Tfrmbuscaorcam::btapagarClick()
{
    // The || stops at the first true: without a quote the notice appears and the question is never
    // asked.
    if (semOrcamento(QStringLiteral("Não existe um orçamento selecionado para apagar !"))
        || !PerguntaComanda(QStringLiteral("O orçamento selecionado será excluído ?!")))
        return;
    ApagarOrcamento(OrcamentoAtual());
    reler();
}

void Tfrmbuscaorcam::btarquivarClick()
{
    if (semOrcamento(QStringLiteral("Não existe um orçamento selecionado para arquivar !"))
        || !PerguntaComanda(QStringLiteral("O orçamento selecionado será arquivado ?!")))
        return;
    // The list is read again after archiving, as after deleting, because the change may take the
    // quote out of the filter.
    ArquivarOrcamento(OrcamentoAtual());
    reler();
}

void Tfrmbuscaorcam::btimprimirClick()
{
    if (!semOrcamento(QStringLiteral("Não existe orçamento para imprimir !")))
        ImprimirComprovanteOrcamento(OrcamentoAtual());
}

void Tfrmbuscaorcam::btgraficoClick()
{
    if (!semOrcamento(QStringLiteral("Não existe orçamento para imprimir !")))
        PreviaOrcamento(OrcamentoAtual());
}

void Tfrmbuscaorcam::btemailClick()
{
    // Without a quote there is nothing to export (an empty document is never sent).
    if (semOrcamento(QStringLiteral("Não existe orçamento para imprimir !")))
        return;
    // One number is used for both the file name and the export, so the two cannot differ.
    const qint64 numero = OrcamentoAtual();
    const QString pasta = ProgramFolder::file(QStringLiteral("temp"));
    // mkpath creates the folder when it is missing and succeeds when it already exists.
    QDir().mkpath(pasta);
    // Quote 123 becomes orc-123.pdf in the temp folder, so exporting the same quote again uses the
    // same name.
    const QString arquivo = pasta + QStringLiteral("/orc-") + QString::number(numero) + QStringLiteral(".pdf");
    // A failed export ends with its message, before a composer could open with a file that is not
    // there.
    try {
        ExportarOrcamentoPDF(numero, arquivo);
    } catch (const std::exception& e) {
        AvisoComanda(QString::fromUtf8(e.what()));
        return;
    }
    {
        // The inner block destroys the composer before the file it has attached is removed below.
        const SistemaSettings sistema(dm().dbdados);
        Tfrmemailnfce composer(this);
        composer.arquivos_anexo = {arquivo};
        // The subject carries the cnpj and razao values of the settings, trimmed and parted by a
        // space.
        composer.assunto = QStringLiteral("ORÇAMENTO - ") + sistema.text(QStringLiteral("cnpj")).trimmed() + u' '
                           + sistema.text(QStringLiteral("razao")).trimmed();
        // Client and address start out empty: nothing is taken over from the quote, and the
        // operator fills in the recipient.
        composer.cliente.clear();
        composer.edtemail->clear();
        composer.painel->setText(QStringLiteral("ORÇAMENTO PARA CLIENTE"));
        ModalDialogs::exec(composer, {composer.windowTitle(), composer.assunto});
    }
    QFile::remove(arquivo);
}

void Tfrmbuscaorcam::FormClose()
{
    // Both buttons, closeEvent and BuscarOrcamentoNaTela lead here, often more than one for the
    // same window; the flag lets only the first write the files.
    if (fechado_)
        return;
    fechado_ = true;
    const std::pair<QTableView*, const QString*> grades[] = {{dbgridorcam, &kLayoutOrcamentos},
                                                             {DBGridprodorcam, &kLayoutItensOrcamento}};
    // Without columns there is no layout to capture, and writing one would overwrite the file
    // saved earlier.
    for (const auto& [g, arquivo] : grades)
        if (g->model()->columnCount() > 0)
            GridLayoutFile::write(ProgramFolder::file(*arquivo), GridLayoutFile::capture(*g));
}

void Tfrmbuscaorcam::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

bool Tfrmbuscaorcam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    // DEL and the function keys act only in the quote list. In the item list their cases return
    // false, so the grid itself receives the key and no quote is deleted from there.
    const bool naLista = watched == dbgridorcam;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btokClick(); return true;
    case Qt::Key_Escape: btvoltarClick(); return true;
    case Qt::Key_Backspace: Apagar(); return true;
    case Qt::Key_Delete:
        if (naLista)
            btapagarClick();
        return naLista;
    case Qt::Key_F2:
        if (naLista)
            btemailClick();
        return naLista;
    case Qt::Key_F5:
        if (naLista)
            btimprimirClick();
        return naLista;
    case Qt::Key_F6:
        if (naLista)
            btarquivarClick();
        return naLista;
    case Qt::Key_F7:
        if (naLista)
            btgraficoClick();
        return naLista;
    default: break;
    }
    // Reached by keys the switch did not take. Control characters and Ctrl combinations go on to
    // the grid; the rest is consumed, even what Digitar drops, so the table's own search by typing
    // does not move the row.
    if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32 && !(k->modifiers() & Qt::ControlModifier)) {
        Digitar(k->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString BuscarOrcamentoNaTela(const QString& identificador)
{
    Tfrmbuscaorcam form(ModalDialogs::mainWindow());
    // Both fields must be set before exec, since the first show already builds the filter from
    // them.
    form.tipo_busca = 0;
    form.identificador = identificador;
    ModalDialogs::exec(form, {form.windowTitle()});
    // Covers the ways of ending the dialog that pass through neither button; after a button it
    // does nothing.
    form.FormClose();
    // An empty string stands for a cancel and for an OK on an empty list alike.
    return form.result() == QDialog::Accepted ? form.Escolhido() : QString();
}
