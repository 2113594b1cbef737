#pragma once
#include <QImage>
#include <QString>

// The JPEG at `url` (the IP camera's picture): downloaded with
// BaixaArquivoHTTP into "imagem.tmp" of the program folder and read with
// QImageReader. An empty image when the URL is empty, the download fails or
// the file is not a JPEG.
QImage ImagemDaURL(const QString& url);
