#pragma once
// Documents as the national distribution service hands them out: sample
// summaries, full notes and events of the NF-e layout, packed the way the
// service packs them (gzip, then Base64, inside docZip elements), and the
// retDistDFeInt answer around them. Packing uses zlib and OpenSSL directly,
// independently of the program's own routines.
#include <string>
#include <vector>

namespace qvtest {

inline constexpr const char* kDistKey = "35240511222333000181550010000001231000001230";
inline constexpr const char* kDistKey2 = "35240511222333000181550010000001241000001241";

// A summary of a note (resNFe).
std::string sampleResNFe(const std::string& chave = kDistKey, const std::string& dhEmi = "2024-05-06T10:00:00-03:00");
// A summary of an event (resEvento) of the note.
std::string sampleResEvento(const std::string& chave = kDistKey, const std::string& tpEvento = "110111",
                            int nSeqEvento = 1);
// A full authorised note (nfeProc) with the protocol's cStat.
std::string sampleNfeProc(const std::string& chave = kDistKey2, int cStat = 100);
// A full event (procEventoNFe) with its Id and the authority's answer.
std::string sampleProcEventoNFe(const std::string& chave = kDistKey, const std::string& tpEvento = "110110",
                                int nSeqEvento = 1);

std::string gzipBytes(const std::string& bytes);
std::string base64(const std::string& bytes);

struct DocZip {
    std::string nsu; // 15 digits as a rule
    std::string schema; // "resNFe_v1.01", "procNFe_v4.00", ...
    std::string content; // the document before packing; ignored when packed is set
    std::string packed; // the element's text as sent (for broken entries)
};

// The retDistDFeInt answer (no declaration) with the given status and items.
std::string retDistDFeInt(int cStat, const std::string& xMotivo, const std::vector<DocZip>& docs,
                          const std::string& ultNSU = "000000000000010", const std::string& maxNSU = "000000000000020");

} // namespace qvtest
