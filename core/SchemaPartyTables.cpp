// The schema manifest's tables: clients, cash, payment forms and users.
#include "core/SchemaTableGroups.h"

using enum ColumnType;
using enum SchemaDatabase;

// Builds and returns by value a fresh list of table descriptions, holding no state and running no
// SQL itself. Each entry gives a table name, its database, a key column or nullptr, the columns,
// then the indexes, so position decides meaning. A key names a column of its own entry, AutoInc
// except in acessos, whose codigo is a plain Integer the writer must supply. Detail tables repeat
// the parent's number as an ordinary Integer: cli1 and cli2 index codigo without keying on it,
// leaving room for several rows per client. Widths differ between related tables: endereco holds
// 60 characters in cli2 but 50 in cliente.
std::vector<SchemaTable> partyTables()
{
    // clang-format off
    return {
    {"cliente", Banco, "codigo", {
        {"codigo", AutoInc},
        {"id", String, 13},
        {"nome", String, 80},
        {"endereco", String, 50},
        {"numero", String, 10},
        {"complemento", String, 10},
        {"bairro", String, 30},
        {"cep", String, 9},
        {"cidade", String, 30},
        {"uf", String, 2},
        {"fone", String, 50},
        {"email", String, 60},
        {"email_nfe", String, 60},
        {"cnpj", String, 20},
        {"ie", String, 20},
        {"referencia", String, 60},
        {"fantasia", String, 60},
        {"datacadastro", Date},
        {"limite_de_credito", Float},
        {"vl_frete", Float},
        {"dia_limite_compra", Integer},
        {"dia_vencimento_compra", Integer},
        {"cliente", Boolean},
        {"fornecedor", Boolean},
        {"dados", Memo}, // untyped; the client's search text (every field joined)
        {"datalimite", Date}, // untyped; a limit date
    }, {
        {"cnpj", {"cnpj"}},
        {"nome", {"nome"}},
        {"endereco", {"endereco"}},
        {"id", {"id"}},
    }},
    {"cli1", Banco, "indice", {
        {"codigo", Integer},
        {"indice", AutoInc},
        {"nome", String, 30},
        {"fone", String, 15},
        {"email", String, 30},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"cli2", Banco, "indice", {
        {"codigo", Integer},
        {"indice", AutoInc},
        {"endereco", String, 60},
        {"numero", String, 10},
        {"complemento", String, 15},
        {"bairro", String, 30},
        {"cep", String, 10},
        {"cidade", String, 30},
        {"uf", String, 2},
        {"referencia", String, 80},
        {"taxa", Float},
        {"id", String, 40}, // untyped; company CNPJ text followed by yyyymmddhhmmsszzz
    }, {
        {"codigo", {"codigo"}},
    }},
    {"ficha", Banco, "nro", {
        {"codigo", Integer},
        {"data", Date},
        {"qtde", Float},
        {"descricao", String, 60},
        {"documento", String, 13},
        {"debito", Float},
        {"credito", Float},
        {"desconto", Float},
        {"movimento", Float},
        {"movimentocaixa", Float},
        {"baixado", Boolean},
        {"idconvenio", String, 20},
        {"produto", Integer},
        {"ref", String, 20},
        {"funcion", Integer},
        {"lctomanual", Boolean},
        {"devolucao", Integer},
        {"venda", Integer},
        {"dt_lcto", Date},
        {"hora", Time},
        {"tipo_lancamento", Integer},
        {"nro", AutoInc},
        {"lote_nr", Integer},
        {"vencimento", Date},
        {"dt_quitacao", Date},
    }, {
        {"codigo", {"codigo"}},
        {"movimento", {"movimento"}},
        {"venda", {"venda"}},
    }},
    {"ficha1", Banco, nullptr, {
        {"nro", Integer},
        {"nome_terminal", String, 30},
    }, {
        {"nro", {"nro"}},
    }},
    {"pdv", Banco, "numero", {
        {"numero", AutoInc},
        {"data_abertura", Date},
        {"hora_abertura", Time},
        {"total", Float},
        {"data_fechamento", Date},
        {"hora_fechamento", Time},
        {"turno_fechado", Boolean},
        {"nome_do_computador", String, 30},
        {"codigo_func", Integer},
        {"movimento", Float},
    }, {}},
    {"pdv1", Banco, nullptr, {
        {"codigo_func", Integer}, // untyped; user code
        {"codigo_operador", Integer}, // untyped; user code
        {"cupom_numero", Integer}, // untyped; sale number
        {"data", Date}, // untyped; 'yyyy-mm-dd'
        {"Emitido_NFCe", Boolean}, // untyped; true or false
        {"Emitido_NFe", Boolean}, // untyped; true or false
        {"forma_pagamernto", String, 20}, // untyped; payment form text, as formas.descricao
        {"hora", Time}, // untyped; 'hh:mm:ss'
        {"movimento", Float}, // untyped; posting number, Float as every other movimento column
        {"numero", Integer}, // untyped; shift number
        {"tipo_lancamento", Integer}, // untyped; cash-line type code
        {"valor_entrada", Float}, // untyped; an amount
        {"valor_saida", Float}, // untyped; an amount
    }, {
        {"numero", {"numero"}},
        {"movimento", {"movimento"}},
    }},
    {"pdv2", Banco, nullptr, {
        {"numero", Integer},
        {"forma", String, 20},
        {"valor_contado", Float},
        {"valor_lancado", Float},
    }, {
        {"nuumero", {"numero"}},
    }},
    {"despesas", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"documento", String, 20},
        {"descricao", String, 60},
        {"valor", Float},
        {"turno_numero", Integer},
        {"grupo", String, 40},
        {"movimento", Float},
        {"forma_pagamento", String, 20},
        {"codigo_operador", Integer},
    }, {}},
    {"formas", Banco, "codigo", {
        {"codigo", AutoInc},
        {"atalho", String, 1},
        {"descricao", String, 20},
        {"forma_nfce", Integer},
        {"evento", Integer},
        {"bandeira_cartao", Integer},
        {"cliente", Integer},
        {"ordem_touch", String, 2},
        {"arquivo_imagem", String, 100},
        {"tipo_financiamento", String, 2},
        {"rede", String, 20},
        {"tipo_operacao", String, 2},
        {"TEF_PAYER_paymentMethod", Integer},
        {"TEF_PAYER_paymentType", Integer},
        {"TEF_PAYER_paymentMethodSubType", Integer},
        {"percentual_desconto_forma", Float},
        {"TEF_PAYGO_autorizador", String, 20},
        {"TEF_PAYGO_ModFinanciamento", Integer},
        {"TEF_PAYGO_Tipocartao", Integer},
        {"TEF_PAYGO_Modalidade", Integer},
    }, {}},
    {"desdobra", Banco, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 30},
        {"parcelas", Integer},
        {"periodo", Integer},
        {"partida", Integer},
        {"forma", Integer},
        {"tipo", Integer},
        {"vencimento_dia", Integer},
        {"inicio_parcelamento_mes_atual", Integer},
        {"aplicar_juro", Boolean},
        {"com_entrada", Boolean},
        {"juro", Float},
    }, {}},
    {"adquirentes", Banco, nullptr, {
        {"descricao", String, 30}, // untyped; acquirer name, as tef.rede_adquirente
        {"rede_2", String, 30}, // untyped; second acquirer name
        {"cnpj", String, 20}, // untyped; CNPJ text
    }, {}},
    {"usuarios", Banco, "codigo", {
        {"codigo", AutoInc},
        {"nome", String, 40},
        {"usuario", String, 20},
        {"senha", String, 200}, // holds a salted PBKDF2 hash, not the password
        {"cpf", String, 20},
        {"comissao", Float},
        {"user_senha", String, 80},
        {"COMANDA_Usar_Dispositivo", Boolean},
        {"COMANDA_Nome_Dispositivo", String, 20},
    }, {}},
    {"acesso", Banco, nullptr, {
        {"codigo_usuario", Integer},
        {"codigo_acesso", Integer},
    }, {
        {"codigo_usuario", {"codigo_usuario"}},
    }},
    {"acessos", Banco, "codigo", {
        {"codigo", Integer},
        {"descricao", String, 60}, // the catalogue's longest is 46
    }, {}},
    {"funcion", Banco, nullptr, {
        {"codigo", Integer}, // untyped; joined on cupom.vendedor
        {"nome", String, 40}, // untyped; as usuarios.nome
    }, {}},
    };
    // clang-format on
}
