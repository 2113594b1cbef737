/*
 * Keeps one program folder for the whole process behind a mutex, filling it in and adding the
 * final separator when read.
 */
#include "fiscal/base/ApplicationFolder.h"

#include <filesystem>
#include <mutex>

namespace qvfiscal {

namespace {
std::mutex g_mutex;
std::string g_pasta;
} // namespace

std::string PastaAplicacao()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_pasta.empty())
        g_pasta = std::filesystem::current_path().string();
    if (g_pasta.back() != '/')
        g_pasta += '/';
    return g_pasta;
}

void DefinirPastaAplicacao(const std::string& pasta)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // An empty text makes the next read take the current directory.
    g_pasta = pasta;
}

} // namespace qvfiscal
