#include "core/LinhaLida.h"

#include "core/AbntRounding.h"
#include "core/udm.h"

double LinhaLida::dinheiro(const char* coluna) const { return ArredondaABNT(numero(coluna), 2); }

Leitura Ler(const QString& sql, const SqlParams& params) { return {dm().dbdados.Select(sql, params)}; }
