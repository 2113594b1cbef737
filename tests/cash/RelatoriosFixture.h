#pragma once
// The shift fixture (TurnoFixture.h) seen from the reports screen: beside
// the terminal's open shift 7 a closed and counted shift 3 with one sale
// (901, paid 30,00 in cash), the fiscal numbers of shift 7's sales (1001 an
// NFC-e, 1002 an NF-e, 1003 a quote), write-offs of both shifts, a user
// without sales, and the real sales window as the main window. The
// operator's rights and the neighbours the screen calls are scripted.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/uprinc.h"
#include "tests/cash/TurnoFixture.h"

#include <QPushButton>

#include <memory>
#include <set>

namespace qvtest {

// The rights the operator holds, the delivery agenda's refreshes, the NFC-e
// and NF-e issues asked for and the payment form the picker answers.
class VizinhosRelatorios : public SaleScreens,
                           public NeutralNFCeServices,
                           public NeutralNFeServices,
                           public NeutralPaymentServices {
public:
    VizinhosRelatorios()
    {
        InstalarTelasDeVenda(this);
        InstalarServicosDaNFCe(this);
        InstalarServicosDaNFe(this);
        InstalarServicosDePagamento(this);
    }
    ~VizinhosRelatorios() override
    {
        InstalarServicosDePagamento(nullptr);
        InstalarServicosDaNFe(nullptr);
        InstalarServicosDaNFCe(nullptr);
        InstalarTelasDeVenda(nullptr);
    }
    bool CheckAccess(int codigo) override { return concedidos.count(codigo) > 0; }
    void RefreshDeliveryPanel() override { ++agendas; }
    int EmitirNFCe(int numero, int venda) override
    {
        nfce << std::pair{numero, venda};
        return 0;
    }
    void CreateNFeFromSale(int venda) override { nfe << venda; }
    QString FindPaymentForm() override { return forma; }

    std::set<int> concedidos{500, 510};
    int agendas = 0;
    QList<std::pair<int, int>> nfce;
    QList<int> nfe;
    QString forma;
};

class RelatoriosEngines : public TurnoEngines {
protected:
    void SetUp() override
    {
        TurnoEngines::SetUp();
        if (!dbs_)
            return;
        exec("insert into pdv (numero, data_abertura, hora_abertura, data_fechamento, hora_fechamento, total, "
             "turno_fechado, nome_do_computador, codigo_func) values (3, '2024-07-05', '08:00:00', '2024-07-05', "
             "'18:00:00', 30, true, 'CAIXA01_AA', 4)");
        exec("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, tipo_lancamento, cupom_numero, "
             "data, hora) values (3, 'DINHEIRO', 30, 0, 0, 901, '2024-07-05', '10:00:00')");
        exec("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, tipo_lancamento, data, hora) "
             "values (3, 'DINHEIRO', 50, 0, 1, '2024-07-05', '08:05:00')");
        exec("insert into pdv2 (numero, forma, valor_contado) values (3, 'DINHEIRO', 80)");
        venda(901, 3, 30, 0, 0, false);
        item(901, 11, 3, 6, 10, 0, 4);
        exec("update cupom set nfce_numero=55, tem_nfce=true where numero=1001");
        exec("update cupom set NFe_numero=12 where numero=1002");
        pagamento(1003, "DINHEIRO", 20);
        pagamento(901, "DINHEIRO", 30);
        exec("insert into usuarios (codigo, nome, comissao) values (5, 'CARLA', 3)");
        exec("update produtos set custo=20, venda=40, linha='LANCHES' where codigo=10");
        exec("update produtos set custo=6, venda=10, linha='BEBIDAS' where codigo=11");
        exec("insert into perdas (codigo, qtde, grupo, descricao, turno) values (10, 2, 'QUEBRA', 'CAIU', 7)");
        exec("insert into perdas (codigo, qtde, grupo, descricao, turno) values (11, 0.5, 'CONSUMO', 'CAFE', 7)");
        exec("insert into perdas (codigo, qtde, grupo, descricao, turno) values (11, 9, 'QUEBRA', 'OUTRO', 3)");

        principal_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(principal_.get());
        ModalDialogs::setMainWindow(principal_.get());
        principal_->Relayout({Tfrmprinc::kDesignWidth, Tfrmprinc::kDesignHeight});
        principal_->Terminal_numero_do_turno = 7;
        principal_->login.Usuario_principal_codigo = 3;
        principal_->login.Usuario_principal_Nome = QStringLiteral("ANA");
    }
    void TearDown() override
    {
        if (principal_) {
            ModalDialogs::setMainWindow(nullptr);
            setFrmprinc(nullptr);
            principal_.reset();
        }
        TurnoEngines::TearDown();
    }

    void pagamento(int venda, const char* forma, double valor)
    {
        banco().Exec(QStringLiteral("insert into cupom2 (numero, forma, valor) values (?,?,?)"),
                     {venda, QString::fromLatin1(forma), valor});
    }
    int inteiro(const QString& sql, const SqlParams& valores = {}) { return banco().SelectValue(sql, valores).toInt(); }
    // Questions whose text is listed are confirmed, the others declined;
    // every text read is kept.
    DialogResponder respostas(QStringList sim = {})
    {
        return [this, sim](DialogRequest& r) {
            lidos << r.texts.value(0);
            if (r.name == QLatin1String("Tfrmalerta") && sim.contains(r.texts.value(0)))
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
        };
    }

    std::unique_ptr<Tfrmprinc> principal_;
    VizinhosRelatorios vizinhos_;
    QStringList lidos;
};

} // namespace qvtest
