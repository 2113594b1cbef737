// The program's entry. The program folder is the current directory at start.
#include "app/ExecucaoDoPrograma.h"

int main(int argc, char** argv) { return ExecutaPrograma(argc, argv); }
