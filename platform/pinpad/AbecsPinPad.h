#pragma once
// The ABECS pin pad on a serial port: enabling opens the port and the pin
// pad's session (OPN), disabling closes both (CLO); the capabilities come
// from GIX, the media list from LMF; a media file is loaded in records
// (MLI, MLR…, MLE), deleted with DMF and shown with DSI. With a log file and
// a log level above 0 every packet's data is logged (media records by their
// size only).
#include "platform/pinpad/AbecsLink.h"
#include "platform/pinpad/PinPad.h"

namespace qvpinpad {

class AbecsPinPad final : public PinPad {
public:
    AbecsPinPad();
    ~AbecsPinPad() override;

    // Bytes of a media file per load record (twice as many hexadecimal
    // figures in the packet).
    static constexpr int kBytesPorRegistro = 480;

    AbecsTempos& tempos() { return link_.tempos; }

    bool IsEnabled() const override { return ativo_; }
    void SetEnabled(bool ativo) override;
    PinPadCapacidades GetPinPadCapabilities() override;
    QStringList LMF() override;
    void LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo) override;
    void DSI(const QString& nome) override;
    // Deletes media files from the device.
    void DMF(const QStringList& nomes);

private:
    // Runs a command on the open session; throws PinPadError when the pin
    // pad refuses it or answers something else.
    abecs::Resposta executar(const char* nome, const QByteArray& campos = {});
    void exigirAtivo() const;
    void registrar(char sentido, const QByteArray& dados) const;

    AbecsLink link_;
    bool ativo_ = false;
};

} // namespace qvpinpad
