#pragma once
// Where the shop's file server is and how the workstation reaches it, read
// from the settings row `path` (an empty column means the default below),
// and the mode: client/server when the shop's database is the PostgreSQL
// server, local otherwise (then every file operation is a plain one).
#include <QString>

struct LanSettings {
    static constexpr int kPortaArquivos = 12003; // the file server
    static constexpr int kPortaBanco = 12005; // the database server the scan looks for
    static constexpr int kPortaEnvio = 80; // the one-shot server of uploads
    static inline const QString kInternetHost = QStringLiteral("1.1.1.1"); // answers on port 80
    static constexpr int kInternetPorta = 80;
    static inline const QString kPastaDadosPadrao = QStringLiteral("c:\\varnolt\\lorvex\\dados");

    bool clienteServidor = false;
    QString hostserver; // path.hostserver: the server's name or address (":port" is the database's)
    QString caminhoServidorArquivos; // path.Caminho_Servidor_de_Arquivos
    QString pastaBancoLocal; // local mode: the folder of the shop's database file
    int portaArquivos = kPortaArquivos; // path.LAN_Porta_Servidor_Arquivos
    int portaBanco = kPortaBanco; // path.LAN_Porta_Servidor_BD
    int portaEnvio = kPortaEnvio; // path.LAN_Porta_Envio_Arquivos
    QString internetHost = kInternetHost; // path.INTERNET_Teste_Host
    int internetPorta = kInternetPorta; // path.INTERNET_Teste_Porta

    // The program's settings; the defaults when the data module or its
    // databases are not open (tools, early start-up).
    static LanSettings doPrograma();

    // The server's host from `hostserver` (without a database port).
    QString hostServidor() const;
    // The data folder as the file server sees it (PastaDados).
    QString pastaDados() const;
};

// The installation's data folder as the file server sees it: client/server
// mode `path.Caminho_Servidor_de_Arquivos`, local mode the folder of the
// shop's database; "c:\varnolt\lorvex\dados" when that is empty.
QString PastaDados();
