// The frame of the note (access key, root, infNFe and the order of its
// groups, infNFeSupl, signature, protocol) and the header group ide with the
// referenced documents; the field helpers every group writer uses.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

// Keeps a reference, not a copy: the note must outlive the writer, and GerarXml writes the key,
// its check digit, the numeric code and the signature URI back into it.
TNFeXmlWriter::TNFeXmlWriter(TNFe& nfe) : nfe_(nfe)
{
    // The options object is made here so that callers can set it at once.
    Opcoes();
}

std::unique_ptr<TQvXmlWriterOptions> TNFeXmlWriter::CriaOpcoes() { return std::make_unique<TNFeXmlWriterOptions>(); }

// Uses the occurrence count of the layout entry; the longer overload is for a caller that must
// give another one.
TNFeXmlWriter::TNo TNFeXmlWriter::Campo(const L::TCampoLayout& c, const TQvVariant& valor)
{
    return Campo(c, valor, c.ocorrencias);
}

// Layout entries are fixed, but some types and sizes depend on the version of the note. They are
// resolved here from members that GerarXml sets, so a group writer must not call this before
// GerarXml has set them.
TNFeXmlWriter::TNo TNFeXmlWriter::Campo(const L::TCampoLayout& c, const TQvVariant& valor, std::int16_t ocorrencias)
{
    TQvTipoCampo tipo = c.tipo;
    std::int16_t max = c.max;
    switch (c.formato) {
    case L::TFormatoLayout::Fixo: break;
    case L::TFormatoLayout::Valor4ou2:
        tipo = FormatoValor4ou2;
        // Before 3.10 the value goes out as tcDe2 with a maximum of 5 in place of the one in the
        // layout entry; from 3.10 it is tcDe4 and c.max stands.
        if (!FpUsar_tcDe4)
            max = 5;
        break;
    case L::TFormatoLayout::Valor10ou4: tipo = FormatoValor10ou4; break;
    case L::TFormatoLayout::Aliq4ou2: tipo = FormatoAliq4ou2; break;
    }
    return NoTipado(tipo, c.id, c.tag, c.min, max, ocorrencias, valor, c.descricao);
}

// Takes the type and the maximum straight from the layout entry, with no version-dependent format,
// and passes an extra false that Campo leaves at its default. Only the two fields of infNFeSupl
// use it here.
TNFeXmlWriter::TNo TNFeXmlWriter::CampoBruto(const L::TCampoLayout& c, const TQvVariant& valor)
{
    return NoTipado(c.tipo, c.id, c.tag, c.min, c.max, c.ocorrencias, valor, c.descricao, false);
}

// The callers here append the field first and check it afterwards, so a doubtful value still goes
// into the note and the alert goes with it.
void TNFeXmlWriter::Alerta(const L::TCampoLayout& c, const std::string& mensagem)
{
    RegistraAlerta(c.id, c.tag, c.descricao, mensagem);
}

// A count equal to the maximum passes: with a maximum of 500, 500 items are silent and 501 give an
// alert. Nothing is cut from the list.
void TNFeXmlWriter::VerificaLimite(const L::TLimiteLayout& limite, std::size_t quantidade)
{
    if (quantidade > static_cast<std::size_t>(limite.maximo))
        RegistraAlerta(limite.id, limite.tag, limite.descricao, MsgOcorrenciasMaior + std::to_string(limite.maximo));
}

// Takes the list by value and moves each node into the parent, so a caller that passes a named
// list must move it in. An empty list adds nothing.
void TNFeXmlWriter::Anexa(TElementoEscrito& pai, TNos nos)
{
    for (auto& no : nos)
        pai.AppendChild(std::move(no));
}

// Compares doubles directly. A version assigned from the same literal, such as 3.10, matches its
// threshold; one that comes out of arithmetic may fall just below it.
bool TNFeXmlWriter::Desde(double versao) const { return nfe_.infNFe.Versao >= versao; }

std::string TNFeXmlWriter::UFDoEmitente() const { return CodigoParaUF(nfe_.Ide.cUF); }

// Relies on the ID that GerarXml puts in the model; called earlier, it uses whatever ID the note
// already holds.
std::string TNFeXmlWriter::ObterNomeArquivo() const { return OnlyNumber(nfe_.infNFe.ID) + "-nfe.xml"; }

namespace {

// Two decimals and a point, so 4 becomes "4.00" for the versao attributes.
std::string TextoVersao(double versao) { return FormatDecimal(versao, 2, '.'); }

// Not the opposite of SemAssinatura: with only DigestValue filled, both functions return false.
bool Assinada(const TSignature& s)
{
    return !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
}

bool SemAssinatura(const TSignature& s)
{
    return s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
}

} // namespace

// Builds the whole document from the model. It returns true or throws, never false; doubtful
// content shows up in the alert list, which should be read after the call because the next run
// clears it.
bool TNFeXmlWriter::GerarXml()
{
    TNFe& nfe = nfe_;
    // Reset on each run, so that a writer used twice does not carry over the state of the previous
    // note.
    FpGerarGrupoIBSCBSTot = false;
    FpGerarGrupoISTot = false;
    ListaDeAlertas().clear();

    Document().Clear();
    try {
        // Must come before any group is written, since Campo reads these members. Version 1.10
        // gives tcDe2 and tcDe4, 2.00 gives tcDe2 and tcDe10, and 3.10 gives tcDe4 and tcDe10.
        FpUsar_tcDe4 = Desde(3.10);
        FormatoValor4ou2 = FpUsar_tcDe4 ? tcDe4 : tcDe2;
        FormatoValor10ou4 = Desde(2.00) ? tcDe10 : tcDe4;

        // The key is composed from the model on every run; a numeric code of 0
        // is drawn once and written back, so later runs give the same key.
        const std::string emitente = nfe.Avulsa.CNPJ.empty() ? nfe.Emit.CNPJCPF : nfe.Avulsa.CNPJ;
        int tipoEmissao = 0;
        TryStrToInt(legTipoEmissaoParaTexto(nfe.Ide.tpEmis), tipoEmissao);
        FpChaveNFe = CompoeChaveAcesso(nfe.Ide.cUF, nfe.Ide.dEmi, emitente, nfe.Ide.serie, nfe.Ide.nNF, tipoEmissao,
                                       nfe.Ide.cNF, nfe.Ide.modelo, -1);
        nfe.infNFe.ID = "NFe" + FpChaveNFe;
        // Read back from the finished key, so that cDV and cNF in ide agree with the Id attribute.
        // This has to happen before GerarInfNFe, which writes all three.
        nfe.Ide.cDV = DigitoDaChave(nfe.infNFe.ID);
        nfe.Ide.cNF = CodigoNumericoDaChave(nfe.infNFe.ID);

        auto raizNFe = NovoElemento("NFe", NamespaceNFe);
        TElementoEscrito noNFe;
        TElementoEscrito raiz;
        // The protocol number alone decides both the nfeProc wrapper here and the protNFe group at
        // the end.
        const bool comProtocolo = !nfe.procNFe.nProt.empty();
        if (comProtocolo) {
            auto proc = NovoElemento("nfeProc", NamespaceNFe);
            proc->SetAttribute("versao", TextoVersao(nfe.infNFe.Versao));
            noNFe = proc->AppendChild(std::move(raizNFe));
            // The handle is taken before release, which empties the owning pointer. From then on
            // the document holds the tree, and noNFe and raiz only point into it.
            raiz = TElementoEscrito(proc.get());
            Document().SetRootXml(proc.release());
        } else {
            // Without a protocol, NFe is itself the root and both handles name the same element.
            noNFe = raiz = TElementoEscrito(raizNFe.get());
            Document().SetRootXml(raizNFe.release());
        }

        noNFe->AppendChild(GerarInfNFe());
        if (!nfe.infNFeSupl.qrCode.empty())
            noNFe->AppendChild(GerarInfNFeSupl());

        const TQvTagAssinatura quando = Opcoes().GerarTagAssinatura;
        // A partly filled signature counts neither as signed nor as unsigned, so of these three
        // options only taSempre writes the group for it.
        const bool assinar = quando == taSempre || (quando == taSomenteSeAssinada && Assinada(nfe.signature))
                             || (quando == taSomenteParaNaoAssinada && SemAssinatura(nfe.signature));
        if (assinar) {
            // Has to name the Id of infNFe, which is what the signature refers to, and must be set
            // before CriaNoAssinatura reads the model.
            nfe.signature.URI = "#NFe" + OnlyNumber(nfe.infNFe.ID);
            noNFe->AppendChild(CriaNoAssinatura(nfe.signature));
        }

        // Goes under the root, as a sibling of NFe and after it, not inside the note.
        if (comProtocolo)
            raiz->AppendChild(GerarProtNFe());
    } catch (...) {
        // A half-built note must not be taken for a whole one.
        Document().Clear();
        // The caller gets the original exception. The document is empty by then, but the values
        // already written back to the model remain.
        throw;
    }
    return true;
}

// The order of the calls is the order of the groups in the XML, and the schema checks it as a
// sequence; a new group must be put in at its own place.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarInfNFe()
{
    TNFe& nfe = nfe_;
    auto inf = Elemento("infNFe");
    inf->SetAttribute("Id", nfe.infNFe.ID);
    inf->SetAttribute("versao", TextoVersao(nfe.infNFe.Versao));

    inf->AppendChild(GerarIde());
    inf->AppendChild(GerarEmit());
    if (!Trim(nfe.Avulsa.CNPJ).empty())
        inf->AppendChild(GerarAvulsa());
    // The recipient is left out only for model 65 with no CNPJ or CPF, no foreign id and a UF
    // other than EX. A model 55 note always has the group.
    if (!nfe.Dest.CNPJCPF.empty() || !nfe.Dest.idEstrangeiro.empty() || nfe.Dest.EnderDest.UF == "EX"
        || nfe.Ide.modelo != 65)
        inf->AppendChild(GerarDest());
    // The street decides whether the group exists: without xLgr, other address data in Retirada is
    // not written. Entrega follows the same rule.
    if (!Trim(nfe.Retirada.xLgr).empty())
        inf->AppendChild(GerarRetirada());
    if (!Trim(nfe.Entrega.xLgr).empty())
        inf->AppendChild(GerarEntrega());
    Anexa(*inf, GerarAutXML());
    Anexa(*inf, GerarDet());
    inf->AppendChild(GerarTotal());
    inf->AppendChild(GerarTransp());
    inf->AppendChild(GerarCobr());
    // Version 3.10 writes payments for model 65 but not for 55; from 4.00 on every model has them.
    if ((Desde(3.00) && nfe.Ide.modelo != 55) || Desde(4.00)) {
        TNos pagamentos;
        GerarPag(pagamentos);
        // From 4.00 only the first node of the list goes in, and the emptiness check protects
        // front(). Earlier versions take every node as its own child of infNFe.
        if (Desde(4.00)) {
            if (!pagamentos.empty())
                inf->AppendChild(std::move(pagamentos.front()));
        } else {
            Anexa(*inf, std::move(pagamentos));
        }
    }
    inf->AppendChild(GerarInfIntermed());
    inf->AppendChild(GerarInfAdic());
    inf->AppendChild(GerarExporta());
    inf->AppendChild(GerarCompra());
    inf->AppendChild(GerarCana());
    if (Desde(4.00))
        inf->AppendChild(GerarInfRespTec());
    inf->AppendChild(GerarAgropecuario());
    return inf;
}

// Relies on GerarXml having already put cNF and cDV in the model. As in GerarInfNFe, the order of
// the calls is the order of the fields.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarIde()
{
    namespace F = L::ide;
    TIde& ide = nfe_.Ide;
    // The state code goes along with each date that carries a time zone.
    const std::string uf = std::to_string(ide.cUF);
    auto e = Elemento("ide");

    e->AppendChild(Campo(F::cUF, ide.cUF));
    if (!CodigoUFValido(ide.cUF))
        Alerta(F::cUF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::cNF, ide.cNF));
    e->AppendChild(Campo(F::natOp, ide.natOp));
    if (!Desde(4.00))
        e->AppendChild(Campo(F::indPag, IndicadorPagamentoParaTextoIndexado(ide.indPag)));
    e->AppendChild(Campo(F::mod, ide.modelo));
    e->AppendChild(Campo(F::serie, ide.serie));
    e->AppendChild(Campo(F::nNF, ide.nNF));
    // From 3.00 date and time share one field with the offset, and the exit is written only for
    // model 55 with a date. Before that, dates go alone, and the exit time is added only when
    // there is an exit date.
    if (Desde(3.00)) {
        e->AppendChild(Campo(F::dhEmi, DataHoraComTimeZone(ide.dEmi, uf)));
        if (ide.modelo == 55 && ide.dSaiEnt != 0)
            e->AppendChild(Campo(F::dhSaiEnt, DataHoraComTimeZone(ide.dSaiEnt, uf)));
    } else {
        e->AppendChild(Campo(F::dEmi, Data(ide.dEmi)));
        e->AppendChild(Campo(F::dSaiEnt, Data(ide.dSaiEnt)));
        if (ide.dSaiEnt > 0)
            e->AppendChild(Campo(F::hSaiEnt, Data(ide.hSaiEnt)));
    }
    e->AppendChild(Campo(F::dPrevEntrega, Data(ide.dPrevEntrega)));
    e->AppendChild(Campo(F::tpNF, TipoNFeParaTexto(ide.tpNF)));
    if (Desde(3.00))
        e->AppendChild(Campo(F::idDest, DestinoOperacaoParaTexto(ide.idDest)));
    e->AppendChild(Campo(F::cMunFG, ide.cMunFG));
    if (!CodigoMunicipioValido(ide.cMunFG))
        Alerta(F::cMunFG, MsgConteudoInvalido);
    // Zero means not informed: neither the field nor an alert.
    if (ide.cMunFGIBS > 0) {
        e->AppendChild(Campo(F::cMunFGIBS, ide.cMunFGIBS));
        if (!CodigoMunicipioValido(ide.cMunFGIBS))
            Alerta(F::cMunFGIBS, MsgConteudoInvalido);
    }
    // The references change place with the version: here before 3.00, after the contingency data
    // from 3.00 on. The two conditions exclude each other, so GerarNFref runs once and its alerts
    // are not doubled.
    if (!Desde(3.00))
        Anexa(*e, GerarNFref());
    e->AppendChild(Campo(F::tpImp, TipoImpressaoParaTexto(ide.tpImp)));
    e->AppendChild(Campo(F::tpEmis, legTipoEmissaoParaTexto(ide.tpEmis)));
    e->AppendChild(Campo(F::cDV, ide.cDV));
    e->AppendChild(Campo(F::tpAmb, legTipoAmbienteParaTexto(ide.tpAmb)));
    e->AppendChild(Campo(F::finNFe, FinalidadeNFeParaTexto(ide.finNFe)));
    if (Desde(4.00) && ide.finNFe == fnDebito)
        e->AppendChild(Campo(F::tpNFDebito, TpNFDebitoParaTexto(ide.tpNFDebito)));
    if (Desde(4.00) && ide.finNFe == fnCredito)
        e->AppendChild(Campo(F::tpNFCredito, TpNFCreditoParaTexto(ide.tpNFCredito)));
    if (Desde(3.00)) {
        e->AppendChild(Campo(F::indFinal, ConsumidorFinalParaTexto(ide.indFinal)));
        e->AppendChild(Campo(F::indPres, PresencaCompradorParaTexto(ide.indPres)));
    }
    if (Desde(4.00))
        e->AppendChild(Campo(F::indIntermed, IndIntermedParaTexto(ide.indIntermed)));
    e->AppendChild(Campo(F::procEmi, ProcessoEmissaoParaTexto(ide.procEmi)));
    e->AppendChild(Campo(F::verProc, ide.verProc));
    // Either value brings in both fields, so a justification without a date still sends dhCont
    // through the field helper instead of dropping it silently.
    if (ide.dhCont > 0 || !ide.xJust.empty()) {
        if (Desde(3.00))
            e->AppendChild(Campo(F::dhCont, DataHoraComTimeZone(ide.dhCont, uf)));
        else
            e->AppendChild(Campo(F::dhContSemFuso, FormatIsoDateTime(ide.dhCont)));
        e->AppendChild(Campo(F::xJust, ide.xJust));
    }
    if (Desde(3.00))
        Anexa(*e, GerarNFref());
    e->AppendChild(GerarGCompraGov());
    e->AppendChild(GerarGPagAntecipado());
    return e;
}

// Returns one NFref element per item, in model order. A kind of document counts as present by its
// own number or key: nNF above zero, or a non-empty refCTe or nCOO.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarNFref()
{
    TNos lista;
    for (const TNFrefCollectionItem& ref : nfe_.Ide.NFref) {
        auto e = Elemento("NFref");
        if (!ref.refNFe.empty() || !ref.refNFeSig.empty())
            e->AppendChild(GerarRefNFe(ref));
        if (ref.RefNF.nNF > 0) {
            namespace F = L::refNF;
            const TRefNF& nf = ref.RefNF;
            TElementoEscrito g = e->AddChild("refNF");
            g->AppendChild(Campo(F::cUF, nf.cUF));
            if (!CodigoUFValido(nf.cUF))
                Alerta(F::cUF, MsgConteudoInvalido);
            g->AppendChild(Campo(F::AAMM, nf.AAMM));
            if (!AnoMesAAMMValido(nf.AAMM))
                Alerta(F::AAMM, MsgPeriodoInvalido);
            g->AppendChild(CriaNoCNPJ(F::idCNPJ, nf.CNPJ, 1058, true));
            g->AppendChild(Campo(F::mod, nf.modelo));
            // Which models are accepted depends on the version of the note being written, not only
            // on the referenced document.
            if (!ModeloNFRefValido(nf.modelo, nfe_.infNFe.Versao))
                Alerta(F::mod, MsgModeloInvalido);
            g->AppendChild(Campo(F::serie, nf.serie));
            g->AppendChild(Campo(F::nNF, nf.nNF));
        }
        if (ref.RefNFP.nNF > 0) {
            namespace F = L::refNFP;
            const TRefNFP& nfp = ref.RefNFP;
            TElementoEscrito g = e->AddChild("refNFP");
            g->AppendChild(Campo(F::cUF, nfp.cUF));
            if (!CodigoUFValido(nfp.cUF))
                Alerta(F::cUF, MsgConteudoInvalido);
            g->AppendChild(Campo(F::AAMM, nfp.AAMM));
            if (!AnoMesAAMMValido(nfp.AAMM))
                Alerta(F::AAMM, MsgPeriodoInvalido);
            // Both layout ids are passed because the producer may be identified by either a CNPJ
            // or a CPF.
            g->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, nfp.CNPJCPF, true, true));
            g->AppendChild(Campo(F::IE, nfp.IE));
            g->AppendChild(Campo(F::mod, nfp.modelo));
            g->AppendChild(Campo(F::serie, nfp.serie));
            g->AppendChild(Campo(F::nNF, nfp.nNF));
        }
        if (!ref.refCTe.empty()) {
            e->AppendChild(Campo(L::NFref::refCTe, OnlyNumber(ref.refCTe)));
            if (!ChaveAcessoValida(ref.refCTe))
                Alerta(L::NFref::refCTe, MsgConteudoInvalido);
        }
        if (!ref.RefECF.nCOO.empty()) {
            namespace F = L::refECF;
            TElementoEscrito g = e->AddChild("refECF");
            g->AppendChild(Campo(F::mod, ModeloECFParaTexto(ref.RefECF.modelo)));
            g->AppendChild(Campo(F::nECF, ref.RefECF.nECF));
            g->AppendChild(Campo(F::nCOO, ref.RefECF.nCOO));
        }
        lista.push_back(std::move(e));
    }
    // Checked once, after the loop; references above the limit stay in the list and only raise an
    // alert.
    VerificaLimite(L::NFref::limite, lista.size());
    return lista;
}

// The caller makes sure that one of the two keys is filled. When both are, refNFe wins and
// refNFeSig is ignored; only refNFe is checked as an access key.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarRefNFe(const TNFrefCollectionItem& ref)
{
    if (ref.refNFe.empty())
        return Campo(L::NFref::refNFeSig, OnlyNumber(ref.refNFeSig));
    auto no = Campo(L::NFref::refNFe, OnlyNumber(ref.refNFe));
    if (!ChaveAcessoValida(ref.refNFe))
        Alerta(L::NFref::refNFe, MsgConteudoInvalido);
    return no;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarInfNFeSupl()
{
    namespace F = L::infNFeSupl;
    const TinfNFeSupl& supl = nfe_.infNFeSupl;
    auto e = Elemento("infNFeSupl");
    // A QR code without parameters in the query goes as a CDATA section.
    const std::string qr =
        supl.qrCode.find("?p=") == std::string::npos ? "<![CDATA[" + supl.qrCode + "]]>" : supl.qrCode;
    // The CDATA marks are markup rather than text, so the value goes through CampoBruto and not
    // Campo.
    e->AppendChild(CampoBruto(F::qrCode, qr));
    if (Desde(4.00))
        e->AppendChild(CampoBruto(F::urlChave, supl.urlChave));
    return e;
}

namespace {

// Looks only at direct children, skips text and other non-element nodes, and compares the name
// without its namespace. A null parent gives null, so calls can be chained without a check in
// between.
xmlNodePtr FilhoChamado(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome))
            return n;
    return nullptr;
}

} // namespace

// Adds the group to a document already built, for a QR code filled in after GerarXml. It does not
// look for an existing infNFeSupl, so call it once, and only if GerarXml ran with an empty qrCode.
// The returned node belongs to the document and must not be freed by the caller.
xmlNodePtr TNFeXmlWriter::AcrescentarInfNFeSupl()
{
    xmlNodePtr raiz = xmlDocGetRootElement(Document().xmlDocInternal());
    // NFe is either the root or a child of nfeProc. An empty document leaves this null, and the
    // search for infNFe then ends in the exception below.
    xmlNodePtr noNFe = raiz && xmlStrEqual(raiz->name, BAD_CAST "nfeProc") ? FilhoChamado(raiz, "NFe") : raiz;
    xmlNodePtr inf = FilhoChamado(noNFe, "infNFe");
    if (!inf)
        throw EQvXmlException("infNFe não encontrado no documento gerado");
    TNo supl = GerarInfNFeSupl();
    xmlNodePtr no = supl.get();
    // Inserted right after infNFe, so the group comes before a signature that is already there.
    if (!xmlAddNextSibling(inf, no))
        throw EQvXmlException("Erro ao adicionar nó");
    // Ownership is given up only once the node is linked; if the insertion fails, supl still frees
    // it.
    supl.release();
    return no;
}

// Copies the protocol data with plain SetContent, not through Campo, so no layout entry applies
// and these fields raise no layout alerts.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarProtNFe()
{
    const TProcNFe& proc = nfe_.procNFe;
    auto e = Elemento("protNFe");
    e->SetAttribute("versao", TextoVersao(nfe_.infNFe.Versao));
    TElementoEscrito inf = e->AddChild("infProt");
    auto texto = [&](const char* tag, const std::string& valor) { inf->AddChild(tag)->SetContent(valor); };
    texto("tpAmb", legTipoAmbienteParaTexto(proc.tpAmb));
    texto("verAplic", proc.verAplic);
    texto("chNFe", proc.chNFe);
    // The offset starts at 3.10 here, while the dates in ide have it from 3.00: a 3.00 note has it
    // in dhEmi but not in dhRecbto.
    texto("dhRecbto", Desde(3.10) ? DataHoraComTimeZone(proc.dhRecbto, std::to_string(nfe_.Ide.cUF))
                                  : FormatIsoDateTime(proc.dhRecbto));
    texto("nProt", proc.nProt);
    texto("digVal", proc.digVal);
    texto("cStat", std::to_string(proc.cStat));
    texto("xMotivo", proc.xMotivo);
    return e;
}

} // namespace qvfiscal
