#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DateTime.h"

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
    p.vProd = Currency::fromRaw(518000);
    p.uTrib = "UN";
    p.qTrib = Currency::fromInt(2);
    p.vUnTrib = 25.9;
    p.IndTot = itSomaTotalNFe;
    det.Imposto.ICMS.orig = oeNacional;
    det.Imposto.ICMS.CSOSN = csosn102;
    det.Imposto.PIS.CST = pis07;
    det.Imposto.COFINS.CST = cof07;

    n.Total.ICMSTot.vProd = p.vProd;
    n.Total.ICMSTot.vNF = p.vProd;
    n.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& pg = n.pag.New();
    pg.tPag = fpDinheiro;
    pg.vPag = p.vProd;
    return n;
}

namespace {

TQvXmlNode* NoNFe(TNFeXmlWriter& writer)
{
    TQvXmlNode* raiz = writer.Document().Root();
    if (!raiz) return nullptr;
    if (raiz->Name() == "NFe") return raiz;
    return raiz->Childrens().Find("NFe");
}

TQvXmlNode* Caminho(TNFeXmlWriter& writer, const std::string& caminho)
{
    TQvXmlNode* no = NoNFe(writer);
    std::istringstream partes(caminho);
    std::string parte;
    while (no && std::getline(partes, parte, '/'))
        if (!parte.empty()) no = no->Childrens().Find(parte);
    return no;
}

} // namespace

std::string Grupo(TNFeXmlWriter& writer, const std::string& caminho)
{
    TQvXmlNode* no = Caminho(writer, caminho);
    return no ? no->OuterXml() : std::string();
}

int Conta(TNFeXmlWriter& writer, const std::string& caminho, const std::string& tag)
{
    TQvXmlNode* no = Caminho(writer, caminho);
    return no ? static_cast<int>(no->Childrens().FindAll(tag).size()) : -1;
}

std::vector<std::string> AlertasCom(TNFeXmlWriter& writer, const std::string& trecho)
{
    std::vector<std::string> r;
    for (const std::string& a : writer.ListaDeAlertas())
        if (a.find(trecho) != std::string::npos) r.push_back(a);
    return r;
}

std::string LinhaAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                        const std::string& msg)
{
    return "TAG:%TAGNIVEL% ID:" + id + "/" + tag + "(" + descricao + ") - " + msg + ".";
}

void NFeWriterTest::SetUp()
{
    fusoAnterior_.Assign(TimeZoneConfGlobal());
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    TimeZoneConfGlobal().SetTimeZone("-03:00");
}

void NFeWriterTest::TearDown() { TimeZoneConfGlobal().Assign(fusoAnterior_); }

TNFeXmlWriter& NFeWriterTest::Escreve(TNFe& nfe)
{
    writer = std::make_unique<TNFeXmlWriter>(nfe);
    writer->GerarXml();
    return *writer;
}

} // namespace qvtest
