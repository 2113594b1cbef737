#pragma once
// The set-up of the fiscal data module's two NF-e components before each
// fiscal operation: the shop's settings ("confnf.xml" through `tblconf_nf`,
// the rows `path`, `confignf` and `sistema`) copied into `nfce` (model 65)
// or `nfe` (model 55). Each call empties the component's note collection
// first. The certificate is loaded last but one; a failure (a wrong
// password, no such certificate) and a transmission number that is not a
// whole number raise, leaving what was applied up to then.
#include "fiscal/base/DFeSSLTypes.h"

#include <QString>

void ConfigurarNFCe();
void ConfigurarNFe();

// The TLS item of the settings' list ("LT_all", "LT_SSLv2", "LT_SSLv3",
// "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2", "LT_TLSv1_3") as the
// engine's type; -1 and anything outside the list are LT_all.
qvfiscal::TSSLType TipoSSLDoItem(int item);

// The edition title the print-outs carry in their footers.
inline constexpr const char* kTituloEdicao = "Quorvel";

// A file name of a setting as a path: a backslash read as "/", a relative name
// taken in the program folder.
QString ArquivoNaPastaDoPrograma(QString nome);
