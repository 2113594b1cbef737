#pragma once
// The shop's legal time, the one people read on paper. The books keep the
// machine's wall time (Clock), and a shop's machine may be set to any zone,
// UTC included; its notes carry the wall time of its state's legal zone
// (its municipality's where the state has two). Every printed time is that
// one, in one form.
#include <QDateTime>
#include <QString>

// A moment of the books (the machine's wall time) as the shop's legal time;
// unchanged while the shop has no state.
QDateTime HoraDaLoja(const QDateTime& local);

// The printed form of a moment of the books: "dd/MM/yyyy HH:mm:ss" in the
// shop's legal time (the date alone when the moment has no time).
QString DataHoraImpressa(const QDateTime& local);
// The present moment, printed so.
QString AgoraImpresso();
