/*
 * Runs the dialog that exports a month's XML files for the accountant, by e-mail or just to a
 * folder, and lists the closings sent before. The constructor builds the widgets, the fields
 * before the buttons because the buttons' key handling hooks into them; the first show picks the
 * month and opens the history. The month and year choices feed one period, which an export
 * computes again before using it. Both export buttons go through one routine, which passes the
 * choices to the exporter, shows its steps in the title and reports the outcome; then the dialog
 * closes.
 */
#include "nfce/uemailcontab.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/udm.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "nfce/ExportacaoContabilidade.h"
#include "platform/sound/Sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// In calendar order: the position plus one is the month number that mes() and setMes() work with.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

} // namespace

Tfrmemailcontab::Tfrmemailcontab(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmemailcontab"));
    setWindowTitle(kTitulo);

    titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setAlignment(Qt::AlignCenter);
    restauraTitulo();
    criaMesEAno();
    criaCampos();
    criaBotoes();
    criaHistorico();
    // The layouts take the widgets made by the calls above, so they must be built after them.
    auto* topo = new QHBoxLayout;
    topo->addWidget(rgmes, 3);
    topo->addWidget(rgano, 1);
    topo->addLayout(montaPeriodo(), 3);
    topo->addLayout(montaBotoes(), 2);
    auto* rotuloHistorico = new QLabel(QStringLiteral("Histórico de envio de documentos para contabilidade"), this);
    rotuloHistorico->setObjectName(QStringLiteral("lbhistorico"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(topo);
    layout->addWidget(rotuloHistorico);
    layout->addWidget(dbgridfechamentos, 1);
    resize(960, 600);
}

// "Mês" and "Ano": a choice sets the period.
void Tfrmemailcontab::criaMesEAno()
{
    rgmes = new QGroupBox(QStringLiteral("Mês"), this);
    rgmes->setObjectName(QStringLiteral("rgmes"));
    auto* meses = new QGridLayout(rgmes);
    for (int i = 0; i < 12; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kMeses[i]), rgmes);
        // Fills columns of four from the top down: index 5, Junho, lands in row 1 of column 1.
        meses->addWidget(r, i % 4, i / 4);
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change toggles two buttons, the one left and the one taken; only the one taken
            // sets the period.
            if (marcado)
                DefinePeriodo();
        });
    }
    rgano = new QGroupBox(QStringLiteral("Ano"), this);
    rgano->setObjectName(QStringLiteral("rgano"));
    auto* anos = new QVBoxLayout(rgano);
    for (int i = 0; i < 2; ++i) {
        // Made without a caption: FormActivate writes the years, and until then ano() gives 0.
        auto* r = new QRadioButton(rgano);
        anos->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                DefinePeriodo();
        });
    }
    anos->addStretch();
}

// The period, the accountant's address and the files included.
void Tfrmemailcontab::criaCampos()
{
    edtdti = ui::textField(this, "edtdti", {.access = ui::Access::ReadOnly, .width = 110});
    edtdtf = ui::textField(this, "edtdtf", {.access = ui::Access::ReadOnly, .width = 110});
    edtemail = new QLineEdit(this);
    edtemail->setObjectName(QStringLiteral("edtemail"));
    edtemail->setMaxLength(100);
    connect(edtemail, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end, so its place is put back for typing in the middle
        // of the address. setText doesn't emit textEdited, so the handler doesn't call itself.
        const int cursor = edtemail->cursorPosition();
        edtemail->setText(texto.toLower());
        edtemail->setCursorPosition(cursor);
    });
    cbincluircancelamentos = new QCheckBox(QStringLiteral("Incluir os arquivos XML de cancelamentos"), this);
    cbincluircancelamentos->setObjectName(QStringLiteral("cbincluircancelamentos"));
    cbinutiliza = new QCheckBox(QStringLiteral("Incluir os arquivos XML de Inutilização"), this);
    cbinutiliza->setObjectName(QStringLiteral("cbinutiliza"));
    for (QCheckBox* c : {cbincluircancelamentos, cbinutiliza})
        c->setChecked(true);
}

void Tfrmemailcontab::criaBotoes()
{
    btenviar = ui::button(this, "btenviar", QStringLiteral("&Enviar XML´s por Email"), ui::Focus::Taken, 40);
    btsalvar = ui::button(this, "btsalvar", QStringLiteral("&Salvar os arquivos"), ui::Focus::Taken, 40);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 40);
    connect(btenviar, &QPushButton::clicked, this, &Tfrmemailcontab::btenviarClick);
    connect(btsalvar, &QPushButton::clicked, this, &Tfrmemailcontab::btsalvarClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);

    // Enter in the address or the dates sends; the edits keep the program's
    // colours, their ESC clicks "ESC - Voltar".
    for (QLineEdit* e : {edtemail, edtdti, edtdtf}) {
        // Qt asks the filter installed last first, so the dialog's eventFilter() sees Enter ahead
        // of filters put on the edit earlier.
        EditKeys::install(e, btvoltar);
        e->installEventFilter(this);
    }
}

// The closings sent before.
void Tfrmemailcontab::criaHistorico()
{
    tblfechamentos_ = new DataSet(QStringLiteral("tblfechamentos"), this);
    tblfechamentos_->SetDatabase(&dm().dbdados);
    tblfechamentos_->SetTableName(QStringLiteral("fechamentos"));
    tblfechamentos_->SetIndexFieldNames(QStringLiteral("data"));
    dbgridfechamentos = new QTableView(this);
    dbgridfechamentos->setObjectName(QStringLiteral("dbgridfechamentos"));
    auto* historico = new GradeColunas(tblfechamentos_,
                                       {{"numero", "Nro."},
                                        {"data", "Data Envio"},
                                        {"hora", "Hora Envio"},
                                        {"dti", "Dt.Início"},
                                        {"dtf", "Dt.Fim"},
                                        {"email_contador", "Destinatário (Contabilidade)"},
                                        {"obs", "Obs."}},
                                       this);
    // Widths are matched by heading, so a heading changed in the list above must change here too.
    historico->aoTerColunas = [](QTableView& g) {
        for (const auto& [titulo, pixels] :
             {std::pair{"Nro.", 50}, std::pair{"Data Envio", 90}, std::pair{"Hora Envio", 80},
              std::pair{"Dt.Início", 90}, std::pair{"Dt.Fim", 90}, std::pair{"Destinatário (Contabilidade)", 230},
              std::pair{"Obs.", 270}})
            GradeColunas::largura(g, titulo, pixels);
    };
    historico->mostraEm(*dbgridfechamentos);
    dbgridfechamentos->setFocusPolicy(Qt::NoFocus);
}

QLayout* Tfrmemailcontab::montaPeriodo()
{
    auto* periodo = new QGridLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    periodo->addWidget(edtdti, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this), 0, 2);
    periodo->addWidget(edtdtf, 0, 3);
    // The empty fifth column takes the spare width and keeps the two dates together; the rows
    // below span all five.
    periodo->setColumnStretch(4, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Email da contabilidade"), this), 1, 0, 1, 5);
    periodo->addWidget(edtemail, 2, 0, 1, 5);
    periodo->addWidget(cbincluircancelamentos, 3, 0, 1, 5);
    periodo->addWidget(cbinutiliza, 4, 0, 1, 5);
    return periodo;
}

QLayout* Tfrmemailcontab::montaBotoes()
{
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btenviar);
    botoes->addWidget(btsalvar);
    botoes->addStretch();
    botoes->addWidget(btvoltar);
    return botoes;
}

// Counts on findChildren giving the buttons in the order they were created, so month 1 is the
// first; null outside 1 to 12.
QRadioButton* Tfrmemailcontab::botaoMes(int mes) const
{
    const QList<QRadioButton*> r = rgmes->findChildren<QRadioButton*>();
    return mes >= 1 && mes <= r.size() ? r[mes - 1] : nullptr;
}

// Index 0 is last year and 1 is this year, again by order of creation; null for another index.
QRadioButton* Tfrmemailcontab::botaoAno(int indice) const
{
    const QList<QRadioButton*> r = rgano->findChildren<QRadioButton*>();
    return indice >= 0 && indice < r.size() ? r[indice] : nullptr;
}

// Gives 0 when no month is checked, which DefinePeriodo takes as a period not yet known.
int Tfrmemailcontab::mes() const
{
    for (int m = 1; m <= 12; ++m)
        if (botaoMes(m)->isChecked())
            return m;
    return 0;
}

// The year is read from the checked button's caption, so the captions must stay plain numbers.
// Gives 0 when no button is checked or the caption is still empty.
int Tfrmemailcontab::ano() const
{
    for (int i = 0; i < 2; ++i)
        if (botaoAno(i)->isChecked())
            return botaoAno(i)->text().toInt();
    return 0;
}

// Checking a new button also sets the period through its toggled signal; a month out of range
// changes nothing.
void Tfrmemailcontab::setMes(int m)
{
    if (QRadioButton* r = botaoMes(m))
        r->setChecked(true);
}

void Tfrmemailcontab::setAnoIndice(int indice)
{
    if (QRadioButton* r = botaoAno(indice))
        r->setChecked(true);
}

void Tfrmemailcontab::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmemailcontab::FormActivate()
{
    // A show event comes each time the dialog is shown, but the defaults are chosen once, so a
    // later show keeps the user's choices.
    if (ativado_)
        return;
    ativado_ = true;
    // The month after the last one sent: the last row's end + 31 days (the
    // current month's end - 31 days when there is none), never after today.
    const QDate hoje = Clock::today();
    // At most one row: column 0 is the end of its period, column 1 the address offered again
    // below.
    const RowSet ultimo =
        dm().dbdados.Select(QStringLiteral("select dtf,email_contador from fechamentos order by numero desc limit 1"));
    // With no earlier closing, or one without a valid end, the month before the current one is
    // taken: in April, 30 April less 31 days gives 30 March.
    QDate referencia;
    if (!ultimo.rows.empty() && ultimo.rows.front().at(0).toDate().isValid())
        referencia = ultimo.rows.front().at(0).toDate().addDays(31);
    else
        referencia = PeriodoDoMes(hoje.year(), hoje.month()).second.addDays(-31);
    if (referencia > hoje)
        referencia = hoje;
    edtemail->setText(ultimo.rows.empty() ? QString() : ultimo.rows.front().at(1).toString().trimmed());

    // The captions must be set before a year is checked, because checking it makes DefinePeriodo
    // read the year from them.
    botaoAno(0)->setText(QString::number(hoje.year() - 1));
    botaoAno(1)->setText(QString::number(hoje.year()));
    setMes(referencia.month());
    // In January 2025 a reference in December 2024 picks index 0, last year.
    setAnoIndice(referencia.year() == hoje.year() ? 1 : 0);
    // Called outright as well, since a button that was already checked emits no toggled signal.
    DefinePeriodo();

    tblfechamentos_->Open();
    tblfechamentos_->First();
    ModalDialogs::centreOnMainWindow(*this);
    edtemail->selectAll();
    edtemail->setFocus();
}

void Tfrmemailcontab::DefinePeriodo()
{
    const int a = ano(), m = mes();
    // While FormActivate sets the month no year may be checked yet; the period then stays as it
    // was until both are known.
    if (a <= 0 || m <= 0)
        return;
    const QPair<QDate, QDate> p = PeriodoDoMes(a, m);
    inicio_ = p.first;
    fim_ = p.second;
    edtdti->setText(FormataDataCurta(inicio_));
    edtdtf->setText(FormataDataCurta(fim_));
}

void Tfrmemailcontab::mostraPasso(const QString& texto)
{
    titulo->setText(texto);
    ui::setTone(*titulo, ui::Tone::Alert);
    // Draws the step at once, but leaves clicks and keys queued, so a second click can't start
    // another export inside the running one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Undoes mostraPasso. The export calls it on its error path too, so a failure doesn't leave the
// last step in the title.
void Tfrmemailcontab::restauraTitulo()
{
    titulo->setText(kTitulo);
    ui::setTone(*titulo, ui::Tone::Navy);
}

// True only when the e-mail was sent. A save alone gives false, so btsalvarClick judges by
// `pasta`, which is emptied first and filled only when the exporter didn't throw.
bool Tfrmemailcontab::ExportarArquivosContabilidade(bool salvar, bool enviar, QString& pasta)
{
    pasta.clear();
    // Computed again from the checked buttons, so the export uses the period they show now.
    DefinePeriodo();
    ExportacaoContabilidade exportacao;
    exportacao.inicio = inicio_;
    exportacao.fim = fim_;
    exportacao.destinatario = edtemail->text().trimmed().toLower();
    exportacao.incluirCancelamentos = cbincluircancelamentos->isChecked();
    exportacao.incluirInutilizacoes = cbinutiliza->isChecked();
    exportacao.aoPasso = [this](const QString& texto) { mostraPasso(texto); };
    ResultadoExportacao r;
    try {
        r = exportacao.Exportar(salvar, enviar);
    } catch (const std::exception& e) {
        // The title goes back before the alert, so no running step shows behind the error.
        restauraTitulo();
        aviso(QString::fromStdString(e.what()));
        return false;
    }
    // Files left out don't undo the export: they are listed here, and the e-mail's outcome is
    // still handled below.
    if (!r.ignorados.isEmpty()) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Arquivos XML não encontrados !"),
                      QStringLiteral("Os arquivos abaixo não foram incluídos na exportação:"), r.ignorados, 0);
    }
    switch (r.email) {
    case EmailContabilidade::SemDestinatario:
        aviso(QStringLiteral("Falta email do destinatário !"));
        edtemail->clear();
        break;
    case EmailContabilidade::Falhou:
        // The detailed reason goes to the daily log; the user sees just the short notice.
        if (!r.erroEmail.isEmpty())
            GravaLogDiario(QStringLiteral("FALHA NO ENVIO DO EMAIL P/CONTABILIDADE: ") + r.erroEmail);
        aviso(QStringLiteral("Falha no envio do email !"));
        break;
    // Only a send reads the history again; the other outcomes leave the grid as it is.
    case EmailContabilidade::Enviado: tblfechamentos_->Refresh(); break;
    case EmailContabilidade::NaoPedido: break;
    }
    restauraTitulo();
    // Filled whatever became of the e-mail, so a failed send still hands back the exporter's
    // folder.
    pasta = r.pasta;
    return r.email == EmailContabilidade::Enviado;
}

void Tfrmemailcontab::btenviarClick()
{
    QString pasta;
    // Asks to save and to send. The export has already shown its own failures, so only success is
    // announced here.
    if (ExportarArquivosContabilidade(true, true, pasta))
        aviso(QStringLiteral("O email foi enviado com sucesso !"));
    // Closes the dialog after a failure too; another try means opening it again.
    accept();
}

void Tfrmemailcontab::btsalvarClick()
{
    QString pasta;
    ExportarArquivosContabilidade(true, false, pasta);
    // A failed export has said so already: no notice of files not saved.
    if (!pasta.isEmpty())
        aviso(QStringLiteral("Os arquivos da contabilidade foram salvos em :") + pasta);
    accept();
}

bool Tfrmemailcontab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // click() runs the whole export and closes the dialog before it returns. The true
            // below then keeps Enter from going on to the edit and to a default button of the
            // dialog.
            btenviar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmemailcontab::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on ESC by itself; clicking the button gives the key and the mouse the
    // same path.
    if (event->key() == Qt::Key_Escape) {
        btvoltar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
