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
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/NFeRecepcao.h"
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

// Every event type the writer builds, by its golden file, with the schemas
// the authority's package has for it: the type's own batch schema and the
// schema of its details (none for the types the package leaves out), and
// the schema of the record the program keeps after it is registered.
struct EventoDoPacote {
    const char* nome;
    TQvTipoEvento tipo;
    int modelo;
    const char* lote;
    const char* detalhe;
    const char* registro;
};

const EventoDoPacote kEventos[] = {
    {"cancelamento", teCancelamento, 55, "envEventoCancNFe_v1.00.xsd", "e110111_v1.00.xsd",
     "procEventoCancNFe_v1.00.xsd"},
    {"cce", teCCe, 55, "envCCe_v1.00.xsd", "e110110_v1.00.xsd", "procCCeNFe_v1.00.xsd"},
    // The package's batch and record schemas of the cancellation by
    // substitution, the delivery proof and the interested party do not
    // compile (they use types it never defines): none for them.
    {"cancelamento-substituicao", teCancSubst, 55, nullptr, "e110112_v1.00.xsd", nullptr},
    {"epec-nfe", teEPECNFe, 55, "envEPEC_v1.00.xsd", "e110140_v1.00.xsd", "procEPEC_v1.00.xsd"},
    // The NFC-e EPEC of SP (layout 0.01): one schema for the batch and its
    // details, with the totals beside the recipient.
    {"epec-nfce", teEPECNFe, 65, "eventoEPEC_v0.01.xsd", nullptr, nullptr},
    {"manifestacao-confirmacao", teManifDestConfirmacao, 55, "envConfRecebto_v1.00.xsd", "e210200_v1.00.xsd",
     "procConfRecebtoNFe_v1.00.xsd"},
    {"manifestacao-ciencia", teManifDestCiencia, 55, "envConfRecebto_v1.00.xsd", "e210210_v1.00.xsd",
     "procConfRecebtoNFe_v1.00.xsd"},
    {"manifestacao-desconhecimento", teManifDestDesconhecimento, 55, "envConfRecebto_v1.00.xsd", "e210220_v1.00.xsd",
     "procConfRecebtoNFe_v1.00.xsd"},
    {"manifestacao-nao-realizada", teManifDestOperNaoRealizada, 55, "envConfRecebto_v1.00.xsd", "e210240_v1.00.xsd",
     "procConfRecebtoNFe_v1.00.xsd"},
    {"prorrogacao", tePedProrrog1, 55, nullptr, "e111500_v1.00.xsd", nullptr},
    {"cancelamento-prorrogacao", teCanPedProrrog2, 55, nullptr, "e111503_v1.00.xsd", nullptr},
    // Nor do the detail schemas of the delivery proof and its cancellation.
    {"comprovante-entrega", teComprEntregaNFe, 55, nullptr, nullptr, nullptr},
    {"cancelamento-comprovante-entrega", teCancComprEntregaNFe, 55, nullptr, nullptr, nullptr},
    {"ator-interessado", teAtorInteressadoNFe, 55, nullptr, "110150_v1.00.xsd", nullptr},
    {"cancelamento-generico", teCancGenerico, 55, nullptr, "e110001_v1.00.xsd", nullptr},
    {"reforma-pagamento-integral", tePagIntegLibCredPresAdq, 55, nullptr, "e112110_v1.00.xsd", nullptr},
    {"reforma-importacao-zfm", teImporALCZFM, 55, nullptr, "e112120_v1.00.xsd", nullptr},
    {"reforma-perecimento-fornecedor", tePerecPerdaRouboFurtoTranspContratFornec, 55, nullptr, "e112130_v1.00.xsd",
     nullptr},
    {"reforma-fornecimento-nao-realizado", teFornecNaoRealizPagAntec, 55, nullptr, "e112140_v1.00.xsd", nullptr},
    {"reforma-credito-presumido", teSolicApropCredPres, 55, nullptr, "e211110_v1.00.xsd", nullptr},
    {"reforma-consumo-pessoal", teDestItemConsPessoal, 55, nullptr, "e211120_v1.00.xsd", nullptr},
    {"reforma-perecimento-adquirente", tePerecPerdaRouboFurtoTranspContratAqu, 55, nullptr, "e211124_v1.00.xsd",
     nullptr},
    {"reforma-aceite-debito", teAceiteDebitoApuracaoNotaCredito, 55, nullptr, "e211128_v1.00.xsd", nullptr},
    {"reforma-imobilizacao", teImobilizacaoItem, 55, nullptr, "e211130_v1.00.xsd", nullptr},
    {"reforma-credito-combustivel", teSolicApropCredCombustivel, 55, nullptr, "e211140_v1.00.xsd", nullptr},
    {"reforma-credito-bens-servicos", teSolicApropCredBensServicos, 55, nullptr, "e211150_v1.00.xsd", nullptr},
    {"reforma-transferencia-ibs", teManifPedTransfCredIBSSucessao, 55, nullptr, "e212110_v1.00.xsd", nullptr},
    {"reforma-transferencia-cbs", teManifPedTransfCredCBSSucessao, 55, nullptr, "e212120_v1.00.xsd", nullptr},
    // The package has no schema for these details.
    {"insucesso-entrega", teInsucessoEntregaNFe, 55, nullptr, nullptr, nullptr},
    {"cancelamento-insucesso-entrega", teCancInsucessoEntregaNFe, 55, nullptr, nullptr, nullptr},
    {"conciliacao-financeira", teConcFinanceira, 55, nullptr, nullptr, nullptr},
    {"cancelamento-conciliacao-financeira", teCancConcFinanceira, 55, nullptr, nullptr, nullptr},
    {"previsao-entrega", teAtualizacaoDataPrevisaoEntrega, 55, nullptr, nullptr, nullptr},
};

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
    // as the service signs them: the batch against the schema every batch
    // meets and, where the package has them, against its type's own batch
    // schema, with the details against the schema of the type.
    for (const EventoDoPacote& e : kEventos) {
        const std::string lote =
            Assinado(Golden(std::string("services/golden/eventos/") + e.nome + ".xml"), "evento", "infEvento");
        docs.push_back({std::string("envEvento ") + e.nome, "envEvento_v1.00.xsd", lote});
        if (e.lote)
            docs.push_back({std::string("envEvento ") + e.nome, e.lote, lote});
        if (e.detalhe)
            docs.push_back({std::string("detEvento ") + e.nome, e.detalhe, Elemento(lote, "detEvento")});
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

    // The NF-e's way: the batch gets a receipt, the receipt query brings
    // the protocol.
    ServicosNota porRecibo(moNFe);
    NotaFiscal& nota55 = porRecibo.novaNota();
    ASSERT_TRUE(porRecibo.comp.nfe.Enviar(1));
    EXPECT_EQ(porRecibo.comp.nfe.WebServices().Enviar().cStat, 103);
    ASSERT_TRUE(nota55.Confirmada()) << nota55.Msg();
    docs.push_back({"nfeProc da autorização por recibo (NF-e)", "procNFe_v4.00.xsd", readFile(nota55.NomeArq())});

    ASSERT_TRUE(nfe.Inutilizar(kCnpjDoCertificado, "Numeracao pulada por falha no sistema", 2026, 1, 15, 15));
    docs.push_back({"ProcInutNFe", "procInutNFe_v4.00.xsd", nfe.WebServices().Inutilizacao().XML_ProcInutNFe});
    Confere(docs);
}

// The record the program keeps of every event type once the authority
// registers it (the fake registers them all): the schema of every record and,
// where the package has one, its type's own. Sending also runs the program's
// own checks against the shipped schemas.
TEST(SchemasOficiais, RecordOfEveryEventType)
{
    FusoDosEstados fuso;
    TestProgramFolder folder;
    FakeSefaz fake;
    AcrescentaServicoDeEventos(fake);
    auto c = ComponenteDeEventos(folder, fake.servicesIni());
    std::vector<Documento> docs;
    for (const EventoDoPacote& e : kEventos) {
        c->nfe.Configuracoes().Geral().SetModeloDF(e.modelo == 65 ? moNFCe : moNFe);
        TEventoNFe lote;
        lote.Evento.New().InfEvento = EventoPreenchido(e.tipo, ChaveTeste(35, e.modelo));
        TNFeEnvEvento servico(&c->nfe, lote);
        servico.idLote = 42;
        try {
            ASSERT_TRUE(servico.Executar()) << e.nome << ": " << servico.Msg;
        } catch (const std::exception& x) {
            ADD_FAILURE() << e.nome << ": " << x.what();
            continue;
        }
        const std::string registro = lote.Evento[0].RetInfEvento.XML;
        docs.push_back({std::string("procEventoNFe ") + e.nome, "procEventoNFe_v1.00.xsd", registro});
        if (e.registro)
            docs.push_back({std::string("procEventoNFe ") + e.nome, e.registro, registro});
    }
    Confere(docs);
}
