#pragma once
// Long blocking work (a web-service exchange) run on a worker thread while
// the GUI thread keeps painting its windows; the operator's input is held
// back until it ends. The work must not touch widgets.
#include <functional>

// Runs `trabalho` and returns when it has ended; its exception, if any, is
// raised again here.
void EsperaSemTravar(const std::function<void()>& trabalho);
