#pragma once
#include <QString>

// The workstation's name as the shop knows it: the host name without its
// domain, at most 15 characters (the length of the old network names that
// identify a workstation in logs, shift keys and work-table rows).
QString NomeDoComputador();
