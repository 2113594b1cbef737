#pragma once
#include <QString>

#include <stdexcept>

// A file could not be created, opened or written (missing folder, file
// locked, disk full). The callers of the log and of the journals let it
// reach the event handler that started the operation.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const QString& message) : std::runtime_error(message.toStdString()) {}

    // The one wording of a file that could not be written, with the system's reason.
    static EInOutError writing(const QString& file, const QString& reason)
    {
        return EInOutError(QStringLiteral("Erro de E/S ao gravar o arquivo %1: %2").arg(file, reason));
    }
};
