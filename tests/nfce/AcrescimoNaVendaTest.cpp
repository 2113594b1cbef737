// A surcharge on a payment line, from the sales window through the real
// payment screen to the recorded sale, its cash lines, the client's account,
// the card program and the note built from it, on both engines. Every figure
// is worked by hand from what was bought (1,395 kg of cheese at 20,00 =
// 27,90) and what was handed over.
#include "core/NumberText.h"
#include "nfce/MontagemNFCe.h"
#include "payments/upgto.h"
#include "tests/nfce/RecordedSaleFixture.h"
#include "tests/payments/JanelaDeVenda.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using qvtest::SaleCatalogue;

namespace {

// The real payment screen; the card program and the PIX provider approve
// whatever they are asked and note the amount.
class CartaoEPixAprovados : public NeutralPaymentServices {
public:
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override { return TelaFinalizacaoVenda(entrada); }
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pedido) override
    {
        pedidos << QStringLiteral("PayGo %1").arg(FormataValor(pedido.Requisicao_valor).trimmed());
        TTEF_PAYGO_Req r = pedido;
        r.Retorno_TEF.statusTransaction = QStringLiteral("APPROVED");
        r.Retorno_TEF.idPaygo = QStringLiteral("777");
        return r;
    }
    TPIX_Req ChargePix(const TPIX_Req& pedido) override
    {
        pedidos << QStringLiteral("PIX %1").arg(FormataValor(pedido.Requisicao_valor).trimmed());
        TPIX_Req r = pedido;
        r.Retorno_PIX.statusTransaction = QStringLiteral("APPROVED");
        r.Retorno_PIX.TxID = QStringLiteral("TX1");
        r.Retorno_PIX.E2E = QStringLiteral("E2E1");
        return r;
    }
    QStringList pedidos;
};

class AcrescimoNaVenda : public qvtest::RecordedSales {
protected:
    void SetUp() override
    {
        RecordedSales::SetUp();
        if (!dbs_)
            return;
        setConfignf("vl_max_venda", 100000);
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        setPath("paygotef", true);
        dm().dbdados.Exec("update formas set atalho='P' where codigo=?", {SaleCatalogue::kPix});
        janela_ = std::make_unique<qvtest::JanelaDeVenda>(state_.login);
        InstalarServicosDePagamento(&servicos_);
    }
    void TearDown() override
    {
        janela_.reset();
        RecordedSales::TearDown();
    }

    // 1,395 kg of cheese at 20,00 on the window, then F5 with the payment
    // screen keyed as `teclas` says: pairs of a typed text and a key ("+",
    // or a form's shortcut letter). The recorded sale's number.
    int vender(const QList<std::pair<QString, QString>>& teclas)
    {
        janela_->digitar("1,395*" + SaleCatalogue::barra(SaleCatalogue::kQueijo));
        EXPECT_EQ(janela_->janela().edttotal->text().trimmed(), "27,90");
        DialogResponderScope dialogs([&teclas](DialogRequest& r) {
            if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog))
                for (const auto& [texto, tecla] : teclas) {
                    pgto->edtpgto->setText(texto);
                    pgto->TeclaPgto(tecla == "+" ? int(Qt::Key_Plus) : Qt::Key_A + (tecla[0].unicode() - 'A'), tecla);
                }
        });
        janela_->janela().edtrefKeyDown(Qt::Key_F5);
        return dm().dbdados.SelectValue("select max(numero) from cupom").toInt();
    }
    QString linhas(const QString& sql, int venda)
    {
        QStringList out;
        for (const Row& r : dm().dbdados.Select(sql, {venda}).rows) {
            QStringList l;
            for (const QVariant& v : r)
                l << (v.typeId() == QMetaType::QString ? v.toString() : FormataValor(v.toDouble()).trimmed());
            out << l.join(u' ');
        }
        return out.join(u'|');
    }
    QString venda(int numero)
    {
        return linhas("select produtos,desconto,encargos,arredondamento,total from cupom where numero=?", numero);
    }
    QString pagamentos(int numero)
    {
        return linhas("select forma,valor,vl_pgto,liquido,acrescimo_v from cupom2 where numero=? order by qv_id",
                      numero);
    }
    QString caixa(int numero)
    {
        return linhas("select forma_pagamernto,valor_entrada,valor_saida from pdv1 where cupom_numero=? order by "
                      "qv_id",
                      numero);
    }
    // The note's products, other charges and total, then each payment and
    // the change.
    static QString nota(int venda)
    {
        MontarNFCe(0, 0, venda);
        const qvfiscal::TICMSTot& t = RecordedSales::nota().Total.ICMSTot;
        QStringList l{FormataValor(t.vProd).trimmed(), FormataValor(t.vOutro).trimmed(), FormataValor(t.vNF).trimmed()};
        const auto& pag = RecordedSales::nota().pag;
        for (int i = 0; i < pag.Count(); ++i)
            l << FormataValor(pag[i].vPag).trimmed();
        l << FormataValor(pag.vTroco).trimmed();
        dmfiscal().nfce().NotasFiscais().Clear();
        return l.join(u' ');
    }

    CartaoEPixAprovados servicos_;
    std::unique_ptr<qvtest::JanelaDeVenda> janela_;
};

// 10 % on 27,90 is 2,79: the customer owes 30,69 and hands over 50,00, so
// 19,31 goes back. The drawer keeps 30,69; the note says 50,00 paid and
// 19,31 change on a total of 30,69 with 2,79 of other charges.
TEST_P(AcrescimoNaVenda, CashWithChangeBooksTheSaleAndItsSurchargeOnce)
{
    const int v = vender({{"10", "+"}, {"50", "D"}});
    EXPECT_EQ(janela_->janela().status->text(), "Troco R$ " + FormataValor(19.31));
    EXPECT_EQ(venda(v), "27,90 0,00 2,79 0,00 30,69");
    EXPECT_EQ(pagamentos(v), "DINHEIRO 30,69 50,00 50,00 2,79");
    EXPECT_EQ(caixa(v), "DINHEIRO 30,69 0,00");
    EXPECT_EQ(nota(v), "27,90 2,79 30,69 50,00 19,31");
}

// 5 % of 20,00 on the card is 1,00: the card program is asked 21,00. 3 % of
// the 7,90 left by PIX is 0,237, 0,24 in cents: PIX is asked 8,14. The sale
// is 27,90 + 1,00 + 0,24 = 29,14, and so are its cash lines and its note.
TEST_P(AcrescimoNaVenda, TheCardProgramIsAskedWhatTheSaleBooks)
{
    const int v = vender({{"5", "+"}, {"20", "K"}, {"3", "+"}, {"7,90", "P"}});
    EXPECT_EQ(servicos_.pedidos, (QStringList{"PayGo 21,00", "PIX 8,14"}));
    EXPECT_EQ(venda(v), "27,90 0,00 1,24 0,00 29,14");
    EXPECT_EQ(pagamentos(v), "CARTAO 21,00 21,00 21,00 1,00|PIX 8,14 8,14 8,14 0,24");
    EXPECT_EQ(caixa(v), "CARTAO 21,00 0,00|PIX 8,14 0,00");
    EXPECT_EQ(nota(v), "27,90 1,24 29,14 21,00 8,14 0,00");
}

// On the client's account: 10 % of 27,90 on the account line. The account
// owes the cheese and the surcharge, 30,69, as the sale and its note say.
TEST_P(AcrescimoNaVenda, TheAccountOwesTheSurchargeItsLinePays)
{
    janela_->janela().Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    const int v = vender({{"10", "+"}, {"27,90", "V"}});
    EXPECT_EQ(venda(v), "27,90 0,00 2,79 0,00 30,69");
    EXPECT_EQ(pagamentos(v), "CONVENIO 30,69 30,69 30,69 2,79");
    EXPECT_EQ(linhas("select descricao,debito from ficha where venda=? and debito>0 order by debito desc", v),
              "QUEIJO MUCARELA 27,90|ENCARGOS 2,79");
    EXPECT_EQ(linhas("select sum(debito)-sum(credito) from ficha where venda=?", v), "30,69");
    EXPECT_EQ(nota(v), "27,90 2,79 30,69 30,69 0,00");
}

QV_INSTANTIATE_BOTH_ENGINES(AcrescimoNaVenda);

} // namespace
