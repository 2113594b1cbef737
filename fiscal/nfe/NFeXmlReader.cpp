// The frame of the NF-e reader (LerXml, the protocol, infNFe, the
// supplement and the signature) and the header groups: ide with the
// referenced documents, the parties, the places and the agricultural group.
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

const TQvXmlNode* FilhoNFe(const TQvXmlNode* grupo, const char* tag)
{
    return grupo ? grupo->Childrens().Find(tag) : nullptr;
}

TQvXmlNodeArray FilhosNFe(const TQvXmlNode* grupo, const char* tag)
{
    return grupo ? grupo->Childrens().FindAll(tag) : TQvXmlNodeArray{};
}

TDateTime LeCompetencia(const std::string& texto)
{
    return StrToDateTimeFmt(Trim(texto) + "-01", "YYYY-MM-DD");
}

TNFeXmlReader::TNFeXmlReader(TNFe* nfe) : NFe(nfe) {}

std::string TNFeXmlReader::Texto(const TQvXmlNode* grupo, const char* tag) const
{
    return ObterConteudo(FilhoNFe(grupo, tag), tcStr).AsString();
}

int TNFeXmlReader::Inteiro(const TQvXmlNode* grupo, const char* tag) const
{
    return ObterConteudo(FilhoNFe(grupo, tag), tcInt).AsInteger();
}

Currency TNFeXmlReader::Moeda(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo) const
{
    return ObterConteudo(FilhoNFe(grupo, tag), tipo).AsCurrency();
}

double TNFeXmlReader::Real(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo) const
{
    return ObterConteudo(FilhoNFe(grupo, tag), tipo).AsDouble();
}

TDateTime TNFeXmlReader::Data(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo) const
{
    return ObterConteudo(FilhoNFe(grupo, tag), tipo).AsDateTime();
}

void TNFeXmlReader::Aviso(const char* tag, const std::string& codigo, const std::string& membro)
{
    Avisos.push_back(std::string(tag) + ": código \"" + codigo + "\" desconhecido, lido como " + membro);
}

bool TNFeXmlReader::Desde300() const { return NFe->infNFe.Versao >= 3.0; }
bool TNFeXmlReader::Desde400() const { return NFe->infNFe.Versao >= 4.0; }

bool TNFeXmlReader::LerXml()
{
    if (!NFe)
        throw EQvException("Destino não informado, informe a classe [TNFe] de destino.");
    if (Arquivo.empty())
        throw EQvException("Arquivo xml da Nfe não carregado.");
    Avisos.clear();

    Document().Clear();
    Document().LoadFromXml(Arquivo);
    const TQvXmlNode* nota = Document().Root();
    if (nota && nota->Name() == "nfeProc") {
        LerProtNFe(FilhoNFe(nota, "protNFe"));
        nota = FilhoNFe(nota, "NFe");
        if (!nota)
            return true; // only the protocol
    }

    const TQvXmlNode* infNFe = FilhoNFe(nota, "infNFe");
    if (!infNFe)
        throw EQvException("Arquivo xml incorreto.");
    const TQvXmlAttribute* id = infNFe->Attributes().ItemPorNome("Id");
    if (!id)
        throw EQvException("Não encontrei o atributo: Id");
    NFe->infNFe.ID = id->Content();
    const TQvXmlAttribute* versao = infNFe->Attributes().ItemPorNome("versao");
    if (!versao)
        throw EQvException("Não encontrei o atributo: versao");
    NFe->infNFe.Versao = StrToFloat(Trim(versao->Content()));

    LerInfNFe(infNFe);
    LerInfNFeSupl(FilhoNFe(nota, "infNFeSupl"));
    PreencheAssinaturaDoNo(FilhoNFe(nota, "Signature"), NFe->signature);
    return true;
}

void TNFeXmlReader::LerProtNFe(const TQvXmlNode* no)
{
    const TQvXmlNode* infProt = no ? no->Childrens().FindAnyNs("infProt") : nullptr;
    if (!infProt)
        return;
    TProcNFe& p = NFe->procNFe;
    p.tpAmb = Codigo(infProt, "tpAmb", legTextoParaTipoAmbiente);
    p.verAplic = Texto(infProt, "verAplic");
    p.chNFe = Texto(infProt, "chNFe");
    p.dhRecbto = Data(infProt, "dhRecbto", tcDatHor);
    p.nProt = Texto(infProt, "nProt");
    p.digVal = Texto(infProt, "digVal");
    p.cStat = Inteiro(infProt, "cStat");
    p.xMotivo = Texto(infProt, "xMotivo");
    p.cMsg = Inteiro(infProt, "cMsg");
    p.xMsg = Texto(infProt, "xMsg");
}

void TNFeXmlReader::LerInfNFe(const TQvXmlNode* no)
{
    LerIde(FilhoNFe(no, "ide"));
    LerEmit(FilhoNFe(no, "emit"));
    LerAvulsa(FilhoNFe(no, "avulsa"));
    LerDest(FilhoNFe(no, "dest"));
    LerRetirada(FilhoNFe(no, "retirada"));
    LerEntrega(FilhoNFe(no, "entrega"));
    for (const TQvXmlNode* aut : FilhosNFe(no, "autXML"))
        NFe->autXML.New().CNPJCPF = ObterCNPJCPF(aut);
    for (const TQvXmlNode* det : FilhosNFe(no, "det"))
        LerDet(det);
    LerTotal(FilhoNFe(no, "total"));
    LerTransp(FilhoNFe(no, "transp"));
    LerCobrPag(no);
    LerInfIntermed(FilhoNFe(no, "infIntermed"));
    LerInfAdic(FilhoNFe(no, "infAdic"));
    LerExporta(FilhoNFe(no, "exporta"));
    LerCompra(FilhoNFe(no, "compra"));
    LerCana(FilhoNFe(no, "cana"));
    LerInfRespTec(FilhoNFe(no, "infRespTec"));
    LerAgropecuario(FilhoNFe(no, "agropecuario"));
}

void TNFeXmlReader::LerIde(const TQvXmlNode* no)
{
    if (!no)
        return;
    TIde& ide = NFe->Ide;
    ide.cUF = Inteiro(no, "cUF");
    ide.cNF = Inteiro(no, "cNF");
    if (ide.cNF == 0)
        ide.cNF = -2; // no numeric code: the writer must not take it for "draw one"
    ide.natOp = Texto(no, "natOp");
    ide.indPag = CodigoExato(no, "indPag", TextoParaIndicadorPagamento);
    ide.modelo = Inteiro(no, "mod");
    ide.serie = Inteiro(no, "serie");
    ide.nNF = Inteiro(no, "nNF");
    if (Desde300()) {
        ide.dEmi = Data(no, "dhEmi", tcDatHor);
        ide.dSaiEnt = Data(no, "dhSaiEnt", tcDatHor);
    } else {
        ide.dEmi = Data(no, "dEmi");
        ide.dSaiEnt = Data(no, "dSaiEnt");
        ide.hSaiEnt = Data(no, "hSaiEnt", tcHor);
    }
    ide.dPrevEntrega = Data(no, "dPrevEntrega");
    ide.tpNF = Codigo(no, "tpNF", TextoParaTipoNF);
    if (Desde300())
        ide.idDest = Codigo(no, "idDest", TextoParaDestinoOperacao);
    ide.cMunFG = Inteiro(no, "cMunFG");
    ide.cMunFGIBS = Inteiro(no, "cMunFGIBS");
    ide.tpImp = Codigo(no, "tpImp", legTextoParaTipoImpressao);
    ide.tpEmis = Codigo(no, "tpEmis", legTextoParaTipoEmissao);
    ide.cDV = Inteiro(no, "cDV");
    ide.tpAmb = Codigo(no, "tpAmb", legTextoParaTipoAmbiente);
    ide.finNFe = Codigo(no, "finNFe", TextoParaFinalidadeNFe);
    if (Desde400()) {
        ide.tpNFDebito = CodigoExato(no, "tpNFDebito", TextoParaTpNFDebito);
        ide.tpNFCredito = CodigoExato(no, "tpNFCredito", TextoParaTpNFCredito);
    }
    if (Desde300()) {
        ide.indFinal = Codigo(no, "indFinal", TextoParaConsumidorFinal);
        ide.indPres = Codigo(no, "indPres", TextoParaPresencaComprador);
    }
    if (Desde400())
        ide.indIntermed = Codigo(no, "indIntermed", TextoParaIndIntermed);
    ide.procEmi = Codigo(no, "procEmi", legTextoParaProcessoEmissao);
    ide.verProc = Texto(no, "verProc");
    ide.xJust = Texto(no, "xJust");
    ide.dhCont = Data(no, "dhCont", tcDatHor);

    for (const TQvXmlNode* ref : FilhosNFe(no, "NFref"))
        LerNFref(ref);
    LerGCompraGov(ide.gCompraGov, FilhoNFe(no, "gCompraGov"));
    if (const TQvXmlNode* antecipado = FilhoNFe(no, "gPagAntecipado"))
        for (const TQvXmlNode* ref : FilhosNFe(antecipado, "refNFe"))
            LerGPagAntecipado(ref);
}

void TNFeXmlReader::LerNFref(const TQvXmlNode* no)
{
    if (!no)
        return;
    TNFrefCollectionItem& ref = NFe->Ide.NFref.New();
    ref.refNFe = ObterConteudo(FilhoNFe(no, "refNFe"), tcEsp).AsString();
    ref.refNFeSig = ObterConteudo(FilhoNFe(no, "refNFeSig"), tcEsp).AsString();
    ref.refCTe = ObterConteudo(FilhoNFe(no, "refCTe"), tcEsp).AsString();
    if (const TQvXmlNode* nf = FilhoNFe(no, "refNF")) {
        ref.RefNF.cUF = Inteiro(nf, "cUF");
        ref.RefNF.AAMM = ObterConteudo(FilhoNFe(nf, "AAMM"), tcEsp).AsString();
        ref.RefNF.CNPJ = ObterConteudo(FilhoNFe(nf, "CNPJ"), tcEsp).AsString();
        ref.RefNF.modelo = Inteiro(nf, "mod");
        ref.RefNF.serie = Inteiro(nf, "serie");
        ref.RefNF.nNF = Inteiro(nf, "nNF");
    }
    if (const TQvXmlNode* nfp = FilhoNFe(no, "refNFP")) {
        ref.RefNFP.cUF = Inteiro(nfp, "cUF");
        ref.RefNFP.AAMM = ObterConteudo(FilhoNFe(nfp, "AAMM"), tcEsp).AsString();
        ref.RefNFP.CNPJCPF = ObterCNPJCPF(nfp);
        ref.RefNFP.IE = ObterConteudo(FilhoNFe(nfp, "IE"), tcEsp).AsString();
        ref.RefNFP.modelo = std::to_string(Inteiro(nfp, "mod"));
        ref.RefNFP.serie = Inteiro(nfp, "serie");
        ref.RefNFP.nNF = Inteiro(nfp, "nNF");
    }
    if (const TQvXmlNode* ecf = FilhoNFe(no, "refECF")) {
        ref.RefECF.modelo = Codigo(ecf, "mod", TextoParaModeloECF);
        ref.RefECF.nECF = Texto(ecf, "nECF");
        ref.RefECF.nCOO = Texto(ecf, "nCOO");
    }
}

void TNFeXmlReader::LerEmit(const TQvXmlNode* no)
{
    if (!no)
        return;
    TEmit& emit = NFe->Emit;
    emit.CNPJCPF = ObterCNPJCPF(no);
    emit.xNome = Texto(no, "xNome");
    emit.xFant = Texto(no, "xFant");
    emit.IE = Texto(no, "IE");
    emit.IEST = Texto(no, "IEST");
    emit.IM = Texto(no, "IM");
    emit.CNAE = Texto(no, "CNAE");
    emit.CRT = Codigo(no, "CRT", TextoParaCRT);
    LerEnderEmit(FilhoNFe(no, "enderEmit"));
}

// enderEmit and enderDest read alike, both with Brazil as the default country.
template <class Endereco>
void TNFeXmlReader::LerEndereco(const TQvXmlNode* no, Endereco& e)
{
    if (!no)
        return;
    e.xLgr = Texto(no, "xLgr");
    e.nro = Texto(no, "nro");
    e.xCpl = Texto(no, "xCpl");
    e.xBairro = Texto(no, "xBairro");
    e.cMun = Inteiro(no, "cMun");
    e.xMun = Texto(no, "xMun");
    e.UF = Texto(no, "UF");
    e.CEP = Inteiro(no, "CEP");
    e.cPais = Inteiro(no, "cPais");
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = Texto(no, "xPais");
    if (e.xPais.empty())
        e.xPais = "BRASIL";
    e.fone = Texto(no, "fone");
}

void TNFeXmlReader::LerEnderEmit(const TQvXmlNode* no) { LerEndereco(no, NFe->Emit.EnderEmit); }

void TNFeXmlReader::LerAvulsa(const TQvXmlNode* no)
{
    if (!no)
        return;
    TAvulsa& a = NFe->Avulsa;
    a.CNPJ = Texto(no, "CNPJ");
    a.xOrgao = Texto(no, "xOrgao");
    a.matr = Texto(no, "matr");
    a.xAgente = Texto(no, "xAgente");
    a.fone = Texto(no, "fone");
    a.UF = Texto(no, "UF");
    a.nDAR = Texto(no, "nDAR");
    a.dEmi = Data(no, "dEmi");
    a.vDAR = Moeda(no, "vDAR");
    a.repEmi = Texto(no, "repEmi");
    a.dPag = Data(no, "dPag");
}

void TNFeXmlReader::LerDest(const TQvXmlNode* no)
{
    TDest& d = NFe->Dest;
    if (!no) {
        // An NFC-e without recipient: a final consumer, no taxpayer.
        d.indIEDest = inNaoContribuinte;
        return;
    }
    d.CNPJCPF = ObterCNPJCPF(no);
    if (Desde300())
        d.idEstrangeiro = Texto(no, "idEstrangeiro");
    d.xNome = Texto(no, "xNome");
    if (Desde300())
        d.indIEDest = Codigo(no, "indIEDest", legTextoParaIndIEDest);
    d.IE = Texto(no, "IE");
    d.ISUF = Texto(no, "ISUF");
    if (Desde300())
        d.IM = Texto(no, "IM");
    d.Email = Texto(no, "email");
    LerEnderDest(FilhoNFe(no, "enderDest"));
}

void TNFeXmlReader::LerEnderDest(const TQvXmlNode* no) { LerEndereco(no, NFe->Dest.EnderDest); }

template <class Local>
void TNFeXmlReader::LerLocal(const TQvXmlNode* no, Local& l)
{
    if (!no)
        return;
    l.CNPJCPF = ObterCNPJCPF(no);
    l.xNome = Texto(no, "xNome");
    l.xLgr = Texto(no, "xLgr");
    l.nro = Texto(no, "nro");
    l.xCpl = Texto(no, "xCpl");
    l.xBairro = Texto(no, "xBairro");
    l.cMun = Inteiro(no, "cMun");
    l.xMun = Texto(no, "xMun");
    l.UF = Texto(no, "UF");
    l.CEP = Inteiro(no, "CEP");
    l.cPais = Inteiro(no, "cPais");
    l.xPais = Texto(no, "xPais");
    l.fone = Texto(no, "fone");
    l.Email = Texto(no, "email");
    l.IE = Texto(no, "IE");
}

void TNFeXmlReader::LerRetirada(const TQvXmlNode* no) { LerLocal(no, NFe->Retirada); }
void TNFeXmlReader::LerEntrega(const TQvXmlNode* no) { LerLocal(no, NFe->Entrega); }

void TNFeXmlReader::LerAgropecuario(const TQvXmlNode* no)
{
    if (!no)
        return;
    Tagropecuario& agro = NFe->agropecuario;
    for (const TQvXmlNode* d : FilhosNFe(no, "defensivo")) {
        TdefensivoCollectionItem& item = agro.defensivo.New();
        item.nReceituario = ObterConteudo(d->Childrens().FindAnyNs("nReceituario"), tcStr).AsString();
        item.CPFRespTec = ObterConteudo(d->Childrens().FindAnyNs("CPFRespTec"), tcStr).AsString();
    }
    if (const TQvXmlNode* guia = no->Childrens().FindAnyNs("guiaTransito")) {
        const auto campo = [guia](const char* tag) { return guia->Childrens().FindAnyNs(tag); };
        agro.guiaTransito.UFGuia = ObterConteudo(campo("UFGuia"), tcStr).AsString();
        agro.guiaTransito.tpGuia = TextoParaTpGuia(ObterConteudo(campo("tpGuia"), tcStr).AsString());
        agro.guiaTransito.serieGuia = ObterConteudo(campo("serieGuia"), tcStr).AsString();
        agro.guiaTransito.nGuia = std::to_string(ObterConteudo(campo("nGuia"), tcInt).AsInteger());
    }
}

void TNFeXmlReader::LerInfNFeSupl(const TQvXmlNode* no)
{
    if (!no)
        return;
    // Markers that stand in the text itself (a CDATA section arrives already
    // unwrapped by the parser): the first of each goes.
    std::string qr = Texto(no, "qrCode");
    if (const auto p = qr.find("<![CDATA["); p != std::string::npos)
        qr.erase(p, 9);
    if (const auto p = qr.find("]]>"); p != std::string::npos)
        qr.erase(p, 3);
    NFe->infNFeSupl.qrCode = qr;
    NFe->infNFeSupl.urlChave = Texto(no, "urlChave");
}

} // namespace qvfiscal
