#pragma once
// The A4 print-out component of NF-e documents: it chooses the report form
// of each note (portrait, landscape, simplified or label), of events and of
// voidings, and prints, previews or writes PDF files and streams through it.
// The forms are report classes of the print-out library, found by class name
// in a registry that library fills at start-up (the fiscal engine links no
// report engine); a form nobody registered raises "<form> não implementado
// em: TQvNFeDANFeRL".
#include "fiscal/services/QvNFeDANFEClass.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvfiscal {

class TQvNFeDANFeRL;
class TinutNFe;
struct TInfEventoCollectionItem;

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// Fonts of the A4 forms.
struct TFonte {
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteInformacoesComplementares = 8;
    int TamanhoFonteDemaisCampos = 8;
};

// A report form class of the notes: one form per note, created and freed
// inside each call.
class TfrlDANFeRLClasse {
public:
    virtual ~TfrlDANFeRLClasse() = default;
    // Prints or previews one form per note as one job.
    virtual void Imprimir(TQvNFeDANFeRL& ADANFe, const std::vector<const TNFe*>& ANFes) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, const std::string& AFile) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, std::ostream& AStream) = 0;
};

// The event form class (the note may be absent).
class TfrlDANFeEventoRLClasse {
public:
    virtual ~TfrlDANFeEventoRLClasse() = default;
    virtual void Imprimir(TQvNFeDANFeRL& ADANFe, const TInfEventoCollectionItem& FEventoNFe, const TNFe* ANFe) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TInfEventoCollectionItem& FEventoNFe, const TNFe* ANFe,
                           const std::string& AFile) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TInfEventoCollectionItem& FEventoNFe, const TNFe* ANFe,
                           std::ostream& AStream) = 0;
};

// The voiding form class.
class TfrmNFeDAInutRLClasse {
public:
    virtual ~TfrmNFeDAInutRLClasse() = default;
    virtual void Imprimir(TQvNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe, const TNFe* ANFe) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe, const TNFe* ANFe,
                           const std::string& AFile) = 0;
    virtual void SalvarPDF(TQvNFeDANFeRL& aDANFe, const TinutNFe& AInutNFe, const TNFe* ANFe,
                           std::ostream& AStream) = 0;
};

// Form classes by name ("TfrlDANFeRLRetrato", "TfrlDANFeRLPaisagem",
// "TfrlDANFeRLSimplificado", "TfrlDANFeRLEtiqueta", "TfrlDANFeEventoRLRetrato",
// "TfrmNFeDAInutRLRetrato"). A later registration of a name replaces the
// earlier one; null removes it.
class RegistroFormulariosDANFe {
public:
    static void Registrar(const std::string& nome, std::shared_ptr<TfrlDANFeRLClasse> classe);
    static void RegistrarEvento(const std::string& nome, std::shared_ptr<TfrlDANFeEventoRLClasse> classe);
    static void RegistrarInutilizacao(const std::string& nome, std::shared_ptr<TfrmNFeDAInutRLClasse> classe);
    static std::shared_ptr<TfrlDANFeRLClasse> Formulario(const std::string& nome);
    static std::shared_ptr<TfrlDANFeEventoRLClasse> FormularioEvento(const std::string& nome);
    static std::shared_ptr<TfrmNFeDAInutRLClasse> FormularioInutilizacao(const std::string& nome);
};

class TQvNFeDANFeRL : public TQvNFeDANFEClass {
public:
    std::string MarcadAgua;
    int LarguraCodProd = 54;
    TFonte& Fonte() { return FFonte; }
    const TFonte& Fonte() const { return FFonte; }
    bool ExibeEAN() const { return FExibeEAN; }
    // Always false while TipoDANFE is tiRetrato.
    virtual void SetExibeEAN(bool Value);
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    unsigned CorDestaqueProdutos = 0xFFFFFF; // BGR, as the forms store colours
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int RecuoLogo = 0;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

    std::string ClassName() const override { return "TQvNFeDANFeRL"; }

    // tiRetrato also clears ExibeEAN.
    void SetTipoDANFE(TQvTipoImpressao Value) override;

    // The form class name of a note by TipoDANFE and Etiqueta.
    std::string NomeFormularioDANFe() const;

    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;
    // The stream given by pointer: a null one raises "AStream precisa estar definido".
    void ImprimirDANFEPDF(std::ostream* AStream, const TNFe* ANFe);
    void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr) override;

private:
    std::vector<const TNFe*> ListaDeNotas(const TNFe* ANFe) const;
    std::shared_ptr<TfrlDANFeRLClasse> FormularioDaNota() const;
    std::shared_ptr<TfrlDANFeEventoRLClasse> FormularioDoEvento() const;
    std::shared_ptr<TfrmNFeDAInutRLClasse> FormularioDaInutilizacao() const;
    // The note an event is printed with (null when none matches).
    const TNFe* NotaDoEvento(const TInfEventoCollectionItem& evento, const TNFe* ANFe) const;

    TFonte FFonte;
    bool FExibeEAN = false;
};

} // namespace qvfiscal
