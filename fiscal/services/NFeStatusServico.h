#pragma once
// The authority's service-status query (consStatServ): cStat 107 means the
// service is running.
#include "fiscal/services/NFeWebService.h"

namespace qvfiscal {

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeStatusServico"; }
    void Clear() override;

    std::string versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TDateTime dhRecbto = 0;
    int TMed = 0;
    TDateTime dhRetorno = 0;
    std::string xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string TextoDeFalha(const std::exception& E) override;
};

// The SVRS virtual authority answers in its own clock; when the address is
// of SVRS (its host name in the URL), the answer differs from the local clock
// by more than 50 whole minutes and the state is not in daylight-saving time
// at the answer's moment, the answer's time is taken one hour back.
TDateTime CorrigirHorarioSVRS(const std::string& URL, TDateTime dhRecbto, TDateTime agora, int cUF);

// Host name of the SVRS virtual authority in its service addresses.
inline constexpr const char* kHostSVRS = "svrs.rs.gov.br";

} // namespace qvfiscal
