#pragma once
// Installs the printing subsystem at start-up: the sales screen's terminal
// state as the documents' economy mode and operator, the missing-printer message
// box, the production-printer picker of the shared lookups, the line
// printer of the production guides, the receipt-printer routines that the
// NFC-e printing reaches through core and the services of the sales screen.
void InstalarImpressao();
