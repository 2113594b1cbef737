#include "fiscal/services/WebServices.h"

#include "fiscal/services/NFeStatusServico.h"

namespace qvfiscal {

TWebServices::TWebServices(TQvNFe* AOwner) : FQvNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner))
{
}

TWebServices::~TWebServices()
{
    // Freed in the order they were created.
    FStatusServico.reset();
}

} // namespace qvfiscal
