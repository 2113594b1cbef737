#include "tests/fiscal/services/EventoServicoSupport.h"

#include "fiscal/base/SchemaFolder.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SchemasOficiais.h"

#include <filesystem>

namespace qvtest {

using namespace qvfiscal;

FakeEventService& AcrescentaServicoDeEventos(FakeSefaz& fake)
{
    auto servico = std::make_unique<FakeEventService>(TlsTestCertificates::shared().caPem);
    FakeEventService& ref = *servico;
    fake.addService(std::move(servico));
    return ref;
}

void InstalaSchemasDeEvento(const std::filesystem::path& pasta)
{
    InstalarSchemasOficiais(pasta.string());
    // The event types the authority's package has no schema for take any
    // details (the interested party's is named without the leading "e").
    const std::string livre =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
        "<xs:element name=\"detEvento\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
        "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:attribute name=\"versao\" "
        "type=\"xs:string\"/></xs:complexType></xs:element></xs:schema>";
    for (std::size_t i = 0; i < QtdMembros<TSchemaNFe>(); ++i) {
        const auto s = static_cast<TSchemaNFe>(i);
        if (SchemaEventoParaTexto(s).empty())
            continue;
        const std::string arquivo = ArquivoDeSchemaDeEvento(pasta.string(), s, "NFe", "_v1.00.xsd");
        if (ArquivoNaPasta(pasta.string(), arquivo).empty())
            writeFile(pasta / arquivo, livre);
    }
    // Nor do the package's schemas of the delivery proof and of its
    // cancellation compile: they use types the package never defines.
    for (const char* quebrado : {"e110130_v1.00.xsd", "e110131_v1.00.xsd"})
        writeFile(pasta / quebrado, livre);
}

} // namespace qvtest
