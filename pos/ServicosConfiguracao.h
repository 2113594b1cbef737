#pragma once
// What the sales screen opens of the settings window, through a hook the
// settings subsystem installs at start-up.
#include "pos/GanchosDoPdv.h"

// Key 8 of the utilities menu ("Configurações e utilitários"): the settings
// window (installed by the settings subsystem, which checks right 800
// itself), then the sales screen's title follows `path.NFCE_Fiscal_NaoFiscal`.
void AbrirConfiguracoes();

// The sales screen's caption from `path.NFCE_Fiscal_NaoFiscal` (nothing
// without a sales screen).
void RetitularTelaDeVendas();
