// The component's calls on its notes: the protocol query of a key or of
// every loaded note.
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

bool TQvNFe::Consultar(const std::string& AChave, bool AExtrairEventos)
{
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() == 0 && AChave.empty())
        GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    TNFeConsulta& consulta = WebServices().Consulta();
    if (!AChave.empty()) {
        notas.Clear();
        consulta.SetNFeChave(AChave);
        consulta.ExtrairEventos = AExtrairEventos;
        consulta.Executar();
        return true;
    }
    for (int i = 0; i < notas.Count(); ++i) {
        consulta.SetNFeChave(notas[i].NumID());
        consulta.ExtrairEventos = AExtrairEventos;
        consulta.Executar();
    }
    return true;
}

} // namespace qvfiscal
