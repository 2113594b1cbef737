#pragma once
#include <filesystem>
#include <string>

namespace qvtest {

// A fresh, private program folder for one test, removed when the test ends.
// Tests run in parallel, so nothing may use a shared fixed path.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Keeps the folder after the test (for looking at what a failing test left).
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// The repository's source folder (for test data kept in the tree).
std::filesystem::path sourceDir();

// Reads a whole file as bytes; writes bytes to a file, creating folders.
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace qvtest
