#pragma once
// The 17 PIX providers of `path.pix_psp_atual` (0 Shipay ... 16 Banrisul)
// and how each one's settings columns become a provider. Those whose
// credentials fit the published PIX API (client id and secret, client
// certificate) run on ProvedorPixApi at the address of their `_URL` column;
// Shipay, PIX PDV, Matera, Mercado Pago and Gate2All speak protocols of
// their own and are reported unavailable.
#include "platform/pix/PixProvider.h"

#include <QString>

#include <functional>
#include <memory>

struct ConfiguracaoPixApi;

struct ProvedorPix {
    int codigo; // pix_psp_atual
    const char* nome; // as the settings list shows it
    const char* prefixo; // of the settings columns ("Pix_PSPBB_")
    bool api; // runs on the published PIX API
    // Columns of the published API's settings (empty: none).
    const char* chave;
    const char* clientId;
    const char* clientSecret;
    const char* devKey;
    const char* arquivoPfx;
    const char* senhaPfx;
    const char* arquivoCertificado;
    const char* arquivoChavePrivada;
    const char* certificadoRaiz;
};

// The provider of a code; null outside 0..16.
const ProvedorPix* ProvedorPixDoCodigo(int codigo);

// A column's text of the settings row (secrets already revealed).
using LeitorColunas = std::function<QString(const QString& coluna)>;

// The provider's API settings from the row (addresses, credentials,
// certificate files; not the component-wide time-out and proxy).
ConfiguracaoPixApi ConfiguracaoDoProvedor(const ProvedorPix& p, const LeitorColunas& coluna);
// The provider's receiving key ("Chave PIX"); empty for those without one.
QString ChavePixDoProvedor(const ProvedorPix& p, const LeitorColunas& coluna);
