/*
 * Turns coded fields into the Portuguese descriptions shown to people. Fields held as enums go
 * through PorMembro and a table keyed by member, while vehicle fields held as plain numbers or
 * text go through PorCodigo or PorTexto, which share the search in Procura. When that search
 * fails, those two build a text that begins with the code itself, so an unknown code stays
 * visible. The tables are constant and searched from the top, so the order of their rows has no
 * effect as long as no key occurs twice. Freight and VIN texts are chosen directly in code.
 */
#include "fiscal/nfe/DescricaoNFe.h"

#include "fiscal/base/TextUtils.h"

#include <span>

namespace qvfiscal {

namespace {

// A code text read as an integer; 0 when it is not one.
int CodigoNumerico(std::string_view s)
{
    // The 0 for unreadable text works because the three tables searched through PorTexto (descCor,
    // descCombustivel and descCombModelo) start at 1. A row with code 0 in one of them would be
    // found for any text that isn't a number.
    int v = 0;
    return TryStrToInt(s, v) ? v : 0;
}

// The key is a number, so the leading zero printed in a text like "01-AMARELO" plays no part in
// the search. The string_view refers to a literal, which lives as long as the program.
struct CodigoTexto {
    int codigo;
    std::string_view texto;
};

// Has a row for each of the 22 members of TFormaPagamento. The enum and this table are separate
// lists, so a new form of payment needs a row here too.
constexpr CodeRow<TFormaPagamento> descFormaPagamento[] = {
    {fpDinheiro, "Dinheiro"},
    {fpCheque, "Cheque"},
    {fpCartaoCredito, "Cartão de Crédito"},
    {fpCartaoDebito, "Cartão de Débito"},
    {fpCreditoLoja, "Cartão da Loja (Private Label)"},
    {fpValeAlimentacao, "Vale Alimentação"},
    {fpValeRefeicao, "Vale Refeição"},
    {fpValePresente, "Vale Presente"},
    {fpValeCombustivel, "Vale Combustível"},
    {fpDuplicataMercantil, "Duplicata Mercantil"},
    {fpBoletoBancario, "Boleto Bancário"},
    {fpDepositoBancario, "Deposito Bancário"},
    {fpPagamentoInstantaneo, "PIX - Dinâmico"},
    {fpTransfBancario, "Transferência Bancária"},
    {fpProgramaFidelidade, "Programa Fidelidade"},
    {fpSemPagamento, "Sem Pagamento"},
    {fpRegimeEspecial, "Regime Especial NFF"},
    {fpOutro, "Outro"},
    {fpPagamentoInstantaneoEstatico, "PIX - Estático"},
    {fpCreditoEmLojaPorDevolucao, "Crédito em Loja"},
    {fpFalhaHardware, "Falha de hardware do sistema emissor"},
    {fpPagamentoPosterior, "Pagamento Posterior"},
};

// Covers the 28 declared members but not bcNaoInformado, for which the search finds no row.
constexpr CodeRow<TBandeiraCartao> descBandeiraCartao[] = {
    {bcVisa, "Visa"},
    {bcMasterCard, "MasterCard"},
    {bcAmericanExpress, "AmericanExpress"},
    {bcSorocred, "Sorocred"},
    {bcDinersClub, "Diners Club"},
    {bcElo, "Elo"},
    {bcHipercard, "Hipercard"},
    {bcAura, "Aura"},
    {bcCabal, "Cabal"},
    {bcAlelo, "Alelo"},
    {bcBanesCard, "BanesCard"},
    {bcCalCard, "CalCard"},
    {bcCredz, "Credz"},
    {bcDiscover, "Discover"},
    {bcGoodCard, "GoodCard"},
    {bcGreenCard, "GreenCard"},
    {bcHiper, "Hiper"},
    {bcJcB, "JcB"},
    {bcMais, "Mais"},
    {bcMaxVan, "MaxVan"},
    {bcPolicard, "Policard"},
    {bcRedeCompras, "RedeCompras"},
    {bcSodexo, "Sodexo"},
    {bcValeCard, "ValeCard"},
    {bcVerocheque, "Verocheque"},
    {bcVR, "VR"},
    {bcTicket, "Ticket"},
    {bcOutros, "Outros"},
};

constexpr CodeRow<TIndicadorProcesso> descIndicadorProcesso[] = {
    {ipSEFAZ, "SEFAZ"},
    {ipJusticaFederal, "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "JUSTIÇA ESTADUAL"},
    {ipSecexRFB, "SECEX / RFB"},
    {ipCONFAZ, "CONFAZ"},
    {ipOutros, "OUTROS"},
};

// The digit is part of the text and doesn't follow the enum: toOutros is the last member, at
// position 3, and prints 0.
constexpr CodeRow<TTipoOperacao> descTipoOperacao[] = {
    {toVendaConcessionaria, "1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, "2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, "3-VENDA DIRETA"},
    {toOutros, "0-OUTROS"},
};

constexpr CodeRow<TCondicaoVeiculo> descCondicaoVeiculo[] = {
    {cvAcabado, "1-ACABADO"},
    {cvInacabado, "2-INACABADO"},
    {cvSemiAcabado, "3-SEMI-ACABADO"},
};

constexpr CodeRow<TTipoArma> descTipoArma[] = {
    {taUsoPermitido, "0-USO PERMITIDO"},
    {taUsoRestrito, "1-USO RESTRITO"},
};

// Codes 5 to 8 have no row, so they take the fallback: 5 gives "5NÃO DEFINIDO".
constexpr CodigoTexto descRestricao[] = {
    {0, "0-NÃO HÁ"},
    {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
    {2, "2-RESERVA DE DOMICÍLIO"},
    {3, "3-RESERVA DE DOMÍNIO"},
    {4, "4-PENHOR DE VEÍCULOS"},
    {9, "9-OUTRAS"},
};

// There is no row for 0, so a field left at 0 takes the fallback of PorCodigo and shows as
// undefined.
constexpr CodigoTexto descEspecie[] = {
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},   {4, "04-CORRIDA"},
    {5, "05-TRAÇÃO"},     {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"},
};

constexpr CodigoTexto descTipoVeiculo[] = {
    {1, "01-BICICLETA"},
    {2, "02-CICLOMOTOR"},
    {3, "03-MOTONETA"},
    {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"},
    {6, "06-AUTOMÓVEL"},
    {7, "07-MICROONIBUS"},
    {8, "08-ONIBUS"},
    {9, "09-BONDE"},
    {10, "10-REBOQUE"},
    {11, "11-SEMI-REBOQUE"},
    {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},
    {14, "14-CAMINHÃO"},
    {15, "15-CARROÇA"},
    {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"},
    {18, "18-TRATOR DE RODAS"},
    {19, "19-TRATOR DE ESTEIRAS"},
    {20, "20-TRATOR MISTO"},
    {21, "21-QUADRICICLO"},
    {22, "22-CHASSI/PLATAFORMA"},
    {23, "23-CAMINHONETE"},
    {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},
    {26, "26-MOTOR-CASA"},
};

constexpr CodigoTexto descCor[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"},    {3, "03-BEGE"},      {4, "04-BRANCA"},    {5, "05-CINZA"},  {6, "06-DOURADA"},
    {7, "07-GRENÁ"},   {8, "08-LARANJA"}, {9, "09-MARROM"},    {10, "10-PRATA"},    {11, "11-PRETA"}, {12, "12-ROSA"},
    {13, "13-ROXA"},   {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"},
};

// Has 27 rows and is the longer of the two fuel tables. descCombModelo below words the same codes
// differently and stops at 18, so a change to one doesn't reach the other.
constexpr CodigoTexto descCombustivel[] = {
    {1, "01-ÁLCOOL"},
    {2, "02-GASOLINA"},
    {3, "03-DIESEL"},
    {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"},
    {6, "06-ELETRICO/F INTERNA"},
    {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"},
    {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"},
    {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"},
    {15, "15-GÁS NATURAL VEICULAR"},
    {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"},
    {18, "18-GASOLINA/ELÉTRICO"},
    {19, "19-GASOLINA/ÁLCOOL/ELÉTRICO"},
    {20, "20-GÁS/NATURAL/LIQUEFEITO"},
    {21, "21-DIESEL/ELÉTRICO"},
    {22, "22-HÍBRIDO"},
    {23, "23-HÍBRIDO PLUG-IN"},
    {24, "24-ELÉTRICO"},
    {25, "25-CÉLULA COMBUSTÍVEL"},
    {26, "26-HÍBRIDO/GÁS NATURAL VEICULAR"},
    {27, "27-ETANOL/ELÉTRICO"},
};

// Used by CombDescricaoDoCodigo alone. Codes 19 to 27, which descCombustivel knows, are not found
// here.
constexpr CodigoTexto descCombModelo[] = {
    {1, "01 - ALCOOL"},
    {2, "02 - GASOLINA"},
    {3, "03 - DIESEL"},
    {4, "04 - GASOGENIO"},
    {5, "05 - GAS METANO"},
    {6, "06 - ELETRICO/FONTE INTERNA"},
    {7, "07 - ELETRICO/FONTE EXTERNA"},
    {8, "08 - GASOL/GAS NATURAL COMBUSTIVEL"},
    {9, "09 - ALCOOL/GAS NATURAL COMBUSTIVEL"},
    {10, "10 - DIESEL/GAS NATURAL COMBUSTIVEL"},
    {11, "11 - VIDE/CAMPO/OBSERVACAO"},
    {12, "12 - ALCOOL/GAS NATURAL VEICULAR"},
    {13, "13 - GASOLINA/GAS NATURAL VEICULAR"},
    {14, "14 - DIESEL/GAS NATURAL VEICULAR"},
    {15, "15 - GAS NATURAL VEICULAR"},
    {16, "16 - ALCOOL/GASOLINA"},
    {17, "17 - GASOLINA/ALCOOL/GAS NATURAL"},
    {18, "18 - GASOLINA/ELETRICO"},
};

// Leaves texto untouched when it returns false, so the caller decides what an unknown code looks
// like. If a code stood in two rows, the first would win.
bool Procura(std::span<const CodigoTexto> tabela, int codigo, std::string& texto)
{
    for (const auto& l : tabela)
        if (l.codigo == codigo) {
            texto = l.texto;
            return true;
        }
    return false;
}

std::string PorCodigo(std::span<const CodigoTexto> tabela, int codigo, std::string_view naoDefinido)
{
    std::string r;
    // The code and the fallback are joined without a separator, so a caller that wants one has to
    // put it into naoDefinido.
    if (!Procura(tabela, codigo, r))
        r = std::to_string(codigo) + std::string(naoDefinido);
    return r;
}

std::string PorTexto(std::span<const CodigoTexto> tabela, std::string_view codigo, std::string_view naoDefinido)
{
    std::string r;
    // The fallback uses the text as it came in and not the parsed number, so unreadable input such
    // as "abc" is shown as "abc" and not as 0.
    if (!Procura(tabela, CodigoNumerico(codigo), r))
        r = std::string(codigo) + std::string(naoDefinido);
    return r;
}

// Callers have to name E, as in PorMembro<TTipoArma>(...), because the compiler can't deduce it
// from a plain array passed where a span is expected.
template <class E> std::string PorMembro(std::span<const CodeRow<E>> tabela, E m)
{
    return EnumeradoParaTexto(m, tabela);
}

} // namespace

// The free description counts only for fpOutro and only when it isn't empty. With "Permuta" as
// free text, fpOutro gives "Permuta" while fpCheque still gives "Cheque".
std::string FormaPagamentoParaDescricao(TFormaPagamento t, std::string_view descricaoLivre)
{
    if (t == fpOutro && !descricaoLivre.empty())
        return std::string(descricaoLivre);
    return PorMembro<TFormaPagamento>(descFormaPagamento, t);
}

std::string FormaPagamentoParaDescricaoSimples(TFormaPagamento t) { return FormaPagamentoParaDescricao(t); }
std::string BandeiraCartaoParaDescricao(TBandeiraCartao t) { return PorMembro<TBandeiraCartao>(descBandeiraCartao, t); }
std::string IndicadorProcessoParaDescricao(TIndicadorProcesso t)
{
    return PorMembro<TIndicadorProcesso>(descIndicadorProcesso, t);
}

// The layout version changes only the first two texts. The test is for ve400 exactly, so a later
// version added to TVersaoDF would get the older wording until these two lines are changed.
std::string ModalidadeFreteParaDescricao(TModalidadeFrete t, TVersaoDF versao)
{
    switch (t) {
    case mfContaEmitente: return versao == ve400 ? "0 - REMETENTE" : "0 - EMITENTE";
    case mfContaDestinatario: return versao == ve400 ? "1 - DESTINATARIO" : "1 - DEST/REM";
    case mfContaTerceiros: return "2 - TERCEIROS";
    case mfProprioRemetente: return "3 - PROP/REMT";
    case mfProprioDestinatario: return "4 - PROP/DEST";
    // The digit is written out because it isn't the position: mfSemFrete is the sixth member, at
    // position 5, and prints 9.
    case mfSemFrete: return "9 - SEM FRETE";
    }
    // Reached for a value that is none of the six members.
    return "";
}

std::string TipoOperacaoVeiculoParaDescricao(TTipoOperacao t) { return PorMembro<TTipoOperacao>(descTipoOperacao, t); }
std::string CondicaoVeiculoParaDescricao(TCondicaoVeiculo t)
{
    return PorMembro<TCondicaoVeiculo>(descCondicaoVeiculo, t);
}
std::string TipoArmaParaDescricao(TTipoArma t) { return PorMembro<TTipoArma>(descTipoArma, t); }

// Here 0 is a real code, "0-NÃO HÁ", so a field left at 0 reads as no restriction, whereas the two
// routines below show 0 as undefined.
std::string RestricaoVeiculoParaDescricao(int tpRest) { return PorCodigo(descRestricao, tpRest, "NÃO DEFINIDO"); }
std::string EspecieVeiculoParaDescricao(int espVeic) { return PorCodigo(descEspecie, espVeic, "NÃO DEFINIDA"); }
std::string TipoVeiculoParaDescricao(int tpVeic) { return PorCodigo(descTipoVeiculo, tpVeic, "NÃO DEFINIDO"); }
std::string CorDENATRANParaDescricao(std::string_view cCorDENATRAN)
{
    // The field is text but is compared as a number, so 7 finds "07-GRENÁ" through the numeric
    // key; 17 has no row and gives "17NÃO DEFINIDA".
    return PorTexto(descCor, cCorDENATRAN, "NÃO DEFINIDA");
}
std::string TipoCombustivelParaDescricao(std::string_view tpComb)
{
    // Searches the longer fuel table, so 24 gives "24-ELÉTRICO" here, while CombDescricaoDoCodigo
    // has no row for it.
    return PorTexto(descCombustivel, tpComb, "NÃO DEFINIDO");
}

// Compares the whole text and minds letter case: "r" or "R " isn't accepted as "R". Unlike the
// table lookups, the answer for an unknown value doesn't contain the value.
std::string VINParaDescricao(std::string_view vin)
{
    if (vin == "R")
        return "R-REMARCADO";
    if (vin == "N")
        return "N-NORMAL";
    return "NÃO DEFINIDA";
}

// Uses the wording with spaces around the dash and without accents: 2 gives "02 - GASOLINA", where
// TipoCombustivelParaDescricao gives "02-GASOLINA". Text that is compared or stored should come
// from the same one of the two throughout.
std::string CombDescricaoDoCodigo(std::string_view tpComb) { return PorTexto(descCombModelo, tpComb, ""); }

} // namespace qvfiscal
