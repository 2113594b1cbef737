#pragma once
// A failure of either database engine, with the engine's own text and the
// statement that failed.
#include "fiscal/base/QvException.h"

#include <QString>

class EDatabaseError : public qvfiscal::EQvException {
public:
    EDatabaseError(const QString& message, const QString& sql = {})
        : qvfiscal::EQvException(message.toStdString()), message_(message), sql_(sql)
    {}
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }

private:
    QString message_;
    QString sql_;
};

// Thrown by event handlers to stop an operation quietly (Post, Delete, ...).
class EAbort : public qvfiscal::EQvException {
public:
    EAbort() : qvfiscal::EQvException("Operation aborted") {}
};
