/*
 * Builds the notes and XML texts that the service tests feed to the component. PreencheNota loads
 * a sample over a note and puts back what the collection had set, while ProtNFeDeTeste and
 * NfeProcDeTeste assemble the protocol and the processed document by joining text.
 */
#include "tests/fiscal/services/NotaTeste.h"

#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/services/SchemasOficiais.h"
#include "tests/support/SampleNoteModel.h"
#include "tests/support/TestProgramFolder.h"

using namespace qvfiscal;

namespace qvtest {

void PreencheNota(TNFe& n, int numero)
{
    // The sample sale that breaks no business rule, as a sale of the
    // certificate's company, keeping what the collection gave the note.
    const int modelo = n.Ide.modelo;
    const double versao = n.infNFe.Versao;
    const TQvTipoAmbiente ambiente = n.Ide.tpAmb;
    const TQvTipoEmissao emissao = n.Ide.tpEmis;
    LoadModel(kNFCeSemRejeicao, n);
    // The NF-e sample is loaded on top of the NFC-e one, so the order of the two loads matters.
    if (modelo == 55)
        LoadModel(kNFeSemRejeicao, n);
    n.infNFe.ID.clear();
    n.infNFe.Versao = versao;
    n.Ide.modelo = modelo;
    n.Ide.tpAmb = ambiente;
    n.Ide.tpEmis = emissao;
    n.Ide.natOp = "VENDA";
    n.Ide.nNF = numero;
    n.Ide.dEmi = EncodeDateTime({2026, 3, 10, 14, 29, 0});
    n.Emit.CNPJCPF = kCnpjDoCertificado;
}

void InstalaSchemaNFe(const std::filesystem::path& pastaSchemas) { InstalarSchemasOficiais(pastaSchemas.string()); }

// Values are inserted without escaping, so callers pass text already fit for XML. An empty digVal
// leaves its element out.
std::string ProtNFeDeTeste(const std::string& chave, int cStat, const std::string& nProt, const std::string& digVal,
                           const std::string& xMotivo)
{
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt
           + "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
             "<chNFe>"
           + chave + "</chNFe><dhRecbto>2026-03-10T14:00:05-03:00</dhRecbto><nProt>" + nProt + "</nProt>"
           + (digVal.empty() ? std::string() : "<digVal>" + digVal + "</digVal>") + "<cStat>" + std::to_string(cStat)
           + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

std::string NfeProcDeTeste(const std::string& nfeXml, const std::string& protNFe)
{
    std::string nfe = nfeXml;
    // An XML declaration may stand only at the start of a document, so it is cut before the note
    // is wrapped, along with trailing line breaks.
    if (nfe.rfind("<?xml", 0) == 0)
        nfe = nfe.substr(nfe.find("?>") + 2);
    while (!nfe.empty() && (nfe.back() == '\n' || nfe.back() == '\r'))
        nfe.pop_back();
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe + protNFe + "</nfeProc>";
}

} // namespace qvtest
