/*
 * Runs the closing backup inside one try block, so every exception ends as a log line and the wait
 * notice is closed on success and failure alike.
 */
#include "core/ui/BackupAoEncerrar.h"

#include "core/Backup.h"
#include "core/DailyLog.h"
#include "core/ui/ModalDialogs.h"
#include "core/SettingsRow.h"
#include "core/ui/uaviso.h"
#include "core/udm.h"

#include <QLabel>

namespace {

// Called from the catch handlers, so a failure to write the log is swallowed rather than thrown
// out of the closing.
void registra(const QString& texto)
{
    try {
        GravaLogDiario(texto);
    } catch (...) {}
}

} // namespace

void BackupAoEncerrar()
{
    if (!HasDm())
        return;
    Tfrmaviso* aviso = nullptr;
    try {
        PathSettings path(dm().dblocal);
        path.reload();
        if (!path.get(PathField::BACKUP_Automatico))
            return;
        aviso = new Tfrmaviso(ModalDialogs::mainWindow());
        aviso->Aviso->setText(QStringLiteral("Fazendo BACKUP dos dados do sistema..."));
        aviso->avisar->setText(QStringLiteral("Aguarde !!!"));
        aviso->mostrar();
        dm().dbdados.Close();
        CopiaSeguranca();
    } catch (const std::exception& e) {
        registra(QStringLiteral("FALHA NO BACKUP: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        registra(QStringLiteral("FALHA NO BACKUP"));
    }
    // Still null when reading the settings failed before the notice was made.
    if (aviso)
        aviso->close();
}
