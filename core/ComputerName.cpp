#include "core/ComputerName.h"

#include <QSysInfo>

#include <optional>

namespace {

std::optional<QString>& fixedName()
{
    static std::optional<QString> name;
    return name;
}

} // namespace

QString NomeDoComputador()
{
    if (fixedName())
        return *fixedName();
    // Read once per run: the name a workstation starts with is the one its
    // logs, marks and shift keys are written under until it stops (as a
    // network name changed meanwhile only counts after a restart), and it is
    // asked for several times per sale.
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        const qsizetype dot = host.indexOf(QLatin1Char('.'));
        if (dot > 0)
            host.truncate(dot);
        return host.left(15).toUpper();
    }();
    return name;
}

ComputerNameOverride::ComputerNameOverride(const QString& name)
{
    hadPrevious_ = fixedName().has_value();
    previous_ = fixedName().value_or(QString());
    fixedName() = name;
}

ComputerNameOverride::~ComputerNameOverride()
{
    if (hadPrevious_)
        fixedName() = previous_;
    else
        fixedName().reset();
}
