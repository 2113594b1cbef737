#pragma once
// Qt dates and times to model dates (days since 1899-12-30, fiscal/base) and back.
#include "fiscal/base/DateTime.h"

#include <QDate>
#include <QDateTime>

// A Qt date and time to a model date and back (0 = not set <-> invalid).
qvfiscal::TDateTime ToModelDate(const QDateTime& moment);
qvfiscal::TDateTime ToModelDate(const QDate& day);
QDateTime FromModelDate(qvfiscal::TDateTime value);
