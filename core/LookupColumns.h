#pragma once
// Columns that tables show beside their own through another table ("from
// cliente by codigo: nome, ..."): display-only fields, never stored. The
// grids and forms get them through LigaExibicao (DisplayDataSet.h).
#include <QString>

#include <vector>

struct LookupColumn {
    const char* name; // the display column ("nome_func")
    const char* result; // the column of the other table it shows ("nome")
};

struct LookupGroup {
    const char* source; // the table that shows them ("cupom")
    const char* table; // the other table ("usuarios")
    const char* key; // the column of `source` that names the row ("codigo_func")
    const char* lookupKey; // the column of `table` it is matched with ("codigo")
    std::vector<LookupColumn> columns;
};

// Every lookup of the program's tables.
const std::vector<LookupGroup>& LookupGroups();
// The lookups a table shows (case-insensitive), in declaration order.
std::vector<const LookupGroup*> LookupGroupsOf(const QString& source);
