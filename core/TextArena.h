#pragma once
// The texts of the rows a select reads, laid side by side in a few shared
// blocks instead of one allocation each: a list of 100,000 products is then
// freed block by block, not text by text, and the texts of neighbouring rows
// sit together in memory. Each text is an ordinary QString sharing its block
// as a copy of a string shares it (changing one gives it its own copy); a
// block goes with the last text in it.
#include <QString>

#include <optional>

class TextArena {
public:
    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // The UTF-8 text as QString::fromUtf8 reads it, placed in the current
    // block. None for a text the arena leaves to the caller: empty, long,
    // or holding a character outside the two-byte forms (or bytes that are
    // no UTF-8), which QString::fromUtf8 reads as ever.
    std::optional<QString> take(const char* utf8, qsizetype bytes);

private:
    using Block = QTypedArrayData<char16_t>;
    // A new block for at least `chars` characters; this arena's hold on
    // the last one is let go.
    void startBlock(qsizetype chars);
    void release();

    // Held by the arena (one count of its own) while it fills it.
    Block* block_ = nullptr; // NOLINT(clang-analyzer-webkit.NoUncountedMemberChecker)
    char16_t* free_ = nullptr;
    qsizetype room_ = 0;
    qsizetype nextSize_ = 0;
};
