#pragma once
// The settings files of the program folder ("confnf.xml", "configetq.xml",
// ...) in the client-dataset XML data-packet layout: DATAPACKET holding
// METADATA/FIELDS (one FIELD per column: attrname, fieldtype, WIDTH for
// strings) and ROWDATA (one ROW per record, a field per attribute). Values
// travel as texts: Booleans "TRUE"/"FALSE", numbers with ".".
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct DataPacketField {
    QString nome;
    QString tipo; // "string", "i4", "boolean", "r8"
    int largura = 0; // strings only
};

struct DataPacket {
    QList<DataPacketField> campos;
    QList<QMap<QString, QString>> linhas; // field name -> text

    bool operator==(const DataPacket&) const = default;
};

// The packet of a file; nothing when the file is missing, cannot be read or
// does not hold a data packet.
std::optional<DataPacket> LerDataPacket(const QString& arquivo);
// Rewrites the file whole; throws EInOutError when it cannot be written (an
// older file is then left as it was).
void GravarDataPacket(const DataPacket& pacote, const QString& arquivo);
// The start-up's reading of a settings file: the file's packet; `padrao`
// written to a missing file; a file that does not read as a packet is left
// untouched, `padrao` is used and the daily log says so.
DataPacket CarregarDataPacket(const QString& arquivo, const DataPacket& padrao);
