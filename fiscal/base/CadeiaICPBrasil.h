#pragma once
// The public root and intermediate certificates of ICP-Brasil carried inside
// the program (data/icp-brasil/cadeia-icp-brasil.pem: the roots in force,
// pinned by their fingerprints, and the authorities of the ITI's archive,
// refreshed and checked by scripts/fetch-icp-brasil-chain.sh). The
// authorities' servers and the notes' signers chain to them; the HTTPS
// exchanges trust them beside the system's store. Empty only in a build
// whose tree lacks the file.
#include <openssl/types.h>

#include <string>

namespace qvfiscal {

// The PEM text of the chain (possibly empty).
const std::string& CadeiaICPBrasil();

// How many certificates of the chain the program carries.
int CertificadosDaCadeiaICPBrasil();

// Adds the chain's certificates to a store of trusted certificates (read
// once per process).
void AcrescentarCadeiaICPBrasil(X509_STORE* store);

} // namespace qvfiscal
