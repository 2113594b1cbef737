/*
 * Creates a uniquely named temporary folder and deletes it together with its owner object, and
 * offers small helpers that locate the source tree and read or write whole files as bytes.
 */
#include "tests/support/TestProgramFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qvtest {

namespace fs = std::filesystem;

TestProgramFolder::TestProgramFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; taken as it is, it would put the folder in the working
    // directory.
    fs::path base = (tmp && *tmp) ? fs::path(tmp) : fs::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "qvtest-" << ::getpid() << '-' << std::hex << rd();
        fs::path candidate = base / name.str();
        std::error_code ec;
        // An existing folder gives false here, so a name clash moves on to another random name and
        // a folder made by someone else is never adopted.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary program folder");
}

TestProgramFolder::~TestProgramFolder()
{
    if (keep_ || path_.empty())
        return;
    std::error_code ec;
    // With the error code a failed removal does not throw out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path sourceDir()
{
    if (const char* s = std::getenv("QV_SOURCE_DIR"); s && *s)
        return fs::path(s);
    return fs::path(QV_SOURCE_DIR_DEFAULT);
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing brings out late write errors, such as a full disk, before the state is tested.
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace qvtest
