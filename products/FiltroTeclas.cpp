/*
 * Restricts what can be typed into a line edit, one key at a time. The first four functions hang a
 * Filtro on the edit, with either the characters it takes or those it refuses, while maiusculas
 * corrects the text after each edit. The edit owns its filter as parent, so callers keep no
 * pointer and the two are destroyed together.
 */
#include "products/FiltroTeclas.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace {

class Filtro : public QObject {
public:
    Filtro(QLineEdit* edit, QString aceitos, QString recusados, bool pontoVirgula)
        : QObject(edit), edit_(edit), aceitos_(std::move(aceitos)), recusados_(std::move(recusados)),
          pontoVirgula_(pontoVirgula)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (t.size() != 1 || t.at(0).unicode() < 32 || (k->modifiers() & Qt::ControlModifier))
            return false; // control keys, arrows, Backspace, shortcuts
        QChar c = t.at(0);
        // The point is swapped before the lists are tested, so typing "12.5" gives "12,5" although
        // "." is not an accepted character. Returning true drops the original key.
        if (pontoVirgula_ && c == u'.') {
            edit_->insert(QStringLiteral(","));
            return true;
        }
        // A non-empty accepted list decides alone; recusados_ counts only without one.
        if (!aceitos_.isEmpty())
            return !aceitos_.contains(c);
        return recusados_.contains(c);
    }

private:
    QLineEdit* edit_;
    QString aceitos_;
    QString recusados_;
    bool pontoVirgula_;
};

const QString kAlgarismos = QStringLiteral("0123456789");

} // namespace

namespace FiltroTeclas {
void numero(QLineEdit* edit) { new Filtro(edit, kAlgarismos + QStringLiteral(",-"), QString(), true); }
void valor(QLineEdit* edit) { new Filtro(edit, kAlgarismos + QStringLiteral(","), QString(), true); }
void algarismos(QLineEdit* edit) { new Filtro(edit, kAlgarismos, QString(), false); }
void semCaracteres(QLineEdit* edit, const QString& recusados) { new Filtro(edit, QString(), recusados, false); }
void maiusculas(QLineEdit* edit)
{
    // setText does not emit textEdited, so this does not call itself. It does move the cursor to
    // the end, hence the saved position.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = edit->cursorPosition();
            edit->setText(t.toUpper());
            edit->setCursorPosition(pos);
        }
    });
}
} // namespace FiltroTeclas
