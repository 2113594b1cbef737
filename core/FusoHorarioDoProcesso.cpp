#include "core/FusoHorarioDoProcesso.h"

#include <cstdlib>
#include <ctime>

// Without TZ the C library takes the zone from /etc/localtime and checks the
// file's status (one system call) each time a moment is turned into local
// time or back: every date and time read from the database. A change of the
// system's zone now reaches the program at its next start.
void FixaFusoHorarioDoProcesso()
{
    if (std::getenv("TZ"))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}
