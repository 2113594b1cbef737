// The schema manifest. Column types follow the old engine; where a table's
// description names a column only through the statements that write it, the
// type was chosen from the values those statements write, and the choice is
// noted on the line ("untyped; ...").
//
// Decisions that differ from the old tables:
// - cupom1.item is the sale number followed by the line position as decimal
//   digits; it is not unique across sales (sale 57 line 12 and sale 571 line 2
//   both give 5712), so it is a plain indexed 64-bit column and the table has
//   the surrogate key. Its dependants (cupom3.item, cupom4.item_na_venda,
//   cupom10.item) are 64-bit too, and every join uses the sale number as well.
// - nfe.hora_cancelamento holds the time of day of the cancellation.
// - usuarios.senha holds a salted password hash, so it is wide.
// - Booleans have no default anywhere: NULL is "not set".
#include "core/SchemaManifest.h"

#include "core/SettingsColumns.h"

#define QV_SCHEMA_COLUMN(col, type, len) {#col, ColumnType::type, len},

namespace {

using enum ColumnType;
using enum SchemaDatabase;

std::vector<SchemaTable> buildTables()
{
    // clang-format off
    return {

    // ---- Sales and tabs ----------------------------------------------------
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
    }, {
        {"numero", {"numero"}},
        {"item", {"item"}},
        {"codigo", {"codigo"}},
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
    {"venda", Local, nullptr, {
        {"total", Float}, // untyped; summed
        {"desconto", Float}, // untyped; summed
        {"liquido", Float}, // untyped; summed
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
        {"data_hora_pedido", Time},
        {"data_hora_processo", Time},
        {"data_hora_entrega", Time},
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
    }},
    {"pre8", Banco, nullptr, {
        {"numero", Integer},
        {"entrega_endereco", String, 50},
        {"entrega_nro", String, 10},
        {"entrega_bairro", String, 30},
        {"entrega_cidade", String, 30},
        {"entrega_uf", String, 2},
        {"entrega_cep", String, 9},
        {"entrega_complemento", String, 10},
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
        {"terminal", String, 20},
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
        {"id", String, 20},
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
        {"dh", Time},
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

    // ---- Fiscal documents and tax reference --------------------------------
    {"nfce", Banco, "numero", {
        {"numero", AutoInc},
        {"nfce_numero", Integer},
        {"nfce_data_emissao", Date},
        {"nfce_hora_emissao", Time},
        {"destinatario_codigo", Integer},
        {"total_vl_prod", Float},
        {"total_vl_desconto", Float},
        {"total_vl_arradondamento", Float},
        {"total_vl_descontos", Float},
        {"total_base_icms", Float},
        {"total_vl_icms", Float},
        {"total_base_st", Float},
        {"total_vl_st", Float},
        {"total_vl_seguro", Float},
        {"total_vl_despesas", Float},
        {"total_base_pis", Float},
        {"total_vl_pis", Float},
        {"total_base_cofins", Float},
        {"total_vl_cofins", Float},
        {"nfce_cancelada", Boolean},
        {"NFCe_Transmitida", Boolean},
        {"NFCE_Emitida_em_Contingencia", Boolean},
        {"NFCE_Numero_da_Venda", Integer},
        {"NFCE_Numero_Inutilizado", Boolean},
        {"NFCE_protocolo", String, 40},
        {"NFCE_Chave", String, 60},
        {"NFCe_Nota_Para_Estornar", Boolean},
        {"serie", Integer},
        {"NFCE_Com_Erro", Boolean},
        {"arquivo_XML_Antes_de_Enviar", String, 50},
        {"arquivo_XML_Enviado", String, 50},
        {"arquivo_XML_Cancelamento", String, 50},
        {"arquivo_XML_Inutilizacao", String, 50},
        {"numero_romaneio_manifesto", Integer},
    }, {
        {"nfce_numero", {"nfce_numero", "serie"}},
        {"NFCE_Numero_da_Venda", {"NFCE_Numero_da_Venda"}},
    }},
    {"nfce1", Banco, nullptr, {
        {"numero", Integer},
        {"cfop", String, 4},
        {"codigo", Integer},
        {"ref", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"barra", String, 20},
        {"cst_csosn", String, 5},
        {"cf", Integer},
        {"ncm", String, 10},
        {"cst_pis", String, 2},
        {"cst_cofins", String, 2},
        {"qtde", Float},
        {"valor_bruto_unitario", Float},
        {"desconto_percentual", Float},
        {"desconto_valor", Float},
        {"valor_liquido_unitario", Float},
        {"aliquota_icms", Float},
        {"aliquota_pis", Float},
        {"aliquota_cofins", Float},
        {"valor_base_icms", Float},
        {"valor_icms", Float},
        {"valor_liquido_total", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"nfce2", Banco, nullptr, {
        {"numero", Integer},
        {"forma", String, 20},
        {"dup", String, 20},
        {"venc", Date},
        {"valor", Float},
        {"evento", Integer},
    }, {
        {"numero", {"numero"}},
    }},
    {"nfce3", Banco, nullptr, {
        {"numero", Integer}, // untyped; nfce.numero
        {"arquivo_XML_Antes_de_Enviar", String, 50}, // untyped; as nfce
        {"arquivo_XML_Enviado", String, 50}, // untyped; as nfce
        {"arquivo_XML_Cancelamento", String, 50}, // untyped; as nfce
        {"arquivo_XML_Inutilizacao", String, 50}, // untyped; as nfce
    }, {
        {"numero", {"numero"}},
    }},
    {"nfce4", Banco, nullptr, {
        {"numero", Integer},
        {"terminal", String, 20},
    }, {
        {"numero", {"numero", "terminal"}},
    }},
    {"nfe", Banco, "numero", {
        {"numero", AutoInc},
        {"codigo_operacao", Integer},
        {"cNF", Integer},
        {"natOp", String, 100},
        {"dEmi", Date},
        {"dSaiEnt", Date},
        {"hSaiEnt", Time},
        {"finNFe", Integer},
        {"tpImp", Integer},
        {"tpAmb", Integer},
        {"tpNF", Integer},
        {"codigo", Integer},
        {"cnpj", String, 25},
        {"cep", String, 25},
        {"endereco", String, 60},
        {"nro", String, 10},
        {"complemento", String, 10},
        {"bairro", String, 30},
        {"cidade", String, 30},
        {"uf", String, 2},
        {"telefone", String, 30},
        {"ie", String, 25},
        {"nome", String, 60},
        {"email", String, 60},
        {"tipoentrega", Integer},
        {"cnpj_entrega", String, 20},
        {"enderecoentrega", String, 80},
        {"nro_entrega", String, 10},
        {"complemento_entrega", String, 15},
        {"bairroentrega", String, 30},
        {"cidadeentrega", String, 30},
        {"ufentrega", String, 2},
        {"obs1", String, 100},
        {"obs2", String, 100},
        {"obs3", String, 100},
        {"obs4", String, 100},
        {"obs5", String, 100},
        {"obs6", String, 100},
        {"enviada", Boolean},
        {"cancelada", Boolean},
        {"freteporcontade", Integer},
        {"codigotransp", Integer},
        {"cnpjtransp", String, 20},
        {"nometransp", String, 60},
        {"ietransp", String, 20},
        {"enderecotransp", String, 40},
        {"cidadetransp", String, 30},
        {"uftransp", String, 2},
        {"transp_email", String, 80},
        {"placa", String, 10},
        {"ufplaca", String, 2},
        {"rntc", String, 20},
        {"cupom", Integer},
        {"tributos_transparencia_fiscal", Boolean},
        {"aproveitamento_de_credito_ICMS", Boolean},
        {"aliquota_aproveitammento_icms", Float},
        {"Total_ICMSTot_vTotTrib", Float},
        {"Total_ICMSTot_vBC", Float},
        {"Total_ICMSTot_vICMS", Float},
        {"Total_ICMSTot_vPIS", Float},
        {"Total_ICMSTot_vCOFINS", Float},
        {"Total_ICMSTot_vBCST", Float},
        {"Total_ICMSTot_vST", Float},
        {"Total_ICMSTot_vIPI", Float},
        {"Total_ICMSTot_vProd", Float},
        {"Total_ICMSTot_vNF", Float},
        {"Total_ICMSTot_vFrete", Float},
        {"Total_ICMSTot_vOutro", Float},
        {"Total_ICMSTot_vDesc", Float},
        {"Total_ICMSTot_vFCPUFDest", Float},
        {"Total_ICMSTot_vICMSUFDest", Float},
        {"Total_ICMSTot_vICMSUFRemet", Float},
        {"id", String, 60},
        {"chave", String, 60},
        {"protocolo", String, 60},
        {"Vol_qVol", String, 20},
        {"Vol_esp", String, 20},
        {"Vol_marca", String, 20},
        {"Vol_nVol", String, 20},
        {"Vol_pesoL", String, 20},
        {"Vol_pesoB", String, 20},
        {"inutilizada", Boolean},
        {"hEmi", Time},
        {"serie", Integer},
        {"Arquivo_XML_Antes_de_Enviar", String, 100},
        {"Arquivo_XML_Enviado", String, 100},
        {"Arquivo_XML_Carta_Correcao", String, 100},
        {"Arquivo_XML_Cancelamento", String, 100},
        {"Arquivo_XML_Inutilizacao", String, 100},
        {"motivo_cancelamento", String, 100},
        {"data_cancelamento", Date},
        {"hora_cancelamento", Time}, // a time of day is written here
        {"nNF", Integer},
        {"obs_estendida", Memo},
        {"NFE_Em_Manifesto", Integer},
        {"NFe_Consumidor_Final", Boolean},
        {"numero_romaneio", Integer},
        {"NFe_Enviada_ao_FTP", Boolean},
        {"enviada_contingencia", Boolean},
        {"incluir_frete_na_bcicms", Boolean},
        {"incluir_frete_na_bcicmsst", Boolean},
    }, {
        {"nNF", {"nNF", "serie"}},
        {"cupom", {"cupom"}},
    }},
    {"nfe1", Banco, nullptr, {
        {"numero", Integer},
        {"item", Integer},
        {"codigo", Integer},
        {"cfop", String, 5},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 60},
        {"un", String, 10},
        {"informacoes", String, 180},
        {"qtde", Float},
        {"valor", Float},
        {"desconto", Float},
        {"csosn", String, 3},
        {"modalidade", Integer},
        {"modalidade_ST", Integer},
        {"ncm", String, 12},
        {"cstipi", String, 2},
        {"cst_pis_cofins", String, 2},
        {"codigo_anp", String, 20},
        {"ibpt_aliq_tributos", Float},
        {"origem", Integer},
        {"VL_Frete_Distribuido", Float},
        {"VL_Despesas_Distribuido", Float},
        {"ICMS_ALIQ", Float},
        {"ICMS_VL", Float},
        {"ICMS_VBC", Float},
        {"VL_PROD", Float},
        {"VL_BC_ICMS_ST", Float},
        {"VL_ICMS_ST", Float},
        {"VL_RED_BC", Float},
        {"VL_IPI", Float},
        {"cfop_completa", String, 5},
        {"IPI_Aliquota", Float},
        {"PIS_Aliquota", Float},
        {"COFINS_Aliquota", Float},
        {"pICMSST", Float},
        {"pMVAST", Float},
        {"pRedBCST", Float},
        {"pRedBC", Float},
        {"VL_PIS", Float},
        {"VL_COFINS", Float},
        {"ICMS_Destinatario_aliq", Float},
        {"FCP_Aliq", Float},
        {"FCP_Vl", Float},
        {"PARTILHA_Perc_Origem", Float},
        {"PARTILHA_Perc_Destino", Float},
        {"TOTAL_Vl_Prod", Float},
        {"ICMS_Vl_ICMS_Destinatario", Float},
        {"ICMS_Incluir_IPI_na_BC_ICMS", Boolean},
        {"IBPT_Vl_Tributos", Float},
        {"VL_DESCONTO", Float},
        {"vICMSUFDest", Float},
        {"vICMSUFRemet", Float},
        {"vBCSTRet", Float},
        {"vICMSSTRet", Float},
        {"pST", Float},
        {"xPed", String, 20},
        {"nItemPed", String, 20},
        {"nFCI", String, 20},
        {"cBenef", String, 20},
        {"naocobrar", Boolean},
        {"pdif", Float},
        {"cstis", String, 3},
        {"cclasstribis", String, 6},
        {"aliqis", Float},
        {"aliqisespec", Float},
        {"cstcbs", String, 3},
        {"cclasstribcbs", String, 6},
        {"aliqibsuf", Float},
        {"aliqdifibsuf", Float},
        {"vldevtribibsuf", Float},
        {"aliqredibsuf", Float},
        {"aliqefetibsuf", Float},
        {"aliqibsmun", Float},
        {"aliqdifibsmun", Float},
        {"vldevtribibsmun", Float},
        {"aliqredibsmun", Float},
        {"aliefetibsmun", Float},
        {"aliqcbs", Float},
        {"aliqdifcbs", Float},
        {"aliqefetcbs", Float},
        {"vldevtribcbs", Float},
        {"aliqredcbs", Float},
        {"transfcredvibs", Float},
        {"transfcredvcbs", Float},
        {"aliqefetibsmun", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"nfe2", Banco, nullptr, {
        {"numero", Integer},
        {"dup", String, 13},
        {"dup_banco", String, 20},
        {"venc", Date},
        {"valor", Float},
        {"nosso_numero", Integer},
        {"remessa_numero", Integer},
        {"conta", Integer},
        {"nome_banco", String, 30},
        {"forma", String, 20},
    }, {
        {"numero", {"numero"}},
    }},
    {"nfe4", Banco, nullptr, {
        {"numero", Integer},
        {"tipo", Integer},
        {"cUF", Integer},
        {"AAMM", String, 10},
        {"CNPJCPF", String, 20},
        {"IE", String, 20},
        {"modelo", String, 10},
        {"serie", Integer},
        {"nNF", Integer},
        {"ECF_modelo", Integer},
        {"ECF_nECF", String, 20},
        {"ECF_nCOO", String, 10},
        {"chave_nfe", String, 100},
    }, {
        {"numero", {"numero"}},
    }},
    {"nfe6", Banco, nullptr, {
        {"numero", Integer},
        {"terminal", String, 20},
    }, {
        {"numero", {"numero", "terminal"}},
    }},
    {"nfe_cce", Banco, "numero_sequencial", {
        {"numero", Integer},
        {"numero_sequencial", AutoInc},
        {"dados_correcao", Memo},
        {"data", Date},
        {"Arquivo_xml", String, 80},
    }, {
        {"numero", {"numero"}},
    }},
    {"dfe", Banco, "numero", {
        {"numero", AutoInc},
        {"dhResp", Time},
        {"ultNSU", String, 15},
        {"maxNSU", String, 15},
        {"NSU", String, 15},
        {"chNFe", String, 50},
        {"CNPJ", String, 20},
        {"xNome", String, 60},
        {"IE", String, 20},
        {"dhEmi", Time},
        {"vNF", Float},
        {"dhRecbto", Time},
        {"nProt", String, 20},
        {"manifestada", Boolean},
        {"baixada", Boolean},
        {"marcada", Boolean},
        {"rejeitada", Boolean},
        {"arquivada", Boolean},
    }, {
        {"chNFe", {"chNFe"}},
    }},
    {"operacao", Banco, "codigo", {
        {"codigo", AutoInc},
        {"finalidade_da_emissao", Integer},
        {"descricao", String, 60},
        {"natureza_da_operacao", String, 30},
        {"efeito_entrada_saida", Integer},
        {"obs_linha1", String, 100},
        {"obs_linha2", String, 100},
        {"obs_linha3", String, 100},
        {"obs_linha4", String, 100},
        {"obs_linha5", String, 100},
        {"obs_linha6", String, 100},
        {"transporte_frete_por_conta_de", Integer},
        {"transporte_codigo_transortador", Integer},
        {"produtos_cfop", String, 3},
        {"produtos_csosn", String, 3},
        {"produtos_cst_ipi", String, 3},
        {"produtos_cst_pis_cofins", String, 3},
        {"aproveitamento_de_credito_ICMS", Boolean},
        {"tributos_transparencia_fiscal", Boolean},
        {"produtos_cfop_st", String, 3},
        {"produtos_csosn_st", String, 3},
        {"produtos_cfop_ANP", String, 3},
        {"produtos_csosn_ANP", String, 3},
        {"produtos_cfop_interestadual", String, 3},
        {"produtos_csosn_interestadual", String, 3},
        {"produtos_cfop_st_interestadual", String, 3},
        {"produtos_csosn_st_interestadual", String, 3},
        {"produtos_cfop_ANP_interestadual", String, 3},
        {"produtos_csosn_ANP_interestadual", String, 3},
        {"produtospdif", Float},
        {"produtospdifinterest", Float},
        {"produtosignorarprod6", Boolean},
    }, {}},
    {"romaneio", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"modelo_nfe", Integer},
        {"total", Float},
        {"finalizado", Boolean},
    }, {}},
    {"romaneio1", Banco, nullptr, {
        {"numero", Integer},
        {"codigo", Integer},
        {"qtde", Float},
        {"valor", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"romaneio2", Banco, nullptr, {
        {"numero", Integer},
        {"numero_nf", Integer},
        {"nNf", Integer},
        {"tipo", Integer},
    }, {
        {"numero", {"numero"}},
    }},
    {"fechamentos", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"dti", Date},
        {"dtf", Date},
        {"email_contador", String, 100},
        {"obs", String, 150},
    }, {}},
    {"cf", Banco, nullptr, {
        {"cf", String, 8},
        {"ibpt_aliq_est", Float},
        {"ibpt_aliq_fed", Float},
        {"ibpt_aliq_mun", Float},
        {"ibpt_aliq_interna", Float}, // untyped; a rate, like the other ibpt_aliq_ columns
    }, {
        {"cf", {"cf"}},
    }},
    {"cf1", Banco, nullptr, {
        {"cfop", String, 5}, // untyped; CFOP text, as confignf.NFCe_CFOP_Com_ST
        {"COFINS_Aliquota", Float}, // untyped; a rate
        {"ICMS_Aliquota", Float}, // untyped; a rate
        {"ICMS_CST_CSOSN", String, 5}, // untyped; CST/CSOSN text, as confignf.NFCe_CSOSN_Com_ST
        {"ICMS_Reducao_BC", Float}, // untyped; a rate
        {"ncm", String, 8}, // untyped; the NCM, as cf.cf
        {"PIS_Aliquota", Float}, // untyped; a rate
        {"PIS_COFINS_CST", String, 3}, // untyped; CST text, as confignf.PIS_COFINS_CST
    }, {
        {"ncm", {"ncm"}},
    }},
    {"cfop", Banco, nullptr, {
        {"codigo", String, 5},
        {"descricao", String, 200},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"cest", Banco, nullptr, {
        {"CEST", String, 8},
        {"NCM", String, 8},
        {"CONTEUDO", String, 200},
    }, {
        {"CEST", {"CEST"}},
    }},
    {"anp", Banco, nullptr, {
        {"codigo", String, 10},
        {"descricao", String, 60},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"composic", Banco, nullptr, {
        {"pGLP", Float},
        {"pGNn", Float},
        {"pGNi", Float},
    }, {}},
    {"cidades", Banco, nullptr, {
        {"id", String, 7},
        {"uf", String, 2},
        {"cidade", String, 40},
    }, {
        {"id", {"id"}},
    }},

    // ---- Products, stock, labels and purchases -----------------------------
    {"produtos", Banco, "codigo", {
        {"codigo", AutoInc},
        {"ref", String, 20},
        {"descricao", String, 60},
        {"un", String, 2},
        {"barra", String, 20},
        {"marca", String, 30},
        {"ncm", String, 12},
        {"custo", Float},
        {"venda", Float},
        {"balanca", Boolean},
        {"validade", Integer},
        {"qtde", Float},
        {"CEST", String, 8},
        {"origem", Integer},
        {"valor_minimo_de_venda", Float},
        {"touch_ordem", String, 6},
        {"linha", String, 20},
        {"ativo", Boolean},
        {"impressora", Integer},
        {"Tipo_Produto", Integer},
        {"data_hora_ultima_alteracao", Time},
        {"codigo_balanca", String, 6},
        {"tipo_operacao_produto", Integer},
        {"apagado", Boolean},
        {"custo_add", Float},
    }, {
        {"barra", {"barra"}},
        {"ref", {"ref"}},
    }},
    {"prod1", Banco, nullptr, {
        {"codigo", Integer},
        {"codigo_da_composicao", Integer},
        {"qtde", Float},
    }, {
        {"codigo", {"codigo"}},
        {"composicao", {"codigo_da_composicao"}},
    }},
    {"prod2", Banco, nullptr, {
        {"codigo", Integer},
        {"codigo_da_composicao", Integer},
        {"qtde", Float},
        {"preco_venda", Float},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"prod3", Banco, nullptr, {
        {"codigo_produto", Integer},
        {"codigo_complemento", Integer},
        {"acao", Integer},
    }, {
        {"codigo_produto", {"codigo_produto"}},
    }},
    {"prod4", Banco, nullptr, {
        {"codigo", Integer},
        {"arquivo", String, 70},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"prod5", Banco, nullptr, {
        {"codigo", Integer}, // untyped; product code
    }, {
        {"codigo", {"codigo"}},
    }},
    {"prod6", Banco, nullptr, {
        {"codigo", Integer},
        {"UN_Trib", String, 6},
        {"Qtde_Trib", Float},
        {"vBCSTRet", Float},
        {"vICMSSTRet", Float},
        {"pST", Float},
        {"cst_pis_cofins", String, 2},
        {"icms", Float},
        {"pis", Float},
        {"cofins", Float},
        {"red_bc", Float},
        {"cBenef", String, 8},
        {"ANP", String, 15},
        {"anp_tipo", Integer},
        {"informacao_complementar", String, 150},
        {"cfop", String, 3},
        {"cst_icms", String, 3},
        {"pFCP", Float},
        {"pDif", Float},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"prod7", Banco, "numero", {
        {"tipo", Integer},
        {"codigo", Integer},
        {"dti", Time},
        {"dtf", Time},
        {"preco", Float},
        {"desconto_percentual", Float},
        {"qtde_venda", Float},
        {"qtde_pagar", Float},
        {"numero", AutoInc},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"prod9", Banco, nullptr, {
        {"codigo", Integer},
        {"cstis", String, 3},
        {"cclasstribis", String, 6},
        {"aliqis", Float},
        {"aliqisespec", Float},
        {"cstcbs", String, 3},
        {"cclasstribcbs", String, 6},
        {"aliqibsuf", Float},
        {"aliqdifibsuf", Float},
        {"vldevtribibsuf", Float},
        {"aliqredibsuf", Float},
        {"aliqefetibsuf", Float},
        {"aliqibsmun", Float},
        {"aliqdifibsmun", Float},
        {"vldevtribibsmun", Float},
        {"aliqredibsmun", Float},
        {"aliefetibsmun", Float},
        {"aliqcbs", Float},
        {"aliqdifcbs", Float},
        {"aliqefetcbs", Float},
        {"vldevtribcbs", Float},
        {"aliqredcbs", Float},
        {"aliqefetibsmun", Float},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"complementos", Banco, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 30},
        {"valor", Float},
        {"atalho", String, 3},
    }, {}},
    {"dep", Banco, "numero", {
        {"numero", AutoInc},
        {"atalho", String, 1},
        {"codigo", Integer},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"inventario", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"marca", String, 30},
        {"qtde_anterior", Float},
        {"qtde_atual", Float},
        {"custo", Float},
        {"venda", Float},
        {"terminal", String, 30},
        {"tipo", Integer},
        {"lote", String, 20},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"manufatura", Banco, "numero", {
        {"numero", AutoInc},
        {"data", Date},
        {"hora", Time},
        {"codigo", Integer},
        {"qtde", Float},
        {"tipo", Integer},
    }, {}},
    {"manufatura1", Banco, nullptr, {
        {"numero", Integer},
        {"codigo", Integer},
        {"qtde", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"perdas", Banco, nullptr, {
        {"codigo", Integer}, // untyped; product code
        {"data", Date}, // untyped; 'yyyy-mm-dd'
        {"descricao", String, 80}, // untyped; product description text
        {"dt_lcto", Date}, // untyped; 'yyyy-mm-dd'
        {"funcion", Integer}, // untyped; seller code or null
        {"grupo", String, 40}, // untyped; group text
        {"hora", Time}, // untyped; 'hh:mm:ss'
        {"hr_lcto", Time}, // untyped; 'hh:mm:ss'
        {"id", String, 40}, // untyped; identification text
        {"qtde", Float}, // untyped; number through ValorParaSQL
        {"turno", Integer}, // untyped; shift number
    }, {
        {"codigo", {"codigo"}},
    }},
    {"transf", Banco, nullptr, {
        {"codigo", Integer}, // untyped; the receiving client code
        {"data", Date}, // untyped; compared with dates
        {"hora", Time}, // untyped; read as a time
        {"numero", Integer}, // untyped; transfer number
        {"total", Float}, // untyped; an amount
    }, {
        {"numero", {"numero"}},
    }},
    {"transf1", Banco, nullptr, {
        {"barra", String, 20}, // untyped; barcode, as produtos.barra
        {"codigo", Integer}, // untyped; product code
        {"numero", Integer}, // untyped; transfer number
        {"ref", String, 20}, // untyped; copied from produtos
        {"descricao", String, 80}, // untyped; copied from produtos
        {"un", String, 2}, // untyped; copied from produtos
        {"marca", String, 30}, // untyped; copied from produtos
        {"linha", String, 20}, // untyped; copied from produtos
        {"qtde", Float}, // untyped; transferred quantity
    }, {
        {"numero", {"numero"}},
    }},
    {"impressoras", Banco, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 20},
    }, {}},
    {"etiquetas", Banco, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 60},
        {"script", Memo},
        {"ETQ_Avanco", Integer},
        {"ETQ_BackFeed", Boolean},
        {"ETQ_DPI", Integer},
        {"ETQ_MargemEsquerda", Integer},
        {"ETQ_Modelo", Integer},
        {"ETQ_Origem", Integer},
        {"ETQ_PaginaDeCodigo", Integer},
        {"ETQ_Temperatura", Integer},
        {"ETQ_Unidade", Integer},
        {"ETQ_Velocidade", Integer},
        {"ETQ_PY", Integer},
        {"ETQ_PX", Integer},
        {"ETQ_Altura", Integer},
        {"ETQ_Largura", Integer},
        {"ETQ_Impressao_por_Script", Boolean},
    }, {}},
    {"etiq1", Banco, nullptr, {
        {"numero", Integer},
        {"operacao", Integer},
        {"Horizontal", Integer},
        {"Vertical", Integer},
        {"Orientacao", Integer},
        {"MultiplicadorH", Integer},
        {"MultiplicadorV", Integer},
        {"SubFonte", Integer},
        {"ImprimirReverso", Boolean},
        {"TipoBarras", Integer},
        {"LarguraBarraLarga", Integer},
        {"LarguraBarraFina", Integer},
        {"AlturaCodBarras", Integer},
        {"ExibeCodigo", Integer},
        {"Largura", Integer},
        {"Altura", Integer},
        {"EspessuraVertical", Integer},
        {"EspessuraHorizontal", Integer},
        {"LarguraModulo", Integer},
        {"ErrorLevel", Integer},
        {"Tipo", Integer},
        {"dado_fonte", Integer},
        {"dado_campo", Integer},
        {"dado_tipo", Integer},
        {"dado_literal", String, 60},
        {"dado_pinicio", Integer},
        {"dado_pfim", Integer},
        {"dado_mascara", String, 60},
        {"fonte", String, 10},
    }, {
        {"numero", {"numero"}},
    }},
    {"etiq2", Banco, "codigo", {
        {"codigo", AutoInc},
        {"dado_fonte", Integer},
        {"descricao", String, 20},
        {"dado", String, 60},
        {"DataType", Integer},
    }, {}},
    {"modetq", Banco, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 20},
        {"margem_esquerda", Integer},
        {"margem_superior", Integer},
        {"distancia_lateral", Integer},
        {"distancia_vertical", Integer},
        {"qtde_colunas", Integer},
        {"largura", Integer},
        {"altura", Integer},
    }, {}},
    {"compra", Banco, "numero", {
        {"numero", AutoInc},
        {"emissao", Date},
        {"documento", String, 10},
        {"chave", String, 60},
        {"ICMS_VlNF", Float},
        {"status", String, 1},
        {"data", Date},
        {"CODIGO_OPERADOR", Integer},
        {"CODIGO_FORNECEDOR", Integer},
        {"MOVIMENTO", Float},
        {"CNPJ_DO_DESTINATARIO", String, 20},
        {"NFe_Enviada_ao_WS", Boolean},
        {"Arquivo_XML", String, 100},
        {"codigo_func", Integer},
        {"Compra_expressa", Boolean},
    }, {}},
    {"compra1", Banco, "item", {
        {"numero", Integer},
        {"item", AutoInc},
        {"codigo", Integer},
        {"cfop", String, 10},
        {"qtde", Float},
        {"custo", Float},
        {"refnfe", String, 20},
        {"descricaonfe", String, 80},
        {"ncmnfe", String, 8},
        {"unnfe", String, 5},
        {"barranfe", String, 20},
        {"data_compra", Date},
        {"data_entrada", Date},
        {"hora_entrada", Time},
        {"calcular_custo_medio", Boolean},
        {"compra_baixada", Boolean},
        {"CEST", String, 8},
        {"Compra_expressa", Boolean},
        {"vBCSTRet", Float},
        {"vICMSSTRet", Float},
        {"pST", Float},
        {"cEAN", String, 20},
        {"uCom", String, 5},
        {"qCom", Float},
        {"vUnCom", Float},
        {"vFrete", Float},
        {"vSeg", Float},
        {"vICMSST", Float},
        {"vIPI", Float},
        {"vOutro", Float},
        {"vDesc", Float},
        {"vl_venda", Float},
        {"estoque", Float}, // untyped; stock after the entry: "update compra1 set ...,estoque=<stock>"
    }, {
        {"numero", {"numero"}},
    }},
    {"compra2", Banco, nullptr, {
        {"numero", Integer},
        {"dup", String, 20},
        {"venc", Date},
        {"valor", Float},
        {"movimento", Float},
        {"movimentocaixa", Float},
    }, {
        {"numero", {"numero"}},
    }},
    {"cp", Banco, "numero", {
        {"codigo", Integer},
        {"nome", String, 60},
        {"data", Date},
        {"descricao", String, 40},
        {"documento", String, 13},
        {"vencimento", Date},
        {"valor", Float},
        {"juro", Float},
        {"multa", Float},
        {"movimento", Float},
        {"movimentocaixa", Float},
        {"baixado", Boolean},
        {"dtbaixa", Date},
        {"vlpgto", Float},
        {"tipo", Integer},
        {"grupo", String, 40},
        {"numero", AutoInc},
        {"forma", String, 20},
        {"turno_numero", Integer},
    }, {
        {"codigo", {"codigo"}},
    }},

    // ---- Clients, cash, payment forms and users ----------------------------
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
        {"descricao", String, 40},
    }, {}},
    {"funcion", Banco, nullptr, {
        {"codigo", Integer}, // untyped; joined on cupom.vendedor
        {"nome", String, 40}, // untyped; as usuarios.nome
    }, {}},

    // ---- Settings rows -----------------------------------------------------
    {"path", Local, nullptr, {QV_PATH_COLUMNS(QV_SCHEMA_COLUMN)}, {}},
    {"sistema", Banco, nullptr, {QV_SISTEMA_COLUMNS(QV_SCHEMA_COLUMN)}, {}},
    {"confignf", Banco, nullptr, {QV_CONFIGNF_COLUMNS(QV_SCHEMA_COLUMN)}, {}},

    // ---- Local report work tables ------------------------------------------
    {"movprod", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"marca", String, 30},
        {"ncm", String, 8},
        {"qtde", Float},
        {"custo", Float},
        {"valor", Float},
        {"qtde_cupom", Integer},
        {"linha", String, 20},
        {"qtde_nfce", Float},
        {"vl_nfce", Float},
        {"qtde_nfe", Float},
        {"vl_nfe", Float},
        {"qtde_orcamento", Float},
        {"vl_orcamento", Float},
        {"codigo_vendedor", Integer},
        {"nome_vendedor", String, 40},
        {"estoque", Float},
        {"apagado", Boolean},
    }, {}},
    {"movprod1", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"marca", String, 30},
        {"ncm", String, 8},
        {"qtde", Float},
        {"custo", Float},
        {"valor", Float},
        {"qtde_cupom", Integer},
        {"linha", String, 20},
        {"qtde_nfce", Float},
        {"vl_nfce", Float},
        {"qtde_nfe", Float},
        {"vl_nfe", Float},
        {"qtde_orcamento", Float},
        {"vl_orcamento", Float},
        {"codigo_vendedor", Integer},
        {"nome_vendedor", String, 40},
        {"estoque", Float},
        {"transferencia", Float},
        {"apagado", Boolean},
    }, {}},
    {"rmovprod", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"descricao", String, 60},
        {"un", String, 2},
        {"classe", String, 30},
        {"qtde", Float},
        {"custo", Float},
        {"venda", Float},
        {"desconto", Float},
        {"liquido", Float},
        {"linha", String, 40},
        {"cstpis", String, 3},
        {"apis", Float},
        {"vlpis", Float},
        {"cstcofins", String, 3},
        {"acofins", Float},
        {"vlcofins", Float},
        {"cstipi", String, 3},
        {"aipi", Float},
        {"vlipi", Float},
        {"csticms", String, 3},
        {"aicms", Float},
        {"vlicms", Float},
        {"margeml", Float},
        {"lucro", Float},
        {"estoque", Float},
        {"apagado", Boolean},
    }, {}},
    {"historico", Local, nullptr, {
        {"data", Date},
        {"hora", Time},
        {"qtde_compra", Float},
        {"qtde_venda", Float},
        {"qtde_inventario", Float},
        {"custo", Float},
        {"valor", Float},
        {"cnpj", String, 20},
        {"nome", String, 80},
        {"documento", String, 10},
        {"tipo", Integer},
        {"tipo_de_compra", Integer},
        {"qtde_perdas", Float},
    }, {}},
    {"gerencial", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"marca", String, 30},
        {"qtde_nfe", Float},
        {"qtde_nfce", Float},
        {"qtde_nf", Float},
        {"qtde_compra", Float},
        {"vl_nfe", Float},
        {"vl_nfce", Float},
        {"vl_nf", Float},
        {"vl_compra", Float},
        {"qtde_saida", Float},
        {"vl_saida", Float},
        {"vl_saida_fiscal", Float},
        {"diferenca_valor", Float},
        {"diferenca_qtde", Float},
        {"qtde_saida_fiscal", Float},
        {"apagado", Boolean},
    }, {}},
    {"estoque", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"barra", String, 20},
        {"marca", String, 30},
        {"data", Date},
        {"hora", Time},
        {"inventario", Float},
        {"compras", Float},
        {"vendas", Float},
        {"estoque", Float},
        {"vl_custo_estoque", Float},
        {"vl_venda_estoque", Float},
        {"vl_compras", Float},
        {"vl_vendas", Float},
        {"data_ultimo_movimento", Date},
        {"hora_ultimo_movimento", Time},
        {"custo_unitario", Float},
        {"venda_unitario", Float},
        {"apagado", Boolean},
    }, {}},
    {"comprar", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"descricao", String, 60},
        {"un", String, 2},
        {"barra", String, 20},
        {"qtde", Float},
        {"custo", Float},
        {"venda", Float},
        {"custo_medio", Float},
        {"qtde_movimentos_de_compras", Integer},
        {"qtde_movimentos_de_venda", Float},
        {"qtde_compras", Float},
        {"qtde_vendas", Float},
        {"qtde_dias_do_periodo", Integer},
        {"media_venda_diaria", Float},
        {"media_compra_diaria", Float},
        {"compras_para_qtde_dias", Integer},
        {"sugestao_de_qtde_comprar", Float},
        {"grupo", String, 30},
        {"vl_total_compras", Float},
        {"vl_total_vendas", Float},
        {"dt_ultima_compra", Date},
        {"fornecedor", String, 80},
        {"qtde_comprada", Float},
        {"custo_unit_compra", Float},
        {"qtde_transferencias", Float},
        {"apagado", Boolean},
    }, {}},
    {"impressoes", Local, nullptr, {
        {"codigo", Integer},
        {"descricao", String, 20},
        {"nome_da_impressora_local", String, 100},
        {"tiipo_de_impressora", Integer},
        {"modelo_custom", Integer},
    }, {
        {"codigo", {"codigo"}},
    }},
    {"iescpos", Local, "codigo", {
        {"codigo", AutoInc},
        {"descricao", String, 40},
        {"gaveta", String, 40},
        {"guilhotina", String, 40},
        {"barras", String, 40},
        {"avanco", Integer},
        {"beep", String, 40},
        {"ativa_negrito", String, 40},
        {"desativa_negrito", String, 40},
        {"ativa_comprimido", String, 40},
        {"desativa_comprimido", String, 40},
        {"ativa_expandido", String, 40},
        {"desativa_expandido", String, 40},
        {"qrcode", String, 60},
        {"largura", Integer},
        {"inicializar", String, 40},
        {"largura_comprimido", Integer},
    }, {}},
    {"prodabc", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"marca", String, 30},
        {"qtde", Float},
        {"custo", Float},
        {"venda", Float},
        {"lucro", Float},
        {"lucratividade", Float},
        {"estoque", Float},
        {"curva", String, 1},
        {"percentual_venda", Float},
        {"percentual_acumulado", Float},
        {"ncm", String, 8},
        {"cest", String, 7},
        {"tributos", Float},
        {"ICMS_PIS_COFINS", Float},
        {"SIMPLES", Float},
        {"apagado", Boolean},
    }, {}},
    {"movabc", Local, nullptr, {
        {"codigo", Integer},
        {"ref", String, 20},
        {"barra", String, 20},
        {"descricao", String, 80},
        {"un", String, 2},
        {"fabrica", String, 30},
        {"grupo_descricao", String, 40},
        {"custo", Float},
        {"margem", Float},
        {"venda", Float},
        {"vendas_qtde", Float},
        {"vendas_valor", Float},
        {"vendas_custo", Float},
        {"vendas_lucro", Float},
        {"vendas_total_geral", Float},
        {"vendas_percentual_individual", Float},
        {"vendas_percentual_acumulado", Float},
        {"curva", String, 1},
    }, {}},
    {"blocoh", Local, nullptr, {
        {"codigo", Integer},
        {"un", String, 2},
        {"qtde", Float},
        {"valor", Float},
        {"valor_total", Float},
        {"cst", String, 3},
        {"base_calc", Float},
        {"vl_icms", Float},
    }, {}},
    };
    // clang-format on
}

} // namespace

const std::vector<SchemaTable>& SchemaManifest::tables()
{
    static const std::vector<SchemaTable> all = buildTables();
    return all;
}

const SchemaTable* SchemaManifest::table(QAnyStringView name)
{
    for (const SchemaTable& t : tables())
        if (QAnyStringView::compare(name, QLatin1StringView(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

std::vector<const SchemaTable*> SchemaManifest::tables(SchemaDatabase database)
{
    std::vector<const SchemaTable*> result;
    for (const SchemaTable& t : tables())
        if (t.database == database)
            result.push_back(&t);
    return result;
}

const SchemaColumn* SchemaTable::column(QAnyStringView name) const
{
    for (const SchemaColumn& c : columns)
        if (QAnyStringView::compare(name, QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const SchemaIndex* SchemaTable::index(QAnyStringView name) const
{
    for (const SchemaIndex& i : indexes)
        if (QAnyStringView::compare(name, QLatin1StringView(i.name), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QStringList SchemaTable::indexColumns(QAnyStringView name) const
{
    QStringList result;
    if (const SchemaIndex* i = index(name)) {
        for (const char* c : i->columns)
            result << QString::fromLatin1(c);
    } else if (key && QAnyStringView::compare(name, QLatin1StringView(key), Qt::CaseInsensitive) == 0) {
        result << QString::fromLatin1(key);
    }
    return result;
}

bool SchemaTable::isSingleRow() const
{
    static const char* const singleRow[] = {"path", "sistema", "confignf", "composic"};
    for (const char* n : singleRow)
        if (qstrcmp(n, name) == 0)
            return true;
    return false;
}

const char* columnTypeName(ColumnType type)
{
    switch (type) {
    case AutoInc: return "AutoInc";
    case Integer: return "Integer";
    case LargeInt: return "LargeInt";
    case Float: return "Float";
    case String: return "String";
    case Memo: return "Memo";
    case Boolean: return "Boolean";
    case Date: return "Date";
    case Time: return "Time";
    case TimeStamp: return "TimeStamp";
    }
    return "?";
}
