// The component's event calls: sending a batch of events, correction
// letters, and the event's request text.
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

namespace {

constexpr int kMaximoEventosPorLote = 20;

} // namespace

bool TQvNFe::EnviarEvento(std::int64_t idLote)
{
    TInfEventoCollection& eventos = EventoNFe().Evento;
    if (eventos.Count() == 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    if (eventos.Count() > kMaximoEventosPorLote)
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: "
                       + std::to_string(eventos.Count()));

    TNFeEnvEvento& servico = WebServices().EnvEvento();
    servico.idLote = idLote;
    for (TInfEventoCollectionItem& item : eventos) {
        TInfEvento& ev = item.InfEvento;
        if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
        ev.tpAmb = Configuracoes().WebServices().Ambiente;
    }

    const bool resultado = servico.Executar();
    if (!resultado) GerarException(servico.Msg);
    return resultado;
}

bool TQvNFe::EnviarCartaCorrecao(std::int64_t idLote)
{
    TInfEventoCollection& eventos = EventoNFe().Evento;
    eventos.Clear();
    for (const TInfEventoCollectionItem& carta : CartaCorrecao().CCe.Evento) {
        const TInfEvento& de = carta.InfEvento;
        TInfEvento& para = eventos.New().InfEvento;
        para.id = de.id;
        para.SetcOrgao(de.cOrgao());
        para.tpAmb = de.tpAmb;
        para.CNPJ = de.CNPJ;
        para.chNFe = de.chNFe;
        para.dhEvento = de.dhEvento;
        para.tpEvento = teCCe;
        para.nSeqEvento = de.nSeqEvento;
        para.versaoEvento = de.versaoEvento;
        para.detEvento.versao = de.detEvento.versao;
        para.detEvento.descEvento = de.detEvento.descEvento;
        para.detEvento.SetxCondUso(de.detEvento.xCondUso);
        para.detEvento.xCorrecao = de.detEvento.xCorrecao;
    }
    return EnviarEvento(idLote);
}

bool TQvNFe::GravarStream(std::ostream& AStream)
{
    TEventoNFe& lote = EventoNFe();
    if (lote.XmlEnvio.empty()) lote.GerarXml();
    AStream << lote.XmlEnvio;
    return true;
}

} // namespace qvfiscal
