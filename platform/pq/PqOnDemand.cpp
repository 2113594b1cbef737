// The part of libpq's interface the data layer uses, defined here and handed
// on to the library, which is opened the first time one of them is called
// (libpq.so.5, the library the headers describe; Qt's PostgreSQL driver has
// normally loaded it by then, and the same copy is used). Without the library
// every call fails as libpq fails on a null result or connection.
#include <libpq-fe.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

namespace {

char semTexto[] = "";
char semBiblioteca[] = "libpq.so.5 could not be opened\n";

} // namespace

// The function of the same name in the library, looked up once; `falha` is
// what the call gives without it.
#define QV_PQ(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA("libpq.so.5", nome); \
    return real ? real(__VA_ARGS__) : falha

extern "C" {

PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    QV_PQ(PQprepare, nullptr, conn, stmtName, query, nParams, paramTypes);
}

PGresult* PQdescribePrepared(PGconn* conn, const char* stmt) { QV_PQ(PQdescribePrepared, nullptr, conn, stmt); }

PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                         const int* paramLengths, const int* paramFormats, int resultFormat)
{
    QV_PQ(PQexecPrepared, nullptr, conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

PGresult* PQexec(PGconn* conn, const char* query) { QV_PQ(PQexec, nullptr, conn, query); }

void PQclear(PGresult* res)
{
    QV_FUNCAO_SOB_DEMANDA("libpq.so.5", PQclear);
    if (real)
        real(res);
}

ExecStatusType PQresultStatus(const PGresult* res) { QV_PQ(PQresultStatus, PGRES_FATAL_ERROR, res); }

char* PQresultErrorField(const PGresult* res, int fieldcode) { QV_PQ(PQresultErrorField, nullptr, res, fieldcode); }

ConnStatusType PQstatus(const PGconn* conn) { QV_PQ(PQstatus, CONNECTION_BAD, conn); }

char* PQerrorMessage(const PGconn* conn) { QV_PQ(PQerrorMessage, semBiblioteca, conn); }

int PQnparams(const PGresult* res) { QV_PQ(PQnparams, 0, res); }

Oid PQparamtype(const PGresult* res, int param_num) { QV_PQ(PQparamtype, InvalidOid, res, param_num); }

int PQntuples(const PGresult* res) { QV_PQ(PQntuples, 0, res); }

int PQnfields(const PGresult* res) { QV_PQ(PQnfields, 0, res); }

char* PQfname(const PGresult* res, int field_num) { QV_PQ(PQfname, nullptr, res, field_num); }

Oid PQftype(const PGresult* res, int field_num) { QV_PQ(PQftype, InvalidOid, res, field_num); }

int PQfmod(const PGresult* res, int field_num) { QV_PQ(PQfmod, -1, res, field_num); }

int PQfsize(const PGresult* res, int field_num) { QV_PQ(PQfsize, 0, res, field_num); }

int PQgetisnull(const PGresult* res, int tup_num, int field_num) { QV_PQ(PQgetisnull, 1, res, tup_num, field_num); }

char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    QV_PQ(PQgetvalue, nullptr, res, tup_num, field_num);
}

char* PQcmdTuples(PGresult* res) { QV_PQ(PQcmdTuples, semTexto, res); }

} // extern "C"
