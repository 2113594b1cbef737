// Which layout and schema file a note or an event belongs to.
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeWebService.h"
#include "fiscal/base/SchemaFolder.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

bool TQvNFe::EhAutorizacao(TVersaoDF AVersao, TModeloDF AModelo, int AUFCodigo)
{
    if (AVersao == ve400)
        return true;
    if (AVersao == ve310)
        return !(AModelo == moNFCe && AUFCodigo == 13);
    return false;
}

TSchemaNFe TQvNFe::IdentificaSchema(const std::string& AXML)
{
    if (AXML.find("<infNFe") != std::string::npos)
        return schNfe;
    if (AXML.find("<infCanc") != std::string::npos)
        return schcancNFe;
    if (AXML.find("<infInut") != std::string::npos)
        return schInutNFe;
    if (AXML.find("<infEvento") == std::string::npos)
        return schNfe;
    std::string tipo;
    const std::size_t a = AXML.find("<tpEvento>");
    if (a != std::string::npos) {
        const std::size_t inicio = a + std::string("<tpEvento>").size();
        const std::size_t b = AXML.find("</tpEvento>", inicio);
        if (b != std::string::npos)
            tipo = Trim(AXML.substr(inicio, b - inicio));
    }
    if (tipo == "110111")
        return schEnvEventoCancNFe;
    if (tipo == "210200" || tipo == "210210" || tipo == "210220" || tipo == "210240")
        return schEnvConfRecebto;
    if (tipo == "110140")
        return schEnvEPEC;
    return schEnvCCe;
}

std::string TQvNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    const std::string nome = SchemaDoLayOut(LayOutParaServico(ALayOut));
    if (nome.empty())
        return {};
    std::string arquivo;
    double versao = VersaoServico;
    ArquivoSchemaDaVersao(nome, versao, arquivo);
    return arquivo;
}

std::string TQvNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    if (VersaoServico == 0)
        return {};
    std::string pasta = Configuracoes().Arquivos().PathSchemas();
    if (!pasta.empty() && pasta.back() != '/')
        pasta += '/';
    const std::string nome = SchemaEventoParaTexto(ASchemaEventoNFe);
    const std::string versao = "_v" + VersaoServicoParaTexto(VersaoServico) + ".xsd";
    const std::string doModelo = nome + (ASchemaEventoNFe == schEnvEPEC ? GetNomeModeloDFe() : "") + versao;
    // The authority's package has one EPEC schema for both models: it serves
    // when the folder holds no schema of the model's own.
    if (doModelo != nome + versao && ArquivoNaPasta(pasta, doModelo).empty()
        && !ArquivoNaPasta(pasta, nome + versao).empty())
        return pasta + nome + versao;
    return pasta + doModelo;
}

} // namespace qvfiscal
