// The frame of the NF-e reader (LerXml, the protocol, infNFe, the
// supplement and the signature) and the header groups: ide with the
// referenced documents, the parties, the places and the agricultural group.
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

// Passing null through lets lookups be chained over optional groups, as LerXml does for NFe,
// infNFe and ide, with no check at each level.
const TQvXmlNode* FilhoNFe(const TQvXmlNode* grupo, const char* tag)
{
    return grupo ? grupo->Childrens().Find(tag) : nullptr;
}

TQvXmlNodeArray FilhosNFe(const TQvXmlNode* grupo, const char* tag)
{
    return grupo ? grupo->Childrens().FindAll(tag) : TQvXmlNodeArray{};
}

// The day is appended so that a full date format can parse the text: "2026-03" becomes
// "2026-03-01". Trimming comes first, since a trailing blank would otherwise end up between the
// month and the day.
TDateTime LeCompetencia(const std::string& texto) { return StrToDateTimeFmt(Trim(texto) + "-01", "YYYY-MM-DD"); }

TNFeXmlReader::TNFeXmlReader(TNFe* nfe) : NFe(nfe) {}

// This and the typed readers below share one path: FilhoNFe finds the element and ObterConteudo
// converts it by field kind. An absent element reaches ObterConteudo as null, so the group readers
// need no test for each optional tag.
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

// The element is read twice, once as a parsed date-time and once as raw text, because
// DataHoraLidaNoFuso takes both together with the state.
TDateTime TNFeXmlReader::DataHoraDoEstado(const TQvXmlNode* grupo, const char* tag, const std::string& uf) const
{
    return DataHoraLidaNoFuso(Data(grupo, tag, tcDatHor), Texto(grupo, tag), uf);
}

// Codigo and CodigoNumerico call this only when the element has text, so a missing element takes
// the fallback member without leaving a line.
void TNFeXmlReader::Aviso(const char* tag, const std::string& codigo, const std::string& membro)
{
    Avisos.push_back(std::string(tag) + ": código \"" + codigo + "\" desconhecido, lido como " + membro);
}

bool TNFeXmlReader::Desde300() const { return NFe->infNFe.Versao >= 3.0; }
bool TNFeXmlReader::Desde400() const { return NFe->infNFe.Versao >= 4.0; }

// The target and the text are checked before anything is touched. After that the note is filled as
// the reading goes on, so an exception halfway leaves the groups already read in NFe; a caller
// that catches it must not take the note as complete.
bool TNFeXmlReader::LerXml()
{
    if (!NFe)
        throw EQvException("Destino não informado, informe a classe [TNFe] de destino.");
    if (Arquivo.empty())
        throw EQvException("Arquivo xml da Nfe não carregado.");
    // A reader used again reports only the fallbacks of its latest run.
    Avisos.clear();

    Document().Clear();
    Document().LoadFromXml(Arquivo);
    const TQvXmlNode* nota = Document().Root();
    // The root is either the note itself or the nfeProc envelope around it. In the envelope the
    // protocol is read first, when NFe->Ide is not filled yet, so the state is looked up straight
    // in the XML rather than taken from Ide.cUF.
    if (nota && nota->Name() == "nfeProc") {
        const TQvXmlNode* nfe = FilhoNFe(nota, "NFe");
        LerProtNFe(FilhoNFe(nota, "protNFe"), Texto(FilhoNFe(FilhoNFe(nfe, "infNFe"), "ide"), L::ide::cUF));
        nota = nfe;
        if (!nota)
            return true; // only the protocol
    }

    // A document with another root, or with none, also ends here: no infNFe is found under it and
    // the exception is raised.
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
    // Must come before LerInfNFe, because the group readers choose their fields by this version.
    // With a stale value, a 2.00 note could be searched for dhEmi instead of dEmi.
    NFe->infNFe.Versao = StrToFloat(Trim(versao->Content()));

    LerInfNFe(infNFe);
    // The supplement and the signature are siblings of infNFe, so they are looked up under the
    // note and not inside LerInfNFe.
    LerInfNFeSupl(FilhoNFe(nota, "infNFeSupl"));
    PreencheAssinaturaDoNo(FilhoNFe(nota, "Signature"), NFe->signature);
    return true;
}

// The protocol is the authority's text: the writer copies it without layout
// fields, so its tags are named here.
void TNFeXmlReader::LerProtNFe(const TQvXmlNode* no, const std::string& uf)
{
    // Without infProt the method leaves procNFe as the caller gave it.
    const TQvXmlNode* infProt = FilhoEmQualquerNs(no, "infProt");
    if (!infProt)
        return;
    TProcNFe& p = NFe->procNFe;
    p.tpAmb = Codigo(infProt, "tpAmb", legTextoParaTipoAmbiente);
    p.verAplic = Texto(infProt, "verAplic");
    // Read before dhRecbto, whose state may come from the first two characters of this key: a key
    // starting with 35 gives "35". On an empty key substr(0, 2) returns an empty string and does
    // not throw.
    p.chNFe = Texto(infProt, "chNFe");
    // The writer names the receipt in the note's zone (the key's state
    // when the note is not there).
    p.dhRecbto = DataHoraDoEstado(infProt, "dhRecbto", uf.empty() ? p.chNFe.substr(0, 2) : uf);
    p.nProt = Texto(infProt, "nProt");
    p.digVal = Texto(infProt, "digVal");
    p.cStat = Inteiro(infProt, "cStat");
    p.xMotivo = Texto(infProt, "xMotivo");
    p.cMsg = Inteiro(infProt, "cMsg");
    p.xMsg = Texto(infProt, "xMsg");
}

// Optional groups are passed on even when absent, so a reader called from here has to accept null.
// LerDest uses that case to set a value. LerCobrPag differs from the others in that it receives
// infNFe itself instead of one child.
void TNFeXmlReader::LerInfNFe(const TQvXmlNode* no)
{
    LerIde(FilhoNFe(no, "ide"));
    LerEmit(FilhoNFe(no, "emit"));
    LerAvulsa(FilhoNFe(no, "avulsa"));
    LerDest(FilhoNFe(no, "dest"));
    LerRetirada(FilhoNFe(no, "retirada"));
    LerEntrega(FilhoNFe(no, "entrega"));
    // A new list entry is made for each element, so reading twice into the same note would double
    // the entries.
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
    // Must be read before the dates: dhEmi, dhSaiEnt and dhCont are converted to the zone of this
    // state.
    ide.cUF = Inteiro(no, L::ide::cUF);
    ide.cNF = Inteiro(no, L::ide::cNF);
    if (ide.cNF == 0)
        ide.cNF = -2; // no numeric code: the writer must not take it for "draw one"
    ide.natOp = Texto(no, L::ide::natOp);
    ide.indPag = CodigoExato(no, L::ide::indPag, TextoParaIndicadorPagamento);
    ide.modelo = Inteiro(no, L::ide::mod);
    ide.serie = Inteiro(no, L::ide::serie);
    ide.nNF = Inteiro(no, L::ide::nNF);
    // From 3.00 on, date, time and offset stand in one element. Older notes carry plain dates and
    // a separate exit time, so hSaiEnt is filled only in the other branch.
    if (Desde300()) {
        ide.dEmi = DataHoraDoEstado(no, L::ide::dhEmi.tag, std::to_string(ide.cUF));
        ide.dSaiEnt = DataHoraDoEstado(no, L::ide::dhSaiEnt.tag, std::to_string(ide.cUF));
    } else {
        ide.dEmi = Data(no, L::ide::dEmi);
        ide.dSaiEnt = Data(no, L::ide::dSaiEnt);
        ide.hSaiEnt = Data(no, L::ide::hSaiEnt, tcHor);
    }
    ide.dPrevEntrega = Data(no, L::ide::dPrevEntrega);
    ide.tpNF = Codigo(no, L::ide::tpNF, TextoParaTipoNF);
    // Here and in the version tests below, a field the layout does not have is not read at all, so
    // it keeps the value the target came with instead of a conversion's fallback.
    if (Desde300())
        ide.idDest = Codigo(no, L::ide::idDest, TextoParaDestinoOperacao);
    ide.cMunFG = Inteiro(no, L::ide::cMunFG);
    ide.cMunFGIBS = Inteiro(no, L::ide::cMunFGIBS);
    ide.tpImp = Codigo(no, L::ide::tpImp, legTextoParaTipoImpressao);
    ide.tpEmis = Codigo(no, L::ide::tpEmis, legTextoParaTipoEmissao);
    ide.cDV = Inteiro(no, L::ide::cDV);
    ide.tpAmb = Codigo(no, L::ide::tpAmb, legTextoParaTipoAmbiente);
    ide.finNFe = Codigo(no, L::ide::finNFe, TextoParaFinalidadeNFe);
    // These two use exact conversions, so an unlisted code stops the whole reading instead of
    // leaving a warning.
    if (Desde400()) {
        ide.tpNFDebito = CodigoExato(no, L::ide::tpNFDebito, TextoParaTpNFDebito);
        ide.tpNFCredito = CodigoExato(no, L::ide::tpNFCredito, TextoParaTpNFCredito);
    }
    if (Desde300()) {
        ide.indFinal = Codigo(no, L::ide::indFinal, TextoParaConsumidorFinal);
        ide.indPres = Codigo(no, L::ide::indPres, TextoParaPresencaComprador);
    }
    if (Desde400())
        ide.indIntermed = Codigo(no, L::ide::indIntermed, TextoParaIndIntermed);
    ide.procEmi = Codigo(no, L::ide::procEmi, legTextoParaProcessoEmissao);
    ide.verProc = Texto(no, L::ide::verProc);
    ide.xJust = Texto(no, L::ide::xJust);
    ide.dhCont = DataHoraDoEstado(no, L::ide::dhCont.tag, std::to_string(ide.cUF));

    for (const TQvXmlNode* ref : FilhosNFe(no, "NFref"))
        LerNFref(ref);
    LerGCompraGov(ide.gCompraGov, FilhoNFe(no, "gCompraGov"));
    // The group is only a wrapper: each refNFe inside it is handed over separately, and an absent
    // group adds nothing.
    if (const TQvXmlNode* antecipado = FilhoNFe(no, "gPagAntecipado"))
        for (const TQvXmlNode* ref : FilhosNFe(antecipado, "refNFe"))
            LerGPagAntecipado(ref);
}

void TNFeXmlReader::LerNFref(const TQvXmlNode* no)
{
    if (!no)
        return;
    // The entry is added before it is known which kind of reference the element holds. The simple
    // keys are read in any case, while the refNF, refNFP and refECF parts are filled only if their
    // group is present and otherwise keep their defaults.
    TNFrefCollectionItem& ref = NFe->Ide.NFref.New();
    ref.refNFe = Texto(no, L::NFref::refNFe);
    ref.refNFeSig = Texto(no, L::NFref::refNFeSig);
    ref.refCTe = Texto(no, L::NFref::refCTe);
    if (const TQvXmlNode* nf = FilhoNFe(no, "refNF")) {
        ref.RefNF.cUF = Inteiro(nf, L::refNF::cUF);
        ref.RefNF.AAMM = Texto(nf, L::refNF::AAMM);
        ref.RefNF.CNPJ = Texto(nf, "CNPJ");
        ref.RefNF.modelo = Inteiro(nf, L::refNF::mod);
        ref.RefNF.serie = Inteiro(nf, L::refNF::serie);
        ref.RefNF.nNF = Inteiro(nf, L::refNF::nNF);
    }
    if (const TQvXmlNode* nfp = FilhoNFe(no, "refNFP")) {
        ref.RefNFP.cUF = Inteiro(nfp, L::refNFP::cUF);
        ref.RefNFP.AAMM = Texto(nfp, L::refNFP::AAMM);
        ref.RefNFP.CNPJCPF = ObterCNPJCPF(nfp);
        ref.RefNFP.IE = Texto(nfp, L::refNFP::IE);
        // The model goes through an integer and back to text, which drops leading zeros: "04" is
        // stored as "4".
        ref.RefNFP.modelo = std::to_string(Inteiro(nfp, L::refNFP::mod));
        ref.RefNFP.serie = Inteiro(nfp, L::refNFP::serie);
        ref.RefNFP.nNF = Inteiro(nfp, L::refNFP::nNF);
    }
    if (const TQvXmlNode* ecf = FilhoNFe(no, "refECF")) {
        ref.RefECF.modelo = Codigo(ecf, L::refECF::mod, TextoParaModeloECF);
        ref.RefECF.nECF = Texto(ecf, L::refECF::nECF);
        ref.RefECF.nCOO = Texto(ecf, L::refECF::nCOO);
    }
}

void TNFeXmlReader::LerEmit(const TQvXmlNode* no)
{
    if (!no)
        return;
    TEmit& emit = NFe->Emit;
    emit.CNPJCPF = ObterCNPJCPF(no);
    emit.xNome = Texto(no, L::emit::xNome);
    emit.xFant = Texto(no, L::emit::xFant);
    emit.IE = Texto(no, L::emit::IE);
    emit.IEST = Texto(no, L::emit::IEST);
    emit.IM = Texto(no, L::emit::IM);
    emit.CNAE = Texto(no, L::emit::CNAE);
    emit.CRT = Codigo(no, L::emit::CRT, TextoParaCRT);
    LerEnderEmit(FilhoNFe(no, "enderEmit"));
}

// enderEmit and enderDest read alike (their tags are the same), both with
// Brazil as the default country.
template <class Endereco> void TNFeXmlReader::LerEndereco(const TQvXmlNode* no, Endereco& e)
{
    if (!no)
        return;
    e.xLgr = Texto(no, L::enderEmit::xLgr);
    e.nro = Texto(no, L::enderEmit::nro);
    e.xCpl = Texto(no, L::enderEmit::xCpl);
    e.xBairro = Texto(no, L::enderEmit::xBairro);
    e.cMun = Inteiro(no, L::enderEmit::cMun);
    e.xMun = Texto(no, L::enderEmit::xMun);
    e.UF = Texto(no, L::enderEmit::UF);
    e.CEP = Inteiro(no, L::enderEmit::CEP);
    e.cPais = Inteiro(no, L::enderEmit::cPais);
    // A missing code reads as zero, so zero is what triggers the default; a foreign code that was
    // written is kept.
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = Texto(no, L::enderEmit::xPais);
    if (e.xPais.empty())
        e.xPais = "BRASIL";
    e.fone = Texto(no, L::enderEmit::fone);
}

void TNFeXmlReader::LerEnderEmit(const TQvXmlNode* no) { LerEndereco(no, NFe->Emit.EnderEmit); }

void TNFeXmlReader::LerAvulsa(const TQvXmlNode* no)
{
    if (!no)
        return;
    TAvulsa& a = NFe->Avulsa;
    a.CNPJ = Texto(no, L::avulsa::CNPJ);
    a.xOrgao = Texto(no, L::avulsa::xOrgao);
    a.matr = Texto(no, L::avulsa::matr);
    a.xAgente = Texto(no, L::avulsa::xAgente);
    a.fone = Texto(no, L::avulsa::fone);
    a.UF = Texto(no, L::avulsa::UF);
    a.nDAR = Texto(no, L::avulsa::nDAR);
    a.dEmi = Data(no, L::avulsa::dEmi);
    a.vDAR = Moeda(no, L::avulsa::vDAR);
    a.repEmi = Texto(no, L::avulsa::repEmi);
    a.dPag = Data(no, L::avulsa::dPag);
}

void TNFeXmlReader::LerDest(const TQvXmlNode* no)
{
    TDest& d = NFe->Dest;
    // Only this indicator is set; the other recipient fields keep the target's values.
    if (!no) {
        // An NFC-e without recipient: a final consumer, no taxpayer.
        d.indIEDest = inNaoContribuinte;
        return;
    }
    d.CNPJCPF = ObterCNPJCPF(no);
    if (Desde300())
        d.idEstrangeiro = Texto(no, L::dest::idEstrangeiro);
    d.xNome = Texto(no, L::dest::xNome);
    // Notes older than 3.00 do not get the indicator from the XML, so it stays as the target had
    // it.
    if (Desde300())
        d.indIEDest = Codigo(no, L::dest::indIEDest, legTextoParaIndIEDest);
    d.IE = Texto(no, L::dest::IE);
    d.ISUF = Texto(no, L::dest::ISUF);
    if (Desde300())
        d.IM = Texto(no, L::dest::IM);
    d.Email = Texto(no, L::dest::email);
    LerEnderDest(FilhoNFe(no, "enderDest"));
}

void TNFeXmlReader::LerEnderDest(const TQvXmlNode* no) { LerEndereco(no, NFe->Dest.EnderDest); }

// Serves both the pickup and the delivery place: the fields to look for come in c, so the same
// code works with either layout group. Unlike LerEndereco it fills in no default country, so a
// missing cPais stays zero and a missing xPais stays empty.
template <class Local> void TNFeXmlReader::LerLocal(const TQvXmlNode* no, Local& l, const TGrupoLocal& c)
{
    if (!no)
        return;
    l.CNPJCPF = ObterCNPJCPF(no);
    l.xNome = Texto(no, c.xNome);
    l.xLgr = Texto(no, c.xLgr);
    l.nro = Texto(no, c.nro);
    l.xCpl = Texto(no, c.xCpl);
    l.xBairro = Texto(no, c.xBairro);
    l.cMun = Inteiro(no, c.cMun);
    l.xMun = Texto(no, c.xMun);
    l.UF = Texto(no, c.UF);
    l.CEP = Inteiro(no, c.CEP);
    l.cPais = Inteiro(no, c.cPais);
    l.xPais = Texto(no, c.xPais);
    l.fone = Texto(no, c.fone);
    l.Email = Texto(no, c.email);
    l.IE = Texto(no, c.IE);
}

void TNFeXmlReader::LerRetirada(const TQvXmlNode* no) { LerLocal(no, NFe->Retirada, L::retirada); }
void TNFeXmlReader::LerEntrega(const TQvXmlNode* no) { LerLocal(no, NFe->Entrega, L::entrega); }

void TNFeXmlReader::LerAgropecuario(const TQvXmlNode* no)
{
    if (!no)
        return;
    namespace C = L::agropecuario;
    Tagropecuario& agro = NFe->agropecuario;
    // Looks the field up under any namespace, and dereferences the group without a test. Callers
    // must pass a real node, which the loop and the guiaTransito condition below ensure.
    const auto texto = [this](const TQvXmlNode* g, const TCampoLayout& campo) {
        return ObterConteudo(g->Childrens().FindAnyNs(campo.tag), tcStr).AsString();
    };
    for (const TQvXmlNode* d : FilhosNFe(no, "defensivo")) {
        TdefensivoCollectionItem& item = agro.defensivo.New();
        item.nReceituario = texto(d, C::nReceituario);
        item.CPFRespTec = texto(d, C::CPFRespTec);
    }
    // Without a transit guide the block is skipped, so the exact tpGuia conversion never runs on a
    // missing group.
    if (const TQvXmlNode* guia = no->Childrens().FindAnyNs("guiaTransito")) {
        agro.guiaTransito.UFGuia = texto(guia, C::UFGuia);
        agro.guiaTransito.tpGuia = TextoParaTpGuia(texto(guia, C::tpGuia));
        agro.guiaTransito.serieGuia = texto(guia, C::serieGuia);
        // The guide number is read as an integer and stored as text, so "000123" becomes "123".
        agro.guiaTransito.nGuia =
            std::to_string(ObterConteudo(guia->Childrens().FindAnyNs(C::nGuia.tag), tcInt).AsInteger());
    }
}
void TNFeXmlReader::LerInfNFeSupl(const TQvXmlNode* no)
{
    if (!no)
        return;
    // Markers that stand in the text itself (a CDATA section arrives already
    // unwrapped by the parser): the first of each goes.
    std::string qr = Texto(no, L::infNFeSupl::qrCode);
    // Nine is the length of the opening marker and three that of the closing one.
    // "<![CDATA[abc]]>" becomes "abc]]>" here and "abc" in the next step. The two searches are
    // independent, so a lone marker is removed as well.
    if (const auto p = qr.find("<![CDATA["); p != std::string::npos)
        qr.erase(p, 9);
    if (const auto p = qr.find("]]>"); p != std::string::npos)
        qr.erase(p, 3);
    // Stored only after both removals, so the note never holds the half-cleaned text.
    NFe->infNFeSupl.qrCode = qr;
    NFe->infNFeSupl.urlChave = Texto(no, L::infNFeSupl::urlChave);
}

} // namespace qvfiscal
