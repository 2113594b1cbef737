#pragma once
// The columns the period's sales lists show of a recorded sale and of its
// item lines ("Movimentos" and the receipts of the grouping analysis).
#include "core/ui/GradeColunas.h"

namespace colunasVendas {

// A sale (`cupom`) with its client's and seller's columns.
inline GradeColunas::Colunas vendas()
{
    return {{"numero", "Número"},
            {"data", "Data"},
            {"hora", "Hora"},
            {"codigo", "Cód.Cli."},
            {"produtos", "Vl.Prod. R$"},
            {"desconto", "Descontos R$"},
            {"encargos", "Encargos R$"},
            {"arredondamento", "Arredondamento R$"},
            {"vl_frete", "Frete R$"},
            {"vl_despesas", "Despesas R$"},
            {"total", "Total R$"},
            {"terminal", "Computador"},
            {"percentual_descontos_arredonda", "Descontos %"},
            {"cnpj", "CPF / CNPJ"},
            {"ie", "RG / Insc.Estadual"},
            {"nome", "Nome do Cliente"},
            {"endereco", "Endereço do Cliente"},
            {"nro", "Nro."},
            {"complemento", "Complemento"},
            {"bairro", "Bairro"},
            {"cidade", "Cidade"},
            {"uf", "UF"},
            {"cep", "CEP"},
            {"telefone", "Telefone"},
            {"email", "Email"},
            {"email_nfe", "Email p/NFCe."},
            {"nfce_numero", "NFCe Número"},
            {"codigo_func", "Vendedor"},
            {"nome_func", "Nome do Vendedor"}};
}

// An item line (`cupom1`) with its product's columns; "Descontos %" is the
// line's percentage, or with `comArredondamento` the discount and unit
// rounding together over the gross unit price.
inline GradeColunas::Colunas itens(bool comArredondamento = false)
{
    return {{"ref", "Referência"},
            {"barra", "Cod.Barras"},
            {"descricao", "Descrição do Produto"},
            {"un", "UN"},
            {"marca", "Marca / Fábrica"},
            {"ncm", "NCM"},
            {"qtde", "Qtde."},
            {"custo", "Custo R$"},
            {"valor_bruto_unitario", "Valor R$"},
            {comArredondamento ? "descontos_geral_percentual" : "desconto_percentual", "Descontos %"},
            {"valor_liquido_unitario", "Vl.Líq.Unit.R$"},
            {"valor_liquido_total", "Total R$"},
            {"estoque_atual", "Estoque"}};
}

} // namespace colunasVendas
