#pragma once
// Applies the options of a fiscal print-out to a report of the report layer:
// printer, copies and dialogs, margins, the PDF file, the logo and its
// placement, fonts that must fit their box and texts spread over a width.
#include "fiscal/services/QvDFeReport.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"

#include <string>

namespace qvfiscal {

class TDFeReportFortes {
public:
    // Preview, print dialog (only without preview), printer and copies.
    static qvreport::PrintOptions AjustarReport(const TQvDFeReport& AConfig);
    // The factor the report forms are scaled by: NovaEscala over the 96
    // pixels per inch they are designed in when AlterarEscalaPadrao is set,
    // else 1.
    static qreal FatorEscala(const TQvDFeReport& AConfig);
    // Margins in mm.
    static void AjustarMargem(qvreport::Report& FReport, const TQvDFeReport& AConfig);
    // The full PDF file name: a bare name goes to the program folder, a
    // folder is created when missing. Raises std::runtime_error "Erro ao
    // gerar PDF. Arquivo não informado" or "Erro ao gerar PDF. Diretório: <f>
    // não pode ser criado".
    static std::string AjustarFiltroPDF(const TQvDFeReport& AConfig, const std::string& AFile);
    // Loads the logo from the file of that name, or from the text as image
    // data; false when nothing was loaded (the image is cleared first).
    static bool CarregarLogo(qvreport::ReportItem& ALogoImage, const std::string& ALogo);
    static void AjustarLogo(qvreport::ReportItem& ALogoImage, const TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
    // Lowers the font one pixel at a time while the text is wider than the
    // box and the size is above TamanhoMinimo (at least 1).
    static void DiminuirFonteSeNecessario(qvreport::ReportItem& ARLMemo, int TamanhoMinimo);
    // The "|"-separated text spread over as many columns as fit AWidth
    // pixels in the font.
    static std::string EspacejarTextoGrafico(const std::string& AText, int AWidth, const qvreport::FontSpec& AFonte);
};

} // namespace qvfiscal
