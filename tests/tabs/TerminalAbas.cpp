// One workstation of a shop, for the tests where several of them work on the
// same tabs at once: a program folder of its own (its `dblocal`, where the
// sale in progress stays between runs), its computer name, the test's shop
// database, and one scripted step per run.
//   qv_tabs_worker <folder> <computer> sqlite <file> [aguardar=<file>] <step> [args...]
//   qv_tabs_worker <folder> <computer> postgres <host> <port> <user> <password> <database>
//                  [aguardar=<file>] <step> [args...]
// Steps:
//   gravar-comanda <id1> <id2> <lines> <times>
//       <times> times: <lines> lines of product 1 (10,00) saved into the tab
//       with those codes (GravarComanda); prints "<record> <batch>" a save.
//   carregar-comanda <record>
//       loads the tab into the sale (CarregarComanda); prints the lines.
//   gravar-pedido <times>
//       <times> times: one line of product 1 saved as a new order with an
//       empty identifier (GravarItensPedido); prints the order's code.
//   gravar-venda
//       records the sale paid in cash (GravarVenda); prints "gravada" or
//       "recusada", then each notice shown as "aviso: <text>".
//   marcar <item>
//       marks (or unmarks) the tab's item at this workstation.
//   transferir <record> <number> <merge 0|1>
//       moves this workstation's marked items (merge: every active item) of
//       the tab into the open record of that number or a new tab of it;
//       prints "feita <items moved>" or "recusada <reason code>".
//   adiantar <record> <form> <amount>
//       takes an advance in that payment form on the order (LancarAdiantamento);
//       prints "gravado" or "recusado", then each notice as "aviso: <text>".
//   estornar <record> <movement>
//       reverses the order's advance of that movement number
//       (EstornarAdiantamento); prints "estornado" or "recusado <reason code>".
//   novos-cartoes <count>
//       adds that many pre-sale cards; prints "<number> <barcode>" a card.
// With aguardar=<file> it prints "pronto" and waits until the file exists
// before the step: the test's start line for workers started together;
// atraso=<ms> after it waits that long more.
// Exit code 0 when the step ran, 1 on an error (printed), 2 on bad use.
#include "core/ComputerName.h"
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/GravacaoVenda.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/CartoesPreVenda.h"
#include "tabs/GravacaoPedido.h"
#include "tabs/GravacaoPre.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/TransferenciaConsumo.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/InstalarAbas.h"
#include "tabs/ui/AdiantamentoPedido.h"
#include "tabs/ui/SalvarVenda.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

void linha(const QString& texto)
{
    std::printf("%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

void venderLinhas(int linhas)
{
    for (int i = 0; i < linhas; ++i)
        dm().dblocal.Exec(QStringLiteral("insert into vendanfce (codigo,descricao,un,qtde,valor_unitario,"
                                         "desconto_percentual,deconto_valor,valor_liq_unitario,total_bruto,"
                                         "total_liquido,qtde_de_unidades_vendidas) values "
                                         "(1,'ARROZ D''AGUA 5KG','UN',1,10,0,0,10,10,10,1)"));
}

int gravarComanda(const QStringList& a)
{
    if (a.size() != 4)
        return 2;
    for (int vez = 0; vez < a[3].toInt(); ++vez) {
        venderLinhas(a[2].toInt());
        TComanda c;
        c.id1 = a[0];
        c.id2 = a[1];
        c.status = true;
        c.terminal = NomeDoComputador();
        const GravacaoPreResultado r = GravarItensComanda(c);
        dm().dblocal.Exec(QStringLiteral("delete from vendanfce"));
        linha(QStringLiteral("%1 %2").arg(r.numero).arg(r.pedido));
    }
    return 0;
}

int novosCartoes(const QStringList& a)
{
    if (a.size() != 1)
        return 2;
    for (int i = a[0].toInt(); i > 0; --i) {
        const qint64 n = NovoCartaoPreVenda();
        linha(QStringLiteral("%1 %2").arg(n).arg(
            dm().dbdados.SelectValue(QStringLiteral("select codbarra from cartao_prevenda where numero=?"), {n})
                .toString()));
    }
    return 0;
}

int gravarPedido(const QStringList& a)
{
    if (a.size() != 1)
        return 2;
    for (int vez = 0; vez < a[0].toInt(); ++vez) {
        venderLinhas(1);
        PedidoAGravar p;
        p.produtos = TotalBrutoVenda();
        p.descontos = TotalDescontosVenda();
        p.terminal = NomeDoComputador();
        const GravacaoPedidoResultado r = GravarItensPedido(p);
        dm().dblocal.Exec(QStringLiteral("delete from vendanfce"));
        linha(r.id1);
    }
    return 0;
}

int carregarComanda(const QStringList& a)
{
    if (a.size() != 1)
        return 2;
    CarregarComanda(a[0]);
    linha(dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toString());
    return 0;
}

int gravarVenda()
{
    DialogResponderScope avisos;
    dm().dblocal.Exec(QStringLiteral("delete from vendanfce1"));
    const double total = (TotalBrutoVenda() - TotalDescontosVenda()).toDouble();
    dm().dblocal.Exec(
        QStringLiteral(
            "insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido) values ('DINHEIRO',0,?,?,?)"),
        {total, total, total});
    linha(GravarVenda(false) ? QStringLiteral("gravada") : QStringLiteral("recusada"));
    for (const auto& visto : avisos.seen())
        linha(QStringLiteral("aviso: ") + visto.texts.join(QLatin1Char(' ')));
    return 0;
}

int marcar(const QStringList& a)
{
    if (a.size() != 1)
        return 2;
    linha(QString::number(static_cast<int>(MarcarItemComanda(a[0].toLongLong()))));
    return 0;
}

int transferir(const QStringList& a)
{
    if (a.size() != 3)
        return 2;
    TransferenciaConsumo t;
    t.origem = a[0].toLongLong();
    t.comanda = a[1];
    t.destino = ProcurarComandaDestino(t.comanda, t.origem);
    t.juntar = a[2] == QLatin1String("1");
    const TransferenciaFeita r = TransferirConsumo(t);
    linha(r.resultado == ResultadoTransferencia::Feita
              ? QStringLiteral("feita %1").arg(r.movidos)
              : QStringLiteral("recusada %1").arg(static_cast<int>(r.resultado)));
    return 0;
}

int adiantar(const QStringList& a)
{
    if (a.size() != 3)
        return 2;
    DialogResponderScope avisos;
    const ResultadoAdiantamento r = LancarAdiantamento(a[0].toLongLong(), a[1], Currency::fromDouble(a[2].toDouble()));
    linha(r == ResultadoAdiantamento::Gravado ? QStringLiteral("gravado") : QStringLiteral("recusado"));
    for (const auto& visto : avisos.seen())
        linha(QStringLiteral("aviso: ") + visto.texts.join(QLatin1Char(' ')));
    return 0;
}

int estornar(const QStringList& a)
{
    if (a.size() != 2)
        return 2;
    const ResultadoEstorno r = EstornarAdiantamento(a[0].toLongLong(), a[1].toDouble());
    linha(r == ResultadoEstorno::Estornado ? QStringLiteral("estornado")
                                           : QStringLiteral("recusado %1").arg(static_cast<int>(r)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    DatabaseParams banco;
    if (a.size() >= 5 && a[2] == QLatin1String("sqlite")) {
        banco = DatabaseParams::sqlite(a[3], false);
        a.remove(2, 2);
    } else if (a.size() >= 9 && a[2] == QLatin1String("postgres")) {
        banco = DatabaseParams::postgres(a[3], a[4].toInt(), a[5], a[6], a[7]);
        a.remove(2, 6);
    } else {
        std::fprintf(stderr, "usage: qv_tabs_worker <folder> <computer> sqlite <file> | postgres <host> <port> <user> "
                             "<password> <database> [aguardar=<file>] <step> [args...]\n");
        return 2;
    }
    const QString pasta = a.takeFirst();
    const ComputerNameOverride computador(a.takeFirst());
    QString largada;
    if (!a.isEmpty() && a.first().startsWith(QLatin1String("aguardar=")))
        largada = a.takeFirst().mid(9);
    int atraso = 0;
    if (!a.isEmpty() && a.first().startsWith(QLatin1String("atraso=")))
        atraso = a.takeFirst().mid(7).toInt();
    if (a.isEmpty())
        return 2;
    const QString passo = a.takeFirst();
    try {
        QDir().mkpath(pasta + QStringLiteral("/temp"));
        QDir().mkpath(pasta + QStringLiteral("/qvd_log"));
        ProgramFolder::set(pasta);
        Tdm dm;
        dm.OpenLocal(pasta);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
        PathSettings(dm.dblocal).set(PathField::NFCE_Fiscal_NaoFiscal, 1);
        dm.OpenShared(banco);
        SetDm(&dm);
        TerminalState estado;
        estado.Terminal_numero_do_turno = 1;
        SetTerminalState(&estado);
        InstalarAbas();
        if (!largada.isEmpty()) {
            linha(QStringLiteral("pronto"));
            while (!QFileInfo::exists(largada))
                QThread::msleep(2);
        }
        QThread::msleep(static_cast<unsigned long>(atraso));
        int codigo = 2;
        if (passo == QLatin1String("gravar-comanda"))
            codigo = gravarComanda(a);
        else if (passo == QLatin1String("gravar-pedido"))
            codigo = gravarPedido(a);
        else if (passo == QLatin1String("carregar-comanda"))
            codigo = carregarComanda(a);
        else if (passo == QLatin1String("gravar-venda"))
            codigo = gravarVenda();
        else if (passo == QLatin1String("marcar"))
            codigo = marcar(a);
        else if (passo == QLatin1String("transferir"))
            codigo = transferir(a);
        else if (passo == QLatin1String("adiantar"))
            codigo = adiantar(a);
        else if (passo == QLatin1String("estornar"))
            codigo = estornar(a);
        else if (passo == QLatin1String("novos-cartoes"))
            codigo = novosCartoes(a);
        if (codigo == 2)
            std::fprintf(stderr, "bad use of %s: %s\n", passo.toUtf8().constData(),
                         a.join(QLatin1Char(' ')).toUtf8().constData());
        SetTerminalState(nullptr);
        SetDm(nullptr);
        return codigo;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
