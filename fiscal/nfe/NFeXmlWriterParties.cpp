// The parties and places of the note: issuer (emit), tax authority (avulsa),
// recipient (dest), pick-up and delivery places, the parties allowed to
// download the XML and the agricultural group; with the municipality
// normalisation and the address-number adjustment every address goes through.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/QvIBGE.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

namespace {
// Writes the parties and addresses of the note from the shared model nfe_. Most addresses pass
// first through AjustarMunicipioUF, which settles city code, city name and state, and the checks
// then look at the settled values. GerarDest depends on an order of calls: writing the address
// yields the state against which the state registration is checked later. GerarRetirada and
// GerarEntrega share one template. Values that fail a check are written all the same and reported
// as alerts.
constexpr int PaisBrasil = 1058;
// City code for an address abroad, paired with the name EXTERIOR and the state EX.
constexpr int MunicipioExterior = 9999999;
} // namespace

// Returns the city and state to be written, leaving the model as it is. Country 1058 keeps the
// given values; any other country, 0 included, turns them into the foreign set. With country 0,
// CAMPINAS in SP becomes 9999999, EXTERIOR, EX.
TNFeXmlWriter::TMunicipio TNFeXmlWriter::AjustarMunicipioUF(int cMun, const std::string& xMun, const std::string& UF,
                                                            int cPais)
{
    TMunicipio m;
    if (cPais == PaisBrasil) {
        m = {cMun, xMun, UF};
    } else {
        m = {MunicipioExterior, "EXTERIOR", "EX"};
    }
    const TNFeXmlWriterOptions& op = Opcoes();
    // Optional completion from the municipality table. A code of 0 is looked up by name and state;
    // otherwise a missing name is looked up by code. Just one lookup runs, so a result of the
    // first never feeds the second.
    if (op.NormatizarMunicipios) {
        if (m.cMun == 0 && m.xMun != "EXTERIOR") {
            m.cMun = CodigoIBGEDoMunicipio(m.xMun, m.UF, op.PathArquivoMunicipios);
        } else if (m.xMun.empty() && m.cMun != MunicipioExterior) {
            // A table that cannot be read raises and ends the generation.
            MunicipioDoCodigoIBGE(m.cMun, m.UF, op.PathArquivoMunicipios, true, m.xMun);
        }
    }
    return m;
}

// Writes the issuer with its address and registrations. The registration checks depend on the
// ValidarInscricoes option, the elements do not.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarEmit()
{
    namespace F = L::emit;
    const TEmit& emit = nfe_.Emit;
    auto e = Elemento("emit");
    e->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, emit.CNPJCPF, true, true));
    e->AppendChild(Campo(F::xNome, emit.xNome));
    e->AppendChild(Campo(F::xFant, emit.xFant));
    e->AppendChild(GerarEnderEmit());
    // ISENTO is kept as a word because OnlyNumber would strip it to nothing. Other values lose
    // their punctuation: 12.345-6 becomes 123456.
    e->AppendChild(Campo(F::IE, emit.IE == "ISENTO" ? emit.IE : OnlyNumber(emit.IE)));
    // Notes issued by the tax authority itself are exempt from the check. For the others a missing
    // registration and a malformed one give different messages.
    if (Opcoes().ValidarInscricoes && nfe_.Ide.procEmi != peAvulsaFisco) {
        if (emit.IE.empty())
            Alerta(F::IE, MsgNenhumValor);
        else if (!InscricaoEstadualValida(emit.IE, UFDoEmitente()))
            Alerta(F::IE, MsgConteudoInvalido);
    }
    e->AppendChild(Campo(F::IEST, emit.IEST));
    e->AppendChild(Campo(F::IM, emit.IM));
    // CNAE goes out only together with a municipal registration.
    if (!emit.IM.empty())
        e->AppendChild(Campo(F::CNAE, emit.CNAE));
    if (Desde(2.00))
        e->AppendChild(Campo(F::CRT, CRTParaTexto(emit.CRT)));
    return e;
}

// Brazil is passed as the country, so the issuer's address cannot be turned into a foreign one,
// even if the model holds another country.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarEnderEmit()
{
    namespace F = L::enderEmit;
    const TenderEmit& end = nfe_.Emit.EnderEmit;
    const TMunicipio m = AjustarMunicipioUF(end.cMun, end.xMun, end.UF, PaisBrasil);
    auto e = Elemento("enderEmit");
    e->AppendChild(Campo(F::xLgr, end.xLgr));
    e->AppendChild(Campo(F::nro, AjustaNumeroEndereco(Opcoes().AjustarTagNro, end.nro)));
    e->AppendChild(Campo(F::xCpl, end.xCpl));
    e->AppendChild(Campo(F::xBairro, end.xBairro));
    e->AppendChild(Campo(F::cMun, m.cMun));
    // Judges the code after normalisation, so a code found through the city name raises no alert
    // for having been 0 in the model.
    if (!CodigoMunicipioValido(m.cMun))
        Alerta(F::cMun, MsgConteudoInvalido);
    e->AppendChild(Campo(F::xMun, m.xMun));
    e->AppendChild(Campo(F::UF, m.UF));
    if (!SiglaUFValida(m.UF))
        Alerta(F::UF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::CEP, end.CEP));
    // The issuer is always in Brazil, whatever the model holds.
    e->AppendChild(Campo(F::cPais, PaisBrasil));
    e->AppendChild(Campo(F::xPais, end.xPais));
    e->AppendChild(Campo(F::fone, OnlyNumber(end.fone)));
    return e;
}

// Does not test whether the model holds such data; calling it produces the group.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarAvulsa()
{
    namespace F = L::avulsa;
    const TAvulsa& av = nfe_.Avulsa;
    auto e = Elemento("avulsa");
    e->AppendChild(Campo(F::CNPJ, av.CNPJ));
    e->AppendChild(Campo(F::xOrgao, av.xOrgao));
    e->AppendChild(Campo(F::matr, av.matr));
    e->AppendChild(Campo(F::xAgente, av.xAgente));
    e->AppendChild(Campo(F::fone, OnlyNumber(av.fone)));
    e->AppendChild(Campo(F::UF, av.UF));
    if (!SiglaUFValida(av.UF))
        Alerta(F::UF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::nDAR, av.nDAR));
    e->AppendChild(Campo(F::dEmi, TQvVariant::FromDateTime(av.dEmi)));
    e->AppendChild(Campo(F::vDAR, av.vDAR));
    e->AppendChild(Campo(F::repEmi, av.repEmi));
    e->AppendChild(Campo(F::dPag, TQvVariant::FromDateTime(av.dPag)));
    return e;
}

// Writes the recipient, with rules that differ between model 55 and the others and between layout
// versions. It changes the model as well: the name in the test environment and indIEDest in
// layouts before 3.10.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarDest()
{
    namespace F = L::dest;
    TDest& dest = nfe_.Dest;
    const bool nfe55 = nfe_.Ide.modelo == 55;
    auto e = Elemento("dest");

    // Has to come before xNome is appended. The real name is lost from the model from here on.
    if (nfe_.Ide.tpAmb == taHomologacao)
        dest.xNome = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

    const int cPais = dest.EnderDest.cPais;
    // From layout 3.00 a foreign document or a foreign country selects idEstrangeiro, which is
    // appended even if empty. Country 0 counts here as not given: with no foreign document it
    // leads to CNPJ or CPF.
    if (Desde(3.00) && (!dest.idEstrangeiro.empty() || (cPais != 0 && cPais != PaisBrasil)))
        e->AppendChild(Campo(F::idEstrangeiro, dest.idEstrangeiro));
    else
        e->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, dest.CNPJCPF, nfe55, true));
    e->AppendChild(Campo(F::xNome, dest.xNome, nfe55 ? 1 : 0));

    // Filled by GerarEnderDest. It stays empty when the address is left out, as for a model 65
    // note without a street.
    std::string ufEscrita;
    if (nfe55 || !dest.EnderDest.xLgr.empty())
        e->AppendChild(GerarEnderDest(ufEscrita));

    // Layouts before 3.10 have no such element. Setting the value to contributor keeps an old
    // inIsento from suppressing IE in the next test.
    if (Desde(3.10))
        e->AppendChild(Campo(F::indIEDest, IndIEDestParaTexto(dest.indIEDest)));
    else
        dest.indIEDest = inContribuinte;

    // From layout 3.00 an empty registration writes no IE. Before that the block is entered even
    // when empty, and a model 55 note then gets an empty IE element.
    if (dest.indIEDest != inIsento && (!dest.IE.empty() || !Desde(3.00))) {
        if (!nfe55 && Trim(dest.IE).empty()) {
            // An NFC-e recipient without a registration gets no IE element.
        } else if (dest.IE.empty()) {
            e->AppendChild(Campo(F::IE, ""));
        } else {
            e->AppendChild(Campo(F::IE, dest.IE == "ISENTO" ? dest.IE : OnlyNumber(dest.IE)));
        }
    }
    // Must stay after the address, because the format of the registration depends on the state
    // written there.
    if (Opcoes().ValidarInscricoes && !dest.IE.empty() && dest.IE != "ISENTO"
        && !InscricaoEstadualValida(dest.IE, ufEscrita))
        Alerta(F::IE, MsgConteudoInvalido);

    e->AppendChild(Campo(F::ISUF, dest.ISUF));
    if (Opcoes().ValidarInscricoes && !dest.ISUF.empty() && !InscricaoSUFRAMAValida(dest.ISUF))
        Alerta(F::ISUF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::IM, dest.IM));
    e->AppendChild(Campo(F::email, dest.Email));
    return e;
}

// Writes the recipient's address and hands back through ufEscrita the state after normalisation,
// which is EX for an address abroad.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarEnderDest(std::string& ufEscrita)
{
    namespace F = L::enderDest;
    const TEnderDest& end = nfe_.Dest.EnderDest;
    const TMunicipio m = AjustarMunicipioUF(end.cMun, end.xMun, end.UF, end.cPais);
    ufEscrita = m.UF;
    auto e = Elemento("enderDest");
    e->AppendChild(Campo(F::xLgr, end.xLgr));
    e->AppendChild(Campo(F::nro, AjustaNumeroEndereco(Opcoes().AjustarTagNro, end.nro)));
    e->AppendChild(Campo(F::xCpl, end.xCpl));
    e->AppendChild(Campo(F::xBairro, end.xBairro));
    e->AppendChild(Campo(F::cMun, m.cMun));
    if (!CodigoMunicipioValido(m.cMun))
        Alerta(F::cMun, MsgConteudoInvalido);
    e->AppendChild(Campo(F::xMun, m.xMun));
    e->AppendChild(Campo(F::UF, m.UF));
    if (!SiglaUFValida(m.UF))
        Alerta(F::UF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::CEP, end.CEP));
    e->AppendChild(Campo(F::cPais, end.cPais));
    // The country is written as the model holds it, and -1 is the answer for a code that is not
    // recognised.
    if (VerificaCodigoPais(end.cPais) == -1)
        Alerta(F::cPais, MsgConteudoInvalido);
    e->AppendChild(Campo(F::xPais, end.xPais));
    e->AppendChild(Campo(F::fone, OnlyNumber(end.fone)));
    return e;
}

// Shared body of the pick-up and delivery places. Here F is an object and not a namespace alias,
// so the same code serves both layout groups, and F.tag names the element. Local may be any type
// with the members used below.
template <class Local> TNFeXmlWriter::TNo TNFeXmlWriter::GerarLocal(const L::TGrupoLocal& F, const Local& local)
{
    // The place is normalised with the issuer's country, not its own.
    const TMunicipio m = AjustarMunicipioUF(local.cMun, local.xMun, local.UF, nfe_.Emit.EnderEmit.cPais);
    auto e = Elemento(F.tag);
    e->AppendChild(CriaNoCNPJouCPF(F.CNPJCPF.idCNPJ, F.CNPJCPF.idCPF, local.CNPJCPF, true, false));
    e->AppendChild(Campo(F.xNome, local.xNome));
    e->AppendChild(Campo(F.xLgr, local.xLgr));
    e->AppendChild(Campo(F.nro, AjustaNumeroEndereco(Opcoes().AjustarTagNro, local.nro)));
    e->AppendChild(Campo(F.xCpl, local.xCpl));
    e->AppendChild(Campo(F.xBairro, local.xBairro));
    e->AppendChild(Campo(F.cMun, m.cMun));
    if (!CodigoMunicipioValido(m.cMun))
        Alerta(F.cMun, MsgConteudoInvalido);
    e->AppendChild(Campo(F.xMun, m.xMun));
    e->AppendChild(Campo(F.UF, m.UF));
    if (!SiglaUFValida(m.UF))
        Alerta(F.UF, MsgConteudoInvalido);
    e->AppendChild(Campo(F.CEP, local.CEP));
    e->AppendChild(Campo(F.cPais, local.cPais));
    if (VerificaCodigoPais(local.cPais) == -1)
        Alerta(F.cPais, MsgConteudoInvalido);
    e->AppendChild(Campo(F.xPais, local.xPais));
    e->AppendChild(Campo(F.fone, OnlyNumber(local.fone)));
    e->AppendChild(Campo(F.email, local.Email));
    e->AppendChild(Campo(F.IE, OnlyNumber(local.IE)));
    return e;
}

// This and GerarEntrega just pair a layout group with its part of the model.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarRetirada() { return GerarLocal(L::retirada, nfe_.Retirada); }

TNFeXmlWriter::TNo TNFeXmlWriter::GerarEntrega() { return GerarLocal(L::entrega, nfe_.Entrega); }

// Builds one autXML per authorised party, each holding a single CNPJ or CPF.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarAutXML()
{
    namespace F = L::autXML;
    TNos lista;
    for (const TautXMLCollectionItem& aut : nfe_.autXML) {
        auto e = Elemento("autXML");
        e->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, aut.CNPJCPF, true, true));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

TNFeXmlWriter::TNos TNFeXmlWriter::GerarDefensivo()
{
    namespace F = L::agropecuario;
    TNos lista;
    for (const TdefensivoCollectionItem& d : nfe_.agropecuario.defensivo) {
        auto e = Elemento("defensivo");
        e->AppendChild(Campo(F::nReceituario, d.nReceituario));
        e->AppendChild(Campo(F::CPFRespTec, d.CPFRespTec));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limiteDefensivo, lista.size());
    return lista;
}

// Holds either pesticide prescriptions or a transit guide. Prescriptions win: with one of them in
// the list the function returns early and a filled guide is not written. With neither, the result
// is null.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarAgropecuario()
{
    namespace F = L::agropecuario;
    const Tagropecuario& agro = nfe_.agropecuario;
    if (agro.defensivo.Count() > 0) {
        auto e = Elemento("agropecuario");
        Anexa(*e, GerarDefensivo());
        return e;
    }
    const TguiaTransito& guia = agro.guiaTransito;
    if (guia.tpGuia == tpgNenhum)
        return nullptr;
    auto e = Elemento("agropecuario");
    TElementoEscrito g = e->AddChild("guiaTransito");
    g->AppendChild(Campo(F::tpGuia, TpGuiaParaTexto(guia.tpGuia)));
    g->AppendChild(Campo(F::UFGuia, guia.UFGuia));
    g->AppendChild(Campo(F::serieGuia, guia.serieGuia));
    g->AppendChild(Campo(F::nGuia, guia.nGuia));
    return e;
}

} // namespace qvfiscal
