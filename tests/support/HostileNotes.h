#pragma once
// Notes a hostile peer or a file dropped in an import folder could carry,
// each beside a plain note of the same size: thousands of attributes on
// infNFe, a million nested elements, huge text nodes. Shared by the reader
// tests and the benchmark.
#include "tests/support/SampleNoteXml.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qvtest {

// The sample note with as many items as it takes to reach `bytes`.
inline std::string plainNoteOfSize(std::size_t bytes)
{
    const std::size_t base = sampleNoteXml(0).size();
    const std::size_t perItem = sampleNoteXml(1).size() - base;
    const std::size_t items = bytes > base ? (bytes - base + perItem - 1) / perItem : 0;
    return sampleNoteXml(static_cast<int>(items));
}

// infNFe carrying `count` extra attributes.
inline std::string noteWithAttributes(std::size_t count)
{
    std::string x = sampleNoteXml(1);
    std::string attrs;
    attrs.reserve(count * 12);
    for (std::size_t i = 0; i < count; ++i)
        attrs += " a" + std::to_string(i) + "=\"1\"";
    x.insert(x.find('>', x.find("<infNFe ")), attrs);
    return x;
}

// `levels` elements nested in one another inside infAdic.
inline std::string deepNote(std::size_t levels)
{
    std::string x = sampleNoteXml(1);
    std::string nested;
    nested.reserve(levels * 7);
    for (std::size_t i = 0; i < levels; ++i)
        nested += "<x>";
    for (std::size_t i = 0; i < levels; ++i)
        nested += "</x>";
    x.insert(x.find("</infAdic>"), nested);
    return x;
}

// infCpl holding `bytes` characters.
inline std::string noteWithText(std::size_t bytes)
{
    std::string x = sampleNoteXml(1);
    const std::string open = "<infCpl>";
    const std::size_t at = x.find(open) + open.size();
    x.replace(at, x.find("</infCpl>") - at, std::string(bytes, 'A'));
    return x;
}

struct HostileNote {
    std::string name;
    std::string xml;
};

// The hostile notes of the reader tests and the benchmark.
inline std::vector<HostileNote> hostileNotes()
{
    return {
        {"Atributos60mil", noteWithAttributes(60000)}, {"Atributos200mil", noteWithAttributes(200000)},
        {"Profundidade1milhao", deepNote(1000000)},    {"Texto10MB", noteWithText(10u << 20)},
        {"Texto50MB", noteWithText(50u << 20)},
    };
}

} // namespace qvtest
