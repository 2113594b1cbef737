#pragma once
// The wall time a note names for one of its date-times. The reader keeps
// each time as the same instant in the zone the writers name for the state,
// so a note written again names the same moment; on a machine whose zone
// differs from the note's (the machine in UTC, the note at -03:00) that is
// not the time the note shows, which is what a print-out must print.
#include "fiscal/base/DateTime.h"

#include <string_view>

namespace qvfiscal {

class TQvNFe;
struct TNFe;
struct TInfEventoCollectionItem;

// `hora` (a time of `nfe` read from the note's element `tag`, "dhEmi") as the
// note's text held by the component's collection names it, when that text
// names the same instant; else `hora` unchanged (a note built here, one not
// in the collection, or one changed after it was read).
TDateTime HoraComoNaNota(TQvNFe* componente, const TNFe& nfe, TDateTime hora, std::string_view tag);
// `hora` (a time of the event read from its element `tag`, "dhEvento") as
// the event's own text names it (the document it was read from, else the
// record of its answer), on the same terms.
TDateTime HoraComoNoEvento(const TInfEventoCollectionItem& evento, TDateTime hora, std::string_view tag);

} // namespace qvfiscal
