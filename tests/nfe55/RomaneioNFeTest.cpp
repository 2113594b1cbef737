// The delivery manifest's NF-e documents on both engines: the issuer made
// the recipient (its client created once, found again by any form of the
// CNPJ), the fiscal balance of a manifest with the notes sold on the route,
// the exit notes split at 500 items, and the close with its return notes
// and work file.
#include "core/DailyLog.h"
#include "core/DataPacket.h"
#include "core/FileRoutines.h"
#include "core/LookupScreens.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/ui/ModalDialogs.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/InstalarNFe.h"
#include "nfe55/RomaneioNFe.h"
#include "pos/SaleTables.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/payments/JanelaDeVenda.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qvtest::alertas;
using qvtest::responde;
using qvtest::SaleCatalogue;

// Prepares two operation models, 1 for exit notes and 2 for return notes, and runs the manifest
// functions against rows written straight into the tables. Loaded goods sit in `romaneio1`, sales
// made on the route are `nfe` and `nfce` documents that point back at the manifest, and the notes
// made for it are read from `romaneio2`. The sale in progress lives in `vendanfce` of the local
// database, so its rows are written and counted through `dblocal` while the other tables go
// through `dbdados`.
class RomaneioNFe : public qvtest::NFeShop {
protected:
    static constexpr int kRetorno = 2; // operation model of the return notes

    void SetUp() override
    {
        NFeShop::SetUp();
        // The return inside the base SetUp leaves that method alone, so the check is repeated here
        // before the database is touched.
        if (!dbs_)
            return;
        Database& b = dm().dbdados;
        // The accents, the punctuated CNPJ and the dotted IE are deliberate input: the tests
        // expect them stripped in the recipient's data. The client sequence stands at 6, so the
        // client created for the issuer gets code 7.
        b.Exec("update sistema set cnpj='12.345.678/0001-95',razao='MERCEARIA SÃO JOÃO LTDA',fantasia='SÃO JOÃO',"
               "endereco='AVENIDA BRASÍLIA',nro='100',complemento='LOJA 1',bairro='CENTRO',cep='01001-000',"
               "cidade='SÃO PAULO',uf='SP',ie='110.042.490.114',telefone='1133334444',email='loja@example.com',"
               "CLIENTES_Seq_Codigo=6");
        // There is no where clause, so this must run before the return model is inserted, or that
        // model would take these codes too. Ordinary products get CFOP 102 and CSOSN 102, products
        // under ST get 405 and 500.
        b.Exec("update operacao set produtos_cfop='102',produtos_cfop_st='405',produtos_csosn='102',"
               "produtos_csosn_st='500',produtos_cst_ipi='53',produtos_cst_pis_cofins='07'");
        b.Exec("insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida,finalidade_da_emissao,"
               "produtos_cfop,produtos_csosn,produtos_cst_ipi,produtos_cst_pis_cofins) "
               "values (?,'RETORNO','RETORNO DE MERCADORIA',0,0,'102','102','53','07')",
               {kRetorno});
        // Both settings start filled in; tests that need a missing model set them to null
        // themselves.
        setConfignf("Codigo_modelo_NFe_romaneio", kModelo);
        setConfignf("Codigo_modelo_NFe_romaneio_Retorno", kRetorno);
    }

    // An open manifest of the exit model with its lines (code, quantity, value).
    static int manifesto(const std::vector<std::tuple<int, double, double>>& linhas)
    {
        // The total is written as 0 whatever the lines add up to, so no test may read it from a
        // manifest made here. The model is copied into the row, and a test can change it there
        // without touching the settings.
        const int numero =
            inserir("romaneio",
                    {{"data", Clock::today()}, {"total", 0.0}, {"modelo_nfe", kModelo}, {"finalizado", false}},
                    "numero")
                .toInt();
        // Lines go in one by one in the order given, and the same product may appear twice. The
        // order matters because the balance keeps the value of the last line.
        for (const auto& [codigo, qtde, valor] : linhas)
            inserir("romaneio1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}, {"valor", valor}});
        return numero;
    }
    // An NF-e sold on the route and attached to the manifest.
    int nfeDoManifesto(int romaneio, int codigo, double qtde)
    {
        // The base document has `enviada` false, and the balance test still sees its quantity as
        // sold: being attached to the manifest is what counts here.
        qvtest::DocumentoTeste d = documentoSimples();
        d.nfe.insert("numero_romaneio", romaneio);
        d.itens = {item(codigo, qtde, 10)};
        return documento(d);
    }
    // An NFC-e sold on the route; `romaneio` 0: attached to none.
    static void nfceDoManifesto(int romaneio, int codigo, double qtde)
    {
        // A `romaneio` of 0 is stored as null, not as the number 0, which is how a sale outside
        // any manifest looks.
        const QVariant numero =
            inserir("nfce", {{"numero_romaneio_manifesto", romaneio ? QVariant(romaneio) : QVariant()}}, "numero");
        inserir("nfce1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}});
    }
    // The manifest's notes of one kind, in the order they were made.
    static QVariantList notas(int romaneio, int tipo)
    {
        // `tipo` 0 selects the exit notes and 1 the return notes. Sorting by note number gives
        // creation order, since the numbers grow with each insert.
        QVariantList r;
        for (const Row& l : ::dm()
                                .dbdados
                                .Select("select numero_nf from romaneio2 where numero=? and tipo=? order by numero_nf",
                                        {romaneio, tipo})
                                .rows)
            r << l.value(0);
        return r;
    }
    // Counts in the shared database; rows of the sale in progress need `dblocal` instead.
    static int contar(const char* sql, const SqlParams& p = {}) { return ::dm().dbdados.SelectValue(sql, p).toInt(); }
    // Lines in the sale in progress, as the item field leaves them.
    static void venda(const std::vector<std::tuple<int, double, double>>& linhas)
    {
        Database& local = ::dm().dblocal;
        Transaction tx(local);
        // Numbering goes on from the highest item already in the sale, so lines can be added after
        // one that was keyed in: with item 1 present the next is 2. An empty sale starts at 1.
        int item = local.SelectValue("select coalesce(max(item_na_venda),0) from vendanfce").toInt();
        // No discount is given, so unit and net values are equal, and so are the net and gross
        // totals, both `qtde * valor`.
        for (const auto& [codigo, qtde, valor] : linhas)
            local.Exec(
                "insert into vendanfce (item_na_venda,codigo,barra,descricao,un,qtde,qtde_de_unidades_vendidas,"
                "valor_unitario,valor_liq_unitario,desconto_percentual,deconto_valor,total_liquido,total_bruto) "
                "values (?,?,?,'PRODUTO','UN',?,?,?,?,0,0,?,?)",
                {++item, codigo, SaleCatalogue::barra(codigo), qtde, qtde, valor, valor, qtde * valor, qtde * valor});
        tx.commit();
        // The rows were written by SQL and not through the open sale table, which has to be read
        // again before the program's code can see them.
        tblvenda().Refresh();
    }
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }
};

// Checks both directions of the CNPJ match: the client is created from the punctuated form and
// then found from the bare figures.
TEST_P(RomaneioNFe, IssuerBecomesTheRecipientThroughOneClientWhateverTheFormOfItsCnpj)
{
    // Model 1 was inserted by the base SetUp, so the new note's number is taken without a check.
    const int primeira = *NovaNFeDaOperacao(kModelo);
    DestinatarioEmitente(primeira);

    // "54" + the CNPJ's last five figures + the code 7 in five figures + the check figure.
    EXPECT_EQ(dm().dbdados.SelectValue("select id from cliente where codigo=7").toString(), "5400195000079");
    // The client's name loses its accents but its CNPJ keeps the punctuation of the settings,
    // while the note below carries figures only. The id ends in an EAN-13 check figure:
    // 540019500007 weighs 11 + 3 x 20 = 71, and 9 brings it to 80.
    EXPECT_EQ(dm().dbdados.SelectValue("select nome from cliente where codigo=7").toString(),
              "MERCEARIA SAO JOAO LTDA");
    EXPECT_EQ(dm().dbdados.SelectValue("select cnpj from cliente where codigo=7").toString(), "12.345.678/0001-95");
    const QVariantMap esperado{
        {"codigo", 7},           {"cnpj", "12345678000195"}, {"ie", "110042490114"},       {"nro", "100"},
        {"cidade", "SAO PAULO"}, {"telefone", "1133334444"}, {"email", "loja@example.com"}};
    // Values are compared as text, so one map can hold the numeric client code and the text
    // columns together.
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(coluna("nfe", it.key().toLatin1().constData(), primeira).toString(), it.value().toString())
            << it.key().toStdString();

    // The bare figures in the settings find the same client: no second one.
    dm().dbdados.Exec("update sistema set cnpj='12345678000195'");
    // Counted after the first note has created its client, so any growth from here on would be a
    // duplicate.
    const int clientes = contar("select count(*) from cliente");
    const int segunda = *NovaNFeDaOperacao(kModelo);
    DestinatarioEmitente(segunda);
    EXPECT_EQ(contar("select count(*) from cliente"), clientes);
    EXPECT_EQ(coluna("nfe", "codigo", segunda).toInt(), 7);
}

// Checks grouping, row order and sign of the balance, with a product loaded twice, one sold by
// both kinds of note and one sold without having been loaded.
TEST_P(RomaneioNFe, BalanceSumsTheLoadedLinesLessWhatTheAttachedNotesSold)
{
    const int romaneio =
        manifesto({{SaleCatalogue::kArroz, 2, 10}, {SaleCatalogue::kQueijo, 4, 20}, {SaleCatalogue::kArroz, 3, 12}});
    nfeDoManifesto(romaneio, SaleCatalogue::kQueijo, 1.5);
    nfceDoManifesto(romaneio, SaleCatalogue::kPizza, 2);
    nfceDoManifesto(romaneio, SaleCatalogue::kQueijo, 0.5);
    nfceDoManifesto(0, SaleCatalogue::kArroz, 9); // another route's sale
    // The number after this manifest's stands for another route; no such manifest has to exist, as
    // the note row just carries the number.
    nfeDoManifesto(romaneio + 1, SaleCatalogue::kArroz, 9);

    const std::vector<LinhaManifesto> saldo = SaldoFiscalRomaneio(romaneio);
    ASSERT_EQ(saldo.size(), 3u);
    // Sold first (NF-e, then NFC-e), then what was only loaded.
    EXPECT_EQ(saldo[0].codigo, SaleCatalogue::kQueijo);
    // Queijo: 4 loaded, 1.5 sold by NF-e and 0.5 by NFC-e, so 2 sold and 2 left.
    EXPECT_DOUBLE_EQ(saldo[0].qtde, 4);
    EXPECT_DOUBLE_EQ(saldo[0].vendas, 2);
    EXPECT_DOUBLE_EQ(saldo[0].saldo_fiscal, 2);
    EXPECT_EQ(saldo[0].un, "KG");
    // Sold only by NFC-e: nothing loaded, a negative balance.
    EXPECT_EQ(saldo[1].codigo, SaleCatalogue::kPizza);
    EXPECT_DOUBLE_EQ(saldo[1].qtde, 0);
    EXPECT_DOUBLE_EQ(saldo[1].saldo_fiscal, -2);
    // Loaded twice: one row, summed, the last value kept.
    EXPECT_EQ(saldo[2].codigo, SaleCatalogue::kArroz);
    // Arroz: lines of 2 and 3 make 5, and the value is 12 from the second line, not 10 or an
    // average. The 9 + 9 sold under no manifest and under the next number must not reach it.
    EXPECT_DOUBLE_EQ(saldo[2].qtde, 5);
    EXPECT_DOUBLE_EQ(saldo[2].valor, 12);
    EXPECT_DOUBLE_EQ(saldo[2].vendas, 0);
    EXPECT_DOUBLE_EQ(saldo[2].saldo_fiscal, 5);
    EXPECT_EQ(saldo[2].descricao, "ARROZ D'AGUA 5KG");
    EXPECT_EQ(saldo[2].barra, SaleCatalogue::barra(SaleCatalogue::kArroz));

    // A product deleted since keeps its quantities but shows no texts.
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kArroz});
    // Rows are addressed by position again, which holds because deleting the product changes
    // neither the order nor the number of rows.
    const std::vector<LinhaManifesto> depois = SaldoFiscalRomaneio(romaneio);
    EXPECT_TRUE(depois[2].descricao.isEmpty());
    EXPECT_DOUBLE_EQ(depois[2].saldo_fiscal, 5);
}

// Follows three loaded lines into one exit note, then tries two manifests that must produce none.
TEST_P(RomaneioNFe, ExitNoteItemsTakeTheModelsCodesAndLeaveDeletedProductsOut)
{
    // A CEST is what moves queijo to the model's ST codes, 405 and 500, while arroz, left without
    // one here, takes 102 and 102.
    dm().dbdados.Exec("update produtos set CEST='0300100' where codigo=?", {SaleCatalogue::kQueijo});
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kPizza});
    const int romaneio = manifesto(
        {{SaleCatalogue::kArroz, 3, 10.5}, {SaleCatalogue::kPizza, 1, 10}, {SaleCatalogue::kQueijo, 1.255, 20}});
    GerarNFeDoRomaneio(romaneio);

    const QVariantList saidas = notas(romaneio, 0);
    ASSERT_EQ(saidas.size(), 1);
    const int nota = saidas.front().toInt();
    EXPECT_EQ(coluna("nfe", "cnpj", nota).toString(), "12345678000195");
    EXPECT_EQ(itens("codigo", nota), (QVariantList{SaleCatalogue::kArroz, SaleCatalogue::kQueijo}));
    EXPECT_EQ(itens("cfop", nota), (QVariantList{"102", "405"}));
    EXPECT_EQ(itens("csosn", nota), (QVariantList{"102", "500"}));
    EXPECT_EQ(itens("modalidade_ST", nota), (QVariantList{0, 0}));
    EXPECT_EQ(itens("descricao", nota).front().toString(), "ARROZ D'AGUA 5KG");
    // VL_PROD holds the unit value (a freight typed later is shared by it).
    EXPECT_EQ(itens("VL_PROD", nota), (QVariantList{10.5, 20.0}));
    // The totals do include the quantity: 3 x 10.5 = 31.5 and 1.255 x 20 = 25.1, together the 56.6
    // of the note. The deleted pizza's 10 is in neither.
    EXPECT_EQ(itens("TOTAL_Vl_Prod", nota), (QVariantList{31.5, 25.1}));
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", nota).toDouble(), 56.6) << "the note is totalled";

    // A closed manifest is not found; a model that does not exist makes nothing.
    DialogResponderScope dialogs(responde(true));
    // The manifest already has its exit note, so only the closed flag can be what stops the second
    // call.
    dm().dbdados.Exec("update romaneio set finalizado=true where numero=?", {romaneio});
    GerarNFeDoRomaneio(romaneio);
    const int semModelo = manifesto({{SaleCatalogue::kArroz, 1, 10}});
    dm().dbdados.Exec("update romaneio set modelo_nfe=99 where numero=?", {semModelo});
    GerarNFeDoRomaneio(semModelo);
    // A single alert for two calls: the closed manifest is reported, the missing model passes
    // silently. The one `romaneio2` row left is that of the first note.
    EXPECT_EQ(alertas(dialogs), QStringList{"O romaneio solicitado não foi encontrado !"});
    EXPECT_EQ(contar("select count(*) from romaneio2"), 1);
}

// Runs the refusals first on the same manifest, since a successful close would make the later ones
// meaningless.
TEST_P(RomaneioNFe, CloseRefusesWhatCannotBeClosedAndMakesTheReturnNotes)
{
    const int romaneio = manifesto(
        {{SaleCatalogue::kArroz, 2, 10}, {SaleCatalogue::kQueijo, 4, 20}, {SaleCatalogue::kArroz, 3, 12.345}});
    nfeDoManifesto(romaneio, SaleCatalogue::kQueijo, 4);
    nfceDoManifesto(romaneio, SaleCatalogue::kPizza, 2);
    const int fechado = manifesto({});
    // `manifesto` makes open manifests, so the closed one is marked afterwards.
    dm().dbdados.Exec("update romaneio set finalizado=true where numero=?", {fechado});
    {
        // With `responde(false)` the alerts are recorded but not confirmed. The first two calls
        // are turned away before any question; the third reaches the question and stops there,
        // leaving no notes.
        DialogResponderScope dialogs(responde(false));
        EXPECT_FALSE(EncerrarRomaneio(std::nullopt));
        EXPECT_FALSE(EncerrarRomaneio(fechado));
        EXPECT_FALSE(EncerrarRomaneio(romaneio));
        EXPECT_EQ(alertas(dialogs),
                  (QStringList{"Não existe romaneio selecionado para encerrar !", "O romaneio já está finalizado !",
                               "Deseja encerrar este romaneio de MANIFESTO emitindo as NFe s de retorno ?!"}));
        EXPECT_EQ(contar("select count(*) from romaneio2"), 0);
    }

    // The callbacks write their names into one list, so the check covers their order as well as
    // their number.
    QStringList andamento;
    const AndamentoRomaneio barra{[&] { andamento << "mostrar"; },
                                  [&](int maximo) { andamento << QStringLiteral("maximo %1").arg(maximo); },
                                  [&] { andamento << "avancar"; }};
    DialogResponderScope dialogs(responde(true));
    ASSERT_TRUE(EncerrarRomaneio(romaneio, barra));
    // The maximum of 3 is the number of balance products, sold out and negative ones included,
    // with one step for each. A new maximum of 1 ends the sequence.
    EXPECT_EQ(andamento, (QStringList{"mostrar", "maximo 3", "avancar", "avancar", "avancar", "maximo 1"}));
    EXPECT_TRUE(coluna("romaneio", "finalizado", romaneio).toBool());
    const QVariantList retornos = notas(romaneio, 1);
    ASSERT_EQ(retornos.size(), 1);
    const int nota = retornos.front().toInt();
    EXPECT_EQ(coluna("nfe", "codigo_operacao", nota).toInt(), kRetorno);
    EXPECT_EQ(coluna("nfe", "codigo", nota).toInt(), 7) << "the issuer is the recipient";
    // Only what came back: the queijo was sold, the pizza sold without being loaded.
    EXPECT_EQ(itens("codigo", nota), QVariantList{SaleCatalogue::kArroz});
    // Balances are arroz 5, queijo 4 - 4 = 0 and pizza 0 - 2 = -2; a line is made for the positive
    // one alone.
    EXPECT_EQ(itens("qtde", nota), QVariantList{5.0});
    EXPECT_EQ(itens("valor", nota), QVariantList{12.345});
    // The item's total as the note writes it: 5 x 12,345 at cents.
    EXPECT_EQ(itens("TOTAL_Vl_Prod", nota), QVariantList{61.72});
    // 5 x 12.345 is 61.725, an exact half that ABNT rounding takes to the even cent, 61.72, where
    // rounding half up would give 61.73. Unlike in the exit note, `VL_PROD` here holds the line's
    // total and not the unit value.
    EXPECT_EQ(itens("VL_PROD", nota), QVariantList{61.72}) << "the money that comes back, ABNT at 2 decimals";

    // The work file: the ten field definitions and a row per balance product.
    const std::optional<DataPacket> xml = LerDataPacket(ProgramFolder::file("romaneio.xml"));
    ASSERT_TRUE(xml);
    QStringList campos;
    for (const DataPacketField& f : xml->campos)
        campos << f.nome;
    // The names are compared in sequence, so reordering the fields of the work file breaks this
    // test.
    EXPECT_EQ(campos, (QStringList{"codigo", "ref", "descricao", "un", "barra", "marca", "qtde", "valor", "vendas",
                                   "saldo_fiscal"}));
    // Every balance product is in the file, also those the return note leaves out. Pizza is at
    // index 1 because the rows keep the balance's order: sold by NF-e, sold by NFC-e, merely
    // loaded.
    ASSERT_EQ(xml->linhas.size(), 3);
    EXPECT_EQ(xml->linhas[1].value("codigo"), QString::number(SaleCatalogue::kPizza));
    EXPECT_EQ(xml->linhas[1].value("saldo_fiscal").toDouble(), -2.0);
}

// Calls the return step directly, without closing. A balance of 2 - 2 = 0 still yields a note
// header, so an empty note is the expected result and not a leftover.
TEST_P(RomaneioNFe, EverythingSoldClosesWithOneReturnHeaderWithoutItems)
{
    const int romaneio = manifesto({{SaleCatalogue::kArroz, 2, 10}});
    nfeDoManifesto(romaneio, SaleCatalogue::kArroz, 2);
    GerarNFeRetornoRomaneio(romaneio);
    const QVariantList retornos = notas(romaneio, 1);
    ASSERT_EQ(retornos.size(), 1);
    EXPECT_EQ(contar("select count(*) from nfe1 where numero=?", {retornos.front()}), 0);

    // Without a return model the close makes no note.
    setConfignf("Codigo_modelo_NFe_romaneio_Retorno", QVariant());
    // This manifest has 2 units to bring back, so the missing model is the sole reason no note
    // appears.
    const int outro = manifesto({{SaleCatalogue::kArroz, 2, 10}});
    GerarNFeRetornoRomaneio(outro);
    EXPECT_TRUE(notas(outro, 1).isEmpty());
}

// Both halves share one sale of two lines, and the counts at the end cover them together: neither
// the refusal nor the failure may leave rows behind or empty the sale.
TEST_P(RomaneioNFe, RefusalsAndFailuresLeaveNoManifestAndKeepTheSale)
{
    InstalarNFe();
    venda({{SaleCatalogue::kArroz, 1, 10}, {SaleCatalogue::kQueijo, 2, 20}});
    {
        // No model in the settings and none picked.
        setConfignf("Codigo_modelo_NFe_romaneio", QVariant());
        // Clearing the setting is not enough, because the fixture's picker answers model 1 by
        // default.
        operacaoEscolhida.reset();
        DialogResponderScope dialogs(responde(true));
        nfeServices().CreateDeliveryManifest();
        EXPECT_EQ(alertas(dialogs),
                  (QStringList{"Deseja criar um romaneio para os produtos selecionados ?!",
                               "Modelo não configurado e não selecionado para a emissão de NFe não informado !"}));
    }
    {
        // A failure while the manifest's lines are written.
        setConfignf("Codigo_modelo_NFe_romaneio", kModelo);
        // The trigger rejects the line of product 3, so the failure comes from the database in the
        // middle of the work. PostgreSQL needs a function for the trigger to call; SQLite takes
        // the raise in the trigger's own body.
        if (isPostgres()) {
            dm().dbdados.Exec("create function falha_romaneio() returns trigger as $$ begin if new.codigo=3 then "
                              "raise exception 'falha injetada'; end if; return new; end $$ language plpgsql");
            dm().dbdados.Exec("create trigger falha_romaneio before insert on romaneio1 for each row execute "
                              "function falha_romaneio()");
        } else {
            dm().dbdados.Exec("create trigger falha_romaneio before insert on romaneio1 when new.codigo=3 begin "
                              "select raise(abort, 'falha injetada'); end");
        }
        DialogResponderScope dialogs(responde(true));
        nfeServices().CreateDeliveryManifest();
        EXPECT_EQ(alertas(dialogs).size(), 2) << "the question, then the failure";
        // PostgreSQL's drop trigger must name the table, SQLite's takes no table. It goes before
        // the counts so that nothing later in the test meets the injected failure.
        dm().dbdados.Exec("drop trigger falha_romaneio" + QString(isPostgres() ? " on romaneio1" : ""));
    }
    // Zero rows in all three tables means that whatever was written before the failing line was
    // undone with it.
    EXPECT_EQ(contar("select count(*) from romaneio"), 0);
    EXPECT_EQ(contar("select count(*) from romaneio1"), 0);
    EXPECT_EQ(contar("select count(*) from nfe"), 0);
    EXPECT_EQ(::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 2);
    // The installed services are shared by the whole program, so they are removed again for the
    // tests that follow. The checks above are EXPECTs, which do not leave the test early when they
    // fail.
    InstalarServicosDaNFe(nullptr);
}

QV_INSTANTIATE_BOTH_ENGINES(RomaneioNFe);

// The sales window's "Romaneio" button with the services the program installs.
class BotaoRomaneio : public RomaneioNFe {
protected:
    // The services are installed before the window is built. The picker is a fake that records its
    // `consulta` argument and answers with `escolhido_`, read at each call, so a test can change
    // the answer between clicks.
    void SetUp() override
    {
        RomaneioNFe::SetUp();
        if (!dbs_)
            return;
        InstalarNFe();
        janela_ = std::make_unique<qvtest::JanelaDeVenda>(state_.login);
        LookupScreens::InstalarSeletorRomaneio([this](bool consulta) {
            pickerConsulta_ = consulta;
            return escolhido_;
        });
    }
    // The picker goes first because its lambda holds `this`. The window is then destroyed while
    // the services and the databases are still there, and the base class takes those down last. It
    // also works when SetUp returned early and no window exists.
    void TearDown() override
    {
        LookupScreens::InstalarSeletorRomaneio({});
        janela_.reset();
        InstalarServicosDaNFe(nullptr);
        RomaneioNFe::TearDown();
    }
    // The ASSERT leaves just this helper, not the test that called it; the test goes on to its own
    // checks.
    void clicar()
    {
        auto* botao = janela_->janela().findChild<QAbstractButton*>("btromaneio");
        ASSERT_NE(botao, nullptr);
        botao->click();
    }

    std::unique_ptr<qvtest::JanelaDeVenda> janela_;
    std::optional<int> escolhido_;
    std::optional<bool> pickerConsulta_;
};

// Takes a sale through the button to manifest and exit notes, with enough lines to need two full
// notes and a partial one.
TEST_P(BotaoRomaneio, SaleOf1200LinesBecomesAManifestWithExitNotesOf500Items)
{
    Tfrmprinc& janela = janela_->janela();
    // The text of an empty sale is kept to recognise the emptied window later without relying on
    // how it is formatted.
    const QString vazia = janela.edttotal->text();
    // The first line keyed in, the others as the item field leaves them.
    janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_NE(janela.edttotal->text(), vazia);
    std::vector<std::tuple<int, double, double>> linhas;
    // Odd lines are queijo at 20, even ones arroz at 10, with quantities running 2, 3, 1. Six
    // lines in a row add up to 180.
    for (int i = 1; i < 1200; ++i)
        linhas.emplace_back(i % 2 ? SaleCatalogue::kQueijo : SaleCatalogue::kArroz, 1 + i % 3, i % 2 ? 20 : 10);
    venda(linhas);
    DialogResponderScope dialogs(responde(true));
    clicar();

    EXPECT_EQ(alertas(dialogs), QStringList{"Deseja criar um romaneio para os produtos selecionados ?!"});
    ASSERT_EQ(contar("select count(*) from romaneio"), 1);
    const int romaneio = dm().dbdados.SelectValue("select numero from romaneio").toInt();
    EXPECT_EQ(coluna("romaneio", "modelo_nfe", romaneio).toInt(), kModelo);
    // Starts from the 10 of the keyed arroz. The 1199 other lines add 35990, so the manifest's
    // total is 36000.
    double total = 10;
    for (const auto& [codigo, qtde, valor] : linhas)
        total += qtde * valor;
    EXPECT_DOUBLE_EQ(coluna("romaneio", "total", romaneio).toDouble(), total);
    EXPECT_FALSE(coluna("romaneio", "finalizado", romaneio).toBool());
    EXPECT_EQ(contar("select count(*) from romaneio1 where numero=?", {romaneio}), 1200);
    EXPECT_TRUE(log().contains(QStringLiteral("LANÇAMENTO DE PRODUTOS PARA CRIAÇÃO DE ROMANEIO NR.%1").arg(romaneio)));
    EXPECT_EQ(::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0) << "the sale is emptied";
    EXPECT_EQ(janela.edttotal->text(), vazia);

    const QVariantList saidas = notas(romaneio, 0);
    ASSERT_EQ(saidas.size(), 3);
    QList<int> tamanhos;
    for (const QVariant& n : saidas)
        tamanhos << contar("select count(*) from nfe1 where numero=?", {n});
    // The split goes by lines and not by products: two products over 1200 lines still fill 500,
    // 500 and 200 items.
    EXPECT_EQ(tamanhos, (QList<int>{500, 500, 200}));
    const int ultima = saidas.back().toInt();
    // Item numbers start again in each note, so the last is 200 and not 1200. That line is number
    // 1199, 3 queijo at 20, and its `VL_PROD` of 20 shows the unit value where a line total would
    // be 60.
    EXPECT_EQ(itens("item", ultima).back().toInt(), 200);
    EXPECT_EQ(itens("VL_PROD", ultima).back().toDouble(), 20.0);
    EXPECT_EQ(notas(romaneio, 1), QVariantList{});
}

// Covers the two ways to the picker: no lines at all, and lines whose question is refused. The
// picked number goes to the terminal as text.
TEST_P(BotaoRomaneio, EmptySaleOrARefusedQuestionTakesThePickersManifest)
{
    escolhido_ = 4;
    DialogResponderScope dialogs(responde(false));
    clicar();
    EXPECT_EQ(terminal().Numero_de_Romaneio, "4");
    EXPECT_EQ(pickerConsulta_, std::optional<bool>(false));
    EXPECT_TRUE(alertas(dialogs).isEmpty()) << "no question without lines";

    venda({{SaleCatalogue::kArroz, 1, 10}});
    // The picker now answers nothing, which must clear the 4 left by the first click. The refused
    // sale keeps its line and no manifest is made.
    escolhido_ = std::nullopt;
    clicar();
    EXPECT_EQ(terminal().Numero_de_Romaneio, "");
    EXPECT_EQ(contar("select count(*) from romaneio"), 0);
    EXPECT_EQ(::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
}

// Tests belong to the fixture they name, so this runs the two button tests on both engines and
// does not repeat those of `RomaneioNFe`.
QV_INSTANTIATE_BOTH_ENGINES(BotaoRomaneio);

} // namespace
