/*
 * Runs the component's key query and picks out of the raw answer the first procEventoNFe that
 * matches, by searching its text for whole tags.
 */
#include "nfe55/ui/EventoNaConsulta.h"

#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"

#include <exception>

using namespace qvfiscal;

EventoNaConsulta ConsultarEventoDaNota(TQvNFe& componente, const std::string& tpEvento, int nSeqEvento)
{
    EventoNaConsulta r;
    TNFeConsulta& consulta = componente.WebServices().Consulta();
    try {
        componente.Consultar();
    } catch (const std::exception&) {
        // `respondeu` is still false here, so a caller must test it before reading an empty
        // `procEvento` as "no such event".
        return r;
    }
    r.respondeu = true;
    r.cStat = consulta.cStat;
    r.xMotivo = consulta.XMotivo;
    r.protocolo = consulta.Protocolo;
    const std::string tipo = "<tpEvento>" + tpEvento + "</tpEvento>";
    const std::string sequencia = "<nSeqEvento>" + std::to_string(nSeqEvento) + "</nSeqEvento>";
    for (std::string proc : ElementosDoTexto(consulta.RetWS, "procEventoNFe")) {
        // The tags enclose the value, so sequence 1 does not match an event of sequence 10; a
        // sequence of 0 accepts whichever comes first.
        if (proc.find(tipo) == std::string::npos || (nSeqEvento > 0 && proc.find(sequencia) == std::string::npos))
            continue;
        // Inside the answer it takes the namespace from around it.
        const std::size_t fimTag = proc.find('>');
        // Only the opening tag is searched, since an xmlns on an inner element says nothing about
        // the root's own.
        if (proc.substr(0, fimTag).find("xmlns") == std::string::npos)
            proc.insert(std::string("<procEventoNFe").size(), " xmlns=\"" + NAME_SPACE_NFE_URI + "\"");
        r.procEvento = ComDeclaracaoUTF8(proc);
        break;
    }
    return r;
}
