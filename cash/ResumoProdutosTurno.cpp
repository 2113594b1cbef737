/*
 * Prints the list of products and groups sold in a shift from the local table `movprod`, which
 * must already hold that shift, since nothing here fills it. The rows are read into a listing,
 * laid out as text lines and sent to the receipt printer. The NFC-e and quote totals come from the
 * caller as finished text, while the overall total is summed here from the products.
 */
#include "cash/ResumoProdutosTurno.h"

#include "core/DailyLog.h"
#include "core/FieldText.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"

namespace {

QString moedaAparada(double v) { return FormataValor(v).trimmed(); }
QString moedaAparada(Currency v) { return FormataValor(v).trimmed(); }

} // namespace

QString ConsultaResumoGrupos()
{
    // Null and empty groups stay separate rows, but coalesce sorts them together ahead of the
    // named ones instead of leaving the place of nulls to the database. Callers read the columns
    // by position, so new ones belong at the end.
    return QStringLiteral("select linha,sum(qtde) qtde,sum(custo) custo,sum(valor) valor,sum(qtde_cupom) qtde_cupom,"
                          "sum(qtde_nfce) qtde_nfce,sum(vl_nfce) vl_nfce,sum(qtde_orcamento) qtde_orcamento,"
                          "sum(vl_orcamento) vl_orcamento from movprod group by linha order by coalesce(linha,'')");
}

ListagemProdutosTurno LerListagemProdutosTurno()
{
    ListagemProdutosTurno l;
    Database& local = dm().dblocal;
    // Ordered by the row key, so the products come out in the order they were inserted.
    for (const Row& r : local
                            .Select(QStringLiteral("select qtde,descricao,valor,qtde_cupom from movprod order by %1")
                                        .arg(QString::fromLatin1(HiddenKeyColumn)))
                            .rows)
        l.produtos << ProdutoListagem{r.value(0).toDouble(), r.value(1).toString(), CentavosDaColuna(r.value(2)),
                                      r.value(3).toInt()};
    // Position 2 is the cost, which this listing does not use.
    for (const Row& r : local.Select(ConsultaResumoGrupos()).rows)
        l.grupos << GrupoListagem{r.value(0).toString(), r.value(1).toDouble(), CentavosDaColuna(r.value(3)),
                                  r.value(4).toInt()};
    return l;
}

QStringList LinhasListagemProdutosTurno(const ListagemProdutosTurno& l, const QString& nfce, const QString& orcamentos,
                                        int largura)
{
    const int w = largura;
    // The other columns and their spaces take 27, so 40 columns leave 12 for the description and a
    // row of 39. The width must be above 28 for any description to fit.
    const int descricao = w - 28;
    const QString regra = RepeteCaractere(u'-', w);
    QStringList linhas{CentralizaLinha(QStringLiteral("RESUMO DE PRODUTOS VENDIDOS NO TURNO"), w), regra,
                       QStringLiteral(" Qtde.  ") + Centraliza(QStringLiteral(" Descricao do produto"), descricao)
                           + QStringLiteral(" Valor R$   Qt.Mov."),
                       QStringLiteral("======= ") + RepeteCaractere(u'=', descricao)
                           + QStringLiteral(" ========== =======")};
    Currency total;
    // Only the products feed the total. The groups further down are the same sales summed another
    // way, and adding them would count everything twice.
    for (const ProdutoListagem& p : l.produtos) {
        linhas << AlinhaDireita(FloatToStrBR(p.qtde), 7) + u' ' + AlinhaEsquerda(p.descricao, descricao) + u' '
                      + AlinhaDireita(moedaAparada(p.valor), 10) + u' '
                      + AlinhaDireita(QString::number(p.qtde_cupom), 7);
        total += p.valor;
    }
    linhas << regra << CentralizaLinha(QStringLiteral("RESUMO DE GRUPOS VENDIDOS NO TURNO"), w)
           << CentralizaLinha(QStringLiteral("* * * =============== * * *"), w)
           << QStringLiteral("        Grupo          Valor R$  Q.Mov  Qt.Itens")
           << QStringLiteral(" ==================== ========== ===== =========");
    // These widths are fixed to match the ruler above and do not follow `largura` as the product
    // table does.
    for (const GrupoListagem& g : l.grupos)
        linhas << u' ' + AlinhaEsquerda(g.grupo, 20) + u' ' + AlinhaDireita(moedaAparada(g.valor), 10) + u' '
                      + AlinhaDireita(QString::number(g.qtde_cupom), 5) + u' ' + AlinhaDireita(moedaAparada(g.qtde), 9);
    linhas << regra << CentralizaLinha(QStringLiteral("TOTALIZACAO DE VENDAS NO TURNO"), w)
           << QStringLiteral("     NFC-e      R$ ") + nfce << QStringLiteral("     Orçamentos R$ ") + orcamentos
           << QStringLiteral("     Total      R$ ") + moedaAparada(total);
    return linhas;
}

bool ImprimirListagemProdutosTurno(const QString& nfce, const QString& orcamentos)
{
    GravaLogDiario(QStringLiteral("IMPRIMIR RESUMO DE PRODUTOS VENDIDOS NO TURNO"));
    const int modelo = PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo);
    // For other models nothing is printed and the result is false, although the log entry was
    // already written. So false does not always mean that the printer failed.
    if (modelo != 0 && modelo != 2)
        return false;
    ConfigurarImpressoraTexto(99);
    return ImprimirTextoComCabecalho(
               LinhasListagemProdutosTurno(LerListagemProdutosTurno(), nfce, orcamentos, LarguraImpressora()), true)
        .ok();
}
