#pragma once
// The client of a screen's code and name fields (the account screen, the
// NFC-e manager): the code typed, or the client picker when none is.
class QLineEdit;

// True with `tblcli` on the client and its code and name in the fields;
// otherwise a beep and "Cliente não encontrado !!", both fields cleared and
// the focus on the code. `consulta`: the picker in pick mode.
bool EscolheClienteDoCampo(QLineEdit* codigo, QLineEdit* nome, bool consulta);
