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
    int status = 0;
    try {
        FMotor.Execute(DataResp);
        status = FMotor.HttpResultCode();
    } catch (...) {
        FInternalErrorCode = FMotor.InternalErrorCode();
        FHTTPResultCode = DataResp.empty() ? 0 : 200;
        throw;
    }
    FInternalErrorCode = FMotor.InternalErrorCode();
    FHTTPResultCode = DataResp.empty() ? 0 : 200;
    HeaderResp = FMotor.HeaderResp;
    if (status >= 300)
        throw EQvDFeException("Erro HTTP " + std::to_string(status) + " - " + URL);
}

} // namespace qvfiscal
