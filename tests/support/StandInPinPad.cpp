#include "tests/support/StandInPinPad.h"

#include <array>
#include <optional>
#include <utility>

namespace qvtest {

namespace {

constexpr char kEOT = 0x04, kACK = 0x06, kNAK = 0x15, kSYN = 0x16, kETB = 0x17, kCAN = 0x18;

// Statuses of the answers.
const QByteArray kOk = "000";
const QByteArray kComandoInvalido = "010";
const QByteArray kParametroInvalido = "011";
const QByteArray kSemSessao = "015";
const QByteArray kMidiaInvalida = "040";
const QByteArray kMidiaInexistente = "041";

using Campos = QList<std::pair<QByteArray, QByteArray>>; // identifier text, value

std::optional<Campos> campos(const QByteArray& bloco)
{
    Campos c;
    for (qsizetype i = 0; i < bloco.size();) {
        bool ok = false;
        const int n = bloco.mid(i + 4, 3).toInt(&ok);
        if (!ok || i + 7 + n > bloco.size())
            return std::nullopt;
        c.append({bloco.mid(i, 4), bloco.mid(i + 7, n)});
        i += 7 + n;
    }
    return c;
}

QByteArray valor(const Campos& c, const char* id)
{
    for (const auto& [i, v] : c)
        if (i == id)
            return v;
    return {};
}

QByteArray campo(const char* id, const QByteArray& v)
{
    return id + QByteArray::number(v.size()).rightJustified(3, '0') + v;
}

QByteArray resposta(const QByteArray& nome, const QByteArray& status, const QByteArray& bloco = {})
{
    return nome + status + QByteArray::number(bloco.size()).rightJustified(3, '0') + bloco;
}

} // namespace

StandInPinPad::StandInPinPad()
{
    if (pty_.aberto()) {
        notificador_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Read);
        connect(notificador_.get(), &QSocketNotifier::activated, this, [this] { ler(); });
    }
}

quint16 StandInPinPad::crc16(const QByteArray& bytes)
{
    // Table-driven, built from the polynomial.
    static const std::array<quint16, 256> tabela = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 r = static_cast<quint16>(i << 8);
            for (int b = 0; b < 8; ++b)
                r = static_cast<quint16>((r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1);
            t[static_cast<size_t>(i)] = r;
        }
        return t;
    }();
    quint16 crc = 0;
    for (char c : bytes)
        crc = static_cast<quint16>((crc << 8) ^ tabela[((crc >> 8) ^ static_cast<quint8>(c)) & 0xFF]);
    return crc;
}

QByteArray StandInPinPad::pacote(const QByteArray& dados)
{
    const quint16 crc = crc16(dados + kETB);
    return kSYN + dados + kETB + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF);
}

QStringList StandInPinPad::nomesDosComandos() const
{
    QStringList nomes;
    for (const QByteArray& c : comandos)
        nomes << QString::fromLatin1(c.left(3));
    return nomes;
}

void StandInPinPad::ler()
{
    buffer_ += pty_.ler();
    while (!buffer_.isEmpty()) {
        const char c = buffer_.front();
        if (c == kACK || c == kNAK || c == kCAN) {
            buffer_.remove(0, 1);
            if (c == kACK) {
                resposta_.clear();
            } else if (c == kNAK) {
                ++naksRecebidos;
                enviarResposta();
            } else {
                ++cancelamentos;
                resposta_.clear();
                pty_.escrever(QByteArray(1, kEOT));
            }
            continue;
        }
        if (c != kSYN) {
            buffer_.remove(0, 1);
            continue;
        }
        const qsizetype fim = buffer_.indexOf(kETB);
        if (fim < 0 || buffer_.size() < fim + 3)
            return; // the rest is still coming
        const QByteArray inteiro = buffer_.left(fim + 3);
        buffer_.remove(0, fim + 3);
        pacotes << inteiro;
        const QByteArray dados = inteiro.mid(1, fim - 1);
        const quint16 crc =
            static_cast<quint16>((static_cast<quint8>(inteiro[fim + 1]) << 8) | static_cast<quint8>(inteiro[fim + 2]));
        if (mudo)
            continue;
        if (crc != crc16(dados + kETB) || nakProximos > 0) {
            if (nakProximos > 0)
                --nakProximos;
            pty_.escrever(QByteArray(1, kNAK));
            continue;
        }
        pty_.escrever(QByteArray(1, kACK));
        pacoteRecebido(dados);
    }
}

void StandInPinPad::pacoteRecebido(const QByteArray& dados)
{
    comandos << dados;
    if (semResposta)
        return;
    resposta_ = pacote(executar(dados));
    enviarResposta();
}

void StandInPinPad::enviarResposta()
{
    if (resposta_.isEmpty())
        return;
    if (corromperRespostas > 0) {
        --corromperRespostas;
        QByteArray errada = resposta_;
        errada[errada.size() - 1] = static_cast<char>(errada.back() ^ 0x5A);
        pty_.escrever(errada);
        return;
    }
    pty_.escrever(resposta_);
}

QByteArray StandInPinPad::executar(const QByteArray& dados)
{
    const QByteArray nome = dados.left(3);
    bool ok = false;
    const int n = dados.mid(3, 3).toInt(&ok);
    const std::optional<Campos> c = campos(dados.mid(6));
    if (!ok || dados.size() != 6 + n || !c)
        return resposta(nome, kParametroInvalido);
    if (nome == "OPN") {
        sessaoAberta = true;
        return resposta(nome, kOk);
    }
    if (!sessaoAberta)
        return resposta(nome, kSemSessao);
    if (nome == "CLO") {
        sessaoAberta = false;
        return resposta(nome, kOk);
    }
    if (nome == "GIX") {
        if (valor(*c, "0001") != "8021")
            return resposta(nome, kParametroInvalido);
        const QByteArray tamanho =
            QByteArray::number(linhas).rightJustified(4, '0') + QByteArray::number(colunas).rightJustified(4, '0');
        return resposta(nome, kOk, campo("8021", tamanho));
    }
    if (nome == "LMF") {
        QByteArray bloco;
        for (const QString& m : midias.keys())
            bloco += campo("8030", m.toLatin1());
        return resposta(nome, kOk, bloco);
    }
    if (nome == "MLI") {
        const QByteArray info = valor(*c, "0012");
        carregando_ = QString::fromLatin1(valor(*c, "0011"));
        bool tamanhoOk = false;
        bool crcOk = false;
        carga_ = Midia{info.left(2).toInt(), {}};
        tamanhoCarga_ = info.mid(2, 9).toLongLong(&tamanhoOk);
        crcCarga_ = static_cast<quint16>(info.mid(11, 4).toUInt(&crcOk, 16));
        if (carregando_.isEmpty() || info.size() != 15 || !tamanhoOk || !crcOk
            || (carga_.tipo != 1 && carga_.tipo != 2)) {
            carregando_.clear();
            return resposta(nome, kParametroInvalido);
        }
        return resposta(nome, kOk);
    }
    if (nome == "MLR") {
        if (carregando_.isEmpty())
            return resposta(nome, kComandoInvalido);
        carga_.dados += QByteArray::fromHex(valor(*c, "0013"));
        return resposta(nome, kOk);
    }
    if (nome == "MLE") {
        if (carregando_.isEmpty())
            return resposta(nome, kComandoInvalido);
        const QString arquivo = std::exchange(carregando_, QString());
        if (carga_.dados.size() != tamanhoCarga_ || crc16(carga_.dados) != crcCarga_)
            return resposta(nome, kMidiaInvalida);
        midias.insert(arquivo, carga_);
        return resposta(nome, kOk);
    }
    if (nome == "DMF") {
        for (const auto& [id, v] : *c)
            if (id == "0011" && !midias.remove(QString::fromLatin1(v)))
                return resposta(nome, kMidiaInexistente);
        return resposta(nome, kOk);
    }
    if (nome == "DSI") {
        const QString arquivo = QString::fromLatin1(valor(*c, "0011"));
        if (!midias.contains(arquivo))
            return resposta(nome, kMidiaInexistente);
        exibida = arquivo;
        exibicoes << arquivo;
        return resposta(nome, kOk);
    }
    return resposta(nome, kComandoInvalido);
}

} // namespace qvtest
