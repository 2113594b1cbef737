#pragma once
// The shift summary outside the window: the 40-column lines printed on the
// receipt printer and the HTML page saved or mailed, both from the figures
// of one shift (cash/FigurasTurno.h).
#include "cash/FigurasTurno.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Who prints and when; the receipt printer's widths and expanded tags.
struct EmissaoResumo {
    int operador_codigo = 0;
    QString operador_nome;
    QDateTime momento;
    int largura = 40;
    int largura_expandida = 20;
    QString ativa_expandido;
    QString desativa_expandido;
};
// The workstation's printer widths and tags (defaults of `path`).
EmissaoResumo EmissaoNaImpressora(int operador_codigo, const QString& operador_nome, const QDateTime& momento);

// The summary's lines, between the company header and the cut.
QStringList LinhasResumoCaixa(const FigurasTurno& f, const EmissaoResumo& e);

// The print: log "IMPRESSÃO DE RESUMO DE TURNO DE CAIXA", the default
// printer model, the lines with the company header, then the drawer. False
// when the printer or the drawer could not be reached (the driver already
// told the operator).
bool ImprimirResumoCaixa(const FigurasTurno& f, int operador_codigo, const QString& operador_nome);

// One product of the shift in the local work table `movprod`, its money in
// cents.
struct ProdutoTurno {
    QString descricao;
    QString un;
    double qtde = 0;
    Currency custo;
    Currency valor;
};
// The totals are the sums of the products' rows.
struct ProdutosTurno {
    QList<ProdutoTurno> produtos; // in the order first sold
    Currency custo;
    Currency venda;
    // The net value of the items of sales with an NFC-e number, with an NF-e
    // number, and with neither (quotes); a sale with both counts in both.
    Currency nfce;
    Currency nfe;
    Currency orcamentos;
};
// Who reads `movprod`: the shift summary's HTML page names only products not
// deleted and prices an item at its unit price less its discount; the
// reports screen's product summary names every product that still has a row
// (with its group, stock and deleted mark) and also takes the item's unit
// rounding off.
enum class LeitorMovprod { ResumoHTML, ResumoProdutos };
// Empties `movprod` and fills it with the shift's products, reversed sales
// left out: per product its quantity, cost, net value, item lines and the
// NFC-e, NF-e and quote shares, each amount in cents. Quantities, unit
// prices, roundings and discounts are read at 3 decimals.
ProdutosTurno RefazerMovprod(int turno, LeitorMovprod leitor = LeitorMovprod::ResumoHTML);

// The HTML page's lines (values escaped, the markup as it is).
QStringList LinhasResumoHTML(const FigurasTurno& f, const ProdutosTurno& p, const EmissaoResumo& e);
// The lines in Windows-1252, each ended by CR LF; false when the file cannot
// be written.
bool GravarLinhasHTML(const QStringList& linhas, const QString& arquivo);

// "resumo_" + shift + "_" + computer + ".htm"
QString ArquivoResumoTurno(const CabecalhoTurno& t);
// "resumo" + month (no leading zero) + "-" + year + ".htm"
QString ArquivoResumoMes(const QDate& dia);
