// The delivery manifest's NF-e documents on both engines: the issuer made
// the recipient (its client created once, found again by any form of the
// CNPJ), the fiscal balance of a manifest with the notes sold on the route,
// the exit notes split at 500 items, and the close with its return notes
// and work file.
#include "core/DataPacket.h"
#include "core/ProgramFolder.h"
#include "core/ui/ModalDialogs.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/RomaneioNFe.h"
#include "tests/nfe55/NFeShopFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

class RomaneioNFe : public qvtest::NFeShop {
protected:
    static constexpr int kRetorno = 2; // operation model of the return notes

    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        Database& b = dm().dbdados;
        b.Exec("update sistema set cnpj='12.345.678/0001-95',razao='MERCEARIA SÃO JOÃO LTDA',fantasia='SÃO JOÃO',"
               "endereco='AVENIDA BRASÍLIA',nro='100',complemento='LOJA 1',bairro='CENTRO',cep='01001-000',"
               "cidade='SÃO PAULO',uf='SP',ie='110.042.490.114',telefone='1133334444',email='loja@example.com',"
               "CLIENTES_Seq_Codigo=6");
        b.Exec("update operacao set produtos_cfop='102',produtos_cfop_st='405',produtos_csosn='102',"
               "produtos_csosn_st='500',produtos_cst_ipi='53',produtos_cst_pis_cofins='07'");
        b.Exec("insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida,finalidade_da_emissao,"
               "produtos_cfop,produtos_csosn,produtos_cst_ipi,produtos_cst_pis_cofins) "
               "values (?,'RETORNO','RETORNO DE MERCADORIA',0,0,'102','102','53','07')",
               {kRetorno});
        setConfignf("Codigo_modelo_NFe_romaneio", kModelo);
        setConfignf("Codigo_modelo_NFe_romaneio_Retorno", kRetorno);
    }

    // An open manifest of the exit model with its lines (code, quantity, value).
    static int manifesto(const std::vector<std::tuple<int, double, double>>& linhas)
    {
        const int numero =
            inserir("romaneio",
                    {{"data", Clock::today()}, {"total", 0.0}, {"modelo_nfe", kModelo}, {"finalizado", false}},
                    "numero")
                .toInt();
        for (const auto& [codigo, qtde, valor] : linhas)
            inserir("romaneio1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}, {"valor", valor}});
        return numero;
    }
    // An NF-e sold on the route and attached to the manifest.
    int nfeDoManifesto(int romaneio, int codigo, double qtde)
    {
        qvtest::DocumentoTeste d = documentoSimples();
        d.nfe.insert("numero_romaneio", romaneio);
        d.itens = {item(codigo, qtde, 10)};
        return documento(d);
    }
    // An NFC-e sold on the route; `romaneio` 0: attached to none.
    static void nfceDoManifesto(int romaneio, int codigo, double qtde)
    {
        const QVariant numero =
            inserir("nfce", {{"numero_romaneio_manifesto", romaneio ? QVariant(romaneio) : QVariant()}}, "numero");
        inserir("nfce1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}});
    }
    // The manifest's notes of one kind, in the order they were made.
    static QVariantList notas(int romaneio, int tipo)
    {
        QVariantList r;
        for (const Row& l : ::dm()
                                .dbdados
                                .Select("select numero_nf from romaneio2 where numero=? and tipo=? order by numero_nf",
                                        {romaneio, tipo})
                                .rows)
            r << l.value(0);
        return r;
    }
    static int contar(const char* sql, const SqlParams& p = {}) { return ::dm().dbdados.SelectValue(sql, p).toInt(); }
};

TEST_P(RomaneioNFe, IssuerBecomesTheRecipientThroughOneClientWhateverTheFormOfItsCnpj)
{
    const int primeira = *NovaNFeDaOperacao(kModelo);
    DestinatarioEmitente(primeira);

    // "54" + the CNPJ's last five figures + the code 7 in five figures + the check figure.
    EXPECT_EQ(dm().dbdados.SelectValue("select id from cliente where codigo=7").toString(), "5400195000079");
    EXPECT_EQ(dm().dbdados.SelectValue("select nome from cliente where codigo=7").toString(),
              "MERCEARIA SAO JOAO LTDA");
    EXPECT_EQ(dm().dbdados.SelectValue("select cnpj from cliente where codigo=7").toString(), "12.345.678/0001-95");
    const QVariantMap esperado{
        {"codigo", 7},           {"cnpj", "12345678000195"}, {"ie", "110042490114"},       {"nro", "100"},
        {"cidade", "SAO PAULO"}, {"telefone", "1133334444"}, {"email", "loja@example.com"}};
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(coluna("nfe", it.key().toLatin1().constData(), primeira).toString(), it.value().toString())
            << it.key().toStdString();

    // The bare figures in the settings find the same client: no second one.
    dm().dbdados.Exec("update sistema set cnpj='12345678000195'");
    const int clientes = contar("select count(*) from cliente");
    const int segunda = *NovaNFeDaOperacao(kModelo);
    DestinatarioEmitente(segunda);
    EXPECT_EQ(contar("select count(*) from cliente"), clientes);
    EXPECT_EQ(coluna("nfe", "codigo", segunda).toInt(), 7);
}

TEST_P(RomaneioNFe, BalanceSumsTheLoadedLinesLessWhatTheAttachedNotesSold)
{
    const int romaneio =
        manifesto({{SaleCatalogue::kArroz, 2, 10}, {SaleCatalogue::kQueijo, 4, 20}, {SaleCatalogue::kArroz, 3, 12}});
    nfeDoManifesto(romaneio, SaleCatalogue::kQueijo, 1.5);
    nfceDoManifesto(romaneio, SaleCatalogue::kPizza, 2);
    nfceDoManifesto(romaneio, SaleCatalogue::kQueijo, 0.5);
    nfceDoManifesto(0, SaleCatalogue::kArroz, 9); // another route's sale
    nfeDoManifesto(romaneio + 1, SaleCatalogue::kArroz, 9);

    const std::vector<LinhaManifesto> saldo = SaldoFiscalRomaneio(romaneio);
    ASSERT_EQ(saldo.size(), 3u);
    // Sold first (NF-e, then NFC-e), then what was only loaded.
    EXPECT_EQ(saldo[0].codigo, SaleCatalogue::kQueijo);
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
    EXPECT_DOUBLE_EQ(saldo[2].qtde, 5);
    EXPECT_DOUBLE_EQ(saldo[2].valor, 12);
    EXPECT_DOUBLE_EQ(saldo[2].vendas, 0);
    EXPECT_DOUBLE_EQ(saldo[2].saldo_fiscal, 5);
    EXPECT_EQ(saldo[2].descricao, "ARROZ D'AGUA 5KG");
    EXPECT_EQ(saldo[2].barra, SaleCatalogue::barra(SaleCatalogue::kArroz));

    // A product deleted since keeps its quantities but shows no texts.
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kArroz});
    const std::vector<LinhaManifesto> depois = SaldoFiscalRomaneio(romaneio);
    EXPECT_TRUE(depois[2].descricao.isEmpty());
    EXPECT_DOUBLE_EQ(depois[2].saldo_fiscal, 5);
}

QV_INSTANTIATE_BOTH_ENGINES(RomaneioNFe);

} // namespace
