#pragma once
// The registry's place in the program, filled at start-up: the client
// pickers of the shared lookups (Tfrmbuscacli, Tfrmconscli), the registry
// and the account screen of the utilities menu, the client card, the
// titles settlement of a scanned title and the delivery address picker
// (ClientServices), the account screen's payment, the delivery
// confirmation, the inquiry's redoing of a sale, and on the sales window the
// client button and the registry's shortcut.
class QWidget;

void InstalarClientes();
// Ctrl+Shift+C on the sales window opens the client registry (right 200);
// the window's own client button picks the sale's client.
void LigarClientesNaJanela(QWidget& janela);
// The registry from a menu: right 200, then the client search in
// maintenance mode ordered by name.
void AbrirCadastroClientes();
