/*
 * Sorts a failed exchange by what the address and the HTTP status alone can tell. An address is
 * cut down to its host, which also serves to spot placeholders, and a status becomes a cause with
 * a message for the operator.
 */
#include "fiscal/base/FalhaDeConexao.h"

#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

std::string HostDoEndereco(const std::string& url)
{
    std::string resto = url;
    if (const size_t p = resto.find("://"); p != std::string::npos)
        resto = resto.substr(p + 3);
    resto = resto.substr(0, resto.find_first_of("/?#"));
    // The path is already gone, so an "@" inside it cannot pass for the end of the user part.
    if (const size_t arroba = resto.rfind('@'); arroba != std::string::npos)
        resto = resto.substr(arroba + 1);
    // An IPv6 literal has colons of its own, so it must leave before the port is cut: "[::1]:443"
    // gives "[::1]".
    if (!resto.empty() && resto[0] == '[')
        return resto.substr(0, resto.find(']') + 1);
    return LowerAscii(resto.substr(0, resto.find(':')));
}

bool EnderecoNaoInstalado(const std::string& url)
{
    const std::string host = HostDoEndereco(Trim(url));
    const std::string sufixo = ".invalid";
    return host == "invalid"
           || (host.size() > sufixo.size() && host.compare(host.size() - sufixo.size(), sufixo.size(), sufixo) == 0);
}

FalhaDeConexao FalhaDoStatusHttp(int status, const std::string& host)
{
    if (status >= 200 && status < 300)
        return {};
    const std::string codigo = "HTTP " + std::to_string(status);
    // A redirection that was not followed: the service moved elsewhere.
    if (status >= 300 && status < 400)
        return {NaturezaDaFalha::Configuracao,
                "o servidor " + host + " respondeu " + codigo + ": o serviço mudou de endereço"};
    // 408 and 429 ask for a later try; the rest of the family say the
    // request will never be taken as it is.
    if (status >= 400 && status < 500 && status != 408 && status != 429)
        return {NaturezaDaFalha::Configuracao, "o servidor " + host + " respondeu " + codigo
                                                   + ": o serviço não está nesse endereço ou recusou o acesso"};
    // The remainder lands here: 408, 429, 5xx and also values outside the ranges above, such as 0.
    return {NaturezaDaFalha::Indisponibilidade, "o servidor " + host + " respondeu " + codigo};
}

} // namespace qvfiscal
