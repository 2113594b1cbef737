#include "fiscal/base/DFeHttpIndy.h"

#include "fiscal/base/QvException.h"

namespace qvfiscal {

TDFeHttpIndy::TDFeHttpIndy(FonteConfig fonte) : TDFeHttpWinHttp(std::move(fonte), true) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpIndy::CriarNovo() const { return std::make_unique<TDFeHttpIndy>(Fonte()); }

void TDFeHttpIndy::ConfigConnection()
{
    TDFeHttpWinHttp::ConfigConnection();
    FMotor.HeaderReq.clear();
    FMotor.Charsets.clear();
}

void TDFeHttpIndy::Execute()
{
    ConfigConnection();
    try {
        FMotor.Execute(DataResp);
    } catch (...) {
        FInternalErrorCode = FMotor.InternalErrorCode();
        FHTTPResultCode = DataResp.empty() ? 0 : 200;
        throw;
    }
    const int status = FMotor.HttpResultCode();
    FInternalErrorCode = FMotor.InternalErrorCode();
    // A body that came tells 200, but an error status is kept as the server
    // gave it: it says whether the service is not at that address (4xx) or
    // the server failed (5xx), and the caller tells the two apart.
    FHTTPResultCode = status >= 300 ? status : DataResp.empty() ? 0 : 200;
    HeaderResp = FMotor.HeaderResp;
    if (status >= 300)
        throw EQvDFeException("Erro HTTP " + std::to_string(status) + " - " + URL);
}

} // namespace qvfiscal
