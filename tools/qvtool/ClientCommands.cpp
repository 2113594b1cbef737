// Routines of the client registry.
#include "tools/qvtool/ClientCommands.h"

#include "clients/ClientId.h"
#include "clients/ClientSearch.h"
#include "clients/FichaFinanceira.h"
#include "core/Clock.h"
#include "core/DocumentoTitulo.h"
#include "core/NumberText.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QDateTime>
#include <QDir>

#include <ostream>

namespace qvtool {

namespace {

// A space becomes the ISO separator T before parsing, so "2024-05-01 10:20:30.123", quoted as one
// shell argument, is read as 2024-05-01T10:20:30.123. Invalid text throws UsageError, which
// dispatch turns into the usage line and exit code 2.
QDateTime momento(const std::string& texto)
{
    QString m = QString::fromStdString(texto);
    m.replace(u' ', u'T');
    const QDateTime d = QDateTime::fromString(m, Qt::ISODateWithMs);
    if (!d.isValid())
        throw UsageError{"the moment is yyyy-mm-dd hh:mm:ss.zzz"};
    return d;
}

// Dates that do not exist are refused along with malformed text: 2024-02-30 has the right shape
// but gives an invalid QDate.
QDate dia(const std::string& texto)
{
    const QDate d = QDate::fromString(QString::fromStdString(texto), Qt::ISODate);
    if (!d.isValid())
        throw UsageError{"a date is yyyy-mm-dd: \"" + texto + "\""};
    return d;
}

// The account screen's totals and roll summary of a client's open account
// entries (status "Em aberto", kind "Convênio") in the period.
int contaCliente(const Args& a, std::ostream& out, std::ostream&)
{
    requireArgs(a, 2, 4);
    // The count check lets three arguments through, which would be a start date without an end.
    if (a.size() == 3)
        throw UsageError{"give both dates of the period or none"};
    // The folder is made absolute against the current directory. The reading routines below are
    // given no database, so this object is built before the first of them and stays in scope until
    // the last line is written.
    const ProgramDatabases bancos(QDir(QString::fromStdString(a[0])).absolutePath());
    const int codigo = wholeNumber(a[1]);
    SelecaoFicha s;
    // Without dates the period is a wide one, not an open one, and the roll header is filled from
    // the same two dates: 01/01/2000 and 31/12/2099.
    s.dti = a.size() == 4 ? dia(a[2]) : QDate(2000, 1, 1);
    s.dtf = a.size() == 4 ? dia(a[3]) : QDate(2099, 12, 31);
    const std::vector<LancamentoFicha> lancamentos = LerLancamentos(codigo, s);
    const TotaisFicha t = SomaFicha(lancamentos);
    const Currency limite = LimiteDeCredito(codigo);
    // The last row is derived here: a limit of 500.00 and a net of 120.00 leave 380.00 available,
    // and a net above the limit gives a negative value.
    const std::pair<const char*, Currency> totais[] = {{"Convênio (Débitos) R$", t.total},
                                                       {"Pagamentos a vista R$", t.pgtovenda},
                                                       {"Estornos R$", t.estornos},
                                                       {"Devoluções R$", t.devolucoes},
                                                       {"Pagamentos R$", t.abatimentos},
                                                       {"Ajustes R$", t.ajustes},
                                                       {"Títulos a receber R$", t.cr},
                                                       {"Desconto R$", t.desconto},
                                                       {"Líquido R$", t.liquido},
                                                       {"Marcado R$", t.marcado},
                                                       {"Crédito R$", limite},
                                                       {"Limite Disponível R$", limite - t.liquido}};
    // Trimming the formatted value leaves exactly one space between label and amount.
    for (const auto& [rotulo, valor] : totais)
        out << rotulo << ' ' << FormataValor(valor).trimmed().toStdString() << '\n';
    out << '\n';
    CabecalhoResumoConvenio c;
    c.dti = s.dti.toString(QStringLiteral("dd/MM/yyyy"));
    c.dtf = s.dtf.toString(QStringLiteral("dd/MM/yyyy"));
    c.codigo = QString::number(codigo);
    c.nome = dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {codigo}).toString();
    c.emissao = Clock::now();
    // This setting from the local database governs the limit on the roll summary only; the totals
    // above show the limit whatever it says.
    c.comLimite = PathSettings(dm().dblocal).get(PathField::CONVENIO_Imprimir_Resumo);
    c.limite = limite;
    // The roll lines take the same entries and totals as the list above, without a second read, so
    // both parts describe the same state of the account.
    for (const QString& linha : LinhasResumoConvenio(c, lancamentos, t))
        out << linha.toStdString() << '\n';
    return 0;
}

} // namespace

void registerClientCommands(CommandRegistry& r)
{
    addOneLineCommand(r, "IdCliente", "<code> <yyyy-mm-dd hh:mm:ss.zzz>", "the client's id barcode made at that moment",
                      2, 2, [](const Args& a) { return IdCliente(wholeNumber(a[0]), momento(a[1])).toStdString(); });
    addOneLineCommand(r, "BuscaCliente", "<text>", "the client list's search pattern and condition, one a line", 1, 1,
                      [](const Args& a) {
                          // Upper-cased once, so that pattern and condition are made from the same
                          // text. The newline between them turns the one-line command into two
                          // lines of output.
                          const QString t = QString::fromStdString(a[0]).toUpper();
                          return (PadraoBusca(t) + u'\n' + CondicaoBusca(t)).toStdString();
                      });
    addOneLineCommand(r, "DocumentoTitulo", "<sequencia> <yyyy-mm-dd hh:mm:ss.zzz>",
                      "the receivable title's document made at that moment with that sequence number", 2, 2,
                      [](const Args& a) { return DocumentoTitulo(wholeNumber(a[0]), momento(a[1])).toStdString(); });
    // This routine writes many lines, so it is added directly and checks its own argument count
    // instead of going through addOneLineCommand.
    r.add({"ContaCliente", "<pasta> <codigo> [inicio fim]",
           "a client's open account (yyyy-mm-dd period): the account screen's totals and its roll summary",
           contaCliente});
}

} // namespace qvtool
