#include "app/ExecucaoDoPrograma.h"

#include "app/ProgramStartup.h"
#include "core/FusoHorarioDoProcesso.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ui/EventBoundary.h"
#include "core/ui/kit/Style.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "platform/sound/AlsaSound.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

int ExecutaPrograma(int argc, char** argv, const std::function<void()>& pronto)
{
    qvplatform::AjustaAlocadorDoProcesso();
    FixaFusoHorarioDoProcesso();
    AplicacaoProtegida app(argc, argv);
    ui::applyApplicationStyle(app);
    ProgramFolder::set(QDir::currentPath());
    AlsaSound sound;
    installSound(&sound);

    int result = 0;
    {
        ProgramStartup startup;
        if (startup.createForms() && !programExitRequested()) {
            startup.mainWindow()->show();
            // Queued after the window's first activation, which its showing
            // queued.
            if (pronto)
                QTimer::singleShot(0, &app, pronto);
            result = runProgramLoop();
        }
    }
    installSound(nullptr);
    return result;
}
