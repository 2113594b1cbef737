#pragma once
// The one reader of typed values out of XML text, shared by the DOM reader
// (TQvXmlReader) and the tag-text reader (TLeitor). They differ only in where
// the text comes from, which the reader takes as a parameter.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"

#include <optional>
#include <string>

namespace qvfiscal {

enum class OrigemDoTexto {
    // A parsed node's text: entities already decoded, dates read by format
    // mask, the seconds of a time may be missing; every kind is read.
    NoDoDocumento,
    // The raw text between two tags: entities still encoded, dates read by
    // fixed positions, every part of a date or time required; original
    // texts, numeric texts, US dates and Booleans are not read.
    TextoDaTag,
};

// The text (already trimmed) converted by the field kind; an empty date or
// time gives 0. nullopt for a kind that origin does not read. Date and time
// parts that do not convert raise EQvConvertError.
std::optional<TQvVariant> LeValorTipado(const std::string& texto, TQvTipoCampo tipo, OrigemDoTexto origem,
                                        bool floatIsInt);

// A decimal text: with implied places (integers, floatIsInt) or with "." or
// "," as separator; 0 when it is not a number.
double LeDecimal(const std::string& texto, int casas, bool floatIsInt);

} // namespace qvfiscal
