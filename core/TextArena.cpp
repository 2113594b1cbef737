#include "core/TextArena.h"

#include <algorithm>

namespace {

// Blocks grow from a small one (a select of one row keeps little) to a few
// kilobytes; a text longer than LongestText has its own string.
constexpr qsizetype FirstBlockChars = 128;
constexpr qsizetype LargestBlockChars = 4096;
constexpr qsizetype LongestText = 512;

} // namespace

TextArena::~TextArena() { release(); }

void TextArena::release()
{
    if (block_ && !block_->deref())
        Block::deallocate(block_);
    block_ = nullptr;
    free_ = nullptr;
    room_ = 0;
}

void TextArena::startBlock(qsizetype chars)
{
    release();
    nextSize_ = std::clamp(nextSize_ * 2, FirstBlockChars, LargestBlockChars);
    auto [block, data] = Block::allocate(std::max(chars, nextSize_));
    Q_CHECK_PTR(block);
    block_ = block;
    free_ = data;
    room_ = block->allocatedCapacity();
}

std::optional<QString> TextArena::take(const char* utf8, qsizetype bytes)
{
    if (bytes <= 0 || bytes > LongestText)
        return std::nullopt;
    // A text never takes more UTF-16 units than it has bytes; one more for
    // the terminating zero every QString keeps after its characters.
    if (room_ < bytes + 1)
        startBlock(bytes + 1);
    char16_t* const out = free_;
    qsizetype n = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out[n++] = b;
            continue;
        }
        // Two bytes (the accented letters of Latin alphabets); anything
        // else is read by QString::fromUtf8, which knows every other case.
        if (b < 0xC2 || b > 0xDF || i + 1 >= bytes)
            return std::nullopt;
        const auto c = static_cast<unsigned char>(utf8[i + 1]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        out[n++] = static_cast<char16_t>(((b & 0x1F) << 6) | (c & 0x3F));
        ++i;
    }
    out[n] = u'\0';
    free_ += n + 1;
    room_ -= n + 1;
    block_->ref();
    return QString(QString::DataPointer(block_, out, n));
}
