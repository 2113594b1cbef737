#pragma once
// Who may do what: the operator's numbered rights (`acesso`), the login
// dialog Tfrmsenha that lets a user who holds a right authorise it, and the
// logged-in operator in the terminal state's `login`.
#include "core/SharedRecords.h"

#include <QString>

#include <functional>

// Logs in the user `usuario` with `senha` for the right `acesso` (the user
// must hold it), as the OK of the login dialog: the user is selected by name
// and right with bound values and the password compared here; a plain
// password of an older row is replaced by its hash. When a principal user is
// logged in the user becomes the secondary one; otherwise the principal and
// the secondary. False leaves the login record as it was.
bool EntrarComSenha(int acesso, const QString& usuario, const QString& senha, TLogin& login);

// The user whose badge (`usuarios.user_senha`) is `cracha`: its code and
// user name; codigo 0 when none has it.
struct UsuarioCracha {
    int codigo = 0;
    QString usuario;
};
UsuarioCracha UsuarioDoCracha(const QString& cracha);
// Logs in the user of code `codigo_usuario` for the right `acesso`, as
// EntrarComSenha does once the badge has named the user.
bool EntrarComCracha(int acesso, int codigo_usuario, TLogin& login);

// The credentials badge "#<" + hex(user + "||" + password) + two characters:
// true and the two parts when the text decodes to them.
bool LerCrachaCredenciais(const QString& texto, QString& usuario, QString& senha);

// The gate of every guarded operation: with `sistema.PEDIR_SENHA` off, true;
// when the operator holds the right, true (the secondary user becomes the
// operator); otherwise the login dialog asks for a user who holds it.
bool VerificarAcesso(int codigo_acesso);

// A guarded operation of the screens: the right through the installed
// SaleScreens::CheckAccess; refused, a beep and the notice `recusa` (by
// default "Usuário não autorizado a efetuar a operação (<code>) !").
bool AcessoOuRecusa(int codigo_acesso, const QString& recusa = QString());

// Runs the login dialog (pedir_senha), or the service authorisation
// (servico), or takes the principal user as authorising one, and leaves the
// outcome in `login`.
void AutorizarOperacao(int codigo_acesso, bool pedir_senha, TLogin& login, bool servico, const QString& operacao);

// The supervisor gate of the data exports (rights 2100 and 2200): the
// service authorisation for `operacao` on the operator's login record;
// refused, a beep and "Função bloqueada, contate o suporte" followed by the
// support's contact (path.SUPORTE_Contato, when set) and ", para utilização
// do Superusuário !". True when the supervisor logged in.
bool AutorizacaoSuperusuario(int codigo_acesso, const QString& operacao);

// The service authorisation: Tfrmsenharoot (pos/usenharoot.h) unless
// another is installed (null: nothing is authorised that way). The function
// answers whether the operation is authorised.
using ServiceAuthorisation = std::function<bool(int codigo_acesso, const QString& operacao, TLogin& login)>;
void SetServiceAuthorisation(ServiceAuthorisation authorise);
