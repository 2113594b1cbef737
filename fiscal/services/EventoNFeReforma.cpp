// The detEvento content of the tax-reform (IBS/CBS) events: credits,
// consumption, losses and acceptances reported item by item.
#include "fiscal/services/EventoNFe.h"

namespace qvfiscal {

namespace {

// Shared by the item lists of the reform types. The lambda itens writes the excess items too and
// only reports them.
constexpr int kMaximoItens = 990;

} // namespace

// Writes the author fields, then the part that belongs to the type. The lambdas below hold the
// shapes the types share, an item element, the IBS/CBS pair and the stock group, and the cases
// supply lists, tags and field ids. The author has to come first, as nodes are only appended.
bool TEventoNFe::GerarDetReforma(TQvXmlNode& det, const TInfEvento& ev)
{
    if (!EhEventoReformaTributaria(ev.tpEvento))
        return false;
    const TDetEvento& d = ev.detEvento;

    // Every type starts with the author; the acquirer's events number the
    // first two fields HP, the supplier's P.
    const bool idsHP = ev.tpEvento == tePagIntegLibCredPresAdq
                       || (ev.tpEvento >= teSolicApropCredPres && ev.tpEvento <= teSolicApropCredBensServicos);
    // The range test behind idsHP relies on the order in which TQvTipoEvento declares its values:
    // a type inserted between teSolicApropCredPres and teSolicApropCredBensServicos takes the HP
    // ids without further notice. Only the first two fields follow it; verAplic is P22 for both
    // groups.
    Campo(det, tcInt, idsHP ? "HP20" : "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
    Campo(det, tcStr, idsHP ? "HP21" : "P21", "tpAutor", 1, 1, 1, TipoAutorParaTexto(d.tpAutor));
    Campo(det, tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);

    // One element per item of the list, carrying the attribute nItem; the
    // count alert when the list is over the maximum.
    auto itens = [&](const auto& lista, const char* tag, auto escreveItem) {
        for (const auto& i : lista) {
            auto e = CriaElemento(tag);
            // The number is the one stored in the item, not its place in the list: entries with
            // nItem 2 and 5 go out as 2 and 5. An empty list writes no element and raises no
            // alert.
            e->SetAttribute("nItem", std::to_string(i.nItem));
            // The callback fills the element while it is still owned here; it passes to det on the
            // next statement.
            escreveItem(*e, i);
            det.AppendChild(std::move(e));
        }
        AlertaOcorrencias(tag, lista.Count(), kMaximoItens);
    };
    // Both amounts are written as required, even when zero, and IBS comes before CBS.
    auto valores = [&](TQvXmlNode& e, const char* idIBS, const char* idCBS, double vIBS, double vCBS) {
        Campo(e, tcDe2, idIBS, "vIBS", 1, 15, 1, vIBS);
        Campo(e, tcDe2, idCBS, "vCBS", 1, 15, 1, vCBS);
    };
    // gControleEstoque with a quantity and its unit.
    auto estoque = [&](TQvXmlNode& e, const char* idQ, const char* tagQ, double q, const char* idU, const char* tagU,
                       const std::string& u, int maxQ = 15) {
        auto g = CriaElemento("gControleEstoque");
        Campo(*g, tcDe4, idQ, tagQ, 1, maxQ, 1, q);
        Campo(*g, tcStr, idU, tagU, 1, 6, 1, u);
        // The group belongs to e after this; the returned pointer lets a caller add fields to it,
        // as the supplier's loss event does.
        return e.AppendChild(std::move(g));
    };

    switch (ev.tpEvento) {
    // The indicator is the constant "1", with no field of detEvento behind it.
    case tePagIntegLibCredPresAdq: Campo(det, tcStr, "P23", "indQuitacao", 1, 1, 1, "1"); break;
    case teImporALCZFM:
        itens(d.gConsumoZFM, "gConsumo", [&](TQvXmlNode& e, const TgConsumoZFMCollectionItem& i) {
            valores(e, "P25", "P26", i.vIBS, i.vCBS);
            estoque(e, "P28", "qtde", i.gControleEstoque.qtde, "P29", "unidade", i.gControleEstoque.unidade);
        });
        break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
        itens(d.gPerecimentoForn, "gPerecimento", [&](TQvXmlNode& e, const TgPerecimentoFornCollectionItem& i) {
            valores(e, "P25", "P26", i.vIBS, i.vCBS);
            const auto& g = i.gControleEstoque;
            // The amounts appear twice in this event: those of the item directly in gPerecimento,
            // and those of the stock group, taken from gControleEstoque, inside it. The acquirer's
            // loss event has only the first pair.
            TQvXmlNode* est = estoque(e, "P28", "qPerecimento", g.qPerecimento, "P29", "uPerecimento", g.uPerecimento);
            Campo(*est, tcDe2, "P31", "vIBS", 1, 15, 1, g.vIBS);
            Campo(*est, tcDe2, "P32", "vCBS", 1, 15, 1, g.vCBS);
        });
        break;
    case teFornecNaoRealizPagAntec:
        itens(d.gItemNaoFornecido, "gItemNaoFornecido", [&](TQvXmlNode& e, const TgItemNaoFornecidoCollectionItem& i) {
            // The ids are P24 and P25 here, not P25 and P26 as in the other supplier events with
            // this pair. The quantity also has its own maximum, 14 instead of the default 15.
            valores(e, "P24", "P25", i.vIBS, i.vCBS);
            estoque(e, "P28", "qNaoFornecida", i.gControleEstoque.qNaoFornecida, "P29", "uNaoFornecida",
                    i.gControleEstoque.uNaoFornecida, 14);
        });
        break;
    case teSolicApropCredPres:
        itens(d.gCredPres, "gCredPres", [&](TQvXmlNode& e, const TgCredPresCollectionItem& i) {
            Campo(e, tcDe2, "HP22", "vBC", 1, 15, 1, i.vBC);
            for (const auto& [tag, g] :
                 {std::pair<const char*, const TgIBSgCBS*>{"gIBS", &i.gIBS}, {"gCBS", &i.gCBS}}) {
                // A credit without a classification is skipped whole, so an item may carry gIBS,
                // gCBS, both or just vBC. The pointers refer to the item being visited and are not
                // kept after the loop.
                if (g->cCredPres == cpNenhum)
                    continue;
                auto grupo = CriaElemento(tag);
                Campo(*grupo, tcStr, "HP27", "cCredPres", 2, 2, 1, cCredPresParaTexto(g->cCredPres),
                      "Código de Classificação do Crédito Presumido");
                Campo(*grupo, tcDe2, "HP28", "pCredPres", 1, 7, 1, g->pCredPres);
                Campo(*grupo, tcDe2, "HP29", "vCredPres", 1, 15, 1, g->vCredPres);
                e.AppendChild(std::move(grupo));
            }
        });
        break;
    case teDestItemConsPessoal:
        itens(d.gConsumo, "gConsumo", [&](TQvXmlNode& e, const TgConsumoCollectionItem& i) {
            valores(e, "HP25", "HP26", i.vIBS, i.vCBS);
            estoque(e, "HP28", "qConsumo", i.gControleEstoque.qConsumo, "HP29", "uConsumo",
                    i.gControleEstoque.uConsumo);
            // The reference to the document goes after the stock group, as the last child of the
            // item.
            auto ref = CriaElemento("DFeReferenciado");
            Campo(*ref, tcStr, "HP31", "chaveAcesso", 1, 44, 1, i.DFeReferenciado.chaveAcesso);
            // The authority's schema names the referenced item nItemDFeRef.
            Campo(*ref, tcInt, "HP32", "nItemDFeRef", 1, 3, 1, i.DFeReferenciado.nItem);
            e.AppendChild(std::move(ref));
        });
        break;
    case tePerecPerdaRouboFurtoTranspContratAqu:
        itens(d.gPerecimento, "gPerecimento", [&](TQvXmlNode& e, const TgPerecimentoCollectionItem& i) {
            valores(e, "HP25", "HP26", i.vIBS, i.vCBS);
            estoque(e, "HP28", "qPerecimento", i.gControleEstoque.qPerecimento, "HP29", "uPerecimento",
                    i.gControleEstoque.uPerecimento);
        });
        break;
    case teAceiteDebitoApuracaoNotaCredito:
        // The numeric value of the enumerator goes into the document, so renumbering the
        // enumeration would change what is sent. The succession types below write the same field
        // as text instead.
        Campo(det, tcInt, "P23", "indAceitacao", 1, 2, 1, static_cast<int>(d.indAceitacao));
        break;
    case teImobilizacaoItem:
        itens(d.gImobilizacao, "gImobilizacao", [&](TQvXmlNode& e, const TgImobilizacaoCollectionItem& i) {
            valores(e, "HP25", "HP26", i.vIBS, i.vCBS);
            estoque(e, "HP28", "qImobilizado", i.gControleEstoque.qImobilizado, "HP29", "uImobilizado",
                    i.gControleEstoque.uImobilizado);
        });
        break;
    case teSolicApropCredCombustivel:
        itens(d.gConsumoComb, "gConsumoComb", [&](TQvXmlNode& e, const TgConsumoCombCollectionItem& i) {
            valores(e, "HP25", "HP26", i.vIBS, i.vCBS);
            estoque(e, "HP28", "qComb", i.gControleEstoque.qComb, "HP29", "uComb", i.gControleEstoque.uComb);
        });
        break;
    case teSolicApropCredBensServicos:
        // The only item list here without a stock group besides the presumed credit: it carries
        // just the two credit amounts.
        itens(d.gCredito, "gCredito", [&](TQvXmlNode& e, const TgCreditoCollectionItem& i) {
            Campo(e, tcDe2, "HP25", "vCredIBS", 1, 15, 1, i.vCredIBS);
            Campo(e, tcDe2, "HP26", "vCredCBS", 1, 15, 1, i.vCredCBS);
        });
        break;
    case teManifPedTransfCredIBSSucessao:
    // Both transfer types share one layout; the tax concerned is told by the event type alone.
    case teManifPedTransfCredCBSSucessao:
        Campo(det, tcStr, "P23", "indAceitacao", 8, 8, 1, IndAceitacaoParaTexto(d.indAceitacao));
        break;
    // A reform type without a case goes out with the author fields only, and the result is still
    // true.
    default: break;
    }
    return true;
}

} // namespace qvfiscal
