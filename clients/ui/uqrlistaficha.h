#pragma once
// The account screen's three A4 reports of the listed rows:
//  - Tqrlistaficha, "Listagem de venda por CONVÊNIO" (kind "Convênio"), with
//    the screen's totals;
//  - Tqrcr, "Contas a receber" (titles still open): nominal value, discounts
//    and payments, and what is still owed ("Total corrigido R$", debit less
//    credit);
//  - Tqrcrb, "Títulos recebidos" (titles settled): nominal value, what was
//    received and the charges received above it.
#include "clients/FichaFinanceira.h"
#include "clients/ui/RelatorioLista.h"

#include <QDateTime>

// What the three show of the screen: the period typed, the client and the
// moment of the print.
struct CabecalhoFicha {
    QString dti;
    QString dtf;
    QString codigo;
    QString nome;
    QDateTime emissao;
};

class Tqrlistaficha {
public:
    Tqrlistaficha(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos, const TotaisFicha& t);
    const RelatorioLista& relatorio() const { return relatorio_; }
    qvreport::PageDocument Paginas() const { return PaginasRelatorioLista(relatorio_); }

private:
    RelatorioLista relatorio_;
};

class Tqrcr {
public:
    Tqrcr(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos);
    const RelatorioLista& relatorio() const { return relatorio_; }
    qvreport::PageDocument Paginas() const { return PaginasRelatorioLista(relatorio_); }

private:
    RelatorioLista relatorio_;
};

class Tqrcrb {
public:
    Tqrcrb(const CabecalhoFicha& c, const std::vector<LancamentoFicha>& lancamentos);
    const RelatorioLista& relatorio() const { return relatorio_; }
    qvreport::PageDocument Paginas() const { return PaginasRelatorioLista(relatorio_); }

private:
    RelatorioLista relatorio_;
};
