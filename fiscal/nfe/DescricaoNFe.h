#pragma once
// Texts that the DANFE and DANFCe print for coded fields: payment forms, card
// brands, the origin of a referenced process, freight modality and the
// vehicle and weapon details of an item. One-way: member or code to text.
#include "fiscal/nfe/ConversaoNFe.h"

#include <string>
#include <string_view>

namespace qvfiscal {

// fpOutro with a non-empty free description (the payment's xPag) gives that
// description; every other member ignores it.
std::string FormaPagamentoParaDescricao(TFormaPagamento t, std::string_view descricaoLivre = {});
std::string FormaPagamentoParaDescricaoSimples(TFormaPagamento t);
// Empty for the not-informed value (bcNaoInformado).
std::string BandeiraCartaoParaDescricao(TBandeiraCartao t);
std::string IndicadorProcessoParaDescricao(TIndicadorProcesso t);
// Worded by layout version ("0 - EMITENTE" before 4.00, "0 - REMETENTE" from it).
std::string ModalidadeFreteParaDescricao(TModalidadeFrete t, TVersaoDF versao);
std::string TipoOperacaoVeiculoParaDescricao(TTipoOperacao t);
std::string CondicaoVeiculoParaDescricao(TCondicaoVeiculo t);
std::string TipoArmaParaDescricao(TTipoArma t);
// Unknown codes give the code followed directly by "NÃO DEFINIDO"/"NÃO DEFINIDA".
std::string RestricaoVeiculoParaDescricao(int tpRest);
std::string EspecieVeiculoParaDescricao(int espVeic);
std::string TipoVeiculoParaDescricao(int tpVeic);
// Code texts are read as integers (0 when not a number); unknown ones give
// the text itself followed directly by "NÃO DEFINIDA"/"NÃO DEFINIDO".
std::string CorDENATRANParaDescricao(std::string_view cCorDENATRAN);
std::string TipoCombustivelParaDescricao(std::string_view tpComb);
// "R-REMARCADO", "N-NORMAL" or "NÃO DEFINIDA" (exact, upper case).
std::string VINParaDescricao(std::string_view vin);

// The fuel description the item model shows (TveicProd.CombDescricao): the
// code read as an integer; an unknown one gives the text unchanged.
std::string CombDescricaoDoCodigo(std::string_view tpComb);

} // namespace qvfiscal
