#pragma once
// The set of tax-authority services of one NF-e component. Each service
// object lives as long as the component and serves one call at a time; they
// are created in this order and freed in the same order.
#include <memory>

namespace qvfiscal {

class TQvNFe;
class TNFeStatusServico;

class TWebServices {
public:
    explicit TWebServices(TQvNFe* AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TQvNFe* QvNFe() const { return FQvNFe; }
    TNFeStatusServico& StatusServico() { return *FStatusServico; }

private:
    TQvNFe* FQvNFe;
    std::unique_ptr<TNFeStatusServico> FStatusServico;
};

} // namespace qvfiscal
