#include "tests/fiscal/services/EventoServicoSupport.h"

#include "fiscal/nfe/ConversaoNFe.h"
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
    // details.
    const std::string livre =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
        "<xs:element name=\"detEvento\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
        "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:attribute name=\"versao\" "
        "type=\"xs:string\"/></xs:complexType></xs:element></xs:schema>";
    for (std::size_t i = 0; i < QtdMembros<TSchemaNFe>(); ++i) {
        const auto s = static_cast<TSchemaNFe>(i);
        const std::string nome = SchemaEventoParaTexto(s);
        if (nome.empty())
            continue;
        std::vector<std::string> arquivos{nome + "_v1.00.xsd"};
        // The SP NFC-e EPEC has a layout of its own (0.01) whose details the
        // package has no schema for.
        if (s == schEnvEPEC)
            arquivos.push_back(nome + "NFCe_v0.01.xsd");
        for (const std::string& arquivo : arquivos)
            if (!std::filesystem::exists(pasta / arquivo))
                writeFile(pasta / arquivo, livre);
    }
}

} // namespace qvtest
