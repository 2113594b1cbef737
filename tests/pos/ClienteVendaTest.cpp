// The client of the sale on the sales screen, on both engines.
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "pos/ClienteVenda.h"
#include "pos/uprinc.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Puts a live Tfrmprinc behind setFrmprinc, because the functions under test take no form: they
// read and write the current one, and the tests then look at form_ to see what changed.
class SaleClient : public qvtest::ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return; // skipped: no PostgreSQL server here
        // Built only after the engine check, so on a skipped run form_ stays null and TearDown has
        // just an empty pointer to reset.
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        caption_ = new QLabel(form_.get());
        // Nothing hands caption_ to the code under test; the label can be reached only through its
        // parent form and this object name, so the name must stay as it is.
        caption_->setObjectName("lbtipo_de_venda");
        // A sale of 123,40 in progress.
        dblocal().Exec("insert into vendanfce (item_na_venda, codigo, qtde, total_liquido) values (1, 1, 1, 123.4)");
        ClienteConsumidor();
    }
    void TearDown() override
    {
        // The picker test installs lambdas that capture its local variables by reference.
        // Replacing them with empty functions keeps a later test from calling into a stack frame
        // that is gone.
        LookupScreens::InstalarBuscaCliente({});
        LookupScreens::InstalarConsultaCliente({});
        // The global pointer is cleared before the form is destroyed, so it never points to a dead
        // form. The caption label goes with the form, its Qt parent.
        setFrmprinc(nullptr);
        form_.reset();
        ProgramSchemaEngines::TearDown();
    }
    void exec(const char* sql) { banco().Exec(QString::fromUtf8(sql)); }
    QString status() const { return form_->status_cliente->text(); }

    std::unique_ptr<Tfrmprinc> form_;
    QLabel* caption_ = nullptr; // the movement type's name
};

TEST_P(SaleClient, ConsumerIsTheAnonymousClientOne)
{
    // Leftovers of an earlier client are planted first; without them the checks for an empty cnpj
    // and a zero debt would pass even if nothing were reset.
    form_->Venda_cliente.cnpj = "123";
    form_->Venda_cliente.debito = 9;
    ClienteConsumidor();
    EXPECT_FALSE(form_->Venda_cliente.consultou);
    EXPECT_EQ(form_->Venda_cliente.codigo, 1);
    EXPECT_EQ(form_->Venda_cliente.nome, "CONSUMIDOR");
    EXPECT_EQ(form_->Venda_cliente.cnpj, "");
    EXPECT_DOUBLE_EQ(form_->Venda_cliente.debito, 0);
    // The anonymous client has no cnpj, which leaves two spaces between the colon and the dash.
    EXPECT_EQ(status(), "Cliente :  - CONSUMIDOR");
    EXPECT_EQ(form_->findChild<QLabel*>("status_cliente"), form_->status_cliente);
    EXPECT_EQ(form_->findChild<QLineEdit*>("edttotal"), form_->edttotal);
}

TEST_P(SaleClient, LoadedClientOwesItsOpenDebitLessDiscountAndCredit)
{
    exec("insert into cliente (codigo, nome, cnpj, ie, cidade, uf, email_nfe) values "
         "(7, 'MARIA', '123.456.789-09', 'ISENTO', 'CURITIBA', 'PR', 'nf@maria.com')");
    // The four titles of client 7 cover each state of baixado: null and false both count as open,
    // true is settled and left out.
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 100, 0, 10, null)");
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 50, 0, 0, false)");
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 0, 30, 0, null)");
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 500, 0, 0, true)");
    // Belongs to another client, so a sum that forgot to filter by codigo would be 70 too high.
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (8, 70, 0, 0, null)");
    exec("insert into cliente (codigo, nome) values (8, 'SEM CONTA')");
    // CarregaClienteVenda takes no argument and loads the client that LocalizaCliente has just
    // found, so the two calls must stay in this order.
    ASSERT_TRUE(LocalizaCliente(7));
    CarregaClienteVenda();
    const TCadastro_cliente& c = form_->Venda_cliente;
    EXPECT_TRUE(c.consultou);
    EXPECT_EQ(c.codigo, 7);
    EXPECT_EQ(c.nome, "MARIA");
    EXPECT_EQ(c.cnpj, "123.456.789-09");
    EXPECT_EQ(c.ie, "ISENTO");
    EXPECT_EQ(c.cidade, "CURITIBA");
    EXPECT_EQ(c.email_nfe, "nf@maria.com");
    // Open debits 100 + 50, less the discount of 10 and the credit of 30, make 110; the settled
    // 500 is not in it.
    EXPECT_DOUBLE_EQ(c.debito, 150 - 10 - 30);
    // Leaves client 8 without titles: the debt must become 0, not keep the 110 of the client
    // loaded before.
    exec("delete from ficha where codigo=8");
    ASSERT_TRUE(LocalizaCliente(8));
    CarregaClienteVenda();
    EXPECT_DOUBLE_EQ(form_->Venda_cliente.debito, 0);
}

TEST_P(SaleClient, PickerChoosesTheClientAndShowsTheDebt)
{
    exec("insert into cliente (codigo, nome, cnpj) values (7, 'MARIA', '111')");
    exec("insert into cliente (codigo, nome, cnpj) values (8, 'JOAO', '222')");
    exec("insert into ficha (codigo, debito, credito, desconto) values (7, 80, 0, 0)");
    std::vector<PedidoCliente> searches, inquiries;
    // Both lambdas return this variable by reference, so assigning it again further down changes
    // what the next picker call answers.
    ClienteEscolhido answer{7, 2, 5.5, {}};
    LookupScreens::InstalarBuscaCliente([&](const PedidoCliente& p) {
        searches.push_back(p);
        return answer;
    });
    LookupScreens::InstalarConsultaCliente([&](const PedidoCliente& p) {
        inquiries.push_back(p);
        return answer;
    });

    // Counter sale: the search, in pick mode, for the anonymous client.
    SelecionaClienteVenda("MAR", 2);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_TRUE(inquiries.empty());
    // The sale still has the anonymous client, so no code is passed on; the delivery below passes
    // 7, the client chosen here.
    EXPECT_FALSE(searches[0].codigo.has_value());
    EXPECT_EQ(searches[0].filtro, "MAR");
    EXPECT_EQ(searches[0].ordenacao, 2);
    EXPECT_TRUE(searches[0].consulta);
    EXPECT_EQ(form_->Venda_cliente.codigo, 7);
    EXPECT_EQ(status(), "Cliente : 111 - MARIA R$ " + FormataValor(80));
    // The answer carried a fee of 5,50, but a counter sale does not add it: the total stays at
    // 123,40.
    EXPECT_EQ(form_->edttotal->text(), FormataValor(123.4));
    EXPECT_EQ(caption_->text(), "LOCAL");

    // Delivery: the inquiry; a new client brings its address and fee...
    form_->Terminal_Tipo_de_Movimento = 3;
    answer = ClienteEscolhido{8, 4, 7.25, {}};
    SelecionaClienteVenda("", 0);
    ASSERT_EQ(inquiries.size(), 1u);
    EXPECT_EQ(inquiries[0].codigo, 7);
    EXPECT_FALSE(inquiries[0].consulta);
    EXPECT_EQ(form_->Venda_Endereco_entrega, 4);
    EXPECT_DOUBLE_EQ(form_->Terminal_Vl_Frete, 7.25);
    EXPECT_EQ(status(), "Cliente : 222 - JOAO"); // no debt, no amount
    EXPECT_EQ(caption_->text(), "ENTREGA A DOMICÍLIO  - > R$ " + FormataValor(7.25));
    // Items of 123,40 plus the fee of 7,25 make 130,65.
    EXPECT_EQ(form_->edttotal->text(), FormataValor(123.4 + 7.25));

    // ...the same client again keeps what was chosen before.
    answer = ClienteEscolhido{8, 9, 1, {}};
    // The picker answers client 8 with address 9 and fee 1, yet address 4 and fee 7,25 stay, since
    // the client did not change.
    SelecionaClienteVenda("", 0);
    EXPECT_EQ(form_->Venda_Endereco_entrega, 4);
    EXPECT_DOUBLE_EQ(form_->Terminal_Vl_Frete, 7.25);

    // Nothing chosen: the client stays, the screen is refreshed all the same.
    answer = ClienteEscolhido{};
    SelecionaClienteVenda("", 0);
    EXPECT_EQ(form_->Venda_cliente.codigo, 8);
    // Both texts are wiped so that the next call has to write them again; otherwise the old values
    // would satisfy the checks.
    caption_->clear();
    form_->edttotal->clear();
    SelecionaClienteVenda("", 0);
    EXPECT_EQ(caption_->text(), "ENTREGA A DOMICÍLIO  - > R$ " + FormataValor(7.25));
    EXPECT_EQ(form_->edttotal->text(), FormataValor(123.4 + 7.25));
}

QV_INSTANTIATE_BOTH_ENGINES(SaleClient);

} // namespace
