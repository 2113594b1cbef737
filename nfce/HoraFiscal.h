#pragma once
// The times a fiscal document carries. The writers label dhEmi, dhCont and
// dhEvento with the offset that the component's time-zone setting gives for
// the state (the state's legal zone in the program), so the time written must
// be the wall time of that zone: on a machine kept in UTC, or in another
// state's zone, the machine's own wall time would name another instant, and
// the authority refuses a note issued after it was received.
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {
class TQvNFe;
}

// The program clock's present instant as the wall time of the zone that the
// component's setting names for the state `uf` ("SP" or its code "35").
qvfiscal::TDateTime AgoraNoFusoDoEstado(qvfiscal::TQvNFe& componente, const std::string& uf);
// A time of a document in that zone as the machine's wall time of the same
// instant: the books keep the program clock's time, as every other row.
qvfiscal::TDateTime HoraLocalDoDocumento(qvfiscal::TQvNFe& componente, const std::string& uf,
                                         qvfiscal::TDateTime noFuso);
