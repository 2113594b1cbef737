#pragma once
// An empty shop (the program's schema only) with a program folder, a
// terminal state of its own with a recording view and a recording sound:
// what the start-up of the sales window finds on a new installation.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/RecordingSound.h"
#include "pos/TerminalState.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/SaleFixture.h"

#include <QDir>
#include <QStringList>

namespace qvtest {

class StartupEngines : public ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return;
        const QString pasta = QString::fromStdString(databases().folder().str());
        ProgramFolder::set(pasta);
        QDir(pasta).mkpath(QStringLiteral("qvd_log"));
        state_.tela = &view_;
        SetTerminalState(&state_);
    }
    void TearDown() override
    {
        SetTerminalState(nullptr);
        ProgramSchemaEngines::TearDown();
    }

    void setPath(const char* column, const QVariant& value)
    {
        PathSettings(dm().dblocal).setValue(QString::fromLatin1(column), value);
    }
    void setSistema(const char* column, const QVariant& value)
    {
        SistemaSettings(dm().dbdados).setValue(QString::fromLatin1(column), value);
    }
    void setConfignf(const char* column, const QVariant& value)
    {
        ConfignfSettings(dm().dbdados).setValue(QString::fromLatin1(column), value);
    }
    int count(const QString& sql, const SqlParams& p = {}) { return dm().dbdados.SelectValue(sql, p).toInt(); }
    // The first text of each dialog seen.
    static QStringList messages(const DialogResponderScope& dialogs)
    {
        QStringList texts;
        for (const auto& seen : dialogs.seen())
            texts << seen.texts.value(0);
        return texts;
    }

    TerminalState state_;
    RecordingView view_;
    RecordingSound sound_;
};

} // namespace qvtest
