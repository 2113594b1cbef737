#include "nfe55/InstalarNFe.h"

#include "core/ui/Alerts.h"
#include "nfe55/NFeDaVenda.h"
#include "nfe55/RomaneioNFe.h"
#include "nfe55/TelasNFe.h"
#include "pos/Acesso.h"
#include "platform/sound/Sound.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/TerminalState.h"

#include <exception>

namespace {

// The finishing routine reads the flag to record the sale without an NFC-e;
// it is down again whatever the finishing does.
class VendaParaNFe {
public:
    explicit VendaParaNFe(TerminalState& estado) : estado_(estado) { estado_.emitir_nfe = true; }
    ~VendaParaNFe() { estado_.emitir_nfe = false; }
    VendaParaNFe(const VendaParaNFe&) = delete;
    VendaParaNFe& operator=(const VendaParaNFe&) = delete;

private:
    TerminalState& estado_;
};

void avisoFalha(const std::exception& e)
{
    currentSound().beep();
    MostraAlerta2(QStringLiteral("Não foi possível gerar a NFe para edição !"), QStringLiteral("* * *"),
                  QString::fromUtf8(e.what()).split(u'\n'), 0);
}

} // namespace

void ServicosNFe::ShowNFeManager()
{
    if (AcessoOuRecusa(900))
        AbrirGerenciadorNFe();
}

void ServicosNFe::FinishSaleAsNFe()
{
    // The model comes first: without one (none made, or the picker given
    // up) nothing is recorded, so that no sale is left without a document.
    if (!ExisteModeloNFeDeSaida()) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Não há modelo de operação para emitir a NF-e !"),
                      QStringLiteral("Crie um em Configurações > Tabelas auxiliares > Modelos de NFe."), std::nullopt,
                      0);
        return;
    }
    const std::optional<int> modelo = EscolherOperacaoNFe();
    if (!modelo)
        return;
    TerminalState& estado = terminal();
    const int anterior = estado.numero_da_ultima_venda;
    {
        const VendaParaNFe paraNFe(estado);
        FinalizarPeloBotao();
    }
    const int venda = estado.numero_da_ultima_venda;
    if (venda == anterior)
        return; // not recorded: the sale stays on the screen
    bool feita = false;
    try {
        feita = EmitirNFeDaUltimaVenda(modelo);
    } catch (const std::exception& e) {
        avisoFalha(e);
    }
    // A sale that got no document comes back for another attempt.
    if (!feita)
        DevolverVendaGravada(venda);
}

void ServicosNFe::CreateNFeFromSale(int venda)
{
    try {
        GerarNFeDasVendas(venda);
    } catch (const std::exception& e) {
        avisoFalha(e);
    }
}

void ServicosNFe::CreateDeliveryManifest()
{
    try {
        CriarRomaneioDaVenda();
    } catch (const std::exception& e) {
        avisoFalha(e);
    }
}

void InstalarNFe()
{
    static ServicosNFe servicos;
    InstalarServicosDaNFe(&servicos);
}
