#include "pos/uprinc.h"

#include <QPointer>

namespace {
QPointer<Tfrmprinc> instance;
} // namespace

Tfrmprinc::Tfrmprinc(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmprinc"));
    setWindowTitle(QStringLiteral("Quorvel"));
    resize(kDesignWidth, kDesignHeight);
}

Tfrmprinc* frmprinc()
{
    return instance.data();
}

void setFrmprinc(Tfrmprinc* form)
{
    instance = form;
}
