#pragma once
// The shop's tables (mesas, `locais` of the shared database) as a number the
// owner sets: tables 1 to N, each "MESA n", free until a tab opens on it.
#include <QList>

class Database;

// How many tables the shop has.
int QuantidadeMesas(Database& banco);

// Tables 1 to `quantidade` in one transaction: the missing numbers are added
// free; the numbers above it go, except those a tab is using (status other
// than free), which stay and are returned.
QList<int> DefinirQuantidadeMesas(Database& banco, int quantidade);
