/*
 * Holds what DANFE print-outs share: the two-way link to the NF-e component, the PDF folder, and
 * helpers that turn note data into printable texts and amounts. The print operations here only
 * raise an error naming the class, so a printing class has to supply its own; the cancelled print
 * is the exception, running ImprimirDANFE with a flag set. The helpers follow the report's option
 * fields and, for the line-break mark, the linked component's configuration. ManterXProd and the
 * net value calculation are built from the smaller helpers.
 */
#include "fiscal/services/QvDFeDANFeReport.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/DescricaoNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoImpressao.h"

namespace qvfiscal {

namespace {

// Removes a single final CRLF; a lone line feed or an earlier CRLF stays.
std::string SemCRLFFinal(std::string t)
{
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0)
        t.resize(t.size() - 2);
    return t;
}

// Every occurrence of `de`, compared without case, replaced by `por`.
std::string TrocaSemCaixa(const std::string& texto, const std::string& de, const std::string& por)
{
    // An empty search text would match at every position without moving pos, and the loop would
    // never end.
    if (de.empty())
        return texto;
    // The search runs on lower-case copies while the pieces are cut from the original, so the
    // remaining text keeps its case. This relies on LowerAscii keeping the length, since positions
    // are shared.
    const std::string baixo = LowerAscii(texto);
    const std::string alvo = LowerAscii(de);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t q = baixo.find(alvo, pos);
        if (q == std::string::npos)
            break;
        out += texto.substr(pos, q - pos) + por;
        // Continues after the match, so inserted replacements are not searched again: "aXbxc" with
        // "x" replaced by "-" gives "a-b-c".
        pos = q + de.size();
    }
    return out + texto.substr(pos);
}

} // namespace

// Item positions count from 0. The item helpers use this to answer empty or 0 for a bad position.
bool TQvDFeDANFeReport::ItemValido(const TNFe& nfe, int i) { return i >= 0 && i < nfe.Det.Count(); }

TQvDFeDANFeReport::~TQvDFeDANFeReport()
{
    // A component still pointing here must not print through a freed link.
    if (FQvNFe && FQvNFe->DANFE() == this)
        FQvNFe->SetDANFE(nullptr);
}

void TQvDFeDANFeReport::SetQvNFe(TQvNFe* AQvNFe)
{
    // Ends the mutual calls between the two setters: FQvNFe is changed before the component is
    // told, so a call back with the same component stops here.
    if (AQvNFe == FQvNFe)
        return;
    TQvNFe* antigo = FQvNFe;
    FQvNFe = AQvNFe;
    // The old component is unlinked only if it still points here; it may already have another
    // report.
    if (antigo && antigo->DANFE() == this)
        antigo->SetDANFE(nullptr);
    if (FQvNFe && FQvNFe->DANFE() != this)
        FQvNFe->SetDANFE(this);
}

void TQvDFeDANFeReport::NaoImplementado(const std::string& operacao) const
{
    throw EQvNFeException(operacao + " não implementado em: " + ClassName());
}

void TQvDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TQvDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe)
{
    // The destructor clears the flag even when ImprimirDANFE throws, so a failed cancelled print
    // does not mark the next one as cancelled. It sets false, not the earlier value.
    struct Restaura {
        bool& flag;
        ~Restaura() { flag = false; }
    } restaura{FCancelada};
    FCancelada = true;
    ImprimirDANFE(ANFe);
}

void TQvDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TQvDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TQvDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*)
{
    NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TQvDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TQvDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TQvDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TQvDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*)
{
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TQvDFeDANFeReport::ImprimirCupomVerde(const std::string&, const std::string&, const TNFe*)
{
    NaoImplementado("ImprimirCupomVerde");
}

std::string TQvDFeDANFeReport::CalcularPathPDF(const std::string& aInitialPath)
{
    // Without a component or a loaded note there is no data to derive a folder from, so the
    // initial path comes back unchanged.
    if (!FQvNFe || FQvNFe->NotasFiscais().Count() == 0)
        return aInitialPath;
    // The path follows the note selected by IndexImpressaoIndividual, which must be a position in
    // the collection.
    const TNFe& nfe = FQvNFe->NotasFiscais().Items(IndexImpressaoIndividual).NFe();
    TConfiguracoesNFe& conf = FQvNFe->Configuracoes();
    // A note without a model (0) takes the component's model name; a model other than 55, 65 or 0
    // leaves the name empty.
    std::string modelo;
    if (nfe.Ide.modelo == 55)
        modelo = "NFe";
    else if (nfe.Ide.modelo == 65)
        modelo = "NFCe";
    else if (nfe.Ide.modelo == 0)
        modelo = FQvNFe->GetNomeModeloDFe();
    const std::string literal = conf.Arquivos().AdicionarLiteral ? modelo : std::string();
    // Dated folders follow the issue date or the component's clock, depending on EmissaoPathNFe.
    const TDateTime data = conf.Arquivos().EmissaoPathNFe ? nfe.Ide.dEmi : FQvNFe->Relogio().Agora();
    return conf.Arquivos().GetPath(aInitialPath, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, data, modelo);
}

std::string TQvDFeDANFeReport::CaractereQuebraDeLinha() const
{
    // The fallback mark keeps the text helpers usable on a report with no component.
    if (!FQvNFe)
        return "|";
    return FQvNFe->Configuracoes().WebServices().QuebradeLinha;
}

std::string TQvDFeDANFeReport::SeparadorDetalhamentos() { return QuebraLinhaEmDetalhamentos ? "\r\n" : " - "; }

std::string TQvDFeDANFeReport::ManterCodigo(const std::string& scEAN, const std::string& scProd)
{
    const std::string ean = Trim(scEAN);
    // "SEM GTIN" is the fixed text for a product without a barcode, so the product code is printed
    // in its place.
    if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN")
        return ean;
    return Trim(scProd);
}

std::string TQvDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant)
{
    return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TQvDFeDANFeReport::ManterUnidades(const std::string& sUCom, const std::string& sUTrib)
{
    const std::string trib = Trim(sUTrib);
    // The taxable unit goes on a second line of the same cell, also when it equals the commercial
    // one. ManterQuantidades and ManterValoresUnitarios use the same two-line form, but decide on
    // a value above zero.
    return Trim(sUCom) + (trib.empty() ? std::string() : "\r\n" + trib);
}

std::string TQvDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib)
{
    return FormatarQuantidade(dQCom, true) + (dQTrib > 0 ? "\r\n" + FormatarQuantidade(dQTrib, true) : std::string());
}

std::string TQvDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib)
{
    return FormatarValorUnitario(dVCom) + (dVTrib > 0 ? "\r\n" + FormatarValorUnitario(dVTrib) : std::string());
}

std::string TQvDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe)
{
    const std::string t = SemCRLFFinal(ANFe.InfAdic.infAdFisco);
    if (t.empty())
        return {};
    const TInfAdic& a = ANFe.InfAdic;
    const bool segue = !a.infCpl.empty() || a.obsFisco.Count() > 0 || a.procRef.Count() > 0 || a.obsCont.Count() > 0;
    const std::string q = CaractereQuebraDeLinha();
    // The mark is added only if more information follows and the text does not already end with
    // it: with "|", "ABC" becomes "ABC|" and "ABC|" stays. An empty mark counts as already
    // present.
    if (segue && !(t.size() >= q.size() && t.compare(t.size() - q.size(), q.size(), q) == 0))
        return t + q;
    return t;
}

std::string TQvDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF)
{
    if (sCNPJCPF.empty())
        return {};
    // The number must come without punctuation, because only the length decides: 14 characters are
    // labelled CNPJ, any other length CPF.
    return (Utf8Length(sCNPJCPF) == 14 ? " CNPJ: " : " CPF: ") + TextoCNPJouCPF(sCNPJCPF);
}

std::string TQvDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem)
{
    if (ExibeInforAdicProduto != infDescricao || !ItemValido(aNFE, inItem))
        return {};
    const std::string s = SeparadorDetalhamentos();
    const std::string t = TrocaSemCaixa(Trim(aNFE.Det[inItem].infAdProd), CaractereQuebraDeLinha(), s);
    // The leading separator detaches the text from the product name before it: "a|b" with mark "|"
    // and separator " - " gives " - a - b".
    return t.empty() ? std::string() : s + t;
}

std::string TQvDFeDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem)
{
    // inItem must be a valid position here; ManterXProd checks it before calling.
    const TProd& p = aNFE.Det[inItem].Prod;
    if (!ImprimeXPedNItemPed || (p.xPed.empty() && p.nItemPed.empty()))
        return {};
    // The ";" stands for the separator, so order 12, item 3 gives " - N.Pedido = 12  N.Item = 3"
    // when details stay on one line. A ";" inside the order number is replaced as well.
    return ReplaceAll(";N.Pedido = " + p.xPed + "  N.Item = " + p.nItemPed, ";", SeparadorDetalhamentos());
}

std::string TQvDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) { return ANFe.InfAdic.infCpl; }

std::string TQvDFeDANFeReport::ManterInfContr(const TNFe& ANFe)
{
    if (!ImprimeInfContr)
        return {};
    return ListaComQuebra(ANFe.InfAdic.obsCont,
                          [](const TobsContCollectionItem& o) { return o.xCampo + ": " + o.xTexto; });
}

std::string TQvDFeDANFeReport::ManterObsFisco(const TNFe& ANFe)
{
    return ListaComQuebra(ANFe.InfAdic.obsFisco,
                          [](const TobsFiscoCollectionItem& o) { return o.xCampo + ": " + o.xTexto; });
}

std::string TQvDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe)
{
    return ListaComQuebra(ANFe.InfAdic.procRef, [](const TprocRefCollectionItem& p) {
        return "PROCESSO OU ATO CONCESSÓRIO Nº: " + p.nProc + " - ORIGEM: " + IndicadorProcessoParaDescricao(p.indProc);
    });
}

std::string TQvDFeDANFeReport::ManterVprod(double dVProd, double dvDesc)
{
    // With ImprimeTotalLiquido, 10.00 less a discount of 1.50 prints as 8.50; otherwise the gross
    // 10.00 is printed.
    return TextoValorBr(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd, ",0.00");
}

std::string TQvDFeDANFeReport::ManterCst(TCRT dCRT, TCSOSNIcms dCSOSN, TCSTIcms dCST)
{
    const bool simples = dCRT == crtSimplesNacional || dCRT == crtMEI;
    // These four codes print as CST even for a Simples Nacional or MEI issuer, whose other items
    // show the CSOSN. So crtMEI with cst61 shows the CST.
    const bool monofasico = dCST == cst02 || dCST == cst15 || dCST == cst53 || dCST == cst61;
    if (!simples || monofasico)
        return legCSTIcmsParaTexto(dCST);
    return legCSOSNIcmsParaTexto(dCSOSN);
}

std::string TQvDFeDANFeReport::ManterdvTotTrib(double dvTotTrib)
{
    // Switched off, the column shows a formatted zero, not a blank.
    return TextoValorBr(ExibeTotalTributosItem ? dvTotTrib : 0.0, ",0.00");
}

std::string TQvDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem))
        return {};
    return aNFE.Det[inItem].Prod.xProd + ManterinfAdProd(aNFE, inItem) + ManterXPedNItemPed(aNFE, inItem);
}

double TQvDFeDANFeReport::CalcularValorDescontoItem(const TNFe& ANFE, int ANItem)
{
    if (!ItemValido(ANFE, ANItem))
        return 0;
    const auto& det = ANFE.Det[ANItem];
    double v = det.Prod.vDesc.toDouble();
    // Relieved ICMS counts as discount only under this option. CalcularValorDescontoTotal applies
    // the same option, so items and total are treated alike.
    if (ExibeICMSDesoneradoComoDesconto)
        v += det.Imposto.ICMS.vICMSDeson.toDouble();
    return v;
}

double TQvDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& ANFE)
{
    // Taken from the note's own totals group, not summed from the items.
    double v = ANFE.Total.ICMSTot.vDesc.toDouble();
    if (ExibeICMSDesoneradoComoDesconto)
        v += ANFE.Total.ICMSTot.vICMSDeson.toDouble();
    return v;
}

double TQvDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo)
{
    if (!ItemValido(ANFE, ANItem))
        return 0;
    const TProd& p = ANFE.Det[ANItem].Prod;
    double v = p.vProd.toDouble();
    // ATipoCalculo is a bit set, so adjustments combine: 100 less a discount of 10, plus 5 of
    // other costs, gives 95. With no flag set the gross product value is returned.
    if (ATipoCalculo & ValorLiquido(TVLDesconto))
        v -= CalcularValorDescontoItem(ANFE, ANItem);
    if (ATipoCalculo & ValorLiquido(TVLOutros))
        v += p.vOutro.toDouble();
    // Freight and insurance go together: either flag adds both amounts.
    if (ATipoCalculo & (ValorLiquido(TVLFrete) | ValorLiquido(TVLSeguros)))
        v += p.vFrete.toDouble() + p.vSeg.toDouble();
    return v;
}

} // namespace qvfiscal
