// The accountant export of a month, run as the form runs it (both boxes
// ticked) on a program folder's databases: the work folders and volumes
// under that folder, the saved copies and the e-mail when asked. It prints
// what the form would show.
#include "tools/qvtool/ContabilidadeCommands.h"

#include "nfce/ExportacaoContabilidade.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QRegularExpression>

#include <ostream>

namespace qvtool {

namespace {

// Every enumerator returns inside the switch, and leaving out a default lets the compiler warn
// when a new one has no text. The final return only serves values outside the enumeration.
const char* textoDoEmail(EmailContabilidade e)
{
    switch (e) {
    case EmailContabilidade::NaoPedido: return "nao pedido";
    case EmailContabilidade::SemDestinatario: return "Falta email do destinatário !";
    case EmailContabilidade::Enviado: return "O email foi enviado com sucesso !";
    case EmailContabilidade::Falhou: return "Falha no envio do email !";
    }
    return "";
}

} // namespace

void registerContabilidadeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "ExportarContabilidade", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 2, 5);
        const QRegularExpressionMatch mes =
            QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{2})$")).match(QString::fromStdString(a[1]));
        // The pattern fixes the number of digits, so "2024-5" fails to match, while "2024-13"
        // matches and is refused by the range test.
        if (!mes.hasMatch() || mes.captured(2).toInt() < 1 || mes.captured(2).toInt() > 12)
            throw UsageError{"not a month yyyy-mm: \"" + a[1] + "\""};
        bool salvar = false, enviar = false;
        QString destinatario;
        // The options may come in either order. After enviar the next argument is consumed as the
        // address whatever it says, and enviar as the last word has no address and falls through
        // to the usage error.
        for (std::size_t i = 2; i < a.size(); ++i) {
            if (a[i] == "salvar") {
                salvar = true;
            } else if (a[i] == "enviar" && i + 1 < a.size()) {
                enviar = true;
                destinatario = QString::fromStdString(a[++i]).trimmed().toLower();
            } else {
                throw UsageError{"expected salvar or enviar <address>, not \"" + a[i] + "\""};
            }
        }
        // Built only after every argument has been checked, so a mistyped option stops the command
        // before the folder is touched. It stays in scope during the export, which is given no
        // database of its own.
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        ExportacaoContabilidade exportacao;
        const auto periodo = PeriodoDoMes(mes.captured(1).toInt(), mes.captured(2).toInt());
        exportacao.inicio = periodo.first;
        exportacao.fim = periodo.second;
        exportacao.destinatario = destinatario;
        const ResultadoExportacao r = exportacao.Exportar(salvar, enviar);
        for (const QString& anexo : r.anexos)
            out << "anexo=" << anexo.toStdString() << '\n';
        for (const QString& nome : r.ignorados)
            out << "ignorado=" << nome.toStdString() << '\n';
        if (!r.pasta.isEmpty())
            out << "pasta=" << r.pasta.toStdString() << '\n';
        // This line is printed on every completed run, as "nao pedido" when no sending was asked
        // for; the folder line appears only when there is one.
        out << "email=" << textoDoEmail(r.email) << '\n';
        if (!r.erroEmail.isEmpty())
            err << r.erroEmail.toStdString() << '\n';
        // Only the e-mail decides the exit code: ignored files are listed above but still end with
        // 0.
        return r.email == EmailContabilidade::Falhou || r.email == EmailContabilidade::SemDestinatario ? 1 : 0;
    });
}

} // namespace qvtool
