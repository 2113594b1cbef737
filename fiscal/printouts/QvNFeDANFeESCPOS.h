#pragma once
// The DANFCe on a receipt printer: the note composed as lines of the
// receipt-printer driver's tag language (issuer, title, items with their
// adjustments, totals, payments, key, consumer, identification, fiscal
// texts, QR code below or beside the texts in page mode, notes, taxes,
// footer), put into the driver's buffer and printed to its port. The same
// component prints an event of the note, a voided range of numbers, the
// short green receipt and caller-supplied lines. Every field of a note goes
// into a line as literal text (qvescpos::TextoLiteral): only the composer's
// own tags become printer commands. The PDF entry points are not built.
#include "fiscal/base/DateTime.h"
#include "fiscal/services/QvNFeDANFEClass.h"

#include <QStringList>

#include <functional>
#include <string>

namespace qvescpos {
class PosPrinter;
}

namespace qvfiscal {

struct TNFe;
struct TInfEventoCollectionItem;

class TQvNFeDANFeESCPOS : public TQvNFeDANFCEClass {
public:
    TQvNFeDANFeESCPOS();

    // The driver printed through (not owned; the caller keeps it alive while
    // it is linked).
    qvescpos::PosPrinter* PosPrinter() const { return FPosPrinter; }
    void SetPosPrinter(qvescpos::PosPrinter* APosPrinter) { FPosPrinter = APosPrinter; }
    // The printer has a condensed font: the DANFCe prints condensed and is
    // measured in condensed columns.
    bool SuportaCondensado = true;

    std::string ClassName() const override { return "TQvNFeDANFeESCPOS"; }

    // "<c>" with SuportaCondensado, else empty.
    std::string C() const;
    // The columns the DANFCe is measured in: condensed with
    // SuportaCondensado, else normal.
    int N() const;
    // Logo and QR code beside the texts: condensed, more than 47 columns and
    // page mode among the driver's tags.
    bool ModoPaginaDisponivel() const;

    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    // ImprimeItens off while it runs (restored also on failure).
    void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
    // The print-out of the linked component's first event for the note.
    void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
    // The linked component's voiding (the note, when there is one, gives the
    // issuer header).
    void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
    // The key, the caller's QR code beside the identification (always page
    // mode), the footer message; one copy.
    void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape,
                            const TNFe* ANFe = nullptr) override;
    // Caller-supplied tagged lines, printed as they are.
    void ImprimirRelatorio(const QStringList& ATexto, int AVias = 1, bool ACortaPapel = true, bool ALogo = false);

protected:
    // The driver prints its buffer (and empties it).
    virtual void ImprimirBuffer(int copias, bool pulaLinha);

private:
    void AtivarPosPrinter();
    // ANFe, else the linked component's first note ("Componente QvNFe não
    // atribuído" without one, `semNota` when it holds none).
    const TNFe& NotaDaImpressao(const TNFe* ANFe, const char* semNota = nullptr);
    // Adds an entry to the driver's buffer.
    void Adicionar(const std::string& entrada);
    // Activates the driver, composes into its emptied buffer and prints;
    // a failure leaves the buffer empty.
    void Montar(const std::function<void()>& montar, int copias, bool pulaLinha);
    // A time of the note in the Brazilian form, as the note names it.
    std::string DataHora(TDateTime hora, const char* tag) const;

    void MontarDANFCe(const TNFe* ANFe);
    void MontarCabecalho();
    void MontarTituloDANFCe();
    void MontarItens();
    void MontarTotais();
    void MontarPagamentos();
    void MontarConsultaChave();
    std::string ConteudoQRCode() const;
    std::string TextoConsumidor(bool lateral) const;
    std::string TextoIdentificacao(bool lateral) const;
    std::string TextoInformacoesFisco() const;
    // f: the fill character of the contingency line; '\0' in page mode.
    std::string TextoHomologacaoContingencia(char f) const;
    std::string TextoQRCode(const std::string& qr, bool comProtocolo) const;
    void MontarObservacoes();
    void MontarTributos();
    void MontarRodape();
    void MontarCabecalhoEvento(const TInfEventoCollectionItem& evento);
    void MontarDetalheEvento(const TInfEventoCollectionItem& evento);
    void MontarTituloInutilizacao();
    void MontarDadosInutilizacao();
    void MontarCupomVerde(const std::string& QRCode, const std::string& MsgRodape);
    // The two page-mode regions, `altura` dots high: `esquerda` centred by
    // its own height in the 270 dots at the left, `direita` in the 325 from
    // dot 270.
    void AdicionarRegioes(const std::string& esquerda, const std::string& direita, int altura, int alturaEsquerda);
    std::string NumeroDaNota() const;

    qvescpos::PosPrinter* FPosPrinter = nullptr;
    const TNFe* FpNFe = nullptr;
};

} // namespace qvfiscal
