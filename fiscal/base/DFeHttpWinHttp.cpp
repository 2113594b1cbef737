/*
 * Runs a request through the engine in the WinINet or WinHTTP profile picked at construction.
 * Execute refills the engine through the virtual ConfigConnection, so a derived class can change
 * the setup, and it relies on the engine throwing when a request fails.
 */
#include "fiscal/base/DFeHttpWinHttp.h"

namespace qvfiscal {

TDFeHttpWinHttp::TDFeHttpWinHttp(FonteConfig fonte, bool winINet)
    : TDFeSSLHttpClass(std::move(fonte)), FMotor(winINet ? HttpEngineProfile::WinINet : HttpEngineProfile::WinHTTP),
      FWinINet(winINet)
{}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::CriarNovo() const
{
    return std::make_unique<TDFeHttpWinHttp>(Fonte(), FWinINet);
}

void TDFeHttpWinHttp::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    FMotor.Clear();
    AplicarConfigNoMotor(Config(), FMotor);
    FMotor.SetURL(URL);
    FMotor.Method = Method;
    FMotor.MimeType = MimeType;
    FMotor.SOAPAction = SoapAction;
    // Appended, so headers already in the engine's list are kept.
    FMotor.HeaderReq.insert(FMotor.HeaderReq.end(), HeaderReq.begin(), HeaderReq.end());
    if (!DataReq.empty())
        FMotor.Data = DataReq;
}

void TDFeHttpWinHttp::Execute()
{
    ConfigConnection();
    try {
        FMotor.Execute(DataResp);
    } catch (...) {
        // Copied before rethrowing, because LastErrorDesc translates FInternalErrorCode and would
        // otherwise describe an earlier request.
        FHTTPResultCode = FMotor.HttpResultCode();
        FInternalErrorCode = FMotor.InternalErrorCode();
        throw;
    }
    FHTTPResultCode = FMotor.HttpResultCode();
    FInternalErrorCode = FMotor.InternalErrorCode();
    HeaderResp = FMotor.HeaderResp;
}

void TDFeHttpWinHttp::Abortar() { FMotor.Abortar(); }

std::string TDFeHttpWinHttp::LastErrorDesc() const { return CurlHttpEngine::GetWinInetError(FInternalErrorCode); }

} // namespace qvfiscal
