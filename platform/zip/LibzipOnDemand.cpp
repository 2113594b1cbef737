// The part of libzip's interface the zip writer uses, defined here and handed
// on to the library, which is opened the first time one of them is called
// (libzip.so.4, the library the headers describe), so that qvtool and the
// program start without it and the compression libraries it brings. Without
// the library no archive opens, and the error text says why.
#include <zip.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

namespace {

constexpr const char* kBiblioteca = "libzip.so.4";
const char semBiblioteca[] = "libzip.so.4 could not be opened";

} // namespace

// The function of the same name in the library, looked up once; `falha` is
// what the call gives without it.
#define QV_ZIP(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA(kBiblioteca, nome); \
    return real ? real(__VA_ARGS__) : falha

// The same for a function that returns nothing.
#define QV_ZIP_VOID(nome, ...) \
    QV_FUNCAO_SOB_DEMANDA(kBiblioteca, nome); \
    if (real) \
    real(__VA_ARGS__)

extern "C" {

zip_t* zip_open(const char* path, int flags, int* errorp)
{
    QV_FUNCAO_SOB_DEMANDA(kBiblioteca, zip_open);
    if (real)
        return real(path, flags, errorp);
    if (errorp)
        *errorp = ZIP_ER_OPEN;
    return nullptr;
}

int zip_close(zip_t* archive) { QV_ZIP(zip_close, -1, archive); }

void zip_discard(zip_t* archive) { QV_ZIP_VOID(zip_discard, archive); }

void zip_error_init_with_code(zip_error_t* error, int ze) { QV_ZIP_VOID(zip_error_init_with_code, error, ze); }

void zip_error_fini(zip_error_t* error) { QV_ZIP_VOID(zip_error_fini, error); }

const char* zip_error_strerror(zip_error_t* error) { QV_ZIP(zip_error_strerror, semBiblioteca, error); }

const char* zip_strerror(zip_t* archive) { QV_ZIP(zip_strerror, semBiblioteca, archive); }

zip_int64_t zip_file_add(zip_t* archive, const char* name, zip_source_t* source, zip_flags_t flags)
{
    QV_ZIP(zip_file_add, -1, archive, name, source, flags);
}

int zip_set_file_compression(zip_t* archive, zip_uint64_t index, zip_int32_t comp, zip_uint32_t level)
{
    QV_ZIP(zip_set_file_compression, -1, archive, index, comp, level);
}

zip_source_t* zip_source_buffer(zip_t* archive, const void* data, zip_uint64_t len, int freep)
{
    QV_ZIP(zip_source_buffer, nullptr, archive, data, len, freep);
}

zip_source_t* zip_source_file(zip_t* archive, const char* fname, zip_uint64_t start, zip_int64_t len)
{
    QV_ZIP(zip_source_file, nullptr, archive, fname, start, len);
}

void zip_source_free(zip_source_t* source) { QV_ZIP_VOID(zip_source_free, source); }

} // extern "C"
