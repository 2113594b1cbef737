/*
 * Builds the data of three reports from a list of account entries. Each constructor fills its own
 * relatorio_ with title, heading lines, columns, rows and footer, and no page is laid out until
 * Paginas is called. Small helpers supply the client line, the period line and the sums. The first
 * report prints totals handed in by the caller, while the other two add up the entries themselves.
 * Amounts and dates become text here, so a later change to the entries does not reach a report
 * already built.
 */
#include "clients/ui/uqrlistaficha.h"

#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/MoneyText.h"

namespace {

using textomoeda::dinheiro;

QString cliente(const CabecalhoFicha& c) { return QStringLiteral("Cliente: ") + c.codigo + u' ' + c.nome; }

// The two ends of the period are printed as the text they arrive as; nothing here checks that they
// are dates or in order.
QString periodo(const CabecalhoFicha& c)
{
    return QStringLiteral("Do período de ") + c.dti + QStringLiteral(" a ") + c.dtf;
}

// Sums of debit and credit of the rows, in cents.
std::pair<Currency, Currency> debitosCreditos(const std::vector<LancamentoFicha>& lancamentos)
{
    // Adding in Currency instead of double keeps binary fractions out of the sums: ten entries of
    // 0,10 make exactly 1,00.
    Currency debito, credito;
    for (const LancamentoFicha& l : lancamentos) {
        debito += l.valores.debito;
        credito += l.valores.credito;
    }
    return {debito, credito};
}

} // namespace

Tqrlistaficha::Tqrlistaficha(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos,
                             const TotaisFicha& t)
{
    relatorio_.titulo = QStringLiteral("Listagem de venda por CONVÊNIO");
    relatorio_.cabecalho = {QStringLiteral("Data de Inicial: ") + c.dti + QStringLiteral("     Data final: ") + c.dtf,
                            QStringLiteral("Emitido em: ") + FormataDataCurta(c.emissao.date())
                                + QStringLiteral("     Hora: ") + c.emissao.time().toString(QStringLiteral("HH:mm:ss")),
                            cliente(c)};
    // The numbers are start and width: 0 plus 62 leaves 4 free before the next column at 66, and
    // the last one, 648 plus 70, ends at 718 as in the other two reports. Widening a column means
    // moving those after it.
    relatorio_.colunas = {{"Data", 0, 62, false},       {"Descrição do lançamento", 66, 176, false},
                          {"Débito", 246, 62, true},    {"Crédito", 312, 62, true},
                          {"Desc.%", 378, 42, true},    {"Documento", 426, 84, false},
                          {"Qtde", 514, 48, true},      {"Referência", 568, 76, false},
                          {"Vl.Líq. R$", 648, 70, true}};
    // Nine cells per entry, in column order. The trim removes any padding around the quantity
    // text.
    for (const LancamentoFicha& l : lancamentos)
        relatorio_.linhas.push_back({FormataDataCurta(l.data), l.descricao, dinheiro(l.valores.debito),
                                     dinheiro(l.valores.credito), dinheiro(l.desconto.toDouble()), l.documento,
                                     FormataQtde(l.qtde).trimmed(), l.ref, dinheiro(l.valores.vldebito)});
    relatorio_.tituloRodape = QStringLiteral("Totais");
    // These lines take t as given; nothing here ties them to the sum of the rows above.
    relatorio_.rodape = {{QStringLiteral("Compras ( Débito ) R$"), dinheiro(t.total)},
                         {QStringLiteral("Pagamento a vista R$"), dinheiro(t.pgtovenda)},
                         {QStringLiteral("Estornos R$"), dinheiro(t.estornos)},
                         {QStringLiteral("Devoluções R$"), dinheiro(t.devolucoes)},
                         {QStringLiteral("Pagamentos R$"), dinheiro(t.abatimentos)},
                         {QStringLiteral("Descontos R$"), dinheiro(t.desconto)},
                         {QStringLiteral("Lcto de Ajuste R$"), dinheiro(t.ajustes)},
                         {QStringLiteral("Valor total a pagar R$"), dinheiro(t.liquido)}};
}

Tqrcr::Tqrcr(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos)
{
    relatorio_.titulo = QStringLiteral("Contas a receber");
    relatorio_.cabecalho = {periodo(c), cliente(c)};
    relatorio_.colunas = {{"Data", 0, 66, false},         {"Documento", 70, 100, false},
                          {"Vencimento", 174, 70, false}, {"Valor", 248, 80, true},
                          {"Desconto R$", 332, 80, true}, {"Descrição do lançamento", 420, 298, false}};
    for (const LancamentoFicha& l : lancamentos)
        relatorio_.linhas.push_back({FormataDataCurta(l.data), l.documento, FormataDataCurta(l.vencimento),
                                     dinheiro(l.valores.vldebito), dinheiro(l.valores.credito), l.descricao});
    // Summed from the entries' own values, not from the formatted cells. Debits of 100,00 with
    // credits of 30,00 leave a corrected total of 70,00.
    const auto [debito, credito] = debitosCreditos(lancamentos);
    // What is still owed on the open titles: their value less what was
    // taken off them.
    relatorio_.rodape = {{QStringLiteral("Total nominal R$"), dinheiro(debito)},
                         {QStringLiteral("Descontos / Abatimentos R$"), dinheiro(credito)},
                         {QStringLiteral("Total corrigido R$"), dinheiro(debito - credito)}};
}

Tqrcrb::Tqrcrb(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos)
{
    relatorio_.titulo = QStringLiteral("Títulos recebidos");
    relatorio_.cabecalho = {periodo(c), cliente(c)};
    relatorio_.colunas = {{"Data", 0, 66, false},
                          {"Documento", 70, 100, false},
                          {"Vencimento", 174, 70, false},
                          {"Valor", 248, 76, true},
                          {"Recebido R$", 328, 76, true},
                          {"Quitado em", 412, 70, false},
                          {"Cliente devedor", 486, 232, false}};
    for (const LancamentoFicha& l : lancamentos)
        relatorio_.linhas.push_back({FormataDataCurta(l.data), l.documento, FormataDataCurta(l.vencimento),
                                     dinheiro(l.valores.debito), dinheiro(l.valores.credito),
                                     FormataDataCurta(l.dt_quitacao), l.descricao});
    // The footer subtracts the other way round from Tqrcr: titles of 100,00 settled with 103,00
    // show charges of 3,00, and receiving less than the nominal value gives a negative figure.
    const auto [debito, credito] = debitosCreditos(lancamentos);
    relatorio_.rodape = {{QStringLiteral("Total nominal R$"), dinheiro(debito)},
                         {QStringLiteral("Total recebido R$"), dinheiro(credito)},
                         {QStringLiteral("Encargos R$"), dinheiro(credito - debito)}};
}
