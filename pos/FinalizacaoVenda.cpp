/*
 * Takes the sale in progress from the finish key to a recorded sale and, where asked, to its
 * NFC-e. FinalizarPeloBotao and FinalizarEEmitirNFCe guard the entry; FinalizarVenda then settles
 * any earlier recorded sale, confirms the delivery, shows the payment screen and hands over to the
 * recording. Payment lines travel through the local table vendanfce1: they must be written there
 * before the account rules and the recording run, since both work from that table. The rest of the
 * sale's state is shared through terminal(). When a note is not issued, the sale is rebuilt on the
 * screen before its record is deleted.
 */
#include "pos/FinalizacaoVenda.h"

#include "core/AbntRounding.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/SharedRecords.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/ClienteVenda.h"
#include "pos/ContaCliente.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/DocumentoDaVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/PosVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "pos/VerificacoesIniciais.h"
#include "pos/uprinc.h"

#include <QLineEdit>
#include <QTimer>

namespace {

void aviso(const QString& mensagem, int tipo = 0)
{
    currentSound().beep();
    MostraAlerta(mensagem, tipo);
}

// An empty text is stored as null, so a line not charged yet has a null NSU and stays out of
// pagamentosIntegrados.
QVariant textoOuNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The lines of the sale already settled by a card or PIX transaction come
// back to the payment screen as paid.
QList<TPgto> pagamentosIntegrados()
{
    QList<TPgto> out;
    // The values are read below by position, so the order of these columns and the indexes 0 to 16
    // must change together. valor_pgto_nfe is left out because GravarLinhasPagamento works it out
    // again from the new change.
    const RowSet rs = dm().dblocal.Select(
        QStringLiteral("select forma,venc,valor,acrescimo_p,acrescimo_v,liquido,evento,tpIntegra,CNPJ,indPag,tBand,NSU,"
                       "rede,Nome_do_Produto,cAut,E2E,dup from vendanfce1 where vendanfce1.nsu<>null order by qv_id"));
    auto t = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    for (const Row& r : rs.rows) {
        TPgto p;
        p.ok = true;
        p.forma = t(r.value(0));
        // A missing due date becomes 0, which GravarLinhasPagamento turns back into null.
        p.vencimento = r.value(1).toDate().isValid() ? ToModelDate(r.value(1).toDate()) : 0;
        p.valor = MoedaDaColuna(r.value(2));
        p.acrescimo_p = r.value(3).toDouble();
        p.acrescimo_v = MoedaDaColuna(r.value(4));
        p.liquido = MoedaDaColuna(r.value(5));
        p.evento = r.value(6).toInt();
        p.tpIntegra = r.value(7).toInt();
        p.CNPJ = t(r.value(8));
        p.indPag = r.value(9).toInt();
        p.tBand = r.value(10).toInt();
        // The NSU marks the line as charged: agentesDosCartoes skips it and the recording does not
        // charge it a second time.
        p.nsu = t(r.value(11));
        p.rede = t(r.value(12));
        p.nome_do_produto = t(r.value(13));
        p.cAut = t(r.value(14));
        p.e2e = t(r.value(15));
        p.documento = t(r.value(16)); // an order's advance keeps its document
        out.append(p);
    }
    return out;
}

// Movement types 5 and above: the document savers.
void salvarDocumento(int tipo)
{
    TerminalState& s = terminal();
    TabServices& tabs = tabServices();
    switch (tipo) {
    case 5: tabs.GerarOrcamento(); break;
    case 6:
        if (s.prevenda_geral_sistema.carregada) {
            aviso(QStringLiteral("Pré Venda carregada, operação não permitida !"));
            break;
        }
        {
            TPre pre;
            tabs.IdentificarPreVenda(pre);
            // An attendant of 0 after the identification saves nothing and leaves the items as
            // they are.
            if (pre.atendente != 0) {
                tabs.GravarPreVenda(pre);
                tabs.LimparPreVendaCarregada();
            }
        }
        break;
    case 7:
        if (s.comanda_geral_sistema.carregada) {
            aviso(QStringLiteral("Comanda carregada, operação não permitida !"));
            break;
        }
        {
            TComanda comanda;
            tabs.IdentificarComanda(comanda);
            // As with the pre-sale, a tab left without its id1 is not saved.
            if (!comanda.id1.isEmpty()) {
                tabs.GravarComanda(comanda);
                tabs.LimparComandaCarregada();
            }
        }
        break;
    case 9:
        if (saleScreens().CheckAccess(50))
            productServices().ShowLooseStockExit();
        else
            aviso(QStringLiteral("Operador não autorizado para efetuar a operação !"));
        break;
    case 11: tabs.GravarPedido(); break;
    default: break; // 8 "TRANSFERÊNCIA", 10 "OUTRAS" and others finish nothing
    }
}

// A loaded order that names where it goes is delivered there: the
// confirmation shows its address, so the client's addresses are not offered.
void enderecoDaEntrega(TerminalState& s)
{
    const QString cliente = QString::number(s.Venda_cliente.codigo);
    const TPedido& pedido = s.pedido_geral_sistema;
    // The address list is offered only when no address is chosen yet, the loaded order brings none
    // and the client has at least one row in cli2. The query comes last, so it is skipped when the
    // first two tests already decide.
    if (s.Venda_Endereco_entrega == 0 && !(pedido.carregada && PedidoComEndereco(pedido))
        && !dm().dbdados.Select(QStringLiteral("select indice from cli2 where codigo=?"), {s.Venda_cliente.codigo})
                .rows.empty())
        clientServices().ChooseDeliveryAddress(s.Venda_cliente.codigo);
    // The address is read from the terminal again because the choice above may have changed it; 0,
    // no address, goes on as an empty text.
    ConfirmaTeleEntrega(cliente, s.Venda_Endereco_entrega == 0 ? QString() : QString::number(s.Venda_Endereco_entrega));
}

// The rules of a sale on the client's account; false when refused.
bool regrasDeConvenio(TerminalState& s)
{
    // The account rules apply only when a payment line charges the client's account, so vendanfce1
    // must already hold this attempt's lines.
    if (!VendaComConvenio())
        return true;
    // Codes 0 and 1 stand for the unidentified consumer, who has no account to charge, so the
    // operator is asked for a client.
    if (s.Venda_cliente.codigo <= 1)
        SelecionaClienteVenda(QString(), 1);
    // Tested again because the selection may end without a client.
    if (s.Venda_cliente.codigo <= 1)
        return false;
    return AutorizarVendaConvenio(CreditoDisponivelCliente(QString::number(s.Venda_cliente.codigo)));
}

// A card form charges through the agent of its kind (evento 5 the Payer
// Checkout, 7 PayGo); one this terminal has not configured fails here, with
// one message, before anything is charged or recorded.
bool agentesDosCartoes(const QList<TPgto>& pagamentos)
{
    for (const TPgto& p : pagamentos) {
        if (!p.nsu.isEmpty())
            continue; // charged already
        QString agente;
        // The check stops at the first line that cannot be charged. For example, an evento 5 line
        // without NSU and with a blank PAYER_login refuses the whole payment, even if a PayGo line
        // after it is configured.
        if (p.evento == 5 && ConfignfSettings(dm().dbdados).get(ConfignfField::PAYER_login).trimmed().isEmpty())
            agente = QStringLiteral("PAYER CHECKOUT");
        else if (p.evento == 7 && !PathSettings(dm().dblocal).get(PathField::paygotef))
            agente = QStringLiteral("TEF PAY GO");
        if (agente.isEmpty())
            continue;
        currentSound().beep();
        MostraAlerta2(QString::fromUtf8("A forma de pagamento ") + p.forma + QString::fromUtf8(" usa o ") + agente
                          + QString::fromUtf8(", que não está configurado !"),
                      QString::fromUtf8("Escolha outra forma ou configure o ") + agente
                          + QString::fromUtf8(" em Configurações (F11 - 8)."),
                      std::nullopt, 0);
        return false;
    }
    return true;
}

// The delivery-agenda timer stops for the whole finishing; the agenda is
// read again after it.
struct TimerParado {
    TimerParado()
    {
        if (Tfrmprinc* f = frmprinc())
            f->timer->stop();
        LiberaMemoria();
    }
    ~TimerParado()
    {
        // An exception leaving a destructor would end the program, so a failed check is swallowed
        // here.
        try {
            VerificacoesIniciais();
        } catch (const std::exception&) {
            // The checks run again after the next finishing.
        }
        // The agenda shows a delivery just recorded at once; the timer
        // starts again from here.
        if (Tfrmprinc* f = frmprinc())
            f->timerTimer();
        else
            LiberaMemoria();
    }
};

} // namespace

void GravarLinhasPagamento(const QList<TPgto>& pagamentos, Currency troco)
{
    Database& local = dm().dblocal;
    // The table is rebuilt from the list, so lines charged earlier must be in it or their NSU is
    // lost. FinalizarVenda sees to that by giving them to the payment screen first.
    local.Exec(QStringLiteral("delete from vendanfce1;"));
    Currency restante = troco;
    for (const TPgto& p : pagamentos) {
        // What the line pays of the sale, its surcharge included: the figure
        // the card program is asked, the drawer books and the sale adds up.
        Currency declarado = p.liquido;
        // The change leaves the drawer from the cash paid now, never from an
        // order's advance taken before.
        if (restante > Currency() && p.evento == 0 && p.forma_nfe == 0 && p.liquido > restante
            && !MovimentoDoAdiantamento(p.documento)) {
            // With a sale of 70 paid by 100 in cash, the change is 30: the line declares 70 while
            // its liquido stays 100. Clearing restante keeps a second cash line from giving the
            // same change again. Cash of 20 against change of 20 is not reduced here; the
            // recording books that change as a separate drawer movement.
            declarado = p.liquido - restante;
            restante = Currency();
        }
        local.Exec(QStringLiteral("insert into vendanfce1 (forma,dup,venc,valor,valor_pgto_nfe,acrescimo_p,acrescimo_v,"
                                  "liquido,evento,tpIntegra,CNPJ,indPag,tBand,NSU,rede,Nome_do_Produto,cAut,E2E) "
                                  "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {p.forma, textoOuNull(p.documento),
                    p.vencimento != 0 ? QVariant(FromModelDate(p.vencimento).date()) : QVariant(),
                    ColunaDaMoeda(p.valor), ColunaDaMoeda(declarado), p.acrescimo_p, ColunaDaMoeda(p.acrescimo_v),
                    ColunaDaMoeda(p.liquido), p.evento, p.tpIntegra, textoOuNull(p.CNPJ), p.indPag, p.tBand,
                    textoOuNull(p.nsu), textoOuNull(p.rede), textoOuNull(p.nome_do_produto), textoOuNull(p.cAut),
                    textoOuNull(p.e2e)});
    }
    // The rows were written by SQL, behind the open payment table, which has to read them again to
    // show them.
    tblvenda1().Refresh();
}

bool ValidarLinhaPagamento() { return true; }

bool ValidarPagamentos()
{
    bool ok = true;
    // The line check stands before ok in the expression, so it runs for every line even after one
    // has failed. Without payment lines the result is true.
    for (size_t i = 0; i < dm().dblocal.Select(QStringLiteral("select forma from vendanfce1")).rows.size(); ++i)
        ok = ValidarLinhaPagamento() && ok;
    return ok;
}

bool FinalizarVenda(bool imprimir)
{
    // Declared first, so its destructor restarts the agenda on every return below, refusals
    // included.
    TimerParado timer;
    TerminalState& s = terminal();
    // A recorded sale still on the screen (the program or the database
    // stopped after its journal ran) is finished as it is, never paid again.
    if (RetomarVendaGravada() != RetomadaVenda::Nenhuma)
        return false;
    if (CalcularTotalVenda(0).total <= Currency()) {
        aviso(QStringLiteral("Sem produto vendido. Não é possível executar a operação !"));
        return false;
    }
    // These types end in a document and not in a sale, so the result is false even when the
    // document was saved; a caller must not issue a note for them.
    if (s.Terminal_Tipo_de_Movimento >= 5) {
        salvarDocumento(s.Terminal_Tipo_de_Movimento);
        return false;
    }
    // A sale of a fiscal terminal becomes an NFC-e once recorded: without a
    // certificate it would be recorded only to be undone.
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) == 0 && !s.emitir_nfe
        && !CertificadoParaNFCe())
        return false;
    if (s.Terminal_Tipo_de_Movimento == 3)
        enderecoDaEntrega(s);
    // The total is taken once the delivery's fee is confirmed, in cents as
    // the recording rounds it (ABNT), never by the text's own rounding: the
    // payments must add up to the total recorded.
    const Currency total = EmCentavos(CalcularTotalVenda(0).total);

    // This read reserves nothing. The number serves the texts of the payment screen; the recording
    // reserves one itself at the first card charge of a fiscal sale.
    const int nfce = dm().dbdados.SelectValue(QStringLiteral("select numero_nfce from sistema")).toInt();
    TPagamento entrada;
    entrada.bruto = total;
    entrada.encargo = s.encargos_da_venda;
    entrada.desconto = Currency();
    entrada.descricao = QStringLiteral("VENDA NFCe ") + QString::number(nfce);
    entrada.documento = QStringLiteral("NFCe-") + QString::number(nfce);
    // Lines charged in an earlier attempt enter as already paid, so the operator only has to cover
    // what is left.
    entrada.pagamentos = pagamentosIntegrados();
    const TPagamento saida = paymentServices().ShowPaymentScreen(entrada);
    if (saida.troco > Currency() && s.tela)
        s.tela->ShowText(QStringLiteral("status"), QStringLiteral("Troco R$ ") + FormataValor(saida.troco),
                         TextColor::Red);
    // Both tests come before the lines are written: giving up the payment leaves vendanfce1 as it
    // was, with the charged lines of an earlier attempt still in it.
    if (!saida.ok || !agentesDosCartoes(saida.pagamentos))
        return false;
    // From here the table holds this attempt's payments, which the account rules and the recording
    // depend on.
    GravarLinhasPagamento(saida.pagamentos, saida.troco);

    // A refusal here leaves the lines in the table; the next attempt replaces them, after taking
    // up those already charged.
    if (!regrasDeConvenio(s) || !ValidarPagamentos()) {
        aviso(QStringLiteral("A venda não pode ser finalizada !"));
        return false;
    }
    const bool gravada = saleScreens().RecordSale(imprimir);
    if (saida.troco > Currency() && PathSettings(dm().dblocal).get(PathField::apresentar_Tela_Fim_Venda))
        MostrarTroco(saida.troco);
    return gravada;
}

void FinalizarPeloBotao()
{
    TerminalState& s = terminal();
    // Refuses a second press while the first is still working, for instance with one of its
    // windows open.
    if (s.sistema_executando) {
        aviso(QStringLiteral("Tenha paciência. O sistema já está executando sua requisição !"), 2);
        return;
    }
    // A net total below a tenth of a cent counts as zero, and a single such item stops the whole
    // finishing.
    if (!dm().dblocal.Select(QStringLiteral("select codigo from vendanfce where total_liquido<0.001")).rows.empty()) {
        MostraAlerta(QStringLiteral("Valor total de algum item está zerado."), 0);
        return;
    }
    Tfrmprinc* f = frmprinc();
    // Set only after the checks above, whose returns therefore have no flag to undo; from here on
    // Fim clears it.
    s.sistema_executando = true;
    if (f)
        f->edtref->setEnabled(false);
    // Gives the terminal back at the end of the function, whichever way it is left: the reference
    // field is enabled and focused, then the busy flag is cleared, before the pending
    // contingencies are looked at.
    struct Fim {
        TerminalState& s;
        Tfrmprinc* f;
        ~Fim()
        {
            if (f) {
                f->edtref->setEnabled(true);
                f->edtref->setFocus();
            }
            s.sistema_executando = false;
            try {
                nfceServices().CheckPendingContingencies();
            } catch (const std::exception&) {
                // The warning shows at the next finishing.
            }
        }
    } fim{s, f};
    // A delivery needs an identified client, because its address is looked up by the client's
    // code.
    if (s.Terminal_Tipo_de_Movimento == 3 && s.Venda_cliente.codigo <= 1) {
        aviso(QStringLiteral("O tipo de venda selecionado requer a identificação do CLIENTE !!"));
        return;
    }
    const Currency total = CalcularTotalVenda(0).total;
    // Right 632 is asked for only above the limit. With a limit of 500, a sale of 480 passes
    // directly and one of 620 needs the right.
    const bool limite = ConfignfSettings(dm().dbdados).get(ConfignfField::vl_max_venda) >= total.toDouble()
                        || saleScreens().CheckAccess(632);
    bool romaneio = true;
    // A manifest already chosen is kept, and nothing is asked once the limit has refused the sale.
    if (limite && PathSettings(dm().dblocal).get(PathField::Exigir_Romaneio_na_Venda)
        && s.Numero_de_Romaneio.isEmpty()) {
        s.Numero_de_Romaneio = SelecionaRomaneio(false);
        romaneio = !s.Numero_de_Romaneio.isEmpty();
    }
    if (limite && romaneio)
        saleScreens().FinishSale(true);
    else
        aviso(QStringLiteral("Operador não autorizado a encerrar o movimento com valor acima do padrão !"));
}

void DevolverVendaGravada(int venda)
{
    // The sale comes back for another attempt, with its card and PIX lines
    // already paid; the recorded one is deleted, never reversed.
    RefazerVenda(venda);
    RecarregarPagamentosIntegrados(venda);
    // The deletion comes after the two reloads because they take the items and paid lines from the
    // recorded sale.
    DesfazerVenda(venda, true);
    MostrarStatusProduto();
}

bool EmitirNFCeDaVendaGravada(int venda)
{
    // The leading 0 asks for no particular note number. A result of 0 means issued and 1 issued in
    // contingency; any other brings the sale back.
    const int retorno = nfceServices().EmitirNFCe(0, venda);
    if (retorno != 0 && retorno != 1) {
        DevolverVendaGravada(venda);
        return false;
    }
    TerminalState& s = terminal();
    // The note exists, so the sale is closed: the work tables, the client and the current item
    // return to their starting state.
    EsvaziaTabelasVenda();
    ClienteConsumidor();
    LimparItem();
    // The recording writes these notes to every sale that finds them filled, so they must not
    // remain for the next one.
    s.obs_linha_1.clear();
    s.obs_linha_2.clear();
    s.obs_linha_3.clear();
    s.obs_linha_4.clear();
    s.Terminal_Consultar_item = false;
    return true;
}

void FinalizarEEmitirNFCe()
{
    TerminalState& s = terminal();
    Tfrmprinc* f = frmprinc();
    if (f)
        f->edtref->setEnabled(false);
    // Enables the reference field again on each exit, including the early returns for a missing
    // manifest or certificate.
    struct Fim {
        Tfrmprinc* f;
        ~Fim()
        {
            if (f) {
                f->edtref->setEnabled(true);
                f->edtref->setFocus();
            }
        }
    } fim{f};
    const PathSettings path(dm().dblocal);
    // With setting 0 the recording issues the note itself, so the ordinary button does the whole
    // job and issuing here would repeat it.
    if (path.get(PathField::NFCE_Fiscal_NaoFiscal) < 1) {
        FinalizarPeloBotao();
        return;
    }
    if (path.get(PathField::Exigir_Romaneio_na_Venda) && s.Numero_de_Romaneio.isEmpty()) {
        s.Numero_de_Romaneio = SelecionaRomaneio(false);
        if (s.Numero_de_Romaneio.isEmpty()) {
            MostraAlerta(QStringLiteral("Está faltando informações para encerrar a venda !"), 0);
            return;
        }
    }
    // Checked before anything is recorded, since a sale without a note would only have to be
    // brought back.
    if (!CertificadoParaNFCe())
        return;
    const QString titulo = QStringLiteral("NFCe_Titulo");
    // The title is kept only after the early returns, so each KeepText here is matched by the
    // RestoreText at the end.
    if (s.tela)
        s.tela->KeepText(titulo);
    if (FinalizarVenda(false)) {
        // The recording's conclusion sets this number, so it is read only after FinalizarVenda
        // returns true.
        const int venda = s.numero_da_ultima_venda;
        if (EmitirNFCeDaVendaGravada(venda)) {
            // Printing waits for the note, as a sale brought back is deleted. It goes by the
            // sale's number because the work tables are already empty.
            ImprimirTicketsVenda(venda);
            if (path.get(PathField::Imprimir_Romaneio_em_NFCe) && servicosImpressao().ImprimirRomaneioEntrega)
                servicosImpressao().ImprimirRomaneioEntrega(venda);
        }
    }
    if (s.tela)
        s.tela->RestoreText(titulo);
}

void EmitirNFCeUltimaVenda()
{
    TerminalState& s = terminal();
    // The client returns to the consumer on every exit, refusals included.
    struct Consumidor {
        ~Consumidor() { ClienteConsumidor(); }
    } consumidor;
    // The number is filled by the sales concluded since the program started; zero means there is
    // none yet.
    if (s.numero_da_ultima_venda <= 0) {
        aviso(QStringLiteral("Não foi feito venda ainda depois que o sistema foi iniciado !"));
        return;
    }
    const RowSet venda =
        dm().dbdados.Select(QStringLiteral("select tem_nfce from cupom where numero=?"), {s.numero_da_ultima_venda});
    // No row means the sale is no longer recorded, for instance because it was deleted after its
    // conclusion.
    if (venda.rows.empty()) {
        aviso(QStringLiteral("Problemas na busca dos dados da venda !!"));
        return;
    }
    // Only setting 1 leaves a recorded sale waiting for a note to be requested by hand.
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) != 1) {
        aviso(QStringLiteral("Sistema em modo exclusivo NFCE. Operação não disponível !"));
        return;
    }
    if (venda.rows.front().value(0).toBool()) {
        aviso(QStringLiteral("Esta venda já tem NFCe emitida !"));
        return;
    }
    // A sale carries one kind of fiscal document, so an existing NFe excludes the NFC-e.
    if (VendaTemNFe(s.numero_da_ultima_venda)) {
        aviso(QStringLiteral("Esta venda já tem NFe. A NFCe não pode ser emitida !"));
        return;
    }
    if (!CertificadoParaNFCe())
        return;
    const QString titulo = QStringLiteral("NFCe_Titulo");
    if (s.tela)
        s.tela->KeepText(titulo);
    currentSound().beep();
    // The result is not used to bring the sale back: whether the operator declines or the note
    // fails, the sale stays recorded.
    if (MostraAlerta(QStringLiteral("Emitir a NFCe desta receita ?!"), 1))
        nfceServices().EmitirNFCe(0, s.numero_da_ultima_venda);
    if (s.tela)
        s.tela->RestoreText(titulo);
}

bool CertificadoParaNFCe()
{
    // Only the presence of the setting is tested, with blanks counting as missing; the certificate
    // itself is not opened here.
    if (!ConfignfSettings(dm().dbdados).get(ConfignfField::serie).trimmed().isEmpty())
        return true;
    currentSound().beep();
    MostraAlerta2(QString::fromUtf8("Certificado digital não informado. A NFCe não pode ser emitida !"),
                  QString::fromUtf8("Informe o certificado em Configurações (F11 - 8), aba Identificação do emitente."),
                  std::nullopt, 0);
    return false;
}
