/*
 * Keeps settings files as XML data packets. LerDataPacket reads a file in one pass and gives
 * nothing back when it is not a complete packet, GravarDataPacket replaces the file whole, and
 * CarregarDataPacket joins the two, falling back to the given default.
 */
#include "core/DataPacket.h"

#include "core/DailyLog.h"
#include "core/EInOutError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

std::optional<DataPacket> LerDataPacket(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&f);
    DataPacket pacote;
    bool raiz = false;
    bool temCampos = false;
    bool temLinhas = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = xml.name();
        // The first element decides: another root ends the reading before anything is collected.
        if (!raiz) {
            if (nome != u"DATAPACKET")
                return std::nullopt;
            raiz = true;
        } else if (nome == u"FIELDS") {
            temCampos = true;
        } else if (nome == u"FIELD") {
            const QXmlStreamAttributes a = xml.attributes();
            // A missing WIDTH reads as 0, which GravarDataPacket leaves out again when it writes
            // the field.
            pacote.campos.append({a.value(QStringLiteral("attrname")).toString(),
                                  a.value(QStringLiteral("fieldtype")).toString(),
                                  a.value(QStringLiteral("WIDTH")).toInt()});
        } else if (nome == u"ROWDATA") {
            temLinhas = true;
        } else if (nome == u"ROW") {
            QMap<QString, QString> linha;
            for (const QXmlStreamAttribute& a : xml.attributes())
                linha.insert(a.name().toString(), a.value().toString());
            pacote.linhas.append(linha);
        }
    }
    // A syntax error also ends the loop, so it is checked here and a half-read packet is dropped.
    // FIELDS and ROWDATA must both be there, though either may be empty.
    if (xml.hasError() || !temCampos || !temLinhas)
        return std::nullopt;
    return pacote;
}

void GravarDataPacket(const DataPacket& pacote, const QString& arquivo)
{
    // QSaveFile writes beside the target and takes its place only on commit, so leaving earlier
    // keeps the older file.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
    QXmlStreamWriter xml(&f);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const DataPacketField& campo : pacote.campos) {
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), campo.nome);
        xml.writeAttribute(QStringLiteral("fieldtype"), campo.tipo);
        if (campo.largura > 0)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.largura));
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QMap<QString, QString>& linha : pacote.linhas) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        // The column list decides what is written and in which order: a row without a value gets
        // no attribute, and a value under a name not in the list is left out.
        for (const DataPacketField& campo : pacote.campos)
            if (linha.contains(campo.nome))
                xml.writeAttribute(campo.nome, linha.value(campo.nome));
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    if (!f.commit())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
}

DataPacket CarregarDataPacket(const QString& arquivo, const DataPacket& padrao)
{
    if (!QFileInfo::exists(arquivo)) {
        // The next start then finds a file to read; a failed write reaches the caller as
        // EInOutError.
        GravarDataPacket(padrao, arquivo);
        return padrao;
    }
    if (std::optional<DataPacket> lido = LerDataPacket(arquivo))
        return *lido;
    GravaLogDiario(
        QStringLiteral("ARQUIVO %1 INVALIDO, USADOS OS VALORES PADRAO").arg(QFileInfo(arquivo).fileName().toUpper()));
    return padrao;
}
