/*
 * Makes the screens' line edits and captions. textField applies the FieldStyle, and the masked,
 * date, code and captioned fields all pass through it before adding their own part. ValueField
 * stands apart: it limits typing with a pattern and converts between text and amount through
 * TextoParaValor and FormataNumero. A widget made here belongs to the parent it is given, and a
 * validator to its field.
 */
#include "core/ui/kit/Fields.h"

#include "core/NumberText.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {

// Shown and ReadOnly both refuse typing; only Shown also gives up the focus.
void setAccess(QLineEdit& e, ui::Access access)
{
    e.setReadOnly(access != ui::Access::Typed);
    if (access == ui::Access::Shown)
        e.setFocusPolicy(Qt::NoFocus);
}

} // namespace

QLineEdit* ui::textField(QWidget* parent, const char* name, const FieldStyle& style)
{
    auto* e = new QLineEdit(parent);
    if (name)
        e->setObjectName(QString::fromLatin1(name));
    setAccess(*e, style.access);
    // In a style, 0 means "not asked for", so each setting below leaves Qt's default alone unless
    // the value is positive.
    if (style.width > 0)
        e->setFixedWidth(style.width);
    if (style.minimumWidth > 0)
        e->setMinimumWidth(style.minimumWidth);
    if (style.maxLength > 0)
        e->setMaxLength(style.maxLength);
    if (style.alignRight)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // points wins over bold, which is looked at only when no size is given.
    if (style.points > 0) {
        e->setFont(pointFont(style.points, true));
    } else if (style.bold) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    return e;
}

QLineEdit* ui::maskedField(QWidget* parent, const char* name, const QString& mask, const FieldStyle& style)
{
    QLineEdit* e = textField(parent, name, style);
    e->setInputMask(mask);
    return e;
}

QLineEdit* ui::dateField(QWidget* parent, const char* name, Access access, int width)
{
    return maskedField(parent, name, QStringLiteral("99/99/9999"), {.access = access, .width = width});
}

QLineEdit* ui::codeField(QWidget* parent, const char* name, int maxLength, FieldStyle style)
{
    // 0 counts as not set, so a code field cannot leave its width to the layout through the style.
    if (style.width == 0)
        style.width = 80;
    // The argument replaces the style's own maxLength, even when it is 0. The style came by value,
    // so the caller's copy does not change.
    style.maxLength = maxLength;
    QLineEdit* e = textField(parent, name, style);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

ui::ValueField::ValueField(QWidget* parent, const char* name, int decimals, bool negative)
    : QLineEdit(parent), decimals_(decimals)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With 2 decimals and no negatives the pattern is [0-9.]*(,[0-9]{0,2})?, which accepts
    // "1.234,56" and an empty field but stops a third figure after the comma. The thousands points
    // may stand anywhere.
    QString shape = negative ? QStringLiteral("-?") : QString();
    shape += QStringLiteral("[0-9.]*");
    if (decimals > 0)
        shape += QStringLiteral("(,[0-9]{0,%1})?").arg(decimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(shape), this));
}

double ui::ValueField::value() const { return TextoParaValor(text()); }

// A validator checks typing, not setText, so an amount set here is shown even if the operator
// could not type it.
void ui::ValueField::setValue(double value) { setText(FormataNumero(value, decimals_)); }

QLabel* ui::captionAbove(QWidget& field, const QString& caption, int extraWidth, int gap)
{
    auto* l = new QLabel(caption, field.parentWidget());
    // The geometry is read once, so the field must be placed before this call and the caption does
    // not follow later moves. For a field at y 100 with a gap of 20, the caption runs from 80 to
    // 98.
    const QRect at = field.geometry();
    l->setGeometry(at.x(), at.y() - gap, at.width() + extraWidth, 18);
    return l;
}

QLineEdit* ui::captionedField(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                              const FieldStyle& style, int captionExtra)
{
    constexpr int kCaptionLine = 18;
    auto* l = new QLabel(caption, parent);
    l->setGeometry(at.x(), at.y(), at.width() + captionExtra, kCaptionLine);
    FieldStyle placed = style;
    // A fixed width from the style would override the one in at. With at 44 high, the caption
    // takes 18 and the field 26.
    placed.width = 0;
    QLineEdit* e = textField(parent, name, placed);
    e->setGeometry(at.x(), at.y() + kCaptionLine, at.width(), at.height() - kCaptionLine);
    return e;
}

QLabel* ui::addPair(QGridLayout& grid, int row, const QString& caption, QWidget* field, int column)
{
    auto* l = new QLabel(caption, field->parentWidget());
    // As the field's buddy, a caption with an & mnemonic moves the focus to it.
    l->setBuddy(field);
    grid.addWidget(l, row, column);
    grid.addWidget(field, row, column + 1);
    return l;
}
