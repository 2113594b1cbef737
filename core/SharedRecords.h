#pragma once
// Plain value records that travel between the sales screen, the data module
// and the neighbouring subsystems. Fields keep their names and order; dates
// and times are model dates (days since 1899-12-30, 0 = not set).
#include "core/Money.h"
#include "fiscal/base/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

using qvfiscal::TDateTime;
using TDate = qvfiscal::TDateTime;
using TTime = qvfiscal::TDateTime;

// One sale item with its fiscal data, before it becomes a row of vendanfce.
struct TItem_Venda_NFCe {
    int codigo = 0;
    QString barra;
    QString ref;
    QString descricao;
    QString un;
    QString marca;
    QString linha;
    double qtde = 0;
    double valor_unitario = 0;
    double valor_minimo = 0;
    double desconto_percentual = 0;
    double deconto_valor = 0;
    double valor_liq_unitario = 0;
    double total_bruto = 0;
    double total_liquido = 0;
    QString ncm;
    QString CEST;
    QString ANP;
    double tributo_percentual = 0;
    double tributo_valor = 0;
    QString CSOSN_CST;
    QString CFOP;
    QString CST_PIS_COFINS;
    bool Valor_Unit_definido = false;
    double custo = 0;
    int tipo_de_complemento = 0;
    int impressora = 0;
    int codigo_da_unidade_embalada = 0;
    double qtde_de_unidades_vendidas = 0;
    bool produto_e_KIT = false;
    double preco_cadastrado = 0;
};

// An add-on chosen for the next item before its product is read.
struct TComplemento {
    bool tem_complemento = false;
    int codigo = 0;
    QString descricao;
    double valor = 0;
};

// One payment line of the payment screen.
struct TPgto {
    bool ok = false;
    QString atalho;
    QString documento;
    QString descricao;
    QString forma;
    TDateTime vencimento = 0;
    Currency valor;
    Currency valor_bruto;
    Currency saida;
    double acrescimo_p = 0; // a percentage
    Currency acrescimo_v;
    Currency liquido;
    int evento = 0; // formas.evento: 2 client account, 7 PayGo, 8 PIX, ...
    int tpIntegra = 0;
    QString CNPJ;
    int indPag = 0;
    int tBand = 0;
    int forma_nfe = 0;
    Currency desconto;
    QString nsu;
    QString rede;
    QString nome_do_produto;
    QString cAut;
    QString e2e;
};

// The payment record the sales screen hands to the payment screen and reads
// back.
struct TPagamento {
    bool ok = false;
    double movimento = 0;
    double movimentocaixa = 0;
    int codigo = 0;
    QString descricao;
    QString documento;
    Currency bruto;
    Currency desconto;
    Currency encargo; // the sale's own charges and the lines' surcharges
    // The sale's own charges (the caller's `encargo` when the payment screen
    // starts): kept beside the lines' surcharges until the lines take them.
    Currency encargo_venda;
    Currency liquido;
    Currency pagamento;
    Currency saldo;
    Currency troco;
    QList<TPgto> pagamentos;
};

// The users logged in at the sales screen; the secondary one authorised the
// last guarded operation.
struct TLogin {
    int Usuario_principal_codigo = 0;
    QString Usuario_principal_Nome;
    bool Usuario_principal_logado = false;
    int Usuario_secundario_codigo = 0;
    QString Usuario_secundario_nome;
    bool Usuario_secundario_logado = false;
};

// The client of the sale and the result of registry lookups.
struct TCadastro_cliente {
    bool consultou = false;
    bool encontrou = false;
    int codigo = 0;
    QString cnpj;
    QString ie;
    QString im;
    QString nome;
    QString fantasia;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString cep;
    QString cidade;
    QString uf;
    QString fone;
    QString email;
    QString email_nfe;
    QString obs_geral;
    int consult_SEFAZ_cStat = 0;
    QString consult_SEFAZ_Motivo;
    double debito = 0;
};

// Product data returned by lookups.
struct TCadastro_prod {
    bool definido = false;
    int codigo = 0;
    QString barra;
    QString ref;
    QString descricao;
    QString un;
    QString marca;
    QString grupo;
    double estoque = 0;
    double custo = 0;
    double venda = 0;
    QString ncm;
    QString cest;
    QStringList descricoes;
    QString obs;
};

// One product button of the touch-screen sales form.
struct TProduto_TOUCH {
    bool ativo = false;
    int codigo = 0;
    QString ref;
    QString descricao;
    QString un;
    QString barra;
    double custo = 0;
    double venda = 0;
};

// Header of a tab loaded from pre.
struct TComanda {
    int numero = 0;
    bool carregada = false;
    QString id1;
    QString id2;
    QString id3;
    TDate data = 0;
    TTime hora = 0;
    int codigo = 0;
    QString nome;
    Currency produtos;
    Currency servicos;
    Currency encargos;
    Currency descontos;
    Currency liquido;
    int tipo_movimento = 0;
    bool status = false;
    QString terminal;
    QString obs1_venda;
    QString obs2_venda;
    QString obs3_venda;
    QString obs4_venda;
    int garcom = 0;
    QString nome_garcom;
};

// Header of a pre-sale loaded from pre.
struct TPre {
    int numero = 0;
    bool carregada = false;
    QString id1;
    QString id_pre;
    QString id2;
    TDate data = 0;
    TTime hora = 0;
    int codigo = 0;
    QString nome;
    Currency produtos;
    Currency servicos;
    Currency encargos;
    Currency descontos;
    Currency liquido;
    int tipo_movimento = 0;
    bool status = false;
    QString terminal;
    QString obs1_venda;
    QString obs2_venda;
    QString obs3_venda;
    QString obs4_venda;
    int atendente = 0;
    QString nome_atendente;
};

// Header of an order loaded from pre, with its delivery data.
struct TPedido {
    int numero = 0;
    bool carregada = false;
    QString id1;
    QString id_pre;
    TDate data = 0;
    TTime hora = 0;
    int codigo = 0;
    Currency produtos;
    Currency servicos;
    Currency encargos;
    Currency descontos;
    Currency liquido;
    int tipo_movimento = 0;
    bool status = false;
    QString terminal;
    QString obs1_venda;
    QString obs2_venda;
    QString obs3_venda;
    QString obs4_venda;
    TDate data_entrega = 0;
    TTime hora_entrega = 0;
    int atendente = 0;
    bool edicao = false;
    bool tem_adiantamento = false;
    QString entrega_endereco;
    QString entrega_nro;
    QString entrega_bairro;
    QString entrega_cidade;
    QString entrega_uf;
    QString entrega_cep;
    QString entrega_complemento;
    QString entrega_referencia;
    Currency entrega_taxa_entrega;
};

// Whether the order names where it goes: any of its eight address texts.
inline bool PedidoComEndereco(const TPedido& p)
{
    for (const QString* campo : {&p.entrega_endereco, &p.entrega_nro, &p.entrega_bairro, &p.entrega_cidade,
                                 &p.entrega_uf, &p.entrega_cep, &p.entrega_complemento, &p.entrega_referencia})
        if (!campo->isEmpty())
            return true;
    return false;
}

// The lines of a sale, tab or order that go to one production printer.
struct TGuia_Producao {
    QString codigo_impressora;
    QString modelo_custom;
    QString impressora;
    QString modelo_impressora;
    QString departamento;
    QString documento_nome;
    QString ticket_numero;
    QStringList linhas;
};
using TLista_Guia_Producao = QList<TGuia_Producao>;

// One item of a pre-sale read from a text file.
struct TPreVendaTXT {
    bool tem_produto = false;
    QString origem;
    QString codigo;
    QString ref;
    QString barra;
    QString descricao;
    QString un;
    QString ncm;
    double qtde = 0;
    double valor = 0;
    double total = 0;
    QString arquivo;
};
using TListaPrevenda_TXT = QList<TPreVendaTXT>;

// Result of issuing an NFC-e. retorno: 0 authorised, 1 offline contingency
// (cStat 9999), 2 failed before signing, 3 failed the schema, 4 rejected,
// 5 denied (110), 6 not sent.
struct TRetorno_NFe_Sefaz {
    int retorno = 0;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    QStringList mensagem;
};

// Status, reason and XML of a fiscal web-service answer.
struct TRetorno_SEFAZ {
    int cStat = 0;
    QString xMotivo;
    QString XML;
};

// Result of the postal-code lookups.
struct TEndereco {
    bool definido = false;
    QString cep;
    QString logradouro;
    QString numero;
    QString complemento;
    QString bairro;
    QString cidade;
    QString uf;
    QString latitude;
    QString longitude;
};

// One row of the tax history returned by the maker's service.
struct THistorico_tributos {
    bool definido = false;
    QString barra;
    QString uf_origem;
    QString uf_destino;
    double mva = 0;
    double icms = 0;
    double reducao = 0;
    QString ncm;
    QString cest;
    double pST = 0;
    double vBCSTRet = 0;
    int qtde = 0;
};

// An NCM code with its CEST code.
struct TNCM_CEST {
    QString NCM;
    QString CEST;
};

// The answer of a PayGo card payment (all text). "APPROVED" in
// statusTransaction is the only success.
struct TTEF_PAYGO_Resp {
    QString idPaygo;
    QString operationType;
    QString companyId;
    QString storeId;
    QString terminalId;
    QString transactionDateTime;
    QString value;
    QString paymentType;
    QString paymentMethod;
    QString paymentMethodSubType;
    QString statusTransaction;
    QString rejectionInfo;
    QString acquirer;
    QString flag; // card brand text: "VISA", "MASTERCARD", ...
    QString authorizerId;
    QString documentNumber;
    QString reducedShopPaymentReceipt;
    QString reducedCustomerPaymentReceipt;
};

// A PayGo card payment with its answer.
struct TTEF_PAYGO_Req {
    QString nro_controle;
    QString Forma_Pagamento; // formas.descricao
    double Requisicao_valor = 0;
    int Requisicao_modalidade = 0;
    int Requisicao_Tipocartao = 0;
    int Requisicao_ModFinanciamento = 0;
    QString Requisicao_documentNumber; // "NFCe-" + the reserved number on a fiscal sale
    QString Requisicao_autorizador;
    bool executado = false;
    QString Resposta;
    TTEF_PAYGO_Resp Retorno_TEF;
};

// The answer of the Payer Checkout agent, member by member: its JSON
// members as text, named after them. `value` and `rejectionInfo` keep the
// member's raw text (a JSON null reads "null"); `valor_numerico` is the
// amount the answer carries.
struct TTEF_PAYER_Resp {
    QString idPayer;
    QString operationType;
    QString companyId;
    QString storeId;
    QString terminalId;
    QString transactionDateTime;
    QString value;
    QString paymentType;
    QString paymentMethod;
    QString paymentMethodSubType;
    QString installments;
    QString statusTransaction;
    QString rejectionInfo;
    QString acquirer;
    QString flag;
    QString thirdPartyId;
    QString authorizerId;
    QString documentNumber;
    QString reducedShopPaymentReceipt;
    QString reducedCustomerPaymentReceipt;
    QString acquirerCNPJ;
    // "value" as a number: a JSON number as it is, a text with a comma by the
    // money-text rule; nothing when there is none.
    std::optional<double> valor_numerico;
};

// A Payer Checkout payment with its answer.
struct TTEF_PAYER_Req {
    QString Forma_Pagamento;
    double Requisicao_valor = 0;
    int Requisicao_paymentMethod = 0;
    int Requisicao_paymentType = 0;
    int Requisicao_paymentMethodSubType = 0;
    QString Requisicao_documentNumber;
    bool executado = false;
    QString Resposta;
    TTEF_PAYER_Resp Retorno_TEF;
};

enum class TQvPIXStatusCobranca {
    stcNENHUM,
    stcATIVA,
    stcCONCLUIDA,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR,
    stcREMOVIDA_PELO_PSP
};
enum class TQvPIXStatusDevolucao { stdNENHUM, stdEM_PROCESSAMENTO, stdDEVOLVIDO, stdNAO_REALIZADO };

// The answer of a PIX charge.
struct TPIX_Resp {
    QString TxID;
    QString QRCode;
    int QTDEConsultas = 0;
    bool Emerro = false;
    QString E2E;
    TQvPIXStatusCobranca StatusCobranca = TQvPIXStatusCobranca::stcNENHUM;
    TQvPIXStatusDevolucao StatusDevolucao = TQvPIXStatusDevolucao::stdNENHUM;
    QString transactionDateTime;
    QString value;
    QString statusTransaction; // "APPROVED" once paid
    QString rejectionInfo;
};

// A PIX charge with its answer.
struct TPIX_Req {
    QString Forma_Pagamento;
    double Requisicao_valor = 0;
    bool executado = false;
    QString Resposta;
    int cod_cliente = 0; // 0 or 1: no identified client
    TPIX_Resp Retorno_PIX;
};

// The answer of the file-exchange card program (section [TEF] of its
// answer file); keys missing from the file keep these defaults, the moments
// the time of reading.
struct TRetorno_TEF {
    QString operacao;
    QString documento;
    double valor = 0;
    TDateTime quando = 0;
    TDate data = 0;
    TTime hora = 0;
    QString rede;
    QString codigo_de_controle;
    QString nome_do_cliente;
    QString Tipo_de_Parcelamento;
    QString Tipo_de_financiamento;
    QString Qtde_Parcelas;
    QString Tipo_de_Cartao;
    QString NSU;
    QString Codigo_de_autorizacao;
    QString Indice_rede_adquirente;
    QString Numero_do_cartao;
    QString Nome_do_Produto;
    QString Valor_devido;
    QString Valor_reajustado;
    QString Data_pre_datado;
    QString NSU_Original;
    QString Mensagem_ao_operador;
    QString Nome_do_Cartao;
    QString Valor_original;
    QString Valor_do_Troco;
    QString Valor_do_Desconto;
    QString Taxa_de_Servico;
    QString Taxa_de_Embarque;
    QString Data_vencimento;
    QString Nome_do_cartao_padronizado;
    QString Data_no_Comprovante;
    QString Hora_No_Comprovante;
};
