#include "core/JournalLines.h"

#include "core/BoundLiterals.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/NumberText.h"
#include "core/SqlLexer.h"
#include "core/SqlLiteral.h"
#include "core/TextoComoEscrito.h"
#include "core/Windows1252.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// How BindLiterals may take a literal: it depends only on its kind and on
// where it stands, so a shape's reading holds for every line of that kind.
enum class Kind : char {
    Number = 'n', // digits, maybe a fraction
    Negative = 'm', // a minus and a Number
    Text = 's', // one quoted token whose text is bound
    Kept = 'k', // one quoted token whose text stays (a date, a time, '')
    Literal = 'l', // anything else: stays in the statement's text as it is
};

// The text as the journal's file gives it back: characters outside the code
// page come back as '?'.
QString asInTheFile(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return decodeWindows1252(encodeWindows1252(text));
    return text;
}
QString asInTheFile(QStringView text) { return asInTheFile(text.toString()); }

// Digits, maybe with a fraction; `whole` gets the value of a whole number of
// up to 18 figures, -1 for any other.
bool isNumber(QStringView t, qlonglong& whole)
{
    whole = -1;
    if (t.isEmpty() || !t.front().isDigit() || !t.back().isDigit())
        return false;
    // Only a number short enough to be kept is added up: a longer one would
    // overflow on the way.
    const bool kept = t.size() <= 18;
    int points = 0;
    qlonglong n = 0;
    for (const QChar c : t)
        if (c == u'.')
            ++points;
        else if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        else if (kept)
            n = n * 10 + (c.unicode() - '0');
    if (points == 0 && kept)
        whole = n;
    return points <= 1;
}

// One '...' token: every inner quote doubled. `plain`: none is, and every
// character inside is printable ASCII (the file gives the token back as it
// is, and its text is what stands between the quotes).
bool isOneQuotedToken(QStringView t, bool& plain)
{
    plain = true;
    if (t.size() < 2 || t.front() != u'\'' || t.back() != u'\'')
        return false;
    for (qsizetype i = 1; i < t.size() - 1; ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'\'') {
            if (i + 1 >= t.size() - 1 || t[i + 1] != u'\'')
                return false;
            plain = false;
            ++i;
        } else if (c < 0x20 || c > 0x7E) {
            plain = false;
        }
    }
    return true;
}

// BoundLiterals::numberValue, without going through text for a whole number
// of up to 18 figures (`whole`, from isNumber).
QVariant numberValue(QStringView digits, bool negative, qlonglong whole)
{
    if (whole >= 0)
        return negative ? -whole : whole;
    return BoundLiterals::numberValue(digits.toString(), negative);
}

// `text`: a quoted text's own; `number`: a number's bound value (one that
// reads as none stays in the text).
Kind kindOf(QStringView literal, QString& text, QVariant& number)
{
    qlonglong whole = 0;
    const bool negative = literal.startsWith(u'-');
    const QStringView digits = negative ? literal.mid(1) : literal;
    if (isNumber(digits, whole)) {
        number = numberValue(digits, negative, whole);
        if (!number.isValid())
            return Kind::Literal;
        return negative ? Kind::Negative : Kind::Number;
    }
    bool plain = false;
    if (isOneQuotedToken(literal, plain)) {
        text = plain ? literal.mid(1, literal.size() - 2).toString() : SqlLexer::unquote(asInTheFile(literal));
        return BoundLiterals::keptText(text) ? Kind::Kept : Kind::Text;
    }
    return Kind::Literal;
}

// A text SqlLiteral::text writes between two quotes and that the file gives
// back as it is: printable ASCII without a quote or a backslash.
bool quotesAsItIs(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u <= 0x7E && u != u'\'' && u != u'\\';
    });
}

// Text that opens no comment and leaves no quote open.
bool closesAll(QStringView t)
{
    return !t.contains(u"--") && !t.contains(u"/*") && !t.contains(u'$') && t.count(u'\'') % 2 == 0
           && t.count(u'"') % 2 == 0;
}

// Whether the line reads the same alone as within the whole file: a
// complete statement that leaves no comment or quote open at its end.
bool standsAlone(QStringView line) { return closesAll(line) && line.trimmed().endsWith(u';'); }

bool joinsIntoComment(QChar a, QChar b) { return (a == u'-' && b == u'-') || (a == u'/' && b == u'*'); }

constexpr qlonglong kMarca = 7364120000000000LL;
constexpr size_t kKindsKept = 32;
const QString kMarcaTexto = QStringLiteral("qv_marca_");
// A quoted text stays in the statement whatever it holds, wherever it
// stands, as long as it is kept text: this one is (it begins with a date),
// and stands in the reading for every such literal.
const QString kMantido = QStringLiteral("'0000-00-00qv_mantido_");

} // namespace

// How BindLiterals reads a shape with literals of given kinds: its text and
// where each bound value comes from (a literal of the line, or a value the
// shape itself holds).
struct JournalLines::Binding {
    bool ok = false;
    bool shapeAlone = false; // the shape's own text stands alone
    QString sql;
    // With literals kept in the text: the statement is `sql` cut where each
    // goes (keptAt, in order), the literal of `keptSlot` in place.
    std::vector<qsizetype> keptAt;
    std::vector<int> keptSlot;
    std::vector<int> slot; // per value: the literal it comes from, -1 fixed
    QVariantList fixed; // per value: the value when fixed
    // On SQLite the kept literals are bound too, each as its own text: the
    // same statement then serves every line of the reading. Per '?' of
    // `keptBoundSql`: the value of `sql`'s '?' it takes (from 0), or the
    // kept literal (-1 - its place among the literals).
    QString keptBoundSql;
    std::vector<int> keptBoundFrom;
};

struct JournalLines::Shape {
    explicit Shape(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'?')
                marks.push_back(i);
    }
    std::vector<qsizetype> marks; // where each '?' stands
    std::vector<std::pair<QString, std::unique_ptr<Binding>>> byKinds;
};

namespace {

// The shapes already worked out on this thread, by their text; dropped
// whole when they grow past what a shop's journals use, the journals keeping
// theirs.
template <typename Shape> std::shared_ptr<Shape> knownShape(const QString& text)
{
    thread_local QHash<QString, std::shared_ptr<Shape>> known;
    auto it = known.constFind(text);
    if (it != known.cend())
        return *it;
    if (known.size() >= 256)
        known.clear();
    return *known.insert(text, std::make_shared<Shape>(text));
}

} // namespace

namespace {

// The buffers of the thread's last journal. A sale's journal of thousands
// of lines needs hundreds of kilobytes; taken afresh for every sale, their
// pages are faulted in anew each time, which costs more than writing them.
struct Buffers {
    QString text;
    std::vector<QVariant> values;
};

Buffers& spareBuffers()
{
    thread_local Buffers b;
    return b;
}

constexpr qsizetype kKeptText = qsizetype(8) * 1024 * 1024; // characters
constexpr qsizetype kKeptValues = qsizetype(1024) * 1024;

} // namespace

JournalLines::JournalLines()
{
    Buffers& b = spareBuffers();
    text_.swap(b.text);
    values_.swap(b.values);
}

JournalLines::~JournalLines()
{
    Buffers& b = spareBuffers();
    if (text_.isDetached() && text_.capacity() <= kKeptText) {
        text_.resize(0);
        b.text.swap(text_);
    }
    values_.clear();
    if (values_.capacity() <= static_cast<size_t>(kKeptValues))
        b.values.swap(values_);
}

JournalLines::Shape& JournalLines::shapeFor(const QString& shape)
{
    Shape* s = nullptr;
    for (const auto& [text, known] : shapes_)
        if (text.constData() == shape.constData() && text.size() == shape.size()) {
            s = known.get();
            break;
        }
    if (!s)
        for (const auto& [text, known] : shapes_)
            if (text == shape) {
                s = known.get();
                break;
            }
    if (!s)
        s = shapes_.emplace_back(shape, knownShape<Shape>(shape)).second.get();
    return *s;
}

const JournalLines::Binding* JournalLines::bindingFor(Shape& s, const QString& shape, Literals literals,
                                                      QStringView signature)
{
    // Mostly one or two kinds a shape, a few characters each.
    const auto same = [&signature](const QString& known) {
        return known.size() == signature.size() && std::equal(known.cbegin(), known.cend(), signature.cbegin());
    };
    for (const auto& [known, binding] : s.byKinds)
        if (same(known))
            return binding.get();
    for (const auto& [shapeOf, known, binding] : ownBindings_)
        if (shapeOf == &s && same(known))
            return binding.get();

    // Worked out on the shape with a mark in place of each bound literal:
    // the marks show where BindLiterals took them.
    auto b = std::make_unique<Binding>();
    QString probe;
    qsizetype from = 0;
    int i = 0;
    std::vector<Kind> kinds;
    for (const QStringView literal : literals) {
        const qsizetype at = shape.indexOf(u'?', from);
        probe += QStringView(shape).mid(from, at - from);
        from = at + 1;
        QString text;
        QVariant number;
        const Kind k = kindOf(literal, text, number);
        kinds.push_back(k);
        switch (k) {
        case Kind::Number: probe += QString::number(kMarca + i); break;
        case Kind::Negative: probe += u'-' + QString::number(kMarca + i); break;
        case Kind::Text: probe += u'\'' + kMarcaTexto + QString::number(i) + u'\''; break;
        case Kind::Kept: probe += kMantido + QString::number(i) + u'\''; break;
        case Kind::Literal: probe += asInTheFile(literal); break;
        }
        ++i;
    }
    probe += QStringView(shape).mid(from);
    b->shapeAlone = standsAlone(shape);
    const QStringList statements = SplitSqlScript(probe);
    if (statements.size() == 1 && asInTheFile(shape) == shape) {
        const BoundStatement bound = BindLiterals(statements.front());
        std::vector<int> seen(kinds.size(), 0);
        b->ok = !bound.sql.contains(QString::number(kMarca).left(7)) && !bound.sql.contains(kMarcaTexto);
        for (const QVariant& v : bound.values) {
            int slot = -1;
            if (v.typeId() == QMetaType::LongLong) {
                const qlonglong n = v.toLongLong();
                const qlonglong m = n < 0 ? -n - kMarca : n - kMarca;
                if (m >= 0 && m < static_cast<qlonglong>(kinds.size())
                    && kinds[m] == (n < 0 ? Kind::Negative : Kind::Number))
                    slot = static_cast<int>(m);
            } else if (v.typeId() == QMetaType::QString && v.toString().startsWith(kMarcaTexto)) {
                bool ok = false;
                const int m = v.toString().mid(kMarcaTexto.size()).toInt(&ok);
                if (ok && m >= 0 && m < static_cast<int>(kinds.size()) && kinds[m] == Kind::Text)
                    slot = m;
                else
                    b->ok = false;
            }
            b->slot.push_back(slot);
            b->fixed << (slot < 0 ? v : QVariant());
            if (slot >= 0)
                ++seen[slot];
        }
        for (size_t k = 0; k < kinds.size(); ++k)
            if ((kinds[k] == Kind::Literal || kinds[k] == Kind::Kept) != (seen[k] == 0) || seen[k] > 1)
                b->ok = false;
        // Each kept literal's mark, once, in the literals' order; the marks
        // are cut out of the text.
        QString sql;
        qsizetype from = 0;
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != Kind::Kept)
                continue;
            const QString mark = kMantido + QString::number(k) + u'\'';
            const qsizetype at = bound.sql.indexOf(mark, from);
            if (at < 0 || bound.sql.indexOf(mark, at + mark.size()) >= 0) {
                b->ok = false;
                break;
            }
            sql += QStringView(bound.sql).mid(from, at - from);
            b->keptAt.push_back(sql.size());
            b->keptSlot.push_back(static_cast<int>(k));
            from = at + mark.size();
        }
        sql += QStringView(bound.sql).mid(from);
        if (sql.contains(kMantido))
            b->ok = false;
        b->sql = sql;
        if (b->ok && !b->keptAt.empty())
            bindKept(*b);
    }
    // Kept for every journal of the thread up to a few kinds per shape; the
    // journals' lines point at them, so none is ever dropped.
    if (s.byKinds.size() >= kKindsKept) {
        ownBindings_.emplace_back(&s, signature.toString(), std::move(b));
        return std::get<2>(ownBindings_.back()).get();
    }
    s.byKinds.emplace_back(signature.toString(), std::move(b));
    return s.byKinds.back().second.get();
}

// On SQLite the statement with a '?' also where each kept literal was cut
// out, and where each value comes from (the lexer finds the text's own '?':
// a quoted '?' is text). Left empty when the places do not add up.
void JournalLines::bindKept(Binding& b)
{
    std::vector<qsizetype> parameters;
    qsizetype at = 0;
    for (const SqlToken& t : SqlLexer::tokenize(b.sql)) {
        if (t.is(SqlTokenKind::Parameter) && t.text == u"?")
            parameters.push_back(at);
        at += t.text.size();
    }
    if (parameters.size() != b.slot.size() || at != b.sql.size())
        return;
    QString sql;
    std::vector<int> from;
    qsizetype cut = 0;
    size_t p = 0;
    for (size_t k = 0; k <= b.keptAt.size(); ++k) {
        const qsizetype upTo = k < b.keptAt.size() ? b.keptAt[k] : b.sql.size();
        for (; p < parameters.size() && parameters[p] < upTo; ++p)
            from.push_back(static_cast<int>(p));
        sql += QStringView(b.sql).mid(cut, upTo - cut);
        cut = upTo;
        if (k < b.keptAt.size()) {
            sql += u'?';
            from.push_back(-1 - b.keptSlot[k]);
        }
    }
    b.keptBoundSql = std::move(sql);
    b.keptBoundFrom = std::move(from);
}

JournalValue JournalValue::least() { return literal(QString::number(std::numeric_limits<qint64>::min())); }

JournalValue JournalValue::text(QString value)
{
    JournalValue v(Type::Text);
    v.text_ = std::move(value);
    return v;
}

JournalValue JournalValue::null() { return JournalValue(Type::Null); }

JournalValue JournalValue::literal(QString sql)
{
    JournalValue v(Type::Literal);
    v.text_ = std::move(sql);
    return v;
}

QString JournalValue::sql() const
{
    switch (type_) {
    case Type::Integer: return QString::number(integer_);
    case Type::Amount: return ValorParaSQL(amount_);
    case Type::Text: return SqlLiteral::text(text_);
    case Type::Null: return QStringLiteral("null");
    case Type::Literal: break;
    }
    return text_;
}

QString JournalLines::line(const QString& shape, std::span<const JournalValue> values)
{
    QString out;
    qsizetype from = 0;
    for (const JournalValue& v : values) {
        const qsizetype at = shape.indexOf(u'?', from);
        out += QStringView(shape).mid(from, at - from);
        out += v.sql();
        from = at + 1;
    }
    out += QStringView(shape).mid(from);
    return out;
}

void JournalLines::add(const QString& shape, std::initializer_list<QString> literals)
{
    std::vector<JournalValue> values;
    values.reserve(static_cast<size_t>(literals.size()));
    for (const QString& l : literals)
        values.push_back(JournalValue::literal(l));
    add(shape, std::span<const JournalValue>(values));
}

void JournalLines::add(const QString& shape, std::initializer_list<JournalValue> values)
{
    add(shape, std::span<const JournalValue>(values.begin(), values.size()));
}

void JournalLines::add(const QString& shape, std::span<const JournalValue> values)
{
    Line line;
    line.start = text_.size();
    line.valuesFrom = static_cast<qsizetype>(values_.size());
    Shape& s = shapeFor(shape);
    Q_ASSERT(s.marks.size() == values.size());

    // The line's text is written in place, into room for the longest the
    // literals can be: the shape's pieces and the literals, then the line
    // break.
    qsizetype room = shape.size() - static_cast<qsizetype>(values.size()) + 2;
    for (const JournalValue& v : values)
        switch (v.type_) {
        case JournalValue::Type::Integer: room += 20; break;
        case JournalValue::Type::Amount: room += kValorParaSQLMaximo; break;
        // Each character at most as "'||chr(13)||'".
        case JournalValue::Type::Text: room += 14 * v.text_.size() + 2; break;
        case JournalValue::Type::Null: room += 4; break;
        case JournalValue::Type::Literal: room += v.text_.size(); break;
        }
    const qsizetype at = text_.size();
    if (text_.capacity() < at + room)
        text_.reserve(std::max(at + room, 2 * text_.capacity()));
    text_.resize(at + room);
    QChar* const begin = text_.data();
    QChar* out = begin + at;
    const QChar* const shapeBegin = shape.constData();
    const QChar* piece = shapeBegin;
    const QChar* const shapeEnd = piece + shape.size();
    auto nextMark = s.marks.cbegin();
    const auto copyTo = [&out](const QChar* from, qsizetype n) {
        std::copy_n(from, n, out);
        out += n;
    };
    const auto figuresTo = [&out](const char* from, const char* end) {
        while (from != end)
            *out++ = QLatin1Char(*from++);
    };
    // The literals' kinds, and the text of those that stay in the statement.
    QVarLengthArray<QChar, 32> key;
    // Where each literal stands in the text.
    QVarLengthArray<QStringView, 24> literals;
    static const QString kNull = QStringLiteral("null");
    bool alone = true;
    for (const JournalValue& v : values) {
        const QChar* mark = shapeBegin + *nextMark++;
        copyTo(piece, mark - piece);
        piece = mark + 1;
        QChar* const from = out;
        Kind k = Kind::Literal;
        // A literal written from its text.
        const QString* literal = nullptr;
        QString made;
        switch (v.type_) {
        case JournalValue::Type::Integer: {
            char buf[24] = {};
            figuresTo(buf, std::to_chars(buf, buf + sizeof buf, v.integer_).ptr);
            k = v.integer_ < 0 ? Kind::Negative : Kind::Number;
            values_.emplace_back(static_cast<qlonglong>(v.integer_));
            break;
        }
        case JournalValue::Type::Amount: {
            char buf[kValorParaSQLMaximo];
            const int n = ValorParaSQL(v.amount_, buf);
            const bool negative = buf[0] == '-';
            const char* const digits = buf + (negative ? 1 : 0);
            const char* const end = buf + n;
            const bool fraction = std::find(digits, end, '.') != end;
            if (!fraction && end - digits > 18) {
                // Read as its text reads.
                made = QString::fromLatin1(buf, n);
                literal = &made;
                break;
            }
            // As a number token's text binds: a whole one as an integer, a
            // fraction as the double its text reads as.
            if (fraction) {
                double d = 0;
                std::from_chars(digits, end, d);
                values_.emplace_back(negative ? -d : d);
            } else {
                qlonglong whole = 0;
                std::from_chars(digits, end, whole);
                values_.emplace_back(negative ? -whole : whole);
            }
            figuresTo(buf, end);
            k = negative ? Kind::Negative : Kind::Number;
            break;
        }
        case JournalValue::Type::Text:
            if (!quotesAsItIs(v.text_)) {
                made = SqlLiteral::text(v.text_);
                literal = &made;
                break;
            }
            *out++ = u'\'';
            copyTo(v.text_.constData(), v.text_.size());
            *out++ = u'\'';
            if (BoundLiterals::keptText(v.text_)) {
                k = Kind::Kept;
                values_.push_back(
                    QVariant::fromValue(TextoComoEscrito{v.text_.isNull() ? QStringLiteral("") : v.text_}));
            } else {
                k = Kind::Text;
                values_.emplace_back(v.text_);
            }
            break;
        case JournalValue::Type::Null: literal = &kNull; break;
        case JournalValue::Type::Literal: literal = &v.text_; break;
        }
        if (literal) {
            copyTo(literal->constData(), literal->size());
            QString texto;
            QVariant number;
            k = kindOf(*literal, texto, number);
            switch (k) {
            case Kind::Number:
            case Kind::Negative: values_.push_back(std::move(number)); break;
            case Kind::Text: values_.emplace_back(std::move(texto)); break;
            case Kind::Kept:
                values_.push_back(QVariant::fromValue(TextoComoEscrito{texto.isNull() ? QStringLiteral("") : texto}));
                break;
            case Kind::Literal: values_.emplace_back(); break;
            }
        }
        key.append(QChar(static_cast<char16_t>(k)));
        const QStringView written(from, out - from);
        literals.append(written);
        if (k == Kind::Literal) {
            const QString asRead = asInTheFile(written);
            key.append(asRead.constData(), asRead.size());
            key.append(QChar(0));
        }
        // A literal only reads differently within the whole file when it
        // opens a comment with what stands around it, or leaves one open.
        if (!written.isEmpty()) {
            const QChar before = from == begin ? QChar() : from[-1];
            const QChar after = piece < shapeEnd ? *piece : QChar();
            if (joinsIntoComment(before, written.front()) || joinsIntoComment(written.back(), after)
                || (k == Kind::Literal && !closesAll(written)))
                alone = false;
        }
    }
    copyTo(piece, shapeEnd - piece);
    line.end = out - begin;
    *out++ = u'\r';
    *out++ = u'\n';
    text_.resize(out - begin);
    const Binding* b = bindingFor(s, shape, Literals(literals.constData(), static_cast<size_t>(literals.size())),
                                  QStringView(key.constData(), key.size()));
    if (!alone || !b->shapeAlone)
        wholeText_ = true;
    line.binding = b->ok ? b : nullptr;
    if (!line.binding) {
        values_.resize(static_cast<size_t>(line.valuesFrom));
    } else if (!b->keptAt.empty()) {
        // Its own statement: the reading's text with its kept literals.
        QString sql;
        qsizetype from = 0;
        for (size_t k = 0; k < b->keptAt.size(); ++k) {
            sql += QStringView(b->sql).mid(from, b->keptAt[k] - from);
            sql += asInTheFile(literals[b->keptSlot[k]]);
            from = b->keptAt[k];
        }
        sql += QStringView(b->sql).mid(from);
        line.ownSql = static_cast<qsizetype>(ownSql_.size());
        ownSql_.push_back(std::move(sql));
    }
    lines_.push_back(line);
}

void JournalLines::add(const QString& text)
{
    Line line;
    line.start = text_.size();
    text_ += text;
    line.end = text_.size();
    text_ += QStringLiteral("\r\n");
    if (!standsAlone(text))
        wholeText_ = true;
    lines_.push_back(line);
}

QString JournalLines::takePending()
{
    const QString out = text_.mid(pendingFrom_);
    pendingFrom_ = text_.size();
    return out;
}

void JournalLines::forEachStatement(const std::function<void(const Statement&)>& f, bool keptBound) const
{
    QVarLengthArray<const QVariant*, 32> values;
    const auto byText = [&f, &values](const QString& text) {
        for (const QString& statement : SplitSqlScript(asInTheFile(text))) {
            const BoundStatement b = BindLiterals(statement);
            values.clear();
            for (const QVariant& v : b.values)
                values.append(&v);
            f(Statement{b.sql, values, statement, nullptr});
        }
    };
    if (wholeText_) {
        byText(text_);
        return;
    }
    for (const Line& l : lines_) {
        const QStringView text = QStringView(text_).mid(l.start, l.end - l.start);
        if (!l.binding) {
            byText(text.toString());
            continue;
        }
        const Binding& b = *l.binding;
        values.clear();
        for (size_t k = 0; k < b.slot.size(); ++k) {
            const int s = b.slot[k];
            values.append(s < 0 ? &b.fixed[static_cast<qsizetype>(k)]
                                : &values_[static_cast<size_t>(l.valuesFrom + s)]);
        }
        if (l.ownSql < 0) {
            f(Statement{b.sql, values, text, &b});
        } else if (keptBound && !b.keptBoundSql.isEmpty()) {
            QVarLengthArray<const QVariant*, 32> all;
            for (const int from : b.keptBoundFrom)
                all.append(from >= 0 ? values[from] : &values_[static_cast<size_t>(l.valuesFrom - 1 - from)]);
            f(Statement{b.keptBoundSql, all, text, &b});
        } else {
            f(Statement{ownSql_[static_cast<size_t>(l.ownSql)], values, text, nullptr});
        }
    }
}

// The statement as the journal's file holds it.
QString JournalLines::Statement::asInTheFile() const { return SplitSqlScript(::asInTheFile(text.toString())).value(0); }

namespace {

QVariantList listOf(std::span<const QVariant* const> values)
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (const QVariant* v : values)
        out.append(*v);
    return out;
}

} // namespace

void JournalLines::run(Database& banco) const
{
    // The lines of one reading run its one text: it is looked up and
    // prepared once per run, not once per line. A journal uses a handful.
    std::vector<std::pair<const Binding*, Database::Repeated>> repeated;
    const auto runOne = [&banco, &repeated](const Statement& s) {
        try {
            if (!s.shared) {
                banco.Exec(s.sql, SqlParams(listOf(s.values)));
                return;
            }
            auto it =
                std::find_if(repeated.begin(), repeated.end(), [&s](const auto& r) { return r.first == s.shared; });
            if (it == repeated.end())
                it = repeated.insert(repeated.end(), {s.shared, Database::Repeated(s.sql)});
            banco.ExecRepeated(it->second, s.values);
        } catch (const EDatabaseError& e) {
            throw EDatabaseError(e.message(), s.asInTheFile());
        }
    };
    // On SQLite a bound text is taken as the quoted literal is: a line
    // with a date or a time shares its reading's statement too.
    forEachStatement(runOne, banco.dialect().isSQLite());
}

std::vector<JournalLines::Bound> JournalLines::bound() const
{
    std::vector<Bound> out;
    forEachStatement([&out](const Statement& s) { out.push_back(Bound{s.sql, listOf(s.values), s.asInTheFile()}); });
    return out;
}
