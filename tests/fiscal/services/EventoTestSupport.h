#pragma once
// Events for the tests of the event documents, the answer reader and the
// event service: valid keys, a filled event of every type and the fixed
// time-zone rule the documents are compared under.
#include "fiscal/base/AccessKey.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/services/EventoClass.h"

#include <string>

namespace qvtest {

inline constexpr const char* kCNPJEmitente = "11222333000181";
inline constexpr const char* kCNPJDestinatario = "11444777000161";
inline constexpr const char* kCPF = "11144477735";

// A valid key of state `uf`, model 55 or 65, series and number given.
inline std::string ChaveTeste(int uf = 35, int modelo = 55, int numero = 123, int serie = 1,
                              const std::string& emitente = kCNPJEmitente)
{
    return qvfiscal::CompoeChaveAcesso(uf, qvfiscal::EncodeDate(2024, 5, 10), emitente, serie, numero, 1, 12345678,
                                       modelo);
}

inline qvfiscal::TDateTime MomentoTeste() { return qvfiscal::EncodeDateTime({2024, 5, 10, 10, 20, 30, 0}); }

// The documents are written with the states' legal zones (May 2024: no
// daylight saving anywhere); the machine's zone is put back afterwards.
class FusoDosEstados {
public:
    FusoDosEstados()
    {
        antes_.Assign(qvfiscal::TimeZoneConfGlobal());
        qvfiscal::TimeZoneConfGlobal().SetModoDeteccao(qvfiscal::TTimeZoneModoDeteccao::tzLeg);
    }
    ~FusoDosEstados() { qvfiscal::TimeZoneConfGlobal().Assign(antes_); }

private:
    qvfiscal::TQvTimeZoneConf antes_;
};

// An event of the type about the key, sequence 1, with the details a real
// event of that type carries.
// An event as "path=value" lines (the event's own fields, then its details
// as the model text gives them), for comparisons that show what differs.
std::string TextoDoEvento(const qvfiscal::TInfEvento& ev);

qvfiscal::TInfEvento EventoPreenchido(qvfiscal::TQvTipoEvento tipo, const std::string& chave = ChaveTeste());

} // namespace qvtest
