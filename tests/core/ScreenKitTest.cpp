// The screen kit's fields and looks: what an amount field reads and shows,
// which texts it lets the operator type, and the application style sheet
// reaching a widget that asks for a tone, also after the tone changes on a
// shown window.
#include "core/ui/kit/Colours.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Style.h"
#include "core/ui/kit/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QValidator>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Shown amounts round the ABNT way: a 5 alone after the last kept figure
// rounds it to even (0,005 stays 0,00; 0,015 becomes 0,02).
TEST(ScreenKit, ValueFieldReadsAndShowsAmountsTheBrazilianWay)
{
    QWidget form;
    ui::ValueField money(&form, "edtvalor");
    ui::ValueField weight(&form, "edtpeso", 3);
    struct Case {
        ui::ValueField& field;
        double value;
        const char* shown;
    };
    for (const Case& c :
         {Case{money, 1234.5, "1.234,50"}, Case{money, 0.005, "0,00"}, Case{money, 0.015, "0,02"},
          Case{money, 0, "0,00"}, Case{money, 1234567.891, "1.234.567,89"}, Case{weight, 1.2345, "1,234"}}) {
        c.field.setValue(c.value);
        EXPECT_EQ(c.field.text(), QLatin1String(c.shown)) << c.value;
    }
    for (auto [typed, read] : {std::pair{"1.234,56", 1234.56}, {"", 0.0}, {"12", 12.0}, {"0,5", 0.5}}) {
        money.setText(QLatin1String(typed));
        EXPECT_DOUBLE_EQ(money.value(), read) << typed;
    }
    EXPECT_EQ(money.objectName(), QStringLiteral("edtvalor"));
    EXPECT_TRUE(money.alignment() & Qt::AlignRight);
}

TEST(ScreenKit, ValueFieldRefusesWhatIsNotAnAmount)
{
    QWidget form;
    ui::ValueField money(&form, "edtvalor");
    ui::ValueField balance(&form, "edtsaldo", 2, true);
    ui::ValueField units(&form, "edtunidades", 0);
    struct Case {
        ui::ValueField& field;
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{money, "1.234,56", true}, Case{money, "12,", true}, Case{money, "12,345", false},
                          Case{money, "1,2,3", false}, Case{money, "12a", false}, Case{money, "-5", false},
                          Case{balance, "-5,10", true}, Case{units, "12", true}, Case{units, "12,5", false}}) {
        QString t = QLatin1String(c.text);
        int pos = 0;
        EXPECT_EQ(c.field.validator()->validate(t, pos) == QValidator::Acceptable, c.accepted)
            << c.field.objectName().toStdString() << " " << c.text;
    }
}

TEST(ScreenKit, ToneComesFromTheApplicationSheetAndFollowsChanges)
{
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the test start-up applies the program's style sheet";
    QWidget form;
    QLabel* status = ui::label(&form, QStringLiteral("Digitar..."), "status");
    ui::setTone(*status, ui::Tone::Navy);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), ui::colour::navy);

    ui::setTone(*status, ui::Tone::Alert);
    EXPECT_EQ(ui::toneOf(*status), ui::Tone::Alert);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), ui::colour::alert);

    ui::setTone(*status, ui::Tone::Plain);
    EXPECT_EQ(ui::toneOf(*status), ui::Tone::Plain);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), form.palette().color(QPalette::WindowText));
}

TEST(ScreenKit, TitleBarIsNavyWithWhiteText)
{
    QWidget form;
    QLabel* bar = ui::titleBar(&form, QStringLiteral("Pesagem"), ui::TitleSize::Large, "titulo");
    bar->ensurePolished();
    EXPECT_EQ(bar->palette().color(QPalette::Window), ui::colour::navy);
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(bar->font().bold());
    EXPECT_EQ(bar->font().pointSize(), 16);
}

// The pixel-placed screens lay a caption's 18-pixel line and its field in one
// box: the field must start right under the caption, keep the box's width and
// take its access from the style (a shown field never stops ENTER).
TEST(ScreenKit, CaptionedFieldFillsItsBoxUnderTheCaption)
{
    QWidget form;
    QLineEdit* typed =
        ui::captionedField(&form, "edtqtde", QStringLiteral("Qtde"), {16, 106, 110, 46}, {.maxLength = 14}, 8);
    QLineEdit* shown =
        ui::captionedField(&form, "edtun", QStringLiteral("UN"), {546, 160, 60, 44}, {.access = ui::Access::Shown});
    struct Case {
        QLineEdit* field;
        const char* caption;
        QRect fieldAt, captionAt;
        bool readOnly;
        Qt::FocusPolicy focus;
    };
    for (const Case& c : {Case{typed, "Qtde", {16, 124, 110, 28}, {16, 106, 118, 18}, false, Qt::StrongFocus},
                          Case{shown, "UN", {546, 178, 60, 26}, {546, 160, 60, 18}, true, Qt::NoFocus}}) {
        EXPECT_EQ(c.field->geometry(), c.fieldAt) << c.caption;
        EXPECT_EQ(c.field->isReadOnly(), c.readOnly) << c.caption;
        EXPECT_EQ(c.field->focusPolicy(), c.focus) << c.caption;
        QLabel* caption = nullptr;
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->text() == QLatin1String(c.caption))
                caption = l;
        ASSERT_NE(caption, nullptr) << c.caption;
        EXPECT_EQ(caption->geometry(), c.captionAt) << c.caption;
    }
    EXPECT_EQ(typed->maxLength(), 14);
}

} // namespace
