/*
 * Stacks an editor window in one vertical layout: the constructor puts in the body and the hidden
 * message strip, headline goes in at the very top and footer is appended at the end. Because of
 * those fixed ends, a derived editor may call headline, pages and footer in whichever order suits
 * it, but two footers stand in the order they were added.
 */
#include "core/ui/EditorFrame.h"

#include "core/ui/kit/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

EditorFrame::EditorFrame(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    outer_ = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    outer_->addLayout(body_);
    strip_ = new QLabel(this);
    strip_->setObjectName(QStringLiteral("lbmensagem"));
    strip_->setWordWrap(true);
    QFont bold = strip_->font();
    bold.setBold(true);
    strip_->setFont(bold);
    ui::setTone(*strip_, ui::Tone::Alert);
    strip_->hide();
    outer_->addWidget(strip_);
}

void EditorFrame::showMessage(const QString& text)
{
    strip_->setText(text);
    // A hidden widget takes no room in the layout, so the fields get the strip's height back.
    strip_->setVisible(!text.isEmpty());
}

QString EditorFrame::message() const { return strip_->text(); }

QLabel* EditorFrame::headline(const QString& text, Headline look, int pointSize)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lbtitulo"));
    // The default size of 0 skips this block, the bold included.
    if (pointSize > 0) {
        QFont f = label->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        label->setFont(f);
    }
    if (look == Headline::Bar) {
        ui::setRole(*label, ui::Role::TitleBar);
        label->setFixedHeight(34);
    } else if (look == Headline::LargeBar) {
        ui::setRole(*label, ui::Role::LargeTitleBar);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        ui::setTone(*label, ui::Tone::Navy);
    }
    outer_->insertWidget(0, label);
    return label;
}

QTabWidget* EditorFrame::pages(const char* name)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QLatin1String(name));
    // Stretch 1 gives the tabs the body's spare height ahead of anything added there without a
    // stretch.
    body_->addWidget(tabs, 1);
    return tabs;
}

QHBoxLayout* EditorFrame::footer(std::initializer_list<KeyButton> buttons, KeyRowStyle style)
{
    QHBoxLayout* row = keyButtonRow(*this, buttons, style);
    footer(row);
    return row;
}

void EditorFrame::footer(QLayout* row) { outer_->addLayout(row); }
