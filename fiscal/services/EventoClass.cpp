/*
 * Gives events their texts and their derived values. One constant table maps an event type to the
 * description sent in the XML and to the one printed, and both description methods look it up
 * through textosDe, so a new type needs one row to get both. The rest fills defaults: the
 * correction letter's condition of use when none is given, and the authority code taken from the
 * key when none is stored.
 */
#include "fiscal/services/EventoClass.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

// The header's extern declaration gives this constant external linkage. It is constructed at
// program start, so static objects in other source files must not read it while they are being
// constructed themselves.
const std::string CondicaoDeUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

void TDetEvento::SetxCondUso(const std::string& valor)
{
    // Only a text of length zero is replaced; one made of blanks is stored as given.
    xCondUso = valor;
    if (xCondUso.empty())
        xCondUso = CondicaoDeUsoCCe;
}

namespace {

// One row of the table. In descricao, null and "" differ: null prints desc, while "" prints
// nothing, as for the two succession transfer events. The pointers refer to string literals, so
// nothing is owned or freed.
struct TextosDoEvento {
    TQvTipoEvento tipo;
    // Must not be null: DescEvento and DescricaoTipoEvento turn it into a std::string, which needs
    // a real text.
    const char* desc; // descEvento
    const char* descricao; // print-outs; null: the same as desc
};

// Every type with a text of its own. Types not listed have no descEvento and
// print as "Não Definido".
const TextosDoEvento kTextos[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teCancSubst, "Cancelamento por substituicao", nullptr},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEPECNFe, "EPEC", nullptr},
    {tePedProrrog1, "Pedido de Prorrogacao", nullptr},
    {tePedProrrog2, "Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", nullptr},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", nullptr},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", nullptr},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", nullptr},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", nullptr},
    {teConcFinanceira, "ECONF", nullptr},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira", nullptr},
    {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
    {teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", "Não Definido"},
    {tePagIntegLibCredPresAdq, "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente",
     nullptr},
    {teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção", nullptr},
    {tePerecPerdaRouboFurtoTranspContratFornec,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", nullptr},
    {teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado", nullptr},
    {teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido", nullptr},
    {teDestItemConsPessoal, "Destinação de item para consumo pessoal", nullptr},
    {tePerecPerdaRouboFurtoTranspContratAqu,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", nullptr},
    {teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito", nullptr},
    {teImobilizacaoItem, "Imobilização de Item", nullptr},
    {teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível", nullptr},
    {teSolicApropCredBensServicos,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", nullptr},
    {teManifPedTransfCredIBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", ""},
    {teManifPedTransfCredCBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", ""},
    // Events of other documents that reach an NF-e.
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", nullptr},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teEventoFiscoPP1, "Evento Fisco", nullptr},
    {teEventoFiscoPP2, "Evento Fisco", nullptr},
    {teEventoFiscoCPP1, "Evento Fisco", nullptr},
    {teEventoFiscoCPP2, "Evento Fisco", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
};

// Linear search where the first match wins, so a second row for the same type would never be
// reached. The pointer refers to the static table and stays valid; null means the type has no row,
// and callers must test for it.
const TextosDoEvento* textosDe(TQvTipoEvento tipo)
{
    for (const TextosDoEvento& t : kTextos)
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}

} // namespace

bool EhEventoReformaTributaria(TQvTipoEvento tipo)
{
    // Relies on the order of the enumeration: both ends count, and so does everything declared
    // between them. A type of another family inserted in that range would be taken for a
    // tax-reform event.
    return tipo >= tePagIntegLibCredPresAdq && tipo <= teManifPedTransfCredCBSSucessao;
}

int TInfEvento::cOrgao() const
{
    // A stored code wins even when the key names another state. Without one, a key starting with
    // "35" gives 35, and an empty or non-numeric head gives 0. The fallback is computed on each
    // call and not stored, so events that read the same code can still compare unequal when only
    // one of them has it stored.
    if (FcOrgao != 0)
        return FcOrgao;
    int codigo = 0;
    return TryStrToInt(chNFe.substr(0, 2), codigo) ? codigo : 0;
}

std::string TInfEvento::DescEvento() const
{
    // An event still at teNaoMapeado has no row and gives an empty text. The detEvento.descEvento
    // field is not consulted.
    const TextosDoEvento* t = textosDe(tpEvento);
    return t ? t->desc : "";
}

// Derived from tpEvento on each call, like DescEvento, so changing the type changes code and
// description together.
std::string TInfEvento::TipoEvento() const { return TipoEventoParaTexto(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TQvTipoEvento TipoEvento)
{
    const TextosDoEvento* t = textosDe(TipoEvento);
    if (!t)
        return "Não Definido";
    // The test is for null, not for emptiness: teEPECNFe falls back to "EPEC", teCCe prints its
    // own capitals, and teManifPedTransfCredIBSSucessao returns an empty text. Print code must
    // therefore accept an empty result for a known type.
    return t->descricao ? t->descricao : t->desc;
}

} // namespace qvfiscal
