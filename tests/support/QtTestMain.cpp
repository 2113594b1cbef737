// main() of the Qt test executables: tests of widgets and Qt SQL need one
// application object, created before the first test and kept to the end,
// with the program's style sheet so a screen tested or photographed looks
// as the program shows it.
#include "core/ui/kit/Style.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyApplicationStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
