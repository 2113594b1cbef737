/*
 * Applies the authority's answer to a note in separate steps: compare digests, join note and
 * protocol through TProcNFe, write the result to disk. Joining replaces the note's XMLOriginal,
 * which is the text saved over its file, so it must come before saving.
 */
#include "fiscal/services/ProtocoloDaNota.h"

#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/DFeWebService.h"
#include "fiscal/services/NotasFiscais.h"

#include <filesystem>

namespace qvfiscal {

void ConferirDigestDoProtocolo(const NotaFiscal& nota, const std::string& digVal, bool validarDigest)
{
    const std::string& assinado = nota.NFe().signature.DigestValue;
    // A digest missing on either side skips the comparison instead of failing it.
    if (validarDigest && !digVal.empty() && !assinado.empty() && digVal != assinado)
        throw EQvNFeException("DigestValue do documento " + nota.NumID() + " não confere.");
}

bool AnexarProtocolo(NotaFiscal& nota, const std::string& textoDaNota, const std::string& protNFe,
                     const std::string& versao, TDFeWebService& servico)
{
    TProcNFe proc;
    proc.XML_NFe = RemoverDeclaracaoXml(textoDaNota);
    proc.XML_prot = protNFe;
    proc.Versao = versao;
    servico.AplicarOpcoesGerador(proc.Gerador.Opcoes);
    if (!proc.GerarXML())
        return false;
    nota.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    return true;
}

void GravarNotaProcessada(NotaFiscal& nota, TQvDFe& componente)
{
    std::string gravado;
    std::error_code ec;
    if (!nota.NomeArq().empty() && std::filesystem::exists(nota.NomeArq(), ec)) {
        componente.Gravar(nota.NomeArq(), nota.XMLOriginal());
        gravado = nota.NomeArq();
    }
    // Skips a second write when the standard path is the one just written; gravado is empty if
    // nothing was.
    if (nota.CalcularNomeArquivoCompleto() != gravado)
        nota.GravarXML();
}

} // namespace qvfiscal
