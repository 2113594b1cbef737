#pragma once
// The shop with an open shift (7) and the sale's work table open, for the
// cash operations, the sale viewer, the menu and the buttons.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/ui/ModalDialogs.h"
#include "pos/SaleTables.h"
#include "tests/pos/RecordingFixture.h"
#include "tests/support/SaleFixture.h"

#include <QFile>
#include <QPushButton>

namespace qvtest {

class CashScreensEngines : public SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        state_.Terminal_numero_do_turno = 7;
        tblvenda().Open();
    }
    // Today's daily log.
    static QString logText()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Answers every alert and question with ENTER (sim) or leaves it (no).
    static DialogResponder answering(bool sim)
    {
        return [sim](DialogRequest& r) {
            if (sim && r.dialog && r.name.startsWith(QStringLiteral("Tfrmalerta")))
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
        };
    }
};

} // namespace qvtest
