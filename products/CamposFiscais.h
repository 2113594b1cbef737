#pragma once
// The NCM and CEST buttons shared by the product editor and the NCM edit,
// and the origin list the product editor and the NF-e item form show.
#include <QString>
#include <QStringList>

class QLineEdit;

// "?": the maker's NCM history of the barcode; a non-empty NCM or CEST of
// the choice replaces the field. Without a barcode: the beep and "Falta o
// código de barras para fazer a consulta no servidor !".
void ConsultaHistoricoNCM(const QString& barra, const QString& descricao, QLineEdit* ncm, QLineEdit* cest);

// "..." / Enter in the NCM: with an NCM typed, the CEST field takes the CEST
// of the NCM (empty when there is none); `avisa` adds the beep and "Este NCM
// não possui nenhum código CEST para vincular !" to an empty answer.
void BuscaCESTDoNCM(QLineEdit* ncm, QLineEdit* cest, bool avisa);

// The eight origins of goods, "0 - Nacional, ..." to "7 - Estrangeira - ...",
// in the order of their codes (the list index is the code).
QStringList TextosOrigemMercadoria();
