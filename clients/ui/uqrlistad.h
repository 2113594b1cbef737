#pragma once
// "Listagem dos clientes devedores" on A4: per debtor the code and name, the
// open debit, credit and discount, the net, the credit limit and the credit
// left; "Total R$" at the end.
#include "clients/FichaFinanceira.h"
#include "clients/ui/RelatorioLista.h"

class Tqrlistad {
public:
    Tqrlistad(const std::vector<Devedor>& devedores, double total);

    const RelatorioLista& relatorio() const { return relatorio_; }
    qvreport::PageDocument Paginas() const { return PaginasRelatorioLista(relatorio_); }

private:
    RelatorioLista relatorio_;
};
