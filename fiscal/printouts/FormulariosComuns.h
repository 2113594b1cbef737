#pragma once
// Rules the A4 print-out forms share: the font family of the component's
// TFonte, the key barcode placed so that readers find it, the address line
// and the recipient message and protocol texts of the narrow layouts (label
// and simplified strip).
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>

#include <string>

namespace qvfiscal {

struct TNFe;

namespace formularios {

// Option font sizes are points; the layouts work in pixels.
inline qreal Pontos(qreal pt) { return pt * 96.0 / 72.0; }

// "Times New Roman", "Courier New" or "Arial".
QString NomeDaFamilia(TNomeFonte nome);
// Every label and memo of every band (and sub-detail) takes the family;
// with Courier New each one also prints one point smaller.
void AplicarFamilia(qvreport::Report& relatorio, TNomeFonte nome);

// A CODE-128 of whole pixels per module centred in its box, so that the
// blank around it stays wide enough for a reader (ten modules or more). A
// box narrower than the code squeezes it, or with `alargar` is widened to
// one pixel per module about the same centre.
void CodigoCentrado(qvreport::ReportItem& item, const std::string& digitos, bool alargar = false);

// The watermark picture scaled into `caixa` keeping its proportions and
// centred in it, as a page item to go behind everything else.
qvreport::PageItem MarcaDagua(const QImage& imagem, const QRectF& caixa, const QString& nome);

// "rua, nro": no number when it is "0" or empty.
std::string RuaENumero(const std::string& rua, const std::string& nro);
// "xLgr, nro, xCpl, xBairro, xMun/ UF" (number "0", empty complement and
// district left out), as the label and the simplified strip print it.
template <class Endereco> std::string EnderecoEmUmaLinha(const Endereco& e)
{
    return RuaENumero(e.xLgr, e.nro) + (e.xCpl.empty() ? std::string() : ", " + e.xCpl)
           + (e.xBairro.empty() ? std::string() : ", " + e.xBairro) + ", " + e.xMun + "/ " + e.UF;
}

// The issuer memo of the narrow layouts: printed name, one-line address,
// "CNPJ: … IE: …".
QString MemoDoEmitente(const TNFe& nota, TQvNFeDANFeRL& danfe);
// The recipient memo: name, one-line address, "CPF/CNPJ: … IE: …".
QString MemoDoDestinatario(const TNFe& nota);

// The recipient block's message: the rules in order, the last that applies
// wins (homologation, cancelled, denied, the answer's reason, contingency);
// empty when none applies.
QString MensagemDoDestinatario(const TNFe& nota, bool cancelada);
// The caption over the protocol by the answer code (normal and SCAN
// emission only); `padrao` otherwise.
QString LegendaDoProtocolo(const TNFe& nota, const QString& padrao);
// The component's Protocolo when set, else nProt + " " + the receipt time as
// the note names it (nothing after the blank without one).
QString TextoDoProtocolo(TQvNFe* componente, const TNFe& nota, const std::string& protocolo);

} // namespace formularios
} // namespace qvfiscal
