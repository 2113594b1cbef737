/*
 * Parses INI text into an ordered list of sections, answers lookups from it and writes it back as
 * text. Loading passes through SetText to SetStrings, which rebuilds the list; saving passes
 * through GetStrings and Text. Reads and writes in between touch memory alone, so a change reaches
 * the disk when UpdateFile is called. Numbers and booleans are stored as strings and go through
 * ReadString and WriteString.
 */
#include "fiscal/base/IniFile.h"

#include "fiscal/base/CodeTable.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvfiscal {

void TIniFile::SetStrings(const std::vector<std::string>& lines)
{
    FSections.clear();
    // Points into FSections, which may reallocate when a section is added; this is sound because
    // the pointer is set anew from each findOrAdd result.
    Section* current = nullptr;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = Trim(line);
        // Blank and comment lines are not stored, so a load followed by UpdateFile writes the file
        // without them.
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        // A lone "[" fails the second test, so t has at least two characters and the substr length
        // cannot wrap. A repeated header continues the section already stored.
        if (t.front() == '[' && t.back() == ']') {
            current = &findOrAdd(Trim(t.substr(1, t.size() - 2)));
            continue;
        }
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
        size_t eq = line.find('=');
        // Entries ahead of the first header have no section to go to and are dropped.
        if (!current || eq == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        bool found = false;
        for (auto& e : current->entries)
            if (IgualSemCaixa(e.key, key)) {
                found = true; // the first occurrence wins, as a lookup finds it
                break;
            }
        if (!found)
            current->entries.push_back({key, value});
    }
}

// Splits at LF; a CR left at the end of a line is removed by SetStrings.
void TIniFile::SetText(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    SetStrings(lines);
}

std::vector<std::string> TIniFile::GetStrings() const
{
    std::vector<std::string> lines;
    for (const auto& s : FSections) {
        lines.push_back("[" + s.name + "]");
        for (const auto& e : s.entries)
            lines.push_back(e.key + "=" + e.value);
        // Separates the sections in the written text; SetStrings skips it when reading back.
        lines.push_back("");
    }
    return lines;
}

std::string TIniFile::Text() const
{
    std::string out;
    for (const auto& l : GetStrings())
        out += l + "\r\n";
    return out;
}

void TIniFile::Load()
{
    std::ifstream in(FFileName, std::ios::binary);
    // A file that cannot be opened leaves an empty object and raises no error, so earlier content
    // does not linger.
    if (!in) {
        FSections.clear();
        return;
    }
    std::ostringstream s;
    s << in.rdbuf();
    SetText(s.str());
}

// Writes a sibling ".tmp" file and then renames it over the target, so a failed write that is
// detected leaves the old file in place. Missing parent directories are created first.
void TIniFile::UpdateFile() const
{
    namespace fs = std::filesystem;
    fs::path target(FFileName);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    fs::path tmp = target;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << Text();
        if (!out)
            throw EQvDFeException("Erro ao gravar o arquivo: " + FFileName);
    }
    fs::rename(tmp, target);
}

const TIniFile::Section* TIniFile::find(const std::string& section) const
{
    for (const auto& s : FSections)
        if (IgualSemCaixa(s.name, section))
            return &s;
    return nullptr;
}

// The reference is good until the next section is added, as push_back may move the vector's
// elements.
TIniFile::Section& TIniFile::findOrAdd(const std::string& section)
{
    for (auto& s : FSections)
        if (IgualSemCaixa(s.name, section))
            return s;
    FSections.push_back({section, {}});
    return FSections.back();
}

bool TIniFile::SectionExists(const std::string& section) const { return find(section) != nullptr; }

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> keys;
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            keys.push_back(e.key);
    return keys;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (IgualSemCaixa(e.key, key))
                return true;
    return false;
}

// A key that is present with an empty value returns the empty value, not def.
std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (IgualSemCaixa(e.key, key))
                return e.value;
    return def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    int v = 0;
    std::string s = ReadString(section, key, "");
    return TryStrToInt(Trim(s), v) ? v : def;
}

// Stored as an integer: nonzero is true, and text that does not parse as one falls back to def.
bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    int v = ReadInteger(section, key, def ? 1 : 0);
    return v != 0;
}

// Replacing a value keeps the key's existing spelling and position; a new key goes to the end of
// its section.
void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Section& s = findOrAdd(section);
    for (auto& e : s.entries)
        if (IgualSemCaixa(e.key, key)) {
            e.value = value;
            return;
        }
    s.entries.push_back({key, value});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// The section stays even when its last key goes, so SectionExists still finds it and its header is
// still written.
void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    for (auto& s : FSections)
        if (IgualSemCaixa(s.name, section))
            std::erase_if(s.entries, [&](const Entry& e) { return IgualSemCaixa(e.key, key); });
}

} // namespace qvfiscal
