#pragma once
// What the sales screen offers the settings window and what it opens of it,
// through hooks the later subsystems install at start-up.
#include <functional>

// CriarCamposEtiqueta: seeds the label data fields of `etiq2` that are
// missing (the labels subsystem installs it; nothing happens without it).
void CriarCamposEtiqueta();
void DefinirCriarCamposEtiqueta(std::function<void()> criar);

// Key 8 of the utilities menu ("Configurações e utilitários"): the settings
// window (installed by the settings subsystem, which checks right 800
// itself), then the sales screen's title follows `path.NFCE_Fiscal_NaoFiscal`.
void AbrirConfiguracoes();
void DefinirJanelaConfiguracoes(std::function<void()> abrir);

// The sales screen's caption from `path.NFCE_Fiscal_NaoFiscal` (nothing
// without a sales screen).
void RetitularTelaDeVendas();
