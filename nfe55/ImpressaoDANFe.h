#pragma once
// The DANFE of the note the NF-e component holds, through the component's
// print link, with the preview, the printer and the layout of the
// workstation's settings (`path`).

// Preview from NFe_DANFE_Mostrar_preview, printer NFe_Impressora_Padrao_Nome,
// the approximate-tax key of `sistema.ibpt_chave`, the layout of
// NFe_DANFE_Modelo (0 portrait, 1 landscape, 2 simplified; any other keeps
// the set-up's), which the note's tpImp then follows. Print errors reach the
// caller. `preview` shows it on screen whatever the workstation says.
void ImprimirDANFENFe(bool preview = false);
