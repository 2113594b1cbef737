/*
 * Checks the operator's numbered rights and records in a TLogin who authorised an operation.
 * Password and badge logins select the user through one shared query that joins the right, and
 * both write the result through registrarEntrada. VerificarAcesso tries the principal user first
 * and falls back to AutorizarOperacao, whose outcome is read from Usuario_secundario_logado. The
 * gates work on the login in terminal(), so the secondary user found there is the one left by the
 * latest authorisation.
 */
#include "pos/Acesso.h"

#include "core/PasswordHash.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "pos/usenha.h"
#include "pos/usenharoot.h"

namespace {

// The function-local static is built on first use, starting as AutorizacaoServico. It is returned
// by reference so that SetServiceAuthorisation can replace it in place.
ServiceAuthorisation& serviceAuthorisation()
{
    static ServiceAuthorisation authorise = AutorizacaoServico;
    return authorise;
}

void limparSecundario(TLogin& login)
{
    login.Usuario_secundario_codigo = 0;
    login.Usuario_secundario_nome.clear();
    login.Usuario_secundario_logado = false;
}

// A principal already logged in is kept: with principal 5, an entry by user 9 leaves principal 5
// and secondary 9. With nobody logged in, user 9 becomes both.
void registrarEntrada(int codigo, const QString& nome, TLogin& login)
{
    if (login.Usuario_principal_logado) {
        login.Usuario_secundario_codigo = codigo;
        login.Usuario_secundario_nome = nome;
    } else {
        login.Usuario_principal_codigo = codigo;
        login.Usuario_principal_Nome = nome;
        login.Usuario_principal_logado = true;
        login.Usuario_secundario_codigo = codigo;
        login.Usuario_secundario_nome = nome;
    }
    login.Usuario_secundario_logado = true;
}

// Ends in "and " because each caller appends its own condition on usuarios. The right binds to the
// first placeholder and the user to the second, and callers read the columns by position: 0 code,
// 1 name, 2 stored password.
const char* const kUsuariosComDireito = "select usuarios.codigo,usuarios.nome,usuarios.senha from usuarios,acesso "
                                        "where acesso.codigo_usuario=usuarios.codigo and acesso.codigo_acesso=? and ";

} // namespace

bool EntrarComSenha(int acesso, const QString& usuario, const QString& senha, TLogin& login)
{
    if (usuario.isEmpty() || senha.isEmpty())
        return false;
    const RowSet rows = dm().dbdados.Select(
        QString::fromLatin1(kUsuariosComDireito) + QStringLiteral("usuarios.usuario=?"), {acesso, usuario});
    // Several rows may share the user name; the first whose password matches is logged in.
    for (const Row& row : rows.rows) {
        const PasswordCheck check = ConfereSenha(senha, row[2].toString());
        if (!check.confere)
            continue;
        const int codigo = row[0].toInt();
        // The stored value can be replaced only here, where the typed password is at hand and has
        // just been confirmed.
        if (check.substituir)
            dm().dbdados.Exec(QStringLiteral("update usuarios set senha=? where codigo=?"), {HashSenha(senha), codigo});
        registrarEntrada(codigo, row[1].toString(), login);
        return true;
    }
    return false;
}

UsuarioCracha UsuarioDoCracha(const QString& cracha)
{
    // If several users share a badge, the order makes the lowest code win each time.
    const RowSet rows = dm().dbdados.Select(
        QStringLiteral("select codigo,usuario from usuarios where user_senha=? order by codigo"), {cracha});
    if (rows.rows.empty())
        return {};
    return {rows.rows.front()[0].toInt(), rows.rows.front()[1].toString()};
}

bool EntrarComCracha(int acesso, int codigo_usuario, TLogin& login)
{
    const RowSet rows = dm().dbdados.Select(
        QString::fromLatin1(kUsuariosComDireito) + QStringLiteral("usuarios.codigo=?"), {acesso, codigo_usuario});
    if (rows.rows.empty())
        return false;
    registrarEntrada(codigo_usuario, rows.rows.front()[1].toString(), login);
    return true;
}

bool LerCrachaCredenciais(const QString& texto, QString& usuario, QString& senha)
{
    // The length test keeps the count given to mid from going negative, which Qt takes as "up to
    // the end". "#<417C7C42" plus two closing characters has size 12, so 8 hex digits are decoded,
    // giving "A||B".
    if (!texto.startsWith(QStringLiteral("#<")) || texto.size() < 4)
        return false;
    QString decodificado;
    try {
        decodificado = HexParaTexto(texto.mid(2, texto.size() - 4));
    } catch (const std::exception&) {
        return false;
    }
    // The first "||" splits the text, so a password may contain the mark but a user name may not:
    // "A||B||C" gives user "A" and password "B||C". The output parameters are written only after
    // this succeeds.
    const qsizetype separador = decodificado.indexOf(QStringLiteral("||"));
    if (separador < 0)
        return false;
    usuario = decodificado.left(separador);
    senha = decodificado.mid(separador + 2);
    return true;
}

bool VerificarAcesso(int codigo_acesso)
{
    SistemaSettings sistema(dm().dbdados);
    if (!sistema.get(SistemaField::PEDIR_SENHA))
        return true;
    TLogin& login = terminal().login;
    const RowSet rows =
        dm().dbdados.Select(QString::fromLatin1(kUsuariosComDireito) + QStringLiteral("usuarios.codigo=?"),
                            {codigo_acesso, login.Usuario_principal_codigo});
    // The principal is copied to the secondary so that code reading the authorising user finds
    // one, whether or not the dialog was needed.
    if (!rows.rows.empty()) {
        login.Usuario_secundario_codigo = login.Usuario_principal_codigo;
        login.Usuario_secundario_nome = login.Usuario_principal_Nome;
        login.Usuario_secundario_logado = true;
        return true;
    }
    AutorizarOperacao(codigo_acesso, true, login, false, QString());
    return login.Usuario_secundario_logado;
}

// servico takes precedence over pedir_senha. Both asking paths clear the secondary first, so an
// approval given for an earlier operation cannot pass for this one.
void AutorizarOperacao(int codigo_acesso, bool pedir_senha, TLogin& login, bool servico, const QString& operacao)
{
    if (servico) {
        limparSecundario(login);
        // The callback gets a copy, so whatever it writes to the login is dropped. Only the flag
        // comes back, and the secondary code stays 0 with an empty name even when the operation is
        // authorised.
        TLogin copia = login;
        const bool autorizado = serviceAuthorisation() && serviceAuthorisation()(codigo_acesso, operacao, copia);
        login.Usuario_secundario_logado = autorizado;
        return;
    }
    if (pedir_senha) {
        limparSecundario(login);
        Tfrmsenha form(ModalDialogs::mainWindow());
        form.acesso = codigo_acesso;
        // The dialog works on its own copy of the record, which is taken back once it closes.
        form.login = login;
        ModalDialogs::exec(form, {form.windowTitle(), QString::number(codigo_acesso)});
        login = form.login;
        return;
    }
    login.Usuario_secundario_codigo = login.Usuario_principal_codigo;
    login.Usuario_secundario_nome = login.Usuario_principal_Nome;
    login.Usuario_secundario_logado = true;
}

bool AutorizacaoSuperusuario(int codigo_acesso, const QString& operacao)
{
    TLogin& login = terminal().login;
    AutorizarOperacao(codigo_acesso, true, login, true, operacao);
    if (login.Usuario_secundario_logado)
        return true;
    // The leading space is added only to a contact that is set, so the notice reads "suporte ramal
    // 12, para" with one and "suporte, para" without.
    QString contato = PathSettings(dm().dblocal).get(PathField::SUPORTE_Contato).trimmed();
    if (!contato.isEmpty())
        contato.prepend(u' ');
    currentSound().beep();
    MostraAlerta(QStringLiteral("Função bloqueada, contate o suporte") + contato
                     + QStringLiteral(", para utilização do Superusuário !"),
                 0);
    return false;
}

bool AcessoOuRecusa(int codigo_acesso, const QString& recusa)
{
    if (saleScreens().CheckAccess(codigo_acesso))
        return true;
    currentSound().beep();
    MostraAlerta(recusa.isEmpty()
                     ? QStringLiteral("Usuário não autorizado a efetuar a operação (%1) !").arg(codigo_acesso)
                     : recusa,
                 0);
    return false;
}

void SetServiceAuthorisation(ServiceAuthorisation authorise) { serviceAuthorisation() = std::move(authorise); }
