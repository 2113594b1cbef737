#pragma once
// The bare read a sale line stands on: the columns a line takes from its
// product and tax row, selected by one indexed key, each read as its type.
// The sale road's lookups (barcode, scale label) are measured beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace qvbench {

// The select by `chave` (a column of produtos), with one `?` for its value.
inline std::string selectDaLinha(const char* chave)
{
    return std::string(
               "select produtos.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,produtos.custo,"
               "produtos.venda,produtos.linha,produtos.marca,produtos.valor_minimo_de_venda,produtos.Tipo_Produto,"
               "produtos.ncm,produtos.CEST,prod6.cst_icms,prod6.cfop,produtos.impressora,prod6.ANP,produtos.qtde,"
               "produtos.balanca from produtos left join prod6 on prod6.codigo=produtos.codigo where produtos.")
           + chave + "=?";
}

// The same select with every other value the line takes of its product:
// the package it holds, whether it is a kit or has a promotion, and the IBPT
// rates of its NCM (plain joins, as one would write them by hand).
inline std::string selectDosValoresDaLinha(const char* chave)
{
    return std::string(
               "select produtos.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,produtos.custo,"
               "produtos.venda,produtos.linha,produtos.marca,produtos.valor_minimo_de_venda,produtos.Tipo_Produto,"
               "produtos.ncm,produtos.CEST,prod6.cst_icms,prod6.cfop,produtos.impressora,prod6.ANP,produtos.qtde,"
               "produtos.balanca,produtos.origem,prod1.codigo_da_composicao,prod1.qtde,"
               "exists(select 1 from prod2 where prod2.codigo=produtos.codigo),"
               "exists(select 1 from prod7 where prod7.codigo=produtos.codigo),"
               "cf.ibpt_aliq_fed,cf.ibpt_aliq_est,cf.ibpt_aliq_mun,cf.ibpt_aliq_imp from produtos "
               "left join prod6 on prod6.codigo=produtos.codigo left join prod1 on prod1.codigo=produtos.codigo "
               "left join cf on cf.cf=produtos.ncm where produtos.")
           + chave + "=?";
}

// Steps `st` (its key bound) and reads every column of the row found.
inline void lerLinhaBruta(sqlite3_stmt* st)
{
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT
                                         ? static_cast<const void*>(sqlite3_column_text(st, c))
                                         : static_cast<const void*>(nullptr));
    sqlite3_reset(st);
}

} // namespace qvbench
