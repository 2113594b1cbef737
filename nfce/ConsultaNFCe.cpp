/*
 * Takes the tax authority's answer about one stored note and brings the current table row into
 * line with it. ConsultarNFCe works on the fiscal module's shared component: settings first, then
 * the row's file, then the query. The answer is read from two places, the status and protocol from
 * the query service and the XML from the loaded note. An exception does not discard a status that
 * had already arrived, so cancellation and authorization are recorded in the handler too.
 */
#include "nfce/ConsultaNFCe.h"

#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/ui/Alerts.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "nfce/TelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

#include <exception>

using namespace qvfiscal;

namespace {

// The authorized note as the query left it (its nfeProc), written under its
// key; the file's name, empty when the key names no file or the file could
// not be written.
QString GravaNotaAutorizada(const std::string& chave)
{
    // The name comes from the key the authority answered with, not from the row.
    const QString arquivo = ArquivoDaChave(chave);
    if (arquivo.isEmpty())
        return {};
    const std::string& xml = dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal();
    // A note the query could not join to its protocol does not replace the
    // authorized file already archived.
    if (xml.find("<protNFe") == std::string::npos)
        return arquivo;
    if (!GravaTextoServidor(QString::fromStdString(xml), PastaXMLNFCe(), arquivo))
        return {};
    return arquivo;
}

QString Texto(const std::string& s) { return QString::fromStdString(s); }

// The authorized note on the print-out's preview; a print failure is told,
// it does not make the query fail.
void ImprimeComPreview(TQvNFe& nfce)
{
    // Caught here because an exception leaving this function would land in the query's own
    // handler, which turns the result into 999 although the note is authorized.
    try {
        // Without a report object only the preview setting is skipped; the print is still asked
        // for.
        if (TQvDFeDANFeReport* danfe = nfce.DANFE())
            danfe->MostraPreview = true;
        nfce.NotasFiscais().Imprimir();
    } catch (const std::exception& e) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(e.what()), 0);
    }
}

} // namespace

int ConsultarNFCe(bool exibir, bool marcar_estorno)
{
    // Must come before the load: configuring empties the note collection and would drop a note
    // loaded earlier. It runs outside the try, so a certificate failure reaches the caller as an
    // exception.
    ConfigurarNFCe();
    TQvNFe& nfce = dmfiscal().nfce();
    if (!CarregarNotaDaLinha("arquivo_XML_Antes_de_Enviar")) {
        if (exibir) {
            currentSound().tone(1000, 500);
            MostraAlerta(QStringLiteral("A NFCe não possui um xml válido !"), 0);
        }
        return 999;
    }
    AvisoNFCe aviso(QStringLiteral("Consultando NFC-e Nro. ")
                        + TabelaNFCe().FieldByName(QStringLiteral("nfce_numero")).AsString(),
                    QStringLiteral("Aguarde !!!"));
    TNFeConsulta& consulta = nfce.WebServices().Consulta();
    // A failure before the request must not find an earlier query's answer.
    consulta.Clear();
    int resultado = 999;
    try {
        nfce.Consultar("", false);
        // The status is copied while `prot` below is a reference, so it shows whatever the service
        // object holds when it is read.
        resultado = consulta.cStat;
        const TProcNFe& prot = consulta.protNFe;
        switch (resultado) {
        case 100: {
            const QString arquivo = GravaNotaAutorizada(prot.chNFe);
            // The file goes first and the row second: when the write fails, the row keeps its old
            // values, though 100 is still returned.
            if (arquivo.isEmpty())
                break;
            AtualizarNFCeAtual({{QStringLiteral("arquivo_XML_Enviado"), arquivo},
                                {QStringLiteral("NFCE_protocolo"), Texto(prot.nProt)},
                                {QStringLiteral("NFCE_Chave"), Texto(prot.chNFe)},
                                {QStringLiteral("nfce_cancelada"), false},
                                {QStringLiteral("NFCe_Transmitida"), true},
                                {QStringLiteral("NFCE_Com_Erro"), false},
                                {QStringLiteral("NFCe_Nota_Para_Estornar"), marcar_estorno}});
            if (exibir)
                ImprimeComPreview(nfce);
            break;
        }
        case 101:
            AtualizarNFCeAtual({{QStringLiteral("NFCe_Transmitida"), true},
                                {QStringLiteral("nfce_cancelada"), true},
                                {QStringLiteral("NFCE_Chave"), Texto(prot.chNFe)},
                                {QStringLiteral("NFCE_protocolo"), Texto(prot.nProt)}});
            break;
        case 217: {
            // The key of the note as the row knows it: its protocol part, or
            // the note's own Id when it never had one.
            const NotaFiscal& nota = nfce.NotasFiscais().Items(0);
            const std::string chave = nota.NFe().procNFe.chNFe.empty() ? nota.NumID() : nota.NFe().procNFe.chNFe;
            // No protocol is written here, and both flags go to false, so a row once marked as
            // transmitted becomes pending again.
            AtualizarNFCeAtual({{QStringLiteral("NFCE_Chave"), Texto(chave)},
                                {QStringLiteral("NFCe_Transmitida"), false},
                                {QStringLiteral("nfce_cancelada"), false}});
            break;
        }
        // Other answers leave the row alone: with 108, service stopped, nothing is recorded and
        // 108 is returned.
        default: break;
        }
        // Closed before the alert below, which would otherwise open while the waiting notice is
        // still up.
        aviso.fechar();
        if (exibir && resultado != 100) {
            currentSound().beep();
            MostraAlerta(Texto(consulta.XMotivo) + QStringLiteral(" Cod.") + QString::number(resultado), 0);
        }
    } catch (const std::exception& e) {
        // The caller gets 999 after an exception, whatever status came. The row follows
        // consulta.cStat instead: if 100 had arrived before the exception, the note is still
        // archived and recorded.
        resultado = 999;
        const TProcNFe& prot = consulta.protNFe;
        if (consulta.cStat == 101) {
            AtualizarNFCeAtual(
                {{QStringLiteral("nfce_cancelada"), true}, {QStringLiteral("NFCE_protocolo"), Texto(prot.nProt)}});
        } else if (consulta.cStat == 100) {
            const QString arquivo = GravaNotaAutorizada(prot.chNFe);
            // Unlike the normal path, this one leaves the reversal mark and the error flag as they
            // were and prints nothing.
            if (!arquivo.isEmpty())
                AtualizarNFCeAtual({{QStringLiteral("NFCE_protocolo"), Texto(prot.nProt)},
                                    {QStringLiteral("NFCE_Chave"), Texto(prot.chNFe)},
                                    {QStringLiteral("arquivo_XML_Enviado"), arquivo},
                                    {QStringLiteral("nfce_cancelada"), false},
                                    {QStringLiteral("NFCe_Transmitida"), true}});
        }
        aviso.fechar();
        if (exibir) {
            currentSound().beep();
            // The exception text is split at its line breaks, so a message of two lines becomes
            // two entries of the list.
            MostraAlerta2(QStringLiteral("Ocorreu dificuldade na consulta !"),
                          Texto(consulta.XMotivo) + QStringLiteral(" Cod.") + QString::number(consulta.cStat),
                          QString::fromUtf8(e.what()).split(u'\n'), 0);
        }
    }
    return resultado;
}
