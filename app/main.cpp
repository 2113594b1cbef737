// The program's entry: the application object, the start-up block and the
// message loop. The program folder is the current directory at start.
#include "app/ProgramStartup.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ui/EventBoundary.h"
#include "platform/memory/AlocadorDoProcesso.h"
#include "platform/sound/AlsaSound.h"

#include <QDir>
#include <QWidget>

int main(int argc, char** argv)
{
    qvplatform::AjustaAlocadorDoProcesso();
    // An exception that a handler lets out is shown, never the end of the program.
    AplicacaoProtegida app(argc, argv);
    ProgramFolder::set(QDir::currentPath());
    AlsaSound sound;
    installSound(&sound);

    int result = 0;
    {
        ProgramStartup startup;
        if (startup.createForms() && !programExitRequested()) {
            startup.mainWindow()->show();
            result = runProgramLoop();
        }
    }
    installSound(nullptr);
    return result;
}
