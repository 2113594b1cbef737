/*
 * Beeps before opening the alert, because MostraAlerta returns only after the dialog has closed.
 */
#include "core/ui/AlertaComBipe.h"

#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"

void AlertaComBipe(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool PerguntaComBipe(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}
