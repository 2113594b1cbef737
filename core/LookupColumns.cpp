/*
 * Holds a fixed table of joins that lets a row of one table show columns of another without
 * storing them. Each group ties a key column of the showing table to the matching column of the
 * other, and pairs a display name with the column read there. The table is built once, on first
 * use, and then only read. LookupGroups hands out the whole of it and LookupGroupsOf picks the
 * groups of one table as pointers into it, so both work on the same shared data. No select is run
 * here: callers get names only.
 */
#include "core/LookupColumns.h"

namespace {

// clang-format off
std::vector<LookupGroup> build()
{
    // The order of the values is showing table, other table, key in the first, key in the second,
    // then pairs of display name and source column. So the cupom and usuarios entry reads: take
    // cupom.codigo_func, find the usuarios row whose codigo equals it, and show its nome as
    // nome_func. The names are plain text that the compiler cannot check against the database, so
    // a renamed column must be changed here too. A table may reach the same other table twice
    // through different keys, as pre2 does with codigo_operador and codigo_func. Display names
    // must then differ: nome_operador and nome_funcionario.
    return {
        // sales and tabs
        {"cupom", "cliente", "codigo", "codigo",
         {{"cnpj", "cnpj"}, {"ie", "ie"}, {"nome", "nome"}, {"endereco", "endereco"}, {"nro", "numero"},
          {"complemento", "complemento"}, {"bairro", "bairro"}, {"cidade", "cidade"}, {"uf", "uf"}, {"cep", "cep"},
          {"referencia_endereco", "referencia"}, {"telefone", "fone"}, {"email_nfe", "email_nfe"},
          {"email", "email"}}},
        {"cupom", "usuarios", "codigo_func", "codigo", {{"nome_func", "nome"}}},
        {"cupom", "cupom6", "numero", "numero",
         {{"obs1_venda", "obs1_venda"}, {"obs2_venda", "obs2_venda"}, {"obs3_venda", "obs3_venda"},
          {"obs4_venda", "obs4_venda"}}},
        {"cupom1", "produtos", "codigo", "codigo",
         {{"origem", "origem"}, {"ref", "ref"}, {"descricao", "descricao"}, {"un", "un"}, {"marca", "marca"},
          {"linha", "linha"}, {"estoque_atual", "qtde"}, {"apagado", "apagado"}, {"CEST", "CEST"}, {"ncm", "ncm"}}},
        // The product's CFOP, ICMS situation, fuel code and tax benefit are
        // kept with its tax data.
        {"cupom1", "prod6", "codigo", "codigo",
         {{"cfop", "cfop"}, {"cst", "cst_icms"}, {"ANP", "ANP"}, {"cBenef", "cBenef"}}},
        {"cupom1", "usuarios", "codigo_func", "codigo", {{"id_func", "user_senha"}}},
        {"cupom7", "statuspd", "codigo_status", "codigo",
         {{"descricao", "descricao"}, {"cor_etapa_letra", "cor_etapa_letra"}, {"cor_etapa_fundo", "cor_etapa_fundo"},
          {"cor_atraso_letra", "cor_atraso_letra"}, {"cor_atraso_fundo", "cor_atraso_fundo"},
          {"usar_no_painel", "usar_no_painel"}, {"informar_responsavel", "informar_responsavel"},
          {"ordem", "ordem"}}},
        // pre stores the client's name too: the stored column is shown.
        {"pre", "cliente", "codigo", "codigo", {{"nome", "nome"}, {"telefone", "fone"}}},
        {"pre1", "usuarios", "vendedor", "codigo", {{"nome_vendedor", "nome"}}},
        {"pre1", "pre11", "item", "item", {{"terminal", "terminal"}}},
        {"pre2", "usuarios", "codigo_operador", "codigo", {{"nome_operador", "nome"}}},
        {"pre2", "usuarios", "codigo_func", "codigo", {{"nome_funcionario", "nome"}}},
        // fiscal documents
        {"nfce", "cliente", "destinatario_codigo", "codigo", {{"nome", "nome"}}},
        {"nfce", "nfce4", "numero", "numero", {{"terminal", "terminal"}}},
        {"nfce1", "nfce", "numero", "numero", {{"data", "nfce_data_emissao"}, {"hora", "nfce_hora_emissao"}}},
        {"nfe", "nfe6", "numero", "numero", {{"terminal", "terminal"}}},
        {"nfe1", "anp", "codigo_anp", "codigo", {{"desc_anp", "descricao"}}},
        {"nfe1", "produtos", "codigo", "codigo", {{"CEST", "CEST"}}},
        {"nfe1", "nfe", "numero", "numero", {{"data", "dEmi"}, {"hora", "hEmi"}, {"efeito", "tpnF"}}},
        {"operacao", "cliente", "transporte_codigo_transortador", "codigo",
         {{"nome_transportador", "nome"}, {"transp_cnpj", "cnpj"}, {"transp_nome", "nome"}, {"transp_ie", "ie"},
          {"transp_endereco", "endereco"}, {"transp_nro", "numero"}, {"transp_complemento", "complemento"},
          {"transp_bairro", "bairro"}, {"transp_cidade", "cidade"}, {"transp_uf", "uf"},
          {"transp_email", "email"}}},
        {"romaneio1", "produtos", "codigo", "codigo",
         {{"ref", "ref"}, {"descricao", "descricao"}, {"un", "un"}, {"barra", "barra"}, {"marca", "marca"},
          {"ncm", "ncm"}}},
        // products, stock, labels and purchases
        {"produtos", "impressoras", "impressora", "codigo", {{"desc_impressora", "descricao"}}},
        {"prod1", "produtos", "codigo_da_composicao", "codigo",
         {{"ref", "ref"}, {"descricao", "descricao"}, {"barra", "barra"}, {"un", "un"}, {"valor", "venda"},
          {"marca", "marca"}}},
        {"prod2", "produtos", "codigo_da_composicao", "codigo",
         {{"descricao", "descricao"}, {"ref", "ref"}, {"un", "un"}, {"barra", "barra"}, {"custo", "custo"},
          {"venda", "venda"}, {"ncm", "ncm"}, {"marca", "marca"}}},
        {"prod3", "complementos", "codigo_complemento", "codigo",
         {{"descricao", "descricao"}, {"atalho", "atalho"}, {"valor", "valor"}}},
        {"prod9", "produtos", "codigo", "codigo", {{"descricao", "descricao"}}},
        {"dep", "produtos", "codigo", "codigo",
         {{"descricao", "descricao"}, {"ref", "ref"}, {"un", "un"}, {"barra", "barra"}, {"venda", "venda"}}},
        {"manufatura", "produtos", "codigo", "codigo", {{"barra", "barra"}}},
        {"manufatura1", "produtos", "codigo", "codigo", {{"barra", "barra"}}},
        {"etiq1", "etiq2", "dado_campo", "codigo", {{"dado_nome_campo", "dado"}, {"dado_DataType", "DataType"}}},
        {"compra", "cliente", "CODIGO_FORNECEDOR", "codigo",
         {{"nome", "nome"}, {"fantasia", "fantasia"}, {"endereco", "endereco"}, {"nro", "numero"},
          {"complemento", "complemento"}, {"bairro", "bairro"}, {"cep", "cep"}, {"cidade", "cidade"},
          {"uf", "uf"}, {"cnpj", "cnpj"}, {"ie", "ie"}}},
        {"compra1", "produtos", "codigo", "codigo",
         {{"ref", "ref"}, {"descricao", "descricao"}, {"un", "un"}, {"barra", "barra"}, {"marca", "marca"},
          {"linha", "linha"}, {"ncm", "ncm"}, {"venda", "venda"}, {"custo_cadastro", "custo"},
          {"estoque_atual", "qtde"}}},
        {"compra1", "compra", "numero", "numero",
         {{"documento", "documento"}, {"codigo_fornecedor", "CODIGO_FORNECEDOR"}}},
        // clients, cash, payment forms and users
        {"cp", "cliente", "codigo", "codigo", {{"cnpj", "cnpj"}}},
        {"ficha", "produtos", "produto", "codigo", {{"un", "un"}}},
        {"ficha", "cliente", "codigo", "codigo", {{"cnpj", "cnpj"}}},
        {"ficha", "usuarios", "funcion", "codigo", {{"id_func", "user_senha"}}},
        {"ficha", "ficha1", "nro", "nro", {{"nome_terminal", "nome_terminal"}}},
        {"pdv", "usuarios", "codigo_func", "codigo", {{"nome_func", "nome"}}},
        {"formas", "cliente", "cliente", "codigo", {{"nome", "nome"}, {"cnpj", "cnpj"}}},
        {"desdobra", "formas", "forma", "codigo", {{"desc_forma", "descricao"}}},
        {"acesso", "acessos", "codigo_acesso", "codigo", {{"descricao", "descricao"}}},
        // settings rows and local tables
        {"path", "iescpos", "nfce_impressora_padrao", "codigo", {{"descricao_impressora_custom", "descricao"}}},
        {"confignf", "produtos", "codigo_taxa_servico", "codigo",
         {{"descricao", "descricao"}, {"ref_taxa_servico", "ref"}}},
        {"confignf", "produtos", "codigo_diversos_na_balanca", "codigo",
         {{"ref_diversos", "ref"}, {"desc_diversos", "descricao"}, {"barra_diversos", "barra"}}},
        {"confignf", "operacao", "Codigo_modelo_NFe_romaneio", "codigo",
         {{"desc_modelo_nfe_romaneio", "descricao"}}},
        {"confignf", "operacao", "Codigo_modelo_NFe_romaneio_Retorno", "codigo",
         {{"desc_modelo_nfe_romaneio_ret", "descricao"}}},
        {"impressoes", "iescpos", "modelo_custom", "codigo", {{"descricao_custom", "descricao"}}},
    };
}
// clang-format on

} // namespace

// The reference stays good until the program's statics are destroyed, and the vector is const, so
// callers may keep pointers to its groups. Adding groups while running would move the elements and
// break the pointers LookupGroupsOf has given out. A new lookup therefore belongs in the list in
// build.
const std::vector<LookupGroup>& LookupGroups()
{
    // A local static is built on the first call, even when that call comes from another static's
    // constructor, and the language makes that first call safe between threads. Later calls cost
    // no rebuilding.
    static const std::vector<LookupGroup> all = build();
    // Returned by reference: a copy would leave LookupGroupsOf pointing into a temporary that dies
    // at the end of its loop.
    return all;
}

// Goes through the whole list for each call and collects the address of each group whose showing
// table has this name. For "CUPOM" it returns three groups in list order: cliente, usuarios and
// cupom6. The caller owns the vector but not the groups it points to, and must not delete them.
std::vector<const LookupGroup*> LookupGroupsOf(const QString& source)
{
    // Pointers rather than copies, so the column lists inside the groups are not duplicated for
    // each request.
    std::vector<const LookupGroup*> out;
    // The full name is compared, not its beginning: "cupom" does not bring in the groups of cupom1
    // or cupom7. Only the letter case is ignored. The loop does not stop at the first match,
    // because one table's groups may stand apart in the list.
    for (const LookupGroup& g : LookupGroups())
        if (source.compare(QLatin1StringView(g.source), Qt::CaseInsensitive) == 0)
            out.push_back(&g);
    // Empty when the table has no lookups or the name is unknown; the two cases look the same to
    // the caller.
    return out;
}
