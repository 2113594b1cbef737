#pragma once
// Screens of later subsystems that the maker's services open, reached
// through hooks: the owning subsystem installs a launcher at start-up (shown
// modally through ModalDialogs), tests install scripted fakes. Without a hook
// a picker chooses nothing and a form hands nothing back.
#include "core/SharedRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace MakerScreens {

// Tfrmdescricoes ("Descrições adicionais do produto"): given `lista` and
// `tipo` (0 = descriptions only); its `linha`, empty on ESC.
using DescriptionPicker = std::function<QString(const QStringList& lista, int tipo)>;
void InstalarSeletorDescricao(DescriptionPicker picker);
QString pickDescription(const QStringList& lista, int tipo);

// Tfrmhistncm ("Histórico de operações com NCM"): shows tblhistncm with the
// edits edtbarra, edtdescricao, edtncm, edtcest; its fields `ncm` and `cest`
// after closing (both empty on ESC).
using NcmHistoryForm =
    std::function<TNCM_CEST(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest)>;
void InstalarHistoricoNcm(NcmHistoryForm form);
TNCM_CEST showNcmHistory(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest);

// Tfrmhisttrib ("Histórico de tributos"): shows tblhisttrib; its `retorno`
// (cleared on ESC, the chosen row on confirm).
using TaxHistoryForm = std::function<THistorico_tributos()>;
void InstalarHistoricoTributos(TaxHistoryForm form);
THistorico_tributos showTaxHistory();

} // namespace MakerScreens
