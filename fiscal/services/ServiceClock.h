#pragma once
// The clock and the waits of the web services: the file prefixes, the
// certificate's expiry check, the correction of the authority's clock and
// the pauses between tries read it, so tests set the time and never sleep.
#include "fiscal/base/DateTime.h"

namespace qvfiscal {

class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    // The local date-time of this computer.
    virtual TDateTime Agora();
    // Waits this many milliseconds.
    virtual void Aguardar(unsigned milissegundos);

    // The clock of the real time, shared by components that were given no other.
    static ServiceClock& Sistema();
};

} // namespace qvfiscal
