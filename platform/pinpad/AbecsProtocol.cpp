/*
 * Builds and reads the bytes of the dialogue, without touching the port. On the way out, Parametro
 * makes identified values, Comando puts them in counted blocks and Pacote frames the result with
 * escapes and a CRC. On the way in, Receptor rebuilds a packet byte by byte, LerResposta takes its
 * status and blocks, and LerDados and Valores pick out values. Only Receptor keeps state between
 * calls; the readers return nothing when lengths do not fit the data.
 */
#include "platform/pinpad/AbecsProtocol.h"

#include <utility>

namespace qvpinpad::abecs {

namespace {

// A number of exactly three decimal figures; nothing otherwise.
std::optional<int> TresFiguras(const QByteArray& texto)
{
    if (texto.size() != 3)
        return std::nullopt;
    int valor = 0;
    for (char c : texto) {
        // Signs and blanks are refused as well: "007" is 7, "+12" is nothing.
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// High byte first; bits above the low 16 are dropped.
QByteArray DoisBytes(qsizetype n)
{
    QByteArray b(2, '\0');
    b[0] = static_cast<char>((n >> 8) & 0xFF);
    b[1] = static_cast<char>(n & 0xFF);
    return b;
}

quint16 LerDoisBytes(const QByteArray& b, qsizetype i)
{
    // Without the casts to unsigned, a byte of 0x80 or more could spread its sign over the high
    // byte. The caller makes sure that i + 1 is inside the array.
    return static_cast<quint16>((static_cast<quint8>(b[i]) << 8) | static_cast<quint8>(b[i + 1]));
}

} // namespace

QString NomeDoStatus(int status)
{
    static const struct {
        int codigo;
        const char* nome;
    } kStatus[] = {
        {0, "ST_OK"},         {3, "ST_NOSEC"},      {9, "ST_ERRPKTSEC"}, {10, "ST_INVCALL"}, {11, "ST_INVPARM"},
        {12, "ST_TIMEOUT"},   {13, "ST_CANCEL"},    {19, "ST_MANDAT"},   {40, "ST_INTERR"},  {45, "ST_RSPOVRFL"},
        {100, "ST_MFNFOUND"}, {101, "ST_MFERRFMT"}, {102, "ST_MFERR"},
    };
    for (const auto& s : kStatus)
        if (s.codigo == status)
            return QString::fromLatin1(s.nome);
    return {};
}

// Bitwise CRC with polynomial 0x1021, starting at 0, high bit first. For the single byte 0x01,
// seven shifts bring 0x0100 to 0x8000 and the eighth leaves 0x1021.
quint16 Crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (char b : bytes) {
        crc ^= static_cast<quint16>(static_cast<quint8>(b) << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) != 0 ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

QByteArray Pacote(const QByteArray& dados)
{
    QByteArray p;
    p.reserve(dados.size() + 8);
    p += SYN;
    for (char b : dados) {
        // These three bytes would be taken for framing, so they travel as DC3 and the byte plus
        // 0x20: SYN (0x16) goes as 0x13 0x36.
        if (b == DC3 || b == SYN || b == ETB) {
            p += DC3;
            p += static_cast<char>(b + 0x20);
        } else {
            p += b;
        }
    }
    p += ETB;
    // The CRC covers the data before escaping plus ETB, but not SYN. Its own two bytes are not
    // escaped; the receiver knows them by their place after ETB.
    p += DoisBytes(Crc16(dados + ETB));
    return p;
}

std::optional<Receptor::Recebido> Receptor::receber(char b)
{
    switch (estado_) {
    case Estado::Fora:
        if (b == SYN) {
            estado_ = Estado::Dados;
            dados_.clear();
            longo_ = false;
            return std::nullopt;
        }
        return Recebido{Recebido::Tipo::Byte, b, {}};
    case Estado::Dados:
        if (b == DC3) {
            estado_ = Estado::Escape;
            return std::nullopt;
        }
        if (b == ETB) {
            estado_ = Estado::Crc1;
            return std::nullopt;
        }
        // The state stays in Dados, so the bytes that follow are gathered as the new packet's.
        if (b == SYN) {
            // A packet starting inside another: the first one is broken.
            dados_.clear();
            longo_ = false;
            return Recebido{Recebido::Tipo::PacoteInvalido, 0, {}};
        }
        break;
    case Estado::Escape:
        estado_ = Estado::Dados;
        // Falls to the common append below without passing the framing tests, so a restored SYN or
        // ETB counts as data.
        b = static_cast<char>(b - 0x20);
        break;
    case Estado::Crc1:
        crc_ = static_cast<quint16>(static_cast<quint8>(b) << 8);
        estado_ = Estado::Crc2;
        return std::nullopt;
    case Estado::Crc2: {
        crc_ |= static_cast<quint8>(b);
        estado_ = Estado::Fora;
        // An overlong packet was cut, so it is refused whatever its CRC says.
        if (longo_ || Crc16(dados_ + ETB) != crc_)
            return Recebido{Recebido::Tipo::PacoteInvalido, 0, {}};
        return Recebido{Recebido::Tipo::Pacote, 0, std::exchange(dados_, {})};
    }
    }
    // Bytes beyond the limit are dropped, but the packet is still followed to its end, so that its
    // tail is not taken for stray bytes.
    if (dados_.size() < kMaxDados)
        dados_ += b;
    else
        longo_ = true;
    return std::nullopt;
}

void Receptor::reiniciar()
{
    // crc_ needs no reset: the first CRC byte overwrites it whole.
    estado_ = Estado::Fora;
    dados_.clear();
    longo_ = false;
}

QByteArray Parametro(quint16 id, const QByteArray& valor) { return DoisBytes(id) + DoisBytes(valor.size()) + valor; }

QByteArray Identificadores(std::initializer_list<quint16> ids)
{
    QByteArray lista;
    for (const quint16 id : ids)
        lista += DoisBytes(id);
    return lista;
}

QByteArray Comando(const char* nome, const QList<QByteArray>& blocos)
{
    QByteArray c(nome);
    // Each block is preceded by its length in three figures: 32 blanks for CLO give "CLO032" and
    // the blanks. A command without blocks is its name alone.
    for (const QByteArray& b : blocos)
        c += QByteArray::number(b.size()).rightJustified(3, '0') + b;
    return c;
}

std::optional<Resposta> LerResposta(const QByteArray& dados)
{
    if (dados.size() < 6)
        return std::nullopt;
    const std::optional<int> status = TresFiguras(dados.mid(3, 3));
    if (!status)
        return std::nullopt;
    Resposta r{dados.left(3), *status, {}};
    // With another status whatever follows the first six bytes is not read, so a refusal is
    // understood even if the rest is malformed.
    if (r.status != ST_OK)
        return r;
    for (qsizetype i = 6; i < dados.size();) {
        const std::optional<int> tamanho = TresFiguras(dados.mid(i, 3));
        // A length that is not three figures, or a block running past the end, voids the whole
        // answer.
        if (!tamanho || dados.size() - i - 3 < *tamanho)
            return std::nullopt;
        r.dados += dados.mid(i + 3, *tamanho);
        i += 3 + *tamanho;
    }
    return r;
}

std::optional<QList<Dado>> LerDados(const QByteArray& dados)
{
    QList<Dado> lidos;
    for (qsizetype i = 0; i < dados.size();) {
        if (dados.size() - i < 4)
            return std::nullopt;
        const quint16 id = LerDoisBytes(dados, i);
        const quint16 tamanho = LerDoisBytes(dados, i + 2);
        // Four bytes of header, then the value: an 8-byte name moves i on by 12. A value cut short
        // voids the list, while empty data gives an empty list.
        if (dados.size() - i - 4 < tamanho)
            return std::nullopt;
        lidos.append({id, dados.mid(i + 4, tamanho)});
        i += 4 + tamanho;
    }
    return lidos;
}

// Keeps the order and the repeats, which LMF needs as each file name comes under the same
// identifier.
QList<QByteArray> Valores(const QList<Dado>& dados, quint16 id)
{
    QList<QByteArray> v;
    for (const Dado& d : dados)
        if (d.id == id)
            v << d.valor;
    return v;
}

QByteArray TextoDoVisor(const QString& texto, int tamanho)
{
    QByteArray t;
    // One character gives one byte, so the width holds: controls and characters beyond Latin-1
    // become blanks. Empty text gives a line of blanks, as CLO uses.
    for (const QChar c : texto.left(tamanho))
        t += c.unicode() < 0x20 || c.unicode() > 0xFF || (c.unicode() >= 0x7F && c.unicode() < 0xA0)
                 ? ' '
                 : static_cast<char>(c.unicode());
    return t.leftJustified(tamanho, ' ');
}

QByteArray DescritorDeMidia(const QByteArray& arquivo, char tipo)
{
    const auto n = static_cast<quint32>(arquivo.size());
    // Ten bytes: the size in four, high byte first (5000 is 00 00 13 88), the CRC in two, the type
    // and three zeros.
    return DoisBytes(n >> 16) + DoisBytes(n & 0xFFFF) + DoisBytes(Crc16(arquivo)) + tipo + QByteArray(3, '\0');
}

QByteArray NomeDeMidia(const QString& nome)
{
    QByteArray n;
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            n += static_cast<char>(u);
        // Counts the characters kept, not those read: "logo-loja.png" gives "LOGOLOJA". Names
        // alike in their first eight kept characters become the same one.
        if (n.size() == 8)
            break;
    }
    // An empty name is not padded, so that the caller can tell it from a valid one.
    return n.isEmpty() ? n : n.toUpper().leftJustified(8, ' ');
}

} // namespace qvpinpad::abecs
