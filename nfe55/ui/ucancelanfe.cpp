#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/RespostaNaoArquivada.h"

#include "core/Clock.h"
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
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/HoraFiscal.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qvfiscal;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Alerta(const QString& texto) { AlertaComBipe(texto); }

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

// The cancellation the authority holds for the loaded note, as the query of
// its key gives it (the procEventoNFe of the event); empty when the query
// does not answer the note cancelled.
std::string CancelamentoRegistrado(TQvNFe& componente)
{
    try {
        componente.Consultar();
    } catch (const std::exception&) {
        return {};
    }
    const TNFeConsulta& consulta = componente.WebServices().Consulta();
    if (consulta.cStat != 101 && consulta.cStat != 151 && consulta.cStat != 155)
        return {};
    for (std::string proc : ElementosDoTexto(consulta.RetWS, "procEventoNFe")) {
        if (proc.find("<tpEvento>110111</tpEvento>") == std::string::npos)
            continue;
        // Inside the answer it takes the namespace from around it.
        const std::size_t fimTag = proc.find('>');
        if (proc.substr(0, fimTag).find("xmlns") == std::string::npos)
            proc.insert(std::string("<procEventoNFe").size(), " xmlns=\"" + NAME_SPACE_NFE_URI + "\"");
        return ComDeclaracaoUTF8(proc);
    }
    return {};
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
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // Upper case as typed; quotes never reach the event.
    connect(edtmotivo, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edtmotivo->cursorPosition();
        edtmotivo->setText(t.toUpper());
        edtmotivo->setCursorPosition(cursor);
    });
    EditKeys::Options teclas;
    teclas.dropped = QStringLiteral("\"'");
    EditKeys::install(edtmotivo, btvolta, teclas);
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

bool Tfrmcancelanfe::btokClick()
{
    const QString justificativa = edtmotivo->text();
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
    notas.Clear();
    if (!enviado.isEmpty()) {
        const QString texto = LeTextoServidor(PastaXMLNFe(), enviado);
        if (!texto.isEmpty())
            notas.LoadFromString(texto.toStdString());
    }
    if (notas.Count() == 0) {
        Alerta(QStringLiteral("XML não disponível para realizar a operação !"));
        return false;
    }

    {
        AvisoNFCe aviso(QStringLiteral("Executando o cancelamento da NF-e..."), QStringLiteral("Aguarde !!!"));
        PreencherEventoCancelamento(componente, justificativa);
        componente.WebServices().EnvEvento().idLote = LoteDoEvento(Clock::now().time());
        componente.WebServices().EnvEvento().Executar();
    }
    const TInfEventoCollectionItem& evento = componente.EventoNFe().Evento[0];
    const TRetInfEvento& resposta = evento.RetInfEvento;
    int cStat = resposta.cStat;
    std::string registro = resposta.XML;
    QString mensagem = QString::number(cStat) + u' ' + Q(resposta.xMotivo) + Q(resposta.nProt);
    // Asked again after an answer that never came back (the program ended
    // meanwhile), the authority holds the cancellation already: the query of
    // the note's key gives the event it registered then.
    bool registradoAntes = false;
    if (cStat == kDuplicidadeEvento || cStat == kJaCancelada) {
        AvisoNFCe aviso(QStringLiteral("Consultando NF-e..."), QStringLiteral("Aguarde !!!"));
        const std::string registrado = CancelamentoRegistrado(componente);
        if (!registrado.empty()) {
            const TNFeConsulta& consulta = componente.WebServices().Consulta();
            cStat = 135;
            registro = registrado;
            registradoAntes = true;
            mensagem = QString::number(consulta.cStat) + u' ' + Q(consulta.XMotivo) + Q(consulta.Protocolo);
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
            Transaction tx(dm().dbdados);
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
    MostraAlerta(mensagem, 0);
    if (cancelada)
        accept();
    return cancelada;
}

void MostrarCancelamentoNFe(int numero)
{
    Tfrmcancelanfe form(numero, ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

void ReimprimirCancelamentoNFe(const QString& arquivo)
{
    ConfigurarNFe();
    TQvNFe& componente = dmfiscal().nfe();
    componente.EventoNFe().Evento.Clear();
    componente.EventoNFe().LerXMLFromString(LeTextoServidor(PastaXMLNFe(), arquivo).toStdString());
    componente.ImprimirEventoPDF();
    ImprimeEvento();
}
