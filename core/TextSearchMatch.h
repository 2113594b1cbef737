#pragma once
// The textsearch rule (SqlDialect::textSearchMatches) with the words already
// read into their terms, for a caller that asks it of many texts.
#include "core/SqlDialect.h"

#include <QList>
#include <QString>
#include <QLatin1StringView>
#include <QStringView>

bool TextSearchMatches(const QList<SqlDialect::TextSearchTerm>& wanted, QStringView text);
// The same of a text of ASCII characters only.
bool TextSearchMatches(const QList<SqlDialect::TextSearchTerm>& wanted, QLatin1StringView ascii);
