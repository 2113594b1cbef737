#pragma once
// The in-memory tables the period tabs show their summaries in: created
// with their columns (amounts shown as money text), emptied and filled from
// a report's rows at each run.
#include "cash/ReceitasPeriodo.h"
#include "core/FieldType.h"

#include <QList>

class DataSet;

namespace tabelasPeriodo {

struct ColunaMemoria {
    const char* nome;
    FieldType tipo;
    int tamanho = 0;
};
// Creates the table with its columns; `moeda` names those shown as money.
void criar(DataSet& ds, const QList<ColunaMemoria>& colunas, const QStringList& moeda);
// Every row removed.
void esvaziar(DataSet& ds);
// Appends a row with the values in the order of the columns.
void acrescentar(DataSet& ds, const QVariantList& valores);

// `tblresumoprodturno`: turno, data_abertura, hora_abertura, terminal, valor.
void criarTurnos(DataSet& ds);
void preencherTurnos(DataSet& ds, const QList<TurnoPeriodo>& turnos);
// The sale-type summary: desc_tipo, qtde, total.
void criarTipos(DataSet& ds);
void preencherTipos(DataSet& ds, const QList<TipoVendaReceitas>& tipos);

} // namespace tabelasPeriodo
