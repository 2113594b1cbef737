// The part of libcups's interface the raw spooler uses, defined here and
// handed on to the library, which is opened the first time one of them is
// called (libcups.so.2, the library the headers describe; in the program Qt's
// print support may have loaded it already, and the same copy is used).
// Without the library every call fails as libcups fails with no scheduler: no
// destination, no job, an error status.
#include <cups/cups.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

namespace {

const char semBiblioteca[] = "libcups.so.2 could not be opened";

} // namespace

#define QV_CUPS(nome, falha, ...) \
    QV_FUNCAO_SOB_DEMANDA("libcups.so.2", nome); \
    return real ? real(__VA_ARGS__) : falha

extern "C" {

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance)
{
    QV_CUPS(cupsGetNamedDest, nullptr, http, name, instance);
}

int cupsGetDests2(http_t* http, cups_dest_t** dests)
{
    QV_FUNCAO_SOB_DEMANDA("libcups.so.2", cupsGetDests2);
    if (real)
        return real(http, dests);
    *dests = nullptr;
    return 0;
}

void cupsFreeDests(int num_dests, cups_dest_t* dests)
{
    QV_FUNCAO_SOB_DEMANDA("libcups.so.2", cupsFreeDests);
    if (real)
        real(num_dests, dests);
}

const char* cupsLastErrorString(void) { QV_CUPS(cupsLastErrorString, semBiblioteca); }

int cupsCreateJob(http_t* http, const char* name, const char* title, int num_options, cups_option_t* options)
{
    QV_CUPS(cupsCreateJob, 0, http, name, title, num_options, options);
}

http_status_t cupsStartDocument(http_t* http, const char* name, int job_id, const char* docname, const char* format,
                                int last_document)
{
    QV_CUPS(cupsStartDocument, HTTP_STATUS_ERROR, http, name, job_id, docname, format, last_document);
}

http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length)
{
    QV_CUPS(cupsWriteRequestData, HTTP_STATUS_ERROR, http, buffer, length);
}

ipp_status_t cupsFinishDocument(http_t* http, const char* name)
{
    QV_CUPS(cupsFinishDocument, IPP_STATUS_ERROR_INTERNAL, http, name);
}

ipp_status_t cupsCancelJob2(http_t* http, const char* name, int job_id, int purge)
{
    QV_CUPS(cupsCancelJob2, IPP_STATUS_ERROR_INTERNAL, http, name, job_id, purge);
}

} // extern "C"
