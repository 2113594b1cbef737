#pragma once
// A batch of events and its writer: GerarXml turns the events into the
// envEvento request (each event's Id rebuilt, problems recorded as alert
// lines, never raised); LerXML/LerXMLFromString append an event read back
// from a stored event document (a signed request, a batch or a
// procEventoNFe record), for reprinting.
#include "fiscal/base/QvXmlWriter.h"
#include "fiscal/services/EventoClass.h"

#include <cstdint>
#include <string>

namespace qvfiscal {

class TEventoNFe : public TQvXmlWriter {
public:
    TEventoNFe();
    ~TEventoNFe() override;

    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao; // written in every versao attribute and in verEvento
    std::string XmlEnvio; // the last document written by GerarXml

    // Always true; the alert list tells what was wrong.
    bool GerarXml() override;

    using TQvXmlWriter::ObterNomeArquivo;
    // Name (no folder) of the request file of an event type: idLote or the
    // first event's key followed by the type's suffix. Raises EventoException
    // for a type without one.
    std::string ObterNomeArquivo(TQvTipoEvento tpEvento) const;

    // Reads the file (encoding by its byte-order mark) and appends its event.
    bool LerXML(const std::string& CaminhoArquivo);
    // Appends one event built from the document, even when reading fails;
    // the result is the reader's.
    bool LerXMLFromString(const std::string& ArquivoXML);

protected:
    std::unique_ptr<TQvXmlWriterOptions> CriaOpcoes() override;

private:
    std::unique_ptr<TQvXmlNode> GerarInfEvento(TInfEventoCollectionItem& item);
    void GerarDetEvento(TQvXmlNode& det, const TInfEvento& ev);
    void GerarDetEPEC(TQvXmlNode& det, const TInfEvento& ev);
    void GerarDetPag(TQvXmlNode& det, const TDetEvento& d);
    // Tax-reform types (EventoNFeReforma.cpp); false when the type is not one.
    bool GerarDetReforma(TQvXmlNode& det, const TInfEvento& ev);
    void AlertaOcorrencias(const std::string& tag, int quantidade, int maximo);
    // Appends the field when CriaNoTipado gives one.
    void Campo(TQvXmlNode& pai, TQvTipoCampo tipo, const std::string& id, const std::string& tag, int min, int max,
               int ocorrencias, const TQvVariant& valor, const std::string& descricao = {});
};

// The date-time with the UTC offset of the state of an authority code (90 and
// 91, the national receivers, count as DF); empty for an unset moment.
std::string DataHoraEventoComFuso(TDateTime dataHora, int codigoOrgao);
std::string DataHoraEventoComFuso(TDateTime dataHora, const std::string& uf);
// The state whose zone an event's times are written in: the authority's
// (90 and 91 as DF).
std::string UFDoOrgao(int codigoOrgao);

} // namespace qvfiscal
