#pragma once
// Installs the NF-e editor and its item form at start-up as the screens the
// NF-e routines open (nfe55/TelasNFe.h). The operation-model picker is installed by the
// start-up block as the settings' and the routines' picker.
void InstalarTelasNFe();
