#pragma once
// The pickers the settings tabs open that belong to other subsystems, reached
// through hooks their owners install at start-up (GanchosDasConfiguracoes.h;
// tests install scripted fakes). Without a hook a picker chooses nothing.
#include "settings/GanchosDasConfiguracoes.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class DataSet;

namespace SettingsPickers {

// The installed picker's answer: no row chosen, "", nothing when none is.
bool pickCity(DataSet& tblcidades, const QString& filtro);
QString pickCfop();
QString pickCode(int tipo, int modalidade);
std::optional<int> pickOperation();

// False when no report (no capture) is installed.
bool showCardReport(const QList<QPair<int, QString>>& cartoes);
bool captureCamera(const QString& arquivo);

} // namespace SettingsPickers
