#pragma once
// An ABECS pin pad (version 2.12) on a pseudo-terminal, as the published
// standard describes one, for the program's pin pad layer to talk to:
// - link: it waits for SYN, takes the stuffed data up to ETB and the CRC-16
//   (its own table-driven computation), answers ACK and then the answer
//   packet, or NAK for a packet whose CRC fails; NAK from the program makes
//   it send its last answer again, CAN makes it send EOT, other stray bytes
//   are ignored;
// - commands: OPN, CLO (the 32-character message), GIX (the identifiers of
//   SPE_IDLIST in their order: graphic display size, media types, model),
//   LMF, MLI/MLR/MLE (the file checked against the descriptor's size and
//   CRC), DMF and DSI, with parameters as 2-byte binary identifier and
//   length; any other command gets ERR010;
// - statuses as the standard gives them: ST_MANDAT for a missing mandatory
//   parameter, ST_INVCALL for MLR/MLE without MLI, ST_MFERR when the loaded
//   file differs from its descriptor, ST_MFNFOUND and ST_MFERRFMT for DSI.
// Faults on demand: NAK the next packets, send the next answers with a wrong
// CRC, acknowledge and never answer, stay silent, refuse a command with a
// given status, hold a command's answer until told.
// The line's speed on demand: at the standard's 19,200 bit/s every byte
// takes the ten bits of 8N1 on the wire, in both directions, so a media load
// lasts as long as on the cable (what the program sends is taken when its
// last byte would have arrived; an answer reaches the program when its last
// byte would have left).
#include "tests/support/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace qvtest {

class StandInPinPad : public QObject {
public:
    StandInPinPad();

    QString porta() const { return pty_.nome(); }

    // CRC-16/XMODEM (polynomial 1021h, initial 0000h, no reflection).
    static quint16 crc16(const QByteArray& bytes);
    // The wire form of an application packet: SYN, the data stuffed, ETB and
    // the CRC over the unstuffed data and ETB, high byte first.
    static QByteArray quadro(const QByteArray& app);
    // Bytes from hexadecimal text with spaces ("16 4F 50 4E").
    static QByteArray hex(const char* texto);

    // The device: graphic display in pixels (0 rows: no graphic display, no
    // media commands), PP_MFSUP, PP_MODEL.
    int linhas = 240;
    int colunas = 320;
    QByteArray tiposDeMidia = "110"; // PNG and JPG
    QByteArray modelo = "STANDIN;8MB";
    // The serial line: 0 as fast as the pseudo-terminal goes, else bits per
    // second (8N1: ten bits a byte).
    int bitsPorSegundo = 0;

    // Faults.
    int nakProximos = 0; // good packets refused with NAK before one is taken
    int corromperRespostas = 0; // answers first sent with the CRC FF FF
    bool semResposta = false; // packets acknowledged, never answered
    bool mudo = false; // nothing at all: no ACK, no EOT, no answer
    QMap<QByteArray, int> recusar; // command name -> status answered instead
    // The answer to this command (acknowledged and carried out) is held until
    // liberar(): the program is still waiting for it meanwhile.
    QByteArray reter;
    void liberar();

    // What the program sent.
    QList<QByteArray> pacotes; // every packet as it arrived, SYN to CRC
    QList<QByteArray> comandos; // the data of each command taken
    QByteArray avulsos; // every byte outside a packet (CAN, NAK, …)
    int naksRecebidos = 0;
    int cancelamentos = 0;
    // What it answered: every answer's data, in order.
    QList<QByteArray> respostas;

    // The device's state.
    bool sessaoAberta = false;
    QByteArray mensagemCLO;
    struct Midia {
        char tipo = 0; // 1 PNG, 2 JPG, 3 GIF
        QByteArray dados;
    };
    QMap<QByteArray, Midia> midias; // by 8-character name, upper case
    QByteArray exibida; // the name on the display (8 characters)
    QList<QByteArray> exibicoes; // every DSI shown, in order

    // The names of the commands taken, in order ("OPN", "GIX", …).
    QStringList nomesDosComandos() const;
    // A media file by the name the program gave it, trimmed ("LOGOCABE").
    QByteArray midia(const QByteArray& nome) const { return midias.value(nome.leftJustified(8, ' ')).dados; }

private:
    void ler();
    void enviar(const QByteArray& bytes);
    // The bytes of each direction whose time on the line is up.
    void darRitmo();
    void byteRecebido(char b);
    void pacoteCompleto();
    QByteArray executar(const QByteArray& app);
    void enviarResposta();

    PseudoTerminal pty_;
    std::unique_ptr<QSocketNotifier> notificador_;
    // The paced line: what is on the wire each way and when it gets through.
    struct NaLinha {
        qint64 chegaNs;
        QByteArray bytes;
    };
    QList<NaLinha> entrando_;
    QList<NaLinha> saindo_;
    qint64 entradaLivreNs_ = 0;
    qint64 saidaLivreNs_ = 0;
    QElapsedTimer relogio_;
    QTimer ritmo_;
    bool emRitmo_ = false;
    // The packet being received.
    enum class Estado { Fora, Dados, Escape, Crc1, Crc2 } estado_ = Estado::Fora;
    QByteArray bruto_; // as it came, for `pacotes`
    QByteArray app_;
    quint16 crc_ = 0;
    QByteArray ultima_; // the last answer's wire bytes
    bool retida_ = false; // ultima_ held back (reter)
    // A media file being loaded (MLI to MLE).
    bool carregando_ = false;
    QByteArray nomeCarga_;
    QByteArray infoCarga_;
    QByteArray dadosCarga_;
};

} // namespace qvtest
