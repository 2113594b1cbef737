#pragma once
// Golden files of the fiscal services tests live in tests/fiscal/services/golden.
// After a deliberate change, regenerate them with
//   QV_UPDATE_GOLDEN=1 ctest --test-dir build -R <test name>
// and review the difference before committing.
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qvtest {

inline void ExpectGolden(const std::string& name, const std::string& bytes)
{
    const auto file = sourceDir() / "tests" / "fiscal" / "services" / "golden" / name;
    if (const char* u = std::getenv("QV_UPDATE_GOLDEN"); u && *u) {
        writeFile(file, bytes);
        return;
    }
    std::string expected;
    ASSERT_NO_THROW(expected = readFile(file)) << "missing golden file " << file;
    EXPECT_EQ(expected, bytes) << "differs from " << file;
}

} // namespace qvtest
