#pragma once
// The products sold in a shift as the reports screen lists them on the
// receipt printer: per product of the local work table `movprod` (filled by
// RefazerMovprod) its quantity, description, net value and item lines, per
// product group the same, then the shift's NFC-e, quote and whole totals
// (the whole the sum of the products' values as they print).
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ProdutoListagem {
    double qtde = 0;
    QString descricao;
    Currency valor; // in cents
    int qtde_cupom = 0;
};
struct GrupoListagem {
    QString grupo;
    double qtde = 0;
    Currency valor; // in cents
    int qtde_cupom = 0;
};
struct ListagemProdutosTurno {
    QList<ProdutoListagem> produtos; // in the table's order
    QList<GrupoListagem> grupos;
};

// The group summary of `movprod`: per `linha` its quantity, cost, value, item
// lines, NFC-e and quote figures (the summary has no NF-e figures), by group.
QString ConsultaResumoGrupos();

// The rows of `movprod` and its group summary.
ListagemProdutosTurno LerListagemProdutosTurno();

// The listing's lines for a printer of `largura` columns; `nfce` and
// `orcamentos` are the totals as the screen shows them.
QStringList LinhasListagemProdutosTurno(const ListagemProdutosTurno& l, const QString& nfce, const QString& orcamentos,
                                        int largura);

// Log "IMPRIMIR RESUMO DE PRODUTOS VENDIDOS NO TURNO", then, only for the
// roll layouts of `path.NFCE_danfce_modelo` (0 roll report, 2 ESC/POS), the
// listing with the company header on the receipt printer. False when nothing
// was printed (the A4 layout, or a printer that could not be reached, which
// the driver already told).
bool ImprimirListagemProdutosTurno(const QString& nfce, const QString& orcamentos);
