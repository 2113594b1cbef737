/*
 * Fetches a picture over HTTP into a temporary file whose fixed name is reused by each call, and
 * decodes it only if it is JPEG.
 */
#include "core/ui/ImagemDaURL.h"

#include "core/Downloads.h"
#include "core/ProgramFolder.h"

#include <QImageReader>

QImage ImagemDaURL(const QString& url)
{
    if (url.isEmpty())
        return {};
    const QString arquivo = ProgramFolder::file(QStringLiteral("imagem.tmp"));
    if (!BaixaArquivoHTTP(url, arquivo))
        return {};
    QImageReader leitor(arquivo);
    // The ".tmp" name tells nothing, so the content decides the format.
    leitor.setDecideFormatFromContent(true);
    if (leitor.format() != "jpeg")
        return {};
    return leitor.read();
}
