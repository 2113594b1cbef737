// What grids and print-outs show, from the shell. Flags are "true", "false"
// or "" (an empty field); values of a row are given as column=value, with
// "column=" for an empty field, numbers with "." or ",", and true/false.
#include "tools/qvtool/DisplayCommands.h"

#include "core/DisplayColumns.h"
#include "core/SchemaDdl.h"
#include "core/SchemaManifest.h"
#include "core/Vocabulary.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <ostream>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Reads a flag with three states. Empty or blank text gives a null QVariant, which stays distinct
// from false, as an empty field differs from a stored "no". Case and outer blanks don't matter;
// any other word is a usage error.
QVariant flag(const std::string& text)
{
    const QString t = q(text).trimmed();
    if (t.isEmpty())
        return QVariant();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw UsageError{"a flag is true, false or \"\" (empty): \"" + text + "\""};
}

// A value as a row would hold it: empty, a Boolean, a number or a text.
QVariant rowValue(const QString& text)
{
    // Nothing is trimmed here, unlike in flag: a single space is kept as text and isn't an empty
    // field.
    if (text.isEmpty())
        return QVariant();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Digits are needed on both sides of the separator, and only one separator may appear. "12,5"
    // becomes the number 12.5 and "-3" becomes -3, while ".5", "+5" and "1.234,50" stay text.
    // Digits with leading zeros also become numbers, "007" turning into 7.
    static const QRegularExpression numberText(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    if (numberText.match(text).hasMatch())
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return text;
}

// Collects the arguments from position first to the end into a row keyed by column name. With
// nothing from that position on, the row is empty.
QVariantMap rowOf(const Args& a, std::size_t first)
{
    QVariantMap row;
    for (std::size_t i = first; i < a.size(); ++i) {
        const QString arg = q(a[i]);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Catches both a missing "=" (-1) and a missing column name (0).
        if (eq <= 0)
            throw UsageError{"row values are column=value: \"" + a[i] + "\""};
        // The split is at the first "=", so "obs=a=b" stores "a=b" under obs. A column given twice
        // keeps its last value, since insert replaces the earlier one.
        row.insert(arg.left(eq), rowValue(arg.mid(eq + 1)));
    }
    return row;
}

// Gives the enumerator's own name as the output of FormatoColuna. There is no default label, so a
// compiler that warns about unhandled enumerators can point out a new format; until it is added
// here it prints "?".
const char* formatName(DisplayFormat f)
{
    switch (f) {
    case DisplayFormat::Plain: return "Plain";
    case DisplayFormat::Money: return "Money";
    case DisplayFormat::MoneyBlankIfEmpty: return "MoneyBlankIfEmpty";
    case DisplayFormat::Quantity: return "Quantity";
    case DisplayFormat::QuantityRounded5: return "QuantityRounded5";
    case DisplayFormat::Price: return "Price";
    case DisplayFormat::FiveDecimals: return "FiveDecimals";
    case DisplayFormat::Text: return "Text";
    }
    return "?";
}

} // namespace

void registerDisplayCommands(CommandRegistry& r)
{
    // The two numbers after the help text are the least and the most arguments taken. All five
    // flags are therefore required, and an empty one has to be written as "".
    addOneLineCommand(
        r, "StatusNFCe", "<inutilizado> <transmitida> <cancelada> <contingencia> <com_erro>",
        "nfce.desc_status_transmissao from the five flags (true, false or \"\")", 5, 5, [](const Args& a) {
            return StatusTransmissaoNFCe(flag(a[0]), flag(a[1]), flag(a[2]), flag(a[3]), flag(a[4])).toStdString();
        });
    addOneLineCommand(r, "StatusNFe", "<enviada> <cancelada> <inutilizada>", "nfe.status from the three flags", 3, 3,
                      [](const Args& a) { return StatusNFe(flag(a[0]), flag(a[1]), flag(a[2])).toStdString(); });
    addOneLineCommand(
        r, "StatusDFe", "<arquivada> <manifestada> <baixada>", "dfe.desc_manifestada from the three flags", 3, 3,
        [](const Args& a) { return StatusManifestacaoDFe(flag(a[0]), flag(a[1]), flag(a[2])).toStdString(); });
    addOneLineCommand(r, "TextoCodigo", "<table.column> [<code>]",
                      "text of a stored code (no code: the empty field), e.g. cupom.tipo_de_venda 3", 1, 2,
                      [](const Args& a) {
                          // The vocabulary is looked up first because the code is translated
                          // through its id; an unknown table.column stops here.
                          const Vocabulary* v = FindVocabulary(q(a[0]));
                          if (!v)
                              throw UsageError{"no vocabulary for \"" + a[0] + "\""};
                          // Leaving the code out and passing "" give the same null value.
                          // Otherwise rowValue decides the type, so "3" is looked up as a number
                          // and not as text.
                          return TextoCodigo(v->id, a.size() > 1 ? rowValue(q(a[1])) : QVariant()).toStdString();
                      });
    addOneLineCommand(r, "TextoExibicao", "<table or query> <column> [<column>=<value>...]",
                      "what a grid or print-out shows for a column of the row given", 2, 99, [](const Args& a) {
                          // The row starts at the third argument, after the table and the column.
                          // With no values given, the text is that of a column in an empty row.
                          return TextoExibicao(q(a[0]), q(a[1]), LinhaDeValores(rowOf(a, 2))).toStdString();
                      });
    addOneLineCommand(r, "FormatoColuna", "<table or query> <column>",
                      "the display format of a column (Money, Quantity, FiveDecimals, Text, Plain...)", 2, 2,
                      [](const Args& a) { return std::string(formatName(FormatoDaColuna(q(a[0]), q(a[1])))); });
    addOneLineCommand(r, "SchemaDDL", "<sqlite|postgresql> <table>",
                      "the statements that create a table, separated by \"; \"", 2, 2, [](const Args& a) {
                          // The table is checked before the engine, so when both are wrong the
                          // message is about the table.
                          const SchemaTable* t = SchemaManifest::table(q(a[1]));
                          if (!t)
                              throw UsageError{"no table \"" + a[1] + "\" in the schema"};
                          // Left without a value here: each branch below sets it or throws, so it
                          // is set before createTable reads it. A new engine needs its own branch.
                          SqlEngine engine;
                          if (a[0] == "sqlite")
                              engine = SqlEngine::SQLite;
                          else if (a[0] == "postgresql")
                              engine = SqlEngine::PostgreSQL;
                          else
                              throw UsageError{"engine is sqlite or postgresql"};
                          // Line breaks inside the statements become blanks after the join, which
                          // keeps the whole answer on the one line this kind of command prints.
                          return SchemaDdl::createTable(*t, engine)
                              .join(QStringLiteral("; "))
                              .replace(QLatin1Char('\n'), QLatin1Char(' '))
                              .toStdString();
                      });
}

} // namespace qvtool
