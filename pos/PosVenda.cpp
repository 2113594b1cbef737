/*
 * Handles what surrounds a finished sale at the till: numbering its tickets, closing the pre-sale
 * records it used up, printing pickup tickets and warning of contingency notes still to be sent.
 * Numbering and closing start from the items of the current sale in the local vendanfce table,
 * while printing reads the stored sale from dbdados by its number. Printing goes through optional
 * service hooks, and the warning goes to the sale screen when there is one.
 */
#include "pos/PosVenda.h"

#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/JournalNames.h"
#include "core/ProcessMemory.h"
#include "core/ScriptJournal.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"

#include <QStringList>

namespace {

// The last three figures of a number padded to six.
QString ultimosTres(qint64 numero) { return QString::number(numero).rightJustified(6, u'0').right(3); }

// The printing service is an optional hook: where none is installed, the ticket is silently
// dropped and the sale goes on.
void imprimir(const QStringList& linhas)
{
    if (servicosImpressao().ImprimirTextoComCabecalho)
        servicosImpressao().ImprimirTextoComCabecalho(linhas, false);
}

void prepararImpressora()
{
    if (servicosImpressao().ConfigurarImpressoraTexto)
        servicosImpressao().ConfigurarImpressoraTexto(99);
}

// Relies on the column order of cabecalhoVenda: date at 0, time at 1.
QString emitidoEm(const Row& venda)
{
    return QStringLiteral("Emitido em...: ") + venda.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral("        Hora.:") + venda.value(1).toTime().toString(QStringLiteral("hh:mm:ss"));
}

void linhaOperador(QStringList& linhas)
{
    const TLogin& login = terminal().login;
    if (login.Usuario_principal_codigo > 0)
        linhas << QStringLiteral("Operador.....:") + QString::number(login.Usuario_principal_codigo) + u' '
                      + login.Usuario_principal_Nome;
}

// Columns are read by position: 0 date, 1 time, 2 sale type. An unknown sale gives three empty
// values instead of an error, and ImprimirTicketsVenda takes the empty type as nothing to print.
Row cabecalhoVenda(int venda)
{
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select data,hora,tipo_de_venda from cupom where numero=?"), {venda});
    return rs.rows.empty() ? Row(3) : rs.rows.front();
}

} // namespace

// Gives one ticket number to each printer, shared by all its items in the sale. If the next
// numbers are 41 and 42 and the items go to printers 1 and 2, every row of printer 1 gets 41 and
// every row of printer 2 gets 42. ProximoTicket is called once per printer, not per item.
void NumerarTickets()
{
    QString script;
    for (const Row& r : dm().dblocal
                            .Select(QStringLiteral("select impressora,count(impressora) qtde from vendanfce where "
                                                   "impressora<>null and impressora<>0 group by impressora"))
                            .rows)
        script += QStringLiteral("update vendanfce set numero_ticket=") + QString::number(ProximoTicket())
                  + QStringLiteral(" where impressora=") + QString::number(r.value(0).toLongLong()) + u';';
    if (script.isEmpty())
        return;
    dm().dblocal.ExecScript(script);
    // The numbers were written by direct SQL, so the open sale table is reread to show them.
    tblvenda().Refresh();
}

// Closes each pre-sale record of the current sale that has no open items left, together with its
// table and card. The updates are collected in a journal file and run as one script inside the
// transaction that holds the records.
void FecharComandasPagas()
{
    const RowSet grupos = dm().dblocal.Select(
        QStringLiteral("select PRE_Numero,max(PRE_ID1),max(PRE_ID3),count(PRE_Numero) qtde from vendanfce where "
                       "PRE_Numero<>null and PRE_Numero<>0 group by PRE_Numero"));
    if (grupos.rows.empty())
        return;
    // The journal name comes from the clock, so it is taken once: the lines written and the script
    // run later must mean the same file.
    const QString arquivo = JournalNames::pre(Clock::now());
    bool escrito = false;
    // The records' keys are held while their items are counted and the
    // journal runs: an item another workstation adds meanwhile is counted,
    // and its record stays open.
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    QList<qint64> numeros;
    for (const Row& g : grupos.rows)
        numeros << g.value(0).toLongLong();
    // All records are locked in one call before the first count. Locking each one inside the loop
    // would leave the later ones open to change in the meantime.
    TravaRegistrosPre(banco, numeros);
    for (const Row& g : grupos.rows) {
        const qint64 pre = g.value(0).toLongLong();
        const QString id1 = g.value(1).toString();
        const QString mesa = g.value(2).toString().trimmed();
        QString cartao;
        // Only records whose PRE_ID1 starts with 571 have a card to release. Its number is id_pre
        // without the first character: "1000123" gives "000123", written below as 123. Otherwise
        // cartao stays empty and no card is touched.
        if (id1.startsWith(QLatin1String("571"))) {
            const QVariant idPre =
                dm().dbdados.SelectValue(QStringLiteral("select id_pre from pre where numero=?"), {pre});
            cartao = idPre.toString().mid(1);
        }
        const int abertos = dm().dbdados
                                .SelectValue(QStringLiteral("select count(*) qtde from pre1 where numero=? and "
                                                            "(Status_item=0 or Status_item is null)"),
                                             {pre})
                                .toInt();
        // One open item is enough to leave the record, its table and its card as they are. A null
        // Status_item counts as open.
        if (abertos != 0)
            continue;
        // The record's updates are joined and written to the journal as a single line.
        QString linha = QStringLiteral("update pre set status=false where numero=") + QString::number(pre) + u';';
        if (!mesa.isEmpty())
            linha += QStringLiteral("update locais set status=0 where local_mesa=") + QString::number(mesa.toLongLong())
                     + u';';
        if (!cartao.isEmpty())
            linha += QStringLiteral("update cartao_prevenda set aberto=false where numero=")
                     + QString::number(cartao.toLongLong()) + u';';
        GravaLinhaTemp(linha, arquivo);
        escrito = true;
    }
    // The script must run before the commit, while the records are still held. Otherwise an item
    // could be added between the count and the closing.
    if (escrito)
        ExecutaScriptTransacao(arquivo);
    tx.commit();
    if (escrito)
        LiberaMemoria();
}

// Decides whether a sale prints tickets and in which form. It stays silent when the sale is not
// found, its type is outside 0 to 4, or the setting for that type is off.
void ImprimirTicketsVenda(int venda)
{
    const Row c = cabecalhoVenda(venda);
    if (c.value(2).isNull())
        return;
    // Indexed by tipo_de_venda, so the order matters: type 2 reads Imprimir_Ticket_Retirada_tele.
    // A new type needs an entry here and a wider range check below.
    static constexpr SettingColumn<SettingsTable::Path, ColumnType::Boolean> kTicket[] = {
        PathField::Imprimir_Ticket_Retirada, PathField::Imprimir_Ticket_Retirada_internet,
        PathField::Imprimir_Ticket_Retirada_tele, PathField::Imprimir_Ticket_Retirada_entrega,
        PathField::Imprimir_Ticket_Retirada_fora};
    const int tipo = c.value(2).toInt();
    if (tipo < 0 || tipo > 4)
        return;
    const PathSettings path(dm().dblocal);
    if (!path.get(kTicket[tipo]))
        return;
    if (path.get(PathField::TICKET_Tipo_Emissao) == 0)
        ImprimirTicketRetirada(venda);
    else
        ImprimirTicketsPorImpressora(venda);
}

void ImprimirTicketRetirada(int venda)
{
    const Row c = cabecalhoVenda(venda);
    prepararImpressora();
    // The ticket shows just three figures of the sale number: 42 prints as 042 and 1234567 as 567.
    QStringList linhas{CentralizadoExpandido(QStringLiteral("TICKET RETIRADA")), QString(),
                       QStringLiteral("Nro..........: ") + TextoExpandido(ultimosTres(venda)), emitidoEm(c)};
    linhaOperador(linhas);
    const QVariant ordem =
        dm().dbdados.SelectValue(QStringLiteral("select ordem_no_turno from cupom5 where numero=?"), {venda});
    // The order of the day is printed only if cupom5 has one for this sale.
    if (!ordem.isNull())
        linhas << QStringLiteral("Ordem do dia.: ") + TextoExpandido(ultimosTres(ordem.toLongLong()));
    imprimir(linhas);
}

// Prints one ticket for each ticket number stored in the sale's cupom10 items, with the printer's
// description as a second heading. The left join keeps items whose printer is not registered:
// their ticket still prints, with that heading empty.
void ImprimirTicketsPorImpressora(int venda)
{
    const Row c = cabecalhoVenda(venda);
    prepararImpressora();
    for (const Row& t :
         dm().dbdados
             .Select(QStringLiteral("select count(*) qtde,cupom10.numero_ticket,max(impressoras.descricao) setor from "
                                    "cupom10 left join impressoras on impressoras.codigo=cupom10.impressora where "
                                    "cupom10.numero=? group by cupom10.numero_ticket order by cupom10.numero_ticket"),
                     {venda})
             .rows) {
        QStringList linhas{CentralizadoExpandido(QStringLiteral("TICKET RETIRADA")),
                           CentralizadoExpandido(t.value(2).toString()), QString(),
                           QStringLiteral("Nro..........: ") + TextoExpandido(ultimosTres(t.value(1).toLongLong())),
                           emitidoEm(c)};
        linhaOperador(linhas);
        imprimir(linhas);
    }
}

// Builds the label's text, or an empty one when nothing is pending. The date is left out if
// invalid: 3 without a date gives "3 NFC-es em contingência - Clique aqui para resolver".
QString AvisoContingenciasPendentes(int quantas, const QDate& desde)
{
    if (quantas <= 0)
        return {};
    const QString notas = quantas == 1 ? QStringLiteral("1 NFC-e") : QStringLiteral("%1 NFC-es").arg(quantas);
    const QString data =
        desde.isValid() ? QStringLiteral(" desde ") + desde.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return notas + QStringLiteral(" em contingência") + data + QStringLiteral(" - Clique aqui para resolver");
}

void VerificarContingenciasPendentes()
{
    // Every note still waiting, whatever its age: one never sent is never
    // forgotten.
    const RowSet linhas = dm().dbdados.Select(QStringLiteral("select count(*),min(nfce_data_emissao) from nfce where "
                                                             "coalesce(NFCE_Emitida_em_Contingencia,false)=true and "
                                                             "coalesce(NFCe_Transmitida,false)=false and "
                                                             "coalesce(nfce_cancelada,false)=false and "
                                                             "coalesce(NFCE_Numero_Inutilizado,false)=false and "
                                                             "coalesce(NFCE_Com_Erro,false)=false"));
    // The coalesce calls decide how nulls count: a note with no contingency mark is left out,
    // while one with no sent, cancelled, voided or error mark still counts as waiting. The second
    // column is the oldest issue date among them.
    const Row r = linhas.rows.empty() ? Row() : linhas.rows.front();
    const int quantas = r.value(0).toInt();
    // HasTerminalState is tested before terminal() is used, so the check can also run where no
    // till or sale screen exists.
    if (quantas <= 0 || !HasTerminalState() || !terminal().tela)
        return;
    SaleScreenView& tela = *terminal().tela;
    // The text is set before the label is shown, so it never appears with old content.
    tela.ShowText(QStringLiteral("lb_contingencias"), AvisoContingenciasPendentes(quantas, r.value(1).toDate()));
    tela.ShowComponent(QStringLiteral("lb_contingencias"), true);
}
