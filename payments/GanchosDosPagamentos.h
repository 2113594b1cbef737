#pragma once
// The hooks of `payments`: the store-credit screen of the installment plans
// (Parcelamento.h), filled by its `Instalar…`, only from ProgramStartup
// (tests install fakes).
#include "core/Ganchos.h"
#include "core/Money.h"

#include <QString>

// The store-credit screen a plan with a down payment opens (installed by
// the payment screen's library; nothing without it).
using TelaCrediario = bool (*)(Currency vl_parcelar, const QString& codigo_parcelamento);
void InstalarTelaCrediario(TelaCrediario tela);

ListaDeGanchos GanchosDosPagamentos();
