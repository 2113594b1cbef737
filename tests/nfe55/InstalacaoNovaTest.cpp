// An NF-e issued on a program folder made by the program's real first start
// (the start-up block: its databases, schemas and folders), with the shop's
// settings stored as the settings window stores them, a document made from
// the operation model chosen in the picker the start-up installed, filled
// and transmitted in the editor it installed, sent to the fake tax
// authority (the folder's services list and CA name it) and archived.
#include "app/ProgramStartup.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/InstalarNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "settings/SettingsPage.h"
#include "settings/uconfigdados.h"
#include "pos/NeighbourServices.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(NFeNaInstalacaoNova, DocumentFromAModelIsSentAndArchived)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    qvfiscal::DefinirPastaAplicacao(folder.str() + "/");
    clearProgramExitRequest();
    const qvtest::TestCertificateAuthority ac;
    qvtest::FakeSefazOptions opcoes;
    opcoes.tls.clientCaPem = ac.certificate().certificatePem();
    opcoes.signerCaPem = opcoes.tls.clientCaPem;
    qvtest::FakeSefaz sefaz(opcoes);
    qvtest::addAuthorizationServices(sefaz, opcoes.signerCaPem);
    // What a shop gets from its authority and its accountant: the services
    // list, the servers' CA and the certificate file.
    qvtest::writeFile(folder / "QvNFeServicos.ini", sefaz.servicesIni());
    qvtest::writeFile(folder / "CA_Servidores.pem", qvtest::TlsTestCertificates::shared().caPem);
    qvtest::writeFile(folder / "loja.pfx",
                      ac.issue(qvtest::icpBrasilCompany("MERCEARIA MODELO LTDA", "11222333000181")).pkcs12(""));

    ProgramStartup startup;
    ASSERT_TRUE(startup.createForms());
    EXPECT_NE(dynamic_cast<ServicosNFe*>(&nfeServices()), nullptr);

    // The settings window's issuer, NF-e tab and operation models.
    Database& b = dm().dbdados;
    SistemaSettings(b).setValues({{"cnpj", "11.222.333/0001-81"},
                                  {"ie", "110.042.490.114"},
                                  {"razao", "MERCEARIA MODELO LTDA"},
                                  {"fantasia", "MERCEARIA MODELO"},
                                  {"endereco", "RUA UM"},
                                  {"nro", "100"},
                                  {"bairro", "CENTRO"},
                                  {"cidade", "SAO PAULO"},
                                  {"uf", "SP"},
                                  {"cep", "01001-000"}});
    ConfignfSettings(b).setValues({{"serie", QString::fromStdString((folder / "loja.pfx").string())},
                                   {"operacao", 0},
                                   {"modalidade", 0},
                                   {"NFE_Serie", 1}});
    PathSettings(dm().dblocal).set(PathField::NFe_DANFE_Mostrar_preview, true);
    // A new install does not load the municipality table yet: the shop's
    // city is added unless it is already there.
    if (b.SelectValue("select count(*) from cidades where id='3550308'").toInt() == 0)
        b.Exec("insert into cidades (id,cidade,uf) values ('3550308','SAO PAULO','SP')");
    b.Exec("insert into operacao (descricao,natureza_da_operacao,efeito_entrada_saida,finalidade_da_emissao,"
           "transporte_frete_por_conta_de) values ('VENDA','VENDA DE MERCADORIA',0,0,3)");
    b.Exec("insert into produtos (codigo,ref,descricao,un,ncm,venda,apagado) values "
           "(1,'R1','ARROZ 5KG','UN','10063021',25,false)");
    const int modelo = b.SelectValue("select codigo from operacao").toInt();

    // The operation model through the picker the start-up installed for the
    // routines and the settings: the settings' NF-e tab's "..." opens it.
    std::optional<int> modeloEscolhido;
    {
        DialogResponderScope picker([modelo](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data());
            ASSERT_NE(f, nullptr) << r.name.toStdString();
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", modelo));
            f->btokClick();
        });
        Tfrmconfigdados configuracoes;
        SettingsPage* aba = configuracoes.Pagina("tsnfe");
        ASSERT_NE(aba, nullptr);
        auto* botao = aba->findChild<QPushButton*>("btmodelo_nfe_romaneio");
        ASSERT_NE(botao, nullptr);
        botao->click();
        EXPECT_EQ(aba->findChild<QLineEdit*>("edtmodelo_nfe_romaneio")->text(), QString::number(modelo));
        // The NF-e routines reach the same picker.
        modeloEscolhido = EscolherOperacaoNFe();
        EXPECT_EQ(picker.names(), (QStringList{"Tfrmbuscaoperacao", "Tfrmbuscaoperacao"}));
    }
    ASSERT_EQ(modeloEscolhido, modelo);
    const std::optional<int> numero = NovaNFeDaOperacao(*modeloEscolhido);
    ASSERT_TRUE(numero.has_value());
    DataSet& nfe = TabelaNFe();
    nfe.Open();
    ASSERT_TRUE(nfe.Locate("numero", *numero));

    // The editor the start-up installed: the item typed in the item form its
    // INS opens, the recipient typed, paid in cash on the billing page,
    // transmitted.
    QStringList vistos;
    DialogResponderScope dialogos([&vistos](DialogRequest& r) {
        vistos << r.name + u':' + r.texts.join(u'|');
        if (auto* item = qobject_cast<Tfrmedtprod*>(r.dialog.data())) {
            item->edtref->setText("R1");
            item->edtrefEnter();
            item->edtqtde->setText("2");
            if (item->edtcfop->text().isEmpty())
                item->edtcfop->setText("102");
            item->edtcst->setText("102");
            EXPECT_TRUE(item->btsalvaprodClick());
            item->btvolta->click();
            return;
        }
        auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data());
        if (!e)
            return;
        e->pgnf->setCurrentWidget(e->tbsprod);
        QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
        const std::pair<QLineEdit*, const char*> campos[] = {
            {e->edtcnpj, "123.456.789-09"}, {e->edtnome, "CLIENTE"},
            {e->edtendereco, "RUA DOIS"},   {e->edtnro, "20"},
            {e->edtbairro, "CENTRO"},       {e->edtcidadecliente, "SAO PAULO"},
            {e->edtufcliente, "SP"},        {e->edtcep, "01002-000"}};
        for (const auto& [campo, texto] : campos)
            campo->setText(QString::fromUtf8(texto));
        ASSERT_TRUE(e->btsalvanfClick());
        e->pgnf->setCurrentWidget(e->tbspgto);
        QTest::keyClick(e->dbgriddup, Qt::Key_Insert);
        EXPECT_EQ(e->edtvalordup->text(), "50,00");
        e->edtforma->setText("DINHEIRO");
        e->edtdup->setText("001");
        e->btsalvadupClick();
        e->bttransmitirClick();
    });
    AbrirEditorNFe(*numero, 0);

    const RowSet r = b.Select("select enviada,nNF,chave,Arquivo_XML_Enviado from nfe where numero=?", {*numero});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_TRUE(vistos.value(0).startsWith("Tfrmedtnfe")) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(r.rows[0].value(0).toBool()) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(r.rows[0].value(1).toInt(), 1);
    const QString chave = r.rows[0].value(2).toString();
    EXPECT_EQ(r.rows[0].value(3).toString(), chave + ".xml");
    // Both files in the data folder's archive, where the row names them.
    EXPECT_TRUE(LeTextoServidor(PastaXMLNFe(), "nfe-1.xml").contains("<Signature"));
    EXPECT_TRUE(LeTextoServidor(PastaXMLNFe(), chave + ".xml").contains("<protNFe"));
    qvfiscal::DefinirPastaAplicacao("");
}
