#pragma once
// The pin pad's serial protocol (ABECS), the layer under the link: packets,
// their check code, and the command and answer layout.
//
// A packet is SYN, the data, ETB and a CRC-16 (polynomial 1021h, initial
// value 0000h, over the data and the ETB, high byte first). The receiver
// answers ACK, or NAK when the check code fails; CAN aborts a command and the
// pin pad confirms with EOT.
//
// A command's data is its three-letter name, the length of its fields in
// three figures and the fields; an answer's is the name, a three-figure
// status (000 is success), the length and the fields. Each field is its
// identifier in four hexadecimal figures, its length in three figures and
// its value. The program keeps every byte of a packet's data printable:
// binary values (media files) travel as hexadecimal text.
#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace qvpinpad::abecs {

constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
constexpr char ETB = 0x17;
constexpr char CAN = 0x18;

// The largest data of one packet, and of one field's value.
constexpr int kMaxDados = 1024;
constexpr int kMaxCampo = 999;

// Field identifiers. Sent by the program:
constexpr quint16 SPE_IDLIST = 0x0001; // the answer fields asked for (GIX), four figures each
constexpr quint16 SPE_MFNAME = 0x0011; // a media file's name
constexpr quint16 SPE_MFINFO = 0x0012; // a media file's type (2), size (9) and CRC-16 (4 hexadecimal)
constexpr quint16 SPE_DATAIN = 0x0013; // a slice of a media file, in hexadecimal
// Answered by the pin pad:
constexpr quint16 PP_SERNUM = 0x8001; // serial number
constexpr quint16 PP_MODEL = 0x8003; // model
constexpr quint16 PP_DSPGRSZ = 0x8021; // graphic display: rows (4) and columns (4), in pixels
constexpr quint16 PP_MFNAME = 0x8030; // a media file held by the device (LMF)

// Media types of SPE_MFINFO.
constexpr int kMidiaPNG = 1;
constexpr int kMidiaJPG = 2;

quint16 Crc16(const QByteArray& bytes);

// SYN, the data, ETB and the check code.
QByteArray Pacote(const QByteArray& dados);

// What the other side sent, taken from the front of a receive buffer.
struct Recebido {
    enum class Tipo { Ack, Nak, Eot, Pacote, PacoteCorrompido };
    Tipo tipo = Tipo::Ack;
    QByteArray dados; // a packet's data
};
// The first control byte or whole packet at the front of `buffer`, removed
// from it; bytes that start nothing are dropped; a packet still arriving
// stays. A packet whose check code fails, or longer than a packet may be, is
// reported as corrupted.
std::optional<Recebido> ExtrairRecebido(QByteArray& buffer);

// One field: identifier, length, value (at most kMaxCampo bytes).
QByteArray Campo(quint16 id, const QByteArray& valor);
// A command's data: name, length of the fields, fields.
QByteArray Comando(const char* nome, const QByteArray& campos = {});

using Campos = QList<std::pair<quint16, QByteArray>>;
// The values of a field in the order they came.
QList<QByteArray> Valores(const Campos& campos, quint16 id);

struct Resposta {
    QByteArray comando;
    int status = 0;
    Campos campos;
};
// An answer's data; nothing when it does not follow the layout.
std::optional<Resposta> LerResposta(const QByteArray& dados);
// The fields of a command's or an answer's field block; nothing when the
// block does not follow the layout.
std::optional<Campos> LerCampos(const QByteArray& bloco);

} // namespace qvpinpad::abecs
