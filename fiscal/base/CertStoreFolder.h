#pragma once
// The certificate store of this system: a folder of PKCS#12 files (".pfx"
// or ".p12", any letter case). A file is listed when it opens with the
// password given (or with no password). Smart cards and tokens are not
// stores here.
#include "fiscal/base/DadosCertificado.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvfiscal {

class CertStoreFolder {
public:
    struct Entrada {
        std::filesystem::path arquivo;
        TDadosCertificado dados;
    };

    explicit CertStoreFolder(std::filesystem::path pasta) : pasta_(std::move(pasta)) {}

    const std::filesystem::path& Pasta() const { return pasta_; }
    bool Existe() const;
    // Every certificate that opens, in file-name order.
    std::vector<Entrada> Ler(std::string_view senha) const;
    // The first certificate whose serial (upper-case hexadecimal) is equal.
    std::optional<Entrada> PorNumeroSerie(const std::string& serie, std::string_view senha) const;

private:
    std::filesystem::path pasta_;
};

} // namespace qvfiscal
