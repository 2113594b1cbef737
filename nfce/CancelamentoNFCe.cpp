/*
 * Cancels the NFC-e on the current table row by sending one event and turning the returned status
 * into a row update, a log line and an alert. CancelarNFCe configures the component, loads the
 * note's stored XML into it, has PreencherEventoCancelamento build the event and then executes the
 * service. The answer comes back inside that same event, so the component is the state shared
 * between filling, sending and reading. A definitive refusal goes through
 * CancelamentoRecusadoEmDefinitivo, which gives its own alert in place of the general one.
 */
#include "nfce/CancelamentoNFCe.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/ui/Alerts.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/HoraFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "nfce/TelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

#include <exception>

using namespace qvfiscal;

namespace {

// An answer that no later request changes: the deadline to cancel passed.
bool RecusaDefinitiva(int cStat) { return cStat == 501; }

QString CampoDaLinha(const char* campo) { return TabelaNFCe().FieldByName(QString::fromLatin1(campo)).AsString(); }

// A cancellation the authority refused for good: the row is marked so that
// no pass asks for it again, and the operator reads which note it is and
// what is left to do (the note stands authorized).
void CancelamentoRecusadoEmDefinitivo(int cStat, const QString& motivo)
{
    // The mark is written first, so trouble while logging or alerting cannot leave the row open to
    // another request.
    AtualizarNFCeAtual({{QStringLiteral("NFCE_Cancelamento_Recusado"), true}});
    const QString nota = CampoDaLinha("nfce_numero");
    // An empty or non-numeric sale number becomes 0, and the alert then leaves out the sale: 812
    // adds ", da venda 812", 0 adds nothing.
    const int venda = CampoDaLinha("NFCE_Numero_da_Venda").toInt();
    GravaLogDiario(QStringLiteral("CANCELAMENTO DA NFCE NRo.%1 RECUSADO EM DEFINITIVO: %2 %3 - NAO SERA PEDIDO "
                                  "OUTRA VEZ")
                       .arg(nota)
                       .arg(cStat)
                       .arg(motivo));
    currentSound().beep();
    MostraAlerta2(
        QStringLiteral("A NFCe %1 não pode mais ser cancelada !").arg(nota), QStringLiteral("* * *"),
        QStringList{QStringLiteral("A SEFAZ recusou o cancelamento: %1 - %2").arg(cStat).arg(motivo),
                    QStringLiteral("Série %1, chave %2%3")
                        .arg(CampoDaLinha("serie"), CampoDaLinha("NFCE_Chave"),
                             venda > 0 ? QStringLiteral(", da venda %1").arg(venda) : QString()),
                    QStringLiteral("A nota continua autorizada: emita uma NF-e de entrada (devolução) referente a ela "
                                   "ou procure o contador."),
                    QStringLiteral("O cancelamento desta nota não será pedido outra vez.")},
        0);
}

} // namespace

// 09:05:07.003 becomes "090507003" and then 90507003: the leading zero is lost, and the date plays
// no part in the number.
std::int64_t LoteDoEvento(const QTime& hora) { return hora.toString(QStringLiteral("hhmmsszzz")).toLongLong(); }

// Needs a note already loaded, since it reads item 0 without checking the count.
void PreencherEventoCancelamento(TQvNFe& nfce, const QString& justificativa)
{
    const TNFe& nota = nfce.NotasFiscais().Items(0).NFe();
    TInfEventoCollection& eventos = nfce.EventoNFe().Evento;
    // Emptying the batch first makes the new event number 0, the position where CancelarNFCe looks
    // for the answer.
    eventos.Clear();
    TInfEvento& ev = eventos.New().InfEvento;
    ev.chNFe = nota.procNFe.chNFe;
    ev.CNPJ = nota.Emit.CNPJCPF;
    ev.tpEvento = teCancelamento;
    ev.tpAmb = nfce.Configuracoes().WebServices().Ambiente;
    ev.detEvento.nProt = nota.procNFe.nProt;
    ev.SetcOrgao(nota.Ide.cUF);
    ev.nSeqEvento = 1;
    ev.detEvento.xJust = justificativa.toStdString();
    // Comes after SetcOrgao because the time zone is chosen from the state code read back from the
    // event.
    ev.dhEvento = AgoraNoFusoDoEstado(nfce, UFDoOrgao(ev.cOrgao()));
}

bool CancelarNFCe(const QString& justificativa, bool exibir)
{
    // Must precede the loading of the note: the configuration clears the component's list of
    // notes.
    ConfigurarNFCe();
    if (TabelaNFCe().FieldByName(QStringLiteral("arquivo_XML_Enviado")).AsString().trimmed().isEmpty()) {
        if (exibir) {
            currentSound().tone(1000, 500);
            MostraAlerta(QStringLiteral("Não existe um XML válido para efetuar a operação !!"), 0);
        }
        // Without exibir, a row that names no sent XML ends here silently, with nothing sent or
        // logged.
        return false;
    }
    if (!CarregarNotaDaLinha("arquivo_XML_Enviado"))
        return false;

    TQvNFe& nfce = dmfiscal().nfce();
    TNFeEnvEvento& servico = nfce.WebServices().EnvEvento();
    bool falhou = false;
    QString erro;
    {
        // The notice lives only within this block, so it is gone before any alert below appears.
        AvisoNFCe aviso(QStringLiteral("Executando o cancelamento da NFC-e..."), QStringLiteral("Aguarde !!!"));
        PreencherEventoCancelamento(nfce, justificativa);
        try {
            servico.idLote = LoteDoEvento(Clock::now().time());
            servico.Executar();
        } catch (const std::exception& e) {
            // The exception is kept rather than passed on, because the event may still hold a
            // status that decides what the operator is told.
            falhou = true;
            erro = QString::fromUtf8(e.what());
        }
    }

    // Set to true in one branch only, so a refusal and a failed sending both return false.
    bool resultado = false;
    const TInfEventoCollectionItem& evento = nfce.EventoNFe().Evento[0];
    // The status and reason are copied here, so the later steps do not depend on what the query
    // below does to the component.
    const int cStat = evento.RetInfEvento.cStat;
    const QString motivo = QString::fromStdString(evento.RetInfEvento.xMotivo);
    if (!falhou) {
        if (cStat == 135 || cStat == 155) {
            // The authority holds the note cancelled: the row says so even
            // when its file cannot be stored (then without the file's name,
            // and the daily log tells it).
            const QString arquivo = ArquivoDaChave(evento.InfEvento.chNFe, QStringLiteral("canc-"));
            // An empty file name skips the write and counts as not stored.
            const bool arquivado =
                !arquivo.isEmpty()
                && GravaTextoServidor(QString::fromStdString(evento.RetInfEvento.XML), PastaXMLNFCe(), arquivo);
            if (!arquivado)
                GravaLogDiario(QStringLiteral("ARQUIVO DO CANCELAMENTO DA NFCE NRo.%1 NÃO GRAVADO: %2\\%3")
                                   .arg(TabelaNFCe().FieldByName(QStringLiteral("nfce_numero")).AsString(),
                                        PastaXMLNFCe(), arquivo));
            AtualizarNFCeAtual({{QStringLiteral("nfce_cancelada"), true},
                                {QStringLiteral("arquivo_XML_Cancelamento"), arquivado ? arquivo : QString()}});
            resultado = true;
        } else {
            GravaLogDiario(QStringLiteral("CANCELAMENTO DA NFCE NRo.%1 RECUSADO PELA SEFAZ: %2 %3")
                               .arg(CampoDaLinha("nfce_numero"))
                               .arg(cStat)
                               .arg(motivo));
            // Runs before the row is marked as definitively refused, and only for a row whose
            // transmitted flag is still off.
            if (cStat == 501 && !CampoNFCe("NFCe_Transmitida"))
                ConsultarNFCe(false, true);
        }
    }
    // A 501 accompanied by an exception does not count as definitive, so the row stays unmarked.
    const bool definitiva = !falhou && RecusaDefinitiva(cStat);
    if (definitiva)
        CancelamentoRecusadoEmDefinitivo(cStat, motivo);
    // A cancellation that never got an answer (refused before it was sent,
    // say a justification under 15 characters) tells why, not a bare "0".
    const bool semResposta = falhou && cStat == 0;
    // Status 0 alone is not enough: a failure that left another status is not logged here, and the
    // alert shows that status with its reason.
    if (semResposta)
        GravaLogDiario(QStringLiteral("CANCELAMENTO DA NFCE NRo.%1 NÃO ENVIADO: %2")
                           .arg(TabelaNFCe().FieldByName(QStringLiteral("nfce_numero")).AsString(), erro));
    // A definitive refusal has already been announced, so this avoids a second alert; the error
    // text is split so that each of its lines is shown separately.
    if (exibir && !definitiva) {
        currentSound().beep();
        if (semResposta)
            MostraAlerta2(QStringLiteral("O cancelamento não foi enviado !"), QStringLiteral("* * *"),
                          erro.split(u'\n'), 0);
        else
            MostraAlerta(QString::number(cStat) + u' ' + motivo, 0);
    }
    return resultado;
}
