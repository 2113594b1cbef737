#pragma once
// Texts both DANFCe layouts compose the same way from a note.
#include "fiscal/nfe/NFe.h"

#include <QStringList>

#include <string>

namespace qvfiscal::danfce {

// The note's number: nine numerals, zero-padded, when `formatar`.
std::string NumeroNota(const TNFe& nfe, bool formatar);
// The consumer's trimmed street, number, complement, district and
// municipality joined by single blanks.
std::string EnderecoConsumidor(const TDest& dest);
// The contributor's notes: with `infContr` one line per obsCont entry
// ("xCampo: xTexto"), then infCpl, then the delivery place ("INFORMAÇÕES
// SOBRE A ENTREGA", its name, its address); the notes' line-break mark
// `quebra` starts a new line.
QStringList LinhasObservacoes(const TNFe& nfe, bool infContr, const std::string& quebra);
// A fiscal text with the notes' line-break mark turned into line breaks.
QString ComQuebras(const std::string& texto, const std::string& quebra);

} // namespace qvfiscal::danfce
