#include "platform/pinpad/AbecsProtocol.h"

namespace qvpinpad::abecs {

namespace {

// A number of exactly `n` decimal figures; nothing otherwise.
std::optional<int> Figuras(const QByteArray& texto, int n)
{
    if (texto.size() != n)
        return std::nullopt;
    int valor = 0;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// A field identifier: four hexadecimal figures.
std::optional<quint16> Identificador(const QByteArray& texto)
{
    if (texto.size() != 4)
        return std::nullopt;
    quint16 id = 0;
    for (char c : texto) {
        const int v = QByteArray("0123456789ABCDEF").indexOf(c);
        if (v < 0)
            return std::nullopt;
        id = static_cast<quint16>(id * 16 + v);
    }
    return id;
}

QByteArray TresFiguras(qsizetype n) { return QByteArray::number(n).rightJustified(3, '0'); }

} // namespace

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
    p.reserve(dados.size() + 4);
    p += SYN;
    p += dados;
    p += ETB;
    const quint16 crc = Crc16(p.mid(1));
    p += static_cast<char>(crc >> 8);
    p += static_cast<char>(crc & 0xFF);
    return p;
}

std::optional<Recebido> ExtrairRecebido(QByteArray& buffer)
{
    while (!buffer.isEmpty()) {
        const char primeiro = buffer.front();
        const struct {
            char byte;
            Recebido::Tipo tipo;
        } controles[] = {{ACK, Recebido::Tipo::Ack}, {NAK, Recebido::Tipo::Nak}, {EOT, Recebido::Tipo::Eot}};
        for (const auto& c : controles)
            if (primeiro == c.byte) {
                buffer.remove(0, 1);
                return Recebido{c.tipo, {}};
            }
        if (primeiro != SYN) {
            buffer.remove(0, 1); // noise on the line between packets
            continue;
        }
        const qsizetype fim = buffer.indexOf(ETB, 1);
        if (fim < 0) {
            if (buffer.size() > kMaxDados + 1) {
                buffer.remove(0, 1); // no end where one must be: resynchronise
                return Recebido{Recebido::Tipo::PacoteCorrompido, {}};
            }
            return std::nullopt;
        }
        if (buffer.size() < fim + 3)
            return std::nullopt; // the check code is still arriving
        const QByteArray dados = buffer.mid(1, fim - 1);
        const quint16 crc =
            static_cast<quint16>((static_cast<quint8>(buffer[fim + 1]) << 8) | static_cast<quint8>(buffer[fim + 2]));
        buffer.remove(0, fim + 3);
        if (dados.size() > kMaxDados || Crc16(dados + ETB) != crc)
            return Recebido{Recebido::Tipo::PacoteCorrompido, {}};
        return Recebido{Recebido::Tipo::Pacote, dados};
    }
    return std::nullopt;
}

QByteArray Campo(quint16 id, const QByteArray& valor)
{
    return QByteArray::number(id, 16).rightJustified(4, '0').toUpper() + TresFiguras(valor.size()) + valor;
}

QByteArray Comando(const char* nome, const QByteArray& campos)
{
    return QByteArray(nome) + TresFiguras(campos.size()) + campos;
}

QList<QByteArray> Valores(const Campos& campos, quint16 id)
{
    QList<QByteArray> v;
    for (const auto& [i, valor] : campos)
        if (i == id)
            v << valor;
    return v;
}

std::optional<Campos> LerCampos(const QByteArray& bloco)
{
    Campos campos;
    qsizetype i = 0;
    while (i < bloco.size()) {
        if (bloco.size() - i < 7)
            return std::nullopt;
        const std::optional<quint16> id = Identificador(bloco.mid(i, 4));
        const std::optional<int> tamanho = Figuras(bloco.mid(i + 4, 3), 3);
        if (!id || !tamanho || bloco.size() - i - 7 < *tamanho)
            return std::nullopt;
        campos.append({*id, bloco.mid(i + 7, *tamanho)});
        i += 7 + *tamanho;
    }
    return campos;
}

std::optional<Resposta> LerResposta(const QByteArray& dados)
{
    if (dados.size() < 9)
        return std::nullopt;
    const std::optional<int> status = Figuras(dados.mid(3, 3), 3);
    const std::optional<int> tamanho = Figuras(dados.mid(6, 3), 3);
    if (!status || !tamanho || dados.size() != 9 + *tamanho)
        return std::nullopt;
    const std::optional<Campos> campos = LerCampos(dados.mid(9));
    if (!campos)
        return std::nullopt;
    return Resposta{dados.left(3), *status, *campos};
}

} // namespace qvpinpad::abecs
