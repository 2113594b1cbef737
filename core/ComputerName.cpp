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
    QString name = QSysInfo::machineHostName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.left(15).toUpper();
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
