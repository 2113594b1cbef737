// An NF-e issued on a program folder made by the program's real first start
// (the start-up block: its databases, schemas and folders), with the shop's
// settings stored as the settings window stores them, a document made from
// the operation model chosen in the picker the start-up installed, filled
// and transmitted in the editor it installed, sent to the fake tax
// authority (the folder's services list and CA name it) and archived; and a
// delivery manifest made from the sales window's button, its exit note to
// the shop itself authorized, then closed with its return note.
#include "app/ProgramStartup.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SharedLookups.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/InstalarNFe.h"
#include "nfe55/RomaneioNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "nfe55/ui/ubuscanfe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "nfe55/ui/ubuscaromaneio.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/ugerenciador.h"
#include "nfe55/ui/unotaretorno.h"
#include "nfce/ReformaTributaria.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "pos/uprinc.h"
#include "pos/uutil.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/PdfTools.h"
#include "settings/SettingsPage.h"
#include "settings/uconfigdados.h"
#include "pos/NeighbourServices.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The first start's folder with what a shop gets from its authority and its
// accountant (the services list, the servers' CA, the certificate file), the
// settings window's issuer and NF-e settings, one operation model and a
// product; the fake authority authorizes notes and registers events.
class NFeNaInstalacaoNova : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(folder.str()));
        qvfiscal::DefinirPastaAplicacao(folder.str() + "/");
        clearProgramExitRequest();
        opcoes.tls.clientCaPem = ac.certificate().certificatePem();
        opcoes.signerCaPem = opcoes.tls.clientCaPem;
        sefaz = std::make_unique<qvtest::FakeSefaz>(opcoes);
        qvtest::addAuthorizationServices(*sefaz, opcoes.signerCaPem);
        auto eventos = std::make_unique<qvtest::FakeEventService>(opcoes.signerCaPem);
        this->eventos = eventos.get();
        sefaz->addService(std::move(eventos));
        qvtest::writeFile(folder / "QvNFeServicos.ini", sefaz->servicesIni());
        qvtest::writeFile(folder / "CA_Servidores.pem", qvtest::TlsTestCertificates::shared().caPem);
        qvtest::writeFile(folder / "loja.pfx",
                          ac.issue(qvtest::icpBrasilCompany("MERCEARIA MODELO LTDA", "11222333000181")).pkcs12(""));

        startup = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup->createForms());
        EXPECT_NE(dynamic_cast<ServicosNFe*>(&nfeServices()), nullptr);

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
        modelo = b.SelectValue("select codigo from operacao").toInt();
    }
    void TearDown() override
    {
        startup.reset();
        qvfiscal::DefinirPastaAplicacao("");
        clearProgramExitRequest();
    }
    // The recipient typed on the editor's first page.
    static void destinatario(Tfrmedtnfe& e)
    {
        const std::pair<QLineEdit*, const char*> campos[] = {
            {e.edtcnpj, "123.456.789-09"}, {e.edtnome, "CLIENTE"},
            {e.edtendereco, "RUA DOIS"},   {e.edtnro, "20"},
            {e.edtbairro, "CENTRO"},       {e.edtcidadecliente, "SAO PAULO"},
            {e.edtufcliente, "SP"},        {e.edtcep, "01002-000"}};
        for (const auto& [campo, texto] : campos)
            campo->setText(QString::fromUtf8(texto));
    }

    qvtest::TestProgramFolder folder;
    const qvtest::TestCertificateAuthority ac;
    qvtest::FakeSefazOptions opcoes;
    std::unique_ptr<qvtest::FakeSefaz> sefaz;
    qvtest::FakeEventService* eventos = nullptr;
    std::unique_ptr<ProgramStartup> startup;
    int modelo = 0;
};

} // namespace

TEST_F(NFeNaInstalacaoNova, DocumentFromAModelIsSentAndArchived)
{
    Database& b = dm().dbdados;
    const int modelo = this->modelo;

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
        destinatario(*e);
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
}

// The back office's road from the real sales window: the utilities menu's
// key 7 opens the NF-e manager; INS makes a document from the model picked,
// typed in the editor under the normal regime (an item of IPI, substitution
// and PIS/COFINS and a plain one, both with the reform's CBS), computed,
// transmitted; the DANFE printed from the archive as PDF; a correction
// letter; the cancellation.
TEST_F(NFeNaInstalacaoNova, FromTheUtilitiesMenuANoteIsIssuedCorrectedAndCancelled)
{
    Database& b = dm().dbdados;
    ConfignfSettings(b).setValues({{"modalidade", 1}, {"aliqfixasreformatrib2026", true}});
    b.Exec("insert into produtos (codigo,ref,descricao,un,ncm,venda,apagado) values "
           "(2,'R2','FEIJAO 1KG','UN','07133399',8,false)");
    for (const int produto : {1, 2})
        b.Exec("insert into prod9 (codigo,cstcbs,cclasstribcbs,aliqcbs,aliqibsuf) values (?,'000','000001',0.9,0.1)",
               {produto});
    ASSERT_TRUE(ReformaTributariaAtiva()) << "the reform holds from 2026 on";
    const int modelo = this->modelo;
    const QString pdf = QString::fromStdString((folder / "danfe.pdf").string());
    qvreport::installPreview(
        [&pdf](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { qvreport::writePdf(doc, pdf); });

    int numero = 0;
    QStringList alertas;
    int itens = 0;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (r.name.startsWith(QStringLiteral("Tfrmalerta"))) {
            alertas << r.texts.value(0);
            if (r.dialog)
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
            return;
        }
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            QTest::keyClicks(menu->btvolta, "7");
            QTest::keyClick(menu->btvolta, Qt::Key_Escape);
        } else if (auto* g = qobject_cast<Tfrmgerenciador*>(r.dialog.data())) {
            QTest::keyClick(g->dbgridnf, Qt::Key_Insert);
            numero = g->tblnfe().FieldByName("numero").AsInteger();
            ASSERT_TRUE(g->tblnfe().FieldByName("enviada").AsBoolean()) << alertas.join(u'\n').toStdString();
            QTest::keyClick(g->dbgridnf, Qt::Key_P, Qt::ControlModifier);
            g->btcartaClick();
            QTest::keyClick(g->dbgridnf, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(g->dbgridnf, Qt::Key_Escape);
        } else if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data())) {
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", modelo));
            f->btokClick();
        } else if (auto* item = qobject_cast<Tfrmedtprod*>(r.dialog.data())) {
            // The first item: IPI, substitution, PIS and COFINS; both carry
            // their product's CBS.
            ++itens;
            item->edtref->setText(itens == 1 ? "R1" : "R2");
            item->edtrefEnter();
            item->edtqtde->setText("2");
            item->edtvalor->setText(itens == 1 ? "50" : "8");
            item->edtcfop->setText(itens == 1 ? "403" : "102");
            item->edtcst->setText(itens == 1 ? "10" : "00");
            item->edtcstpis->setText("01");
            item->edtaliqpis->setText("1,65");
            item->edtaliqcofins->setText("7,6");
            if (itens == 1) {
                item->edtipi->setText("10");
                item->cbipi->setChecked(true);
                item->edtcstipi->setText("50");
                item->edticms_aliquota->setText("18");
                item->edticmsdestinatario->setText("18");
                item->edtmva->setText("40");
            } else {
                item->edticms_aliquota->setText("18");
            }
            item->Calcular();
            EXPECT_TRUE(item->btsalvaprodClick());
            item->btvolta->click();
        } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
            e->pgnf->setCurrentWidget(e->tbsprod);
            QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
            QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
            destinatario(*e);
            ASSERT_TRUE(e->btsalvanfClick());
            e->pgnf->setCurrentWidget(e->tbspgto);
            QTest::keyClick(e->dbgriddup, Qt::Key_Insert);
            e->edtforma->setText("DINHEIRO");
            e->edtdup->setText("001");
            e->btsalvadupClick();
            e->bttransmitirClick();
        } else if (auto* cce = qobject_cast<Tfrmcce*>(r.dialog.data())) {
            cce->edtcorrecao->setPlainText("PESO BRUTO CORRETO 12 KG");
            cce->btokClick();
        } else if (auto* canc = qobject_cast<Tfrmcancelanfe*>(r.dialog.data())) {
            canc->edtmotivo->setText("DESISTENCIA DO COMPRADOR");
            canc->btokClick();
        }
    });
    frmprinc()->findChild<QAbstractButton*>(QStringLiteral("btutil"))->click();
    qvreport::installPreview(nullptr);
    EXPECT_EQ(dialogos.names().mid(0, 3), (QStringList{"Tfrmutil", "Tfrmgerenciador", "Tfrmbuscaoperacao"}))
        << dialogos.names().join(u',').toStdString();
    ASSERT_GT(numero, 0) << alertas.join(u'\n').toStdString();

    const RowSet r = b.Select("select enviada,cancelada,chave,Arquivo_XML_Enviado,Arquivo_XML_Carta_Correcao,"
                              "Arquivo_XML_Cancelamento,cNF from nfe where numero=?",
                              {numero});
    ASSERT_EQ(r.rows.size(), 1u);
    const Row& nota = r.rows[0];
    EXPECT_TRUE(nota.value(0).toBool());
    EXPECT_TRUE(nota.value(1).toBool()) << alertas.join(u'\n').toStdString();
    const QString chave = nota.value(2).toString();
    ASSERT_EQ(chave.size(), 44);
    // The authorized note carries both items' taxes.
    const QString xml = LeTextoServidor(PastaXMLNFe(), nota.value(3).toString());
    for (const char* grupo : {"<protNFe", "<ICMS10>", "<vICMSST>", "<IPITrib>", "<PISAliq>", "<COFINSAliq>", "<IBSCBS>",
                              "<pCBS>0.9000</pCBS>"})
        EXPECT_TRUE(xml.contains(QLatin1String(grupo))) << grupo;
    EXPECT_TRUE(qvtest::pdfText(pdf).contains(chave.left(4))) << "the DANFE's PDF";
    // The letter and the cancellation, each archived where the row names it.
    EXPECT_EQ(b.SelectValue("select dados_correcao from nfe_cce where numero=?", {numero}).toString(),
              "PESO BRUTO CORRETO 12 KG");
    EXPECT_TRUE(LeTextoServidor(PastaXMLNFe(), nota.value(4).toString()).contains("<cStat>135</cStat>"));
    EXPECT_EQ(nota.value(5).toString(), "canc-" + nota.value(6).toString() + ".xml");
    EXPECT_TRUE(LeTextoServidor(PastaXMLNFe(), nota.value(5).toString()).contains("<cStat>135</cStat>"));
    std::vector<std::string> tipos;
    for (const auto& e : eventos->eventos())
        tipos.push_back(e.tpEvento);
    EXPECT_EQ(tipos, (std::vector<std::string>{"110110", "110111"}));
}

TEST_F(NFeNaInstalacaoNova, ManifestFromTheSalesWindowIsIssuedToTheShopAndClosed)
{
    Database& b = dm().dbdados;
    b.Exec("update operacao set produtos_cfop='102',produtos_csosn='102',produtos_cst_ipi='53',"
           "produtos_cst_pis_cofins='07'");
    ConfignfSettings(b).setValues({{"Codigo_modelo_NFe_romaneio_Retorno", modelo}});
    dm().dblocal.Exec("insert into vendanfce (item_na_venda,codigo,barra,descricao,un,qtde,qtde_de_unidades_vendidas,"
                      "valor_unitario,valor_liq_unitario,desconto_percentual,deconto_valor,total_liquido,total_bruto) "
                      "values (1,1,'','ARROZ 5KG','UN',4,4,25,25,0,0,100,100)");
    const int modelo = this->modelo;
    QStringList alertas;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (r.name.startsWith(QStringLiteral("Tfrmalerta"))) {
            alertas << r.texts.value(0);
            if (r.dialog)
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
        } else if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data())) {
            // No exit model in the settings: the operator picks one.
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", modelo));
            f->btokClick();
        }
    });
    frmprinc()->findChild<QAbstractButton*>(QStringLiteral("btromaneio"))->click();
    ASSERT_EQ(b.SelectValue("select count(*) from romaneio").toInt(), 1) << alertas.join(u'\n').toStdString();
    const int romaneio = b.SelectValue("select numero from romaneio").toInt();
    const int saida = b.SelectValue("select numero_nf from romaneio2 where tipo=0").toInt();
    EXPECT_DOUBLE_EQ(b.SelectValue("select total from romaneio").toDouble(), 100);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
    // The shop is the recipient, as a client made for it.
    EXPECT_EQ(b.SelectValue("select cnpj from nfe where numero=?", {saida}).toString(), "11222333000181");
    EXPECT_EQ(b.SelectValue("select count(*) from cliente where cnpj='11.222.333/0001-81'").toInt(), 1);
    EXPECT_DOUBLE_EQ(b.SelectValue("select Total_ICMSTot_vNF from nfe where numero=?", {saida}).toDouble(), 100);
    // The exit note is a valid note: with the payment the editor adds
    // before it is sent, signed, checked and authorized.
    b.Exec("insert into nfe2 (numero,dup,forma,valor,venc) values (?,'001','DINHEIRO',100,?)", {saida, Clock::today()});
    EXPECT_TRUE(TransmitirNFe(saida)) << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(b.SelectValue("select enviada from nfe where numero=?", {saida}).toBool());

    // Closed as the picker's "F6 - Encerrar" does: a return note for the
    // four units and the work file in the program folder.
    ASSERT_TRUE(EncerrarRomaneio(romaneio));
    const int retorno = b.SelectValue("select numero_nf from romaneio2 where tipo=1").toInt();
    EXPECT_DOUBLE_EQ(b.SelectValue("select qtde from nfe1 where numero=?", {retorno}).toDouble(), 4);
    EXPECT_TRUE(b.SelectValue("select finalizado from romaneio").toBool());
    const QString xml = LeArquivoTexto(QString::fromStdString((folder / "romaneio.xml").string()));
    EXPECT_TRUE(xml.contains(QLatin1String("saldo_fiscal"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("ARROZ 5KG")));
}

// The manager's return note on a new install: 5 units sent out under 5904,
// 2 sold by NFC-e; the model picked in the installed picker; the unsent
// document of the 3 left.
TEST_F(NFeNaInstalacaoNova, ReturnNoteOfWhatWasNotSold)
{
    Database& b = dm().dbdados;
    const QDate hoje = Clock::today();
    const int saida =
        b.SelectValue("insert into nfe (cNF,natOp,dEmi,enviada,cancelada) values (1,'REMESSA',?,true,false) "
                      "returning numero",
                      {hoje})
            .toInt();
    b.Exec("insert into nfe1 (numero,item,codigo,cfop,cfop_completa,qtde,valor) values (?,1,1,'904','5904',5,25)",
           {saida});
    const int nfce =
        b.SelectValue("insert into nfce (nfce_data_emissao,NFCe_Transmitida) values (?,true) returning numero", {hoje})
            .toInt();
    b.Exec("insert into nfce1 (numero,codigo,qtde,valor_liquido_unitario) values (?,1,2,25)", {nfce});

    Tfrmgerenciador gerenciador;
    gerenciador.FormActivate();
    const int modelo = this->modelo;
    DialogResponderScope dialogos([modelo](DialogRequest& r) {
        if (auto* tela = qobject_cast<Tfrmnotaretorno*>(r.dialog.data())) {
            tela->btprocessarClick();
            QTest::keyClick(tela->dbgridretorno, Qt::Key_F6);
        } else if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data())) {
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", modelo));
            f->btokClick();
        } else if (r.dialog) {
            if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                ok->click();
        }
    });
    gerenciador.btretornoClick();
    EXPECT_EQ(dialogos.names(), (QStringList{"Tfrmnotaretorno", "Tfrmalerta", "Tfrmbuscaoperacao"}));
    const int numero = b.SelectValue("select max(numero) from nfe").toInt();
    ASSERT_GT(numero, saida);
    EXPECT_TRUE(gerenciador.tblnfe().Locate("numero", numero));
    EXPECT_EQ(b.SelectValue("select natOp from nfe where numero=?", {numero}).toString(), "VENDA DE MERCADORIA");
    EXPECT_EQ(b.SelectValue("select cnpj from nfe where numero=?", {numero}).toString(), "11222333000181");
    const RowSet itens = b.Select("select codigo,qtde,valor,VL_PROD from nfe1 where numero=?", {numero});
    ASSERT_EQ(itens.rows.size(), 1u);
    EXPECT_EQ(itens.rows[0].value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(itens.rows[0].value(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(itens.rows[0].value(2).toDouble(), 25);
    EXPECT_DOUBLE_EQ(itens.rows[0].value(3).toDouble(), 75);
}

// The manifest picker the start-up installs: with two open manifests the
// sales screen's call shows it; an authorized note of the day is attached
// through the NF-e selection screen and the manifest chosen.
TEST_F(NFeNaInstalacaoNova, ManifestPickerAttachesANoteAndChoosesTheManifest)
{
    Database& b = dm().dbdados;
    const auto romaneio = [&b] {
        return b
            .SelectValue("insert into romaneio (data,hora,modelo_nfe,total,finalizado) values (?,?,1,50,false) "
                         "returning numero",
                         {Clock::today(), QTime(8, 0)})
            .toInt();
    };
    romaneio();
    const int escolhido = romaneio();
    const int nota = b.SelectValue("insert into nfe (nNF,dEmi,enviada,cancelada,natOp,nome) values "
                                   "(7,?,true,false,'VENDA DE MERCADORIA','CLIENTE') returning numero",
                                   {Clock::today()})
                         .toInt();
    QStringList telas;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        telas << r.name;
        if (auto* s = qobject_cast<Tfrmbuscanfe*>(r.dialog.data())) {
            QTest::keyClick(s->dbgridnotas, Qt::Key_Space);
            QTest::keyClick(s->dbgridnotas, Qt::Key_Return);
        } else if (auto* f = qobject_cast<Tfrmbuscaromaneio*>(r.dialog.data())) {
            ASSERT_TRUE(f->tblromaneio().Locate(QStringLiteral("numero"), escolhido));
            f->pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaNFe);
            QTest::keyClick(f->dbgridnfe, Qt::Key_Insert);
            EXPECT_EQ(f->tblnfe().RecordCount(), 1);
            QTest::keyClick(f->dbgridromaneio, Qt::Key_Return);
        }
    });
    EXPECT_EQ(SelecionaRomaneio(false), QString::number(escolhido));
    EXPECT_EQ(telas, (QStringList{"Tfrmbuscaromaneio", "Tfrmbuscanfe"}));
    EXPECT_EQ(b.SelectValue("select numero_romaneio from nfe where numero=?", {nota}).toInt(), escolhido);
}
