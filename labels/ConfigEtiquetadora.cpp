/*
 * Keeps the label printer settings in a one-record XML data packet, with a separate file for each
 * origin. Reading yields a plain struct and writing replaces the whole file. Neither touches the
 * shared record of tbletiquetadora, which callers must fill themselves.
 */
#include "labels/ConfigEtiquetadora.h"

#include "core/DataPacket.h"
#include "core/ProgramFolder.h"

QString ArquivoConfigEtiquetadora(int origem)
{
    // Origin 1 alone selects the promotions file; every other value falls to configetq.xml.
    return ProgramFolder::file(origem == 1 ? QStringLiteral("configetqp.xml") : QStringLiteral("configetq.xml"));
}

ConfigEtiquetadora LerConfigEtiquetadora(int origem)
{
    ConfigEtiquetadora c;
    const std::optional<DataPacket> pacote = LerDataPacket(ArquivoConfigEtiquetadora(origem));
    if (!pacote || pacote->linhas.isEmpty())
        return c;
    // Only the first record counts. A field absent from it reads as empty text or 0, so a file
    // without etq_etiqueta_codigo gives 0, meaning not kept.
    const QMap<QString, QString>& r = pacote->linhas.first();
    c.etq_impressora_porta = r.value(QStringLiteral("etq_impressora_porta"));
    c.etq_impressora_modelo = r.value(QStringLiteral("etq_impressora_modelo")).toInt();
    c.etq_etiqueta_modelo = r.value(QStringLiteral("etq_etiqueta_modelo")).toInt();
    c.etq_etiqueta_codigo = r.value(QStringLiteral("etq_etiqueta_codigo")).toInt();
    return c;
}

void GravarConfigEtiquetadora(const ConfigEtiquetadora& c, int origem)
{
    DataPacket p;
    p.campos = {
        {QStringLiteral("etq_impressora_porta"), QStringLiteral("string"), 100},
        {QStringLiteral("etq_impressora_modelo"), QStringLiteral("i4"), 0},
        {QStringLiteral("etq_etiqueta_modelo"), QStringLiteral("i4"), 0},
        {QStringLiteral("etq_etiqueta_codigo"), QStringLiteral("i4"), 0},
    };
    p.linhas = {{{QStringLiteral("etq_impressora_porta"), c.etq_impressora_porta},
                 {QStringLiteral("etq_etiqueta_modelo"), QString::number(c.etq_etiqueta_modelo)},
                 {QStringLiteral("etq_etiqueta_codigo"), QString::number(c.etq_etiqueta_codigo)}}};
    GravarDataPacket(p, ArquivoConfigEtiquetadora(origem));
}

ConfigEtiquetadora& tbletiquetadora()
{
    // Created with the struct's defaults on the first call; every caller then shares and may
    // change this same object.
    static ConfigEtiquetadora c;
    return c;
}
