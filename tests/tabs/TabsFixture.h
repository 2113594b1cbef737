#pragma once
// The shop of the sale tests with the real tabs services installed: sales
// saved into tabs and pre-sales, records loaded back and recorded (not
// fiscal), on both engines. The workstation is "CAIXA01"; the identification
// forms are scripted by each test (none: nothing is identified).
#include "core/ComputerName.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "tabs/ui/InstalarAbas.h"
#include "tabs/ui/TelasAbas.h"
#include "tests/support/SaleFixture.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace qvtest {

class TabEngines : public SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        computador_.emplace(QStringLiteral("CAIXA01"));
        InstalarServicosDasAbas(&abas_);
        state_.Terminal_numero_do_turno = 7;
        setPath("NFCE_Fiscal_NaoFiscal", 1);
    }
    void TearDown() override
    {
        InstalarServicosDasAbas(nullptr);
        TelasAbas::InstalarIdentificacaoComanda({});
        TelasAbas::InstalarIdentificacaoPreVenda({});
        TelasAbas::InstalarIdentificacaoPedido({});
        TelasAbas::InstalarUtilitario({});
        TelasAbas::InstalarBuscaOrcamento({});
        computador_.reset();
        SaleEngines::TearDown();
    }

    // A line of the sale as the item field leaves it: `qtde` of a catalogue
    // product at its price; its item_na_venda.
    int vender(int codigo, double qtde = 1)
    {
        EXPECT_TRUE(sellProduct(codigo, qtde));
        return dm().dblocal.SelectValue(QStringLiteral("select max(item_na_venda) from vendanfce")).toInt();
    }
    // An add-on of a sale line, as the add-on picker leaves it.
    static void complemento(int linha, int codigo, const QString& descricao, double valor)
    {
        IncluirComplementoDaLinha(linha, codigo, descricao, valor);
    }
    // A tab header as the identification hands it over.
    static TComanda comanda(const QString& id1, const QString& id2 = QString(), const QString& id3 = QString(),
                            int garcom = 0)
    {
        TComanda c;
        c.id1 = id1;
        c.id2 = id2;
        c.id3 = id3;
        c.garcom = garcom;
        c.status = true;
        c.terminal = QStringLiteral("CAIXA01");
        c.data = qvfiscal::EncodeDate(2026, 3, 5);
        c.hora = qvfiscal::EncodeTime(20, 15, 42);
        return c;
    }
    // A record written straight into the tables (a tab, pre-sale or order
    // another workstation saved).
    void registro(int numero, int tipo, const QString& id1, bool aberto = true, const QString& id3 = QString())
    {
        banco().Exec(QStringLiteral("insert into pre (numero,id1,id2,id3,tipo_movimento,status,codigo,nome) "
                                    "values (?,?,?,?,?,?,1,'CONSUMIDOR')"),
                     {numero, id1, id1, id3, tipo, aberto});
    }
    // An item of a record; its pre1.item.
    int itemPre(int numero, int codigo, double qtde, double preco, const QVariant& status = 0,
                double desconto_percentual = 0, int pedido = 1)
    {
        banco().Exec(QStringLiteral("insert into pre1 (numero,codigo,descricao,un,qtde,valor_bruto_unitario,"
                                    "desconto_percentual,valor_liquido_unitario,valor_bruto_total,"
                                    "valor_desconto_total,valor_liquido_total,Status_item,pedido_numero,"
                                    "tipo_movimento,vendedor,impressora) values (?,?,?,'UN',?,?,?,?,?,?,?,?,?,2,5,3)"),
                     {numero, codigo, QStringLiteral("ITEM %1").arg(codigo), qtde, preco, desconto_percentual, preco,
                      qtde * preco, qtde * preco * desconto_percentual / 100,
                      qtde * preco * (1 - desconto_percentual / 100), status, pedido});
        return banco().SelectValue(QStringLiteral("select max(item) from pre1")).toInt();
    }
    void complementoPre(int numero, int item, const QString& descricao, double valor)
    {
        banco().Exec(QStringLiteral("insert into pre3 (numero,item,codigo,descricao,valor) values (?,?,1,?,?)"),
                     {numero, item, descricao, valor});
    }
    // From now on an item written into pre1 fails ("falha injetada") when
    // its product is `codigo` (0: every item), as a lost connection would.
    void falharItens(int codigo = 0)
    {
        const QString quando = codigo == 0 ? QStringLiteral("true") : QStringLiteral("new.codigo=%1").arg(codigo);
        if (isPostgres()) {
            banco().Exec(QStringLiteral("create function falha_pre1() returns trigger as $$ begin if %1 then raise "
                                        "exception 'falha injetada'; end if; return new; end $$ language plpgsql")
                             .arg(quando));
            banco().Exec("create trigger falha before insert on pre1 for each row execute function falha_pre1()");
        } else {
            banco().Exec(QStringLiteral("create trigger falha before insert on pre1 when %1 begin select "
                                        "raise(abort,'falha injetada'); end")
                             .arg(quando));
        }
    }
    int contar(const QString& sql, const SqlParams& p = {}) { return banco().SelectValue(sql, p).toInt(); }
    int contarLocal(const QString& sql, const SqlParams& p = {}) { return dblocal().SelectValue(sql, p).toInt(); }
    double valor(const QString& sql, const SqlParams& p = {}) { return banco().SelectValue(sql, p).toDouble(); }
    static QStringList jornais(const QString& mascara)
    {
        return QDir(ProgramFolder::file(QStringLiteral("temp"))).entryList({mascara}, QDir::Files);
    }

    std::optional<ComputerNameOverride> computador_;
    ServicosAbas abas_;
};

} // namespace qvtest
