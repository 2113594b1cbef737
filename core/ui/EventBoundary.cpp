/*
 * Turns exceptions into a log line and an alert: ExecutaProtegido catches what an action throws
 * and passes its text to MostraErroDoEvento, and the application's notify sends each event through
 * that same path.
 */
#include "core/ui/EventBoundary.h"

#include "core/DailyLog.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"

#include <QtGlobal>

#include <exception>

void MostraErroDoEvento(const QString& erro) noexcept
{
    try {
        GravaLogDiario(QStringLiteral("ERRO NA OPERAÇÃO: ") + erro);
    } catch (...) {
        // A failed log write must not cost the operator the alert, so it is caught apart from the
        // block below.
        qWarning("%s", qUtf8Printable(erro));
    }
    try {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Não foi possível concluir a operação !"),
                      QStringLiteral("A venda em andamento continua na tela."), QStringList{erro}, 0);
    } catch (const std::exception& e) {
        qWarning("%s (%s)", qUtf8Printable(erro), e.what());
    } catch (...) {
        qWarning("%s", qUtf8Printable(erro));
    }
}

bool ExecutaProtegido(const std::function<void()>& acao) noexcept
{
    try {
        acao();
        return true;
    } catch (const std::exception& e) {
        MostraErroDoEvento(QString::fromUtf8(e.what()));
    } catch (...) {
        MostraErroDoEvento(QStringLiteral("Erro desconhecido"));
    }
    return false;
}

bool AplicacaoProtegida::notify(QObject* receiver, QEvent* event)
{
    // Stays false when a handler throws, so Qt is told the event was not handled.
    bool entregue = false;
    ExecutaProtegido([&] { entregue = QApplication::notify(receiver, event); });
    return entregue;
}
