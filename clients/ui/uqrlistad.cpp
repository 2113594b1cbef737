/*
 * Turns a list of debtors into the title, columns, rows and footer of a printable table; pages are
 * laid out from it only when Paginas is called.
 */
#include "clients/ui/uqrlistad.h"

#include "core/NumberText.h"
#include "core/MoneyText.h"

namespace {

using textomoeda::dinheiro;

} // namespace

Tqrlistad::Tqrlistad(const std::vector<Devedor>& devedores, double total)
{
    relatorio_.titulo = QStringLiteral("Listagem dos clientes devedores");
    relatorio_.colunas = {{"Cliente", 0, 236, false},     {"Debitos R$", 240, 72, true}, {"Créditos", 316, 72, true},
                          {"Desconto R$", 392, 72, true}, {"Líquido R$", 468, 80, true}, {"Limite R$", 552, 80, true},
                          {"Saldo R$", 636, 82, true}};
    // Cells are matched to columns by position, so their order and number must follow the seven
    // columns above.
    for (const Devedor& d : devedores)
        relatorio_.linhas.push_back({QString::number(d.codigo) + u' ' + d.nome, dinheiro(d.debito), dinheiro(d.credito),
                                     dinheiro(d.desconto), dinheiro(d.liquido), dinheiro(d.limite),
                                     dinheiro(d.saldo_disponivel)});
    relatorio_.rodape = {{QStringLiteral("Total R$"), dinheiro(total)}};
}
