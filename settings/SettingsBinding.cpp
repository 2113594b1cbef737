/*
 * Moves values between the settings controls and the places where they are stored. SettingsBinder
 * and RowBinder each keep a list of bindings; loading sends a stored value through
 * BindingValues::show and saving takes it back through BindingValues::value, and both branch on
 * the binding's kind. Saving converts the controls into a list before it writes, so a
 * SettingsInputError leaves the stores as they were. The unreadable flag that show sets on a
 * secret is what later lets value leave that secret alone.
 */
#include "settings/SettingsBinding.h"

#include "core/ConfNf.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/SchemaManifest.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <memory>

// The base class gets the message as UTF-8, for handlers that know only what(); `message` keeps
// the QString for those that catch this type.
SettingsInputError::SettingsInputError(const QString& m, QWidget* c)
    : std::runtime_error(m.toStdString()), message(m), control(c)
{}

namespace BindingValues {

// A null control or a class not listed here gives a null string, which value() turns into an empty
// one for the text kinds.
QString text(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    return {};
}

void setText(QWidget* control, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(t);
        // With the cursor at the start, a text longer than the field shows its beginning instead
        // of its end.
        e->setCursorPosition(0);
    } else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(t);
}

int index(const QWidget* control)
{
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex();
    if (auto* r = qobject_cast<const RadioGroup*>(control))
        return r->itemIndex();
    return -1;
}

void setIndex(QWidget* control, int i)
{
    // A combo box given an index outside its items loses its choice: 5 in a list of three becomes
    // -1. A radio group receives the index as it is.
    if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
    else if (auto* r = qobject_cast<RadioGroup*>(control))
        r->setItemIndex(i);
}

namespace {

bool isChecked(const QWidget* control)
{
    auto* b = qobject_cast<const QAbstractButton*>(control);
    return b && b->isChecked();
}

// The stored number as the old field text: decimal comma, no exponent.
QString numberText(const QVariant& stored, const QString& text)
{
    if (stored.isNull() || text.isEmpty())
        return {};
    bool ok = false;
    const double v = stored.toDouble(&ok);
    // Something that is not a number is shown as stored rather than replaced by 0.
    if (!ok)
        return text;
    // Ten fixed decimals guarantee a point, so the pattern strips zeros of the fraction and not of
    // the whole part: 3.5 goes through "3.5000000000" to "3,5", and 100 through "100.0000000000"
    // to "100".
    return QString::number(v, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$"))).replace(u'.', u',');
}

QString caption(const Binding& b) { return b.caption.isEmpty() ? b.column : b.caption; }

} // namespace

void show(Binding& b, const QVariant& stored, const QString& t)
{
    QWidget* w = b.control;
    if (!w)
        return;
    // Cleared on each showing, so a secret that has become readable since the last load is no
    // longer held back by value().
    b.unreadable = false;
    switch (b.kind) {
    case BindKind::Text:
    case BindKind::UpperText:
    case BindKind::Integer:
    case BindKind::IntegerOrZero: setText(w, t); break;
    case BindKind::Boolean:
        if (auto* cb = qobject_cast<QAbstractButton*>(w))
            cb->setChecked(TextoParaBooleano(t));
        break;
    case BindKind::ItemIndex: setIndex(w, t.trimmed().toInt()); break;
    // The leading zero changes what a negative text means: "2" becomes "02" and selects item 2,
    // but "-1" becomes "0-1", which is no integer, and selects item 0. ItemIndex would pass the -1
    // on.
    case BindKind::ZeroTextIndex: setIndex(w, (QStringLiteral("0") + t).toInt()); break;
    // The number is first brought to comma text and only then parsed and formatted: 1234.5 becomes
    // "1234,5" and then "1.234,50".
    case BindKind::Money: setText(w, FormataValor(TextoParaValor(numberText(stored, t))).trimmed()); break;
    case BindKind::Decimal: setText(w, numberText(stored, t)); break;
    // A stored text missing from `values` gives -1, which leaves the list without a choice.
    case BindKind::ValueList: setIndex(w, static_cast<int>(b.values.indexOf(t))); break;
    case BindKind::Secret:
        b.unreadable = !SecretStore::readable(t);
        setText(w, b.unreadable ? QString() : SecretStore::reveal(t));
        break;
    case BindKind::Custom:
        if (b.load)
            b.load(w, stored, t);
        break;
    }
}

QVariant value(const Binding& b, bool* skip)
{
    if (skip)
        *skip = false;
    QWidget* w = b.control;
    const QString t = text(w);
    // Qt can bind a null string as SQL NULL, so an empty field is handed on as an empty, non-null
    // text.
    const QString nonNull = t.isNull() ? QStringLiteral("") : t;
    switch (b.kind) {
    case BindKind::Text: return nonNull;
    case BindKind::UpperText: return nonNull.toUpper();
    case BindKind::Boolean: return isChecked(w);
    case BindKind::ItemIndex:
    case BindKind::ZeroTextIndex: return std::max(0, index(w));
    case BindKind::Integer:
    case BindKind::IntegerOrZero: {
        const QString n = t.trimmed();
        // The typed null variant stands for NULL while still saying that the value is an integer.
        if (n.isEmpty())
            return b.kind == BindKind::Integer ? QVariant(QMetaType(QMetaType::Int)) : QVariant(0);
        bool ok = false;
        const int v = n.toInt(&ok);
        // toInt also fails beyond the 32-bit range, so 3000000000 is refused just like letters.
        // The control travels with the error so that the handler can put the focus back on it.
        if (!ok)
            throw SettingsInputError(
                QString::fromUtf8("O valor informado em \"%1\" não é um número inteiro válido !").arg(caption(b)), w);
        return v;
    }
    case BindKind::Money:
    case BindKind::Decimal: return TextoParaValor(t);
    case BindKind::ValueList: {
        const int i = index(w);
        return i >= 0 && i < b.values.size() ? b.values.at(i) : QStringLiteral("");
    }
    case BindKind::Secret:
        // A secret this workstation could not read stays as stored until
        // something is typed over it.
        if (b.unreadable && t.isEmpty()) {
            if (skip)
                *skip = true;
            return {};
        }
        // The `path` row is in the local database and takes this workstation's key; rows of the
        // other stores take the shop's key. An emptied field that had been readable gets here too,
        // so clearing a secret does replace it.
        return SecretStore::protect(t, b.store == SettingsStore::Path ? SecretKey::Workstation : SecretKey::Shop);
    case BindKind::Custom: return b.save ? b.save(w) : QVariant();
    }
    return {};
}

} // namespace BindingValues

namespace {

constexpr int kSemLimite = 32767; // a line edit's own maximum: no limit set

// ConfNf is a file and has no database; load() and save() deal with it before they would come
// here.
Database& databaseOf(SettingsStore s) { return s == SettingsStore::Path ? dm().dblocal : dm().dbdados; }

const char* tableOf(SettingsStore s)
{
    switch (s) {
    case SettingsStore::Path: return "path";
    case SettingsStore::Sistema: return "sistema";
    case SettingsStore::Confignf: return "confignf";
    case SettingsStore::Composic: return "composic";
    case SettingsStore::ConfNf: break;
    }
    return "";
}

} // namespace

// The returned reference points into a vector that the next bind may reallocate, so it should be
// used at once and not kept. A limit set on a line edit before this call wins over the column's
// length, so setMaxLength belongs before bind.
Binding& SettingsBinder::bind(QWidget* control, SettingsStore store, const QString& column, BindKind kind,
                              const QString& caption)
{
    Binding b;
    b.control = control;
    b.store = store;
    b.column = column;
    b.kind = kind;
    b.caption = caption;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (kind == BindKind::Secret) {
            // A secret takes no limit from its column, because the column holds the protected text
            // and not the one typed.
            e->setEchoMode(QLineEdit::Password);
        } else if (e->maxLength() == kSemLimite) {
            // A field with no limit of its own takes what its column keeps:
            // nothing typed is cut when it is stored.
            const SchemaTable* table = SchemaManifest::table(QLatin1StringView(tableOf(store)));
            const SchemaColumn* c = table ? table->column(column) : nullptr;
            if (c && c->type == ColumnType::String && c->length > 0)
                e->setMaxLength(c->length);
        }
    }
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

// The order of `values` must follow the order of the control's items, since the two are matched by
// index alone.
Binding& SettingsBinder::bindValues(QWidget* control, SettingsStore store, const QString& column,
                                    const QStringList& values)
{
    Binding& b = bind(control, store, column, BindKind::ValueList);
    b.values = values;
    return b;
}

// Either converter may be empty: without `load` the control is left untouched by loading, and
// without `save` an invalid QVariant is what gets stored.
Binding& SettingsBinder::bindCustom(QWidget* control, SettingsStore store, const QString& column,
                                    std::function<void(QWidget*, const QVariant&, const QString&)> load,
                                    std::function<QVariant(QWidget*)> save)
{
    Binding& b = bind(control, store, column, BindKind::Custom);
    b.load = std::move(load);
    b.save = std::move(save);
    return b;
}

// The record must outlive its use here and be set before load(). Without one, controls bound to
// ConfNf are shown as empty and save() passes over the file.
void SettingsBinder::setConfNf(ConfNf* record, QString file)
{
    confNf_ = record;
    confNfFile_ = std::move(file);
}

// Gives the first binding of the control, or null. The pointer is good until the next bind, for
// the same reason as bind's reference.
Binding* SettingsBinder::find(const QWidget* control)
{
    for (Binding& b : bindings_)
        if (b.control == control)
            return &b;
    return nullptr;
}

void SettingsBinder::load()
{
    std::map<SettingsStore, std::unique_ptr<SettingsRowData>> rows;
    const QMap<QString, QString> confTextos = confNf_ ? confNf_->textos() : QMap<QString, QString>();
    for (Binding& b : bindings_) {
        if (b.store == SettingsStore::ConfNf) {
            const QString t = confTextos.value(b.column);
            BindingValues::show(b, t, t);
            continue;
        }
        // The first binding of a store creates an empty slot here, which is then filled and read;
        // later bindings of that store reuse it. Stores with no binding are not read.
        auto& row = rows[b.store];
        if (!row) {
            row = std::make_unique<SettingsRowData>(tableOf(b.store), databaseOf(b.store));
            row->reload();
        }
        BindingValues::show(b, row->value(b.column), row->text(b.column));
    }
}

// Values keep the order of binding within their store. A store whose bindings were all skipped has
// no entry, so save() issues nothing for it.
std::map<SettingsStore, QList<QPair<QString, QVariant>>> SettingsBinder::collect() const
{
    std::map<SettingsStore, QList<QPair<QString, QVariant>>> out;
    for (const Binding& b : bindings_) {
        bool skip = false;
        QVariant v = BindingValues::value(b, &skip);
        if (!skip)
            out[b.store].append({b.column, std::move(v)});
    }
    return out;
}

void SettingsBinder::save()
{
    auto values = collect();
    // `path` is in another database, outside the transaction below: if a shared row fails after
    // this, `path` stays written and "confnf.xml" is not touched.
    if (auto it = values.find(SettingsStore::Path); it != values.end())
        SettingsRowData("path", dm().dblocal).setValues(it->second);
    {
        Transaction tx(dm().dbdados);
        for (SettingsStore s : {SettingsStore::Sistema, SettingsStore::Confignf, SettingsStore::Composic})
            if (auto it = values.find(s); it != values.end())
                SettingsRowData(tableOf(s), dm().dbdados).setValues(it->second);
        tx.commit();
    }
    if (auto it = values.find(SettingsStore::ConfNf); it != values.end() && confNf_) {
        QMap<QString, QString> textos;
        // The record is filled from texts, and a true QVariant would turn into "true"; fields that
        // campoBooleano recognises are therefore spelled TRUE or FALSE.
        for (const auto& [campo, v] : it->second)
            textos.insert(campo, ConfNf::campoBooleano(campo)
                                     ? (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                     : v.toString());
        // The changes go into a copy, which replaces the record in memory after the file is
        // written. If the writing throws, the record keeps its former values.
        ConfNf novo = *confNf_;
        novo.deTextos(textos);
        GravarConfNf(novo, confNfFile_);
        *confNf_ = novo;
    }
}

// The flags date from the last load, so a secret typed anew is still listed here until load() runs
// again.
QStringList SettingsBinder::unreadableSecrets() const
{
    QStringList out;
    for (const Binding& b : bindings_)
        if (b.unreadable)
            out << b.column;
    return out;
}

// Unlike SettingsBinder::bind, this sets neither the password echo nor a length limit; the page
// does that itself. `store` keeps its default, Path, which matters to a Secret: value() then
// protects it with the workstation's key.
Binding& RowBinder::bind(QWidget* control, const QString& column, BindKind kind, const QString& caption)
{
    Binding b;
    b.control = control;
    b.column = column;
    b.kind = kind;
    b.caption = caption;
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

Binding& RowBinder::bindCustom(QWidget* control, const QString& column,
                               std::function<void(QWidget*, const QVariant&, const QString&)> load,
                               std::function<QVariant(QWidget*)> save)
{
    Binding& b = bind(control, column, BindKind::Custom);
    b.load = std::move(load);
    b.save = std::move(save);
    return b;
}

// The data set must already stand on the wanted row; moving to another row needs a new load.
void RowBinder::load(DataSet& table)
{
    for (Binding& b : bindings_) {
        Field& f = table.FieldByName(b.column);
        BindingValues::show(b, f.Value(), f.AsString());
    }
}

// The data set must already be in edit or insert mode, and posting the row is left to the caller.
void RowBinder::save(DataSet& table) const
{
    QList<QPair<QString, QVariant>> values;
    for (const Binding& b : bindings_) {
        bool skip = false;
        QVariant v = BindingValues::value(b, &skip);
        if (!skip)
            values.append({b.column, std::move(v)});
    }
    // Fields are set in a second pass, after the whole list has converted, so an invalid control
    // cannot leave the row half changed.
    for (const auto& [column, v] : values)
        table.FieldByName(column).SetValue(v);
}
