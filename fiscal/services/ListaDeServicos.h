#pragma once
// What a services list says of itself and whether it serves a state: the
// date it carries and the first service of NF-e or NFC-e, production or
// homologation, that it gives no real address for (none, or the placeholder
// of a list not installed).
#include <string>
#include <vector>

namespace qvfiscal {

// The lines of a services text, without their CR (what
// TWebServicesConf::SetParams takes).
std::vector<std::string> LinhasDaListaDeServicos(const std::string& texto);

// The date the list carries ([Lista] Data=yyyy-mm-dd); empty when none.
std::string DataDaListaDeServicos(const std::string& texto);

// Whether the list the program carries is newer than an installed one:
// both dated and the installed one's date earlier. An undated list (the
// shop's own) is never superseded.
bool ListaSuperadaPelaDoPrograma(const std::string& instalada, const std::string& doPrograma);

// Why the list cannot serve the state `uf` ("SP"): "NFCe_SP_P
// URL-ConsultaNFCe: ..." for the first service every note needs that has no
// address or only a placeholder; empty when it serves every one.
std::string ProblemaDaListaDeServicos(const std::string& texto, const std::string& uf);

} // namespace qvfiscal
