#pragma once
// The one binding of the settings window: each control is tied to a column
// of a store and a kind, which says how the stored text is shown and how the
// control's value is stored.
//
//   SettingsBinder b;
//   b.bind(edtfantasia, SettingsStore::Sistema, "fantasia", BindKind::Text);
//   b.bind(cbmodalidade, SettingsStore::Confignf, "modalidade", BindKind::ZeroTextIndex);
//   b.load();   // each row read once
//   b.save();   // `path` in one statement; `sistema`, `confignf`, `composic`
//               // in one transaction on banco; "confnf.xml" rewritten
//
// Every value is bound to its statement; nothing typed becomes SQL text. A
// value that cannot be stored (an integer field holding a non-number) stops
// the save before anything is written (SettingsInputError).
// RowBinder does the same for the current row of a list-and-editor table.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

struct ConfNf;
class DataSet;

enum class SettingsStore { Path, Sistema, Confignf, Composic, ConfNf };

enum class BindKind {
    Text, // the text as typed
    UpperText, // typed and stored in capitals
    Boolean, // check box: TextoParaBooleano of the stored text
    ItemIndex, // list or radio group: the plain integer; no choice stores 0
    ZeroTextIndex, // as ItemIndex, read as the integer of "0" + the text (empty or odd: item 0)
    Integer, // whole number; empty stores NULL
    IntegerOrZero, // whole number; empty stores 0
    Money, // shown as money text "1.234,50", stored as TextoParaValor
    Decimal, // shown as stored ("3,5"), stored as TextoParaValor
    ValueList, // list whose item i stands for the stored text values[i]
    Secret, // masked; kept encrypted with SecretStore (shop key for the shared rows)
    Custom, // the binding's own converters
};

// A value that cannot be stored; the message is the operator's.
class SettingsInputError : public std::runtime_error {
public:
    SettingsInputError(const QString& message, QWidget* control);
    QString message;
    QPointer<QWidget> control;
};

struct Binding {
    QPointer<QWidget> control;
    SettingsStore store = SettingsStore::Path;
    QString column;
    BindKind kind = BindKind::Text;
    QString caption; // names the field in messages
    QStringList values; // ValueList
    // Custom: shows the stored value and its text; gives the value to store.
    std::function<void(QWidget*, const QVariant& stored, const QString& text)> load;
    std::function<QVariant(QWidget*)> save;
    // Secret: the stored value could not be decrypted here (shown empty,
    // kept unless something is typed).
    bool unreadable = false;
};

// Reading and writing one control by kind (shared by both binders).
namespace BindingValues {
void show(Binding& b, const QVariant& stored, const QString& text);
// The value to store; throws SettingsInputError. `skip` is set for a secret
// that must stay as stored.
QVariant value(const Binding& b, bool* skip);

QString text(const QWidget* control);
void setText(QWidget* control, const QString& text);
int index(const QWidget* control);
void setIndex(QWidget* control, int index);
} // namespace BindingValues

class SettingsBinder {
public:
    Binding& bind(QWidget* control, SettingsStore store, const QString& column, BindKind kind,
                  const QString& caption = QString());
    Binding& bindValues(QWidget* control, SettingsStore store, const QString& column, const QStringList& values);
    Binding& bindCustom(QWidget* control, SettingsStore store, const QString& column,
                        std::function<void(QWidget*, const QVariant&, const QString&)> load,
                        std::function<QVariant(QWidget*)> save);

    // The record of "confnf.xml" that SettingsStore::ConfNf reads and
    // writes (the binder does not own it).
    void setConfNf(ConfNf* record, QString file);

    // Shows every bound control from its row; each row is read once.
    void load();
    // The values to store per store, validated; throws SettingsInputError.
    std::map<SettingsStore, QList<QPair<QString, QVariant>>> collect() const;
    // collect, then write: `path` in one statement; the shared rows in one
    // transaction on banco (all or nothing); "confnf.xml" last.
    void save();

    const std::vector<Binding>& bindings() const { return bindings_; }
    Binding* find(const QWidget* control);
    // Secrets that could not be decrypted at the last load.
    QStringList unreadableSecrets() const;

private:
    std::vector<Binding> bindings_;
    ConfNf* confNf_ = nullptr;
    QString confNfFile_;
};

// The same kinds on the current row of a table's data set.
class RowBinder {
public:
    Binding& bind(QWidget* control, const QString& column, BindKind kind, const QString& caption = QString());
    Binding& bindCustom(QWidget* control, const QString& column,
                        std::function<void(QWidget*, const QVariant&, const QString&)> load,
                        std::function<QVariant(QWidget*)> save);
    void load(DataSet& table);
    // Validates every control, then sets the fields of the row being edited.
    void save(DataSet& table) const;
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
};
