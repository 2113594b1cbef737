// The part of libcurl's interface the program uses, defined here and handed
// on to the library, which is opened the first time one of them is called
// (libcurl.so.4, the library the headers describe). Without the library
// every call fails as libcurl fails: an error code, or no handle.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

#include <cstdarg>

// The function of the same name in the library, looked up once.
#define QV_CURL_REAL(nome) QV_FUNCAO_SOB_DEMANDA("libcurl.so.4", nome)

extern "C" {

CURLcode(curl_global_init)(long flags)
{
    QV_CURL_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL*(curl_easy_init)(void)
{
    QV_CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

// The value's type follows from the option's number, as libcurl reads it.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...)
{
    QV_CURL_REAL(curl_easy_setopt);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        rc = real(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        rc = real(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        rc = real(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        rc = real(curl, option, va_arg(args, curl_off_t));
    else
        rc = real(curl, option, va_arg(args, void*));
    va_end(args);
    return rc;
}

// Every value read is returned through a pointer.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...)
{
    QV_CURL_REAL(curl_easy_getinfo);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode rc = real(curl, info, va_arg(args, void*));
    va_end(args);
    return rc;
}

CURLcode(curl_easy_perform)(CURL* curl)
{
    QV_CURL_REAL(curl_easy_perform);
    return real ? real(curl) : CURLE_FAILED_INIT;
}

void(curl_easy_cleanup)(CURL* curl)
{
    QV_CURL_REAL(curl_easy_cleanup);
    if (real)
        real(curl);
}

const char*(curl_easy_strerror)(CURLcode code)
{
    QV_CURL_REAL(curl_easy_strerror);
    return real ? real(code) : "libcurl.so.4 não encontrada";
}

struct curl_slist*(curl_slist_append)(struct curl_slist* list, const char* text)
{
    QV_CURL_REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void(curl_slist_free_all)(struct curl_slist* list)
{
    QV_CURL_REAL(curl_slist_free_all);
    if (real)
        real(list);
}

CURLM*(curl_multi_init)(void)
{
    QV_CURL_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* curl)
{
    QV_CURL_REAL(curl_multi_add_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* curl)
{
    QV_CURL_REAL(curl_multi_remove_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running)
{
    QV_CURL_REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    QV_CURL_REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_wakeup)(CURLM* multi)
{
    QV_CURL_REAL(curl_multi_wakeup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* queued)
{
    QV_CURL_REAL(curl_multi_info_read);
    return real ? real(multi, queued) : nullptr;
}

CURLMcode(curl_multi_cleanup)(CURLM* multi)
{
    QV_CURL_REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

} // extern "C"
