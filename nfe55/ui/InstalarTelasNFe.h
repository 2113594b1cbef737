#pragma once
// Installs the NF-e editor, its item form and the NF-e manager at start-up
// as the screens the NF-e routines open (nfe55/TelasNFe.h), and the voiding
// dialog as the NFC-e manager's, and the DANFE print as the purchases'. The operation-model picker is installed by the
// start-up block as the settings' and the routines' picker.
void InstalarTelasNFe();
