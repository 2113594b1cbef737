#pragma once

#include "core/AbntRounding.h"
#include "core/LookupTables.h"
#include "core/Vocabulary.h"

#include <QString>
#include <QVariant>

#include <string>

// Small readings the NF-e sources share. They come in with
// using-declarations, so the files of one batch share one definition.
namespace leituranfe {

// A value at 2 decimals (ABNT rounding).
inline double R2(double x) { return ArredondaABNT(x, 2); }

// The integer of a text: 0 when it is not a number.
inline int Inteiro(const QString& texto) { return static_cast<int>(CodigoDoTexto(texto)); }

// A flag column: false when it is null or not a flag.
inline bool Verdadeiro(const QVariant& v) { return FlagDoCampo(v).value_or(false); }

// Texts between the tables (Qt) and the fiscal engine (UTF-8).
inline std::string S(const QString& texto) { return texto.toStdString(); }
inline QString Q(const std::string& texto) { return QString::fromStdString(texto); }

} // namespace leituranfe
