#include "platform/pinpad/AbecsPinPad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvpinpad {

using namespace abecs;

AbecsPinPad::AbecsPinPad()
{
    link_.registrar = [this](char sentido, const QByteArray& dados) { registrar(sentido, dados); };
}

AbecsPinPad::~AbecsPinPad()
{
    // The pin pad is left with its session closed; a device gone already
    // does not hold the program's end for long.
    link_.tempos = {500, 1000, 1};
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
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    // A media record is its file's bytes: its size says enough.
    const QByteArray texto =
        dados.startsWith("MLR") ? dados.left(3) + " (" + QByteArray::number(dados.size()) + " bytes)" : dados;
    log.write(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss.zzz ")).toLatin1() + sentido
              + ' ' + texto + '\n');
}

void AbecsPinPad::SetEnabled(bool ativo)
{
    if (ativo == ativo_)
        return;
    if (!ativo) {
        // The port is let go even when the pin pad does not take the close.
        try {
            executar("CLO");
        } catch (const PinPadError&) {
            ativo_ = false;
            link_.fechar();
            throw;
        }
        ativo_ = false;
        link_.fechar();
        return;
    }
    const std::string semPinPad = "Nenhum pin pad encontrado na porta " + Configuracao.Port.toStdString();
    if (Configuracao.Port.isEmpty() || !link_.abrir(Configuracao.Port))
        throw PinPadError(semPinPad);
    ativo_ = true;
    try {
        executar("OPN");
    } catch (const PinPadTimeout&) {
        ativo_ = false;
        link_.fechar();
        throw PinPadError(semPinPad);
    } catch (const PinPadError&) {
        ativo_ = false;
        link_.fechar();
        throw;
    }
}

void AbecsPinPad::exigirAtivo() const
{
    if (!ativo_)
        throw PinPadError("Pin pad não ativado");
}

Resposta AbecsPinPad::executar(const char* nome, const QByteArray& campos)
{
    exigirAtivo();
    const QByteArray dados = link_.executar(Comando(nome, campos));
    const std::optional<Resposta> r = LerResposta(dados);
    if (!r || r->comando != nome)
        throw PinPadError(std::string("Resposta inválida do pin pad (") + nome + ")");
    if (r->status != 0)
        throw PinPadError(std::string("Pin pad recusou o comando ") + nome + " ("
                          + QByteArray::number(r->status).rightJustified(3, '0').toStdString() + ")");
    return *r;
}

PinPadCapacidades AbecsPinPad::GetPinPadCapabilities()
{
    const Resposta r = executar("GIX", Campo(SPE_IDLIST, QByteArray::number(PP_DSPGRSZ, 16).toUpper()));
    PinPadCapacidades c;
    const QList<QByteArray> tamanho = Valores(r.campos, PP_DSPGRSZ);
    // Rows and columns in four figures each; a display without graphics
    // answers zeros or nothing.
    if (!tamanho.isEmpty() && tamanho.front().size() == 8) {
        bool linhas = false;
        bool colunas = false;
        c.DisplayGraphicRows = tamanho.front().left(4).toInt(&linhas);
        c.DisplayGraphicCols = tamanho.front().mid(4).toInt(&colunas);
        if (!linhas || !colunas)
            c = {};
    }
    return c;
}

QStringList AbecsPinPad::LMF()
{
    QStringList nomes;
    for (const QByteArray& n : Valores(executar("LMF").campos, PP_MFNAME))
        nomes << QString::fromLatin1(n);
    return nomes;
}

namespace {

QByteArray Nome(const QString& nome)
{
    const QByteArray n = nome.toLatin1();
    if (n.isEmpty() || n.size() > kMaxCampo)
        throw PinPadError("Nome de mídia inválido: " + nome.toStdString());
    return n;
}

} // namespace

void AbecsPinPad::LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo)
{
    exigirAtivo();
    if (dados.isEmpty())
        throw PinPadError("Mídia vazia: " + nome.toStdString());
    const QByteArray n = Nome(nome);
    const QByteArray info = QByteArray::number(tipo == TipoMidia::PNG ? kMidiaPNG : kMidiaJPG).rightJustified(2, '0')
                            + QByteArray::number(dados.size()).rightJustified(9, '0')
                            + QByteArray::number(Crc16(dados), 16).rightJustified(4, '0').toUpper();
    executar("MLI", Campo(SPE_MFNAME, n) + Campo(SPE_MFINFO, info));
    for (qsizetype i = 0; i < dados.size(); i += kBytesPorRegistro)
        executar("MLR", Campo(SPE_DATAIN, dados.mid(i, kBytesPorRegistro).toHex().toUpper()));
    executar("MLE");
}

void AbecsPinPad::DSI(const QString& nome) { executar("DSI", Campo(SPE_MFNAME, Nome(nome))); }

void AbecsPinPad::DMF(const QStringList& nomes)
{
    QByteArray campos;
    for (const QString& n : nomes)
        campos += Campo(SPE_MFNAME, Nome(n));
    executar("DMF", campos);
}

std::unique_ptr<PinPad> CriarPinPadAbecs() { return std::make_unique<AbecsPinPad>(); }

} // namespace qvpinpad
