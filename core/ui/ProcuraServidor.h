#pragma once
// The settings screen's "Procurar servidor": scans the network for the
// shop's file server under the wait notice and, when several answer, lets
// the operator pick one.
#include "core/ServerScan.h"

#include <QString>

// The host name found, or empty: none found, or the picker was cancelled.
QString ProcuraServidor(bool exigeBanco);
QString ProcuraServidor(bool exigeBanco, ServerScanOptions opcoes);
