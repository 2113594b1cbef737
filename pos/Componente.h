#pragma once
// A child widget carrying its component name as objectName, so that tests
// and the screens' name lookups find it.
#include <QString>
#include <QWidget>

template <class W> W* componente(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}
