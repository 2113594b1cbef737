#include "core/ui/EditorFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The frame's looks, each written once.
const QString kStripLook = QStringLiteral("color: maroon; font-weight: bold");
const QString kBarLook = QStringLiteral("background: navy; color: white; font-weight: bold; padding: 6px");
const QString kTextLook = QStringLiteral("color: navy;");

} // namespace

EditorFrame::EditorFrame(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    outer_ = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    outer_->addLayout(body_);
    strip_ = new QLabel(this);
    strip_->setObjectName(QStringLiteral("lbmensagem"));
    strip_->setWordWrap(true);
    strip_->setStyleSheet(kStripLook);
    strip_->hide();
    outer_->addWidget(strip_);
}

void EditorFrame::showMessage(const QString& text)
{
    strip_->setText(text);
    strip_->setVisible(!text.isEmpty());
}

QString EditorFrame::message() const { return strip_->text(); }

QLabel* EditorFrame::headline(const QString& text, Headline look, int pointSize)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lbtitulo"));
    if (pointSize > 0) {
        QFont f = label->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        label->setFont(f);
    }
    if (look == Headline::Bar) {
        label->setStyleSheet(kBarLook);
        label->setFixedHeight(34);
    } else {
        label->setStyleSheet(kTextLook);
    }
    outer_->insertWidget(0, label);
    return label;
}

QTabWidget* EditorFrame::pages(const char* name)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QLatin1String(name));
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
