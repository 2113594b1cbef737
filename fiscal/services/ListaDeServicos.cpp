/*
 * Examines a services list, which is INI text, in two ways: by comparing its date with another
 * list's, and by looking up the services that a state needs. The lookup loads the text into a
 * temporary TQvDFe and asks that component for each address instead of reading the keys here. It
 * stops at the first problem and returns it as a message.
 */
#include "fiscal/services/ListaDeServicos.h"

#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/IniFile.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/TextUtils.h"

#include <sstream>
#include <vector>

namespace qvfiscal {

namespace {

// The services each note of a model needs, at the layout's versions.
const char* const kServicosNFe[] = {"NfeStatusServico",     "NfeAutorizacao",  "NfeRetAutorizacao",
                                    "NfeConsultaProtocolo", "NfeInutilizacao", "RecepcaoEvento"};
const char* const kServicosNFCe[] = {"NfeStatusServico", "NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo",
                                     "NfeInutilizacao",  "RecepcaoEvento", "URL-QRCode",        "URL-ConsultaNFCe"};

} // namespace

std::vector<std::string> LinhasDaListaDeServicos(const std::string& texto)
{
    std::vector<std::string> out;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

std::string DataDaListaDeServicos(const std::string& texto)
{
    TIniFile ini;
    ini.SetText(texto);
    return Trim(ini.ReadString("Lista", "Data", ""));
}

// An installed "2024-05-01" gives way to "2024-11-30"; equal dates do not supersede.
bool ListaSuperadaPelaDoPrograma(const std::string& instalada, const std::string& doPrograma)
{
    const std::string a = DataDaListaDeServicos(instalada);
    const std::string b = DataDaListaDeServicos(doPrograma);
    // yyyy-mm-dd: the text order is the dates' order.
    return !a.empty() && !b.empty() && a < b;
}

std::string ProblemaDaListaDeServicos(const std::string& texto, const std::string& uf)
{
    TQvDFe dfe;
    dfe.Configuracoes().WebServices().SetParams(LinhasDaListaDeServicos(texto));
    for (const std::string modelo : {"NFe", "NFCe"})
        for (const TQvTipoAmbiente amb : {taProducao, taHomologacao}) {
            // Used only in the messages, for example "NFe_SP_P"; the lookup gets model, state and
            // environment separately.
            const std::string secao = modelo + "_" + uf + (amb == taProducao ? "_P" : "_H");
            const bool nfe = modelo == "NFe";
            for (const char* servico :
                 nfe ? std::vector<const char*>(std::begin(kServicosNFe), std::end(kServicosNFe))
                     : std::vector<const char*>(std::begin(kServicosNFCe), std::end(kServicosNFCe))) {
                // The test is "starts with URL-": URL-QRCode is looked up at 2.00, NfeAutorizacao
                // at 4.00. Both variables are declared inside the loop, so no lookup sees the
                // version or address left by the one before.
                double versao = std::string(servico).rfind("URL-", 0) == 0 ? 2.00 : 4.00;
                std::string url;
                try {
                    dfe.LerServicoDeParams(modelo, uf, amb, servico, versao, url);
                } catch (const std::exception& e) {
                    // A lookup that raises counts as a problem of that service, so the caller gets
                    // a message instead of an exception.
                    return secao + " " + servico + ": " + e.what();
                }
                if (Trim(url).empty())
                    return secao + " " + servico + ": sem endereço";
                if (EnderecoNaoInstalado(url))
                    return secao + " " + servico + ": endereço de marcador (" + url + ")";
            }
        }
    return {};
}

} // namespace qvfiscal
