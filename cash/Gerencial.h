#pragma once
// "Relatório Gerencial": per product, what left the shop in a range of
// dates with sent NF-e of exit and transmitted NFC-e (neither cancelled),
// what left without a fiscal document (sales neither reversed nor with an
// NFC-e or NF-e, the "Orçamentos") and what came in with purchases addressed
// to the shop's CNPJ, with the fiscal balance of exits against purchases.
// Each line is added to the value the grid shows (quantities at 3 decimals,
// values at 2), so every running sum is rounded at every step. The
// workstation's `gerencial` is written in one local transaction; every
// statement binds its dates and the CNPJ.
#include <QDate>

#include <functional>

class Database;

struct TotaisGerencial {
    int produtos = 0;
    double nfce = 0; // "NFCe R$"
    double nfe = 0; // "NF-e R$"
    double nf = 0; // "Orcamentos R$"
    double compras = 0; // "Compras R$"
    double diferenca = 0; // NFC-e + NF-e − purchases
};

// Lines done so far, of `total`.
using ProgressoGerencial = std::function<void(int feitas, int total)>;

// Runs the report: `gerencial` of `local` emptied and refilled.
TotaisGerencial ProcessarGerencial(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoGerencial& progresso = {});
