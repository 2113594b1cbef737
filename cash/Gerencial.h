#pragma once
// "Relatório Gerencial": per product, what left the shop in a range of
// dates with sent NF-e of exit and transmitted NFC-e (neither cancelled),
// what left without a fiscal document (sales neither reversed nor with an
// NFC-e or NF-e, the "Orçamentos") and what came in with purchases addressed
// to the shop's CNPJ, with the fiscal balance of exits against purchases.
// Each line is added to the value the grid shows (quantities at 3 decimals,
// values in cents), so every running sum is rounded at every step; the
// values are Currency from there on. The workstation's `gerencial` is
// written in one local transaction; every statement binds its dates and the
// CNPJ.
#include "core/Money.h"

#include <QDate>

#include <functional>

class Database;

struct TotaisGerencial {
    int produtos = 0;
    Currency nfce; // "NFCe R$"
    Currency nfe; // "NF-e R$"
    Currency nf; // "Orcamentos R$"
    Currency compras; // "Compras R$"
    Currency diferenca; // NFC-e + NF-e − purchases
};

// Lines done so far, of `total`.
using ProgressoGerencial = std::function<void(int feitas, int total)>;

// Runs the report: `gerencial` of `local` emptied and refilled.
TotaisGerencial ProcessarGerencial(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoGerencial& progresso = {});
