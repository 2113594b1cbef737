/*
 * Holds the steps that the DANFE forms share whatever their layout: page defaults, number and PDF
 * texts, turning bands into pages, and sending pages to the printer, preview, file or stream.
 * Callers link the note and component first, because the scale, number format and keywords are
 * read through those pointers. Output then goes through Preparar, which asks the derived form for
 * its bands and returns finished pages.
 */
#include "fiscal/printouts/QvNFeDANFeRL.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "fiscal/services/TextoImpressao.h"
#include "fiscal/services/HoraDaNota.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportLayout.h"

namespace qvfiscal {

TfrlDANFeRL::TfrlDANFeRL() { FormCreate(); }

TfrlDANFeRL::~TfrlDANFeRL() = default;

void TfrlDANFeRL::FormCreate()
{
    // At 96 pixels per inch, 210 / 25.4 × 96 gives 793.7 and 297 / 25.4 × 96 gives 1122.5, hence
    // the rounded pixel size.
    RLNFe.paperMm = QSizeF(210, 297); // 794 × 1123 pixels
    RLNFe.defaultFont.family = QStringLiteral("Arial");
    RLNFe.defaultFont.pixelSize = 13;
    RLNFe.previewCaption = QStringLiteral("DANFe");
    fpCorDestaqueProdutos = QColor(0xE5, 0xE5, 0xE5);
}

void TfrlDANFeRL::AplicarEscala()
{
    if (fpDANFe)
        RLNFe.scale = TDFeReportFortes::FatorEscala(*fpDANFe);
}

std::string TfrlDANFeRL::NumeroDaNota() const
{
    if (!fpNFe)
        return {};
    const std::string numero = std::to_string(fpNFe->Ide.nNF);
    return fpDANFe && fpDANFe->FormatarNumeroDocumento ? FormataNumeroNota(numero) : numero;
}

void TfrlDANFeRL::DefinirInfoPDF() { DefinirInfoPDF("DANFE - Nota fiscal nº ", NumeroDaNota(), true); }

void TfrlDANFeRL::DefinirInfoPDF(const std::string& prefixo, const std::string& numero, bool comValor)
{
    if (!fpNFe)
        return;
    RLNFe.title = QString::fromStdString(prefixo + numero);
    std::string chaves =
        "Número:" + numero + "; Data de emissão: "
        + TextoDataBr(HoraComoNaNota((fpDANFe ? fpDANFe->QvNFe() : nullptr), *fpNFe, fpNFe->Ide.dEmi, "dhEmi"))
        + "; Destinatário: " + fpNFe->Dest.xNome + "; CNPJ: " + fpNFe->Dest.CNPJCPF;
    if (comValor)
        chaves += "; Valor total: " + TextoValorBr(fpNFe->Total.ICMSTot.vNF.toDouble());
    RLNFe.keywords = QString::fromStdString(chaves);
}

qvreport::PageDocument TfrlDANFeRL::Preparar()
{
    // The bands stay in RLNFe, so a repeated call must not build them again; the layout itself
    // runs each time and yields new pages for AjustarPaginas.
    if (!montado_) {
        MontarRelatorio();
        montado_ = true;
    }
    qvreport::PageDocument paginas = qvreport::ReportLayout::run(RLNFe);
    AjustarPaginas(paginas);
    return paginas;
}

namespace danferl {

void ImprimirCadeia(TQvNFeDANFeRL& ADANFe, const std::vector<qvreport::PageDocument>& documentos)
{
    if (documentos.empty())
        return;
    qvreport::PageDocument job;
    for (const qvreport::PageDocument& d : documentos)
        job.append(d);
    qvreport::showOrPrint(job, TDFeReportFortes::AjustarReport(ADANFe));
}

void GravarPDF(TQvNFeDANFeRL& ADANFe, TfrlDANFeRL& form, const std::string& AFile)
{
    const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(ADANFe, AFile);
    // writePdf receives the pages and not RLNFe, so the title and keywords must be in the report
    // before Preparar lays it out.
    form.DefinirInfoPDF();
    qvreport::writePdf(form.Preparar(), QString::fromStdString(arquivo), ADANFe.MostraStatus);
}

void GravarPDF(TfrlDANFeRL& form, std::ostream& AStream)
{
    form.DefinirInfoPDF();
    // No component is passed here, so the status flag comes from the form and is false when none
    // is linked.
    qvreport::writePdf(form.Preparar(), AStream, form.fpDANFe && form.fpDANFe->MostraStatus);
}

void AjustarMargem(TfrlDANFeRL& form, const TQvNFeDANFeRL& ADANFe)
{
    TDFeReportFortes::AjustarMargem(form.RLNFe, ADANFe);
}

std::string NumeraisDaChave(const TNFe& ANFe) { return SoNumerais(ANFe.infNFe.ID); }

} // namespace danferl

} // namespace qvfiscal
