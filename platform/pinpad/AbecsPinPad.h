#pragma once
// The ABECS pin pad on a serial port: enabling opens the port, cancels
// whatever the pin pad was doing (CAN) and opens its session (OPN);
// disabling closes it with a blank message (CLO) and lets the port go. The
// capabilities come from GIX (graphic display size and media types), the
// media list from LMF; a media file is loaded with MLI, MLR… and MLE (a
// load asked to stop, InterromperCarga, stops before its next MLR),
// deleted with DMF and shown with DSI, under the name NomeDeMidia gives it.
// A refused command throws PinPadRecusa with the status and its name. With a
// log file and a log level above 0 every packet's data is logged (media
// pieces by their size only).
#include "platform/pinpad/AbecsLink.h"
#include "platform/pinpad/PinPad.h"

namespace qvpinpad {

class AbecsPinPad final : public PinPad {
public:
    AbecsPinPad();
    ~AbecsPinPad() override;

    // Bytes of a media file per piece (SPE_DATAIN), and pieces per MLR, as
    // the standard's own example loads a file.
    static constexpr int kBytesPorPedaco = 432;
    static constexpr int kPedacosPorMLR = 2;

    AbecsTempos& tempos() { return link_.tempos; }
    // Every answer: the command answered and its status.
    std::function<void(const QByteArray& comando, int status)> OnResposta;

    bool IsEnabled() const override { return ativo_; }
    void SetEnabled(bool ativo) override;
    PinPadCapacidades GetPinPadCapabilities() override;
    QStringList LMF() override;
    void LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo) override;
    void DSI(const QString& nome) override;
    void DMF(const QStringList& nomes) override;

private:
    // Runs a command on the open session and returns its answer's data;
    // throws PinPadRecusa when the pin pad refuses it, PinPadError when it
    // answers something else.
    QByteArray executar(const QByteArray& comando);
    QList<abecs::Dado> dadosDe(const QByteArray& comando);
    void exigirAtivo() const;
    void registrar(char sentido, const QByteArray& dados) const;

    AbecsLink link_;
    bool ativo_ = false;
};

} // namespace qvpinpad
