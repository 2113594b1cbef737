#pragma once
// Reads the XML of one NF-e or NFC-e (a signed NFe, or an nfeProc holding the
// NFe and its authorisation protocol) back into a TNFe. The reader is the
// inverse of the XML writer: it finds elements by name (a namespace prefix
// never hinders), reads every value through the typed content reader and
// turns codes into enumeration members with the code tables.
//
// It never clears the target: what it reads overwrites, what it does not read
// keeps its value, and the lists it appends to (Det, Ide.NFref, autXML, ...)
// grow. Callers give it a freshly created note.
//
// Codes that the layout does not list fall back to the table's default member
// (an unknown tPag reads as cash); each such fallback leaves one line in
// Avisos, so a supplier's note that was read with guesses can be shown as
// such. A few codes have exact tables and raise instead (indPag of a
// payment, tpNFDebito, tpNFCredito, tpGuia and the tax-reform codes).
//
// The text is parsed safely: a DOCTYPE is refused, no entity is expanded and
// nothing is fetched from the network (suppliers' files are untrusted).
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeLayoutItemFields.h"
#include "fiscal/nfe/NFeLayoutReformFields.h"
#include "fiscal/nfe/NFeLayoutTaxFields.h"
#include "fiscal/nfe/NFeLayoutTotalFields.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvfiscal {

class TNFeXmlReader : public TQvXmlReader {
    // The writer's layout fields name the elements read.
    using TCampoLayout = layoutnfe::TCampoLayout;
    using TGrupoLocal = layoutnfe::TGrupoLocal;
    using TGrupoPISCOFINS = layoutnfe::TGrupoPISCOFINS;
    using TGrupoPISCOFINSST = layoutnfe::TGrupoPISCOFINSST;
    using TGrupoIBSCBSItem = layoutnfe::TGrupoIBSCBSItem;

public:
    explicit TNFeXmlReader(TNFe* nfe);

    TNFe* NFe;
    // One line per code that was not in its table and fell back to the
    // table's default member: the element's tag and the code as written.
    std::vector<std::string> Avisos;

    // Reads Arquivo into NFe; true when it ends normally, every failure
    // raises (EQvException with the reader's message, the parser's
    // EQvXmlException, the conversion errors of values and codes).
    bool LerXml() override;

private:
    // Typed reads of one element of a group (null group: empty value). The
    // element is named by the writer's layout field (its tag), or by its tag
    // where the reader reads what the writer never writes. Decimals read
    // their full value whatever their places; the reader's own kind decides
    // dates and integers.
    std::string Texto(const TQvXmlNode* grupo, const char* tag) const;
    int Inteiro(const TQvXmlNode* grupo, const char* tag) const;
    Currency Moeda(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo = tcDe2) const;
    double Real(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo = tcDe2) const;
    TDateTime Data(const TQvXmlNode* grupo, const char* tag, TQvTipoCampo tipo = tcDat) const;
    std::string Texto(const TQvXmlNode* grupo, const TCampoLayout& campo) const { return Texto(grupo, campo.tag); }
    int Inteiro(const TQvXmlNode* grupo, const TCampoLayout& campo) const { return Inteiro(grupo, campo.tag); }
    Currency Moeda(const TQvXmlNode* grupo, const TCampoLayout& campo, TQvTipoCampo tipo = tcDe2) const
    {
        return Moeda(grupo, campo.tag, tipo);
    }
    double Real(const TQvXmlNode* grupo, const TCampoLayout& campo, TQvTipoCampo tipo = tcDe2) const
    {
        return Real(grupo, campo.tag, tipo);
    }
    TDateTime Data(const TQvXmlNode* grupo, const TCampoLayout& campo, TQvTipoCampo tipo = tcDat) const
    {
        return Data(grupo, campo.tag, tipo);
    }
    // A date-time with its offset, moved to the same instant in the zone the
    // writer names for the state (DataHoraLidaNoFuso).
    TDateTime DataHoraDoEstado(const TQvXmlNode* grupo, const char* tag, const std::string& uf) const;
    // A code through a conversion with an ok flag: an unlisted code gives the
    // conversion's fallback and a line in Avisos.
    template <class E> E Codigo(const TQvXmlNode* grupo, const char* tag, E (*conversao)(bool&, std::string_view));
    template <class E>
    E Codigo(const TQvXmlNode* grupo, const TCampoLayout& campo, E (*conversao)(bool&, std::string_view))
    {
        return Codigo(grupo, campo.tag, conversao);
    }
    // A code through an exact conversion, which raises for an unlisted code.
    template <class E> E CodigoExato(const TQvXmlNode* grupo, const char* tag, E (*conversao)(std::string_view)) const;
    template <class E>
    E CodigoExato(const TQvXmlNode* grupo, const TCampoLayout& campo, E (*conversao)(std::string_view)) const
    {
        return CodigoExato(grupo, campo.tag, conversao);
    }
    // A code written as a number (07 converts like 7).
    template <class E>
    E CodigoNumerico(const TQvXmlNode* grupo, const TCampoLayout& campo, E (*conversao)(bool&, std::string_view));
    void Aviso(const char* tag, const std::string& codigo, const std::string& membro);

    // Frame and header groups.
    // uf: the note's state (its zone names the receipt time), or empty.
    void LerProtNFe(const TQvXmlNode* no, const std::string& uf);
    void LerInfNFe(const TQvXmlNode* no);
    void LerIde(const TQvXmlNode* no);
    void LerNFref(const TQvXmlNode* no);
    void LerEmit(const TQvXmlNode* no);
    void LerEnderEmit(const TQvXmlNode* no);
    void LerAvulsa(const TQvXmlNode* no);
    void LerDest(const TQvXmlNode* no);
    void LerEnderDest(const TQvXmlNode* no);
    template <class Endereco> void LerEndereco(const TQvXmlNode* no, Endereco& e);
    template <class Local> void LerLocal(const TQvXmlNode* no, Local& local, const TGrupoLocal& campos);
    void LerRetirada(const TQvXmlNode* no);
    void LerEntrega(const TQvXmlNode* no);
    void LerAgropecuario(const TQvXmlNode* no);
    void LerInfNFeSupl(const TQvXmlNode* no);

    // Items and products.
    void LerDet(const TQvXmlNode* no);
    void LerProd(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerDI(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerDetExport(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerRastro(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerVeicProd(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerMed(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerArma(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerComb(TDetCollectionItem& item, const TQvXmlNode* no);

    // Item taxes, totals and the closing groups.
    void LerImposto(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerICMS(TDetCollectionItem& item, const TQvXmlNode* icms, const char* grupo);
    void LerObsItem(TDetCollectionItem& item, const TQvXmlNode* no);
    // PIS and COFINS (and their ST groups) share their shape.
    template <class T, class E>
    void LerPISCOFINS(T& alvo, const TQvXmlNode* no, const TGrupoPISCOFINS& campos, E (*cst)(bool&, std::string_view),
                      Currency T::*aliquota, Currency T::*valor);
    template <class T, class E>
    void LerPISCOFINSST(T& alvo, const TQvXmlNode* no, const TGrupoPISCOFINSST& campos, Currency T::*base,
                        Currency T::*aliquota, Currency T::*valor, E T::*indSoma,
                        E (*conversao)(bool&, std::string_view));
    void LerTotal(const TQvXmlNode* no);
    void LerTransp(const TQvXmlNode* no);
    void LerVol(const TQvXmlNode* no);
    void LerCobrPag(const TQvXmlNode* infNFe);
    void LerInfIntermed(const TQvXmlNode* no);
    void LerInfAdic(const TQvXmlNode* no);
    void LerExporta(const TQvXmlNode* no);
    void LerCompra(const TQvXmlNode* no);
    void LerCana(const TQvXmlNode* no);
    void LerInfRespTec(const TQvXmlNode* no);

    // Tax-reform groups.
    void LerGCompraGov(TgCompraGov& g, const TQvXmlNode* no);
    void LerGPagAntecipado(const TQvXmlNode* refNFe);
    void LerDFeReferenciado(TDetCollectionItem& item, const TQvXmlNode* no);
    void LerIS(TgIS& g, const TQvXmlNode* no);
    void LerIBSCBS(TIBSCBS& g, const TQvXmlNode* no);
    void LerGIBSCBS(TgIBSCBS& g, const TQvXmlNode* no);
    template <class T>
    void LerGrupoIBSCBSItem(T& g, const TQvXmlNode* no, const TGrupoIBSCBSItem& campos, double T::*aliquota,
                            double T::*valor);
    void LerGIBSUF(TgIBSUF& g, const TQvXmlNode* no);
    void LerGIBSMun(TgIBSMun& g, const TQvXmlNode* no);
    void LerGCBS(TgCBS& g, const TQvXmlNode* no);
    void LerGDif(TgDif& g, const TQvXmlNode* no);
    void LerGDevTrib(TgDevTrib& g, const TQvXmlNode* no);
    void LerGRed(TgRed& g, const TQvXmlNode* no);
    void LerGTribRegular(TgTribRegular& g, const TQvXmlNode* no);
    void LerGTribCompraGov(TgTribCompraGov& g, const TQvXmlNode* no);
    void LerGIBSCBSMono(TgIBSCBSMono& g, const TQvXmlNode* no);
    void LerGMonoPadrao(TgMonoPadrao& g, const TQvXmlNode* no);
    void LerGMonoReten(TgMonoReten& g, const TQvXmlNode* no);
    void LerGMonoRet(TgMonoRet& g, const TQvXmlNode* no);
    void LerGMonoDif(TgMonoDif& g, const TQvXmlNode* no);
    void LerGTransfCred(TgTransfCred& g, const TQvXmlNode* no);
    void LerGAjusteCompet(TgAjusteCompet& g, const TQvXmlNode* no);
    void LerGEstornoCred(TgEstornoCred& g, const TQvXmlNode* no);
    void LerGCredPresOper(TgCredPresOper& g, const TQvXmlNode* no);
    void LerGIBSCBSCredPres(TgIBSCBSCredPres& g, const TQvXmlNode* no);
    void LerGCredPresIBSZFM(TCredPresIBSZFM& g, const TQvXmlNode* no);
    void LerISTot(TISTot& g, const TQvXmlNode* no);
    void LerIBSCBSTot(TIBSCBSTot& g, const TQvXmlNode* no);
    void LerGIBSTot(TgIBSTot& g, const TQvXmlNode* no);
    void LerGIBSUFTot(TgIBSUFTot& g, const TQvXmlNode* no);
    void LerGIBSMunTot(TgIBSMunTot& g, const TQvXmlNode* no);
    void LerGCBSTot(TgCBSTot& g, const TQvXmlNode* no);
    void LerGMonoTot(TgMono& g, const TQvXmlNode* no);
    void LerGEstornoCredTot(TgEstornoCred& g, const TQvXmlNode* no);

    // The layout version of the note being read (infNFe.Versao).
    bool Desde300() const;
    bool Desde400() const;
};

// Elements of a group by name; null for a null group.
const TQvXmlNode* FilhoNFe(const TQvXmlNode* grupo, const char* tag);
TQvXmlNodeArray FilhosNFe(const TQvXmlNode* grupo, const char* tag);

// The year-month of a competence (2026-03) as the first day of that month;
// raises EQvConvertError when the text is no year-month.
TDateTime LeCompetencia(const std::string& texto);

template <class E>
E TNFeXmlReader::Codigo(const TQvXmlNode* grupo, const char* tag, E (*conversao)(bool&, std::string_view))
{
    const std::string codigo = Texto(grupo, tag);
    bool ok = true;
    const E membro = conversao(ok, codigo);
    if (!ok && !codigo.empty())
        Aviso(tag, codigo, NomeMembro(membro));
    return membro;
}

template <class E>
E TNFeXmlReader::CodigoNumerico(const TQvXmlNode* grupo, const TCampoLayout& campo,
                                E (*conversao)(bool&, std::string_view))
{
    bool ok = true;
    const E membro = conversao(ok, std::to_string(Inteiro(grupo, campo)));
    const std::string codigo = Texto(grupo, campo);
    if (!ok && !codigo.empty())
        Aviso(campo.tag, codigo, NomeMembro(membro));
    return membro;
}

template <class E>
E TNFeXmlReader::CodigoExato(const TQvXmlNode* grupo, const char* tag, E (*conversao)(std::string_view)) const
{
    return conversao(Texto(grupo, tag));
}

} // namespace qvfiscal
