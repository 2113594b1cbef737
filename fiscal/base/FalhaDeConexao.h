#pragma once
// What a failed exchange with a server says of its cause: a fault of the
// configuration (an address that names no server, a certificate that either
// side refuses) or the server out of reach (no route, no answer in time, a
// server that fails). Retries and offline contingency are only for the
// second; the first is told to the operator with the server and the cause.
#include <string>

namespace qvfiscal {

enum class NaturezaDaFalha { Nenhuma, Configuracao, Indisponibilidade };

struct FalhaDeConexao {
    NaturezaDaFalha natureza = NaturezaDaFalha::Nenhuma;
    std::string causa; // for the operator: "o certificado do servidor ... não é de uma autoridade confiável"
    bool deConfiguracao() const { return natureza == NaturezaDaFalha::Configuracao; }
};

// The host of the placeholder addresses a list carries where no address was
// installed (".invalid" is never a real name).
bool EnderecoNaoInstalado(const std::string& url);

// The host of an address ("https://nfe.sefaz.sp.gov.br/ws/x" → "nfe.sefaz.sp.gov.br").
std::string HostDoEndereco(const std::string& url);

// The cause of an HTTP status the server answered instead of the service's
// answer: the service is not at that address (3xx not followed, 4xx:
// configuration) or the server failed (5xx, 408, 429: out of reach);
// Nenhuma for 2xx.
FalhaDeConexao FalhaDoStatusHttp(int status, const std::string& host);

} // namespace qvfiscal
