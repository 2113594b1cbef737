/*
 * Cancels an authorized NF-e through an event sent to SEFAZ, and reprints a cancellation already
 * archived. The form collects the justification. btokClick then loads the note's archived XML into
 * the fiscal module's shared NF-e component, sends the event and, when the answer is missing or
 * says the cancellation is already held, queries the note to learn its real state. Only a
 * registered cancellation goes on to archive the answer, adjust stock, mark the row and print.
 * Because the component is shared, its notes and events must be cleared and loaded again for each
 * operation before they are read or printed.
 */
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/EventoNaConsulta.h"
#include "nfe55/ui/RespostaNaoArquivada.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/HoraFiscal.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/DevolucaoNFe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace qvfiscal;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Alerta(const QString& texto) { AlertaComBipe(texto); }

// Prints whatever event the component holds at that moment, so callers load or send the event
// first. The printer is set on each call from this workstation's settings; with no report object
// only that setting is skipped.
void ImprimeEvento()
{
    TQvNFe& nfe = dmfiscal().nfe();
    if (TQvDFeDANFeReport* danfe = nfe.DANFE())
        danfe->Impressora = PathSettings(dm().dblocal).get(PathField::NFe_Impressora_Padrao_Nome).toStdString();
    nfe.ImprimirEvento();
}

// The authority's answers to a cancellation it already holds: the event
// registered before, the note cancelled.
constexpr int kDuplicidadeEvento = 573;
constexpr int kJaCancelada = 218;

// The query's verdict that the note stands cancelled.
bool NotaCancelada(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

// What the operator learns of a cancellation whose answer never came: that
// the authority did not answer, and what its query then said.
void AvisarSemResposta(const EventoNaConsulta& consultado, bool cancelada, const QString& erro)
{
    // Joins code and reason into one text, such as "101" followed by the query's reason, for
    // whichever of the two answered branches applies.
    const QString situacao = QString::number(consultado.cStat) + u' ' + Q(consultado.xMotivo);
    QString linha2;
    // The order matters: a confirmed cancellation also comes from a query that answered, so
    // testing respondeu first would report it as not cancelled.
    if (cancelada)
        linha2 = QStringLiteral("A consulta da NF-e confirma o cancelamento: ") + situacao;
    else if (consultado.respondeu)
        linha2 =
            QStringLiteral("A NF-e não foi cancelada (consulta: ") + situacao + QStringLiteral("). Tente de novo.");
    else
        linha2 = QStringLiteral("A consulta da NF-e também não teve resposta: tente o cancelamento de novo.");
    MostraAlerta2(QStringLiteral("A SEFAZ não respondeu ao cancelamento !"), linha2, QStringList{erro}, 0);
}

} // namespace

Tfrmcancelanfe::Tfrmcancelanfe(int numero, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setObjectName(QStringLiteral("frmcancelanfe"));
    setWindowTitle(QStringLiteral("Cancelar NFe"));
    lbtitulo = ui::titleBar(this, QStringLiteral("Cancelamento de NFe"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    edtmotivo = new QLineEdit(this);
    edtmotivo->setObjectName(QStringLiteral("edtmotivo"));
    edtmotivo->setMaxLength(50);
    btok = new QPushButton(QStringLiteral("&Efetuar o cancelamento da NF"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btvolta = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    for (QPushButton* b : {btok, btvolta}) {
        // In a QDialog an auto-default button can be pressed by Enter from another field; turning
        // that off leaves Enter to the event filter, so one key press cannot confirm twice.
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // Upper case as typed; quotes never reach the event.
    connect(edtmotivo, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is saved and put back to let the
        // operator edit in the middle of the text. textEdited is not emitted by setText, hence no
        // recursion here.
        const int cursor = edtmotivo->cursorPosition();
        edtmotivo->setText(t.toUpper());
        edtmotivo->setCursorPosition(cursor);
    });
    EditKeys::Options teclas;
    teclas.dropped = QStringLiteral("\"'");
    EditKeys::install(edtmotivo, btvolta, teclas);
    // Qt calls the filter installed last first, so this dialog sees Enter before any filter that
    // EditKeys::install placed on the field.
    edtmotivo->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addWidget(new QLabel(QStringLiteral("Motivo do cancelamento"), this));
    layout->addWidget(edtmotivo);
    auto* dica =
        new QLabel(QStringLiteral("Justificativa para o cancelamento. Deve possuir acima de 15 caracteres."), this);
    ui::setTone(*dica, ui::Tone::Navy);
    layout->addWidget(dica);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btok);
    botoes->addStretch();
    botoes->addWidget(btvolta);
    layout->addLayout(botoes);
    resize(560, 200);
}

// Enter in the justification field acts as the OK button. Returning true consumes the key, so
// neither the field nor the dialog handles it again.
bool Tfrmcancelanfe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtmotivo && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btokClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs in a fixed order: check the text, confirm, load the archived note, send, query if in doubt,
// then record and print. Every early return happens before anything is sent or written.
bool Tfrmcancelanfe::btokClick()
{
    const QString justificativa = edtmotivo->text();
    // Surrounding spaces do not count: 14 letters and five trailing spaces are refused, while 15
    // letters pass.
    if (justificativa.trimmed().size() < 15) {
        Alerta(QStringLiteral("A justificativa não é válida ( Mínimo de 15 caracteres ) !!"));
        return false;
    }
    currentSound().beep();
    if (!MostraAlerta(QStringLiteral("A NF selecionada será cancelada ?!"), 1))
        return false;

    const Leitura lida = Ler(QStringLiteral("select * from nfe where numero=?"), {numero_});
    const LinhaLida nfe = lida.primeira();
    const QString enviado = nfe.texto("Arquivo_XML_Enviado").trimmed();
    ConfigurarNFe();
    TQvNFe& componente = dmfiscal().nfe();
    TNotasFiscais& notas = componente.NotasFiscais();
    // The component may still hold notes from an earlier operation; without this the Count test
    // below could pass on another document.
    notas.Clear();
    if (!enviado.isEmpty()) {
        const QString texto = LeTextoServidor(PastaXMLNFe(), enviado);
        if (!texto.isEmpty())
            notas.LoadFromString(texto.toStdString());
    }
    // One test covers a row without a file name, a file that came back empty and a text that
    // yielded no note.
    if (notas.Count() == 0) {
        Alerta(QStringLiteral("XML não disponível para realizar a operação !"));
        return false;
    }

    // An answer that never came back (the connection dropped, the time ran
    // out) leaves the cancellation unknown, not refused.
    std::optional<QString> semResposta;
    {
        // The inner block limits the life of this notice, so it is gone before the query below
        // puts up its own.
        AvisoNFCe aviso(QStringLiteral("Executando o cancelamento da NF-e..."), QStringLiteral("Aguarde !!!"));
        PreencherEventoCancelamento(componente, justificativa);
        componente.WebServices().EnvEvento().idLote = LoteDoEvento(Clock::now().time());
        try {
            componente.WebServices().EnvEvento().Executar();
        } catch (const std::exception& e) {
            // Only the first line of the error is kept, since it goes into a log line and an
            // alert.
            semResposta = QString::fromUtf8(e.what()).section(u'\n', 0, 0).trimmed();
        }
    }
    const TInfEventoCollectionItem& evento = componente.EventoNFe().Evento[0];
    const TRetInfEvento& resposta = evento.RetInfEvento;
    // Zero stands for no answer and matches none of the codes tested below, so an old or blank
    // reply cannot be taken for a result.
    int cStat = semResposta ? 0 : resposta.cStat;
    std::string registro = resposta.XML;
    QString mensagem = QString::number(cStat) + u' ' + Q(resposta.xMotivo) + Q(resposta.nProt);
    // Without an answer, or told the cancellation is held already (asked
    // again after an answer that never came back), the query of the note's
    // key says what the authority holds: the event it registered, if any.
    bool registradoAntes = false;
    EventoNaConsulta consultado;
    if (semResposta || cStat == kDuplicidadeEvento || cStat == kJaCancelada) {
        if (semResposta)
            GravaLogDiario(QStringLiteral("CANCELAMENTO DA NFe. NR.") + nfe.texto("nNF")
                           + QStringLiteral(" SEM RESPOSTA DA SEFAZ ") + *semResposta);
        AvisoNFCe aviso(QStringLiteral("Consultando NF-e..."), QStringLiteral("Aguarde !!!"));
        consultado = ConsultarEventoDaNota(componente, "110111");
        // Both are required: the event itself, to archive and print, and a verdict that the note
        // is cancelled. If either is missing, cStat stays 0, 573 or 218 and the success branch is
        // not entered.
        if (!consultado.procEvento.empty() && NotaCancelada(consultado.cStat)) {
            // Turns the earlier registration into an ordinary success. For example, a 573 whose
            // query says 101 and returns the event becomes 135, archives the queried event and
            // shows the operator the 101 text.
            cStat = 135;
            registro = consultado.procEvento;
            registradoAntes = true;
            mensagem = QString::number(consultado.cStat) + u' ' + Q(consultado.xMotivo) + Q(consultado.protocolo);
        }
    }
    bool cancelada = false;
    if (cStat == 135 || cStat == 128 || cStat == 136) {
        const QString arquivo = QStringLiteral("canc-") + nfe.texto("cNF") + QStringLiteral(".xml");
        const bool arquivado = GravaTextoServidor(Q(registro), PastaXMLNFe(), arquivo);
        if (!arquivado) {
            // The authority holds the note cancelled: the row says so, and
            // the answer waits in temp for the operator.
            GuardarRespostaNaoArquivada(registro, arquivo, QStringLiteral("do cancelamento"), nfe.texto("nNF"));
        }
        {
            // Stock movement and the cancelled mark share one commit, so the row is not marked
            // without its stock change.
            Transaction tx(dm().dbdados);
            MovimentarEstoqueDaDevolucao(dm().dbdados, numero_, EstoqueDaDevolucao::Cancelada);
            // The file name is left blank when archiving failed, so the row does not name a file
            // that was not written.
            AtualizarLinhaNFe(numero_, {{QStringLiteral("cancelada"), true},
                                        {QStringLiteral("Arquivo_XML_Cancelamento"), arquivado ? arquivo : QString()},
                                        {QStringLiteral("motivo_cancelamento"), justificativa},
                                        {QStringLiteral("data_cancelamento"), Clock::today()},
                                        {QStringLiteral("hora_cancelamento"), Clock::now().time()}});
            tx.commit();
        }
        AtualizarTabelasNFe(numero_);
        cancelada = true;
        if (registradoAntes) {
            // The print-out is the event registered, not the duplicate sent.
            componente.EventoNFe().Evento.Clear();
            componente.EventoNFe().LerXMLFromString(registro);
        }
        ImprimeEvento();
    }
    currentSound().beep();
    if (semResposta)
        AvisarSemResposta(consultado, cancelada, *semResposta);
    else
        MostraAlerta(mensagem, 0);
    // After a refusal the dialog stays open with the justification still typed, ready for another
    // try.
    if (cancelada)
        accept();
    return cancelada;
}

void MostrarCancelamentoNFe(int numero)
{
    Tfrmcancelanfe form(numero, ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

// Needs no form and sends nothing: the event list is emptied, filled from the archived file, and
// then both the PDF and the print-out are made from it.
void ReimprimirCancelamentoNFe(const QString& arquivo)
{
    ConfigurarNFe();
    TQvNFe& componente = dmfiscal().nfe();
    componente.EventoNFe().Evento.Clear();
    componente.EventoNFe().LerXMLFromString(LeTextoServidor(PastaXMLNFe(), arquivo).toStdString());
    componente.ImprimirEventoPDF();
    ImprimeEvento();
}
