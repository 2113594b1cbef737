#pragma once
// The two history questions of the maker's line service with their screens:
// the rows go to tblhistncm / tblhisttrib; an empty history sounds the grave
// tone (1000 Hz, 500 ms) and shows its notice, otherwise the history form
// opens (Tfrmhistncm, Tfrmhisttrib through MakerScreens) and its choice is
// the result.
#include "core/MakerSettings.h"
#include "core/SharedRecords.h"

#include <QString>

TNCM_CEST HistoricoNCM(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest);
TNCM_CEST HistoricoNCM(const MakerSettings& settings, const QString& barra, const QString& descricao,
                       const QString& ncm, const QString& cest);

THistorico_tributos HistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                      const QString& ufDestino);
THistorico_tributos HistoricoTributos(const MakerSettings& settings, const QString& barra, const QString& ncm,
                                      const QString& ufOrigem, const QString& ufDestino);
