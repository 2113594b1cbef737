/*
 * Gives the shell two ways to exercise the card agents. One builds the text of a Payer request
 * from the arguments and prints it, sending nothing. The other makes a sale through the file
 * exchange, keeps the wait window running with no operator present, then reads the answer back and
 * prints it. Both read amounts and codes through the same helpers, which refuse bad text with
 * UsageError.
 */
#include "tools/qvtool/CardAgentCommands.h"

#include "core/NumberText.h"
#include "core/ui/ModalDialogs.h"
#include "payments/CardProgramWait.h"
#include "payments/ProtocoloPayer.h"
#include "payments/TrocaArquivosTEF.h"
#include "tools/qvtool/StandardStreams.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

namespace qvtool {

namespace {

// A password given as "-" (the first line of standard input) or "env:VAR";
// never as text of the command line, where other users can read it.
QString senhaDe(const std::string& origem)
{
    if (origem == "-") {
        std::string linha;
        // With no input the line stays empty, and an empty password is returned rather than an
        // error.
        std::getline(standardInput(), linha);
        // Input with Windows line endings leaves a \r that would otherwise become part of the
        // password.
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        return QString::fromStdString(linha);
    }
    // The length test sends a bare "env:", which names no variable, to the error below. A variable
    // that is set but empty is accepted.
    if (origem.rfind("env:", 0) == 0 && origem.size() > 4) {
        const char* valor = std::getenv(origem.substr(4).c_str());
        if (!valor)
            throw UsageError{"the variable " + origem.substr(4) + " is not set"};
        return QString::fromUtf8(valor);
    }
    throw UsageError{"the password comes from standard input (-) or env:VAR, never from the command line"};
}

int inteiro(const std::string& texto)
{
    bool ok = false;
    const int n = QString::fromStdString(texto).toInt(&ok);
    if (!ok)
        throw UsageError{"not a code: \"" + texto + "\""};
    return n;
}

double valor(const std::string& texto)
{
    const QString t = QString::fromStdString(texto);
    bool ok = false;
    const double v = t.contains(u',') ? TextoParaValor(t) : t.toDouble(&ok);
    if (!t.contains(u',') && !ok)
        throw UsageError{"not an amount: \"" + texto + "\""};
    return v;
}

QByteArray corpoPayer(const Args& a)
{
    // Wide limits for the three kinds of request together; login and cancel narrow them to exactly
    // 3.
    requireArgs(a, 2, 6);
    if (a[0] == "login") {
        requireArgs(a, 3, 3);
        return CorpoLoginPayer(QString::fromStdString(a[1]), senhaDe(a[2]));
    }
    if (a[0] == "cancel") {
        requireArgs(a, 3, 3);
        return CorpoCancelamentoPayer(QString::fromStdString(a[1]), QString::fromStdString(a[2]));
    }
    if (a[0] != "payment")
        throw UsageError{"the request is login, payment or cancel"};
    // A payment has 2 arguments, 5 with the three codes, or 6 with the document number as well.
    // With 3 or 4 the codes would be incomplete.
    if (a.size() == 3 || a.size() == 4)
        throw UsageError{"payment takes the three codes together"};
    TTEF_PAYER_Req req;
    req.Requisicao_valor = valor(a[1]);
    if (a.size() >= 5) {
        req.Requisicao_paymentMethod = inteiro(a[2]);
        req.Requisicao_paymentType = inteiro(a[3]);
        req.Requisicao_paymentMethodSubType = inteiro(a[4]);
    }
    if (a.size() == 6)
        req.Requisicao_documentNumber = QString::fromStdString(a[5]);
    return CorpoPagamentoPayer(req);
}

} // namespace

void registerCardAgentCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "PayerCorpo", [](const Args& a, std::ostream& out, std::ostream&) {
        out << corpoPayer(a).toStdString() << '\n';
        return 0;
    });
    addUiCommand(registry, "TefArquivoVenda", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 2, 5);
        ConfiguracaoTEFArquivo config;
        config.pasta = QString::fromStdString(a[0]);
        const double v = valor(a[1]);
        if (a.size() > 2)
            config.comando = QString::fromStdString(a[2]);
        if (a.size() > 3)
            config.cnpj = QString::fromStdString(a[3]);
        if (a.size() > 4)
            config.esperaSegundos = inteiro(a[4]);
        // Nobody answers on the offscreen platform: the wait window runs on
        // its own until the answer, or the time, is there.
        // Notices go to the error output.
        DialogResponderScope esperar([&err](DialogRequest& r) {
            // The cast gives null for a missing dialog as well as for one of another kind; both
            // are treated as notices.
            if (!qobject_cast<CardProgramWait*>(r.dialog.data())) {
                err << r.texts.join(QStringLiteral(" ")).toStdString() << '\n';
                return;
            }
            // The dialog is looked at again on each turn because handling events may close or
            // destroy it. Returning before that would end the answer while the card program is
            // still awaited.
            while (r.dialog && r.dialog->isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        });
        const bool aprovado =
            TEFArquivo_Venda(config, QString(), QString(), QStringLiteral("00"), v, QStringLiteral("00"));
        // The answer is read after the sale has ended and supplies the printed lines; the exit
        // code follows the result of the sale call.
        TRetorno_TEF r;
        TEFArquivo_LerResposta(config, r);
        for (const QString& linha : TextoRetornoTEF(r))
            out << linha.toStdString() << '\n';
        out << "aprovado=" << (aprovado ? "true" : "false") << '\n';
        return aprovado ? 0 : 1;
    });
}

} // namespace qvtool
