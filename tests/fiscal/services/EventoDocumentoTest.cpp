// The envEvento writer: one golden document per event type family, and the
// rules that the golden files do not show on their own (Ids, authors, EPEC
// recipient, defaults, count limits, accents, file names).
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/EventoNFe.h"
#include "tests/fiscal/services/EventoTestSupport.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvfiscal;
using qvtest::ChaveTeste;
using qvtest::EventoPreenchido;

namespace {

// Each alert ends in a newline, the last one included, and no alerts give an empty string.
// GoldenPorFamilia appends this text to the request, so a change of format here changes what is
// compared with each golden file.
std::string juntaAlertas(const TEventoNFe& lote)
{
    std::string s;
    for (const std::string& a : lote.ListaDeAlertas())
        s += a + "\n";
    return s;
}

// Looks for the fragment in the joined alerts, so part of an alert is enough and the number of
// times it occurs is not checked.
bool temAlerta(const TEventoNFe& lote, const std::string& trecho)
{
    return juntaAlertas(lote).find(trecho) != std::string::npos;
}

// A batch 7, layout 1.00, of the given events, written.
struct Lote {
    TEventoNFe doc;
    // Assigns each event to a new item of doc. What the writer fills in, such as the Id, is
    // therefore read from doc.Evento and not from the event the test prepared.
    explicit Lote(std::initializer_list<TInfEvento> eventos)
    {
        doc.idLote = 7;
        doc.Versao = "1.00";
        for (const TInfEvento& e : eventos)
            doc.Evento.New().InfEvento = e;
    }
    // Returns a reference into doc, valid as long as this Lote lives; tests that need the text
    // later keep it in a std::string. The alerts are read separately, after this call.
    const std::string& gerar()
    {
        doc.GerarXml();
        return doc.XmlEnvio;
    }
};

class EventoDocumento : public ::testing::Test {
protected:
    qvtest::FusoDosEstados fuso;
};

// The name serves both as trace label and as golden file name, so it has to be unique, while a
// type may occur twice, as teEPECNFe does. The adjustment takes the whole collection item because
// the signature lies beside InfEvento, not within it.
struct Familia {
    const char* nome;
    TQvTipoEvento tipo;
    std::function<void(TInfEventoCollectionItem&)> ajuste = {};
};

// Fixed texts take the place of a computed signature, so the written document is the same on each
// run.
void assina(TInfEventoCollectionItem& item)
{
    // The reference is "#" and the event's Id: "ID", the type 110111, the key and the sequence in
    // two digits. Type and sequence are written out here, so this adjustment fits a cancellation
    // with sequence 1 and no other family.
    item.signature.URI = "#ID110111" + item.InfEvento.chNFe + "01";
    item.signature.DigestValue = "ZGlnZXN0";
    item.signature.SignatureValue = "c2lnbmF0dXJl";
    item.signature.X509Certificate = "Y2VydA==";
}

// A new row also needs its golden file, named after the row. Rows without a third value have an
// empty adjustment; the epec-nfce one swaps the key for one of model 65 after the event has been
// filled in.
const Familia kFamilias[] = {
    {"cce", teCCe},
    {"cancelamento", teCancelamento, assina},
    {"cancelamento-substituicao", teCancSubst},
    {"manifestacao-confirmacao", teManifDestConfirmacao},
    {"manifestacao-ciencia", teManifDestCiencia},
    {"manifestacao-desconhecimento", teManifDestDesconhecimento},
    {"manifestacao-nao-realizada", teManifDestOperNaoRealizada},
    {"epec-nfe", teEPECNFe},
    {"epec-nfce", teEPECNFe, [](TInfEventoCollectionItem& i) { i.InfEvento.chNFe = ChaveTeste(35, 65); }},
    {"prorrogacao", tePedProrrog1},
    {"cancelamento-prorrogacao", teCanPedProrrog2},
    {"comprovante-entrega", teComprEntregaNFe},
    {"cancelamento-comprovante-entrega", teCancComprEntregaNFe},
    {"ator-interessado", teAtorInteressadoNFe},
    {"insucesso-entrega", teInsucessoEntregaNFe},
    {"cancelamento-insucesso-entrega", teCancInsucessoEntregaNFe},
    {"conciliacao-financeira", teConcFinanceira},
    {"cancelamento-conciliacao-financeira", teCancConcFinanceira},
    {"cancelamento-generico", teCancGenerico},
    {"previsao-entrega", teAtualizacaoDataPrevisaoEntrega},
    {"reforma-pagamento-integral", tePagIntegLibCredPresAdq},
    {"reforma-importacao-zfm", teImporALCZFM},
    {"reforma-perecimento-fornecedor", tePerecPerdaRouboFurtoTranspContratFornec},
    {"reforma-fornecimento-nao-realizado", teFornecNaoRealizPagAntec},
    {"reforma-credito-presumido", teSolicApropCredPres},
    {"reforma-consumo-pessoal", teDestItemConsPessoal},
    {"reforma-perecimento-adquirente", tePerecPerdaRouboFurtoTranspContratAqu},
    {"reforma-aceite-debito", teAceiteDebitoApuracaoNotaCredito},
    {"reforma-imobilizacao", teImobilizacaoItem},
    {"reforma-credito-combustivel", teSolicApropCredCombustivel},
    {"reforma-credito-bens-servicos", teSolicApropCredBensServicos},
    {"reforma-transferencia-ibs", teManifPedTransfCredIBSSucessao},
    {"reforma-transferencia-cbs", teManifPedTransfCredCBSSucessao},
};

// The golden file holds the request followed by its alert lines.
TEST_F(EventoDocumento, GoldenPorFamilia)
{
    for (const Familia& f : kFamilias) {
        SCOPED_TRACE(f.nome);
        // A new batch for each family keeps alerts and writer state from passing to the next one;
        // the accent switch tested further down would otherwise reach later families.
        Lote lote({EventoPreenchido(f.tipo)});
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // call.
        if (f.ajuste)
            f.ajuste(lote.doc.Evento[0]);
        // The request is written in a statement of its own because the alerts come from the
        // writing. Within one concatenation the order of the two calls would not be guaranteed.
        const std::string xml = lote.gerar();
        qvtest::ExpectGolden(std::string("tests/fiscal/services/golden/eventos/") + f.nome + ".xml",
                             xml + "\n" + juntaAlertas(lote.doc));
    }
}

TEST_F(EventoDocumento, IdDoEvento)
{
    const std::string chave = ChaveTeste();
    struct Caso {
        std::string chave;
        int seq;
        std::string id;
        bool alerta;
    } casos[] = {
        {chave, 1, "ID110110" + chave + "01", false},
        {chave, 100, "ID110110" + chave + "100", false},
        {"", 1, "ID11011001", true},
    };
    for (const Caso& c : casos) {
        TInfEvento ev = EventoPreenchido(teCCe, c.chave);
        ev.nSeqEvento = c.seq;
        Lote lote({ev});
        lote.gerar();
        EXPECT_EQ(lote.doc.Evento[0].InfEvento.id, c.id);
        // Compares both ways: the alert must appear for the event without a key and must be absent
        // for the other two, the longer Id with sequence 100 included.
        EXPECT_EQ(temAlerta(lote.doc, "ID:HP07/ID() - ID de Evento inválido."), c.alerta) << c.id;
    }
    // 2 letters, 6 digits of type, 44 of key and 2 of sequence make 54. The sequence is padded to
    // two digits but not cut, so 100 makes the Id 55 long.
    EXPECT_EQ(casos[0].id.size(), 54u);
    EXPECT_EQ(casos[1].id.size(), 55u);
}

TEST_F(EventoDocumento, OrgaoEFusoDoOrgao)
{
    TInfEvento doEstado = EventoPreenchido(teCancelamento);
    TInfEvento nacional = EventoPreenchido(teManifDestCiencia, ChaveTeste(13));
    // Sets 91 over a key of state 13, so the organ written differs from the state in the key. The
    // other event keeps 35.
    nacional.SetcOrgao(91);
    Lote lote({doEstado, nacional});
    const std::string xml = lote.gerar();
    EXPECT_NE(xml.find("<cOrgao>35</cOrgao>"), std::string::npos);
    EXPECT_NE(xml.find("<cOrgao>91</cOrgao>"), std::string::npos);
    // A key of AM (-04:00) sent to the national receiver takes the zone of DF.
    EXPECT_EQ(xml.find("-04:00"), std::string::npos);
    // Writing must not put the key's state back into the event: 91 is still there afterwards.
    EXPECT_EQ(lote.doc.Evento[1].InfEvento.cOrgao(), 91);
}

TEST_F(EventoDocumento, AutorTiradoDaChave)
{
    // A key has fourteen digits for its issuer, so the eleven of a CPF are preceded by three
    // zeros. A cancellation turns that back into a CPF, while a recipient's manifestation writes
    // all fourteen digits as a CNPJ.
    const std::string chavePessoa = ChaveTeste(35, 55, 5, 920, std::string("000") + qvtest::kCPF);
    struct Caso {
        TQvTipoEvento tipo;
        std::string chave;
        std::string esperado;
    } casos[] = {
        {teCancelamento, ChaveTeste(), "<CNPJ>11222333000181</CNPJ>"},
        {teCancelamento, chavePessoa, "<CPF>11144477735</CPF>"},
        {teManifDestConfirmacao, chavePessoa, "<CNPJ>00011144477735</CNPJ>"},
    };
    for (const Caso& c : casos) {
        TInfEvento ev = EventoPreenchido(c.tipo, c.chave);
        // Without an author in the event the writer has to take it from the key.
        ev.CNPJ.clear();
        Lote lote({ev});
        EXPECT_NE(lote.gerar().find(c.esperado), std::string::npos) << c.esperado;
    }
    // The key has 44 digits and the CNPJ below has 14, so neither alert can come from a wrong
    // length. That CNPJ differs from the good one, 11222333000181, in its last two digits, the
    // check digits.
    TInfEvento ruim = EventoPreenchido(teCancelamento, "35240511222333000181550010000001231123456780");
    ruim.CNPJ = "11222333000100";
    Lote lote({ruim});
    lote.gerar();
    EXPECT_TRUE(temAlerta(lote.doc, "ID:HP12/chNFe() - Chave de NF-e inválida."));
    EXPECT_TRUE(temAlerta(lote.doc, "ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido."));
}

TEST_F(EventoDocumento, EPECDaNFCeSemUFDoDestinatario)
{
    TInfEvento ev = EventoPreenchido(teEPECNFe, ChaveTeste(35, 65));
    // Empties the whole recipient, state included; with a key of model 65 the writer then leaves
    // the group out.
    ev.detEvento.dest = {};
    Lote lote({ev});
    const std::string xml = lote.gerar();
    EXPECT_EQ(xml.find("<dest>"), std::string::npos);
    // The totals follow the IE directly and close the details, which shows that nothing is written
    // where the recipient would stand.
    EXPECT_NE(xml.find("<IE>110042490114</IE><vNF>1234.50</vNF><vICMS>222.21</vICMS></detEvento>"), std::string::npos);
}

TEST_F(EventoDocumento, TextosFixosEOpcionais)
{
    struct Caso {
        const char* nome;
        TQvTipoEvento tipo;
        std::function<void(TDetEvento&)> ajuste;
        // An empty text means that the row makes no claim of that kind. The two CC-e rows differ
        // in the way the text is emptied: the setter puts the fixed text in its place, while
        // clearing the field writes an empty tag and raises an alert.
        std::string presente, ausente, alerta;
    } casos[] = {
        {"CC-e pelo acessor", teCCe, [](TDetEvento& d) { d.SetxCondUso(""); },
         "<xCondUso>" + CondicaoDeUsoCCe + "</xCondUso>", "", ""},
        {"CC-e direto", teCCe, [](TDetEvento& d) { d.xCondUso.clear(); }, "<xCondUso></xCondUso>", "",
         "ID:HP20a/xCondUso() - Nenhum valor informado."},
        {"desconhecimento sem justificativa", teManifDestDesconhecimento, [](TDetEvento& d) { d.xJust.clear(); }, "",
         "<xJust>", ""},
        {"nao realizada sem justificativa", teManifDestOperNaoRealizada, [](TDetEvento& d) { d.xJust.clear(); },
         "<xJust></xJust>", "", "ID:HP20/xJust() - Nenhum valor informado."},
        {"ator sem autorizacao informada", teAtorInteressadoNFe, [](TDetEvento& d) { d.tpAutorizacao = taNaoInformar; },
         "", "<tpAutorizacao>", ""},
        {"ator sem permissao", teAtorInteressadoNFe, [](TDetEvento& d) { d.tpAutorizacao = taNaoPermite; },
         "<tpAutorizacao>0</tpAutorizacao></detEvento>", "<xCondUso>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TInfEvento ev = EventoPreenchido(c.tipo);
        c.ajuste(ev.detEvento);
        Lote lote({ev});
        const std::string xml = lote.gerar();
        if (!c.presente.empty()) {
            EXPECT_NE(xml.find(c.presente), std::string::npos);
        }
        // find of an empty string gives 0 and not npos, so without this test the rows with nothing
        // to exclude would fail.
        if (!c.ausente.empty()) {
            EXPECT_EQ(xml.find(c.ausente), std::string::npos);
        }
        if (!c.alerta.empty()) {
            EXPECT_TRUE(temAlerta(lote.doc, c.alerta)) << juntaAlertas(lote.doc);
        }
    }
    // The row above compares the writer with this same constant and would pass whatever it said;
    // the length pins the constant itself.
    EXPECT_EQ(Utf8Length(CondicaoDeUsoCCe), 525u);
}

TEST_F(EventoDocumento, ListasAcimaDoMaximoSaoEscritasComUmAlerta)
{
    TEventoNFe lote;
    lote.Versao = "1.00";
    // One event above the limit of 20, each with its own key. The consumption event added later
    // brings the batch to 22.
    for (int i = 0; i < 21; ++i)
        lote.Evento.New().InfEvento = EventoPreenchido(teCancelamento, ChaveTeste(35, 55, i + 1));
    TInfEvento consumo = EventoPreenchido(teDestItemConsPessoal);
    // The prepared event already brings consumption items, which would be counted on top of the
    // 991 added here.
    consumo.detEvento.gConsumo.Clear();
    for (int i = 0; i < 991; ++i)
        consumo.detEvento.gConsumo.New().nItem = i + 1;
    lote.Evento.New().InfEvento = consumo;
    lote.GerarXml();

    std::size_t eventos = 0, itens = 0;
    // The increment after each hit moves past the tag just found; without it find would return the
    // same position for ever.
    for (std::size_t p = 0; (p = lote.XmlEnvio.find("<evento ", p)) != std::string::npos; ++p)
        ++eventos;
    for (std::size_t p = 0; (p = lote.XmlEnvio.find("<gConsumo ", p)) != std::string::npos; ++p)
        ++itens;
    EXPECT_EQ(eventos, 22u);
    EXPECT_EQ(itens, 991u);
    const std::string alertas = juntaAlertas(lote);
    EXPECT_NE(alertas.find("ID:#1/evento() - Número de ocorrências maior que o máximo permitido - Máximo 20."),
              std::string::npos);
    EXPECT_NE(alertas.find("ID:#1/gConsumo() - Número de ocorrências maior que o máximo permitido - Máximo 990."),
              std::string::npos);
}

// An interested-party event switches accent removal off for the rest of
// the writer's life, so a later correction letter keeps its accents.
TEST_F(EventoDocumento, AcentosDepoisDoAtorInteressado)
{
    // On its own the letter loses its accents under the default options, which gives the
    // comparison for the second batch.
    Lote sozinha({EventoPreenchido(teCCe)});
    EXPECT_NE(sozinha.gerar().find("Correcao do endereco"), std::string::npos);

    Lote depois({EventoPreenchido(teAtorInteressadoNFe), EventoPreenchido(teCCe)});
    // Removal is asked for explicitly, so the accents that remain can come only from the event
    // written first. The order of the two events matters.
    depois.doc.Opcoes().RetirarAcentos = true;
    EXPECT_NE(depois.gerar().find("Correção do endereço"), std::string::npos);
}

TEST_F(EventoDocumento, NomeDoArquivoDoPedido)
{
    const std::string chave = ChaveTeste();
    TEventoNFe lote;
    lote.idLote = 7;
    // The event's own type stays unset: the name depends on the type passed in, and on either the
    // batch number 7 or the key of this event.
    lote.Evento.New().InfEvento.chNFe = chave;
    struct Caso {
        TQvTipoEvento tipo;
        std::string nome;
    } casos[] = {
        {teCCe, "7-cce.xml"},
        {teCancelamento, "7-can-eve.xml"},
        {teCancSubst, "7-can-eve.xml"},
        {teManifDestOperNaoRealizada, "7-man-des.xml"},
        {teEPECNFe, chave + "-ped-epec.xml"},
        {tePedProrrog2, chave + "-ped-prorr.xml"},
        {teCanPedProrrog1, chave + "-can-prorr.xml"},
        {teComprEntregaNFe, chave + "-comp-entr.xml"},
        {teCancComprEntregaNFe, chave + "-can-entr.xml"},
        {teAtorInteressadoNFe, chave + "-ator-inter.xml"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lote.ObterNomeArquivo(c.tipo), c.nome);
    // These types have no request file name, and asking for one throws instead of giving a generic
    // name.
    for (TQvTipoEvento t : {teInsucessoEntregaNFe, teConcFinanceira, teCancGenerico, teSolicApropCredPres})
        EXPECT_THROW(lote.ObterNomeArquivo(t), EventoException);
    // The EPEC name starts with the first event's key, so with the batch empty there is nothing to
    // build it from.
    lote.Evento.Clear();
    EXPECT_THROW(lote.ObterNomeArquivo(teEPECNFe), EQvException);
}

TEST(EventoDescricoes, TextosDosTipos)
{
    struct Caso {
        TQvTipoEvento tipo;
        // Two separate tables: desc is compared with the event's own DescEvento, descricao with
        // the static DescricaoTipoEvento. A type may have a text in one and none in the other, as
        // the CBS transfer and teNaoEmbarque show, so neither can replace the other.
        std::string desc, descricao;
    } casos[] = {
        {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
        {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
        {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
        {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
        {teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", "Não Definido"},
        {teImobilizacaoItem, "Imobilização de Item", "Imobilização de Item"},
        {teManifPedTransfCredCBSSucessao,
         "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", ""},
        {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
        {teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
        {teNaoEmbarque, "", "Não Definido"},
    };
    for (const Caso& c : casos) {
        TInfEvento ev;
        ev.tpEvento = c.tipo;
        EXPECT_EQ(ev.DescEvento(), c.desc);
        EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), c.descricao);
    }
}

// Details the tax-reform golden files show less plainly.
TEST_F(EventoDocumento, GruposDaReformaTributaria)
{
    TInfEvento credito = EventoPreenchido(teSolicApropCredPres);
    // Without a credit code the whole gIBS group is left out, not written empty, so gCBS follows
    // vBC directly.
    credito.detEvento.gCredPres[0].gIBS.cCredPres = cpNenhum;
    TInfEvento quitacao = EventoPreenchido(tePagIntegLibCredPresAdq);
    // Sets a refusal on the payment event to show that indQuitacao does not follow it: 1 is still
    // written.
    quitacao.detEvento.indAceitacao = iaNaoAceite;
    Lote lote({credito, quitacao});
    const std::string xml = lote.gerar();
    EXPECT_NE(xml.find("<gCredPres nItem=\"1\"><vBC>100.00</vBC><gCBS><cCredPres>05</cCredPres>"), std::string::npos);
    EXPECT_EQ(xml.find("<gIBS>"), std::string::npos);
    EXPECT_NE(xml.find("<indQuitacao>1</indQuitacao>"), std::string::npos);
}

} // namespace
