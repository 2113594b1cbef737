#pragma once
// The upload of an authorized NFC-e's XML to the maker's JSON service
// (POST <address>/upload): the body {"chave":"<Base64 of the access key>",
// "dados":"<Base64 of the file's bytes>"} without blanks, sent as
// "application/octet-stream" with 5000 ms time-outs. Nobody is told of the
// outcome, and the access key is never logged.
#include <QByteArray>
#include <QString>

// The request body for a key and the file's bytes.
QByteArray CorpoEnvioXMLAutorizado(const QString& chave, const QByteArray& dados);

// url is the service's base address ("http://host:19016"); arquivo the
// file's full name in the data folder (read locally or from the file
// server). True when the service answered HTTP 200; false without sending
// when an argument is empty or the file is missing or empty.
bool EnviarXMLAutorizado(const QString& url, const QString& chave, const QString& arquivo);

// The program's upload of the file: to the JSON service of the maker's
// settings (host, scheme, port, key: core/MakerSettings.h); nothing is sent
// while no host is known or while the shop keeps the notes from the maker.
bool EnviarXMLAutorizadoAoFabricante(const QString& arquivo);
