#pragma once
// The search for the shop's file server on the workstation's /24 network:
// every address from .2 to .255 is asked ATIVO on the file port (500 ms);
// an address that answers OK is listed when the database server is not
// required, or when its database port also accepts a connection (1000 ms).
// Addresses are listed by their name (reverse lookup), or by the address
// itself when it has no name.
#include "core/LanSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ServerScanOptions {
    // The workstation's own address; its /24 prefix is scanned.
    std::function<QString()> enderecoProprio;
    // The name of an address ("" when it has none).
    std::function<QString(const QString&)> nomeDoEndereco;
    int portaArquivos = LanSettings::kPortaArquivos;
    int portaBanco = LanSettings::kPortaBanco;
    // Told each address before it is asked (the notice shows it).
    std::function<void(const QString& endereco)> consultando;

    // IPLocal, NomeDoHostPorIP and the ports of the program's settings.
    static ServerScanOptions doPrograma();
};

constexpr int kTimeoutPortaBanco = 1000;

// The servers found, in address order.
QStringList ProcuraServidores(bool exigeBanco, const ServerScanOptions& opcoes);
