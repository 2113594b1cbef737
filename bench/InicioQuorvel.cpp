// The program's own run (main's body) started in the current directory as
// its program folder, ready once the sales window has done its first
// activation (bench/ProntoParaOBench.h), then ended. A window or question
// shown on the way (each refused) makes it end with 3, naming them: a start
// the benchmark measures asks the operator nothing.
#include "app/ExecucaoDoPrograma.h"
#include "bench/ProntoParaOBench.h"
#include "core/ui/ModalDialogs.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const DialogResponderScope dialogos;
    int fim = 0;
    const int saida = ExecutaPrograma(argc, argv, [&] {
        qvbench::AvisaPronto(argc, argv);
        if (!dialogos.seen().empty()) {
            std::fprintf(stderr, "asked on the way: %s\n", qPrintable(dialogos.names().join(QStringLiteral(", "))));
            fim = 3;
        }
        QCoreApplication::exit(fim);
    });
    return fim ? fim : saida;
}
