/*
 * Maps the type text a database declares for a column to the program's FieldType, and finds
 * columns by name in a table's description. FieldTypeFromDeclared looks in a per-thread cache
 * first; on a miss lerTipo reads the length and scale in parentheses, then tests the lowered text
 * for known words, and the result is kept with its size. The small predicates group the types so
 * that callers need not list them.
 */
#include "core/FieldType.h"

bool IsTextType(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

bool IsIntegerType(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::AutoInc;
}

bool IsFloatType(FieldType t) { return t == FieldType::Float || t == FieldType::Currency; }

const char* FieldTypeName(FieldType t)
{
    // There is no default case, so compilers that check enum switches can warn when a new type has
    // no name here.
    switch (t) {
    case FieldType::String: return "String";
    case FieldType::Memo: return "Memo";
    case FieldType::Integer: return "Integer";
    case FieldType::LargeInt: return "LargeInt";
    case FieldType::AutoInc: return "AutoInc";
    case FieldType::Float: return "Float";
    case FieldType::Currency: return "Currency";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Blob: return "Blob";
    case FieldType::Unknown: break;
    }
    return "Unknown";
}

namespace {

// The first "(60)" or "(15, 4)" of a declared type: its length and, when
// given, its scale. Read by hand: a catalogue read meets it on every column.
void LerArgumentosDoTipo(QStringView d, int& len, int& scale)
{
    const auto espacos = [&d](qsizetype i) {
        while (i < d.size() && d[i].isSpace())
            ++i;
        return i;
    };
    // Moves i past the digits it reads and returns false when there are none. A number too large
    // for an int becomes 0, as toInt gives on failure.
    const auto numero = [&d](qsizetype& i, int& valor) {
        const qsizetype inicio = i;
        while (i < d.size() && d[i] >= u'0' && d[i] <= u'9')
            ++i;
        if (i == inicio)
            return false;
        valor = d.mid(inicio, i - inicio).toInt();
        return true;
    };
    // A parenthesis whose content does not fit is skipped and the next one is tried. The outputs
    // are written only after a full match, so otherwise the caller's values stand.
    for (qsizetype abre = d.indexOf(u'('); abre >= 0; abre = d.indexOf(u'(', abre + 1)) {
        qsizetype i = espacos(abre + 1);
        int primeiro = 0;
        if (!numero(i, primeiro))
            continue;
        i = espacos(i);
        int segundo = 0;
        bool temSegundo = false;
        if (i < d.size() && d[i] == u',') {
            i = espacos(i + 1);
            if (!numero(i, segundo))
                continue;
            temSegundo = true;
            i = espacos(i);
        }
        if (i >= d.size() || d[i] != u')')
            continue;
        len = primeiro;
        if (temSegundo)
            scale = segundo;
        return;
    }
}

// The reading of one declared type: the catalogue and every statement's
// columns meet the same few texts again and again.
FieldType lerTipo(const QString& declared, int* size, int scale)
{
    const QString d = declared.trimmed().toLower();
    int len = 0;
    // The caller's scale holds unless the text carries its own: "numeric(15, 4)" sets 4, while
    // "numeric(15)" keeps the argument.
    int declaredScale = scale;
    LerArgumentosDoTipo(d, len, declaredScale);
    // Writes the size on every way out, so it becomes 0 for types without a length instead of
    // keeping an old value.
    auto result = [&](FieldType t, int sz = 0) {
        if (size)
            *size = sz;
        return t;
    };
    if (d.isEmpty())
        return result(FieldType::Unknown);
    if (d.contains(u"bool"))
        return result(FieldType::Boolean);
    // The order of these tests matters, as the first match wins: "timestamp" would pass as a time
    // and "datetime" as a date if those prefixes were tested first.
    if (d.contains(u"timestamp") || d.contains(u"datetime"))
        return result(FieldType::DateTime);
    if (d.startsWith(u"date"))
        return result(FieldType::Date);
    if (d.startsWith(u"time"))
        return result(FieldType::Time);
    if (d.contains(u"autoinc"))
        return result(FieldType::AutoInc);
    // Must come before the plain "int" test, which "bigint" and "int8" also match.
    if (d.contains(u"bigint") || d.contains(u"int8"))
        return result(FieldType::LargeInt);
    if (d.contains(u"int"))
        return result(FieldType::Integer);
    // A length makes it a String, so "varchar(60)" has size 60; without one it is a Memo of size
    // 0.
    if (d.contains(u"char") || d.contains(u"varchar"))
        return result(len > 0 ? FieldType::String : FieldType::Memo, len);
    if (d.contains(u"text") || d.contains(u"clob") || d.contains(u"memo"))
        return result(FieldType::Memo);
    if (d.contains(u"blob") || d.contains(u"bytea") || d.contains(u"binary"))
        return result(FieldType::Blob);
    if (d.contains(u"money") || d.contains(u"currency"))
        return result(FieldType::Currency);
    // Only a scale of 4 gives Currency: "numeric(15, 4)" is Currency and "numeric(15, 2)" is
    // Float.
    if (d.contains(u"numeric") || d.contains(u"decimal"))
        return result(declaredScale == 4 ? FieldType::Currency : FieldType::Float);
    if (d.contains(u"real") || d.contains(u"floa") || d.contains(u"doub"))
        return result(FieldType::Float);
    return result(FieldType::Unknown);
}

struct TipoLido {
    FieldType tipo = FieldType::Unknown;
    int tamanho = 0;
};

} // namespace

FieldType FieldTypeFromDeclared(const QString& declared, int* size, int scale)
{
    // Each thread keeps the texts it has read; a schema has a few dozen, so
    // the bound only stops a stream of made-up types from growing it.
    constexpr qsizetype Limite = 4096;
    // Being per thread, the table needs no lock. The scale is part of the key because the same
    // "numeric" is Currency with scale 4 and Float with another.
    thread_local QHash<QPair<QString, int>, TipoLido> lidos;
    const QPair<QString, int> chave(declared, scale);
    auto it = lidos.constFind(chave);
    if (it == lidos.cend()) {
        TipoLido t;
        // The size is always asked for here, even when this caller passed null, because a later
        // hit may need it.
        t.tipo = lerTipo(declared, &t.tamanho, scale);
        // Clearing comes before the insert, so the iterator taken from the insert stays valid for
        // the reads below. Dropped texts are simply read again.
        if (lidos.size() >= Limite)
            lidos.clear();
        it = lidos.insert(chave, t);
    }
    if (size)
        *size = it->tamanho;
    return it->tipo;
}

// Compares without regard to case and returns the first match, or -1 when no column has the name.
int TableInfo::indexOf(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the columns list, so it holds only while this TableInfo lives and its
// list is not changed; null means no such column.
const ColumnInfo* TableInfo::column(const QString& name) const
{
    int i = indexOf(name);
    return i < 0 ? nullptr : &columns[i];
}
