/*
 * Carries out the actions behind the sales screen's buttons: help, drawer, seller, display modes,
 * product editing, promotions and shift closing. Most of them check a right, change the shared
 * terminal() state or the local sale rows, and then refresh the screen by component name. Shift
 * closing runs from ResumoOuFechamentoTurno through EncerrarTurno to FecharTurno, which does the
 * database update.
 */
#include "pos/BotoesVenda.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/Field.h"
#include "core/FieldText.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uajuda.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "pos/ubuscafunc.h"
#include "pos/uprinc.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Does nothing when no sales screen is attached, so the actions can change terminal state without
// one.
void mostra(const char* componente, const QString& texto, TextColor cor = TextColor::Unchanged)
{
    if (SaleScreenView* tela = terminal().tela)
        tela->ShowText(QLatin1String(componente), texto, cor);
}

void mostraTotal() { mostra("edttotal", FormataValor(CalcularTotalVenda(0).total)); }

// Counts the rows in the local database, not in the open dataset, so it does not depend on the
// dataset being active.
bool vendaComLinhas() { return dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() > 0; }

// Kind 1 makes the alert a question whose answer is returned; the plain notices here pass 0.
bool pergunta(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

} // namespace

void AbrirAjuda()
{
    Tfrmajuda form(ModalDialogs::mainWindow());
    // A shop that has written no help of its own gets the sales screen's
    // keys and buttons, as their hints say them, to start from.
    if (!QFile::exists(Tfrmajuda::arquivo()))
        form.obs->setPlainText(AjudaDaTelaDeVenda());
    ModalDialogs::exec(form, {form.windowTitle()});
}

// Collects the tooltips of the main window's tool buttons. Blank ones are skipped, and a text
// shared by several buttons is listed once. Without a main window only the heading and an empty
// line remain.
QString AjudaDaTelaDeVenda()
{
    QStringList linhas{QString::fromUtf8("TECLAS E BOTÕES DA TELA DE VENDA"), QString()};
    if (Tfrmprinc* f = frmprinc())
        for (const QToolButton* b : f->findChildren<QToolButton*>())
            if (!b->toolTip().trimmed().isEmpty() && !linhas.contains(b->toolTip().trimmed()))
                linhas << b->toolTip().trimmed();
    return linhas.join(u'\n');
}

void AbrirGaveta()
{
    if (!AcessoOuRecusa(30))
        return;
    // The print service is a replaceable function that may be empty, and calling an empty
    // std::function throws.
    if (servicosImpressao().AbrirGavetaDinheiro)
        servicosImpressao().AbrirGavetaDinheiro();
    GravaLogDiario(QStringLiteral("ABERTURA MANUAL DA GAVETA"));
}

void AlternarTaxaServicos()
{
    TerminalState& s = terminal();
    s.Terminal_Taxa_de_Servicos = !s.Terminal_Taxa_de_Servicos;
    // The total is recomputed after the flag is flipped, so the screen shows the figure for the
    // new state.
    mostraTotal();
}

void TrocarTipoMovimento()
{
    if (!AcessoOuRecusa(6))
        return;
    saleScreens().ChooseMovementType();
    MostrarTipoMovimento();
    mostraTotal();
    GravaLogDiario(QStringLiteral("TROCA DE TIPO DE OPERACAO PARA A VENDA"));
}

// Relies on EscolherUsuario leaving the users dataset on the chosen row. Cancelling returns before
// anything is read, so the previous seller stays in force.
void SelecionarVendedor()
{
    if (!EscolherUsuario(ModalDialogs::mainWindow()))
        return;
    DataSet& usuarios = tblusuarios();
    const QString codigo = usuarios.FieldByName(QStringLiteral("codigo")).AsString();
    mostra("lbvendedor", QStringLiteral("Vendedor : ") + usuarios.FieldByName(QStringLiteral("cpf")).AsString() + u' '
                             + usuarios.FieldByName(QStringLiteral("nome")).AsString());
    terminal().Terminal_Codigo_vendedor = codigo.toInt();
}

void AlternarConsultaItem()
{
    TerminalState& s = terminal();
    s.Terminal_Consultar_item = !s.Terminal_Consultar_item;
    if (s.Terminal_Consultar_item)
        mostra("status", QStringLiteral("Consultar ítem"), TextColor::Red);
    else
        mostra("status", QStringLiteral("Digitar..."), TextColor::Navy);
}

void AlternarVendaItensKit()
{
    TerminalState& s = terminal();
    s.Terminal_Vender_itens_do_KIT = !s.Terminal_Vender_itens_do_KIT;
    // The flag has already changed at this point; only the button's picture depends on a screen
    // being present.
    if (s.tela)
        s.tela->ShowGlyph(QStringLiteral("btkit"), s.Terminal_Vender_itens_do_KIT ? QStringLiteral("Imagem_cesta")
                                                                                  : QStringLiteral("Imagem_item"));
}

// Opens the product of the current sale line for editing, then reloads it and copies the fresh
// data into that line. terminal().Venda_Produto serves as the working item in between, which is
// why each path after the access check ends in LimparItem: leftovers would otherwise mix with the
// next item.
void EditarProdutoDaLinha()
{
    if (!AcessoOuRecusa(40))
        return;
    DataSet& venda = tblvenda();
    if (!venda.Active() || venda.IsEmpty()) {
        // No line to take the product from: said, not silently skipped.
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não foi selecionado ítem da venda para alterar o cadastro do produto !"), 0);
        LimparItem();
        return;
    }
    const QString codigo = venda.FieldByName(QStringLiteral("codigo")).AsString().trimmed();
    // The line holds its own copy of the product data, so the product may have been deleted since
    // the sale. In that case there is nothing to edit and the line stays untouched.
    const QVariant existe = dm().dbdados.SelectValue(
        QStringLiteral("select codigo from produtos where apagado<>true and codigo=?"), {CodigoDoTexto(codigo)});
    if (existe.isNull()) {
        LimparItem();
        return;
    }
    productServices().EditProduct(existe.toInt());
    // The line keeps its discount and its quantity: the totals are those of
    // the line, at the product's new price.
    TItem_Venda_NFCe& item = terminal().Venda_Produto;
    // Both values must be set before CarregarProdutoItem runs, because the item's totals are taken
    // over from it afterwards.
    item.desconto_percentual = venda.FieldByName(QStringLiteral("desconto_percentual")).AsFloat();
    item.qtde = venda.FieldByName(QStringLiteral("qtde")).AsFloat();
    // The row enters edit mode only once the reload has succeeded, so a failed load leaves the
    // line unchanged and no edit pending.
    if (CarregarProdutoItem(codigo, 0)) {
        venda.Edit();
        const auto campo = [&venda](const char* nome) -> Field& { return venda.FieldByName(QLatin1String(nome)); };
        campo("barra").SetAsString(item.barra);
        campo("ref").SetAsString(item.ref);
        campo("descricao").SetAsString(item.descricao);
        campo("un").SetAsString(item.un);
        campo("valor_unitario").SetAsFloat(item.valor_unitario);
        campo("ncm").SetAsString(item.ncm);
        campo("tributo_percentual").SetAsFloat(item.tributo_percentual);
        campo("tributo_valor").SetAsFloat(item.tributo_valor);
        campo("CSOSN_CST").SetAsString(item.CSOSN_CST);
        campo("CFOP").SetAsString(item.CFOP);
        campo("deconto_valor").SetAsFloat(item.deconto_valor);
        campo("desconto_percentual").SetAsFloat(item.desconto_percentual);
        campo("valor_liq_unitario").SetAsFloat(item.valor_liq_unitario);
        campo("total_liquido").SetAsFloat(item.total_liquido);
        campo("total_bruto").SetAsFloat(item.total_bruto);
        venda.Post();
    }
    // Refreshed even when the reload failed, so the totals on screen always come from the rows as
    // they now stand.
    mostraTotal();
    mostra("lbtotalqtde", ContadorDeItens(TotalQuantidadeTexto()));
    LimparItem();
}

// With lines in the sale, the promotion is edited for that sale; with none, the promotions are
// merely shown.
void PromocoesDaVenda()
{
    if (vendaComLinhas())
        productServices().EditSalePromotion();
    else
        productServices().ShowPromotions();
}

void ManufaturaDaVenda()
{
    if (!vendaComLinhas()) {
        MostraAlerta(QStringLiteral("Não é possível fazer manufatura. Não tem produtos para transformar !"), 0);
        return;
    }
    productServices().ShowManufacturing();
    mostraTotal();
}

// Closes the shift and runs `tambem` inside the same transaction, so the caller's extra writes are
// committed together with the closing. `tambem` does not run when the shift was already closed.
// Returns whether this call closed it.
bool FecharTurno(int numero, int codigo_func, const std::function<void(Database&)>& tambem)
{
    // The clock is read once, so date and time belong to the same instant even around midnight.
    const QDateTime agora = Clock::now();
    bool fechou = false;
    {
        Transaction tx(dm().dbdados);
        // Another window or terminal may have closed it meanwhile: only an
        // open shift is closed, once.
        SqlParams valores{agora.date(), agora.time()};
        // Values must be added in the order of the placeholders. With codigo_func 7 and numero 12
        // they are date, time, 7, 12; with codigo_func 0 the column is left out, keeping its
        // stored value, and they are date, time, 12.
        QString sql = QStringLiteral("update pdv set data_fechamento=?,hora_fechamento=?,turno_fechado=true");
        if (codigo_func > 0) {
            sql += QStringLiteral(",codigo_func=?");
            valores.add(codigo_func);
        }
        sql += QStringLiteral(" where numero=? and turno_fechado<>true");
        valores.add(numero);
        // One affected row means this call did the closing. Zero means that the shift does not
        // exist or was closed before.
        fechou = dm().dbdados.Exec(sql, valores) == 1;
        if (fechou) {
            if (tambem)
                tambem(dm().dbdados);
            tx.commit();
        }
    }
    // Shown after the transaction's scope has ended, so no transaction stays open while the notice
    // waits for the operator.
    if (!fechou)
        MostraAlerta(QStringLiteral("Este turno já foi encerrado !"), 0);
    return fechou;
}

bool EncerrarTurno(int numero)
{
    // Read before closing, to have the opening data and total for the log entry.
    const RowSet turno = dm().dbdados.Select(
        QStringLiteral("select data_abertura,hora_abertura,total from pdv where numero=?"), {numero});
    // Stands in when the shift is not found, so that the reference below has something to bind to.
    // FecharTurno then updates no row, and the blank values are never logged.
    const Row vazio(3);
    const Row& t = turno.rows.empty() ? vazio : turno.rows.front();
    if (!FecharTurno(numero))
        return false;
    GravaLogDiario(QStringLiteral("ENCERRAMENTO DE TURNO - ABERTO EM ")
                   + t.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                   + t.value(1).toTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" TOTAL R$")
                   + FieldValueToText(t.value(2), FieldType::Float));
    return true;
}

// Returns true only when the shift was really closed here. Showing the summary or the cash count
// gives false, even if the operator finished what those screens offer.
bool ResumoOuFechamentoTurno()
{
    PathSettings path(dm().dblocal);
    // Both routes to the summary share this check of right 520, and both report that nothing was
    // closed.
    const auto resumo = [] {
        if (AcessoOuRecusa(520))
            cashServices().ShowShiftSummary();
        return false;
    };
    // If viewing is not hidden, the summary is the whole action. Otherwise the operator is first
    // offered the summary; on a no, the cash count opens when it is enabled, and only without it
    // does the direct closing follow.
    if (!path.get(PathField::Ocultar_Visualizacao_Turno))
        return resumo();
    if (pergunta(QStringLiteral("Deseja ver o turno antes de fazer o encerramento ")))
        return resumo();
    if (path.get(PathField::Turno_Habilitar_Contagem)) {
        if (AcessoOuRecusa(530))
            cashServices().ShowCashCount();
        return false;
    }
    if (!pergunta(QStringLiteral("O turno de caixa será encerrado ?!")))
        return false;
    // A refusal here says nothing more.
    if (!saleScreens().CheckAccess(530))
        return false;
    return EncerrarTurno(terminal().Terminal_numero_do_turno);
}

void IniciarAtualizador()
{
    // A setting holding only spaces counts as no updater, so nothing is started.
    const QString comando = PathSettings(dm().dblocal).get(PathField::ATUALIZADOR_Comando).trimmed();
    if (!comando.isEmpty())
        IniciaComando(comando, ProgramFolder::path());
}
