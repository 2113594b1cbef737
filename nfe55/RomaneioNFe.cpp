/*
 * Carries a manifest of loaded goods from the sale it is made from to its closing.
 * CriarRomaneioDaVenda stores the sale's rows as a manifest and issues its exit notes through
 * GerarNFeDoRomaneio. EncerrarRomaneio later has GerarNFeRetornoRomaneio compare what was loaded
 * with what was sold, make the return notes, and then sets the manifest as finished. Both kinds of
 * note are filled by NotasDoModelo, whose callback ties each new document to the manifest in
 * `romaneio2`. NotasDoModelo in turn calls DestinatarioEmitente here when a model names no
 * recipient.
 */
#include "nfe55/RomaneioNFe.h"

#include "core/AbntRounding.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataPacket.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/NotasDoModelo.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"

#include <unordered_map>

namespace {

// These numbers are stored in `romaneio2.tipo`, so changing them would change what existing rows
// mean.
enum TipoNotaRomaneio { kSaida = 0, kRetorno = 1 };

// A note of the manifest, linked in `romaneio2` with its kind.
std::function<void(int)> LigarAoRomaneio(int romaneio, TipoNotaRomaneio tipo)
{
    // Manifest and kind are captured by value, because NotasDoModelo keeps the function after this
    // call has returned. The link is committed as soon as the document exists, before its first
    // item.
    return [romaneio, tipo](int numero) {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        banco.Exec(QStringLiteral("insert into romaneio2 (numero,numero_nf,tipo) values (?,?,?)"),
                   {romaneio, numero, static_cast<int>(tipo)});
        tx.commit();
    };
}

void chama(const std::function<void()>& f)
{
    // Calling an empty std::function throws, so a progress step the caller left out is skipped.
    if (f)
        f();
}

// The client that stands for the issuer, created when there is none; its code.
int ClienteEmitente(const SistemaSettings& sistema)
{
    const QString cnpj = sistema.get(SistemaField::cnpj);
    // A successful search leaves the client table on the row found, and the code is read from that
    // current row.
    if (LocalizaClientePorCNPJ(SomenteNumeros(cnpj)))
        return tblcli().FieldByName(QStringLiteral("codigo")).AsInteger();
    const int codigo = ProximoCodigoCliente();
    // Twelve figures, to which the EAN-13 check digit is added below: the prefix, the last five of
    // the CNPJ and the code padded to five. A CNPJ ending in 12345 and code 37 give 541234500037.
    // A CNPJ shorter than five figures is filled with zeros on the left, which keeps the length.
    const QString doze =
        QStringLiteral("54") + SomenteNumeros(cnpj).right(5).rightJustified(5, u'0') + ZerosAEsquerda(codigo, 5);
    const auto texto = [&sistema](auto coluna) { return sistema.get(coluna); };
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.Exec(QStringLiteral("insert into cliente (codigo,nome,fantasia,endereco,numero,complemento,bairro,cep,cidade,"
                              "uf,cnpj,ie,fone,email,datacadastro,id) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {codigo, RemoveAcentos(texto(SistemaField::razao)), RemoveAcentos(texto(SistemaField::fantasia)),
                RemoveAcentos(texto(SistemaField::endereco)), texto(SistemaField::nro),
                RemoveAcentos(texto(SistemaField::complemento)), RemoveAcentos(texto(SistemaField::bairro)),
                texto(SistemaField::cep), RemoveAcentos(texto(SistemaField::cidade)), texto(SistemaField::uf), cnpj,
                texto(SistemaField::ie), texto(SistemaField::telefone), texto(SistemaField::email), Clock::today(),
                doze + DigitoEAN13(doze)});
    tx.commit();
    LocalizaCliente(codigo);
    return codigo;
}

// The work file of the close: the balance as a data packet.
void GravarRomaneioXml(const std::vector<LinhaManifesto>& saldo)
{
    DataPacket p;
    // The widths given here are the ones the texts are cut to below; the two must be changed
    // together.
    p.campos = {{QStringLiteral("codigo"), QStringLiteral("i4"), 0},
                {QStringLiteral("ref"), QStringLiteral("string"), 20},
                {QStringLiteral("descricao"), QStringLiteral("string"), 60},
                {QStringLiteral("un"), QStringLiteral("string"), 2},
                {QStringLiteral("barra"), QStringLiteral("string"), 20},
                {QStringLiteral("marca"), QStringLiteral("string"), 30},
                {QStringLiteral("qtde"), QStringLiteral("r8"), 0},
                {QStringLiteral("valor"), QStringLiteral("r8"), 0},
                {QStringLiteral("vendas"), QStringLiteral("r8"), 0},
                {QStringLiteral("saldo_fiscal"), QStringLiteral("r8"), 0}};
    // QString::number ignores the locale, so 2.5 is written as 2.5000 with a point on any machine.
    const auto n = [](double v) { return QString::number(v, 'f', 4); };
    for (const LinhaManifesto& l : saldo)
        p.linhas.append({{QStringLiteral("codigo"), QString::number(l.codigo)},
                         {QStringLiteral("ref"), l.ref.left(20)},
                         {QStringLiteral("descricao"), l.descricao.left(60)},
                         {QStringLiteral("un"), l.un.left(2)},
                         {QStringLiteral("barra"), l.barra.left(20)},
                         {QStringLiteral("marca"), l.marca.left(30)},
                         {QStringLiteral("qtde"), n(l.qtde)},
                         {QStringLiteral("valor"), n(l.valor)},
                         {QStringLiteral("vendas"), n(l.vendas)},
                         {QStringLiteral("saldo_fiscal"), n(l.saldo_fiscal)}});
    GravarDataPacket(p, ProgramFolder::file(QStringLiteral("romaneio.xml")));
}

} // namespace

// Products sold come first in the result, then those only loaded. A product sold but not loaded
// also gets a line, with `qtde` 0 and a negative balance. Nothing is written.
std::vector<LinhaManifesto> SaldoFiscalRomaneio(int romaneio)
{
    std::vector<LinhaManifesto> saldo;
    std::unordered_map<int, std::size_t> posicao;
    // Finds the product's line or adds one at the end. The reference holds only until the next
    // call, since growing the vector may move its lines.
    const auto linha = [&saldo, &posicao](int codigo) -> LinhaManifesto& {
        const auto [it, nova] = posicao.try_emplace(codigo, saldo.size());
        if (nova)
            saldo.emplace_back().codigo = codigo;
        return saldo[it->second];
    };
    // Both queries return the same two columns and take the manifest's number, so one loop adds
    // NF-e and NFC-e sales into `vendas`.
    for (const char* vendidos :
         {"select nfe1.codigo,nfe1.qtde from nfe1,nfe where nfe.numero=nfe1.numero and nfe.numero_romaneio=?",
          "select nfce1.codigo,nfce1.qtde from nfce1,nfce where nfce.numero=nfce1.numero and "
          "nfce.numero_romaneio_manifesto=?"}) {
        const Leitura l = Ler(QLatin1String(vendidos), {romaneio});
        for (const Row& r : l.rs.rows)
            linha(l.linha(r).inteiro("codigo")).vendas += l.linha(r).numero("qtde");
    }
    const Leitura carregados =
        Ler(QStringLiteral("select codigo,qtde,valor from romaneio1 where numero=? order by qv_id"), {romaneio});
    for (const Row& r : carregados.rs.rows) {
        const LinhaLida c = carregados.linha(r);
        LinhaManifesto& m = linha(c.inteiro("codigo"));
        // Repeated loads add their quantities, but the price is overwritten, so the last one
        // loaded stays; the order by `qv_id` decides which that is. Loads of 10 at 5.00 and 4 at
        // 6.00 with 3 sold give 14, 6.00 and a balance of 14 - 3 = 11.
        m.qtde += c.numero("qtde");
        m.valor = c.numero("valor");
    }
    for (LinhaManifesto& m : saldo) {
        // A product deleted meanwhile keeps its line and its balance, with the texts blank.
        if (const std::optional<Leitura> p = LerProdutoDaNota(m.codigo)) {
            const LinhaLida produto = p->primeira();
            m.ref = produto.texto("ref");
            m.descricao = produto.texto("descricao");
            m.un = produto.texto("un");
            m.barra = produto.texto("barra");
            m.marca = produto.texto("marca");
        }
        m.saldo_fiscal = m.qtde - m.vendas;
    }
    return saldo;
}

// Finding or creating the client comes first and commits on its own, so a new client stays even if
// the update of the document then fails.
void DestinatarioEmitente(int numero)
{
    const SistemaSettings sistema(dm().dbdados);
    const int codigo = ClienteEmitente(sistema);
    const Leitura cliente = Ler(QStringLiteral("select * from cliente where codigo=?"), {codigo});
    const LinhaLida c = cliente.primeira();
    // The client's `numero` is the street number and goes to `nro`; the parameter `numero` is the
    // document. CNPJ and IE are reduced to figures on the way.
    ColunasNFe destinatario{{QStringLiteral("codigo"), codigo},
                            {QStringLiteral("nome"), c.texto("nome")},
                            {QStringLiteral("cnpj"), SomenteNumeros(c.texto("cnpj"))},
                            {QStringLiteral("cep"), c.texto("cep")},
                            {QStringLiteral("endereco"), c.texto("endereco")},
                            {QStringLiteral("nro"), c.texto("numero")},
                            {QStringLiteral("complemento"), c.texto("complemento")},
                            {QStringLiteral("bairro"), c.texto("bairro")},
                            {QStringLiteral("cidade"), c.texto("cidade")},
                            {QStringLiteral("uf"), c.texto("uf")},
                            {QStringLiteral("telefone"), c.texto("fone")},
                            {QStringLiteral("ie"), SomenteNumeros(c.texto("ie"))},
                            {QStringLiteral("email"), c.texto("email")}};
    Transaction tx(dm().dbdados);
    AtualizarLinhaNFe(numero, destinatario);
    tx.commit();
    AtualizarTabelasNFe(numero);
}

std::optional<int> BuscarOperacao() { return EscolherOperacaoNFe(); }

// Makes the exit notes of a manifest still open. The filter is in the query, so a finished
// manifest gets the same message as one that does not exist.
void GerarNFeDoRomaneio(int romaneio)
{
    const Leitura lido =
        Ler(QStringLiteral("select numero,modelo_nfe from romaneio where numero=? and finalizado<>true"), {romaneio});
    const LinhaLida manifesto = lido.primeira();
    if (!manifesto.existe()) {
        AlertaComBipe(QStringLiteral("O romaneio solicitado não foi encontrado !"));
        return;
    }
    NotasDoModelo notas(manifesto.inteiro("modelo_nfe"), LigarAoRomaneio(romaneio, kSaida));
    if (!notas.Iniciar())
        return;
    // Read in the order the goods were loaded, which becomes the order of the items.
    const Leitura linhas =
        Ler(QStringLiteral("select codigo,qtde,valor from romaneio1 where numero=? order by qv_id"), {romaneio});
    for (const Row& r : linhas.rs.rows) {
        const LinhaLida l = linhas.linha(r);
        notas.ProximaLinha();
        // A product deleted since it was loaded is left out; its position stays unused.
        if (const std::optional<Leitura> p = LerProdutoDaNota(l.inteiro("codigo"))) {
            const double qtde = l.numero("qtde");
            const double valor = l.numero("valor");
            // The unit price goes in twice, as the item's price and as its `VL_PROD`; only the
            // last value carries the quantity. Three at 2.50 give 2.50, 2.50 and 7.50.
            notas.Item(p->primeira(), qtde, valor, valor, ArredondaABNT(qtde * valor, 3));
        }
    }
    notas.Terminar();
}

// The balance is taken once, before any return note is made, and the same lines serve the work
// file and the notes.
void GerarNFeRetornoRomaneio(int romaneio, const AndamentoRomaneio& andamento)
{
    chama(andamento.mostrar);
    const std::vector<LinhaManifesto> saldo = SaldoFiscalRomaneio(romaneio);
    // Written ahead of the test below, so the file is produced even when there is no line at all.
    GravarRomaneioXml(saldo);
    if (saldo.empty())
        return;
    const ConfignfSettings confignf(dm().dbdados);
    // The return notes use the model from the settings, not the `modelo_nfe` kept with the
    // manifest.
    NotasDoModelo notas(confignf.get(ConfignfField::Codigo_modelo_NFe_romaneio_Retorno),
                        LigarAoRomaneio(romaneio, kRetorno));
    if (!notas.Iniciar())
        return;
    // The progress length is the number of balance lines, and one step is taken per line below,
    // including the lines that give no item.
    if (andamento.reiniciar)
        andamento.reiniciar(static_cast<int>(saldo.size()));
    for (const LinhaManifesto& m : saldo) {
        chama(andamento.avancar);
        // Documents made so far remain, the last of them already totalled by ProximaLinha.
        if (!notas.ProximaLinha())
            return;
        // Sold out or sold beyond the load: nothing comes back, but the line has used a position
        // in the document.
        if (m.saldo_fiscal <= 0)
            continue;
        if (const std::optional<Leitura> p = LerProdutoDaNota(m.codigo)) {
            // Both values are taken from the balance before rounding, not from `qtde`. A balance
            // of 1.234 at 4.10 is 5.0594, which becomes 5.06 at cents and 5.059 as the total.
            const double qtde = ArredondaABNT(m.saldo_fiscal, 3);
            const double total = ArredondaABNT(m.valor * m.saldo_fiscal, 3);
            // The return item weighs the freight and the IPI base by the money
            // that comes back, as its total shows it.
            notas.Item(p->primeira(), qtde, m.valor, ArredondaABNT(m.valor * m.saldo_fiscal, 2), total);
        }
    }
    notas.Terminar();
    // The progress starts again with the number of notes tied to the manifest. `tipo` is not
    // filtered, so exit notes are counted along with return notes.
    if (andamento.reiniciar)
        andamento.reiniciar(static_cast<int>(
            Ler(QStringLiteral("select numero_nf from romaneio2 where numero=?"), {romaneio}).rs.rows.size()));
}

// Refusals and the question come before anything is written. True means the finished flag has been
// committed; each false leaves the manifest as it was.
bool EncerrarRomaneio(std::optional<int> romaneio, const AndamentoRomaneio& andamento)
{
    if (!romaneio) {
        AlertaComBipe(QStringLiteral("Não existe romaneio selecionado para encerrar !"));
        return false;
    }
    const Leitura lido = Ler(QStringLiteral("select finalizado from romaneio where numero=?"), {*romaneio});
    const LinhaLida manifesto = lido.primeira();
    if (!manifesto.existe()) {
        AlertaComBipe(QStringLiteral("Não existe romaneio selecionado para encerrar !"));
        return false;
    }
    // A flag without a value counts as still open.
    if (FlagDoCampo(manifesto.valor("finalizado")).value_or(false)) {
        AlertaComBipe(QStringLiteral("O romaneio já está finalizado !"));
        return false;
    }
    if (!PerguntaComBipe(QStringLiteral("Deseja encerrar este romaneio de MANIFESTO emitindo as NFe s de retorno ?!")))
        return false;
    // The notes come before the flag, so an error raised while making them leaves the manifest
    // open. Nothing is reported back, and a manifest with nothing to return is closed as well.
    GerarNFeRetornoRomaneio(*romaneio, andamento);
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.Exec(QStringLiteral("update romaneio set finalizado=true where numero=?"), {*romaneio});
    tx.commit();
    return true;
}

// The steps depend on their order: the sale's rows are read, the manifest is committed, the sale
// is cleared, and the notes are made last from the stored manifest.
void CriarRomaneioDaVenda()
{
    TerminalState& estado = terminal();
    Database& local = dm().dblocal;
    // Held in memory from the local database, so the rows remain available whatever happens to the
    // sale later.
    const Leitura linhas{local.Select(QStringLiteral("select codigo,qtde,valor_unitario from vendanfce "
                                                     "order by item_na_venda"))};
    // With no rows the question is not asked. Both cases fall back to choosing a manifest for the
    // terminal, and nothing is created.
    if (linhas.rs.rows.empty()
        || !PerguntaComBipe(QStringLiteral("Deseja criar um romaneio para os produtos selecionados ?!"))) {
        estado.Numero_de_Romaneio = SelecionaRomaneio(false);
        return;
    }
    const ConfignfSettings confignf(dm().dbdados);
    std::optional<int> modelo;
    // The configured model wins; the user is asked only when the setting is empty, and may still
    // choose none.
    if (!confignf.isEmpty(ConfignfField::Codigo_modelo_NFe_romaneio))
        modelo = confignf.get(ConfignfField::Codigo_modelo_NFe_romaneio);
    else
        modelo = BuscarOperacao();
    if (!modelo) {
        AlertaComBipe(QStringLiteral("Modelo não configurado e não selecionado para a emissão de NFe não informado !"));
        return;
    }
    // One clock reading for both columns, so date and time cannot fall on different sides of
    // midnight.
    const QDateTime agora = Clock::now();
    Database& banco = dm().dbdados;
    int numero = 0;
    {
        // Header and items are stored together or not at all. The block ends the transaction
        // before the calls below, which open their own.
        Transaction tx(banco);
        // The engine assigns the number and the insert returns it; the item rows below need it.
        numero = banco
                     .SelectValue(QStringLiteral("insert into romaneio (data,hora,total,modelo_nfe,finalizado) "
                                                 "values (?,?,?,?,false) returning numero"),
                                  {agora.date(), agora.time(), ColunaDaMoeda(CalcularTotalVenda(2).total), *modelo})
                     .toInt();
        for (const Row& r : linhas.rs.rows) {
            const LinhaLida l = linhas.linha(r);
            banco.Exec(QStringLiteral("insert into romaneio1 (numero,codigo,qtde,valor) values (?,?,?,?)"),
                       {numero, l.inteiro("codigo"), l.numero("qtde"), l.numero("valor_unitario")});
        }
        tx.commit();
    }
    GravaLogDiario(QStringLiteral("LANÇAMENTO DE PRODUTOS PARA CRIAÇÃO DE ROMANEIO NR.") + QString::number(numero));
    // Only after the commit: an error while storing the manifest leaves this point unreached and
    // the sale not restarted.
    ReiniciarVenda();
    tabServices().LimparComandaCarregada();
    // Reads the manifest back by number, so it must already be committed. An error here leaves it
    // stored and open.
    GerarNFeDoRomaneio(numero);
}
