// The shift summary of the databases the current folder's workstation is
// configured for: the 40-column lines of the receipt printer (model 5) or
// the HTML page. Reading the shift stores its total, as the window does.
// The ABC curve of a period of a program folder's shop, as "Estatística de
// venda" builds it, and the totals of its period reports: the sales of a
// range of dates and the products sold in it.
#include "tools/qvtool/CashCommands.h"

#include "cash/CurvaABC.h"
#include "cash/FigurasTurno.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/ReceitasPeriodo.h"
#include "cash/ResumoCaixa.h"
#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "printing/PrinterCommands.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QDir>

#include <ostream>

namespace qvtool {

namespace {

// "dd/mm/yyyy" or "yyyy-mm-dd".
QDate data(const std::string& texto)
{
    // The ISO form is tried first, then dd/mm/yyyy, which is converted only if DataValida accepts
    // it. "2024-02-15" and "15/02/2024" give the same day, while "31/02/2024" fits neither form
    // and is refused.
    const QString t = QString::fromStdString(texto);
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid() && DataValida(t))
        d = TextoParaData(t);
    if (!d.isValid())
        throw UsageError{"not a date: " + texto};
    return d;
}

// FormataValor pads on the left to line up columns: 1234.5 comes as "      1.234,50". Trimming
// leaves one blank between label and amount.
void linha(std::ostream& out, const char* rotulo, Currency valor)
{
    out << rotulo << ' ' << FormataValor(valor).trimmed().toStdString() << '\n';
}

} // namespace

void registerCashCommands(CommandRegistry& registry)
{
    registry.add({"ResumoTurno", "<turno> [arquivo.htm]",
                  "the shift summary as 40-column lines (printer model 5) or written as HTML",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 2);
                      const int numero = wholeNumber(a[0]);
                      // Not used again by name, but it must be created before the shift is read
                      // and stay alive until the command ends, since the routines below work on
                      // the databases it opens. The other commands here depend on theirs in the
                      // same way.
                      const ProgramDatabases bancos(QDir::currentPath());
                      FigurasTurno f(numero);
                      // The figures must be calculated before either form of the summary is built
                      // from them.
                      f.CalcularDetalhes();
                      const QString modelo = QStringLiteral("5");
                      // The values are matched to the fields by position, so their order must
                      // follow the declaration of EmissaoResumo. The widths and the expanded-print
                      // tags come from the same model, which keeps the line lengths in step with
                      // the tags.
                      EmissaoResumo e{f.turno.codigo_func,
                                      f.turno.nome_func,
                                      Clock::now(),
                                      LarguraImpressora(QString(), modelo),
                                      LarguraImpressoraExpandida(QString(), modelo),
                                      TagAtivaExpandido(QString(), modelo),
                                      TagDesativaExpandido(QString(), modelo)};
                      if (a.size() == 1) {
                          for (const QString& linha : LinhasResumoCaixa(f, e))
                              out << linha.toStdString() << '\n';
                          return 0;
                      }
                      // A relative name is resolved against the current folder, while the name
                      // printed at the end is the one the user typed.
                      const QString arquivo = QDir::current().absoluteFilePath(QString::fromStdString(a[1]));
                      // RefazerMovprod runs for the HTML page alone; the 40-column form returns
                      // before it. A file that cannot be written is reported as a usage error.
                      if (!GravarLinhasHTML(LinhasResumoHTML(f, RefazerMovprod(numero), e), arquivo))
                          throw UsageError{"cannot write " + a[1]};
                      out << a[1] << '\n';
                      return 0;
                  }});
    registry.add({"CurvaABC", "<pasta> <inicio dd/mm/aaaa> <fim dd/mm/aaaa> [fiscal]",
                  "the products of the period down the ABC curve: code, share %, accumulated share % and class",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 3, 4);
                      // A misspelt fourth argument is refused rather than ignored, because it
                      // would otherwise quietly give the curve without the fiscal filter.
                      if (a.size() == 4 && a[3] != "fiscal")
                          throw UsageError{"the fourth argument is \"fiscal\" or nothing"};
                      FiltroCurvaABC f;
                      // Read without the helper data, so the ISO form is not offered here. Both
                      // dates are converted first and then checked together.
                      f.inicio = TextoParaData(QString::fromStdString(a[1]));
                      f.fim = TextoParaData(QString::fromStdString(a[2]));
                      if (!f.inicio.isValid() || !f.fim.isValid())
                          throw UsageError{"dates are dd/mm/yyyy"};
                      // The word itself was checked above, so the count of arguments is enough.
                      f.fiscal = a.size() == 4;
                      f.hoje = Clock::today();
                      // Opened after the arguments have been checked, so a wrong call does not
                      // touch the databases.
                      const ProgramDatabases bancos(QDir(QString::fromStdString(a[0])).absolutePath());
                      // Leaves its result in the table prodabc of the local database, which the
                      // query below reads; the order of the two cannot be changed.
                      ProcessarCurvaABC(dm().dbdados, dm().dblocal, f);
                      for (const Row& r :
                           dm().dblocal
                               .Select(QStringLiteral("select codigo,percentual_venda,"
                                                      "percentual_acumulado,curva from prodabc order by ")
                                       + QString::fromLatin1(kOrdemCurvaABC))
                               .rows)
                          out << r.at(0).toInt() << '\t' << QString::number(r.at(1).toDouble(), 'f', 5).toStdString()
                              << '\t' << QString::number(r.at(2).toDouble(), 'f', 5).toStdString() << '\t'
                              << r.at(3).toString().toStdString() << '\n';
                      return 0;
                  }});
    registry.add({"ReceitasPeriodo", "<pasta> <inicio> <fim>",
                  "the totals of the sales of a period (\"Movimentos\"), reversed sales apart",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 3, 3);
                      // Filled by position: first day, last day, movements of every type, and an
                      // empty last field. A bad date throws here, before the databases are opened.
                      const FiltroReceitas f{data(a[1]), data(a[2]), TipoMovimento::Tudo, {}};
                      const ProgramDatabases bancos(QString::fromStdString(a[0]));
                      const ReceitasPeriodo r = ProcessarReceitas(dm().dbdados, f);
                      out << "Vendas " << r.qtde_vendas << '\n';
                      linha(out, "Produtos R$", r.totais.produtos);
                      linha(out, "Descontos R$", r.totais.descontos);
                      linha(out, "Arredondamentos R$", r.totais.arredondamento);
                      linha(out, "Encargos R$", r.totais.encargos);
                      linha(out, "Frete R$", r.totais.frete);
                      linha(out, "Despesas R$", r.totais.despesas);
                      linha(out, "Líquido R$", r.totais.total);
                      // Reversed sales have a total and a count of their own, printed apart from
                      // the sales above.
                      linha(out, "Cancelamentos R$", r.cancelamentos);
                      // A count, not an amount, so it does not go through linha, which would print
                      // 3 as 3,00.
                      out << "Cancelamentos Qtd. " << r.qtde_cancelamentos << '\n';
                      return 0;
                  }});
    registry.add({"ProdutosPeriodo", "<pasta> <inicio> <fim>",
                  "the totals of the products sold in a period (\"Relação geral de produtos\"); refills movprod1",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 3, 3);
                      // The dates alone are set; the other fields of the filter keep their
                      // defaults.
                      FiltroProdutos f;
                      f.inicio = data(a[1]);
                      f.fim = data(a[2]);
                      const ProgramDatabases bancos(QString::fromStdString(a[0]));
                      // Takes both databases and writes as well as reads: the rows of movprod1 are
                      // replaced on each run.
                      const ProdutosPeriodo p = ProcessarProdutos(dm().dbdados, dm().dblocal, f);
                      out << "Linhas " << p.linhas << '\n';
                      linha(out, "Custo R$", p.custo);
                      linha(out, "Valor de venda R$", p.valor);
                      // Worked out here from the two totals: sales of 150,00 that cost 100,00 give
                      // 50,00. Products sold below cost can make it negative, and it is then
                      // printed with a minus sign.
                      linha(out, "Lucro bruto R$", p.valor - p.custo);
                      return 0;
                  }});
}

} // namespace qvtool
