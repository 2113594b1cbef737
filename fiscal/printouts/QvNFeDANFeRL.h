#pragma once
// The base report form of the A4 DANFE layouts: the report (794 × 1123
// pixels, Arial 13 px, preview "DANFe"), the note and the component it
// prints with, and the class operations the component calls: print or
// preview one form per note as one job, or write one note as PDF to a file
// or a stream. A layout derives from it, builds its bands in MontarRelatorio
// and registers its class under its name (RegistrarFormularioDANFe).
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QColor>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvfiscal {

class TfrlDANFeRL {
public:
    TfrlDANFeRL();
    virtual ~TfrlDANFeRL();
    TfrlDANFeRL(const TfrlDANFeRL&) = delete;
    TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

    qvreport::Report RLNFe;
    const TNFe* fpNFe = nullptr;
    TQvNFeDANFeRL* fpDANFe = nullptr;
    QColor fpCorDestaqueProdutos;
    int fpLinhasUtilizadas = 0;
    int fpAuxDiferencaPDF = 0; // 10 while a PDF is written
    int fpQuantItens = 0;
    int fpItemAtual = 0;

    // Lays the form's report out (bands built by MontarRelatorio on the
    // first call).
    qvreport::PageDocument Preparar();
    // Title and keywords of the PDF from the note ("DANFE - Nota fiscal nº
    // …"); forms of other documents print their own title.
    virtual void DefinirInfoPDF();
    // Scales the form by NovaEscala over the 96 pixels per inch the layouts
    // are designed in, when AlterarEscalaPadrao is set.
    void AplicarEscala();

    // Before a preview: forms of other documents may title it their way.
    virtual void AjustarTituloDaPrevia() {}

    // The note's number as the print-outs show it: "000.000.001" with
    // FormatarNumeroDocumento, else plain.
    std::string NumeroDaNota() const;

protected:
    // Title `prefixo` + the number and the note's keywords (with its total
    // when `comValor`); nothing without a note.
    void DefinirInfoPDF(const std::string& prefixo, const std::string& numero, bool comValor);
    // Builds the layout's bands into RLNFe (fpNFe and fpDANFe are set).
    virtual void MontarRelatorio() = 0;
    // Places what belongs to the page rather than to a band (a watermark)
    // once the pages are laid out.
    virtual void AjustarPaginas(qvreport::PageDocument& paginas) { (void)paginas; }

private:
    void FormCreate();
    bool montado_ = false;
};

// The class operations of a layout form type, as the component calls them.
template <class Form> class TfrlDANFeRLClasseDe : public TfrlDANFeRLClasse {
public:
    void Imprimir(TQvNFeDANFeRL& ADANFe, const std::vector<const TNFe*>& ANFes) override;
    void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, const std::string& AFile) override;
    void SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, std::ostream& AStream) override;

private:
    static std::unique_ptr<Form> Criar(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, int auxPDF);
};

// Shared steps of the class operations (QvNFeDANFeRL.cpp).
namespace danferl {
// Prints or previews the chained documents of the forms as one job.
void ImprimirCadeia(TQvNFeDANFeRL& ADANFe, const std::vector<qvreport::PageDocument>& documentos);
// Writes one form's PDF to a file (checked and created by AjustarFiltroPDF)
// or to a stream.
void GravarPDF(TQvNFeDANFeRL& ADANFe, TfrlDANFeRL& form, const std::string& AFile);
void GravarPDF(TfrlDANFeRL& form, std::ostream& AStream);
void AjustarMargem(TfrlDANFeRL& form, const TQvNFeDANFeRL& ADANFe);
// The 44 numerals of the note's key (infNFe.ID without "NFe").
std::string NumeraisDaChave(const TNFe& ANFe);
} // namespace danferl

template <class Form>
std::unique_ptr<Form> TfrlDANFeRLClasseDe<Form>::Criar(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, int auxPDF)
{
    auto form = std::make_unique<Form>();
    form->fpNFe = &ANFe;
    form->fpDANFe = &ADANFe;
    form->fpAuxDiferencaPDF = auxPDF;
    danferl::AjustarMargem(*form, ADANFe);
    form->AplicarEscala();
    return form;
}

template <class Form>
void TfrlDANFeRLClasseDe<Form>::Imprimir(TQvNFeDANFeRL& ADANFe, const std::vector<const TNFe*>& ANFes)
{
    std::vector<qvreport::PageDocument> documentos;
    for (const TNFe* nota : ANFes) {
        auto form = Criar(ADANFe, *nota, 0);
        form->DefinirInfoPDF(); // the job is named after the first note
        documentos.push_back(form->Preparar());
    }
    danferl::ImprimirCadeia(ADANFe, documentos);
}

template <class Form>
void TfrlDANFeRLClasseDe<Form>::SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, const std::string& AFile)
{
    auto form = Criar(ADANFe, ANFe, 10);
    danferl::GravarPDF(ADANFe, *form, AFile);
}

template <class Form>
void TfrlDANFeRLClasseDe<Form>::SalvarPDF(TQvNFeDANFeRL& ADANFe, const TNFe& ANFe, std::ostream& AStream)
{
    auto form = Criar(ADANFe, ANFe, 10);
    danferl::GravarPDF(*form, AStream);
}

// The class operations of a form of another document of a note (an event,
// a voiding): `Base` is the component's interface, `Documento` what the form
// prints (linked by Form::Vincular); the note may be absent.
template <class Form, class Base, class Documento> class TfrlDocumentoRLClasseDe : public Base {
public:
    void Imprimir(TQvNFeDANFeRL& ADANFe, const Documento& ADocumento, const TNFe* ANFe) override
    {
        auto form = Criar(ADANFe, ADocumento, ANFe, 0);
        if (ADANFe.MostraPreview)
            form->AjustarTituloDaPrevia();
        danferl::ImprimirCadeia(ADANFe, {form->Preparar()});
    }
    void SalvarPDF(TQvNFeDANFeRL& ADANFe, const Documento& ADocumento, const TNFe* ANFe,
                   const std::string& AFile) override
    {
        auto form = Criar(ADANFe, ADocumento, ANFe, 10);
        danferl::GravarPDF(ADANFe, *form, AFile);
    }
    void SalvarPDF(TQvNFeDANFeRL& ADANFe, const Documento& ADocumento, const TNFe* ANFe, std::ostream& AStream) override
    {
        auto form = Criar(ADANFe, ADocumento, ANFe, 10);
        danferl::GravarPDF(*form, AStream);
    }

private:
    static std::unique_ptr<Form> Criar(TQvNFeDANFeRL& ADANFe, const Documento& ADocumento, const TNFe* ANFe, int auxPDF)
    {
        auto form = std::make_unique<Form>();
        form->fpDANFe = &ADANFe;
        form->Vincular(ADocumento);
        form->fpNFe = ANFe;
        form->fpAuxDiferencaPDF = auxPDF;
        form->AplicarEscala();
        return form;
    }
};

// Registers a layout form type under its class name.
template <class Form> void RegistrarFormularioDANFe(const std::string& nome)
{
    RegistroFormulariosDANFe::Registrar(nome, std::make_shared<TfrlDANFeRLClasseDe<Form>>());
}

} // namespace qvfiscal
