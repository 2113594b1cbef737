#pragma once
// The services list in force for the shop (the program's own, or a newer one
// installed in the program folder), its installation from a file, and the
// status query that checks it at start-up and after the settings are saved.
#include "fiscal/nfe/ConversaoNFe.h"

#include <QString>

// "Lista de serviços da SEFAZ de 16/12/2026 (a do programa)", or "(instalada
// na pasta do programa)", or "sem data" for a list that carries none.
QString DescricaoDaListaDeServicos();

// Installs `arquivo` as the program folder's list (QvNFeServicos.ini) when it
// serves the shop's state in both environments; the NF-e components read it
// at once. Empty on success, else why it was refused (nothing changed).
QString InstalarListaDeServicos(const QString& arquivo);

// The state's NFC-e consultation address for QR-code version `versao` (2 or
// 3) in production or homologation, from the list in force; empty when none.
QString EnderecoDeConsultaNFCe(int versao, bool producao);

// What makes every call of a service of the NFC-e component fail before it
// is tried, found without the network: no address for it in the services
// list (or only the placeholder of a list not installed), or the shop's
// certificate past its date. The operator's text; empty when none.
QString ConfiguracaoImpedeEnvio(qvfiscal::TLayOut servico);

// One status query of the shop's NFC-e authority. A fault of the
// configuration (the list not installed, a certificate refused, the shop's
// certificate expired) is shown to the operator with the service and the
// cause; an outage or another status only goes to the daily log (without
// the Internet only what can be told without it is checked). Nothing is
// asked without a certificate set. Returns what was shown (empty if nothing).
QString VerificarServicosDaSefaz();
