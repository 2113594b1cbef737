#pragma once
#include <QString>

// The workstation's name as the shop knows it: the host name without its
// domain, in capitals, at most 15 characters (the old network names that
// identify a workstation in logs, shift keys and work-table rows were
// upper case and at most that long).
QString NomeDoComputador();
