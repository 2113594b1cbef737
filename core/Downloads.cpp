/*
 * Fetches a URL into a file in two ways, both through a client from CriaHTTP and the same test for
 * a 2xx answer. BaixaArquivo writes through a QSaveFile, so the old content stays until commit(),
 * while BaixaArquivoHTTP removes the old file first and again after a failure.
 */
#include "core/Downloads.h"

#include "core/HttpClient.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int kTimeoutDownload = 30000;

bool respostaBoa(const HttpResponse& r) { return r.ok && r.status >= 200 && r.status < 300; }

} // namespace

bool BaixaArquivo(const QString& url, const QString& arquivo)
{
    if (url.isEmpty() || arquivo.isEmpty())
        return false;
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly))
        return false;
    auto http = CriaHTTP();
    http->setTimeouts(kTimeoutDownload);
    if (!respostaBoa(http->get(url, destino))) {
        destino.cancelWriting();
        return false;
    }
    return destino.commit();
}

bool BaixaArquivoHTTP(const QString& url, const QString& arquivo)
{
    if (arquivo.isEmpty())
        return false;
    QFile::remove(arquivo);
    QFile destino(arquivo);
    if (url.isEmpty() || !destino.open(QIODevice::WriteOnly))
        return false;
    auto http = CriaHTTP();
    http->setHeader("User-Agent", kUserAgentBaixaArquivoHTTP);
    http->setFollowRedirects(false);
    const bool ok = respostaBoa(http->get(url, destino)) && destino.size() > 0;
    // Closed before the removal below, since Windows does not delete a file that this program
    // still holds open.
    destino.close();
    if (!ok)
        QFile::remove(arquivo);
    return ok;
}
