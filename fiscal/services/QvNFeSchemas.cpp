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

std::string ArquivoDeSchemaDeEvento(const std::string& pasta, TSchemaNFe schema, const std::string& modelo,
                                    const std::string& versao)
{
    const std::string nome = SchemaEventoParaTexto(schema);
    const std::string proprio = nome + (schema == schEnvEPEC ? modelo : "") + versao;
    if (nome.empty() || !ArquivoNaPasta(pasta, proprio).empty())
        return proprio;
    // The authority's package names two of them its own way: its EPEC schema
    // (the NF-e's) serves both models' name, and the interested party's
    // schema lacks the leading "e".
    std::string doPacote;
    if (schema == schEnvEPEC && modelo != "NFCe")
        doPacote = nome + versao;
    else if (nome.front() == 'e')
        doPacote = nome.substr(1) + versao;
    if (!doPacote.empty() && !ArquivoNaPasta(pasta, doPacote).empty())
        return doPacote;
    return proprio;
}

namespace {

// The schema folder with its closing slash, and a version's file suffix.
std::string PastaComBarra(std::string pasta)
{
    if (!pasta.empty() && pasta.back() != '/')
        pasta += '/';
    return pasta;
}

std::string SufixoDaVersao(double versao) { return "_v" + VersaoServicoParaTexto(versao) + ".xsd"; }

} // namespace

std::string TQvNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    if (VersaoServico == 0)
        return {};
    const std::string pasta = PastaComBarra(Configuracoes().Arquivos().PathSchemas());
    return pasta + ArquivoDeSchemaDeEvento(pasta, ASchemaEventoNFe, GetNomeModeloDFe(), SufixoDaVersao(VersaoServico));
}

std::string TQvNFe::GerarNomeArqSchemaLoteDoEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    // The NFC-e EPEC of SP has one schema for the batch with its details
    // (the package's detail schema is the NF-e's).
    if (VersaoServico == 0 || ASchemaEventoNFe != schEnvEPEC || GetNomeModeloDFe() != "NFCe")
        return {};
    const std::string pasta = PastaComBarra(Configuracoes().Arquivos().PathSchemas());
    const std::string versao = SufixoDaVersao(VersaoServico);
    if (!ArquivoNaPasta(pasta, ArquivoDeSchemaDeEvento(pasta, ASchemaEventoNFe, "NFCe", versao)).empty())
        return {};
    return ArquivoNaPasta(pasta, "eventoEPEC" + versao);
}

} // namespace qvfiscal
