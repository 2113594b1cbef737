#include "app/ExecucaoDoPrograma.h"

#include "app/ProgramStartup.h"
#include "core/FusoHorarioDoProcesso.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ui/EventBoundary.h"
#include "core/ui/kit/ScreenFit.h"
#include "core/ui/kit/Style.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "platform/sound/AlsaSound.h"
#include "pos/uprinc.h"

#include <QDir>
#include <QWidget>

int ExecutaPrograma(int argc, char** argv, const std::function<void()>& pronto)
{
    qvplatform::AjustaAlocadorDoProcesso();
    FixaFusoHorarioDoProcesso();
    AplicacaoProtegida app(argc, argv);
    ui::applyApplicationStyle(app);
    ui::fitDialogsToScreen(app);
    ProgramFolder::set(QDir::currentPath());
    AlsaSound sound;
    installSound(&sound);

    int result = 0;
    {
        ProgramStartup startup;
        if (startup.createForms() && !programExitRequested()) {
            // Connected before the window shows: its showing queues the
            // first activation.
            if (pronto)
                QObject::connect(frmprinc(), &Tfrmprinc::ativacaoConcluida, &app, pronto, Qt::SingleShotConnection);
            // Maximized at once, as the activation leaves it: shown at
            // another size, a start that waits on the file server before
            // the activation maximizes the window painted it all twice.
            startup.mainWindow()->showMaximized();
            result = runProgramLoop();
        }
    }
    installSound(nullptr);
    return result;
}
