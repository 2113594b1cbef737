/*
 * Asks a line-based TCP service for tax and product history and turns its tagged replies into text
 * lines or rows of in-memory tables. A query builds a request line, opens a connection of its own,
 * sends, waits, gathers the reply until the service falls quiet, and parses it. Waiting is done in
 * nested event loops that hold back user input but still run timers and network events, so other
 * code may run in the middle of a call. Beside this, one shared connection serves the free
 * connect, read and disconnect functions. All limits come from a single shared set of timings.
 */
#include "core/MakerLineService.h"

#include "core/DataSet.h"
#include "core/LanFileProtocol.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>

#include <functional>
#include <memory>
#include <tuple>

// Returned as a changeable reference: a new value counts for later waits throughout the process.
// The read buffer limit is copied into a socket when it is made and again when a reply is read.
TemposServicoTCP& TemposTCP()
{
    static TemposServicoTCP tempos;
    return tempos;
}

// Waits without freezing the program, as a plain sleep would. Zero or less returns at once and
// runs no events.
void AguardaMs(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

Tfrmtcp::Tfrmtcp(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("frmtcp"));
    setProperty("caption", QStringLiteral("Repositorio do TCP CLIENTE"));
    IdTCPClient.setObjectName(QStringLiteral("IdTCPClient"));
    // Connects straight to the host, whatever proxy the application has set as its default.
    IdTCPClient.setProxy(QNetworkProxy::NoProxy);
    IdTCPClient.setReadBufferSize(TemposTCP().maxBytes);
}

// Starts an asynchronous connection and waits for whichever comes first: connected, an error or
// the time limit. Must run in a thread where Qt can deliver socket and timer events.
bool Tfrmtcp::Conecta(const QString& host, int porta)
{
    // Checked before the cast to 16 bits below, where 65536 would turn into port 0.
    if (host.isEmpty() || porta <= 0 || porta > 65535)
        return false;
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    // The signals are tied before the connection starts, so that none is missed.
    connect(&IdTCPClient, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(&IdTCPClient, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    connect(&limite, &QTimer::timeout, &loop, &QEventLoop::quit);
    limite.start(TemposTCP().conexaoMs);
    IdTCPClient.connectToHost(host, static_cast<quint16>(porta), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    if (IdTCPClient.state() != QAbstractSocket::ConnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Takes off the links to the local loop, which is about to go out of scope while the socket
    // lives on.
    IdTCPClient.disconnect(&loop);
    // The socket's state decides, not the signal that ended the wait, so a connection made just at
    // the time limit still counts.
    if (IdTCPClient.state() == QAbstractSocket::ConnectedState)
        return true;
    // Drops an attempt still under way, so that it cannot complete after the caller was told
    // false.
    Desconecta();
    return false;
}

// Abort closes at once and throws away what is still unsent, which is why EnviaLinha waits for its
// bytes to leave.
void Tfrmtcp::Desconecta() { IdTCPClient.abort(); }

void Tfrmtcp::EnviaLinha(const QString& linha)
{
    IdTCPClient.write(linha.toUtf8() + "\r\n\r\n\r\n");
    // Out within the client's read time-out (what cannot go is lost, as a
    // failed write was).
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    // The signal comes for each portion written, so the loop ends only once nothing is left to
    // send.
    connect(&IdTCPClient, &QTcpSocket::bytesWritten, &loop, [&] {
        if (IdTCPClient.bytesToWrite() == 0)
            loop.quit();
    });
    connect(&IdTCPClient, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&IdTCPClient, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    connect(&limite, &QTimer::timeout, &loop, &QEventLoop::quit);
    limite.start(TemposTCP().leituraMs);
    if (IdTCPClient.bytesToWrite() > 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    IdTCPClient.disconnect(&loop);
}

// Returns the bytes before the next carriage return, waiting up to `ms` for one. The line feed of
// a CR LF pair is not consumed and opens the next line: "AB", CR, LF, "CD", CR gives "AB" and then
// LF followed by "CD". An empty result can mean an empty line, a time-out or a closed connection.
QByteArray Tfrmtcp::leLinha(int ms)
{
    // Peeks rather than reads, so an unfinished line stays in the socket for the next call.
    const auto linhaPronta = [this] { return IdTCPClient.peek(IdTCPClient.bytesAvailable()).contains('\r'); };
    if (!linhaPronta() && IdTCPClient.state() == QAbstractSocket::ConnectedState) {
        QEventLoop loop;
        QTimer limite;
        limite.setSingleShot(true);
        // The loop is given as the lambda's context, so the disconnect below removes this link
        // too.
        connect(&IdTCPClient, &QTcpSocket::readyRead, &loop, [&] {
            if (linhaPronta())
                loop.quit();
        });
        connect(&IdTCPClient, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        connect(&IdTCPClient, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        connect(&limite, &QTimer::timeout, &loop, &QEventLoop::quit);
        limite.start(ms);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        IdTCPClient.disconnect(&loop);
    }
    const QByteArray pendente = IdTCPClient.peek(IdTCPClient.bytesAvailable());
    const qsizetype cr = pendente.indexOf('\r');
    if (cr >= 0) {
        const QByteArray linha = IdTCPClient.read(cr + 1);
        return linha.left(cr);
    }
    // After the connection closes no carriage return can follow, so the remainder counts as the
    // last line.
    if (IdTCPClient.state() != QAbstractSocket::ConnectedState)
        return IdTCPClient.readAll();
    return {};
}

// Joins lines, without their carriage returns, until enough reads in a row bring nothing.
// `tentativas` is how many empty reads are borne before the first text: with 10, the eleventh ends
// the wait.
QString Tfrmtcp::LerRespostaTCP(int tentativas)
{
    const TemposServicoTCP& tempos = TemposTCP();
    // Memory stays bounded even for a line that never ends: the socket
    // stops taking bytes once this much waits unread (also set from the
    // start, for the pause before this read).
    IdTCPClient.setReadBufferSize(tempos.maxBytes);
    // Started before the first pause, so that pause counts towards the total time.
    const QDeadlineTimer prazo(tempos.totalMs);
    QByteArray resposta;
    AguardaMs(tempos.pausaInicialMs);
    int vazias = 0;
    for (;;) {
        // Running out of time or growing too large gives up the whole reply: a partial text is
        // dropped, not returned. The deadline is tested only between reads.
        if (prazo.hasExpired() || resposta.size() > tempos.maxBytes)
            return {};
        const QByteArray linha = leLinha(tempos.linhaMs);
        if (!linha.isEmpty()) {
            resposta += linha;
            vazias = 0;
        } else {
            ++vazias;
            // Once some text has come, the sixth empty read in a row is taken as the end, by
            // lifting the count past the limit. With `tentativas` at 100, a finished reply thus
            // does not wait for 101 empty reads.
            if (!resposta.isEmpty() && vazias > 5)
                vazias = tentativas + 1;
        }
        if (vazias > tentativas)
            break;
        AguardaMs(tempos.entreLeiturasMs);
    }
    return QString::fromUtf8(resposta);
}

namespace {

// Used only by the free functions below; the queries of MakerLineService open their own connection
// and leave this one alone.
std::unique_ptr<Tfrmtcp> frmtcp;

// Fields must be defined before CreateTable. The callers give size 0 for fields that are not text.
DataSet* criaTabela(const char* nome, const std::initializer_list<std::tuple<const char*, FieldType, int>>& campos)
{
    // Lives as long as the process, as the data module's tables did.
    auto* t = new DataSet(QLatin1String(nome));
    for (const auto& [campo, tipo, tamanho] : campos)
        t->AddFieldDef(QLatin1String(campo), tipo, tamanho);
    t->CreateTable();
    return t;
}

// Opens the table if needed and deletes the front row until none remains, keeping the structure
// and the open state.
void esvazia(DataSet& t)
{
    if (!t.Active())
        t.Open();
    t.First();
    while (!t.IsEmpty())
        t.Delete();
}

double valor(const QString& texto) { return TextoParaValor(texto); }

// Empty text, a fraction or a number too large for an int gives `padrao`.
int inteiro(const QString& texto, int padrao)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

// The text from the first `abre` to the end of the first `fecha` after it;
// empty when there is none.
QString trecho(const QString& texto, const QString& abre, const QString& fecha)
{
    const qsizetype inicio = texto.indexOf(abre);
    if (inicio < 0)
        return {};
    // Searched from the opening mark on, so a closing mark left earlier in the text is passed
    // over.
    const qsizetype fim = texto.indexOf(fecha, inicio);
    return fim < 0 ? QString() : texto.mid(inicio, fim + fecha.size() - inicio);
}

const QString kItem = QStringLiteral("<item>");
const QString kFimItem = QStringLiteral("</item>");

QString tag(const char* nome, const QString& texto) { return LerTag(QLatin1String(nome), texto); }

// The match is exact: "ok" or an absent element does not count as OK.
bool statusOK(const char* elemento, const QString& resposta) { return tag(elemento, resposta) == u"OK"; }

// Empties the history table and, when the reply's `status` element is OK,
// appends one row per item, each from the first "<item>" to the end of the
// first `fimItem`, consumed from the reply one at a time; `preenche` fills
// the new row. The table is left on its first row.
void paraCadaItem(QString resposta, const char* status, const QString& fimItem, DataSet& t,
                  const std::function<void(const QString& item)>& preenche)
{
    // Emptied before the status is looked at, so a refused or empty reply leaves no rows of an
    // earlier query.
    esvazia(t);
    if (!statusOK(status, resposta))
        return;
    for (;;) {
        const QString item = trecho(resposta, kItem, fimItem);
        if (item.isEmpty())
            break;
        // Without this removal the next pass would find the same item again and the loop would not
        // end.
        resposta = RemovePrimeiraOcorrencia(item, resposta);
        t.Append();
        preenche(item);
        t.Post();
    }
    t.First();
}

} // namespace

// Replaces an earlier shared connection, which is destroyed even if the new one then fails.
bool ConectaServicoTCP()
{
    const MakerSettings s = MakerSettings::doPrograma();
    frmtcp = std::make_unique<Tfrmtcp>();
    if (frmtcp->Conecta(s.host, s.portaTCP))
        return true;
    // Leaves no half-usable object: LerRespostaTCP then answers with empty text.
    frmtcp.reset();
    return false;
}

void DesconectaServicoTCP()
{
    if (frmtcp)
        frmtcp->Desconecta();
    frmtcp.reset();
}

QString LerRespostaTCP(int tentativas) { return frmtcp ? frmtcp->LerRespostaTCP(tentativas) : QString(); }

DataSet& tblhistncm()
{
    // Made on first use and shared by all callers, so each load replaces the rows the last one
    // left. The text sizes match the cuts in LeHistoricoNCM.
    static DataSet* t = criaTabela("tblhistncm", {{"ncm", FieldType::String, 10},
                                                  {"cest", FieldType::String, 10},
                                                  {"qtde_vendas", FieldType::Float, 0},
                                                  {"qtde_unidades", FieldType::Float, 0},
                                                  {"operacao", FieldType::Integer, 0},
                                                  {"descricao_operacao", FieldType::String, 30}});
    return *t;
}

DataSet& tblhisttrib()
{
    static DataSet* t = criaTabela("tblhisttrib", {{"barra", FieldType::String, 20},
                                                   {"uf_origem", FieldType::String, 2},
                                                   {"uf_destino", FieldType::String, 2},
                                                   {"mva", FieldType::Float, 0},
                                                   {"icms", FieldType::Float, 0},
                                                   {"reducao", FieldType::Float, 0},
                                                   {"ncm", FieldType::String, 8},
                                                   {"cest", FieldType::String, 7},
                                                   {"pST", FieldType::Float, 0},
                                                   {"vBCSTRet", FieldType::Float, 0},
                                                   {"qtde", FieldType::Integer, 0}});
    return *t;
}

QString DescricaoOperacaoNCM(int operacao)
{
    switch (operacao) {
    case 0: return QStringLiteral("FABRICANTES");
    case 1: return QStringLiteral("NFe - Modelo 55");
    case 2: return QStringLiteral("NFCe - Modelo 65");
    default: return {};
    }
}

QString MakerLineService::LinhaICMSRetido(const QString& barra)
{
    return QStringLiteral("<icmsret>") + barra + QStringLiteral("</icmsret>");
}

QString MakerLineService::LinhaHistoricoNCM(const QString& barra)
{
    return QStringLiteral("<HISTNCM><barra>") + barra + QStringLiteral("</barra><HISTNCM>");
}

// Leaves out each empty value together with its element. With only barra and uf_origem given, the
// line holds just those two, in the fixed order of the list.
QString MakerLineService::LinhaHistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                                 const QString& ufDestino)
{
    QString linha = QStringLiteral("<QVDTRIBUTOS>");
    const std::pair<const char*, const QString*> elementos[] = {
        {"barra", &barra}, {"ncm", &ncm}, {"uf_origem", &ufOrigem}, {"uf_destino", &ufDestino}};
    for (const auto& [nome, v] : elementos)
        if (!v->isEmpty())
            linha += u'<' + QLatin1String(nome) + u'>' + *v + QStringLiteral("</") + QLatin1String(nome) + u'>';
    return linha + QStringLiteral("</QVDTRIBUTOS>");
}

// One connection for each question. Failure to connect, a time-out and an oversized reply all come
// back as empty text, which the parsers treat as a status that is not OK.
QString MakerLineService::Pergunta(const QString& linha, int esperaMs, int tentativas) const
{
    Tfrmtcp tcp;
    if (!tcp.Conecta(settings_.host, settings_.portaTCP))
        return {};
    tcp.EnviaLinha(linha);
    AguardaMs(esperaMs);
    const QString resposta = tcp.LerRespostaTCP(tentativas);
    tcp.Desconecta();
    return resposta;
}

// Turns each item into "pST|vBCSTRet", both formatted as values. The reply is taken by value
// because it is used up along the way.
QStringList MakerLineService::LeICMSRetido(QString resposta)
{
    QStringList linhas;
    if (!statusOK("status", resposta))
        return linhas;
    while (resposta.contains(kItem)) {
        const QString item = tag("item", resposta);
        const QString antes = resposta;
        // Replaces all equal items at once, whatever their letter case, so a repeated item gives
        // one line.
        resposta.replace(kItem + item + kFimItem, QStringLiteral("|"), Qt::CaseInsensitive);
        if (resposta == antes)
            break; // an item that cannot be removed
        linhas << FormataTextoValor(tag("pST", item)) + u'|' + FormataTextoValor(tag("vBCSTRet", item));
    }
    return linhas;
}

int MakerLineService::LeHistoricoNCM(QString resposta, DataSet& t)
{
    // Here an item is cut at the end of its operacao element, so fields placed after that element
    // would not be seen.
    paraCadaItem(resposta, "achou", QStringLiteral("</operacao>"), t, [&t](const QString& item) {
        // An unreadable operation becomes 0, and so gets the description FABRICANTES.
        const int operacao = inteiro(tag("operacao", item), 0);
        t.FieldByName(QStringLiteral("ncm")).SetAsString(tag("ncm", item).left(10));
        t.FieldByName(QStringLiteral("cest")).SetAsString(tag("cest", item).left(10));
        t.FieldByName(QStringLiteral("qtde_vendas")).SetAsFloat(valor(tag("qtde", item)));
        t.FieldByName(QStringLiteral("qtde_unidades")).SetAsFloat(valor(tag("vendas", item)));
        t.FieldByName(QStringLiteral("operacao")).SetAsInteger(operacao);
        t.FieldByName(QStringLiteral("descricao_operacao")).SetAsString(DescricaoOperacaoNCM(operacao));
    });
    return t.RecordCount();
}

int MakerLineService::LeHistoricoTributos(QString resposta, DataSet& t)
{
    paraCadaItem(resposta, "status", kFimItem, t, [&t](const QString& item) {
        // Serves fields whose element and column share one name; the text is cut to the column's
        // size.
        const auto texto = [&](const char* campo, int tamanho) {
            t.FieldByName(QLatin1String(campo)).SetAsString(tag(campo, item).left(tamanho));
        };
        const auto numero = [&](const char* campo) {
            t.FieldByName(QLatin1String(campo)).SetAsFloat(valor(tag(campo, item)));
        };
        texto("barra", 20);
        texto("uf_origem", 2);
        texto("uf_destino", 2);
        numero("mva");
        numero("icms");
        numero("reducao");
        texto("ncm", 8);
        texto("cest", 7);
        numero("pST");
        numero("vBCSTRet");
        // A missing or unreadable quantity counts as 1, unlike the operation code above, which
        // falls back to 0.
        t.FieldByName(QStringLiteral("qtde")).SetAsInteger(inteiro(tag("qtde", item), 1));
    });
    return t.RecordCount();
}

QStringList MakerLineService::ConsultaICMSRetido(const QString& barra) const
{
    return LeICMSRetido(Pergunta(LinhaICMSRetido(barra), TemposTCP().esperaICMSMs, 10));
}

int MakerLineService::CarregaHistoricoNCM(const QString& barra) const
{
    // Cleared before the question is sent, since events run during the wait and a screen on this
    // table would otherwise still show the previous product.
    esvazia(tblhistncm());
    return LeHistoricoNCM(Pergunta(LinhaHistoricoNCM(barra), 0, 100), tblhistncm());
}

int MakerLineService::CarregaHistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                               const QString& ufDestino) const
{
    esvazia(tblhisttrib());
    return LeHistoricoTributos(Pergunta(LinhaHistoricoTributos(barra, ncm, ufOrigem, ufDestino), 0, 100),
                               tblhisttrib());
}

QStringList ConsultaICMSRetido(const QString& barra)
{
    // The settings are read anew for each call, so a changed host or port applies to the next
    // query.
    return MakerLineService(MakerSettings::doPrograma()).ConsultaICMSRetido(barra);
}

// Its meta-object code is built here rather than with the rest of the
// library's, so that a program using another of the library's objects does
// not link this network class, and Qt Network with it.
#include "moc_MakerLineService.cpp" // NOLINT(bugprone-suspicious-include): Qt's generated code
