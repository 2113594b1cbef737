#pragma once
// Golden files: a document compared with the copy kept in the source tree.
// After a deliberate change, regenerate them by running the tests with
// QV_UPDATE_GOLDEN=1 (the files are rewritten instead of compared), then
// review the difference with git.
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qvtest {

// relative: path under the source folder ("tests/fiscal/.../x.xml").
inline void ExpectGolden(const std::filesystem::path& relative, const std::string& actual)
{
    const std::filesystem::path file = sourceDir() / relative;
    if (const char* u = std::getenv("QV_UPDATE_GOLDEN"); u && *u && std::string(u) != "0") {
        writeFile(file, actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing (run with QV_UPDATE_GOLDEN=1)";
    EXPECT_EQ(readFile(file), actual) << "differs from " << file;
}

} // namespace qvtest
