#pragma once
// Long fiscal exchanges run on a worker thread while the GUI thread waits in
// a local event loop: windows keep painting, and every key, click and wheel
// turn of the wait is swallowed (the status panel over the sales screen
// takes them), so nothing typed during a send reaches the next sale.
#include <functional>

// Runs `trabalho` on a new thread and returns when it ended; an exception
// it raised is raised again here, unchanged. Nothing else may touch what
// `trabalho` works on until it returns.
void EsperarEmSegundoPlano(const std::function<void()>& trabalho);
