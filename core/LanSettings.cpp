/*
 * Gathers the network settings from the open connections and the local path settings, and derives
 * the data folder from them. The result is a plain copy that does not follow later changes.
 */
#include "core/LanSettings.h"

#include "core/DatabaseLocation.h"
#include "core/SettingsRow.h"
#include "core/udm.h"

#include <QFileInfo>

LanSettings LanSettings::doPrograma()
{
    LanSettings s;
    // HasDm must be tested before dm() is used. Without a local connection the structure's
    // defaults are returned.
    if (!HasDm() || !dm().dblocal.Connected())
        return s;
    Tdm& d = dm();
    // A data connection that is closed, or on another engine, counts as local mode.
    s.clienteServidor = d.dbdados.Connected() && d.dbdados.engine() == SqlEngine::PostgreSQL;
    if (d.dbdados.Connected() && !s.clienteServidor)
        s.pastaBancoLocal = QFileInfo(d.dbdados.params().file).absolutePath();
    PathSettings path(d.dblocal);
    s.hostserver = path.get(PathField::hostserver);
    s.caminhoServidorArquivos = path.get(PathField::Caminho_Servidor_de_Arquivos);
    s.portaArquivos = PortaConfigurada(path, PathField::LAN_Porta_Servidor_Arquivos, kPortaArquivos);
    s.portaBanco = PortaConfigurada(path, PathField::LAN_Porta_Servidor_BD, kPortaBanco);
    s.portaEnvio = PortaConfigurada(path, PathField::LAN_Porta_Envio_Arquivos, kPortaEnvio);
    const QString host = path.get(PathField::INTERNET_Teste_Host).trimmed();
    // A blank host keeps the default.
    if (!host.isEmpty())
        s.internetHost = host;
    s.internetPorta = PortaConfigurada(path, PathField::INTERNET_Teste_Porta, kInternetPorta);
    return s;
}

QString LanSettings::hostServidor() const { return LerServidor(hostserver).host; }

QString LanSettings::pastaDados() const
{
    // In either mode an empty folder falls back to the standard one.
    const QString pasta = clienteServidor ? caminhoServidorArquivos : pastaBancoLocal;
    return pasta.isEmpty() ? kPastaDadosPadrao : pasta;
}

QString PastaDados() { return LanSettings::doPrograma().pastaDados(); }
