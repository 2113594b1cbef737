#pragma once
// The event service's tests: the fake tax authority with its event service,
// and an NF-e component signing with the test certificate, saving event
// records and holding the authority's schemas.
#include "tests/fiscal/services/EventoTestSupport.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/XmlSignatureCheck.h"

#include <memory>
#include <string>

namespace qvtest {

FakeEventService& AcrescentaServicoDeEventos(FakeSefaz& fake);

// The authority's schemas, and a schema that takes any details for the
// event types its package has none for.
void InstalaSchemasDeEvento(const std::filesystem::path& pasta);

// Signing with the test certificate, the event schemas installed, records
// saved under <folder>/Docs/Evento.
template <class Componente = qvfiscal::TQvNFe>
std::unique_ptr<NFeTestComponentDe<Componente>> ComponenteDeEventos(const TestProgramFolder& folder,
                                                                    const std::string& servicesIni)
{
    auto c = std::make_unique<NFeTestComponentDe<Componente>>(folder, servicesIni);
    c->usarCertificadoDeTeste();
    InstalaSchemasDeEvento(folder / "Schemas");
    c->nfe.Configuracoes().Arquivos().SalvarEvento = true;
    c->nfe.Configuracoes().Arquivos().PathEvento = (folder / "Docs" / "Evento").string();
    return c;
}

} // namespace qvtest
