#pragma once
// The A4 print-out of one event of a note (correction letter, cancellation,
// manifestations, EPEC and the rest): the note's identification read from
// the access key with its barcode, the event and the authority's answer,
// issuer and recipient when the note is at hand, and the texts of the
// event's type. It has no fiscal value of its own.
//
// TfrlDANFeEventoRL links the event; TfrlDANFeEventoRLRetrato lays it out
// (bands built once, then RLEventoBeforePrint: AplicarLayoutEvento and
// PreencherEvento). The class operations print, preview or write the PDF.
#include "fiscal/printouts/QvNFeDANFeRL.h"

#include <QImage>

namespace qvfiscal {

struct TInfEventoCollectionItem;

class TfrlDANFeEventoRL : public TfrlDANFeRL {
public:
    TfrlDANFeEventoRL();
    const TInfEventoCollectionItem* fpEventoNFe = nullptr;
    void Vincular(const TInfEventoCollectionItem& AEventoNFe) { fpEventoNFe = &AEventoNFe; }

    // The preview is titled with the numerals of the note's key.
    void AjustarTituloDaPrevia() override;
    // "Evento - Nota fiscal nº …" and the note's keywords; nothing without a
    // note.
    void DefinirInfoPDF() override;
};

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
public:
    static constexpr int kLarguraMarcaDagua = 353;
    static constexpr int kAlturaMarcaDagua = 245;
    // Top of the watermark for the event's type (laid out 300; centred on
    // the correction band for CC-e and EPEC, on the recipient band for the
    // cancellation and the manifestations).
    static int TopoMarcaDagua(TQvTipoEvento tipo);

protected:
    void MontarRelatorio() override;
    void AjustarPaginas(qvreport::PageDocument& paginas) override;

private:
    void CriarCabecalho();
    void CriarNFe();
    void CriarEvento();
    void CriarJustificativa();
    void CriarParticipante(const QString& banda, const QString& titulo);
    void CriarCondicoes();
    void CriarCorrecao();
    void CriarRodape();

    void RLEventoBeforePrint();
    void AplicarLayoutEvento();
    void PreencherEvento();
    void PreencherParticipante(const QString& banda, const std::string& nome, const std::string& cnpjcpf,
                               const std::string& endereco, const std::string& bairro, long long cep,
                               const std::string& municipio, const std::string& fone, const std::string& uf,
                               const std::string& ie);
    void PreencherTextos();
    void AjustarCorrecao();

    qvreport::ReportItem& Item(const QString& banda, const QString& nome) { return RLNFe.band(banda).item(nome); }
    QImage FMarcaDagua;
};

template <class Form> void RegistrarFormularioEvento(const std::string& nome)
{
    RegistroFormulariosDANFe::RegistrarEvento(
        nome, std::make_shared<TfrlDocumentoRLClasseDe<Form, TfrlDANFeEventoRLClasse, TInfEventoCollectionItem>>());
}

} // namespace qvfiscal
