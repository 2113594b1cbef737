#pragma once
// The item files the label scales' management programs import, as their
// makers lay them out: fixed-width records, numbers right-aligned and
// zero-filled, text left-aligned and space-filled (upper case, accents taken
// off: the scales print a short character set, and the files are then plain
// ASCII, which Windows-1252 readers take as it is), prices in whole cents
// (Urano: with a comma and two decimals), CR LF after every record.
#include "platform/scaleexport/ScaleLoadWriter.h"

#include <QByteArray>
#include <QString>

enum class LeiauteBalanca {
    Nenhum, // no published layout
    FilizolaCadtxt, // CADTXT.TXT, 39 columns
    ToledoTxitens, // TXITENS.TXT (MGV5 "classic"), 45 columns
    ToledoItensmgv, // ITENSMGV.TXT: the 156 fixed columns and the tail MGV6 and MGV7 read
    ToledoItensmgvFixo, // ITENSMGV.TXT: the 156 fixed columns only
    UranoProdutos, // PRODUTOS.TXT, 43 columns
};

// The layout each model of the list writes.
LeiauteBalanca LeiauteDoModelo(ModeloCargaBalanca modelo);
// The file a layout is written to ("ITENSMGV.TXT").
QString ArquivoDoLeiaute(LeiauteBalanca leiaute);

// One item's record, without its line end; or why the item does not fit
// (a code, price or shelf life wider than its field, a negative price).
struct RegistroBalanca {
    QByteArray linha;
    QString erro;
};
RegistroBalanca Registro(LeiauteBalanca leiaute, const ItemCargaBalanca& item);

// A description as the scales take it: accents and other marks taken off,
// upper case, any character outside printable ASCII (and the field
// separator "|") as a space, trimmed, cut or space-filled to `largura`.
QByteArray TextoDeBalanca(const QString& texto, int largura);
