/*
 * Converts the machine's wall time to the legal time of the shop's state and city, read from the
 * settings at each call, and formats it for print.
 */
#include "core/HoraDaLoja.h"

#include "core/Clock.h"
#include "core/ClientLookups.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/base/FusoHorario.h"

QDateTime HoraDaLoja(const QDateTime& local)
{
    // The settings need an open database, so without one the time comes back unconverted; HasDm()
    // has to be tested before dm() is used.
    if (!local.isValid() || !HasDm() || !dm().dbdados.Connected())
        return local;
    const SistemaSettings sistema(dm().dbdados);
    const QString uf = sistema.get(SistemaField::uf).trimmed();
    if (uf.isEmpty())
        return local;
    // The zone the notes are written in (the fiscal set-up's).
    qvfiscal::TQvTimeZoneConf fuso;
    fuso.SetModoDeteccao(qvfiscal::TTimeZoneModoDeteccao::tzLeg);
    fuso.SetCodigoMunicipio(CodigoDaCidade(sistema.get(SistemaField::cidade), uf));
    return FromModelDate(qvfiscal::DataHoraNoFuso(fuso, uf.toStdString(), ToModelDate(local)));
}

QString DataHoraImpressa(const QDateTime& local)
{
    if (!local.isValid())
        return {};
    return HoraDaLoja(local).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString AgoraImpresso() { return DataHoraImpressa(Clock::now()); }
