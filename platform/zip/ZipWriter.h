#pragma once
// Writes one zip archive. Each file goes in deflated at the normal level or
// stored, whichever is smaller, under its name relative to the base folder
// (a file outside the base folder goes in under its bare name). Only regular
// files are taken. The archive is written when close() runs; a writer
// destroyed without close() leaves no archive behind.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qvzip {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipWriter {
public:
    // Creates (or replaces) `archive`; throws ZipError when it cannot.
    ZipWriter(const std::filesystem::path& archive, std::filesystem::path baseFolder);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a file; throws ZipError when it is not a regular file or cannot
    // be read.
    void add(const std::filesystem::path& file);
    // Adds bytes under a name of the archive.
    void addBytes(const std::string& name, const std::string& bytes);
    int count() const { return count_; }
    // Writes the archive; throws ZipError on failure. An archive with no
    // file is not written (and an old one of the same name stays removed).
    void close();

    // The name a file takes inside an archive with this base folder.
    static std::string entryName(const std::filesystem::path& file, const std::filesystem::path& baseFolder);
    // Whether deflating these bytes at the normal level makes them smaller.
    static bool deflateIsSmaller(const std::string& bytes);

private:
    void addSource(const std::string& name, void* source, bool deflate);

    std::filesystem::path archive_;
    std::filesystem::path base_;
    void* zip_ = nullptr; // zip_t*
    int count_ = 0;
};

} // namespace qvzip
