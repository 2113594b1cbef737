#pragma once
// An ABECS pin pad on a pseudo-terminal, with a graphic display and a media
// memory: it checks each packet's CRC (its own computation, not the
// program's), acknowledges it and answers OPN, CLO, GIX (the display's
// size), LMF, MLI/MLR/MLE (a file's records checked against its size and
// CRC), DMF and DSI. Faults on demand: NAK the next packets, corrupt the next
// answers, acknowledge and then never answer, or stay silent.
#include "tests/support/PseudoTerminal.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <memory>

namespace qvtest {

class StandInPinPad : public QObject {
public:
    StandInPinPad();

    QString porta() const { return pty_.nome(); }

    // CRC-16 as the pin pad computes it (polynomial 1021h, initial 0000h).
    static quint16 crc16(const QByteArray& bytes);
    // SYN, data, ETB and the CRC, high byte first.
    static QByteArray pacote(const QByteArray& dados);

    // The graphic display in pixels; 0 rows: a text-only display.
    int linhas = 240;
    int colunas = 320;
    // Faults.
    int nakProximos = 0; // packets refused with NAK before one is taken
    int corromperRespostas = 0; // answers sent with a wrong CRC first
    bool semResposta = false; // packets acknowledged, never answered
    bool mudo = false; // nothing at all: no ACK, no answer

    // What the program sent.
    QList<QByteArray> pacotes; // every packet as it arrived, SYN to CRC
    QList<QByteArray> comandos; // the data of each command taken
    int naksRecebidos = 0; // answers the program refused
    int cancelamentos = 0; // CAN bytes
    // The device's state.
    bool sessaoAberta = false;
    struct Midia {
        int tipo = 0; // 1 PNG, 2 JPG
        QByteArray dados;
    };
    QMap<QString, Midia> midias;
    QString exibida; // the media file on the display
    QStringList exibicoes; // every DSI, in order

    // The names of the commands taken, in order ("OPN", "GIX", …).
    QStringList nomesDosComandos() const;

private:
    void ler();
    void pacoteRecebido(const QByteArray& dados);
    // The answer's data to a command's data.
    QByteArray executar(const QByteArray& dados);
    void enviarResposta();

    PseudoTerminal pty_;
    std::unique_ptr<QSocketNotifier> notificador_;
    QByteArray buffer_;
    QByteArray resposta_; // the last answer, until the program acknowledges it
    // A media file being loaded (MLI to MLE).
    QString carregando_;
    Midia carga_;
    qsizetype tamanhoCarga_ = 0;
    quint16 crcCarga_ = 0;
};

} // namespace qvtest
