#pragma once
// An error that reaches the edge of an event (a key, a click, a timer) ends
// nothing: the operator reads it in the program's alert, the daily log keeps
// it, and the screen stays as it was, the sale in progress with it. The key
// and button handlers of the sales screens run inside ExecutaProtegido, so
// no exception crosses Qt's own frames; the application object catches what
// any other handler lets out.
#include <QApplication>
#include <QString>

#include <functional>
#include <utility>

// The alert of a handler that failed ("Não foi possível concluir a
// operação !" with the error), a beep before it and a daily-log line. Never
// throws: when the alert itself cannot be shown the error goes to Qt's log.
void MostraErroDoEvento(const QString& erro) noexcept;

// Runs `acao`; an exception it raises is shown by MostraErroDoEvento and
// goes no further. False when it raised.
bool ExecutaProtegido(const std::function<void()>& acao) noexcept;

// A slot that never lets an exception out: connect(b, &QAbstractButton::clicked,
// this, Protegido([this] { btfimClick(); })).
template <class Acao> auto Protegido(Acao acao)
{
    return [acao = std::move(acao)] { ExecutaProtegido(acao); };
}

// The program's application object: every event is delivered inside
// ExecutaProtegido.
class AplicacaoProtegida : public QApplication {
public:
    AplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
