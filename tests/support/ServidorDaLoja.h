#pragma once
// A client/server workstation made as a shop makes one: the program's real
// first start makes the program folder (local mode), then the workstation is
// set, as the database tab sets it, to the shop's PostgreSQL database and to
// a fake file server holding the data folder `pastaServidor` (with its
// `xml\nfce`), for the next start. The first start's local data goes.
// Another workstation of the same shop is set on the same database and file
// server.
#include "app/ProgramStartup.h"
#include "core/DatabaseLocation.h"
#include "core/ProgramExit.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/TestProgramFolder.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace qvtest {

// A workstation set on the shop's database `p` and on the file server at
// `portaArquivos` on this machine, whose data folder is `pastaServidor`.
inline void ApontarEstacao(const TestProgramFolder& pasta, const DatabaseParams& p, int portaArquivos,
                           const std::string& pastaServidor)
{
    {
        ProgramStartup primeira;
        if (!primeira.createForms())
            throw std::runtime_error("the first start ended the program");
        PathSettings path(dm().dblocal);
        path.set(PathField::local, true);
        path.set(PathField::hostserver, QStringLiteral("%1:%2").arg(p.host).arg(p.port));
        path.set(PathField::banco, p.database);
        path.set(PathField::user, p.user);
        path.set(PathField::pw, SecretStore::protect(p.password));
        path.setValue(QStringLiteral("LAN_Porta_Servidor_Arquivos"), portaArquivos);
        path.setValue(QStringLiteral("Caminho_Servidor_de_Arquivos"), QString::fromStdString(pastaServidor));
    }
    std::filesystem::remove_all(pasta / "dados");
    std::filesystem::remove_all(pasta / "xml");
    clearProgramExitRequest();
}

inline std::unique_ptr<FakeFileServer> ApontarParaOServidor(const TestProgramFolder& pasta, const DatabaseParams& p,
                                                            const std::string& pastaServidor)
{
    auto arquivos = std::make_unique<FakeFileServer>(pasta / "servidor");
    std::filesystem::create_directories(arquivos->local(pastaServidor + "\\xml\\nfce"));
    ApontarEstacao(pasta, p, arquivos->port(), pastaServidor);
    return arquivos;
}

} // namespace qvtest
