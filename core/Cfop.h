#pragma once
// The CFOP as the operator types and reads it (four figures, "5102") and as
// the sale rows and settings keep it (the three figures after the
// operation's leading figure, "102": the NFC-e builder puts "5" in front,
// the NF-e builder the figure of the note's direction and state). A typed
// code is never cut short silently: it is refused with its reason.
#include <QString>

#include <optional>

// "5" + a kept three-figure code; any other text as it is.
QString CfopParaExibir(const QString& guardado);

// The typed code as kept: empty stays empty (the settings' default then
// applies); otherwise it must be four figures, a sale inside the state
// (leading 5) and, when the shop's CFOP table (`cfop`) holds codes, one of
// them. A refusal leaves `motivo` with the notice to show.
std::optional<QString> CfopParaGuardar(const QString& digitado, QString& motivo);
