#pragma once
// Whether this machine resolves names at all. An authority's name that does
// not resolve while other names do is a fault of the configuration (a wrong
// or outdated address in the services list); when no name resolves, the
// machine has no name service (no network, the DNS server out of reach):
// the authority is out of reach, as in any outage.
#include <chrono>
#include <string>
#include <vector>

namespace qvfiscal {

// The names asked when one does not resolve: by default the hosts of the
// national portal and of the shared authorizers, which exist for as long as
// the notes do. A test (or a shop behind a name service of its own) names
// others; an empty list restores the default.
void DefinirNomesDeReferencia(std::vector<std::string> nomes);
std::vector<std::string> NomesDeReferencia();

// True as soon as one of the reference names resolves; false when none did
// within `limite` (they are all asked at once). A lookup still running at
// the limit is left to end on its own.
bool AlgumNomeResolve(std::chrono::milliseconds limite);

} // namespace qvfiscal
