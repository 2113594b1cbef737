// The schema manifest's tables: products, stock, labels and purchases.
#include "core/SchemaTableGroups.h"

using enum ColumnType;
using enum SchemaDatabase;

// Returns a newly built list of table descriptions in which every named key is an AutoInc column
// and nullptr marks a table without one. Detail rows carry their parent's number as a plain
// Integer, as compra1 and compra2 do with compra.numero. The primeira indexes pair codigo with
// qv_id, a column their entries do not list, so they depend on it existing in the table. In
// compra, chave_unica covers only non-empty chave values, so many purchases may leave it blank.
// Its UPDATE clears repeats but keeps the lowest numero: if 3, 5 and 9 share a chave, 5 and 9
// become '' and 3 keeps it.
std::vector<SchemaTable> productTables()
{
    // clang-format off
    return {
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
        {"data_hora_ultima_alteracao", TimeStamp},
        {"codigo_balanca", String, 6},
        {"tipo_operacao_produto", Integer},
        {"apagado", Boolean},
        {"custo_add", Float},
    }, {
        {"barra", {"barra"}},
        {"ref", {"ref"}},
        {"descricao", {"descricao"}},
        {"linha", {"linha"}},
        {"codigo_balanca", {"codigo_balanca"}},
    }},
    {"prod1", Banco, nullptr, {
        {"codigo", Integer},
        {"codigo_da_composicao", Integer},
        {"qtde", Float},
    }, {
        // A package's first row, found by the sale's line in one search.
        {"primeira", {"codigo", "qv_id"}},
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
        // A product's first tax row, found by the sale's line in one search.
        {"primeira", {"codigo", "qv_id"}},
    }},
    {"prod7", Banco, "numero", {
        {"tipo", Integer},
        {"codigo", Integer},
        {"dti", TimeStamp},
        {"dtf", TimeStamp},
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
    }, {
        {"chave_unica", {"chave"}, true, "chave<>''",
         "UPDATE compra SET chave='' WHERE chave<>'' AND numero>(SELECT min(c.numero) FROM compra c "
         "WHERE c.chave=compra.chave)"},
    }},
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
    };
    // clang-format on
}
