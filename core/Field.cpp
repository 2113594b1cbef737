/*
 * Converts between the value a data set holds for a column and the types its callers ask for. A
 * Field stores no value: reads go through Value() to the owner's fieldValue, and writes pass
 * through SetValue and converted() before the owner's setFieldValue, so the owner must outlive the
 * field. The getters choose by the type the value really has, the setters by the declared type of
 * the field. Text is parsed and written by the FieldText functions, whose EDatabaseError passes on
 * to the caller.
 */
#include "core/Field.h"

#include "core/DataSet.h"
#include "core/FieldText.h"
#include "core/QtModelDate.h"

#include <cmath>

Field::Field(DataSet& owner, QString name, FieldType type, int size, FieldKind kind)
    : owner_(&owner), name_(std::move(name)), type_(type), size_(size), kind_(kind)
{
    DisplayLabel = name_;
}

bool Field::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QVariant Field::Value() const { return owner_->fieldValue(*this); }

QString Field::AsString() const { return FieldValueToText(Value(), type_); }

int Field::AsInteger() const { return static_cast<int>(AsLargeInt()); }

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and
    // 3.5 gives 4.
    case QMetaType::Double: return static_cast<qint64>(std::nearbyint(v.toDouble()));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        // Text must be a whole number: "12" reads as 12, while "2,5" throws.
        return FieldTextToValue(s, FieldType::LargeInt).toLongLong();
    }
    default: return v.toLongLong();
    }
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
    case QMetaType::QTime:
    // Dates and times become their day number, with the time of day as its fraction.
    case QMetaType::QDateTime: return AsDateTime();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        return FieldTextToValue(s, FieldType::Float).toDouble();
    }
    default: return v.toDouble();
    }
}

qvfiscal::Currency Field::AsCurrency() const { return qvfiscal::Currency::fromDouble(AsFloat()); }

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        // Texts: true when they begin with T or Y, as always.
        const QString s = v.toString();
        // The "True" and "False" that SetAsBoolean writes to text fields read back correctly by
        // this first letter.
        return !s.isEmpty() && QStringLiteral("TtYy").contains(s[0]);
    }
    if (v.metaType().id() == QMetaType::Double)
        return v.toDouble() != 0;
    return v.toLongLong() != 0 || v.toBool();
}

qvfiscal::TDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return qvfiscal::DataNaoInformada;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return ToModelDate(v.toDate());
    case QMetaType::QTime:
        return qvfiscal::EncodeTime(v.toTime().hour(), v.toTime().minute(), v.toTime().second(), v.toTime().msec());
    case QMetaType::QDateTime: return ToModelDate(v.toDateTime());
    case QMetaType::QString: {
        // Blank text comes back as an invalid value and counts as not set; text that is no date
        // throws.
        const QVariant d = FieldTextToValue(v.toString(), FieldType::DateTime);
        return d.isValid() ? ToModelDate(d.toDateTime()) : qvfiscal::DataNaoInformada;
    }
    default: return v.toDouble();
    }
}

// A handler must not call DisplayText() on the same field, which would call the handler again
// without end; it can use AsString().
QString Field::DisplayText() const { return OnGetText ? OnGetText(*this) : AsString(); }

// The single gate for values on their way to the row: null stays null, text for a typed field is
// parsed, and everything else is normalised by the dialect.
QVariant Field::converted(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    if (id == QMetaType::QString && !IsTextType(type_) && type_ != FieldType::Unknown)
        return FieldTextToValue(value.toString(), type_);
    QVariant v = SqlDialect::fromEngine(value, type_);
    if (type_ == FieldType::String && size_ > 0 && v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        // The size counts QString's UTF-16 units, not bytes; a size of 0 means no limit, and Memo
        // fields are not cut.
        if (s.size() > size_)
            v = s.left(size_); // text fields keep their declared length
    }
    return v;
}

void Field::SetValue(const QVariant& value) { owner_->setFieldValue(*this, converted(value)); }

void Field::SetAsString(const QString& value)
{
    // For a number, date or boolean field, blank text becomes NULL, and text that does not parse
    // throws before the data set is touched.
    SetValue(IsTextType(type_) ? QVariant(value) : FieldTextToValue(value, type_));
}

void Field::SetAsInteger(qint64 value) { SetValue(QVariant(static_cast<qlonglong>(value))); }

void Field::SetAsFloat(double value)
{
    // Rounded here as in AsLargeInt, so 2.5 is stored as 2 in an integer field.
    if (IsIntegerType(type_))
        SetValue(QVariant(static_cast<qlonglong>(std::nearbyint(value))));
    else if (IsTextType(type_))
        SetValue(FloatToStrBR(value));
    else
        SetValue(QVariant(value));
}

void Field::SetAsCurrency(qvfiscal::Currency value) { SetAsFloat(value.toDouble()); }

void Field::SetAsBoolean(bool value)
{
    if (IsTextType(type_))
        SetValue(value ? QStringLiteral("True") : QStringLiteral("False"));
    else
        SetValue(QVariant(value));
}

void Field::SetAsDateTime(qvfiscal::TDateTime value)
{
    // In a Time field the not-set value is a real time, midnight, so it is stored there instead of
    // clearing the field.
    if (value == qvfiscal::DataNaoInformada && type_ != FieldType::Time) {
        Clear();
        return;
    }
    const QDateTime d =
        value == qvfiscal::DataNaoInformada ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : FromModelDate(value);
    switch (type_) {
    case FieldType::Date: SetValue(d.date()); break;
    case FieldType::Time: SetValue(d.time()); break;
    case FieldType::String:
    case FieldType::Memo: SetValue(FieldValueToText(d, FieldType::DateTime)); break;
    case FieldType::Float:
    // Number fields keep the day number itself, which AsDateTime returns as it is.
    case FieldType::Currency: SetValue(QVariant(value)); break;
    default: SetValue(d); break;
    }
}

void Field::Clear() { owner_->setFieldValue(*this, QVariant()); }
