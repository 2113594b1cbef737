#pragma once
// The shop fixture with the fiscal data module, payment forms with
// shortcuts and discounts, and installment plans.
#include "core/LookupScreens.h"
#include "core/udm.h"
#include "payments/udmfiscal.h"
#include "tests/support/SaleFixture.h"

#include <memory>

namespace qvtest {

class PaymentEngines : public SaleEngines {
protected:
    // Forms besides the fixture's (DINHEIRO "D", CONVENIO "V", CARTAO "K").
    static constexpr int kDesconto10 = 5; // "DESC10", shortcut X, 10 % off
    static constexpr int kCrediario = 6; // "CREDIARIO", shortcut C, evento 1
    // Plans (desdobra.codigo).
    static constexpr int kPlano306090 = 1; // days 30/60/90
    static constexpr int kPlanoMensal10 = 2; // monthly, day 10, 3 installments
    static constexpr int kPlanoJuros = 3; // days 30/60/90 at 3 % a month
    static constexpr int kPlanoMensal31 = 4; // monthly, day 31, 4 installments
    static constexpr int kCrediario3 = 5; // monthly with a down payment, day 10, 3
    static constexpr int kCrediario4 = 6; // monthly with a down payment, day 10, 4
    static constexpr int kCrediario1 = 7; // monthly with a down payment, 1

    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
        setPath("Considerar_duas_Casas_decimais", false);
        Database& b = dm().dbdados;
        b.Exec("update formas set atalho='D' where codigo=1");
        b.Exec("update formas set atalho='V' where codigo=2");
        b.Exec("update formas set atalho='K' where codigo=3");
        b.Exec("insert into formas (codigo,atalho,descricao,evento,forma_nfce,percentual_desconto_forma) values "
               "(5,'X','DESC10',0,1,10)");
        b.Exec("insert into formas (codigo,atalho,descricao,evento,forma_nfce) values (6,'C','CREDIARIO',1,5)");
        auto plano = [&b](int codigo, const char* descricao, int parcelas, int partida, int periodo, QVariant tipo,
                          QVariant dia, double juro, bool entrada) {
            b.Exec("insert into desdobra (codigo,descricao,parcelas,partida,periodo,forma,tipo,vencimento_dia,"
                   "inicio_parcelamento_mes_atual,com_entrada,juro) values (?,?,?,?,?,6,?,?,0,?,?)",
                   {codigo, QString::fromLatin1(descricao), parcelas, partida, periodo, tipo, dia, entrada, juro});
        };
        plano(kPlano306090, "30/60/90", 3, 30, 30, QVariant(), QVariant(), 0, false);
        plano(kPlanoMensal10, "MENSAL 10", 3, 0, 0, 1, 10, 0, false);
        plano(kPlanoJuros, "JUROS 3%", 3, 30, 30, 0, QVariant(), 3, false);
        plano(kPlanoMensal31, "MENSAL 31", 4, 0, 0, 1, 31, 0, false);
        plano(kCrediario3, "CREDIARIO 3X", 3, 0, 0, 1, 10, 0, true);
        plano(kCrediario4, "CREDIARIO 4X", 4, 0, 0, 1, 10, 0, true);
        plano(kCrediario1, "CREDIARIO 1X", 1, 0, 0, 1, 10, 0, true);
    }
    void TearDown() override
    {
        LookupScreens::InstalarBuscaCliente({});
        SetDmfiscal(nullptr);
        dmfiscal_.reset();
        SaleEngines::TearDown();
    }

    // A sale of `total` in rice at 10,00.
    void venda(double total) { ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, total / 10)); }
    // The payment grid's column of every row.
    QVariantList grade(const char* coluna)
    {
        QVariantList r;
        DataSet& t = dmfiscal().tblpgto;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName(QString::fromLatin1(coluna)).Value();
        return r;
    }
    QList<QDate> vencimentos()
    {
        QList<QDate> r;
        for (const QVariant& v : grade("vencimento"))
            r << v.toDate();
        return r;
    }

    std::unique_ptr<Tdmfiscal> dmfiscal_;
};

} // namespace qvtest
