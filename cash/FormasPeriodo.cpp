/*
 * Sums the cash lines of a date range by payment form. The two option lists give the codes a
 * caller can offer as boxes; the codes chosen come back in FiltroFormas, umaDelas turns each list
 * into a piece of SQL with its bound values, and ProcessarFormas joins the pieces to its fixed
 * condition and runs one grouped select.
 */
#include "cash/FormasPeriodo.h"

#include "cash/ReceitasPeriodo.h"
#include "core/Database.h"

#include <QStringList>

const QList<OpcaoFormas>& TiposPagamentoFormas()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The code is what gets compared with formas.forma_nfce.
    static const QList<OpcaoFormas> tipos{
        {0, "Dinheiro", false},
        {1, "Cheque", false},
        {2, "CartaoCredito", true},
        {3, "CartaoDebito", true},
        {4, "Cart. Loja(private label)", false},
        {5, "ValeAlimentacao", false},
        {6, "ValeRefeicao", false},
        {7, "ValePresente", false},
        {8, "ValeCombustivel", false},
        {9, "DuplicataMercantil", false},
        {10, "BoletoBancario", false},
        {11, "Depósito Bancário", false},
        {12, "PIX Dinamico", false},
        {13, "Transf. bancária", false},
        {14, "Prog. Fidelidade", false},
        {15, "Sem Pagamento", false},
        {16, "Regime Especial", false},
        {17, "Outro", false},
        {18, "PIX Estatico", false},
        {19, "CreditoLoja", false},
        {20, "Falha de Hardware", false},
    };
    return tipos;
}

const QList<OpcaoFormas>& OperacoesFormas()
{
    // Code 3 stands before code 2 and the last code is 99, so a position in this list is not a
    // code: read codigo, never the index. Type 8 has no entry because ProcessarFormas excludes it.
    static const QList<OpcaoFormas> operacoes{
        {0, "Vendas", true},
        {1, "Suprimento", false},
        {3, "Sangria", false},
        {2, "Recebimentos", true},
        {4, "Troco", false},
        {5, "Despesas", false},
        {6, "Estorno/Cancelamento", false},
        {7, "Pagamento de C.P.", false},
        {99, "Recebimento antecipado", true},
    };
    return operacoes;
}

namespace {

// " and (coluna=? or coluna=? ...)" for the checked codes; empty for none.
CondicaoSql umaDelas(const QString& coluna, const QList<int>& codigos)
{
    // An empty list must add nothing, as "and ()" would not be valid SQL.
    if (codigos.isEmpty())
        return {};
    CondicaoSql c;
    QStringList partes;
    for (int codigo : codigos) {
        partes << coluna + QStringLiteral("=?");
        c.valores << codigo;
    }
    // The parentheses are needed because "and" binds tighter than "or" in SQL; without them the
    // second code would escape the date limits. Codes 2 and 3 give " and (coluna=? or coluna=?)"
    // with the values 2 and 3 in that order.
    c.sql = QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + u')';
    return c;
}

} // namespace

QList<MovimentoForma> ProcessarFormas(Database& banco, const FiltroFormas& f)
{
    // This part comes first because the pieces added below begin with " and ", and because its two
    // dates must be the first bound values. Both dates are included in the range. Since forms are
    // matched by description, each description must be unique in formas, or a line would be summed
    // once per match.
    CondicaoSql c{QStringLiteral("pdv1.data>=? and pdv1.data<=? and formas.descricao=pdv1.forma_pagamernto and "
                                 "pdv1.tipo_lancamento<>8"),
                  {f.inicio, f.fim}};
    c += umaDelas(QStringLiteral("formas.forma_nfce"), f.tipos);
    c += umaDelas(QStringLiteral("pdv1.tipo_lancamento"), f.operacoes);
    QList<MovimentoForma> lista;
    for (const Row& r : banco
                            .Select(QStringLiteral("select pdv1.forma_pagamernto,sum(pdv1.valor_entrada) entrada,"
                                                   "sum(pdv1.valor_saida) saida from pdv1,formas where ")
                                        + c.sql
                                        + QStringLiteral(" group by pdv1.forma_pagamernto order by "
                                                         "pdv1.forma_pagamernto"),
                                    c.parametros())
                            .rows)
        lista << MovimentoForma{r.at(0).toString(), CentavosDaColuna(r.at(1)), CentavosDaColuna(r.at(2))};
    return lista;
}
