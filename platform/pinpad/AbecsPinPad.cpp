/*
 * Turns the pin pad's operations into command strings and its answers into values or exceptions.
 * Each operation builds its command with the protocol helpers and passes it to executar, which
 * sends it through link_, checks the answer's name and status and returns the joined data; dadosDe
 * also splits that data into identified values. SetEnabled opens and closes the session the other
 * operations need. The link hands sent and received data back to registrar for the log.
 */
#include "platform/pinpad/AbecsPinPad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvpinpad {

using namespace abecs;

namespace {

// The name a media file of the program has on the pin pad.
QByteArray NomeNoPinPad(const QString& nome)
{
    const QByteArray n = NomeDeMidia(nome);
    // A name without a single letter or digit from A to Z or 0 to 9 comes back empty and is
    // refused here, before its command is sent.
    if (n.isEmpty())
        throw PinPadError("Nome de mídia inválido: " + nome.toStdString());
    return n;
}

char Tipo(TipoMidia tipo)
{
    switch (tipo) {
    case TipoMidia::PNG: return kMidiaPNG;
    case TipoMidia::GIF: return kMidiaGIF;
    case TipoMidia::JPG: break;
    }
    return kMidiaJPG;
}

// Puts the status name before its three figures: 100 on DSI gives "Pin pad recusou o comando DSI:
// ST_MFNFOUND (100)". A status without a known name shows the figures alone, 42 as "042".
std::string Recusa(const QByteArray& comando, const Resposta& r)
{
    const QString status = QString::number(r.status).rightJustified(3, u'0');
    const QString nome = NomeDoStatus(r.status);
    const QString quem =
        r.comando == "ERR" ? QStringLiteral("não conhece o comando") : QStringLiteral("recusou o comando");
    return QStringLiteral("Pin pad %1 %2: %3")
        .arg(quem, QString::fromLatin1(comando), nome.isEmpty() ? status : nome + QStringLiteral(" (") + status + u')')
        .toStdString();
}

} // namespace

AbecsPinPad::AbecsPinPad()
{
    link_.registrar = [this](char sentido, const QByteArray& dados) { registrar(sentido, dados); };
}

AbecsPinPad::~AbecsPinPad()
{
    // The pin pad is left with its session closed (whoever listened to its
    // answers may be gone); a device gone already does not hold the
    // program's end for long.
    OnResposta = nullptr;
    // One try and short waits: a silent device costs a single 500 ms wait, whether the exchange
    // starts with CAN or with CLO.
    link_.tempos = {500, 1000, 500, 100, 1};
    try {
        SetEnabled(false);
    } catch (const PinPadError&) {}
}

void AbecsPinPad::registrar(char sentido, const QByteArray& dados) const
{
    if (Configuracao.LogLevel <= 0 || Configuracao.LogFile.isEmpty())
        return;
    QDir().mkpath(QFileInfo(Configuracao.LogFile).absolutePath());
    QFile log(Configuracao.LogFile);
    // A log that cannot be opened loses its line, but the command goes on.
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    // The name and status in letters, the binary rest in hexadecimal; a
    // media piece is its file's bytes: its size says enough.
    const QByteArray resto = dados.mid(sentido == '<' ? 6 : 3);
    // An answer starts with three letters and three status figures, a command with the letters
    // alone, hence 6 or 3. The answer "MLR000" is logged as "MLR000 (0 bytes)".
    const QByteArray texto =
        dados.left(sentido == '<' ? 6 : 3) + ' '
        + (dados.startsWith("MLR") ? "(" + QByteArray::number(resto.size()) + " bytes)" : resto.toHex(' ').toUpper());
    log.write(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss.zzz ")).toLatin1() + sentido
              + ' ' + texto.trimmed() + '\n');
}

void AbecsPinPad::SetEnabled(bool ativo)
{
    if (ativo == ativo_)
        return;
    if (!ativo) {
        // The port is let go even when the pin pad does not take the close.
        ativo_ = false;
        try {
            executar(Comando("CLO", {TextoDoVisor({}, 32)}));
        } catch (const PinPadError&) {
            link_.fechar();
            throw;
        }
        link_.fechar();
        return;
    }
    const std::string semPinPad = "Nenhum pin pad encontrado na porta " + Configuracao.Port.toStdString();
    if (Configuracao.Port.isEmpty() || !link_.abrir(Configuracao.Port))
        throw PinPadError(semPinPad);
    try {
        // Silence is reported as no pin pad on the port, while other failures keep their own
        // message. Both let the port go, and ativo_ turns true only once OPN is accepted.
        executar(Comando("OPN"));
    } catch (const PinPadTimeout&) {
        link_.fechar();
        throw PinPadError(semPinPad);
    } catch (const PinPadError&) {
        link_.fechar();
        throw;
    }
    ativo_ = true;
}

// Looks at the port and not at ativo_, because OPN runs before ativo_ is set and CLO after it is
// cleared.
void AbecsPinPad::exigirAtivo() const
{
    if (!link_.aberto())
        throw PinPadError("Pin pad não ativado");
}

QByteArray AbecsPinPad::executar(const QByteArray& comando)
{
    exigirAtivo();
    const QByteArray nome = comando.left(3);
    const QByteArray dados = link_.executar(comando);
    const std::optional<Resposta> r = LerResposta(dados);
    if (!r || (r->comando != nome && r->comando != "ERR"))
        throw PinPadError("Resposta inválida do pin pad (" + nome.toStdString() + ")");
    // The listener is told before a refusal is thrown, so it hears of refused commands too, but
    // not of answers that could not be read.
    if (OnResposta)
        OnResposta(nome, r->status);
    // An ERR answer is a refusal whatever status it carries.
    if (r->status != ST_OK || r->comando == "ERR")
        throw PinPadRecusa(Recusa(nome, *r), nome, r->status);
    return r->dados;
}

QList<Dado> AbecsPinPad::dadosDe(const QByteArray& comando)
{
    const std::optional<QList<Dado>> d = LerDados(executar(comando));
    if (!d)
        throw PinPadError("Resposta inválida do pin pad (" + comando.left(3).toStdString() + ")");
    return *d;
}

PinPadCapacidades AbecsPinPad::GetPinPadCapabilities()
{
    const QList<Dado> d = dadosDe(Comando("GIX", {Parametro(SPE_IDLIST, Identificadores({PP_DSPGRSZ, PP_MFSUP}))}));
    PinPadCapacidades c;
    // Rows and columns in four figures each; a display without graphics
    // answers nothing.
    const QList<QByteArray> tamanho = Valores(d, PP_DSPGRSZ);
    // "03200480" gives 320 rows and 480 columns. Another length is passed over, and if either half
    // is not a number both are set to 0.
    if (!tamanho.isEmpty() && tamanho.front().size() == 8) {
        bool linhas = false;
        bool colunas = false;
        c.DisplayGraphicRows = tamanho.front().left(4).toInt(&linhas);
        c.DisplayGraphicCols = tamanho.front().mid(4).toInt(&colunas);
        if (!linhas || !colunas)
            c.DisplayGraphicRows = c.DisplayGraphicCols = 0;
    }
    const QList<QByteArray> midias = Valores(d, PP_MFSUP);
    if (!midias.isEmpty()) {
        const QByteArray& m = midias.front();
        // The flags come in the order PNG, JPG, GIF, and one missing from a short answer counts as
        // false: "10" means PNG alone.
        c.MidiaPNG = m.size() > 0 && m[0] == '1';
        c.MidiaJPG = m.size() > 1 && m[1] == '1';
        c.MidiaGIF = m.size() > 2 && m[2] == '1';
    }
    return c;
}

QStringList AbecsPinPad::LMF()
{
    QStringList nomes;
    for (const QByteArray& n : Valores(dadosDe(Comando("LMF")), PP_MFNAME))
        nomes << QString::fromLatin1(n).trimmed();
    return nomes;
}

void AbecsPinPad::LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo)
{
    exigirAtivo();
    if (dados.isEmpty())
        throw PinPadError("Mídia vazia: " + nome.toStdString());
    const QByteArray n = NomeNoPinPad(nome);
    const auto interromper = [this, &nome] {
        // Reading and clearing the request in one step makes it stop one load and not the next one
        // as well.
        if (InterromperCarga.exchange(false))
            throw PinPadInterrompido("Carga da mídia " + nome.toStdString() + " interrompida");
    };
    interromper();
    // Both parameters share one block: 12 bytes for the name and 14 for the descriptor, so its
    // length goes out as "026".
    executar(Comando("MLI", {Parametro(SPE_MFNAME, n) + Parametro(SPE_MFINFO, DescritorDeMidia(dados, Tipo(tipo)))}));
    constexpr qsizetype kPorMLR = qsizetype{kBytesPorPedaco} * kPedacosPorMLR;
    // Each MLR carries up to 864 bytes in two blocks. A file of 1000 bytes takes two: 432 and 432,
    // then the remaining 136 in a single block.
    for (qsizetype i = 0; i < dados.size(); i += kPorMLR) {
        interromper(); // between two pieces: the pin pad drops the rest at the next MLI
        QList<QByteArray> blocos;
        for (qsizetype p = i; p < std::min(i + kPorMLR, dados.size()); p += kBytesPorPedaco)
            blocos << Parametro(SPE_DATAIN, dados.mid(p, kBytesPorPedaco));
        executar(Comando("MLR", blocos));
    }
    executar(Comando("MLE"));
}

void AbecsPinPad::DSI(const QString& nome) { executar(Comando("DSI", {Parametro(SPE_MFNAME, NomeNoPinPad(nome))})); }

void AbecsPinPad::DMF(const QStringList& nomes)
{
    // The names are all converted before anything is sent, so one invalid name means none is
    // deleted. They go together in one block.
    QByteArray parametros;
    for (const QString& n : nomes)
        parametros += Parametro(SPE_MFNAME, NomeNoPinPad(n));
    executar(Comando("DMF", {parametros}));
}

std::unique_ptr<PinPad> CriarPinPadAbecs() { return std::make_unique<AbecsPinPad>(); }

// Makes eight characters, just what NomeDeMidia keeps: the letter, four hexadecimal figures of the
// CRC and three of the size's low 12 bits. A size of 5000 (0x1388) ends the name in "388". Equal
// contents get equal names, though different ones may share a name too.
QString NomeDeMidiaPeloConteudo(char letra, const QByteArray& dados)
{
    return QStringLiteral("%1%2%3")
        .arg(QLatin1Char(letra))
        .arg(Crc16(dados), 4, 16, QLatin1Char('0'))
        .arg(dados.size() & 0xFFF, 3, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace qvpinpad
