#pragma once
// An INI text held in memory: sections and keys compared without regard to
// case, values kept as written, order of first appearance kept. Serves the
// settings of the configuration tree and the services text of the base
// component.
#include <string>
#include <vector>

namespace qvfiscal {

class TIniFile {
public:
    TIniFile() = default;
    explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

    const std::string& FileName() const { return FFileName; }

    // Replaces the content with the lines of an INI text.
    void SetStrings(const std::vector<std::string>& lines);
    void SetText(const std::string& text);
    std::vector<std::string> GetStrings() const;
    std::string Text() const; // lines joined with CR LF

    // Reads FileName (missing file: empty); writes it back atomically.
    void Load();
    void UpdateFile() const;

    bool SectionExists(const std::string& section) const;
    std::vector<std::string> ReadSection(const std::string& section) const; // key names
    bool ValueExists(const std::string& section, const std::string& key) const;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // An enumeration stored as its ordinal; a value outside 0..maximo keeps def.
    template <class E> E ReadEnum(const std::string& section, const std::string& key, E def, int maximo) const
    {
        const int v = ReadInteger(section, key, static_cast<int>(def));
        return v >= 0 && v <= maximo ? static_cast<E>(v) : def;
    }

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value); // "1"/"0"
    void DeleteKey(const std::string& section, const std::string& key);

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* find(const std::string& section) const;
    Section& findOrAdd(const std::string& section);

    std::string FFileName;
    std::vector<Section> FSections;
};

} // namespace qvfiscal
