// The return note for goods sent out, on both engines: the period's
// differences per product from the NF-e and NFC-e, the screen's CFOP entry
// and refusals, the documents made from the return model (at most 500 list
// rows each) and the road from the NF-e manager's button.
#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/Transaction.h"
#include "core/ui/ModalDialogs.h"
#include "nfe55/NotaRetornoNFe.h"
#include "nfe55/ui/ugerenciador.h"
#include "nfe55/ui/unotaretorno.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/Fotografia.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::alertas;
using qvtest::DocumentoTeste;
using qvtest::responde;
using qvtest::SaleCatalogue;

namespace {

class NotaRetorno : public qvtest::NFeShop {
protected:
    static constexpr int kRetorno = 2; // operacao "RETORNO"
    static inline const QDate kHoje{2026, 3, 15};

    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        relogio_ = std::make_unique<ClockOverride>(kHoje);
        dm().dbdados.Exec(
            "insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida,finalidade_da_emissao,"
            "produtos_cfop,produtos_csosn,produtos_cfop_st,produtos_csosn_st,produtos_cst_ipi,"
            "produtos_cst_pis_cofins) values (?,'RETORNO','RETORNO DE "
            "MERCADORIA',0,0,'902','400','903','500','53','49')",
            {kRetorno});
        setConfignf("Codigo_modelo_NFe_romaneio_Retorno", kRetorno);
        // The client that stands for the shop takes the code after the sample clients'.
        dm().dbdados.Exec("update sistema set CLIENTES_Seq_Codigo=20");
    }
    void TearDown() override
    {
        form_.reset();
        relogio_.reset();
        NFeShop::TearDown();
    }

    struct Item {
        int codigo;
        const char* cfop;
        double qtde, valor;
    };
    // An authorized note of that day with these items (cfop_completa).
    int nota(const QDate& dia, const std::vector<Item>& itens, QVariantMap extra = {})
    {
        DocumentoTeste d = documentoSimples();
        d.nfe["dEmi"] = dia;
        d.nfe["enviada"] = true;
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            d.nfe[i.key()] = i.value();
        d.itens.clear();
        for (const Item& i : itens) {
            QVariantMap linha = item(i.codigo, i.qtde, i.valor);
            linha["cfop_completa"] = i.cfop;
            d.itens.push_back(linha);
        }
        return documento(d);
    }
    // A transmitted NFC-e of that day with one item.
    static void nfce(const QDate& dia, int codigo, double qtde, double valor, bool transmitida = true)
    {
        const QVariant numero =
            inserir("nfce", {{"nfce_data_emissao", dia}, {"NFCe_Transmitida", transmitida}, {"nfce_cancelada", false}},
                    "numero");
        inserir("nfce1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}, {"valor_liquido_unitario", valor}});
    }
    // The list as (codigo, qtde, venda) rows.
    static std::vector<std::tuple<int, double, double>> lista()
    {
        std::vector<std::tuple<int, double, double>> r;
        DataSet& t = TabelaRetornoNFe();
        for (t.First(); !t.Eof(); t.Next())
            r.emplace_back(t.FieldByName("codigo").AsInteger(), t.FieldByName("qtde").AsFloat(),
                           t.FieldByName("venda").AsFloat());
        t.First();
        return r;
    }
    static int contaNFe() { return ::dm().dbdados.SelectValue("select count(*) from nfe").toInt(); }

    Tfrmnotaretorno& form()
    {
        if (!form_) {
            form_ = std::make_unique<Tfrmnotaretorno>();
            form_->FormActivate();
        }
        return *form_;
    }
    // The screen's emission with every question answered `sim`: its alerts.
    QStringList emitir(bool sim = true)
    {
        DialogResponderScope dialogos(responde(sim));
        form().btemitirClick();
        return alertas(dialogos);
    }

    std::unique_ptr<ClockOverride> relogio_;
    std::unique_ptr<Tfrmnotaretorno> form_;
};

} // namespace

// What went out under the exit CFOPs minus what was sold, per product, and
// the one document its positive differences make.
TEST_P(NotaRetorno, DifferencesOfThePeriodBecomeTheReturnDocument)
{
    Database& b = dm().dbdados;
    const int kArroz = SaleCatalogue::kArroz, kQueijo = SaleCatalogue::kQueijo, kCaixa = SaleCatalogue::kCaixa,
              kMinimo = SaleCatalogue::kMinimo, kPizza = SaleCatalogue::kPizza, kPromocao = SaleCatalogue::kPromocao,
              kCesta = SaleCatalogue::kCesta;
    b.Exec("update produtos set CEST='0100100' where codigo=?", {kArroz});
    b.Exec("update produtos set apagado=true where codigo=?", {kCesta});
    b.Exec("insert into prod6 (codigo,ANP) values (?,'210203001')", {kMinimo});
    nota({2026, 3, 2},
         {{kArroz, "5904", 10, 12.3456}, {kMinimo, "6904", 4, 9}, {kPizza, "5949", 5, 10}, {kCesta, "5904", 3, 10}});
    nota({2026, 3, 5}, {{kArroz, "5102", 7, 15}, {kQueijo, "5102", 2, 20}});
    // Outside the period, cancelled, voided or not sent: not counted.
    nota({2026, 2, 27}, {{kPromocao, "5904", 5, 10}});
    nota({2026, 3, 6}, {{kPromocao, "5904", 5, 10}}, {{"cancelada", true}});
    nota({2026, 3, 6}, {{kPromocao, "5904", 5, 10}}, {{"inutilizada", true}});
    nota({2026, 3, 6}, {{kPromocao, "5904", 5, 10}}, {{"enviada", false}});
    nfce({2026, 3, 7}, kCaixa, 1, 100);
    nfce({2026, 3, 8}, kMinimo, 1, 9.5);
    nfce({2026, 3, 8}, kArroz, 50, 9.5, false);
    nfce({2026, 4, 1}, kArroz, 50, 9.5);

    form().edtcfopmanifesto->setText("6904");
    form().btmanifestoClick();
    form().btprocessarClick();
    EXPECT_TRUE(form().pnresultado->isVisibleTo(&form()));
    using L = std::tuple<int, double, double>;
    EXPECT_EQ(lista(),
              (std::vector<L>{L{kArroz, 3, 12.3456}, L{kMinimo, 3, 9}, L{kQueijo, -2, 20}, L{kCaixa, -1, 100}}));

    const int antes = b.SelectValue("select max(numero) from nfe").toInt();
    EXPECT_EQ(emitir(),
              QStringList{"A NFe dos ítens que representam a diferença entre a saída e a venda será gerada ?!"});
    EXPECT_EQ(form().result(), QDialog::Accepted);
    const int numero = b.SelectValue("select max(numero) from nfe").toInt();
    ASSERT_EQ(numero, antes + 1);
    EXPECT_EQ(coluna("nfe", "natOp", numero).toString(), "RETORNO DE MERCADORIA");
    EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
    // The model names no recipient: the shop itself.
    EXPECT_EQ(coluna("nfe", "cnpj", numero).toString(), "11222333000181");
    const RowSet itens = b.Select("select item,codigo,cfop,csosn,qtde,valor,VL_PROD,TOTAL_Vl_Prod,cstipi,"
                                  "cst_pis_cofins,codigo_anp,modalidade,modalidade_ST,desconto,ICMS_VL "
                                  "from nfe1 where numero=? order by qv_id",
                                  {numero});
    ASSERT_EQ(itens.rows.size(), 2u);
    // The CEST product takes the model's ST codes; VL_PROD and the total
    // (as the note writes it) at cents.
    const std::vector<QVariantList> esperado = {
        {1, kArroz, "903", "500", 3.0, 12.3456, 37.04, 37.04, "53", "49", "", 3, 0, 0.0, 0.0},
        {2, kMinimo, "902", "400", 3.0, 9.0, 27.0, 27.0, "53", "49", "210203001", 3, 0, 0.0, 0.0},
    };
    for (size_t l = 0; l < esperado.size(); ++l)
        for (int c = 0; c < esperado[l].size(); ++c)
            EXPECT_EQ(itens.rows[l].value(c).toString(), esperado[l][c].toString())
                << "item " << l + 1 << " " << itens.fields[c].name.toStdString();
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vProd", numero).toDouble(), 64.04);
}

TEST_P(NotaRetorno, CfopEntryDefaultsAndRefusals)
{
    // The defaults once, however often the screen is activated.
    form().FormActivate();
    EXPECT_EQ(form().edtsaida->toPlainText(), "5904");
    EXPECT_EQ(form().edtvendas->toPlainText(), "5102\n5405\n5103\n5104");

    // Figures only; "+" adds the CFOP and empties the field.
    QLineEdit* e = form().edtcfopvenda;
    QTest::keyClicks(e, "6a9-0 4");
    EXPECT_EQ(e->text(), "6904");
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "6904");
    QTest::keyClicks(e, "+");
    EXPECT_EQ(e->text(), "");
    EXPECT_TRUE(form().edtvendas->toPlainText().endsWith("\n6904"));

    struct Caso {
        const char* cfop;
        bool aceito;
    };
    for (const Caso& c : {Caso{"3102", false}, Caso{"590", false}, Caso{"1202", true}, Caso{"2904", true}}) {
        SCOPED_TRACE(c.cfop);
        const QString antes = form().edtsaida->toPlainText();
        form().edtcfopmanifesto->setText(c.cfop);
        DialogResponderScope dialogos(responde(true));
        form().btmanifestoClick();
        EXPECT_EQ(alertas(dialogos), c.aceito ? QStringList{} : QStringList{"CFOP digitado inválido"});
        EXPECT_EQ(form().edtsaida->toPlainText(), c.aceito ? antes + "\n" + c.cfop : antes);
    }

    // Invalid dates become this month's first and last days.
    form().edtdtivendas->setText("31/02/2026");
    form().edtdtfvendas->setText("");
    form().validarDatas();
    EXPECT_EQ(form().edtdtivendas->text(), "01/03/2026");
    EXPECT_EQ(form().edtdtfvendas->text(), "31/03/2026");

    // Nothing to return, a model that does not exist, no model chosen, the
    // question refused: no document.
    const int documentos = contaNFe();
    form().btprocessarClick();
    EXPECT_EQ(emitir(), QStringList{"Não existe itens de produtos nota para emitir a NFe !"});
    nota({2026, 3, 2}, {{SaleCatalogue::kArroz, "5904", 2, 10}});
    form().btprocessarClick();
    const QString pergunta = "A NFe dos ítens que representam a diferença entre a saída e a venda será gerada ?!";
    EXPECT_EQ(emitir(false), QStringList{pergunta});
    setConfignf("Codigo_modelo_NFe_romaneio_Retorno", 99);
    EXPECT_EQ(emitir(), (QStringList{pergunta, "Não é possível criar a NFe a partir de modelo inexistente !"}));
    setConfignf("Codigo_modelo_NFe_romaneio_Retorno", QVariant());
    operacaoEscolhida.reset();
    EXPECT_EQ(emitir(), QStringList{pergunta});
    EXPECT_EQ(contaNFe(), documentos + 1);
    EXPECT_NE(form().result(), QDialog::Accepted);

    // Without a configured model the picked one makes the document.
    operacaoEscolhida = kRetorno;
    EXPECT_EQ(emitir(), QStringList{pergunta});
    EXPECT_EQ(contaNFe(), documentos + 2);
    EXPECT_EQ(coluna("nfe", "natOp", dm().dbdados.SelectValue("select max(numero) from nfe").toInt()).toString(),
              "RETORNO DE MERCADORIA");
}

// Every 500 list rows a further document; rows not returned count too.
TEST_P(NotaRetorno, ElevenHundredRowsMakeDocumentsOfFiveHundred)
{
    Database& b = dm().dbdados;
    std::vector<Item> saidas, vendas;
    {
        Transaction tx(b);
        for (int i = 0; i < 1100; ++i) {
            const int codigo =
                b.SelectValue("insert into produtos (descricao,un,venda,apagado) values (?,'UN',2,false) "
                              "returning codigo",
                              {QStringLiteral("PRODUTO %1").arg(i)})
                    .toInt();
            saidas.push_back({codigo, "5904", 5, 2});
            // Every hundredth sold whole: listed with 0, not returned.
            vendas.push_back({codigo, "5102", i % 100 == 0 ? 5.0 : 1.0, 2});
        }
        nota({2026, 3, 2}, saidas);
        nota({2026, 3, 3}, vendas);
        tx.commit();
    }
    const int antes = b.SelectValue("select max(numero) from nfe").toInt();
    form().btprocessarClick();
    ASSERT_EQ(TabelaRetornoNFe().RecordCount(), 1100);
    EXPECT_EQ(emitir().size(), 1);
    const RowSet docs = b.Select("select numero from nfe where numero>? order by numero", {antes});
    ASSERT_EQ(docs.rows.size(), 3u);
    const int porDocumento[] = {495, 495, 99};
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const int numero = docs.rows[d].value(0).toInt();
        const QVariantList numeros = itens("item", numero);
        ASSERT_EQ(numeros.size(), porDocumento[d]);
        EXPECT_EQ(numeros.front().toInt(), 1);
        EXPECT_EQ(numeros.back().toInt(), porDocumento[d]);
        EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vProd", numero).toDouble(), porDocumento[d] * 8.0);
    }
}

// From the NF-e manager: the screen opens, lists, and F6 in its grid makes
// the document that the manager then lists.
TEST_P(NotaRetorno, ManagerOpensTheScreenWhoseDocumentItThenLists)
{
    nota({2026, 3, 2}, {{SaleCatalogue::kArroz, "5904", 10, 10}, {SaleCatalogue::kQueijo, "5904", 4, 20}});
    nota({2026, 3, 4}, {{SaleCatalogue::kArroz, "5102", 6, 12}});
    nfce({2026, 3, 5}, SaleCatalogue::kCaixa, 2, 100);
    Tfrmgerenciador gerenciador;
    gerenciador.FormActivate();
    const int listadas = gerenciador.tblnfe().RecordCount();
    bool vista = false;
    DialogResponderScope dialogos(responde(true, [&vista](QDialog& d) {
        auto* tela = qobject_cast<Tfrmnotaretorno*>(&d);
        if (!tela)
            return;
        vista = true;
        tela->btprocessarClick();
        if (!qgetenv("QV_SCREENSHOTS").isEmpty())
            qvtest::SalvarTela(*tela, "nota-retorno.png");
        QTest::keyClick(tela->dbgridretorno, Qt::Key_F6);
    }));
    gerenciador.btretornoClick();
    ASSERT_TRUE(vista);
    EXPECT_EQ(gerenciador.tblnfe().RecordCount(), listadas + 1);
    const int numero = dm().dbdados.SelectValue("select max(numero) from nfe").toInt();
    EXPECT_EQ(itens("codigo", numero), (QVariantList{SaleCatalogue::kArroz, SaleCatalogue::kQueijo}));
    EXPECT_EQ(itens("qtde", numero), (QVariantList{4.0, 4.0}));
}

QV_INSTANTIATE_BOTH_ENGINES(NotaRetorno);
