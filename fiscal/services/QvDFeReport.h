#pragma once
// Options every fiscal print-out shares (printer, copies, preview, PDF
// folder and name, logo, footer texts, margins, decimal places, logo
// expansion, scaling) and the number formats of quantities, unit values and
// rates. Plain C++, so the issuing code sets them through base pointers.
#include <string>

namespace qvfiscal {

enum TDetFormato { tdetInteger, tdetMascara };

// Decimal places and masks of quantities, unit values and rates.
class TCasasDecimais {
public:
    TDetFormato Formato = tdetInteger;
    int qCom() const { return FqCom; }
    void SetqCom(int v); // clamped to 0..4
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int v); // clamped to 0..10
    int Aliquota() const { return FAliquota; }
    void SetAliquota(int v); // clamped to 0..4
    std::string MaskqCom = ",0.00";
    std::string MaskvUnCom = ",0.00";
    std::string MaskAliquota = ",0.00";

private:
    int FqCom = 2;
    int FvUnCom = 2;
    int FAliquota = 2;
};

// Placement of an expanded logo; any of the four sizes above 0 places it exactly.
struct TExpandeLogoMarcaConfig {
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TQvDFeReport {
public:
    TQvDFeReport();
    virtual ~TQvDFeReport();
    TQvDFeReport(const TQvDFeReport&) = delete;
    TQvDFeReport& operator=(const TQvDFeReport&) = delete;

    virtual std::string ClassName() const { return "TQvDFeReport"; }

    std::string Impressora; // empty: the system's current printer
    const std::string& NomeDocumento() const { return FNomeDocumento; }
    // Trimmed; a folder part goes to PathPDF; a name without extension gets
    // ".pdf"; an empty value keeps the old name.
    void SetNomeDocumento(const std::string& valor);
    int NumCopias() const { return FNumCopias; }
    void SetNumCopias(int v); // a negative value is ignored
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    // The PDF folder: the stored one, or the program folder + "pdf/"; with
    // UsaSeparadorPathPDF passed through CalcularPathPDF.
    std::string PathPDF();
    // Trimmed; a file name in it goes to NomeDocumento; empty keeps the old folder.
    void SetPathPDF(const std::string& valor);
    const std::string& ArquivoPDF() const { return FArquivoPDF; }
    bool UsaSeparadorPathPDF = false;
    std::string Logo; // an image file name, or the image data itself
    std::string Sistema;
    std::string Usuario;
    std::string Site;
    std::string Email;
    double MargemInferior = 8;
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return FExpandeLogoMarcaConfig; }
    const TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return FExpandeLogoMarcaConfig; }
    TCasasDecimais& CasasDecimais() { return FCasasDecimais; }
    const TCasasDecimais& CasasDecimais() const { return FCasasDecimais; }
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;

    // Position (from 0) in the linked component's notes of the note being
    // written to PDF.
    int IndexImpressaoIndividual = 0;
    int IndexImpressaoEventosIndividual = 0;

    virtual std::string CalcularPathPDF(const std::string& aInitialPath);
    virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true);
    virtual std::string FormatarValorUnitario(double dValor);
    virtual std::string FormatarAliquota(double dValor);

protected:
    void SetArquivoPDF(const std::string& v) { FArquivoPDF = v; }
    bool FFormularioContinuo = false;

private:
    std::string FNomeDocumento;
    int FNumCopias = 1;
    std::string FPathPDF;
    std::string FArquivoPDF;
    TExpandeLogoMarcaConfig FExpandeLogoMarcaConfig;
    TCasasDecimais FCasasDecimais;
};

// The credit line the print-outs carry until the program sets its title.
inline constexpr const char* kCreditoPadraoImpressos = "Impresso por Quorvel";

} // namespace qvfiscal
