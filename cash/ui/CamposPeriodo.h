#pragma once
// The filter fields the period tabs of the reports screen share: a date
// edit with its mask, the client and product codes (a typed code goes into
// the statements as a bound integer; anything but figures is refused with a
// notice) with the client lookup and the two searches.
#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace camposPeriodo {

// The period's dates are the kit's ui::dateField.

// The pair corrected (componentes::corrigirPeriodo) whenever either edit
// is left.
void ligarCorrecao(QLineEdit* inicio, QLineEdit* fim);

// The code typed in `campo`: none when empty; a text that is not a number
// is refused (beep, notice, cleared and focused) and counts as none.
std::optional<int> codigo(QLineEdit* campo, bool* recusado = nullptr);

// ENTER in the client code: with a code the client is looked up
// (`LocalizaCliente`), without one the client search runs in consultation
// mode; found: code and name filled; not found: beep, "Cliente não
// encontrado !!", code cleared and focused.
void buscarCliente(QLineEdit* codigo, QLineEdit* nome);
// "..." beside the client: the search; none chosen clears both.
void escolherCliente(QLineEdit* codigo, QLineEdit* nome);
// "..." (or ENTER) beside the product: "Pesquisa em produtos"; the product
// chosen fills code and description, none clears both.
void escolherProduto(QLineEdit* codigo, QLineEdit* descricao);

// The double quote is never typed into the edit (ENTER and ESC are the
// screen's keys).
void semTeclasEspeciais(QLineEdit* campo);

} // namespace camposPeriodo
