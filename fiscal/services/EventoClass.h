#pragma once
// The event model: one event about an issued NF-e or NFC-e (cancellation,
// correction letter, recipient manifestation, EPEC, delivery proof, tax-reform
// events...) with its details, the authority's answer to it, and the lists
// that hold them. Plain value types in the shape of the layout: copying an
// event copies everything below it. TEventoNFe (EventoNFe.h) writes and reads
// them; TRetEventoNFe (RetEventoNFe.h) reads the authority's answers.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/Signature.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/ModelFields.h"
#include "fiscal/nfe/NFe.h"

#include <cstdint>
#include <string>

namespace qvfiscal {

class EventoException : public EQvException {
public:
    using EQvException::EQvException;
};

// The fixed condition-of-use text of every correction letter (525
// characters, plain ASCII as the layout requires).
extern const std::string CondicaoDeUsoCCe;

// The thirteen tax-reform (IBS/CBS) event types.
bool EhEventoReformaTributaria(TQvTipoEvento tipo);

// Recipient of an EPEC registration.
#define QV_CAMPOS_TDestinatario(X) X(S, UF) X(S, CNPJCPF) X(S, idEstrangeiro) X(S, IE)
QV_MODELO(TDestinatario, QV_CAMPOS_TDestinatario)

// One item of a prorogation request.
#define QV_CAMPOS_TitemPedidoCollectionItem(X) X(C, qtdeItem) X(I, numItem)
QV_MODELO(TitemPedidoCollectionItem, QV_CAMPOS_TitemPedidoCollectionItem)
using TitemPedidoCollection = OwningList<TitemPedidoCollectionItem>;

// One payment of a financial reconciliation. indPag and tBand start as "not
// informed" (no element).
// clang-format off
#define QV_CAMPOS_TdetPagCollectionItem(X) \
    X(E, indPag, TIndicadorPagamento, ipNenhum) \
    X(E, tPag, TFormaPagamento) \
    X(S, xPag) \
    X(C, vPag) \
    X(DT, dPag) \
    X(S, CNPJPag) \
    X(S, UFPag) \
    X(S, CNPJIF) \
    X(E, tBand, TBandeiraCartao, bcNaoInformado) \
    X(S, cAut) \
    X(S, CNPJReceb) \
    X(S, UFReceb)
// clang-format on
QV_MODELO(TdetPagCollectionItem, QV_CAMPOS_TdetPagCollectionItem)
using TdetPagCollection = OwningList<TdetPagCollectionItem>;

// --- Tax-reform (IBS/CBS) item groups.
#define QV_CAMPOS_TgIBSgCBS(X) X(E, cCredPres, TcCredPres) X(D, pCredPres) X(D, vCredPres)
QV_MODELO(TgIBSgCBS, QV_CAMPOS_TgIBSgCBS)

#define QV_CAMPOS_TgCredPresCollectionItem(X) X(I, nItem) X(D, vBC) X(O, gIBS, TgIBSgCBS) X(O, gCBS, TgIBSgCBS)
QV_MODELO(TgCredPresCollectionItem, QV_CAMPOS_TgCredPresCollectionItem)
using TgCredPresCollection = OwningList<TgCredPresCollectionItem>;

#define QV_CAMPOS_TgControleEstoque(X) X(D, qConsumo) X(S, uConsumo)
QV_MODELO(TgControleEstoque, QV_CAMPOS_TgControleEstoque)
// clang-format off
#define QV_CAMPOS_TgConsumoCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoque) \
    X(O, DFeReferenciado, TDFeReferenciado)
// clang-format on
QV_MODELO(TgConsumoCollectionItem, QV_CAMPOS_TgConsumoCollectionItem)
using TgConsumoCollection = OwningList<TgConsumoCollectionItem>;

#define QV_CAMPOS_TgControleEstoquePerecimento(X) X(D, qPerecimento) X(S, uPerecimento)
QV_MODELO(TgControleEstoquePerecimento, QV_CAMPOS_TgControleEstoquePerecimento)
// clang-format off
#define QV_CAMPOS_TgPerecimentoCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoquePerecimento)
// clang-format on
QV_MODELO(TgPerecimentoCollectionItem, QV_CAMPOS_TgPerecimentoCollectionItem)
using TgPerecimentoCollection = OwningList<TgPerecimentoCollectionItem>;

#define QV_CAMPOS_TgControleEstoqueImobilizacao(X) X(D, qImobilizado) X(S, uImobilizado)
QV_MODELO(TgControleEstoqueImobilizacao, QV_CAMPOS_TgControleEstoqueImobilizacao)
// clang-format off
#define QV_CAMPOS_TgImobilizacaoCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoqueImobilizacao)
// clang-format on
QV_MODELO(TgImobilizacaoCollectionItem, QV_CAMPOS_TgImobilizacaoCollectionItem)
using TgImobilizacaoCollection = OwningList<TgImobilizacaoCollectionItem>;

#define QV_CAMPOS_TgControleEstoqueComb(X) X(D, qComb) X(S, uComb)
QV_MODELO(TgControleEstoqueComb, QV_CAMPOS_TgControleEstoqueComb)
// clang-format off
#define QV_CAMPOS_TgConsumoCombCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoqueComb)
// clang-format on
QV_MODELO(TgConsumoCombCollectionItem, QV_CAMPOS_TgConsumoCombCollectionItem)
using TgConsumoCombCollection = OwningList<TgConsumoCombCollectionItem>;

#define QV_CAMPOS_TgCreditoCollectionItem(X) X(I, nItem) X(D, vCredIBS) X(D, vCredCBS)
QV_MODELO(TgCreditoCollectionItem, QV_CAMPOS_TgCreditoCollectionItem)
using TgCreditoCollection = OwningList<TgCreditoCollectionItem>;

#define QV_CAMPOS_TgControleEstoqueZFM(X) X(D, qtde) X(S, unidade)
QV_MODELO(TgControleEstoqueZFM, QV_CAMPOS_TgControleEstoqueZFM)
// clang-format off
#define QV_CAMPOS_TgConsumoZFMCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoqueZFM)
// clang-format on
QV_MODELO(TgConsumoZFMCollectionItem, QV_CAMPOS_TgConsumoZFMCollectionItem)
using TgConsumoZFMCollection = OwningList<TgConsumoZFMCollectionItem>;

#define QV_CAMPOS_TgControleEstoquePerecimentoForn(X) X(D, qPerecimento) X(S, uPerecimento) X(D, vCBS) X(D, vIBS)
QV_MODELO(TgControleEstoquePerecimentoForn, QV_CAMPOS_TgControleEstoquePerecimentoForn)
// clang-format off
#define QV_CAMPOS_TgPerecimentoFornCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoquePerecimentoForn)
// clang-format on
QV_MODELO(TgPerecimentoFornCollectionItem, QV_CAMPOS_TgPerecimentoFornCollectionItem)
using TgPerecimentoFornCollection = OwningList<TgPerecimentoFornCollectionItem>;

#define QV_CAMPOS_TgControleEstoqueItemNaoFornecido(X) X(D, qNaoFornecida) X(S, uNaoFornecida)
QV_MODELO(TgControleEstoqueItemNaoFornecido, QV_CAMPOS_TgControleEstoqueItemNaoFornecido)
// clang-format off
#define QV_CAMPOS_TgItemNaoFornecidoCollectionItem(X) \
    X(I, nItem) \
    X(D, vIBS) \
    X(D, vCBS) \
    X(O, gControleEstoque, TgControleEstoqueItemNaoFornecido)
// clang-format on
QV_MODELO(TgItemNaoFornecidoCollectionItem, QV_CAMPOS_TgItemNaoFornecidoCollectionItem)
using TgItemNaoFornecidoCollection = OwningList<TgItemNaoFornecidoCollectionItem>;

// <detEvento>: the details of an event; each event type uses its own fields.
// The parties allowed to download the note (autXML) use the note model's
// list, whose items hold the same single CNPJCPF text.
// clang-format off
#define QV_CAMPOS_TDetEvento(X) \
    X(S, versao) \
    X(S, descEvento) \
    X(S, xCorrecao) \
    X(S, xCondUso) \
    X(S, nProt) \
    X(S, xJust) \
    X(I, cOrgaoAutor) \
    X(E, tpAutor, TTipoAutor) \
    X(S, verAplic) \
    X(DT, dhEmi) \
    X(E, tpNF, TTipoNFe) \
    X(S, IE) \
    X(O, dest, TDestinatario) \
    X(C, vNF) \
    X(C, vICMS) \
    X(C, vST) \
    X(L, itemPedido, TitemPedidoCollection) \
    X(S, idPedidoCancelado) \
    X(S, chNFeRef) \
    X(DT, dhEntrega) \
    X(S, nDoc) \
    X(S, xNome) \
    X(D, latGPS) \
    X(D, longGPS) \
    X(S, hashComprovante) \
    X(DT, dhHashComprovante) \
    X(S, nProtEvento) \
    X(L, autXML, TautXMLCollection) \
    X(E, tpAutorizacao, TAutorizacao) \
    X(DT, dhTentativaEntrega) \
    X(I, nTentativa) \
    X(E, tpMotivo, TtpMotivo) \
    X(S, xJustMotivo) \
    X(S, hashTentativaEntrega) \
    X(DT, dhHashTentativaEntrega) \
    X(S, UF) \
    X(L, detPag, TdetPagCollection) \
    X(S, tpEventoAut) \
    X(L, gCredPres, TgCredPresCollection) \
    X(L, gConsumo, TgConsumoCollection) \
    X(L, gPerecimento, TgPerecimentoCollection) \
    X(L, gImobilizacao, TgImobilizacaoCollection) \
    X(L, gConsumoComb, TgConsumoCombCollection) \
    X(L, gCredito, TgCreditoCollection) \
    X(E, indAceitacao, TIndAceitacao) \
    X(L, gConsumoZFM, TgConsumoZFMCollection) \
    X(L, gPerecimentoForn, TgPerecimentoFornCollection) \
    X(L, gItemNaoFornecido, TgItemNaoFornecidoCollection) \
    X(DT, dPrevEntrega)
// clang-format on
QV_MODELO(TDetEvento, QV_CAMPOS_TDetEvento,
          // The accessor of xCondUso: an empty text stores the correction
          // letter's condition of use instead. Writing the field directly
          // stores it as it is.
          void SetxCondUso(const std::string& valor);)

// <infEvento>: one event. cOrgao reads as the stored code or, when that is 0,
// as the state code at the head of the key.
class TInfEvento {
public:
    std::string id;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    std::string chNFe;
    TDateTime dhEvento = 0;
    TQvTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    int cOrgao() const;
    void SetcOrgao(int valor) { FcOrgao = valor; }

    // Plain description written in descEvento; empty for a type without one.
    std::string DescEvento() const;
    // Six-digit code of tpEvento.
    std::string TipoEvento() const;
    // Printable description of any event type ("Não Definido" outside the
    // table).
    static std::string DescricaoTipoEvento(TQvTipoEvento TipoEvento);

    bool operator==(const TInfEvento&) const = default;

private:
    int FcOrgao = 0;
};

// A key still pending, as the authority lists it in an answer.
#define QV_CAMPOS_TRetchNFePendCollectionItem(X) X(S, ChavePend)
QV_MODELO(TRetchNFePendCollectionItem, QV_CAMPOS_TRetchNFePendCollectionItem)
using TRetchNFePendCollection = OwningList<TRetchNFePendCollectionItem>;

// The authority's answer to one event. XML holds the answer's infEvento
// element as read, or the whole procEventoNFe record once one is built.
// clang-format off
#define QV_CAMPOS_TRetInfEvento(X) \
    X(S, Id) \
    X(S, NomeArquivo) \
    X(E, tpAmb, TQvTipoAmbiente) \
    X(S, verAplic) \
    X(I, cOrgao) \
    X(I, cStat) \
    X(S, xMotivo) \
    X(S, chNFe) \
    X(E, tpEvento, TQvTipoEvento) \
    X(S, xEvento) \
    X(I, nSeqEvento) \
    X(S, CNPJDest) \
    X(S, emailDest) \
    X(I, cOrgaoAutor) \
    X(DT, dhRegEvento) \
    X(S, nProt) \
    X(L, chNFePend, TRetchNFePendCollection) \
    X(S, XML)
// clang-format on
QV_MODELO(TRetInfEvento, QV_CAMPOS_TRetInfEvento)

// One event of a batch with its signature and its answer; XML holds the
// event's text when it was read from a document.
struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    std::string XML;
};
using TInfEventoCollection = OwningList<TInfEventoCollectionItem>;

} // namespace qvfiscal
