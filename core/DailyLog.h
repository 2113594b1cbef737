#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The daily log (qvd_log/log_yyyymmdd.txt of the program folder) and the
// line-append primitive it shares with the SQL journals. Files that people
// read keep the Windows code page: Windows-1252 text with CR LF line ends.

// Appends `linha` and CR LF to `arquivo` (created when missing, readable by
// the owner only); the file is opened and closed on every call. Throws
// EInOutError when it cannot be written (the folder is not created here).
void AcrescentaLinha(const QString& linha, const QString& arquivo);
// The same for several lines, written with one open and one write.
void AcrescentaLinhas(const QStringList& linhas, const QString& arquivo);
// The same for text whose lines already end with CR LF.
void AcrescentaTexto(const QString& texto, const QString& arquivo);

// Appends one event line to today's log:
// "dd-mm-yyyy hh:mm:ss:<computer>:<texto>:<user of the last authorization>";
// line breaks inside the text become " | ".
void GravaLogDiario(const QString& texto);
// Several events of one moment, in their order, with one write.
void GravaLogDiario(const QStringList& textos);

// Appends a statement to a journal: <program folder>/temp/<arquivo>.
void GravaLinhaTemp(const QString& linha, const QString& arquivo);
void GravaLinhasTemp(const QStringList& linhas, const QString& arquivo);
// Lines that already end with CR LF.
void GravaTextoTemp(const QString& texto, const QString& arquivo);
// The same as a journal's first write: the file starts with them (emptied
// when one of that name is there).
void IniciaTextoTemp(const QString& texto, const QString& arquivo);

class DailyLog {
public:
    // The log's file for a day: <program folder>/qvd_log/log_yyyymmdd.txt.
    static QString fileFor(const QDate& day);
    // One log line (without its line end).
    static QString line(const QDateTime& when, const QString& computer, const QString& texto, const QString& user);
    // Who authorised the last guarded operation (the sales screen fills it
    // once it exists; empty until then).
    static void setUserNameSource(std::function<QString()> source);
    static QString userName();
};
