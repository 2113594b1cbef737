#pragma once
// The first line of every alert a responder saw, in order.
#include "core/ui/ModalDialogs.h"

#include <QStringList>

namespace qvtest {

inline QStringList alertas(const DialogResponderScope& d)
{
    QStringList out;
    for (const auto& s : d.seen())
        if (s.name == QLatin1String("Tfrmalerta") && !s.texts.isEmpty())
            out << s.texts.front();
    return out;
}

} // namespace qvtest
