#pragma once
// The ABECS pin pad's serial protocol, the layer under the link: packets and
// their check code, the command and answer layout, the parameter and answer
// identifiers, the status codes and the media files' descriptor and names.
//
// A packet is SYN, the data stuffed, ETB and a CRC-16 (polynomial 1021h,
// initial value 0000h, over the unstuffed data and the ETB, high byte first;
// the CRC itself is not stuffed). Stuffing: 13h, 16h and 17h inside the data
// travel as 13h followed by the byte plus 20h.
//
// A command is its three-letter name followed by blocks, each a length in
// three ASCII figures and that many bytes. In the classic commands (OPN, CLO)
// a block is plain text; in the others it holds parameters, each a 2-byte
// binary identifier, a 2-byte binary length and the value. An answer is the
// name, a three-figure status ("000" success) and, on success only, blocks of
// the same kind. A six-byte answer is complete: success without data, or an
// error. An unknown command is answered "ERR" and a status.
#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace qvpinpad::abecs {

constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char DC3 = 0x13;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
constexpr char ETB = 0x17;
constexpr char CAN = 0x18;

// The largest unstuffed data of a packet, of a block and of a parameter.
constexpr int kMaxDados = 2049;
constexpr int kMaxBloco = 999;
constexpr int kMaxParametro = 995;

// Parameters the program sends.
constexpr quint16 SPE_IDLIST = 0x0001; // the answer identifiers asked for (GIX), 2 bytes each
constexpr quint16 SPE_DATAIN = 0x000F; // a piece of a media file, raw bytes
constexpr quint16 SPE_MFNAME = 0x001E; // a media file's name, 8 characters
constexpr quint16 SPE_MFINFO = 0x001F; // a media file's descriptor, 10 bytes
// Data the pin pad answers.
constexpr quint16 PP_MODEL = 0x8003; // "name;memory"
constexpr quint16 PP_DSPGRSZ = 0x8021; // graphic display: rows (4 figures) and columns (4), in pixels
constexpr quint16 PP_MFSUP = 0x8022; // media types: "1" in place 1 PNG, 2 JPG, 3 GIF
constexpr quint16 PP_MFNAME = 0x805E; // a media file held by the pin pad (LMF)

// Status codes.
constexpr int ST_OK = 0;
constexpr int ST_INVCALL = 10;
constexpr int ST_INVPARM = 11;
constexpr int ST_TIMEOUT = 12;
constexpr int ST_MANDAT = 19;
constexpr int ST_INTERR = 40;
constexpr int ST_MFNFOUND = 100;
constexpr int ST_MFERRFMT = 101;
constexpr int ST_MFERR = 102;
// The status's name ("ST_MFNFOUND"); empty for a code not in the table.
QString NomeDoStatus(int status);

// Media types of the descriptor.
constexpr char kMidiaPNG = 0x01;
constexpr char kMidiaJPG = 0x02;
constexpr char kMidiaGIF = 0x03;

quint16 Crc16(const QByteArray& bytes);

// SYN, the data stuffed, ETB and the check code.
QByteArray Pacote(const QByteArray& dados);

// What the pin pad sends, byte by byte: control bytes between packets, and
// packets.
class Receptor {
public:
    struct Recebido {
        enum class Tipo {
            Byte, // a byte outside a packet (ACK, NAK, EOT or any other)
            Pacote, // a whole packet whose check code matches
            PacoteInvalido, // a packet with a wrong check code or too long
        };
        Tipo tipo = Tipo::Byte;
        char byte = 0;
        QByteArray dados; // a packet's data, unstuffed
    };
    // Takes the next byte; something when it completes a byte outside a
    // packet or a packet.
    std::optional<Recebido> receber(char b);
    // Inside a packet (SYN taken, its check code not yet complete).
    bool emPacote() const { return estado_ != Estado::Fora; }
    void reiniciar();

private:
    enum class Estado { Fora, Dados, Escape, Crc1, Crc2 };
    Estado estado_ = Estado::Fora;
    QByteArray dados_;
    bool longo_ = false;
    quint16 crc_ = 0;
};

// A parameter: identifier, length (both 2 bytes, high byte first) and value
// (at most kMaxParametro bytes).
QByteArray Parametro(quint16 id, const QByteArray& valor);
// Identifiers one after the other, 2 bytes each (SPE_IDLIST).
QByteArray Identificadores(std::initializer_list<quint16> ids);
// A command: the name and each block with its length in three figures.
QByteArray Comando(const char* nome, const QList<QByteArray>& blocos = {});

struct Resposta {
    QByteArray comando; // the name answered, or "ERR"
    int status = 0;
    QByteArray dados; // the blocks' contents, one after the other
};
// An answer's data; nothing when it is not one. An error answer's data, if
// any, are not read.
std::optional<Resposta> LerResposta(const QByteArray& dados);

struct Dado {
    quint16 id = 0;
    QByteArray valor;
};
// The identifier-length-value entries of an answer; nothing when they do not
// fill it exactly.
std::optional<QList<Dado>> LerDados(const QByteArray& dados);
QList<QByteArray> Valores(const QList<Dado>& dados, quint16 id);

// Text for the display (CLO's message): ISO-8859-1, a character outside it
// or a control character as a space, padded with spaces or cut to `tamanho`.
QByteArray TextoDoVisor(const QString& texto, int tamanho);

// The 10-byte descriptor of a media file: its size (4 bytes), its CRC-16
// (2), its type (1) and three zero bytes.
QByteArray DescritorDeMidia(const QByteArray& arquivo, char tipo);
// The name a media file has on the pin pad: 8 characters, letters and
// figures only, upper case, padded with spaces. The program's names are
// mapped by one rule: every character that is not an ASCII letter or figure
// dropped, the rest in upper case, cut at 8 ("logo_cabecalho.bmp" is
// "LOGOCABE", "qrcode" is "QRCODE"). Empty when nothing is left.
QByteArray NomeDeMidia(const QString& nome);

} // namespace qvpinpad::abecs
