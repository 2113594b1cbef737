/*
 * Builds a fixed in-memory note, runs the writer on it and looks things up in the XML tree or the
 * alert list that results. A test changes the note from NotaBase, passes it to Escreve, then
 * queries the returned writer through Grupo, Conta or AlertasCom. The first two share one path
 * walk that starts at the NFe element, so paths stay the same when the root is a wrapper. The
 * fixture swaps the process-wide time-zone setting around each test, which is why dates compare
 * equal on any machine.
 */
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DateTime.h"

#include <libxml/xmlsave.h>

#include <cctype>
#include <sstream>

using namespace qvfiscal;

namespace qvtest {

TNFe NotaBase(double versao, int modelo)
{
    TNFe n;
    n.infNFe.Versao = versao;
    TIde& ide = n.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "VENDA";
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 42;
    ide.dEmi = EncodeDate(2025, 3, 4) + EncodeTime(10, 20, 30);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    // The print layout follows the model, so a caller asking for 65 or 55 needs no further change
    // here.
    ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taProducao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.indIntermed = iiOperacaoSemIntermediador;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Quorvel 1.0";

    TEmit& emit = n.Emit;
    emit.CNPJCPF = "11222333000181";
    emit.xNome = "MERCADINHO BOM PRECO LTDA";
    emit.xFant = "BOM PRECO";
    emit.EnderEmit.xLgr = "RUA DAS FLORES";
    emit.EnderEmit.nro = "100";
    emit.EnderEmit.xBairro = "CENTRO";
    emit.EnderEmit.cMun = 3550308;
    emit.EnderEmit.xMun = "SAO PAULO";
    emit.EnderEmit.UF = "SP";
    emit.EnderEmit.CEP = 1001000;
    emit.EnderEmit.fone = "(11) 3333-4444";
    emit.IE = "110042490114";
    emit.CRT = crtSimplesNacional;

    TDetCollectionItem& det = n.Det.New();
    TProd& p = det.Prod;
    p.nItem = 1;
    p.cProd = "7891";
    p.xProd = "ARROZ TIPO 1 5KG";
    p.NCM = "10063021";
    p.CFOP = "5102";
    p.uCom = "UN";
    p.qCom = Currency::fromInt(2);
    p.vUnCom = 25.9;
    // The raw value counts ten-thousandths: 518000 is 51.80, the 2 units at 25.90. The totals and
    // the payment below copy this field, so a test that changes it afterwards must change them
    // too.
    p.vProd = Currency::fromRaw(518000);
    p.uTrib = "UN";
    p.qTrib = Currency::fromInt(2);
    p.vUnTrib = 25.9;
    p.IndTot = itSomaTotalNFe;
    det.Imposto.ICMS.orig = oeNacional;
    det.Imposto.ICMS.CSOSN = csosn102;
    det.Imposto.PIS.CST = pis07;
    det.Imposto.COFINS.CST = cof07;

    if (modelo == 55) {
        TDest& d = n.Dest;
        d.CNPJCPF = "12345678909";
        d.xNome = "JOSE DA SILVA";
        d.EnderDest.xLgr = "AVENIDA BRASIL";
        d.EnderDest.nro = "2000";
        d.EnderDest.xBairro = "JARDIM AMERICA";
        d.EnderDest.cMun = 3550308;
        d.EnderDest.xMun = "SAO PAULO";
        d.EnderDest.UF = "SP";
        d.EnderDest.CEP = 1454000;
        d.indIEDest = inNaoContribuinte;
    }

    n.Total.ICMSTot.vProd = p.vProd;
    n.Total.ICMSTot.vNF = p.vProd;
    n.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& pg = n.pag.New();
    pg.tPag = fpDinheiro;
    pg.vPag = p.vProd;
    return n;
}

namespace {

// Accepts NFe as the root or directly under a wrapper; null when there is neither.
TQvXmlNode* NoNFe(TNFeXmlWriter& writer)
{
    TQvXmlNode* raiz = writer.Document().Root();
    if (!raiz)
        return nullptr;
    if (raiz->Name() == "NFe")
        return raiz;
    return raiz->Childrens().Find("NFe");
}

// Takes the first match at each level and never goes back to try a later sibling. Empty parts are
// skipped, so an empty path gives the NFe element itself. The node still belongs to the writer's
// document.
TQvXmlNode* Caminho(TNFeXmlWriter& writer, const std::string& caminho)
{
    TQvXmlNode* no = NoNFe(writer);
    std::istringstream partes(caminho);
    std::string parte;
    while (no && std::getline(partes, parte, '/'))
        if (!parte.empty())
            no = no->Childrens().Find(parte);
    return no;
}

} // namespace

// Serialised with the document's own options (empty elements as <x></x>),
// as the group stands in the written note.
std::string Grupo(TNFeXmlWriter& writer, const std::string& caminho)
{
    TQvXmlNode* no = Caminho(writer, caminho);
    if (!no)
        return {};
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", writer.Document().SaveOptions());
    xmlSaveTree(ctx, no->xmlNodeInternal());
    // Closing the context flushes it into the buffer, so it has to come before the content is
    // read.
    xmlSaveClose(ctx);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                    static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

// Gives -1 when the parent is absent and 0 when it is there without such children, so a test can
// tell the two apart.
int Conta(TNFeXmlWriter& writer, const std::string& caminho, const std::string& tag)
{
    TQvXmlNode* no = Caminho(writer, caminho);
    return no ? static_cast<int>(no->Childrens().FindAll(tag).size()) : -1;
}

std::vector<std::string> AlertasCom(TNFeXmlWriter& writer, const std::string& trecho)
{
    std::vector<std::string> r;
    for (const std::string& a : writer.ListaDeAlertas())
        if (a.find(trecho) != std::string::npos)
            r.push_back(a);
    return r;
}

std::string LinhaAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                        const std::string& msg)
{
    return "TAG:%TAGNIVEL% ID:" + id + "/" + tag + "(" + descricao + ") - " + msg + ".";
}

// googletest refuses punctuation and repeated names, so two rows differing only in punctuation
// would clash.
std::string NomeDeCaso(const char* nome)
{
    std::string r;
    for (const char* c = nome; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            r += *c;
    return r;
}

void NFeWriterTest::SetUp()
{
    // Saved before the two changes below, or TearDown would put back the fixed zone.
    fusoAnterior_.Assign(TimeZoneConfGlobal());
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    TimeZoneConfGlobal().SetTimeZone("-03:00");
}

void NFeWriterTest::TearDown() { TimeZoneConfGlobal().Assign(fusoAnterior_); }

TNFeXmlWriter& NFeWriterTest::Escreve(TNFe& nfe)
{
    // Replaces the previous writer, so references and nodes taken from an earlier call end here.
    writer = std::make_unique<TNFeXmlWriter>(nfe);
    writer->GerarXml();
    return *writer;
}

} // namespace qvtest
