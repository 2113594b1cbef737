/*
 * Logs in to an A3 token through the caller's function, calling it at most twice: with the stored
 * PIN, then with one the operator types. A mark in a file remembers a stored PIN that stayed
 * refused; it is compared before the first attempt, and a match ends the call with an exception.
 * Only a PIN refusal leads on to the second attempt, and any other exception goes straight to the
 * caller.
 */
#include "core/ui/PinDoTokenA3.h"

#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/Pkcs11Token.h"

#include <QCryptographicHash>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QSaveFile>

namespace {

QString ArquivoDaRecusa() { return ProgramFolder::file(QStringLiteral("token-a3-pin-recusado")); }

// What identifies the refused PIN without keeping it: the token's address
// and the stored text (encrypted, so another save of the settings is
// another text).
QByteArray SeloDaSenha(const QString& uri, const QString& senhaGuardada)
{
    // The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
    // give the same digest.
    return QCryptographicHash::hash((uri.trimmed() + u'\n' + senhaGuardada).toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}

void LembrarRecusa(const QString& uri, const QString& senhaGuardada)
{
    // The file holds one mark, so a new refusal replaces the one before.
    QSaveFile f(ArquivoDaRecusa());
    if (f.open(QIODevice::WriteOnly) && f.write(SeloDaSenha(uri, senhaGuardada)) > 0)
        f.commit();
}

void EsquecerRecusa() { QFile::remove(ArquivoDaRecusa()); }

// The operator types the PIN once; empty when none was given.
QString PedirPin()
{
    const QStringList textos{QStringLiteral("O token (A3) recusou o PIN guardado nas configurações."),
                             QStringLiteral("Digite o PIN do token (a próxima recusa não será tentada outra vez):")};
    return ModalDialogs::ask(QStringLiteral("PinDoTokenA3"), textos,
                             [&textos] {
                                 bool ok = false;
                                 const QString pin =
                                     QInputDialog::getText(ModalDialogs::owner(), QStringLiteral("Token A3"),
                                                           textos.join(u'\n'), QLineEdit::Password, QString(), &ok);
                                 // Cancelling gives an invalid value, which reads as empty text,
                                 // so it counts the same as typing nothing.
                                 return ok ? QVariant(pin) : QVariant();
                             })
        .toString();
}

[[noreturn]] void Parar(const QString& motivo)
{
    // Uses the same exception type as a refusal by the token, so a caller handles both in one
    // place.
    throw qvfiscal::EQvPINRecusado(
        (QStringLiteral("Token/cartão (A3): ") + motivo
         + QStringLiteral(" O PIN guardado não será tentado outra vez, pois o token bloqueia depois de poucas "
                          "tentativas erradas: informe o PIN correto nas configurações da NFC-e."))
            .toStdString());
}

} // namespace

bool PinDoTokenA3Recusado(const QString& uri, const QString& senhaGuardada)
{
    QFile f(ArquivoDaRecusa());
    // A missing or unreadable file counts as no refusal, and the token is then tried.
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == SeloDaSenha(uri, senhaGuardada);
}

void EntrarNoTokenA3(const QString& uri, const QString& senhaGuardada,
                     const std::function<void(const QString&)>& entrar)
{
    // Must stay ahead of any call to entrar, as each wrong PIN uses up one of the token's few
    // tries.
    if (PinDoTokenA3Recusado(uri, senhaGuardada))
        Parar(QStringLiteral("o PIN guardado nas configurações já foi recusado pelo token."));
    try {
        entrar(SecretStore::reveal(senhaGuardada));
        return;
    } catch (const qvfiscal::EQvPINRecusado& e) {
        GravaLogDiario(QStringLiteral("TOKEN A3: PIN GUARDADO RECUSADO: ") + QString::fromUtf8(e.what()));
    }
    const QString digitado = PedirPin();
    if (!digitado.isEmpty()) {
        try {
            // A refusal throws here, so the lines that store the PIN are reached only with one the
            // token took.
            entrar(digitado);
            // The PIN the token took is the one kept from now on.
            ConfignfSettings(dm().dbdados).set(ConfignfField::senha, SecretStore::protect(digitado, SecretKey::Shop));
            EsquecerRecusa();
            GravaLogDiario(QStringLiteral("TOKEN A3: PIN DIGITADO ACEITO E GUARDADO"));
            return;
        } catch (const qvfiscal::EQvPINRecusado& e) {
            GravaLogDiario(QStringLiteral("TOKEN A3: PIN DIGITADO RECUSADO: ") + QString::fromUtf8(e.what()));
        }
    }
    // Reached when nothing was typed or the typed PIN was refused. The mark is made from the
    // stored text in both cases, since that is what the next call would try first; the typed PIN
    // is not kept.
    LembrarRecusa(uri, senhaGuardada);
    Parar(digitado.isEmpty() ? QStringLiteral("o token recusou o PIN guardado e nenhum outro foi digitado.")
                             : QStringLiteral("o token recusou o PIN guardado e o PIN digitado."));
}
