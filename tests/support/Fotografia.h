#pragma once
// The pictures of the screens kept in docs/screenshots: a screen test run
// under xvfb-run with QV_SCREENSHOTS=<folder> shows its forms and saves what
// they draw there (without the variable those tests skip).
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace qvtest {

// Shows `w`, waits until it is on screen and painted, saves its picture as
// `nome` in the folder QV_SCREENSHOTS names and hides it again.
inline void Fotografar(QWidget& w, const char* nome)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);
    EXPECT_TRUE(w.grab().save(qEnvironmentVariable("QV_SCREENSHOTS") + "/" + nome));
    w.hide();
}

} // namespace qvtest
