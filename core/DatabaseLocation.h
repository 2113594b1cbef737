#pragma once
#include <QString>

// Where the shop's database lives, read from the `path` settings row.

class Tdm;

// The data folder of a `dados` setting: `dados` itself when its last folder
// is named "dados" (any case), otherwise its sub-folder "dados". "\" and "/"
// both separate folders. An empty setting means the program folder; a
// relative one is taken from the program folder. The shop's database file
// and the document folders (xml, xml/nfce, xml/nfe, documentos, ...) live in
// it: in local mode it is PastaDados() (core/LanSettings.h), which every
// writer and reader of the documents uses.
QString PastaDeDados(const QString& dados);

// The server setting `hostserver`: a name (dots allowed, resolved by the
// system) or an IPv4 address, optionally followed by ":" and a port
// (12005 when none is given).
struct ServidorBanco {
    QString host;
    int port = 12005;
};
ServidorBanco LerServidor(const QString& hostserver);

// Where the shared database is, as the local `path` row keeps it.
struct LocalizacaoBanco {
    QString dados; // data folder (and of the fiscal XML files)
    bool local = false; // true: client/server (the database server)
    QString hostserver;
    QString banco;
    QString user;
    QString pw; // plain text here; stored encrypted
};
LocalizacaoBanco LerLocalizacao(Tdm& dm);

// Opens the shared database at `l` (SQLite in the data folder, or the
// PostgreSQL server), creating or upgrading its schema; throws when it
// cannot. Only the default data folder is made when missing.
void AbreBanco(Tdm& dm, const LocalizacaoBanco& l);
// The same where the local `path` row says, without dialogs (tools). The
// local database must be open.
void AbreBancoDoAjuste(Tdm& dm);
