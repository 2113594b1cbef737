#pragma once
// TLeitor reads values out of an XML text by searching for tag texts, without
// parsing it: rExtrai cuts a group out of the text, rCampo and rAtributo take
// values from that group. Tag names, not the XML structure, decide.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

namespace qvfiscal {

class TLeitor {
public:
    std::string Arquivo; // the whole XML text
    std::string Grupo; // what rExtrai cut last
    bool FloatIsIntString = false; // decimals written as integers with implied places

    bool CarregarArquivo(const std::string& caminhoArquivo);
    bool CarregarArquivo(std::istream& stream);

    // The item-th group from TagInicio to TagFim (TagInicio when empty) inside
    // the group of level nivel - 1 (level 0 is Arquivo); nivel is 1..10.
    std::string rExtrai(int nivel, const std::string& tagInicio, const std::string& tagFim = {}, int item = 1);
    // The field's value in Grupo (letter case of the tag ignored) converted by
    // its kind; empty when the field stands after tagParada.
    TQvVariant rCampo(TQvTipoCampo tipo, const std::string& tag, const std::string& tagParada = {});
    std::string rCampoCNPJCPF(const std::string& tagParada = {});
    TQvVariant rAtributo(const std::string& atributo, const std::string& tag = {});
    // 1-based position of the last occurrence, 0 when none.
    static std::size_t PosLast(const std::string& subStr, const std::string& s);

    void GroupStore() { group_.push_back(Grupo); }
    void GroupRestore(bool removeLast = true);

private:
    std::array<std::string, 11> nivel_{};
    std::vector<std::string> group_;
};

} // namespace qvfiscal
