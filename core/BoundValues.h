#pragma once
// What Qt's SQL drivers bind as NULL: besides a null variant, a null text or
// byte array and an invalid date, time or date-time. The data layer's own
// statement paths bind alike.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <QVariant>

inline bool BoundAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}
