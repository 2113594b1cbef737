// Every kind of document the program writes, checked against the tax
// authority's own schemas (schemas/nfe, the files the program carries): one
// row per document, kind -> schema file -> valid. Rows marked invalid show
// that the check catches a broken document.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/nfe/NFeCodes.h"
#include "fiscal/services/ConsCad.h"
#include "fiscal/services/ConsReciDFe.h"
#include "fiscal/services/ConsSitNFe.h"
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/DistDFeInt.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/WebServices.h"
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/fiscal/services/EventoServicoSupport.h"
#include "tests/fiscal/services/ServicosNotaSupport.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/SampleNoteXml.h"

#include <gtest/gtest.h>

using namespace qvfiscal;
using namespace qvtest;

namespace {

struct Documento {
    std::string tipo;
    std::string schema;
    std::string xml;
    bool valido = true;
};

// Empty when the text is valid against the official schema, else why not.
std::string ErroDeSchema(const std::string& xml, const std::string& schema)
{
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    std::string msg;
    if (ssl.Validar(xml, (sourceDir() / "schemas" / "nfe" / schema).string(), msg))
        return {};
    return msg.empty() ? std::string("inválido") : msg;
}

void Confere(const std::vector<Documento>& documentos)
{
    for (const Documento& d : documentos) {
        const std::string erro = ErroDeSchema(d.xml, d.schema);
        EXPECT_EQ(erro.empty(), d.valido) << d.tipo << " -> " << d.schema << ": " << (erro.empty() ? "válido" : erro);
    }
}

std::string Assinado(const std::string& xml, const std::string& doc, const std::string& inf)
{
    TDFeSSL ssl;
    configurarFacade(ssl);
    return ssl.Assinar(xml, doc, inf);
}

std::string Trocado(std::string texto, const std::string& de, const std::string& para)
{
    const std::size_t p = texto.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos)
        texto.replace(p, de.size(), para);
    return texto;
}

// The golden text's document (its first line; alert lines follow it).
std::string Golden(const std::string& relativo)
{
    const std::string texto = readFile(sourceDir() / "tests" / "fiscal" / relativo);
    return texto.substr(0, texto.find('\n'));
}

// The element of a text (the first one with that local name), with the
// namespace declared on it.
std::string Elemento(const std::string& xml, const std::string& nome)
{
    const std::size_t a = xml.find("<" + nome);
    const std::size_t b = xml.find("</" + nome + ">", a);
    if (a == std::string::npos || b == std::string::npos)
        return {};
    std::string e = xml.substr(a, b + nome.size() + 3 - a);
    if (e.find("xmlns=") > e.find('>'))
        e.insert(nome.size() + 1, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    return e;
}

} // namespace

TEST(SchemasOficiais, NotesTheWriterProduces)
{
    std::vector<Documento> docs;
    for (const char* nome :
         {"nfce_varejo", "nfce_pagamentos", "nfe55_distribuidora", "nfe55_reforma_seletivo", "nfe55_fatura_sem_numero"})
        docs.push_back({std::string("nota ") + nome, "nfe_v4.00.xsd",
                        Assinado(Golden(std::string("nfe/golden/") + nome + ".xml"), "NFe", "infNFe")});
    const std::string amostra = Assinado(sampleNoteXml(50), "NFe", "infNFe");
    docs.push_back({"nota de amostra (50 itens)", "nfe_v4.00.xsd", amostra});
    docs.push_back({"nota autorizada de amostra da autoridade falsa", "procNFe_v4.00.xsd",
                    sampleAuthorizedNoteXml(Assinado(sampleNoteXml(1), "NFe", "infNFe"))});

    // Broken notes are refused: an empty invoice number, a total without
    // its leading bases.
    const std::string distribuidora = docs[2].xml;
    docs.push_back({"nFat vazio", "nfe_v4.00.xsd", Trocado(distribuidora, "<nFat>880</nFat>", "<nFat></nFat>"), false});
    docs.push_back(
        {"ICMSTot sem vBC", "nfe_v4.00.xsd", Trocado(amostra, "<ICMSTot><vBC>0.00</vBC>", "<ICMSTot>"), false});
    docs.push_back({"nota sem assinatura", "nfe_v4.00.xsd", sampleNoteXml(1), false});
    Confere(docs);
}

TEST(SchemasOficiais, EventsVoidingAndRequests)
{
    std::vector<Documento> docs;
    // Events as the writer keeps them (tests/fiscal/services/golden), signed
    // as the service signs them: the batch, and the event's details against
    // the schema of its type.
    const std::pair<const char*, const char*> eventos[] = {
        {"cancelamento", "e110111"},
        {"cce", "e110110"},
        {"cancelamento-substituicao", "e110112"},
        {"epec-nfe", "e110140"},
        {"manifestacao-confirmacao", "e210200"},
        {"manifestacao-ciencia", "e210210"},
        {"manifestacao-desconhecimento", "e210220"},
        {"manifestacao-nao-realizada", "e210240"},
        {"prorrogacao", "e111500"},
        {"cancelamento-prorrogacao", "e111503"},
        {"reforma-pagamento-integral", "e112110"},
        {"reforma-importacao-zfm", "e112120"},
        {"reforma-perecimento-fornecedor", "e112130"},
        {"reforma-fornecimento-nao-realizado", "e112140"},
        {"reforma-perecimento-adquirente", "e211124"},
        {"reforma-aceite-debito", "e211128"},
        {"reforma-imobilizacao", "e211130"},
        {"reforma-credito-combustivel", "e211140"},
        {"reforma-credito-bens-servicos", "e211150"},
    };
    for (const auto& [nome, schema] : eventos) {
        const std::string lote =
            Assinado(Golden(std::string("services/golden/eventos/") + nome + ".xml"), "evento", "infEvento");
        docs.push_back({std::string("envEvento ") + nome, "envEvento_v1.00.xsd", lote});
        docs.push_back(
            {std::string("detEvento ") + nome, std::string(schema) + "_v1.00.xsd", Elemento(lote, "detEvento")});
    }
    docs.push_back({"envEvento sem dhEvento", "envEvento_v1.00.xsd",
                    Trocado(Golden("services/golden/eventos/cancelamento.xml"),
                            "<dhEvento>2024-05-10T10:20:30-03:00</dhEvento>", ""),
                    false});
    docs.push_back(
        {"inutNFe", "inutNFe_v4.00.xsd", Assinado(Golden("services/golden/inutNFe.xml"), "inutNFe", "infInut")});

    TConsStatServ status("4.00", NAME_SPACE_NFE, "", true);
    status.tpAmb = taHomologacao;
    status.cUF = 35;
    docs.push_back({"consStatServ", "consStatServ_v4.00.xsd", status.GerarXML()});
    TConsSitNFe situacao;
    situacao.tpAmb = taHomologacao;
    situacao.chNFe = "35250111222333000181550010000001231000001230";
    situacao.Versao = "4.00";
    docs.push_back({"consSitNFe", "consSitNFe_v4.00.xsd", situacao.GerarXML()});
    TConsReciDFe recibo("4.00", NAME_SPACE_NFE, "NFe");
    recibo.tpAmb = taHomologacao;
    recibo.nRec = "351000012345678";
    recibo.GerarXML();
    docs.push_back({"consReciNFe", "consReciNFe_v4.00.xsd", recibo.Gerador.ArquivoFormatoXML});
    TConsCad cadastro;
    cadastro.UF = "SP";
    cadastro.CNPJ = "11222333000181";
    cadastro.Versao = "2.00";
    docs.push_back({"ConsCad", "consCad_v2.00.xsd", cadastro.GerarXML()});
    for (const auto& [tipo, ultNSU, chave] :
         {std::tuple<const char*, const char*, const char*>{"por NSU", "000000000000123", ""},
          {"por chave", "", "35250111222333000181550010000001231000001230"}}) {
        TDistDFeInt dist("1.01", NAME_SPACE_NFE, "nfeDadosMsg", "consChNFe", "chNFe", true);
        dist.tpAmb = taHomologacao;
        dist.cUFAutor = 35;
        dist.CNPJCPF = "11222333000181";
        dist.ultNSU = ultNSU;
        dist.Chave = chave;
        // The request inside the message element the service sends it in.
        docs.push_back(
            {std::string("distDFeInt ") + tipo, "distDFeInt_v1.01.xsd", Elemento(dist.GerarXML(), "distDFeInt")});
    }
    Confere(docs);
}

// What the program keeps after talking to the fake authority: the authorized
// note, the records of a cancellation and of a correction letter, and the
// voiding record.
TEST(SchemasOficiais, RecordsOfTheExchangesWithTheAuthority)
{
    std::vector<Documento> docs;
    ServicosNota s;
    AcrescentaServicoDeEventos(s.fake);
    addVoidingRegistryServices(s.fake);
    InstalaSchemasDeEvento(s.folder / "Schemas");
    TQvNFe& nfe = s.comp.nfe;
    nfe.Configuracoes().Arquivos().SalvarEvento = true;

    NotaFiscal& nota = s.novaNota();
    ASSERT_TRUE(nfe.Enviar(1, false, true));
    ASSERT_TRUE(nota.Confirmada()) << nota.Msg();
    docs.push_back({"nfeProc da autorização", "procNFe_v4.00.xsd", readFile(nota.NomeArq())});

    ASSERT_TRUE(nfe.Cancelamento("Venda cancelada a pedido do cliente", 2));
    docs.push_back({"procEventoNFe do cancelamento", "procEventoNFe_v1.00.xsd",
                    readFile(nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo)});

    nfe.CartaCorrecao().CCe.Evento.Clear();
    TInfEvento& carta = nfe.CartaCorrecao().CCe.Evento.New().InfEvento;
    carta.chNFe = nota.NumID();
    carta.nSeqEvento = 1;
    carta.detEvento.xCorrecao = "Endereco de entrega corrigido para a rua de tras";
    ASSERT_TRUE(nfe.EnviarCartaCorrecao(3));
    docs.push_back({"procEventoNFe da carta de correção", "procEventoNFe_v1.00.xsd",
                    readFile(nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo)});

    ASSERT_TRUE(nfe.Inutilizar(kCnpjDoCertificado, "Numeracao pulada por falha no sistema", 2026, 1, 15, 15));
    docs.push_back({"ProcInutNFe", "procInutNFe_v4.00.xsd", nfe.WebServices().Inutilizacao().XML_ProcInutNFe});
    Confere(docs);
}
