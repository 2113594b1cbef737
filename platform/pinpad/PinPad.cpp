/*
 * Supplies a pin pad that never becomes enabled: switching it on throws an error naming the
 * configured port, and capability, listing, loading and display calls throw that it is not active.
 */
#include "platform/pinpad/PinPad.h"

namespace qvpinpad {

namespace {

class PinPadAbecs : public PinPad {
public:
    bool IsEnabled() const override { return false; }
    void SetEnabled(bool ativo) override
    {
        // Switching off is accepted and does nothing, so a caller may do it without checking the
        // state first.
        if (ativo)
            throw PinPadError("Nenhum pin pad encontrado na porta " + Configuracao.Port.toStdString());
    }
    PinPadCapacidades GetPinPadCapabilities() override { throw semDispositivo(); }
    QStringList LMF() override { throw semDispositivo(); }
    void LoadMedia(const QString&, const QByteArray&, TipoMidia) override { throw semDispositivo(); }
    void DSI(const QString&) override { throw semDispositivo(); }

private:
    static PinPadError semDispositivo() { return PinPadError("Pin pad não ativado"); }
};

} // namespace

std::unique_ptr<PinPad> CriarPinPadAbecs() { return std::make_unique<PinPadAbecs>(); }

} // namespace qvpinpad
