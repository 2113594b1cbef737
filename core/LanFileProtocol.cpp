/*
 * Turns a request type and its values into the one-line XML the file server reads, and picks the
 * status or a text out of the answer. The element list of each type drives both the check and the
 * assembly, so what is checked is what is sent. A refused value yields an empty request, which the
 * posting function answers with FALHA without using the network. Callers can therefore chain
 * assembly, posting and the status test with no checks in between.
 */
#include "core/LanFileProtocol.h"

#include "core/DailyLog.h"
#include "core/HttpClient.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace {

// Both directions of the name lookup read this table. A type left out of it would get an empty
// name, and adding one means raising the array's size too.
constexpr std::array<std::pair<TipoRequisicaoLAN, const char*>, 6> kNomes{{
    {TipoRequisicaoLAN::Ativo, "ATIVO"},
    {TipoRequisicaoLAN::Path, "PATH"},
    {TipoRequisicaoLAN::RecTxt, "RECTXT"},
    {TipoRequisicaoLAN::Envio, "ENVIO"},
    {TipoRequisicaoLAN::Download, "DOWNLOAD"},
    {TipoRequisicaoLAN::Upload, "UPLOAD"},
}};

// The elements each type sends after `tpreq`, in order.
QStringList elementos(TipoRequisicaoLAN tipo)
{
    switch (tipo) {
    case TipoRequisicaoLAN::Ativo: return {};
    case TipoRequisicaoLAN::Path: return {QStringLiteral("pasta")};
    case TipoRequisicaoLAN::RecTxt:
    case TipoRequisicaoLAN::Download: return {QStringLiteral("pasta"), QStringLiteral("arquivo")};
    case TipoRequisicaoLAN::Envio: return {QStringLiteral("pasta"), QStringLiteral("arquivo"), QStringLiteral("texto")};
    case TipoRequisicaoLAN::Upload:
        return {QStringLiteral("pasta"), QStringLiteral("arquivo"), QStringLiteral("origem")};
    }
    return {};
}

// Returns a reference into `v`, which must outlive its use. Names other than the three tested give
// `origem`, so a new element needs its own test here.
const QString& valor(const ValoresRequisicaoLAN& v, const QString& elemento)
{
    if (elemento == QLatin1String("pasta"))
        return v.pasta;
    if (elemento == QLatin1String("arquivo"))
        return v.arquivo;
    if (elemento == QLatin1String("texto"))
        return v.texto;
    return v.origem;
}

bool caminhoAceito(const QString& caminho)
{
    if (caminho.contains(QLatin1Char('<')) || caminho.contains(QLatin1Char('>')))
        return false;
    static const QRegularExpression separadores(QStringLiteral("[\\\\/]"));
    // Whole components are compared: docs\..\x splits into docs, .. and x and is refused, while
    // a..b passes. An empty path gives one empty component and passes.
    const QStringList partes = caminho.split(separadores);
    return !partes.contains(QStringLiteral(".."));
}

} // namespace

QString NomeRequisicaoLAN(TipoRequisicaoLAN tipo)
{
    for (const auto& [t, nome] : kNomes)
        if (t == tipo)
            return QString::fromLatin1(nome);
    return {};
}

std::optional<TipoRequisicaoLAN> RequisicaoLANDeNome(const QString& nome)
{
    for (const auto& [t, n] : kNomes)
        if (nome.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

QString CampoRecusadoLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores)
{
    for (const QString& e : elementos(tipo)) {
        const QString& v = valor(valores, e);
        // A file's text may hold markup of its own, since only its element's closing tag would end
        // the value early.
        const bool aceito = e == QLatin1String("texto") ? !v.contains(QLatin1String("</texto>")) : caminhoAceito(v);
        if (!aceito)
            return e;
    }
    return {};
}

bool ValoresAceitosLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores)
{
    const QString campo = CampoRecusadoLAN(tipo, valores);
    if (campo.isEmpty())
        return true;
    try {
        GravaLogDiario(QStringLiteral("REQUISIÇÃO AO SERVIDOR DE ARQUIVOS RECUSADA: ") + NomeRequisicaoLAN(tipo)
                       + QStringLiteral(" - valor inválido em ") + campo);
    } catch (const std::exception&) {
        // The refusal stands even when the log cannot be written.
    }
    return false;
}

QString MontaRequisicaoLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores)
{
    if (!ValoresAceitosLAN(tipo, valores))
        return {};
    const QString nome = NomeRequisicaoLAN(tipo);
    QString linha = QStringLiteral("<qvd><req><tpreq>") + nome + QStringLiteral("</tpreq>");
    for (const QString& e : elementos(tipo))
        linha +=
            QLatin1Char('<') + e + QLatin1Char('>') + valor(valores, e) + QStringLiteral("</") + e + QLatin1Char('>');
    return linha + QStringLiteral("</req></qvd>");
}

QString LerTag(const QString& tag, const QString& xml)
{
    const QString t = tag.trimmed();
    const QString abre = QLatin1Char('<') + t + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + t + QLatin1Char('>');
    const qsizetype inicio = xml.indexOf(abre);
    const qsizetype fim = xml.indexOf(fecha);
    // In <status>OK</status> the opening tag has 8 characters and the closing one starts at 10, so
    // 2 characters are taken from position 8. An empty element passes this test and also gives an
    // empty text, so callers cannot tell it from a missing one.
    if (inicio < 0 || fim < 0 || fim < inicio + abre.size())
        return {};
    return xml.mid(inicio + abre.size(), fim - inicio - abre.size());
}

bool RespostaLANOk(const QString& resposta)
{
    return LerTag(QStringLiteral("status"), resposta) == QLatin1String("OK");
}

QString PostaRequisicaoLAN(const QString& requisicao, const QString& url, int timeoutMs)
{
    // The request is empty when a value was refused, the address when the server's name did not
    // resolve.
    if (requisicao.isEmpty() || url.isEmpty())
        return kRespostaFalhaLAN;
    auto http = CriaHTTP();
    http->setTimeouts(timeoutMs);
    const HttpResponse r = http->postForm(url, requisicao);
    return r.ok ? QString::fromUtf8(r.body) : kRespostaFalhaLAN;
}
