#include "tests/fiscal/services/EventoServicoSupport.h"

#include "fiscal/nfe/ConversaoNFe.h"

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
    namespace fs = std::filesystem;
    fs::create_directories(pasta);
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
        for (const std::string& modelo :
             s == schEnvEPEC ? std::vector<std::string>{"NFe", "NFCe"} : std::vector<std::string>{""})
            writeFile(pasta / (nome + modelo + "_v1.00.xsd"), livre);
    }
    for (const auto& e : fs::directory_iterator(sourceDir() / "tests/fiscal/services/schemas"))
        fs::copy_file(e.path(), pasta / e.path().filename(), fs::copy_options::overwrite_existing);
}

} // namespace qvtest
