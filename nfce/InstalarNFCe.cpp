/*
 * Offers the NFC-e functions to the rest of the program through one service object and installs
 * the hooks for resending contingency notes and examining the last one. Issuing, cancelling, the
 * sweep of pending notes and the status check catch standard exceptions and log them, so their
 * callers get a plain result or simply carry on. The remaining methods pass the call straight
 * through, errors included.
 */
#include "nfce/InstalarNFCe.h"

#include "core/DailyLog.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "nfce/EmailNFCe.h"
#include "nfce/EmissaoNFCe.h"
#include "nfce/ListaDeServicosNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "nfce/PendenciasNFCe.h"
#include "nfce/uemailcontab.h"
#include "nfce/ugerenciadornfce.h"
#include "platform/sound/Sound.h"

#include <exception>

int ServicosNFCe::EmitirNFCe(int numero, int venda)
{
    try {
        // The leading `::` picks the free function; without it the method would call itself
        // without end. ProximoNumeroNFCe and EnviarEmailNFCe need it for the same reason.
        return ::EmitirNFCe(numero, venda);
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        GravaLogDiario(QStringLiteral("ERRO NA EMISSAO DA NFCE DA VENDA NRo.%1 %2").arg(venda).arg(erro));
        currentSound().tone(1000, 500);
        MostraAlerta2(QStringLiteral("A NFCe não foi transmitida !"), QStringLiteral("* * *"), QStringList{erro}, 0);
        // The caller receives 2 in place of the exception.
        return 2;
    }
}

bool ServicosNFCe::CancelarNFCeDaVenda(int venda, int nfce_numero)
{
    try {
        return CancelarNFCeDaVendaDesfeita(venda, nfce_numero);
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        GravaLogDiario(QStringLiteral("ERRO NO CANCELAMENTO DA NFCE NRo.%1 DA VENDA NRo.%2 %3")
                           .arg(nfce_numero)
                           .arg(venda)
                           .arg(erro));
        currentSound().beep();
        // The error is split at its line breaks so that each line becomes a detail line of its
        // own.
        MostraAlerta2(QStringLiteral("A NFCe não foi cancelada !"), QStringLiteral("* * *"), erro.split(u'\n'), 0);
        return false;
    }
}

int ServicosNFCe::ProximoNumeroNFCe(bool reservar) { return ::ProximoNumeroNFCe(reservar); }

bool ServicosNFCe::EnviarEmailNFCe(const QString& numero) { return ::EnviarEmailNFCe(numero); }

void ServicosNFCe::ShowAccountantExport()
{
    Tfrmemailcontab form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

void ServicosNFCe::ShowNFCeManager() { MostrarGerenciadorNFCe(); }

void ServicosNFCe::ResolvePending()
{
    // A failure of the set-up (certificate, settings) or of the database
    // stops the sweep, not the sales window that runs it.
    try {
        ResolverPendenciasNFCe();
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        GravaLogDiario(QStringLiteral("ERRO AO PROCESSAR PENDENCIAS DE NFCE: ") + erro);
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Problemas ao processar as pendências de NFC-e !"), QStringLiteral("* * *"),
                      erro.split(u'\n'), 0);
    }
}

void ServicosNFCe::CheckServicesList()
{
    try {
        VerificarServicosDaSefaz();
    } catch (const std::exception& e) {
        // Only logged, with no sound or message, so a failed status check does not interrupt the
        // operator.
        GravaLogDiario(QStringLiteral("STATUS DA SEFAZ: ") + QString::fromUtf8(e.what()));
    }
}

void InstalarNFCe()
{
    // Static because its address is handed over and must stay valid after this function returns.
    static ServicosNFCe servicos;
    InstalarServicosDaNFCe(&servicos);
    InstalarEnvioContingenciaNFCe(ReenviarNFCeComTentativas);
    InstalarExameDaUltimaNFCe(ExaminarUltimaNFCe);
}
