/*
 * Simulates a pin pad at the far end of a pseudo-terminal. Bytes read by `ler` go one by one
 * through a state machine that unwraps packets; a complete packet is checked, acknowledged and
 * passed to `executar`, whose answer is framed and sent back. The framed answer is kept, so a NAK
 * gets it again. With a line speed set, both directions pass through timed queues emptied by
 * `darRitmo`; without one, bytes move at once. Public counters and flags let a test inject
 * refusals, silence, bad checksums and held answers, and lists record what passed.
 */
#include "tests/support/StandInPinPad.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <utility>
#include <optional>

namespace qvtest {

namespace {

// Link-level control bytes.
constexpr char kEOT = 0x04, kACK = 0x06, kDC3 = 0x13, kNAK = 0x15, kSYN = 0x16, kETB = 0x17, kCAN = 0x18;
constexpr int kMaxPktData = 2049;

// Status codes (RSP_STAT).
constexpr int ST_OK = 0, ST_INVCALL = 10, ST_INVPARM = 11, ST_MANDAT = 19, ST_RSPOVRFL = 45, ST_MFNFOUND = 100,
              ST_MFERRFMT = 101, ST_MFERR = 102;

// Identifiers.
constexpr quint16 SPE_IDLIST = 0x0001, SPE_DATAIN = 0x000F, SPE_MFNAME = 0x001E, SPE_MFINFO = 0x001F;
constexpr quint16 PP_MODEL = 0x8003, PP_SPECVER = 0x8007, PP_DSPGRSZ = 0x8021, PP_MFSUP = 0x8022, PP_MFNAME = 0x805E;

// Lengths and statuses travel as three decimal digits: 7 becomes "007". A block must stay at 999
// bytes or less, or its length would take a fourth digit.
QByteArray n3(qsizetype n) { return QByteArray::number(n).rightJustified(3, '0'); }

// Two bytes, high byte first: 300 becomes 0x01 0x2C.
QByteArray x2(qsizetype n)
{
    QByteArray b;
    b += static_cast<char>((n >> 8) & 0xFF);
    b += static_cast<char>(n & 0xFF);
    return b;
}

// The caller must have checked that i + 1 is inside the array. The casts keep bytes from 0x80 up
// from being sign-extended.
quint16 lerX2(const QByteArray& b, qsizetype i)
{
    return static_cast<quint16>((static_cast<quint8>(b.at(i)) << 8) | static_cast<quint8>(b.at(i + 1)));
}

// RSP_ID + RSP_STAT, and on success the RSP_LEN + RSP_BLK blocks.
QByteArray resposta(const QByteArray& id, int status, const QList<QByteArray>& blocos = {})
{
    QByteArray r = id + n3(status);
    if (status == ST_OK)
        for (const QByteArray& b : blocos)
            r += n3(b.size()) + b;
    return r;
}

// CMD_LENn + CMD_BLKn after the three letters; nothing when they do not fit.
std::optional<QList<QByteArray>> blocos(const QByteArray& resto)
{
    // "003ABC000" yields "ABC" and an empty block. No text at all yields an empty list, which is
    // valid and differs from the nullopt of a malformed one.
    QList<QByteArray> lista;
    for (qsizetype i = 0; i < resto.size();) {
        bool ok = false;
        const int n = resto.mid(i, 3).toInt(&ok);
        if (resto.mid(i, 3).size() != 3 || !ok || n < 0 || i + 3 + n > resto.size())
            return std::nullopt;
        lista << resto.mid(i + 3, n);
        i += 3 + n;
    }
    return lista;
}

// The parameters of an "Abecs command": in each block, CMD_PARID X2 +
// CMD_PARLEN X2 + the value.
struct Param {
    quint16 id;
    QByteArray valor;
};
std::optional<QList<Param>> parametros(const QList<QByteArray>& bs)
{
    // Each block is parsed on its own, so a parameter cannot run over into the next. Repeated ids
    // are kept in order, which MLR and DMF rely on.
    QList<Param> lista;
    for (const QByteArray& b : bs)
        for (qsizetype i = 0; i < b.size();) {
            if (i + 4 > b.size())
                return std::nullopt;
            const quint16 id = lerX2(b, i);
            const quint16 n = lerX2(b, i + 2);
            // 995 is the 999 bytes of a full block less the 4 of id and length.
            if (n > 995 || i + 4 + n > b.size())
                return std::nullopt;
            lista.append({id, b.mid(i + 4, n)});
            i += 4 + n;
        }
    return lista;
}

std::optional<QByteArray> primeiro(const QList<Param>& ps, quint16 id)
{
    for (const Param& p : ps)
        if (p.id == id)
            return p.valor;
    return std::nullopt;
}

// RSP_DATID X2 + RSP_DATLEN X2 + the data.
QByteArray dado(quint16 id, const QByteArray& valor) { return x2(id) + x2(valor.size()) + valor; }

} // namespace

StandInPinPad::StandInPinPad()
{
    if (pty_.aberto()) {
        notificador_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Read);
        connect(notificador_.get(), &QSocketNotifier::activated, this, [this] { ler(); });
    }
    // The monotonic time base for both queues. The timer is a precise one because Qt's default
    // kind may be off by some percent, which would distort the simulated line speed.
    relogio_.start();
    ritmo_.setSingleShot(true);
    ritmo_.setTimerType(Qt::PreciseTimer);
    connect(&ritmo_, &QTimer::timeout, this, [this] { darRitmo(); });
}

quint16 StandInPinPad::crc16(const QByteArray& bytes)
{
    // The table for polynomial 0x1021 is built once, on first use. Byte 0x01 shifts up to 0x8000
    // in seven steps, and the eighth turns it into 0x1021.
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

QByteArray StandInPinPad::quadro(const QByteArray& app)
{
    // The checksum covers the unescaped data plus ETB. Inside the data, a byte that equals a
    // control byte is sent as DC3 and the byte plus 0x20, so 0x16 goes out as 0x13 0x36. The two
    // checksum bytes are not escaped, as the receiver takes exactly two after ETB.
    QByteArray q(1, kSYN);
    for (char c : app) {
        if (c == kDC3 || c == kSYN || c == kETB) {
            q += kDC3;
            q += static_cast<char>(c + 0x20);
        } else
            q += c;
    }
    q += kETB;
    return q + x2(crc16(app + kETB));
}

QByteArray StandInPinPad::hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto).replace(' ', "")); }

QStringList StandInPinPad::nomesDosComandos() const
{
    QStringList nomes;
    for (const QByteArray& c : comandos)
        nomes << QString::fromLatin1(c.left(3));
    return nomes;
}

void StandInPinPad::ler()
{
    const QByteArray lido = pty_.ler();
    if (bitsPorSegundo <= 0) {
        for (char b : lido)
            byteRecebido(b);
        return;
    }
    if (lido.isEmpty())
        return;
    // Nanoseconds for one byte, counted as ten bits: eight of data plus start and stop. At 19200
    // bits per second this is 520833, so 100 bytes take about 52 ms.
    const qint64 porByte = 10'000'000'000LL / bitsPorSegundo;
    // A piece starts when the line is free, not when it is read. At 1 ms a byte, ten bytes read at
    // 0 ms end at 10 ms, and five more read at 4 ms end at 15 ms.
    entradaLivreNs_ = std::max(entradaLivreNs_, relogio_.nsecsElapsed()) + porByte * lido.size();
    entrando_.append({entradaLivreNs_, lido});
    darRitmo();
}

void StandInPinPad::enviar(const QByteArray& bytes)
{
    if (bitsPorSegundo <= 0) {
        pty_.escrever(bytes);
        return;
    }
    const qint64 porByte = 10'000'000'000LL / bitsPorSegundo;
    // The outgoing direction has its own clock, so sending and receiving overlap as on a
    // full-duplex line.
    saidaLivreNs_ = std::max(saidaLivreNs_, relogio_.nsecsElapsed()) + porByte * bytes.size();
    saindo_.append({saidaLivreNs_, bytes});
    darRitmo();
}

void StandInPinPad::darRitmo()
{
    // An answer queued while a piece that came in is taken waits for the
    // loop below: the rest of that piece goes first.
    if (emRitmo_)
        return;
    emRitmo_ = true;
    // Each direction in its order; what came in may queue an answer.
    for (bool algum = true; algum;) {
        algum = false;
        const qint64 agora = relogio_.nsecsElapsed();
        // Only the front needs checking, since arrival times in a queue never decrease.
        if (!entrando_.isEmpty() && entrando_.front().chegaNs <= agora) {
            for (char b : entrando_.takeFirst().bytes)
                byteRecebido(b);
            algum = true;
        }
        if (!saindo_.isEmpty() && saindo_.front().chegaNs <= agora) {
            pty_.escrever(saindo_.takeFirst().bytes);
            algum = true;
        }
    }
    emRitmo_ = false;
    qint64 proximo = -1;
    for (const QList<NaLinha>* fila : {&entrando_, &saindo_})
        if (!fila->isEmpty() && (proximo < 0 || fila->front().chegaNs < proximo))
            proximo = fila->front().chegaNs;
    if (proximo < 0)
        return;
    const qint64 faltaNs = proximo - relogio_.nsecsElapsed();
    // Rounded up to whole milliseconds, since rounding down would wake the timer before the piece
    // is due: 1.2 ms left gives 2. A piece already due gives 0.
    ritmo_.start(static_cast<int>(std::max<qint64>(0, (faltaNs + 999'999) / 1'000'000)));
}

void StandInPinPad::byteRecebido(char b)
{
    // Keeps the packet as it came over the line, with escapes and checksum, for `pacotes`; `app_`
    // gets the unescaped data.
    if (estado_ != Estado::Fora)
        bruto_ += b;
    switch (estado_) {
    case Estado::Fora:
        if (b == kSYN) {
            estado_ = Estado::Dados;
            bruto_ = QByteArray(1, b);
            app_.clear();
            return;
        }
        // Bytes outside a packet are recorded even when the pin pad is mute, so a test can still
        // see a NAK or CAN that got no reply.
        avulsos += b;
        if (mudo)
            return;
        if (b == kNAK) {
            ++naksRecebidos;
            enviarResposta();
        } else if (b == kCAN) {
            ++cancelamentos;
            // A cancel also drops a media load in progress, so a following MLR or MLE is refused
            // until a new MLI.
            carregando_ = false;
            enviar(QByteArray(1, kEOT));
        }
        return; // anything else is ignored while idle
    case Estado::Dados:
        if (b == kDC3)
            estado_ = Estado::Escape;
        else if (b == kETB)
            estado_ = Estado::Crc1;
        else
            app_ += b;
        return;
    case Estado::Escape:
        app_ += static_cast<char>(b - 0x20);
        estado_ = Estado::Dados;
        return;
    case Estado::Crc1:
        crc_ = static_cast<quint16>(static_cast<quint8>(b) << 8);
        estado_ = Estado::Crc2;
        return;
    case Estado::Crc2:
        crc_ |= static_cast<quint8>(b);
        estado_ = Estado::Fora;
        pacoteCompleto();
        return;
    }
}

void StandInPinPad::pacoteCompleto()
{
    pacotes << bruto_;
    if (mudo)
        return;
    // The checksum is taken over the unescaped data plus ETB, as in `quadro`.
    if (app_.size() > kMaxPktData || crc16(app_ + kETB) != crc_ || nakProximos > 0) {
        // A requested NAK is used up only by a packet whose checksum is right; one that arrives
        // damaged is refused anyway and leaves the count as it was.
        if (nakProximos > 0 && crc16(app_ + kETB) == crc_)
            --nakProximos;
        enviar(QByteArray(1, kNAK));
        return;
    }
    enviar(QByteArray(1, kACK));
    comandos << app_;
    // The command is acknowledged and recorded but not run, so it changes no state of the pin pad.
    if (semResposta)
        return;
    const QByteArray r = executar(app_);
    respostas << r;
    ultima_ = quadro(r);
    // The command has already run and its answer is recorded; only the sending waits for
    // `liberar`.
    if (!reter.isEmpty() && app_.startsWith(reter)) {
        retida_ = true;
        return;
    }
    enviarResposta();
}

void StandInPinPad::liberar()
{
    // Clearing the filter stops later commands from being held. The exchange makes a second call
    // send nothing.
    reter.clear();
    if (std::exchange(retida_, false))
        enviarResposta();
}

void StandInPinPad::enviarResposta()
{
    if (ultima_.isEmpty())
        return;
    if (corromperRespostas > 0) {
        --corromperRespostas;
        // Only a copy gets the wrong checksum. The kept answer stays intact, so the repeat asked
        // for with a NAK is good once the count reaches zero.
        QByteArray errada = ultima_;
        errada[errada.size() - 2] = '\xFF';
        errada[errada.size() - 1] = '\xFF';
        enviar(errada);
        return;
    }
    enviar(ultima_);
}

QByteArray StandInPinPad::executar(const QByteArray& app)
{
    const QByteArray id = app.left(3);
    const std::optional<QList<QByteArray>> bs = blocos(app.mid(3));
    // Forced refusals come first, so a test can make any command fail, with no change of state.
    if (recusar.contains(id))
        return resposta(id, recusar.value(id));
    if (id == "OPN") {
        // The classic OPN, with or without CMD_LEN1 "000"; data would make it
        // the secure one, which this pin pad does not offer.
        if (!bs || !(bs->isEmpty() || (bs->size() == 1 && bs->front().isEmpty())))
            return resposta(id, ST_INVPARM);
        sessaoAberta = true;
        return resposta(id, ST_OK);
    }
    if (id == "CLO") {
        // The message as the display takes it: control bytes as spaces,
        // padded, excess ignored.
        QByteArray msg = bs && !bs->isEmpty() ? bs->front().left(32) : QByteArray();
        for (char& c : msg)
            if (static_cast<quint8>(c) < 0x20)
                c = ' ';
        mensagemCLO = msg.leftJustified(32, ' ');
        sessaoAberta = false;
        return resposta(id, ST_OK);
    }
    // Media commands need both a graphic display and at least a list of supported types; otherwise
    // they are answered like unknown commands, with "ERR010".
    const bool multimidia = linhas > 0 && !tiposDeMidia.isEmpty();
    const bool deMidia = QList<QByteArray>{"LMF", "MLI", "MLR", "MLE", "DMF", "DSI"}.contains(id);
    if ((id != "GIX" && !deMidia) || (deMidia && !multimidia))
        return resposta("ERR", ST_INVCALL);
    if (!bs)
        return resposta(id, ST_INVPARM);
    const std::optional<QList<Param>> ps = parametros(*bs);
    if (!ps)
        return resposta(id, ST_INVPARM);

    if (id == "GIX") {
        const std::optional<QByteArray> lista = primeiro(*ps, SPE_IDLIST);
        if (!lista)
            return resposta(id, ST_MANDAT);
        if (lista->size() % 2 != 0)
            return resposta(id, ST_INVPARM);
        QList<QByteArray> saida{QByteArray()};
        qsizetype total = 0;
        for (qsizetype i = 0; i < lista->size(); i += 2) {
            QByteArray d;
            const quint16 pedido = lerX2(*lista, i);
            // Lines come before columns, four digits each: 240 by 320 gives "02400320".
            if (pedido == PP_DSPGRSZ && linhas > 0)
                d = dado(pedido, QByteArray::number(linhas).rightJustified(4, '0')
                                     + QByteArray::number(colunas).rightJustified(4, '0'));
            else if (pedido == PP_MFSUP && multimidia)
                d = dado(pedido, tiposDeMidia);
            else if (pedido == PP_MODEL)
                d = dado(pedido, modelo);
            else if (pedido == PP_SPECVER)
                d = dado(pedido, "2.12");
            if (d.isEmpty())
                continue; // unknown or absent: skipped
            total += d.size();
            if (total > 2000)
                return resposta(id, ST_RSPOVRFL);
            // A datum is never split: one that would push the block past 999 bytes opens a new
            // block. If nothing requested is known, the single empty block remains and the answer
            // is "GIX000000".
            if (saida.back().size() + d.size() > 999)
                saida << QByteArray();
            saida.back() += d;
        }
        return resposta(id, ST_OK, saida);
    }
    if (id == "LMF") {
        QByteArray lista;
        for (const QByteArray& nome : midias.keys())
            lista += dado(PP_MFNAME, nome);
        return lista.isEmpty() ? resposta(id, ST_OK) : resposta(id, ST_OK, {lista});
    }
    // Names are not case-sensitive: kept in upper case.
    const auto nome = [](const QByteArray& n) { return n.toUpper(); };
    if (id == "MLI") {
        const std::optional<QByteArray> n = primeiro(*ps, SPE_MFNAME);
        const std::optional<QByteArray> info = primeiro(*ps, SPE_MFINFO);
        if (!n || !info)
            return resposta(id, ST_MANDAT);
        // The information holds the size in bytes 0 to 3, the checksum in 4 and 5 and the type in
        // 6, hence at least seven bytes.
        if (n->size() != 8 || info->size() < 7)
            return resposta(id, ST_INVPARM);
        carregando_ = true; // a new MLI discards an unfinished load
        nomeCarga_ = nome(*n);
        infoCarga_ = *info;
        dadosCarga_.clear();
        return resposta(id, ST_OK);
    }
    if (id == "MLR") {
        if (!carregando_)
            return resposta(id, ST_INVCALL);
        for (const Param& p : *ps)
            if (p.id == SPE_DATAIN)
                dadosCarga_ += p.valor;
        return resposta(id, ST_OK);
    }
    if (id == "MLE") {
        if (!carregando_)
            return resposta(id, ST_INVCALL);
        carregando_ = false; // temporary data discarded either way
        // Big-endian, read as two halves: 00 01 86 A0 gives 65536 + 34464 = 100000.
        const quint32 tamanho = (static_cast<quint32>(lerX2(infoCarga_, 0)) << 16) | lerX2(infoCarga_, 2);
        // A load that does not match its announced size and checksum leaves any media already
        // stored under that name untouched.
        if (dadosCarga_.size() != tamanho || crc16(dadosCarga_) != lerX2(infoCarga_, 4))
            return resposta(id, ST_MFERR);
        midias.insert(nomeCarga_, Midia{infoCarga_.at(6), dadosCarga_});
        return resposta(id, ST_OK);
    }
    if (id == "DMF") {
        bool algum = false;
        for (const Param& p : *ps)
            if (p.id == SPE_MFNAME) {
                algum = true;
                midias.remove(nome(p.valor)); // invalid or unknown names ignored
            }
        return resposta(id, algum ? ST_OK : ST_MANDAT);
    }
    // DSI
    const std::optional<QByteArray> n = primeiro(*ps, SPE_MFNAME);
    if (!n)
        return resposta(id, ST_MANDAT);
    if (!midias.contains(nome(*n)))
        return resposta(id, ST_MFNFOUND);
    // The check above has to come first, as looking up an absent name this way would insert an
    // empty entry.
    const Midia& m = midias[nome(*n)];
    // Types 1, 2 and 3 map to positions 0, 1 and 2. With "110" as the supported types, a GIF (type
    // 3) finds '0' and is refused with status 101.
    const int posicao = m.tipo - 1; // PP_MFSUP: PNG, JPG, GIF
    const QImage imagem = QImage::fromData(m.dados);
    // Image contents are examined here and not when loaded, so undecodable data passes MLE and
    // fails only on display. The image must also fit the display in both directions.
    if (posicao < 0 || posicao >= tiposDeMidia.size() || tiposDeMidia.at(posicao) != '1' || imagem.isNull()
        || imagem.height() > linhas || imagem.width() > colunas)
        return resposta(id, ST_MFERRFMT);
    exibida = nome(*n);
    exibicoes << exibida;
    return resposta(id, ST_OK);
}

} // namespace qvtest
