// The component's calls on its notes: sending them for authorization and
// the protocol query of a key or of every loaded note.
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

namespace {

// Also written as a literal 50 in Enviar's error text; change both together.
constexpr int kMaximoNotasPorLote = 50;

} // namespace

bool TQvNFe::Enviar(std::int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
}

// Clears the earlier answers before the checks, so a batch refused here does not leave the
// previous batch's result behind.
bool TQvNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    WebServices().Enviar().Clear();
    WebServices().Retorno().Clear();
    TNotasFiscais& notas = NotasFiscais();
    if (notas.Count() == 0) {
        GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
        return false;
    }
    if (notas.Count() > kMaximoNotasPorLote) {
        GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: "
                       + std::to_string(notas.Count()));
        return false;
    }
    // Signing comes before validation so that the schema check sees the note with its signature.
    notas.Assinar();
    notas.Validar();
    const bool resultado = WebServices().Envia(ALote, Sincrono, Zipado);
    // Printing looks at each note and not at resultado, so in a batch with mixed results the
    // confirmed notes are still printed.
    if (Imprimir && DANFE())
        for (int i = 0; i < notas.Count(); ++i)
            if (notas[i].Confirmada())
                notas[i].Imprimir();
    return resultado;
}

// A given key takes precedence and empties the list of loaded notes; without one, every loaded
// note is queried in turn.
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
        // The same query object serves all the notes, so after the loop it reflects the last one.
        consulta.SetNFeChave(notas[i].NumID());
        consulta.ExtrairEventos = AExtrairEventos;
        consulta.Executar();
    }
    return true;
}

} // namespace qvfiscal
