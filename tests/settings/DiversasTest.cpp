// "Diversas" and "Comandas e Orçamentos": what each control stores and shows
// again, the movement type and fee type mappings, the LPG row made on the
// first save, the environment of "NFCe" written only when that tab was
// loaded, and the 500 tab cards handed to the card report.
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "settings/PaginaComandas.h"
#include "settings/PaginaDiversas.h"
#include "settings/PaginaNFCe.h"
#include "settings/SettingsPickers.h"
#include "tests/settings/SettingsFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace qvtest;

class Miscellaneous : public SettingsEngines {
protected:
    void TearDown() override
    {
        // The callback installed by TabCards captures a local variable by reference, so it must
        // not stay installed once that test has ended.
        SettingsPickers::InstalarRelatorioCartoes({});
        SettingsEngines::TearDown();
    }
    // Asked for again after novaJanela, since each window has its own pages. The cast relies on
    // the tab name belonging to this class.
    PaginaDiversas& diversas() { return static_cast<PaginaDiversas&>(pagina("tsdiversas")); }
};

TEST_P(Miscellaneous, ControlsStoredAndShownAgain)
{
    // The service fee's product: only its code is typed and stored, and the page must find the
    // reference and description by itself.
    dm().dbdados.Exec("insert into produtos (codigo,ref,descricao) values (?,?,?)",
                      {70, QStringLiteral("TX10"), QStringLiteral("TAXA DE SERVICO")});
    // With the table empty, the first save has to insert the row rather than update it; the count
    // of 1 below checks that.
    dm().dbdados.Exec("delete from composic");
    janela().FormActivate();
    PaginaDiversas& p = diversas();
    p.Carregar();
    p.edtcodigoprod->setText(QStringLiteral("70"));
    // Typed, stored and shown again can be three different things. Item 8 of rgtipomov is stored
    // as 11 and comes back as item 8; the tick of cbtouch is stored as 1; "1.500,00" is stored as
    // 1500. The type given to guardado also selects how it is compared.
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* tabela;
        const char* coluna;
        QVariant guardado;
        QString recarregado;
    } linhas[] = {
        {p.edtglp, "12,5", "composic", "pGLP", 12.5, "12,50"},
        {p.edtglgn, "3", "composic", "pGNn", 3.0, "3,00"},
        {p.cbtipo_taxa, 3, "confignf", "tipo_taxa_servico", 3, "3"},
        {p.edtvlmaximoprod, "1.500,00", "confignf", "vl_max_prod", 1500.0, "1.500,00"},
        {p.edtsangria, "200", "confignf", "Limite_Sangria", 200.0, "200,00"},
        {p.cbtroco_para_valor_elevado, true, "confignf", "Permitir_Troco_Alto", true, "true"},
        {p.cb_permiteSPag, true, "confignf", "permite_prod_Sem_Pag", true, "true"},
        {p.cbsenha, true, "sistema", "PEDIR_SENHA", true, "true"},
        {p.cbalterarestoque, true, "sistema", "PRODUTOS_Alterar_Qtde_Manual", true, "true"},
        {p.cbtroco, true, "path", "apresentar_Tela_Fim_Venda", true, "true"},
        {p.cbtouch, true, "path", "Formato_de_tela", 1, "true"},
        {p.rgmodooperacao, 1, "path", "NFCE_Modo_operacao", 1, "1"},
        {p.rgtipomov, 8, "path", "Tipo_de_Movimento_Padrao", 11, "8"},
        {p.cbcarne, 2, "path", "Impressao_do_Carne", 2, "2"},
        {p.cbpainel_pedidos, true, "path", "Entrega_Mostrar_Painel", true, "true"},
        {p.cb_beep_maior, true, "path", "beep_maior", true, "true"},
        {p.edtmapas, "http://mapas.local", "path", "MAPAS_Endereco", "http://mapas.local", "http://mapas.local"},
        {p.edtatualizador, "atualiza --agora", "path", "ATUALIZADOR_Comando", "atualiza --agora", "atualiza --agora"},
        {p.edtsuporte, "(11) 4000-0000", "path", "SUPORTE_Contato", "(11) 4000-0000", "(11) 4000-0000"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    ASSERT_TRUE(p.Salvar());
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.coluna);
        // Compared by the type expected, not the type returned, so a boolean or a number may come
        // back from each engine in its own form.
        const QVariant v = guardado(l.tabela, l.coluna);
        if (l.guardado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), l.guardado.toDouble());
        else if (l.guardado.typeId() == QMetaType::Bool)
            EXPECT_EQ(v.toBool(), l.guardado.toBool());
        else
            EXPECT_EQ(v.toString(), l.guardado.toString());
    }
    EXPECT_EQ(guardado("confignf", "codigo_taxa_servico").toInt(), 70);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from composic").toInt(), 1);

    // A new window shows what was read from the database; the old controls would still hold what
    // was typed.
    novaJanela();
    janela().FormActivate();
    diversas().Carregar();
    PaginaDiversas& q = diversas();
    // The pointers in linhas belong to the previous window, so the controls are listed again. The
    // order must match linhas row by row: the loop below pairs them by index and runs to the size
    // of linhas, so a row added there needs its control here too.
    const QWidget* const recarregados[] = {
        q.edtglp,         q.edtglgn, q.cbtipo_taxa,      q.edtvlmaximoprod, q.edtsangria, q.cbtroco_para_valor_elevado,
        q.cb_permiteSPag, q.cbsenha, q.cbalterarestoque, q.cbtroco,         q.cbtouch,    q.rgmodooperacao,
        q.rgtipomov,      q.cbcarne, q.cbpainel_pedidos, q.cb_beep_maior,   q.edtmapas,   q.edtatualizador,
        q.edtsuporte};
    for (std::size_t i = 0; i < std::size(linhas); ++i)
        EXPECT_EQ(mostrado(const_cast<QWidget*>(recarregados[i])), linhas[i].recarregado) << linhas[i].coluna;
    EXPECT_EQ(q.edtref->text(), QStringLiteral("TX10"));
    EXPECT_EQ(q.edtdescprod->text(), QStringLiteral("TAXA DE SERVICO"));

    // No fee product stores NULL; old values of -1 show the first items.
    q.edtcodigoprod->clear();
    ASSERT_TRUE(q.Salvar());
    // NULL and not 0, which would read as a product code.
    EXPECT_TRUE(guardado("confignf", "codigo_taxa_servico").isNull());
    setConfignf("tipo_taxa_servico", -1);
    setPath("Tipo_de_Movimento_Padrao", -1);
    q.Carregar();
    EXPECT_EQ(q.cbtipo_taxa->currentIndex(), 0);
    EXPECT_EQ(q.rgtipomov->itemIndex(), 0);
    ASSERT_TRUE(q.Salvar());
    // Saving after such a load replaces the old -1 with the first item's value, 0.
    EXPECT_EQ(guardado("confignf", "tipo_taxa_servico").toInt(), 0);
    EXPECT_EQ(guardado("path", "Tipo_de_Movimento_Padrao").toInt(), 0);
}

// The certificate's expiry warning is on where the setting was never made;
// switched off it stays off.
TEST_P(Miscellaneous, CertificateWarningOnUntilSwitchedOff)
{
    // An empty QVariant writes NULL, the state of a setting never made.
    setPath("CERTIFICADO_Alerta_Expirar", QVariant());
    janela().FormActivate();
    PaginaDiversas& p = diversas();
    p.Carregar();
    EXPECT_TRUE(p.cbcertificado->isChecked());
    p.cbcertificado->setChecked(false);
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(guardado("path", "CERTIFICADO_Alerta_Expirar").toBool(), false);
    // NULL also converts to false, so only this check tells a stored "off" from a setting never
    // made, which would switch the warning on again at the next load.
    EXPECT_FALSE(guardado("path", "CERTIFICADO_Alerta_Expirar").isNull());
    p.Carregar();
    EXPECT_FALSE(p.cbcertificado->isChecked());
}

// The IBPT table's address is the shop's; "Importar tabela IBPT..." loads
// the file the operator picks and shows the validity it brought.
TEST_P(Miscellaneous, IBPTTableAddressAndImport)
{
    janela().FormActivate();
    PaginaDiversas& p = diversas();
    p.Carregar();
    p.edtibpt_url->setText(QStringLiteral("https://tabelas.exemplo/TabelaIBPTaxSP.csv"));
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(guardado("confignf", "IBPT_URL_Download").toString(), "https://tabelas.exemplo/TabelaIBPTaxSP.csv");

    const QString arquivo = ProgramFolder::file(QStringLiteral("TabelaIBPTaxSP26.1.A.csv"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The federal rates differ, 7 for national and 8 for imported goods, so the 8 expected in
    // ibpt_aliq_imp shows that the right column was read.
    f.write("codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;"
            "vigenciafim;chave;versao;fonte\r\n"
            "22030000;;0;CERVEJA;7;8;25;0;01/01/2026;30/06/2099;B7C8D9;26.1.A;IBPT\r\n");
    // QFile buffers what is written, so the file is closed before the import opens it by name.
    f.close();
    // Emptied so that the row found below can only come from the import.
    dm().dbdados.Exec("delete from cf");
    // Only the file dialog gets an answer, the path of the file just written; the closing message
    // needs none.
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (r.name == QLatin1String("AbreArquivo"))
            r.answer = arquivo;
    });
    p.btimportaribpt->click();
    EXPECT_EQ(dialogos.names(), (QStringList{QStringLiteral("AbreArquivo"), QStringLiteral("Tfrmalerta")}));
    EXPECT_EQ(messages(dialogos).last(), QString::fromUtf8("Atualização concluída !"));
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select ibpt_aliq_imp from cf where cf='22030000'").toDouble(), 8);
    EXPECT_EQ(p.lbibpt_vigencia->text(), QStringLiteral("Vigente até 30/06/2099 (chave B7C8D9)"));
}

// The environment list is the "NFCe" tab's: saved with "Diversas" only when
// that tab was loaded in the window.
TEST_P(Miscellaneous, EnvironmentOnlyWhenNFCeWasLoaded)
{
    // 1 is not the value the list will be set to below, so a write made too early or one that is
    // missing both show.
    setConfignf("operacao", 1);
    janela().FormActivate();
    diversas().Carregar();
    ASSERT_TRUE(diversas().Salvar());
    EXPECT_EQ(guardado("confignf", "operacao").toInt(), 1);

    auto& nfce = static_cast<PaginaNFCe&>(pagina("tsnfce"));
    // Loaded in the same window, which is what lets the next save of "Diversas" take this list
    // into account. The "NFCe" page itself is never saved here.
    nfce.Carregar();
    nfce.cbambiente->setCurrentIndex(0);
    ASSERT_TRUE(diversas().Salvar());
    EXPECT_EQ(guardado("confignf", "operacao").toInt(), 0);
}

TEST_P(Miscellaneous, TabCards)
{
    {
        DialogResponderScope dialogos;
        diversas().ImprimirCartoes();
        EXPECT_EQ(messages(dialogos), QStringList{}); // no report installed: nothing shown
    }
    QList<QPair<int, QString>> recebidos;
    SettingsPickers::InstalarRelatorioCartoes([&](const QList<QPair<int, QString>>& c) { recebidos = c; });
    diversas().btcartoes->click();
    // Asserted, not just expected: front() and back() need a list that is not empty.
    ASSERT_EQ(recebidos.size(), 500);
    // The code is the prefix 520000, the card number in six digits and an EAN-13 check digit. For
    // card 1 the weighted sum is 5 + 2x3 + 1x3 = 14, which takes 6 to reach 20; for card 500 it is
    // 5 + 2x3 + 5x3 = 26, hence the 4.
    EXPECT_EQ(recebidos.front(), (QPair<int, QString>{1, QStringLiteral("5200000000016")}));
    EXPECT_EQ(recebidos.back(), (QPair<int, QString>{500, QStringLiteral("5200000005004")}));
    // mid(6,6) takes the six digits after the prefix, leaving out the check digit. The assertion
    // stops at the first wrong card instead of reporting hundreds.
    for (const auto& [n, barra] : recebidos)
        ASSERT_TRUE(barra.startsWith(QStringLiteral("520000")) && barra.mid(6, 6).toInt() == n) << barra.toStdString();
}

TEST_P(Miscellaneous, TabsAndQuotes)
{
    auto& p = static_cast<PaginaComandas&>(pagina("tscomandas"));
    p.Carregar();
    // These controls are stored just as typed, so one value serves as input and as expectation.
    // One box is cleared rather than ticked, and the apostrophe in the first quote line must reach
    // the table intact.
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* tabela;
        const char* coluna;
    } linhas[] = {
        {p.cbcomanda_Aglutinar_Comandas, true, "path", "Juntar_Comandas_ao_Carregar"},
        {p.cbcomanda_comandas_por_mesa, false, "path", "COMANDA_Comandas_por_Mesa"},
        {p.cbcomanda_obrigatorio_mesa, true, "path", "COMANDA_Exigir_Mesa"},
        {p.cbcomanda_pode_trocar_mesa, true, "path", "COMANDA_Pode_Trocar_Mesa"},
        {p.cbcomanda_usar_digito_comanda, true, "path", "COMANDA_Uar_Digito_Verificado"},
        {p.edtobs1_orcamento, "VALIDO POR 5 DIAS D'AGORA", "confignf", "orcamento_linha1"},
        {p.edtobs2_orcamento, "SEM FRETE", "confignf", "orcamento_linha2"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    // The button is clicked instead of calling Salvar() because it does more: after saving it
    // moves the window on to the next tab.
    p.btsalvar->click();
    EXPECT_EQ(janela().AbaAtual(), QStringLiteral("tsparcelamentos"));
    for (const auto& l : linhas) {
        if (l.digitado.typeId() == QMetaType::Bool)
            EXPECT_EQ(guardado(l.tabela, l.coluna).toBool(), l.digitado.toBool()) << l.coluna;
        else
            EXPECT_EQ(guardado(l.tabela, l.coluna).toString(), l.digitado.toString()) << l.coluna;
    }
}

// The shop's tables: the number set here makes tables 1 to N for the table
// map; fewer takes the free ones above it away, a table in use stays (and
// the owner is told).
TEST_P(Miscellaneous, TheNumberOfTablesMakesTheTables)
{
    auto& p = static_cast<PaginaComandas&>(pagina("tscomandas"));
    p.Carregar();
    EXPECT_EQ(p.edtqtde_mesas->value(), 0);
    // One line per table with its number, description and status, so "3 MESA 3 2" is table 3 with
    // status 2. Sorted by number to make the lists comparable.
    auto mesas = [this] {
        QStringList m;
        for (const Row& r :
             dm().dbdados.Select("select local_mesa,descricao,status from locais order by local_mesa").rows)
            m << QStringLiteral("%1 %2 %3").arg(r.value(0).toInt()).arg(r.value(1).toString()).arg(r.value(2).toInt());
        return m;
    };
    p.edtqtde_mesas->setValue(4);
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(mesas(), (QStringList{"1 MESA 1 0", "2 MESA 2 0", "3 MESA 3 0", "4 MESA 4 0"}));
    // Status 2 marks table 3 as in use, between two free ones.
    dm().dbdados.Exec("update locais set status=2 where local_mesa=3");
    // Asks for fewer tables than the one in use: 2 and 4 are removed, 3 stays. The save still
    // succeeds, and the message names the table kept.
    p.edtqtde_mesas->setValue(1);
    {
        DialogResponderScope dialogos;
        ASSERT_TRUE(p.Salvar());
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("As mesas 3 estão em consumo e continuam cadastradas.")});
    }
    EXPECT_EQ(mesas(), (QStringList{"1 MESA 1 0", "3 MESA 3 2"}));
    p.Carregar();
    // The field shows how many tables exist, tables 1 and 3, so 2: neither the 1 typed before nor
    // the highest number.
    EXPECT_EQ(p.edtqtde_mesas->value(), 2);
}

// Tests written with TEST_P run only through an instantiation; this one repeats the whole group on
// each engine.
QV_INSTANTIATE_BOTH_ENGINES(Miscellaneous);
