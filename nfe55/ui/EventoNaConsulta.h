#pragma once
// An event the authority holds for a note, as the query of the note's key
// answers it: how the program learns what became of an event whose own
// answer never came back (or came back as a duplicate).
#include <string>

namespace qvfiscal {
class TQvNFe;
}

struct EventoNaConsulta {
    bool respondeu = false; // the query answered
    int cStat = 0; // the note's situation (100 authorized, 101 cancelled, ...)
    std::string xMotivo;
    std::string protocolo;
    // The procEventoNFe of the event (declaration and namespace of its own,
    // as a file keeps it); empty when the authority holds none.
    std::string procEvento;
};

// Queries the key of the note loaded in the component and looks in the
// answer for the event of type `tpEvento` ("110111") and, when `nSeqEvento`
// is above 0, of that sequence. A query that raises did not answer.
EventoNaConsulta ConsultarEventoDaNota(qvfiscal::TQvNFe& componente, const std::string& tpEvento, int nSeqEvento = 0);
