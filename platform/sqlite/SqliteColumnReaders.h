#pragma once
// The library's own functions that read the columns of a row, found once,
// for a reader that calls them for every column of every row: each function
// of the same name defined here first checks whether its library was found.
#include <sqlite3.h>

namespace qvplatform {

struct SqliteColumnReaders {
    sqlite3_value* (*columnValue)(sqlite3_stmt*, int);
    int (*type)(sqlite3_value*);
    sqlite3_int64 (*int64)(sqlite3_value*);
    double (*real)(sqlite3_value*);
    const unsigned char* (*text)(sqlite3_value*);
    int (*bytes)(sqlite3_value*);
    const void* (*blob)(sqlite3_value*);
};

// Those of the library; without it, the ones defined here (which give what
// a call without the library gives).
const SqliteColumnReaders& SqliteColumnReadersOf();

} // namespace qvplatform
