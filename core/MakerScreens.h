#pragma once
// Screens of later subsystems that the maker's services open, reached
// through hooks: the owning subsystem installs a launcher at start-up (shown
// modally through ModalDialogs), tests install scripted fakes. Without a hook
// a picker chooses nothing and a form hands nothing back.
#include "core/GanchosDoNucleo.h"
#include "core/SharedRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace MakerScreens {

QString pickDescription(const QStringList& lista, int tipo);

TNCM_CEST showNcmHistory(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest);

THistorico_tributos showTaxHistory();

} // namespace MakerScreens
