// The schema manifest's tables: sales and tabs.
#include "core/SchemaTableGroups.h"

using enum ColumnType;
using enum SchemaDatabase;

std::vector<SchemaTable> salesTables()
{
    // clang-format off
    return {
    {"cupom", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"codigo", Integer},
        {"produtos", Float},
        {"desconto", Float},
        {"encargos", Float},
        {"arredondamento", Float},
        {"total", Float},
        {"movimento", Float},
        {"terminal", String, 25},
        {"tem_nfce", Boolean},
        {"nfce_numero", Integer},
        {"turno_numero", Integer},
        {"NFe_numero", Integer},
        {"codigo_func", Integer},
        {"tipo_de_venda", Integer},
        {"endereco_entrega", Integer},
        {"venda_estornada", Boolean},
        {"vl_frete", Float},
        {"vl_despesas", Float},
    }, {
        {"data", {"data"}},
        {"turno_numero", {"turno_numero"}},
        {"movimento", {"movimento"}},
    }},
    {"cupom1", Banco, nullptr, {
        {"item", LargeInt}, // sale number followed by the line position; not unique
        {"numero", Integer},
        {"codigo", Integer},
        {"barra", String, 20},
        {"qtde", Float},
        {"custo", Float},
        {"valor_bruto_unitario", Float},
        {"desconto_percentual", Float},
        {"valor_arredondamento_unitario", Float},
        {"codigo_func", Integer},
        {"tipo_de_venda", Integer},
        {"impressora", Integer},
        {"vl_encargos", Float},
        {"NFe_numero", Integer}, // untyped; the NF-e number, as cupom.NFe_numero
        // The tab, pre-sale or order item (pre.numero, pre1.item) the line
        // paid; null for a line typed in the sale. Deleting the sale opens
        // that item again.
        {"PRE_Numero", Integer},
        {"PRE_Item", Integer},
    }, {
        {"numero", {"numero"}},
        {"item", {"item"}},
        {"codigo", {"codigo"}},
        {"PRE_Numero", {"PRE_Numero"}},
    }},
    {"cupom2", Banco, nullptr, {
        {"numero", Integer},
        {"forma", String, 20},
        {"dup", String, 13},
        {"venc", Date},
        {"valor", Float},
        {"evento", Integer},
        {"vl_pgto", Float},
        {"tpIntegra", Integer},
        {"CNPJ", String, 20},
        {"indPag", Integer},
        {"tBand", Integer},
        {"NSU", String, 40},
        {"rede", String, 30},
        {"Nome_do_Produto", String, 30},
        {"cAut", String, 20},
        {"acrescimo_p", Float},
        {"acrescimo_v", Float},
        {"liquido", Float},
        {"E2E", String, 40},
    }, {
        {"numero", {"numero"}},
    }},
    {"cupom3", Banco, nullptr, {
        {"numero", Integer},
        {"item", LargeInt}, // the cupom1.item key it belongs to
        {"codigo", Integer},
        {"descricao", String, 30},
        {"valor", Float},
    }, {
        {"item", {"numero", "item"}},
    }},
    {"cupom4", Banco, nullptr, {
        {"numero", Integer},
        {"item_na_venda", LargeInt}, // the cupom1.item key it belongs to
        {"codigo", Integer},
        {"codigo_da_composicao", Integer},
        {"qtde_vendida", Float},
    }, {
        {"item", {"numero", "item_na_venda"}},
    }},
    {"cupom5", Banco, nullptr, {
        {"data", Date}, // untyped; written as 'today'
        {"numero", Integer}, // untyped; the sale number
        {"numero_do_turno", Integer}, // untyped; the shift number
        {"ordem_no_turno", Integer}, // untyped; max of the day plus 1
    }, {
        {"numero", {"numero"}},
        {"data", {"data"}},
        // Each sale's order of the day is the day's highest plus one: read
        // from the end of this index, not from every sale of the day.
        {"dia_ordem", {"data", "ordem_no_turno"}},
    }},
    {"cupom6", Banco, nullptr, {
        {"numero", Integer},
        {"obs1_venda", String, 50},
        {"obs2_venda", String, 50},
        {"obs3_venda", String, 50},
        {"obs4_venda", String, 50},
    }, {
        {"numero", {"numero"}},
    }},
    {"cupom7", Banco, nullptr, {
        {"numero", Integer},
        {"codigo_status", Integer},
        {"data_programada", Date},
        {"hora_programada", Time},
        {"data_execucao", Date},
        {"hora_execucao", Time},
        {"em_execucao", Boolean},
        {"executado", Boolean},
    }, {
        {"numero", {"numero"}},
    }},
    {"cupom8", Banco, nullptr, {
        {"numero", Integer},
        {"data_para_entregar", Date},
        {"hora_para_entregar", Time},
        {"data_da_entrega", Date},
        {"hora_da_entrega", Time},
        {"entrega_realizada", Boolean},
        {"entregador", Integer},
        {"etapa", Integer},
        {"ordem", String, 2}, // untyped; statuspd.ordem, written in quotes
    }, {
        {"numero", {"numero"}},
    }},
    {"cupom9", Banco, nullptr, {
        {"numero", Integer},
        {"romaneio", Integer},
    }, {
        {"numero", {"numero"}},
    }},
    {"cupom10", Banco, nullptr, {
        {"impressora", Integer}, // untyped; production printer code
        {"item", LargeInt}, // untyped; the item key of cupom1.item (sale number and position)
        {"numero", Integer}, // untyped; the sale number
        {"numero_ticket", Integer}, // untyped; counter TICKET_Seq_Numero or null
    }, {
        {"numero", {"numero", "item"}},
    }},
    {"vendanfce", Local, "item_na_venda", {
        {"codigo", Integer},
        {"barra", String, 20},
        {"ref", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"qtde", Float},
        {"valor_unitario", Float},
        {"desconto_percentual", Float},
        {"deconto_valor", Float},
        {"valor_liq_unitario", Float},
        {"total_liquido", Float},
        {"total_bruto", Float},
        {"ncm", String, 8},
        {"tributo_percentual", Float},
        {"tributo_valor", Float},
        {"CSOSN_CST", String, 4},
        {"CFOP", String, 4},
        {"CST_PIS_COFINS", String, 3},
        {"taxa_servico", Boolean},
        {"valor_complementos", Float},
        {"valor_original", Float},
        {"item_na_venda", AutoInc},
        {"custo", Float},
        {"linha", String, 40},
        {"Tipo_Produto", Integer},
        {"impressora", Integer},
        {"marca", String, 30},
        {"vendedor", Integer},
        {"codigo_da_unidade", Integer},
        {"qtde_de_unidades_vendidas", Float},
        {"PRE_Numero", Integer},
        {"PRE_ID1", String, 20},
        {"PRE_ID2", String, 20},
        {"PRE_ID3", String, 20},
        {"PRE_Item", Integer},
        {"PRE_Obs", String, 30},
        {"numero_ticket", Integer},
        {"preco_cadastro", Float},
    }, {}},
    {"vendanfce1", Local, nullptr, {
        {"forma", String, 20},
        {"dup", String, 20},
        {"venc", Date},
        {"valor", Float},
        {"evento", Integer},
        {"valor_pgto_nfe", Float},
        {"tpIntegra", Integer},
        {"CNPJ", String, 20},
        {"indPag", Integer},
        {"tBand", Integer},
        {"NSU", String, 40},
        {"rede", String, 30},
        {"Nome_do_Produto", String, 30},
        {"cAut", String, 10},
        {"acrescimo_p", Float},
        {"acrescimo_v", Float},
        {"liquido", Float},
        {"E2E", String, 40},
    }, {}},
    {"vendanfce2", Local, nullptr, {
        {"item", Integer},
        {"codigo", Integer},
        {"descricao", String, 30},
        {"valor", Float},
        {"atalho", String, 3},
    }, {
        {"item", {"item"}},
    }},
    {"vendanfce3", Local, nullptr, {
        {"item_na_venda", Integer},
        {"codigo", Integer},
        {"codigo_da_composicao", Integer},
        {"qtde_vendida", Float},
    }, {
        {"item_na_venda", {"item_na_venda"}},
    }},
    {"vendanfce4", Local, nullptr, {
    }, {}},
    {"vendanfce5", Local, nullptr, {
        {"codigo", Integer}, // untyped; product code
        {"desconto_percentual", Float}, // untyped; number through ValorParaSQL
        {"dtf", TimeStamp}, // untyped; 'yyyy-mm-dd hh:mm:ss', copied from prod7.dtf
        {"dti", TimeStamp}, // untyped; 'yyyy-mm-dd hh:mm:ss', copied from prod7.dti
        {"item_na_venda", Integer}, // untyped; vendanfce.item_na_venda
        {"numero_promocao", Integer}, // untyped; prod7.numero
        {"preco", Float}, // untyped; number through ValorParaSQL
        {"qtde_venda", Float}, // untyped; number through ValorParaSQL
        {"tipo", Integer}, // untyped; prod7.tipo
    }, {
        {"item_na_venda", {"item_na_venda"}},
    }},
    // The sale whose journal is about to run or ran while its after-sale
    // steps (the note, the clearing of the work tables) are not done: at
    // most one row, written before the shared database commits and deleted
    // with the work tables, so that a sale is never recorded twice.
    {"vendagravada", Local, nullptr, {
        {"numero", Integer}, // cupom.numero of the sale
        {"nfce", Integer}, // the note number reserved for the sale, 0 none
        {"fiscal", Boolean}, // the sale is issued as an NFC-e
        {"total", Float}, // cupom.total, for the daily log
    }, {}},
    // The last sale this terminal concluded (its work tables cleared): at
    // most one row, written with the clearing. Tells a sale the shared
    // database holds the mark of from the one now on the screen.
    {"vendaconcluida", Local, nullptr, {
        {"numero", Integer}, // cupom.numero of the sale
    }, {}},
    // The NFC-e number a card charge reserved that no note has taken yet: at
    // most one row, handed to the next attempt or sale of this terminal.
    {"nfcereservada", Local, nullptr, {
        {"numero", Integer}, // sistema.numero_nfce as reserved
    }, {}},
    {"venda", Local, nullptr, {
        {"total", Float}, // untyped; summed
        {"desconto", Float}, // untyped; summed
        {"liquido", Float}, // untyped; summed
    }, {}},
    // The mark of the last sale each terminal recorded, written in the
    // transaction that records it: the copy of `vendagravada` that lasts
    // whenever the sale does, so the local one need not wait for the disk.
    // One row per terminal, replaced by its next sale.
    {"vendagravadaterminal", Banco, nullptr, {
        {"terminal", String, 25}, // cupom.terminal: the computer's name
        {"numero", Integer}, // cupom.numero of the sale
        {"nfce", Integer}, // the note number reserved for the sale, 0 none
        {"fiscal", Boolean}, // the sale is issued as an NFC-e
        {"total", Float}, // cupom.total, for the daily log
    }, {}},
    {"pre", Banco, "numero", {
        {"numero", AutoInc},
        {"id1", String, 20},
        {"id2", String, 20},
        {"id3", String, 20},
        {"data", Date},
        {"hora", Time},
        {"codigo", Integer},
        {"produtos", Float},
        {"servicos", Float},
        {"encargos", Float},
        {"descontos", Float},
        {"liquido", Float},
        {"tipo_movimento", Integer},
        {"status", Boolean},
        {"terminal", String, 25},
        {"obs1_venda", String, 50},
        {"obs2_venda", String, 50},
        {"obs3_venda", String, 50},
        {"obs4_venda", String, 50},
        {"movimento", Float},
        {"produtos_cancelados", Float},
        {"id_pre", String, 20},
        {"data_entrega", Date},
        {"hora_entrega", Time},
        {"atendente", Integer},
        {"nome_atendente", String, 40},
        {"nome", String, 60},
    }, {
        {"id3", {"id3"}},
        {"id1", {"id1"}},
        {"id2", {"id2"}},
        {"id_pre", {"id_pre"}},
        {"entrega", {"data_entrega", "hora_entrega"}},
    }},
    {"pre1", Banco, "item", {
        {"numero", Integer},
        {"codigo", Integer},
        {"ref", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"barra", String, 20},
        {"marca", String, 30},
        {"grupo", String, 30},
        {"qtde", Float},
        {"valor_bruto_unitario", Float},
        {"desconto_percentual", Float},
        {"desconto_valor", Float},
        {"valor_liquido_unitario", Float},
        {"valor_encargos_unitario", Float},
        {"valor_bruto_total", Float},
        {"valor_desconto_total", Float},
        {"valor_encargos_total", Float},
        {"valor_liquido_total", Float},
        {"comanda_ordem_lcto", Integer},
        {"item_no_movimento", Integer},
        {"item", AutoInc},
        {"pedido_numero", Integer},
        {"impressora", Integer},
        {"impresso", Boolean},
        {"etapa", Integer},
        {"tipo_movimento", Integer},
        {"data_hora_pedido", TimeStamp},
        {"data_hora_processo", TimeStamp},
        {"data_hora_entrega", TimeStamp},
        {"vendedor", Integer},
        {"Pagamento_efetuado", Boolean},
        {"Status_item", Integer},
        {"Obs", String, 30},
        {"impressao_via", Integer},
    }, {
        {"numero", {"numero"}},
    }},
    {"pre2", Banco, nullptr, {
        {"numero", Integer},
        {"data", Date},
        {"hora", Time},
        {"forma_pagamento", String, 20},
        {"valor_entrada", Float},
        {"movimento", Float},
        {"codigo_operador", Integer},
        {"codigo_func", Integer},
        {"estornado", Boolean},
        {"evento", Integer},
        {"tpIntegra", Integer},
        {"cnpj", String, 20},
        {"indPag", Integer},
        {"tBand", Integer},
        {"cAut", String, 10},
        {"NSU", String, 40},
        {"e2e", String, 40},
    }, {
        {"numero", {"numero"}},
    }},
    {"pre3", Banco, nullptr, {
        {"numero", Integer},
        {"item", Integer},
        {"codigo", Integer},
        {"descricao", String, 30},
        {"valor", Float},
    }, {
        {"item", {"item"}},
        {"numero", {"numero"}},
    }},
    {"pre8", Banco, nullptr, {
        {"numero", Integer},
        {"entrega_endereco", String, 50},
        {"entrega_nro", String, 10},
        {"entrega_bairro", String, 30},
        {"entrega_cidade", String, 30},
        {"entrega_uf", String, 2},
        {"entrega_cep", String, 9},
        {"entrega_complemento", String, 30}, // the order identification takes 30
        {"entrega_referencia", String, 60},
        {"entrega_taxa_entrega", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"pre10", Banco, nullptr, {
        {"impressora", Integer}, // untyped; production printer code
        {"item", Integer}, // untyped; the line's number in the order (pre1.item_no_movimento)
        {"numero", Integer}, // untyped; the order number
        {"numero_ticket", Integer}, // untyped; ticket counter or null
    }, {
        {"numero", {"numero", "item"}},
    }},
    {"pre11", Banco, nullptr, {
        {"numero", Integer},
        {"item", Integer},
        {"terminal", String, 25}, // as long as pre.terminal
    }, {
        {"numero", {"numero", "item", "terminal"}},
    }},
    {"locais", Banco, "numero", {
        {"numero", AutoInc},
        {"local_mesa", Integer},
        {"descricao", String, 20},
        {"tipo", Integer},
        {"status", Integer},
        {"obs", String, 60},
        {"id", String, 40},
    }, {
        {"local_mesa", {"local_mesa"}},
    }},
    {"cartao_prevenda", Banco, "numero", {
        {"numero", AutoInc},
        {"codbarra", String, 13},
        {"status_impresso", Boolean},
        {"aberto", Boolean},
    }, {
        {"codbarra", {"codbarra"}},
    }},
    {"statuspd", Banco, "codigo", {
        {"codigo", AutoInc},
        {"ordem", String, 2},
        {"descricao", String, 40},
        {"comunicar_cliente", Boolean},
        {"usar_no_painel", Boolean},
        {"tempo_fixo", Integer},
        {"tempo_proporcional", Integer},
        {"id", String, 40}, // the shop's CNPJ and a 17-figure moment
        {"cor_etapa_letra", String, 20},
        {"cor_etapa_fundo", String, 20},
        {"cor_atraso_letra", String, 20},
        {"cor_atraso_fundo", String, 20},
        {"informar_responsavel", Boolean},
    }, {
        {"ordem", {"ordem"}},
    }},
    {"tef", Banco, "numero", {
        {"numero", AutoInc},
        {"valor", Float},
        {"nsu", String, 40},
        {"rede_adquirente", String, 30},
        {"dh", TimeStamp},
        {"Codigo_de_Autorizacao", String, 30},
        {"cnpj_adquirente", String, 20}, // untyped; acquirer's CNPJ text
        {"Documento_numero", String, 40}, // untyped; document number text ("NFCe-" + number)
        {"operacao", Integer}, // untyped; 2 PayGo, 8 Payer
        {"Pagamento_Cartao", String, 40}, // untyped; card brand text
        {"Pagamento_Tipo", String, 40}, // untyped; payment type text
    }, {}},
    {"pix", Banco, nullptr, {
        {"dh", TimeStamp}, // untyped; 'yyyy-mm-dd hh:mm:ss'
        {"NSU", String, 40}, // untyped; the TxID text, as cupom2.NSU
        {"operacao", Integer}, // untyped; operation code (3)
        {"valor", Float}, // untyped; number through ValorParaSQL
    }, {}},
    };
    // clang-format on
}
