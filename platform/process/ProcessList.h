#pragma once
// The running processes of the machine (/proc), for "is that program
// running already" questions.
#include <QString>

// Processes whose executable's file name, or else whose whole command line,
// equals `nome` (letter case ignored); each process counts once.
int ProcessosComNome(const QString& nome);

// With `outra_instancia` at least two such processes, otherwise at least one.
bool ProcessoEmExecucao(const QString& nome, bool outra_instancia);
