#include "payments/InstalarPagamentos.h"

#include "payments/Parcelamento.h"
#include "payments/uentrada.h"
#include "payments/upgto.h"
#include "pos/NeighbourServices.h"

namespace {

class ServicosPagamento : public PaymentServices {
public:
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override { return TelaFinalizacaoVenda(entrada); }
};

} // namespace

void InstalarPagamentos()
{
    static ServicosPagamento servicos;
    InstallPaymentServices(&servicos);
    DefineTelaCrediario(&MostrarCrediario);
}
