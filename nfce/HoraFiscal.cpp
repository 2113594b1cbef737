/*
 * Converts between the program clock's time and a state's wall time, both ways through the
 * component's own zone setting, so that documents and books use the same zone.
 */
#include "nfce/HoraFiscal.h"

#include "core/Clock.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/services/QvNFe.h"

using namespace qvfiscal;

TDateTime AgoraNoFusoDoEstado(TQvNFe& componente, const std::string& uf)
{
    return DataHoraNoFuso(componente.Configuracoes().WebServices().TimeZoneConf, uf, Clock::nowModel());
}

TDateTime HoraLocalDoDocumento(TQvNFe& componente, const std::string& uf, TDateTime noFuso)
{
    return DataHoraLocalDoFuso(componente.Configuracoes().WebServices().TimeZoneConf, uf, noFuso);
}
