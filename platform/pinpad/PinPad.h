#pragma once
// The pin pad on a serial port, driven by the program itself (not by the
// card client) to show images on its display: enable it (it takes the
// port), read its capabilities, load media files into it, list them and
// display one. Commands on a pin pad that is not enabled throw PinPadError
// "Pin pad não ativado".
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

namespace qvpinpad {

struct PinPadConfiguracao {
    QString LogFile;
    int LogLevel = 0;
    QString Port;
    bool MsgAlignCenter = false;
    bool MsgWordWrap = false;
};

struct PinPadCapacidades {
    int DisplayGraphicRows = 0; // pixels; 0: no graphic display
    int DisplayGraphicCols = 0;
    // The media types the pin pad shows; none of them when it shows no media.
    bool MidiaPNG = false;
    bool MidiaJPG = false;
    bool MidiaGIF = false;
};

enum class TipoMidia { JPG, PNG, GIF };

// A device error (no device on the port, a refused command).
class PinPadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device did not answer in time.
class PinPadTimeout : public PinPadError {
public:
    using PinPadError::PinPadError;
};

// A media load stopped on request (PinPad::InterromperCarga) before its end.
class PinPadInterrompido : public PinPadError {
public:
    using PinPadError::PinPadError;
};

// The device answered a command with an error status.
class PinPadRecusa : public PinPadError {
public:
    PinPadRecusa(const std::string& mensagem, QByteArray comando, int status)
        : PinPadError(mensagem), comando(std::move(comando)), status(status)
    {}
    QByteArray comando; // the command refused ("DSI")
    int status = 0; // the pin pad's status code
};

class PinPad {
public:
    virtual ~PinPad() = default;

    PinPadConfiguracao Configuracao;

    virtual bool IsEnabled() const = 0;
    // Enabling opens the port and greets the device; throws PinPadError.
    virtual void SetEnabled(bool ativo) = 0;
    virtual PinPadCapacidades GetPinPadCapabilities() = 0;
    // The names of the media held by the device.
    virtual QStringList LMF() = 0;
    // Loads a media file under a name of the program's (the device keeps it
    // under a name of its own, derived from this one).
    virtual void LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo) = 0;
    // Deletes media files from the device (names it does not hold are
    // ignored by it).
    virtual void DMF(const QStringList& nomes) = 0;
    // Shows a media file on the display.
    virtual void DSI(const QString& nome) = 0;

    // Set from any thread: a LoadMedia under way stops between two pieces of
    // its file with PinPadInterrompido (the device drops the unfinished load
    // at the next one). Whoever runs the next command clears it.
    std::atomic<bool> InterromperCarga{false};
};

// A media file's name that says what it holds: `letra`, the file's CRC-16
// (the standard's, as the media descriptor carries it) and the last 12 bits
// of its size, in upper-case hexadecimal — "LF211D06" for a 3,334-byte file
// of CRC F211h. A device that lists the name holds those very bytes (unless
// two files share both the CRC and the size's last bits).
QString NomeDeMidiaPeloConteudo(char letra, const QByteArray& dados);

// The pin pad of this system: an ABECS pin pad on the serial port of the
// configuration (AbecsPinPad.h). Enabling it where no pin pad answers fails
// with "no pin pad on the port".
std::unique_ptr<PinPad> CriarPinPadAbecs();

} // namespace qvpinpad
