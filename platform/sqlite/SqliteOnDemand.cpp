// The part of SQLite's interface the data layer uses, defined here and handed
// on to the library, which is opened the first time one of them is called
// (libsqlite3.so.0, the library the headers describe; Qt's SQLite driver has
// normally loaded it by then, and the same copy is used), so that qvtool
// starts without it. Without the library nothing opens and every call fails
// with SQLite's own error codes.
#include "platform/sqlite/SqliteColumnReaders.h"

#include <sqlite3.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

namespace {

constexpr const char* kBiblioteca = "libsqlite3.so.0";
// Two encodings of the same text, because sqlite3_errmsg and sqlite3_errstr give 8-bit text while
// sqlite3_errmsg16 gives UTF-16. Both are static, so a returned pointer stays valid and must not
// be freed.
const char semBiblioteca[] = "libsqlite3.so.0 could not be opened";
const char16_t semBiblioteca16[] = u"libsqlite3.so.0 could not be opened";

} // namespace

// The function of the same name in the library, looked up once; `falha` is
// what the call gives without it.
#define QV_SQLITE(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, nome); \
    return real ? real(__VA_ARGS__) : falha

extern "C" {

// Written out rather than through QV_SQLITE because failure has two results here: the handle is
// set to null, so the caller never reads an unset pointer, and the code is SQLITE_CANTOPEN.
int sqlite3_open_v2(const char* a0, sqlite3** a1, int a2, const char* a3)
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_open_v2);
    if (real)
        return real(a0, a1, a2, a3);
    *a1 = nullptr;
    return SQLITE_CANTOPEN;
}

// QV_SQLITE expands to a declaration of `real` followed by a return, so it has to be the last
// statement of a body and can stand only once in a scope. The first argument names the function to
// look up and must match the enclosing one.
int sqlite3_close_v2(sqlite3* a0) { QV_SQLITE(sqlite3_close_v2, SQLITE_ERROR, a0); }

int sqlite3_busy_timeout(sqlite3* a0, int a1) { QV_SQLITE(sqlite3_busy_timeout, SQLITE_ERROR, a0, a1); }

// Without the library the callback never runs and *a4 is not written, so a caller that reads the
// message pointer has to initialise it first.
int sqlite3_exec(sqlite3* a0, const char* a1, int (*a2)(void*, int, char**, char**), void* a3, char** a4)
{
    QV_SQLITE(sqlite3_exec, SQLITE_ERROR, a0, a1, a2, a3, a4);
}

const char* sqlite3_errmsg(sqlite3* a0) { QV_SQLITE(sqlite3_errmsg, semBiblioteca, a0); }

const void* sqlite3_errmsg16(sqlite3* a0) { QV_SQLITE(sqlite3_errmsg16, semBiblioteca16, a0); }

// Without the library every code gives the same text, whatever a0 is.
const char* sqlite3_errstr(int a0) { QV_SQLITE(sqlite3_errstr, semBiblioteca, a0); }

int sqlite3_changes(sqlite3* a0) { QV_SQLITE(sqlite3_changes, 0, a0); }

// The result is the time slept in milliseconds. Without the library it returns 0 at once, so a
// retry loop must not count on it for its pause.
int sqlite3_sleep(int a0) { QV_SQLITE(sqlite3_sleep, 0, a0); }

// The statement goes out through a4 and the unread tail through a5. Neither is written without the
// library, so the return code has to be checked before they are used.
int sqlite3_prepare16_v3(sqlite3* a0, const void* a1, int a2, unsigned int a3, sqlite3_stmt** a4, const void** a5)
{
    QV_SQLITE(sqlite3_prepare16_v3, SQLITE_ERROR, a0, a1, a2, a3, a4, a5);
}

// SQLITE_ERROR is neither SQLITE_ROW nor SQLITE_DONE, so without the library a loop over rows ends
// at once and a test for completion sees a failure.
int sqlite3_step(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_step, SQLITE_ERROR, a0); }

int sqlite3_reset(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_reset, SQLITE_ERROR, a0); }

// Gives SQLITE_OK, unlike its neighbours: without the library no statement can have been prepared,
// so there is nothing to release, and SQLite itself answers the same for a null statement.
int sqlite3_finalize(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_finalize, SQLITE_OK, a0); }

int sqlite3_clear_bindings(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_clear_bindings, SQLITE_ERROR, a0); }

int sqlite3_bind_parameter_count(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_bind_parameter_count, 0, a0); }

int sqlite3_bind_null(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_bind_null, SQLITE_ERROR, a0, a1); }

int sqlite3_bind_int(sqlite3_stmt* a0, int a1, int a2) { QV_SQLITE(sqlite3_bind_int, SQLITE_ERROR, a0, a1, a2); }

int sqlite3_bind_int64(sqlite3_stmt* a0, int a1, sqlite3_int64 a2)
{
    QV_SQLITE(sqlite3_bind_int64, SQLITE_ERROR, a0, a1, a2);
}

int sqlite3_bind_double(sqlite3_stmt* a0, int a1, double a2)
{
    QV_SQLITE(sqlite3_bind_double, SQLITE_ERROR, a0, a1, a2);
}

int sqlite3_bind_text(sqlite3_stmt* a0, int a1, const char* a2, int a3, void (*a4)(void*))
{
    QV_SQLITE(sqlite3_bind_text, SQLITE_ERROR, a0, a1, a2, a3, a4);
}

int sqlite3_bind_text16(sqlite3_stmt* a0, int a1, const void* a2, int a3, void (*a4)(void*))
{
    QV_SQLITE(sqlite3_bind_text16, SQLITE_ERROR, a0, a1, a2, a3, a4);
}

int sqlite3_bind_blob(sqlite3_stmt* a0, int a1, const void* a2, int a3, void (*a4)(void*))
{
    QV_SQLITE(sqlite3_bind_blob, SQLITE_ERROR, a0, a1, a2, a3, a4);
}

int sqlite3_column_count(sqlite3_stmt* a0) { QV_SQLITE(sqlite3_column_count, 0, a0); }

// SQLITE_NULL makes a reader that looks at the type first treat the column as empty instead of
// going on to fetch a value.
int sqlite3_column_type(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_type, SQLITE_NULL, a0, a1); }

const char* sqlite3_column_decltype(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_decltype, nullptr, a0, a1); }

const void* sqlite3_column_name16(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_name16, nullptr, a0, a1); }

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_int64, 0, a0, a1); }

double sqlite3_column_double(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_double, 0.0, a0, a1); }

// A null pointer is also what SQLite gives for an SQL NULL. It pairs with the length 0 of
// sqlite3_column_bytes, so the two fallbacks describe the same empty value.
const unsigned char* sqlite3_column_text(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_text, nullptr, a0, a1); }

const void* sqlite3_column_text16(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_text16, nullptr, a0, a1); }

int sqlite3_column_bytes(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_bytes, 0, a0, a1); }

int sqlite3_column_bytes16(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_bytes16, 0, a0, a1); }

const void* sqlite3_column_blob(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_blob, nullptr, a0, a1); }

int sqlite3_create_function_v2(sqlite3* a0, const char* a1, int a2, int a3, void* a4,
                               void (*a5)(sqlite3_context*, int, sqlite3_value**),
                               void (*a6)(sqlite3_context*, int, sqlite3_value**), void (*a7)(sqlite3_context*),
                               void (*a8)(void*))
{
    QV_SQLITE(sqlite3_create_function_v2, SQLITE_ERROR, a0, a1, a2, a3, a4, a5, a6, a7, a8);
}

// The sqlite3_value_* fallbacks repeat those of the sqlite3_column_* functions: type SQLITE_NULL,
// number 0, null pointer and length 0.
int sqlite3_value_type(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_type, SQLITE_NULL, a0); }

sqlite3_value* sqlite3_column_value(sqlite3_stmt* a0, int a1) { QV_SQLITE(sqlite3_column_value, nullptr, a0, a1); }

sqlite3_int64 sqlite3_value_int64(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_int64, 0, a0); }

double sqlite3_value_double(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_double, 0.0, a0); }

const unsigned char* sqlite3_value_text(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_text, nullptr, a0); }

int sqlite3_value_bytes(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_bytes, 0, a0); }

const void* sqlite3_value_blob(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_blob, nullptr, a0); }

const void* sqlite3_value_text16(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_text16, nullptr, a0); }

int sqlite3_value_bytes16(sqlite3_value* a0) { QV_SQLITE(sqlite3_value_bytes16, 0, a0); }

// The result functions return nothing, so they test `real` themselves instead of using QV_SQLITE,
// which needs a value to return. Without the library they do nothing.
void sqlite3_result_null(sqlite3_context* a0)
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_result_null);
    if (real)
        real(a0);
}

void sqlite3_result_int(sqlite3_context* a0, int a1)
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_result_int);
    if (real)
        real(a0, a1);
}

void sqlite3_result_double(sqlite3_context* a0, double a1)
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_result_double);
    if (real)
        real(a0, a1);
}

void sqlite3_result_error(sqlite3_context* a0, const char* a1, int a2)
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_result_error);
    if (real)
        real(a0, a1, a2);
}

// Null is an ordinary answer in SQLite too, meaning that no data is kept for that argument, so
// callers already have to be ready to build it again.
void* sqlite3_get_auxdata(sqlite3_context* a0, int a1) { QV_SQLITE(sqlite3_get_auxdata, nullptr, a0, a1); }

// SQLite takes over a2 and releases it with a3, possibly before this call returns. Without the
// library a3 runs here at once, so the data is still released; either way the caller must not use
// a2 afterwards without fetching it again.
void sqlite3_set_auxdata(sqlite3_context* a0, int a1, void* a2, void (*a3)(void*))
{
    QV_FUNCAO_SOB_DEMANDA_ISOLADA(kBiblioteca, sqlite3_set_auxdata);
    if (real)
        real(a0, a1, a2, a3);
    else if (a3)
        a3(a2);
}

// A null backup is SQLite's own sign that the copy could not start.
sqlite3_backup* sqlite3_backup_init(sqlite3* a0, const char* a1, sqlite3* a2, const char* a3)
{
    QV_SQLITE(sqlite3_backup_init, nullptr, a0, a1, a2, a3);
}

// Neither SQLITE_OK nor SQLITE_DONE, so a copying loop stops instead of repeating.
int sqlite3_backup_step(sqlite3_backup* a0, int a1) { QV_SQLITE(sqlite3_backup_step, SQLITE_ERROR, a0, a1); }

int sqlite3_backup_finish(sqlite3_backup* a0) { QV_SQLITE(sqlite3_backup_finish, SQLITE_ERROR, a0); }

} // extern "C"

// Gives direct pointers into the library, so that reading a column skips the lookup test that each
// wrapper above makes on every call.
const qvplatform::SqliteColumnReaders& qvplatform::SqliteColumnReadersOf()
{
    // `own` is the wrapper defined above. It supplies the pointer type for the lookup and is also
    // the fallback, so no field is ever null and callers need no test.
    const auto found = [](auto own, const char* nome) {
        const auto real = FuncaoSobDemandaIsolada<decltype(own)>(kBiblioteca, nome);
        return real ? real : own;
    };
    // Filled once, on the first call, and kept: a function not found then stays on its wrapper.
    // The order must follow the fields of SqliteColumnReaders. The `type` and `bytes` fields have
    // the same signature, so swapping those two would still compile.
    static const SqliteColumnReaders readers{
        found(&::sqlite3_column_value, "sqlite3_column_value"), found(&::sqlite3_value_type, "sqlite3_value_type"),
        found(&::sqlite3_value_int64, "sqlite3_value_int64"),   found(&::sqlite3_value_double, "sqlite3_value_double"),
        found(&::sqlite3_value_text, "sqlite3_value_text"),     found(&::sqlite3_value_bytes, "sqlite3_value_bytes"),
        found(&::sqlite3_value_blob, "sqlite3_value_blob")};
    return readers;
}
