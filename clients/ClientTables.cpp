/*
 * Hands out the contact and address tables, each bound to `tblcli` by `codigo` when it is asked
 * for and has no master yet; after that the binding is left alone.
 */
#include "clients/ClientTables.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/udm.h"

namespace {

DataSet& detalhe(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    DataSet& t = d.Tabela(QLatin1String(componente), d.dbdados, QLatin1String(tabela));
    if (!t.Master()) {
        t.SetIndexFieldNames(QStringLiteral("indice"));
        t.SetMaster(&tblcli(), QStringLiteral("codigo"));
    }
    return t;
}

} // namespace

DataSet& tblcli1() { return detalhe("tblcli1", "cli1"); }
DataSet& tblcli2() { return detalhe("tblcli2", "cli2"); }
