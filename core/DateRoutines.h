#pragma once
// Date routines on the short date "dd/mm/yyyy" and the time "hh:mm[:ss]".
// "Today" comes from Clock.
#include "fiscal/base/DateTime.h"

#include <QDate>
#include <QString>
#include <QTime>

bool EhAnoBissexto(int ano);
// Days of a month (0 for a month outside 1-12).
int DiasDoMes(int ano, int mes);
// First and last day of the current month as short dates ("01/02/2024", "29/02/2024").
QString PrimeiroDiaDoMes();
QString UltimoDiaDoMes();
// The text converts as a short date / as a time.
bool DataValida(const QString& texto);
bool HoraValida(const QString& texto);
// Day from characters 1-2, month 4-5, year 7-10 of the date text; hour 1-2
// and minute 4-5 of the time text. Raises EQvException when they are not a
// valid date and time.
qvfiscal::TDateTime TextoParaDataHora(const QString& data, const QString& hora);
// "Domingo" ... "Sábado" for a short date; empty when it is not a date.
QString DiaDaSemana(const QString& data);

// The short date of a day ("dd/mm/yyyy") and the reading of one: d/m/y with
// one or two figures for day and month, a year of 1 to 4 figures (two-figure
// years fall within 50 years of today) or no year (this year).
QString FormataDataCurta(const QDate& dia);
QDate TextoParaData(const QString& texto);
// "hh:mm", "hh:mm:ss" or "hh:mm:ss.zzz"; invalid QTime otherwise.
QTime TextoParaHora(const QString& texto);

// A date's or time's figures written in place, zero-padded to `width` (a
// sale writes several, and Qt's formats are read anew at every call); returns
// the place after them.
QChar* EscreveAlgarismos(QChar* out, int value, int width);
// A valid day whose year Qt's "yyyy" writes in four figures (1000-9999), as
// EscreveAlgarismos(…, 4) does.
bool AnoDeQuatroAlgarismos(const QDate& dia);
