/*
 * Builds a zip archive through libzip, storing an entry whenever deflating it would not make it
 * smaller. add and addBytes each run the data through a DeflateMeter, wrap it in a libzip source
 * and pass both to addSource, which registers the entry and its method. libzip reads the sources
 * and writes the archive in close(), so the compression seen before that is only a measurement.
 * Entries have to be added before close(), which gives up the handle they all share.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace qvzip {

namespace {

// Shared by the meter and addSource, so that the size measured reflects the level used for
// writing.
constexpr int kNormalLevel = 6;

zip_t* handle(void* p) { return static_cast<zip_t*>(p); }

std::string zipMessage(zip_t* za)
{
    // The text belongs to the archive, so it must be fetched before the archive is discarded.
    const char* text = za ? zip_strerror(za) : nullptr;
    return text ? text : "erro desconhecido";
}

// Counts what deflate makes of a stream without keeping it; stops as soon as
// the output reaches the input's size.
class DeflateMeter {
public:
    // Negative window bits give raw deflate without the zlib header and trailer, as zip entries
    // hold it. If this fails, feed does nothing and smaller() is false, so the entry is stored.
    DeflateMeter() { ok_ = deflateInit2(&z_, kNormalLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~DeflateMeter() { deflateEnd(&z_); }
    void feed(const char* data, size_t size, bool last)
    {
        if (!ok_)
            return;
        in_ += size;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = static_cast<uInt>(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        // Goes on while input is left, the stream is unfinished after the last block, or a full
        // buffer may hide more output. An empty block ends it with Z_BUF_ERROR, which does no harm
        // to the stream.
        do {
            z_.next_out = buf_;
            z_.avail_out = sizeof buf_;
            rc = deflate(&z_, flush);
            out_ += sizeof buf_ - z_.avail_out;
        } while (rc == Z_OK && (z_.avail_in > 0 || (last && rc != Z_STREAM_END) || z_.avail_out == 0));
    }
    // An equal size counts as not smaller, and so does empty input, for which deflate still writes
    // a few bytes.
    bool smaller() const { return ok_ && out_ < in_; }

private:
    // Zeroed because deflateInit2 reads the allocator fields, where null selects the defaults.
    z_stream z_{};
    Bytef buf_[16384];
    bool ok_ = false;
    size_t in_ = 0;
    size_t out_ = 0;
};

} // namespace

ZipWriter::ZipWriter(const fs::path& archive, fs::path baseFolder) : archive_(archive), base_(std::move(baseFolder))
{
    int error = 0;
    zip_ = zip_open(archive.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip_) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        // Copied into a string before zip_error_fini releases the error's own text.
        const std::string text = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        throw ZipError("Não foi possível criar o arquivo " + archive.string() + ": " + text);
    }
}

ZipWriter::~ZipWriter()
{
    if (zip_)
        zip_discard(handle(zip_));
}

std::string ZipWriter::entryName(const fs::path& file, const fs::path& baseFolder)
{
    const fs::path absolute = fs::absolute(file).lexically_normal();
    const fs::path relative = absolute.lexically_relative(fs::absolute(baseFolder).lexically_normal());
    // The comparison is by path text only and follows no links. With base /data,
    // /data/a/../b/x.txt becomes b/x.txt, while /tmp/x.txt starts with ".." and becomes x.txt.
    if (relative.empty() || *relative.begin() == "..")
        return absolute.filename().generic_string();
    return relative.generic_string();
}

bool ZipWriter::deflateIsSmaller(const std::string& bytes)
{
    DeflateMeter meter;
    meter.feed(bytes.data(), bytes.size(), true);
    return meter.smaller();
}

void ZipWriter::add(const fs::path& file)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a regular file is refused too. With
    // ec, a missing file ends in ZipError instead of a filesystem exception.
    if (!fs::is_regular_file(fs::symlink_status(file, ec)))
        throw ZipError("Não é um arquivo comum: " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ZipError("Não foi possível ler o arquivo " + file.string());
    DeflateMeter meter;
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // The last read usually falls short and sets the fail state, yet gcount still tells how
        // many bytes arrived, so they are fed before the loop tests the stream.
        meter.feed(buf.data(), static_cast<size_t>(in.gcount()), false);
    }
    if (in.bad())
        throw ZipError("Não foi possível ler o arquivo " + file.string());
    // Ends the stream so that the output deflate still holds back is counted before smaller() is
    // asked.
    meter.feed(nullptr, 0, true);
    // Start 0 and length -1 mean the whole file. It is read again in close(), so it must stay in
    // place until then.
    zip_source_t* source = zip_source_file(handle(zip_), file.string().c_str(), 0, -1);
    if (!source)
        throw ZipError("Não foi possível ler o arquivo " + file.string() + ": " + zipMessage(handle(zip_)));
    addSource(entryName(file, base_), source, meter.smaller());
}

void ZipWriter::addBytes(const std::string& name, const std::string& bytes)
{
    // libzip reads the bytes only in close(), when the caller's string may be gone. The copy comes
    // from malloc because libzip releases it with free.
    void* copy = bytes.empty() ? nullptr : std::malloc(bytes.size());
    if (copy) // bytes, not a C string
        std::memcpy(copy, bytes.data(), bytes.size()); // NOLINT(bugprone-not-null-terminated-result)
    zip_source_t* source = zip_source_buffer(handle(zip_), copy, bytes.size(), 1);
    if (!source) {
        std::free(copy);
        throw ZipError("Erro ao compactar " + name + ": " + zipMessage(handle(zip_)));
    }
    // The source owns `copy` now (freep = 1): libzip frees it.
    addSource(name, source, deflateIsSmaller(bytes)); // NOLINT(clang-analyzer-unix.Malloc)
}

void ZipWriter::addSource(const std::string& name, void* source, bool deflate)
{
    auto* src = static_cast<zip_source_t*>(source);
    const zip_int64_t index = zip_file_add(handle(zip_), name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        zip_source_free(src);
        throw ZipError("Erro ao compactar " + name + ": " + zipMessage(handle(zip_)));
    }
    const zip_int32_t method = deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(handle(zip_), static_cast<zip_uint64_t>(index), method, deflate ? kNormalLevel : 0)
        != 0)
        throw ZipError("Erro ao compactar " + name + ": " + zipMessage(handle(zip_)));
    ++count_;
}

void ZipWriter::close()
{
    if (!zip_)
        return;
    if (zip_close(handle(zip_)) != 0) {
        // A failed zip_close leaves the archive open, so its message is copied first and the
        // archive then discarded. Clearing zip_ keeps the destructor from discarding it again.
        const std::string text = zipMessage(handle(zip_));
        zip_discard(handle(zip_));
        zip_ = nullptr;
        throw ZipError("Não foi possível gravar o arquivo " + archive_.string() + ": " + text);
    }
    zip_ = nullptr;
}

} // namespace qvzip
