/*
 * Turns one fiscal note, or each note of the linked component, into a print job, a preview or a
 * PDF. The public operations first settle which note FpNFe points to; ExecutarRelatorio then has
 * the layout build the pages, gives them a title and sends them to the printer or preview, to the
 * caller's stream or to a file. FpNFe is shared state: titles and file names are derived from it,
 * so it has to be set before ExecutarRelatorio runs.
 */
#include "fiscal/printouts/DANFCeRelatorio.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"

namespace qvfiscal {

const TNFe& DANFCeRelatorio::DefinirNFe(const TNFe* ANFe)
{
    // Only the address is kept, so a note passed in has to stay alive for as long as FpNFe is
    // used, even after the print ends.
    if (ANFe)
        FpNFe = ANFe;
    else if (QvNFe() && QvNFe()->NotasFiscais().Count() > 0)
        FpNFe = &QvNFe()->NotasFiscais().Items(0).NFe();
    else
        throw EQvNFeException("Componente QvNFe não atribuído");
    return *FpNFe;
}

std::string DANFCeRelatorio::ConteudoQRCode(const TNFe& nfe) const
{
    // Trim only decides whether the note carries a code; the stored text is returned as it stands,
    // since the QR code must match what was authorised. Without a code and without a component the
    // result is empty.
    if (!Trim(nfe.infNFeSupl.qrCode).empty())
        return nfe.infNFeSupl.qrCode;
    return QvNFe() ? QvNFe()->GetURLQRCode(nfe) : std::string();
}

std::string DANFCeRelatorio::URLConsulta(const TNFe& nfe) const
{
    if (!nfe.infNFeSupl.urlChave.empty())
        return nfe.infNFeSupl.urlChave;
    return QvNFe() ? QvNFe()->GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.Versao) : std::string();
}

std::string DANFCeRelatorio::NomePadraoPDF(bool) const
{
    // With no note set yet the name is just "-nfe.pdf"; otherwise the digits of the ID come first,
    // which drops its letter prefix.
    return (FpNFe ? SoNumerais(FpNFe->infNFe.ID) : std::string()) + "-nfe.pdf";
}

std::string DANFCeRelatorio::TituloDoTrabalho(bool cancelado) const
{
    if (!NomeDocumento().empty())
        return NomeDocumento();
    return (FpNFe ? SoNumerais(FpNFe->infNFe.ID) : std::string()) + (TituloCancelado(cancelado) ? "-cancelado" : "")
           + "-nfe.xml";
}

void DANFCeRelatorio::ExecutarRelatorio(bool cancelado, bool resumido, TQvNFeDANFCeFiltro filtro, std::ostream* stream)
{
    qvreport::PageDocument paginas = MontarPaginas(cancelado, resumido, filtro);
    paginas.title = QString::fromStdString(TituloDoTrabalho(cancelado));
    if (filtro == fiNenhum) {
        qvreport::showOrPrint(paginas, TDFeReportFortes::AjustarReport(*this));
        return;
    }
    // The stream case returns before a file name is worked out, so ArquivoPDF keeps its earlier
    // value.
    if (stream) {
        qvreport::writePdf(paginas, *stream, MostraStatus);
        return;
    }
    std::string arquivo = NomeArquivoSaida(PathPDF(), NomePadraoPDF(cancelado), NomeDocumento(), "pdf");
    // One name for every note of a list would leave only the last one: each
    // file gets its key before the extension.
    if (FVariasNotas && !NomeDocumento().empty()) {
        // With ext ".pdf", "notas.pdf" becomes "notas-<key digits>.pdf". Without NomeDocumento
        // this step is not needed, as NomePadraoPDF already puts the key in the name by default.
        const std::string ext = ExtensaoDoArquivo(arquivo);
        arquivo = arquivo.substr(0, arquivo.size() - ext.size()) + "-" + SoNumerais(FpNFe->infNFe.ID) + ext;
    }
    arquivo = TDFeReportFortes::AjustarFiltroPDF(*this, arquivo);
    qvreport::writePdf(paginas, QString::fromStdString(arquivo), MostraStatus);
    // Set only once writePdf has returned; over a list of notes it ends up holding the last file
    // written.
    SetArquivoPDF(arquivo);
}

void DANFCeRelatorio::ImprimirPDFDasNotas(const TNFe* ANFe, bool cancelado, bool resumido)
{
    // Cleared before anything can fail, so an empty collection or an early exception does not
    // leave the path of a previous run behind.
    SetArquivoPDF("");
    if (ANFe) {
        DefinirNFe(ANFe);
        ExecutarRelatorio(cancelado, resumido, fiPDF, nullptr);
        return;
    }
    if (!QvNFe())
        throw EQvNFeException("Componente QvNFe não atribuído");
    // The destructor resets the index and the flag on an exception too; otherwise a later single
    // print would still count as part of a list. FpNFe is not reset and stays on the last note
    // reached.
    struct Restaura {
        DANFCeRelatorio& r;
        ~Restaura()
        {
            r.IndexImpressaoIndividual = 0;
            r.FVariasNotas = false;
        }
    } restaura{*this};
    const int total = QvNFe()->NotasFiscais().Count();
    // Has to be set before the loop, because ExecutarRelatorio reads it for the first note
    // already.
    FVariasNotas = total > 1;
    for (int i = 0; i < total; ++i) {
        IndexImpressaoIndividual = i;
        FpNFe = &QvNFe()->NotasFiscais().Items(i).NFe();
        ExecutarRelatorio(cancelado, resumido, fiPDF, nullptr);
    }
}

void DANFCeRelatorio::ImprimirDANFE(const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(false, false, fiNenhum, nullptr);
}

void DANFCeRelatorio::ImprimirDANFEResumido(const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(false, true, fiNenhum, nullptr);
}

void DANFCeRelatorio::ImprimirDANFEPDF(const TNFe* ANFe) { ImprimirPDFDasNotas(ANFe, false, false); }

void DANFCeRelatorio::ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(false, false, fiPDF, &AStream);
}

void DANFCeRelatorio::ImprimirDANFEResumidoPDF(const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(false, true, fiPDF, nullptr);
}

void DANFCeRelatorio::ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe)
{
    DefinirNFe(ANFe);
    ExecutarRelatorio(false, true, fiPDF, &AStream);
}

} // namespace qvfiscal
