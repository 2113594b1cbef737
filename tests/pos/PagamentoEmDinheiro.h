#pragma once
// The payment screen as a cashier who takes the whole total in cash.
#include "pos/NeighbourServices.h"

namespace qvtest {

class PagamentoEmDinheiro : public NeutralPaymentServices {
public:
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override
    {
        TPagamento saida = entrada;
        TPgto p;
        p.ok = true;
        p.forma = QStringLiteral("DINHEIRO");
        p.valor = p.liquido = entrada.bruto;
        saida.pagamentos = {p};
        saida.ok = true;
        return saida;
    }
};

} // namespace qvtest
