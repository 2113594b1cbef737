#pragma once
// The photographs of the products: files of the folder "imagens" of the data
// folder (through the shop's file server in client/server mode, plain files
// otherwise), named in `prod4` (codigo, arquivo).
#include <QDateTime>
#include <QImage>
#include <QString>

// "<data folder>\imagens".
QString PastaImagens();

// The file name of a new picture: the barcode's letters, digits, "-" and
// "_" (nothing else of it, so no barcode leads out of the folder), the
// five-figure "yyddz" stamp, the moment as "yyyyMMddhhmmsszzz" and ".jpg".
QString NomeArquivoImagem(const QString& barra, const QDateTime& momento);

// "foto.jpg" of the program folder becomes the product's picture: renamed,
// stored in the images folder, the local copy deleted and its `prod4` row
// written in one transaction. The picture's name; empty (the operator
// told) when the file could not be stored or the row not written.
QString AdicionaImagem(int codigo, const QString& barra);

// Fetches the picture into "temp", reads it and deletes the copy: the
// notices of a copy that did not arrive and (`avisoIlegivel`) of a file that
// is no picture, each with a null image.
QImage BaixaImagem(const QString& arquivo, const QString& avisoIlegivel);

// Fetches the picture into "temp", shows it in the viewer (its caption the
// copy's path) and deletes the copy. The notices: an empty name, a copy that
// did not arrive, a file that is no picture.
void VerImagem(const QString& arquivo);

// After the question, deletes the `prod4` row of the picture (the file stays
// in the images folder); true when it was deleted.
bool ApagaImagem(int codigo, const QString& arquivo);
