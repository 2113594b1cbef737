// Each tab of the settings window against a table written from the tab's
// description: the control, what is typed, the column and what it must hold,
// and what the control shows when the tab is loaded again.
#include "core/ConfNf.h"
#include "core/MakerSettings.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/ListaDeServicos.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/ServicosNFeEmbutidos.h"
#include "pos/ServicosImpressao.h"
#include "settings/PaginaEmitente.h"
#include "settings/PaginaNFCe.h"
#include "settings/PaginaModelosNFe.h"
#include "settings/PaginaNFe.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfignf.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/Fotografia.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// One value in three forms: what is typed, what the column holds and what the control shows after
// a reload. They can differ: "5405" typed in edtcfop_st is stored as "405" and comes back as
// "5405". The type of the stored value also decides how conferir compares it.
struct Linha {
    const char* controle;
    // preencher turns this into text, a tick or an item index according to the control, so combos
    // and radio groups take the index and not the caption.
    QVariant digitado;
    const char* tabela;
    const char* coluna;
    QVariant guardado; // invalid: NULL; "segredo:<texto>": kept encrypted
    QString recarregado;
};

// A mark used by the expectations here and not part of what is stored. conferir cuts it off and
// compares the rest with the decrypted column.
const QString kSegredo = QStringLiteral("segredo:");

} // namespace

// Runs on the empty shop of SettingsEngines, with the label-field callback replaced by a counter,
// so a test can tell how often the window asked for those fields without the real routine running.
class SettingsTables : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        // The callback sits in an object shared beyond this test, so the earlier one is kept here
        // for TearDown to put back. It has to be read before the next line overwrites it.
        criarCamposAntes_ = servicosImpressao().CriarCamposEtiqueta;
        // The lambda holds this fixture's address, which is why it must not stay installed after
        // the test.
        servicosImpressao().CriarCamposEtiqueta = [this] { ++camposEtiqueta_; };
    }
    void TearDown() override
    {
        servicosImpressao().CriarCamposEtiqueta = criarCamposAntes_;
        // The pickers that tests install capture local variables of the test body by reference,
        // and those are already gone here. Empty functions replace them before the base class
        // destroys the window.
        SettingsPickers::InstalarSeletorOperacao({});
        SettingsPickers::InstalarSeletorMunicipio({});
        SettingsEngines::TearDown();
    }

    // Types every row, saves with the tab's own save, then checks the
    // columns and a freshly loaded window.
    void conferir(const char* aba, const std::vector<Linha>& linhas, const std::function<void(SettingsPage&)>& carregar)
    {
        // The loader comes from the caller because the tabs do not share one entry point: the
        // issuer tab is loaded with CarregarEmitente, the others here with Carregar. This
        // reference belongs to the current window and is dead once novaJanela runs below.
        SettingsPage& p = pagina(aba);
        carregar(p);
        for (const Linha& l : linhas)
            preencher(controle(l.controle), l.digitado);
        {
            // The inner scope takes over from the fixture's quiet one during the save, so a
            // refusal can be reported with the text the operator would have seen.
            DialogResponderScope dialogos;
            // A fatal assertion in a helper leaves only the helper. When the save is refused the
            // column checks are skipped, but the calling test goes on with the lines after
            // conferir.
            ASSERT_TRUE(p.Salvar()) << messages(dialogos).join(u'|').toStdString();
        }
        for (const Linha& l : linhas) {
            SCOPED_TRACE(l.controle);
            // Read straight from the table, past the page and its bindings, so a mistake made the
            // same way in saving and loading cannot hide. The select has no condition and relies
            // on the single row SetUp leaves in each settings table.
            const QVariant v = guardado(l.tabela, l.coluna);
            // Taken before the validity check because the secret branch needs the text too; an
            // invalid QVariant simply gives an empty string.
            const QString esperado = l.guardado.toString();
            if (!l.guardado.isValid())
                EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << v.toString().toStdString();
            else if (l.guardado.typeId() == QMetaType::QString && esperado.startsWith(kSegredo)) {
                // Two checks are needed: the column must be in protected form, and it must decrypt
                // to the text after the mark. For "segredo:s3nh'a" the first 8 characters are
                // dropped and "s3nh'a" is compared.
                EXPECT_TRUE(SecretStore::isProtected(v.toString()));
                EXPECT_EQ(SecretStore::reveal(v.toString()), esperado.mid(kSegredo.size()));
            } else if (l.guardado.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(v.toDouble(), l.guardado.toDouble());
            else if (l.guardado.typeId() == QMetaType::Bool)
                EXPECT_EQ(TextoParaBooleano(v.toString()) || v.toString() == QStringLiteral("1"), l.guardado.toBool());
            else
                EXPECT_EQ(v.toString(), esperado);
        }
        // Without a new window the controls would still hold what was typed, and the last loop
        // would pass even if loading were broken. The page is fetched again below because the old
        // one went with its window.
        novaJanela();
        carregar(pagina(aba));
        // mostrado gives the item index as text for combos and radio groups, which is why their
        // rows end in "1" or "2", and "true" or "false" for ticks.
        for (const Linha& l : linhas)
            EXPECT_EQ(mostrado(controle(l.controle)), l.recarregado) << l.controle;
    }

    // Raised by the replaced callback. gtest builds a new fixture for each test, so it starts at
    // 0.
    int camposEtiqueta_ = 0;
    std::function<void()> criarCamposAntes_;
};

// Many values carry an apostrophe, the file name and the password included, to prove that text
// reaches the SQL intact. They get into the fields through setText, which does not pass through
// the key handling that drops quotes when an operator types.
TEST_P(SettingsTables, IssuerIdentification)
{
    // The certificate is a file of the folder that opens with the password
    // typed, of an authority the roots name.
    const TestCertificateAuthority ac("AC DA LOJA v5");
    // The file is issued for CNPJ 12345678000190, the same digits as the 12.345.678/0001-90 typed
    // in edtcnpj, and is locked with the password typed in edtsenha. Changing one of these means
    // changing its partner.
    const QString pfx = ProgramFolder::file(QStringLiteral("loja's.pfx"));
    writeFile(pfx.toStdString(),
              ac.issue(icpBrasilCompany("PANIFICADORA D OURO LTDA", "12345678000190")).pkcs12("s3nh'a"));
    const QString raizes = ProgramFolder::file(QStringLiteral("raizes.pem"));
    writeFile(raizes.toStdString(), ac.certificate().certificatePem());
    // This setting is global to the process, so the guard below clears it when the test body ends,
    // on an early return as well. Otherwise later tests would look for roots in this test's
    // folder.
    qvfiscal::DefinirArquivoRaizesICPBrasil(raizes.toStdString());
    struct Volta {
        ~Volta() { qvfiscal::DefinirArquivoRaizesICPBrasil({}); }
    } volta;
    // Most texts are stored as typed, but the complement and the state are upper-cased: "sala b"
    // becomes "SALA B" and "sp" becomes "SP". The street keeps its mixed case, so upper-casing
    // belongs to the field and not to the tab. The password and the token are expected encrypted,
    // yet come back readable in their controls.
    const std::vector<Linha> linhas = {
        {"edtfantasia", "Padaria D'Ouro", "sistema", "fantasia", "Padaria D'Ouro", "Padaria D'Ouro"},
        {"edtrazao", "Panificadora D'Ouro Ltda", "sistema", "razao", "Panificadora D'Ouro Ltda",
         "Panificadora D'Ouro Ltda"},
        {"edtcnpj", "12.345.678/0001-90", "sistema", "cnpj", "12.345.678/0001-90", "12.345.678/0001-90"},
        {"edtie", "ISENTO", "sistema", "ie", "ISENTO", "ISENTO"},
        {"edtendereco", "Rua Joana D'Arc", "sistema", "endereco", "Rua Joana D'Arc", "Rua Joana D'Arc"},
        {"edtnro", "123", "sistema", "nro", "123", "123"},
        {"edtcomplemento", "sala b", "sistema", "complemento", "SALA B", "SALA B"},
        {"edtbairro", "Centro", "sistema", "bairro", "Centro", "Centro"},
        {"edtcidade", "SAO PAULO", "sistema", "cidade", "SAO PAULO", "SAO PAULO"},
        {"edtuf", "sp", "sistema", "uf", "SP", "SP"},
        {"edtcep", "01001-000", "sistema", "cep", "01001-000", "01001-000"},
        {"edtfone", "(11) 3333-4444", "sistema", "telefone", "(11) 3333-4444", "(11) 3333-4444"},
        {"edtemail", "loja@exemplo.com.br", "sistema", "email", "loja@exemplo.com.br", "loja@exemplo.com.br"},
        {"edtcnpj_contador", "98765432000110", "sistema", "autXML_CNPJCPF", "98765432000110", "98765432000110"},
        {"edtserie_certificado_nfe", pfx, "confignf", "serie", pfx, pfx},
        {"edtsenha", "s3nh'a", "confignf", "senha", kSegredo + "s3nh'a", "s3nh'a"},
        {"edttoken", "A1B2'C3D4E5F6", "confignf", "nfce_token", kSegredo + "A1B2'C3D4E5F6", "A1B2'C3D4E5F6"},
        {"edtidtoken", "000001", "confignf", "nfce_id_token", "000001", "000001"},
        {"cbmodalidade", 1, "confignf", "modalidade", 1, "1"},
    };
    // The cast is unchecked: it relies on the page registered as "tsemitente" being a
    // PaginaEmitente.
    conferir("tsemitente", linhas, [](SettingsPage& p) { static_cast<PaginaEmitente&>(p).CarregarEmitente(); });
    // conferir leaves a freshly loaded window behind, so this looks at fields that hold a revealed
    // secret and must still show it masked.
    EXPECT_EQ(qobject_cast<QLineEdit*>(controle("edtsenha"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(qobject_cast<QLineEdit*>(controle("edttoken"))->echoMode(), QLineEdit::Password);
}

TEST_P(SettingsTables, NFCeSettings)
{
    // Several rows change form on the way. A CFOP loses its leading 5 in the column and gets it
    // back on load (5102, 102, 5102), while a CSOSN is kept whole. Percentages are typed with a
    // comma, stored as numbers and shown with two decimals (12,5 then 12.5 then "12,50"). An empty
    // series is saved as 1. Item 1 of the QR-code box is stored as 3, so that column holds a
    // version and not an index.
    const std::vector<Linha> linhas = {
        {"edtpastalogo", "/img/logo d'loja.bmp", "path", "NFCE_Pasta_Arquivo_LOGO", "/IMG/LOGO D'LOJA.BMP",
         "/IMG/LOGO D'LOJA.BMP"},
        {"edtobs1", "volte sempre, d'avo", "confignf", "obs1", "VOLTE SEMPRE, D'AVO", "VOLTE SEMPRE, D'AVO"},
        {"edtobs4", "linha 4", "confignf", "obs4", "LINHA 4", "LINHA 4"},
        {"edtncm", "22030000", "confignf", "NCM_Padrao", "22030000", "22030000"},
        {"edttrib_nacionais", "12,5", "confignf", "tributos_nacionais", 12.5, "12,50"},
        {"edtnrnfce", "41", "sistema", "numero_nfce", 41, "41"},
        {"cbambiente", 1, "confignf", "operacao", 1, "1"},
        {"edtjustificativa", "erro d'digitacao", "confignf", "NFCE_Motivo_Cancelamento", "ERRO D'DIGITACAO",
         "ERRO D'DIGITACAO"},
        {"rgtipopdv", 1, "path", "NFCE_Fiscal_NaoFiscal", 1, "1"},
        {"cbpendencias", true, "path", "NFCe_Resolver_pendencias_automatico", true, "true"},
        {"edtcfop_st", "5405", "confignf", "NFCe_CFOP_Com_ST", "405", "5405"},
        {"edtcsosn_st", "500", "confignf", "NFCe_CSOSN_Com_ST", "500", "500"},
        {"edtcfop_sem_st", "5102", "confignf", "NFCe_CFOP_Sem_ST", "102", "5102"},
        {"edtcsosn_sem_st", "102", "confignf", "NFCe_CSOSN_Sem_ST", "102", "102"},
        {"edtcfop_anp", "5656", "confignf", "NFCe_CFOP_Produtos_Com_ANP", "656", "5656"},
        {"edtcsosn_anp", "500", "confignf", "NFCe_CSOSN_Produtos_Com_ANP", "500", "500"},
        {"cbcontingencia", true, "confignf", "NFCE_Emitir_em_Contingencia", true, "true"},
        {"edtcst_pis_cofins", "49", "confignf", "PIS_COFINS_CST", "49", "49"},
        {"edtpis_aliquota", "5,5", "confignf", "PIS_Aliquota", 5.5, "5,50"},
        {"edtcofins_aliquota", "7,6", "confignf", "COFINS_Aliquota", 7.6, "7,60"},
        {"edtpastacontabil_nfce", "/srv/contab/d'oeste", "path", "CONTAB_Pasta_Arquivos", "/srv/contab/d'oeste",
         "/srv/contab/d'oeste"},
        {"edtserienfce", "", "confignf", "NFCE_Serie", 1, "1"},
        {"cbexaminar_ultimo_movimento", true, "path", "NFCE_Processar_Pendencia_na_Emissao", true, "true"},
        {"cbvalidarnfceaoexaminar", true, "path", "NFCE_Validar_NFCe_ao_Consultar", true, "true"},
        {"cbomitiricmsefetivo", true, "path", "Omitir_ICMS_Efetivo", true, "true"},
        {"cbromaneiovenda", false, "path", "Exigir_Romaneio_na_Venda", false, "false"},
        {"cb_reformatrib2026", true, "confignf", "aliqfixasreformatrib2026", true, "true"},
        {"cbversaoqrcode", 1, "confignf", "NFCE_Versao_QRCode", 3, "1"},
    };
    conferir("tsnfce", linhas, [](SettingsPage& p) { p.Carregar(); });
}

TEST_P(SettingsTables, NFeSettings)
{
    // The model code typed below must exist, because loading the tab looks up its description,
    // which is checked after the table.
    dm().dbdados.Exec("insert into operacao (descricao) values (?)", {QStringLiteral("VENDA FORA")});
    // The database assigns the code, so it is read back instead of assumed. On the empty shop the
    // highest code is the row just inserted. It is kept as text because the same value is typed,
    // stored and shown.
    const QString modelo = dm().dbdados.SelectValue("select max(codigo) from operacao").toString();
    // Empty and zero entries follow different rules here: an empty series becomes 1, an empty
    // model code becomes NULL, and a right margin of 0 is replaced by 3.5. Margins are shown with
    // the decimals they have ("4,5"), unlike the percentages of the NFC-e tab, which are padded to
    // two.
    const std::vector<Linha> linhas = {
        {"cbdanfe", 2, "path", "NFe_DANFE_Modelo", 2, "2"},
        {"edt_nome_impressora_NFE", "HP d'escritorio", "path", "NFe_Impressora_Padrao_Nome", "HP d'escritorio",
         "HP d'escritorio"},
        {"cbpreview_danfe", true, "path", "NFe_DANFE_Mostrar_preview", true, "true"},
        {"edtlogo_NFE", "/img/l.bmp", "path", "NFe_Pasta_Logo", "/IMG/L.BMP", "/IMG/L.BMP"},
        {"edtmarca_agua_NFE", "/img/m.bmp", "path", "NFe_Pasta_Marca_Agua", "/IMG/M.BMP", "/IMG/M.BMP"},
        {"edtnumero_nfe", "1500", "sistema", "numero_nfe", 1500, "1500"},
        {"edtpastacontabil", "/contab", "path", "CONTAB_Pasta_Arquivos", "/contab", "/contab"},
        {"edtserienfe", "", "confignf", "NFE_Serie", 1, "1"},
        {"edtmodelo_nfe_romaneio", "", "confignf", "Codigo_modelo_NFe_romaneio", QVariant(), ""},
        {"edtmodelo_nfe_romaneio_ret", modelo, "confignf", "Codigo_modelo_NFe_romaneio_Retorno", modelo, modelo},
        {"edtmargemesquerda", "4,5", "path", "NFE_Margem_Esquerda", 4.5, "4,5"},
        {"edtmargemdireita", "0", "path", "NFE_Margem_Direita", 3.5, "3,5"},
        {"cbemail", true, "path", "NFe_Enviar_Email_Automatico", true, "true"},
        {"cbdespesasdistribuidas", true, "confignf", "NFe_Nao_Distribuir_DESP_FRETE", true, "true"},
        {"edtresptec_cnpj", "11.222.333/0001-81", "confignf", "RespTec_CNPJ", "11.222.333/0001-81",
         "11.222.333/0001-81"},
        {"edtresptec_contato", "Suporte D'Avila", "confignf", "RespTec_Contato", "Suporte D'Avila", "Suporte D'Avila"},
        {"edtresptec_email", "fiscal@exemplo.com.br", "confignf", "RespTec_Email", "fiscal@exemplo.com.br",
         "fiscal@exemplo.com.br"},
        {"edtresptec_fone", "(51) 3333-4444", "confignf", "RespTec_Fone", "(51) 3333-4444", "(51) 3333-4444"},
        {"edtresptec_idcsrt", "1", "confignf", "RespTec_idCSRT", 1, "1"},
        {"edtresptec_csrt", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "confignf", "RespTec_CSRT",
         "segredo:G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"},
    };
    conferir("tsnfe", linhas, [](SettingsPage& p) { p.Carregar(); });
    // Nobody types this field. The description must come from the lookup of the stored code when
    // the new window loads the tab.
    EXPECT_EQ(controle<QLineEdit>("edtdesc_modelo_nfe_romaneio_ret")->text(), QStringLiteral("VENDA FORA"));
    EXPECT_EQ(controle<QLineEdit>("edtresptec_csrt")->echoMode(), QLineEdit::Password);
    // Looks at the raw column once more: even a recognisable piece of the code must not be
    // readable there.
    EXPECT_FALSE(guardado("confignf", "RespTec_CSRT").toString().contains(QStringLiteral("G8063VRT")));
}

// The technical responsible goes into every note as stored: a CNPJ without
// what the note's group needs, or half a CSRT, is refused and nothing of the
// tab is written; no CNPJ leaves the group out and saves.
TEST_P(SettingsTables, TechnicalResponsibleWholeOrNothing)
{
    // Each refused row spoils one thing and keeps the rest valid, so the message names the rule
    // being tested. For 11222333/0001 the check digits come from remainders 3 and 10 modulo 11,
    // giving 8 and 1; "-82" therefore fails. The CPF has correct digits of its own and must still
    // be refused, and a contact of one blank counts as empty.
    const struct {
        const char* caso;
        const char* cnpj;
        const char* contato;
        const char* email;
        const char* fone;
        const char* id;
        const char* csrt;
        const char* mensagem; // empty: saved
    } casos[] = {
        {"check figure wrong", "11.222.333/0001-82", "SUPORTE", "a@b.com", "5133334444", "", "",
         "CNPJ do responsável técnico inválido !"},
        {"a CPF", "529.982.247-25", "SUPORTE", "a@b.com", "5133334444", "", "",
         "CNPJ do responsável técnico inválido !"},
        {"no contact", "11222333000181", " ", "a@b.com", "5133334444", "", "",
         "Informe o contato do responsável técnico !"},
        {"no e-mail", "11222333000181", "SUPORTE", "suporte", "5133334444", "", "",
         "E-mail do responsável técnico inválido !"},
        {"phone without area code", "11222333000181", "SUPORTE", "a@b.com", "3333", "", "",
         "Telefone do responsável técnico inválido (DDD e número) !"},
        {"id without code", "11222333000181", "SUPORTE", "a@b.com", "5133334444", "1", "",
         "Informe o identificador e o CSRT juntos, ou nenhum dos dois !"},
        {"code without id", "11222333000181", "SUPORTE", "a@b.com", "5133334444", "", "ABC123",
         "Informe o identificador e o CSRT juntos, ou nenhum dos dois !"},
        {"no CNPJ: no group", "", "", "", "", "", "", ""},
        {"whole without CSRT", "11222333000181", "SUPORTE", "a@b.com", "(51) 3333-4444", "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears what an earlier case may have saved. The last check expects an empty column after
        // a refusal, which would mean nothing if the column could still hold an older CNPJ.
        setConfignf("RespTec_CNPJ", QVariant());
        novaJanela();
        auto& p = static_cast<PaginaNFe&>(pagina("tsnfe"));
        p.Carregar();
        p.edtresptec_cnpj->setText(QString::fromUtf8(c.cnpj));
        p.edtresptec_contato->setText(QString::fromUtf8(c.contato));
        p.edtresptec_email->setText(QString::fromUtf8(c.email));
        p.edtresptec_fone->setText(QString::fromUtf8(c.fone));
        p.edtresptec_idcsrt->setText(QString::fromUtf8(c.id));
        p.edtresptec_csrt->setText(QString::fromUtf8(c.csrt));
        // The case's own name serves as a witness in an unrelated field of the tab. It differs in
        // each case, so finding it in the column proves that this save wrote it and not an earlier
        // one.
        p.edt_nome_impressora_NFE->setText(QString::fromUtf8(c.caso));
        // Opened after the load, so the list holds just what the save says. Joined with "|", two
        // messages could not pass for the single one expected.
        DialogResponderScope dialogos;
        const bool gravou = p.Salvar();
        EXPECT_EQ(messages(dialogos).join(u'|'), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(gravou, *c.mensagem == 0);
        // The printer name lives in the local database and the CNPJ in the shop's, so these two
        // checks together show that a refusal leaves both untouched and a success writes both.
        EXPECT_EQ(guardado("path", "NFe_Impressora_Padrao_Nome").toString() == QString::fromUtf8(c.caso), gravou);
        // The CNPJ is stored as typed: the digits "11222333000181" are not put into the punctuated
        // form.
        EXPECT_EQ(guardado("confignf", "RespTec_CNPJ").toString(), gravou ? QString::fromUtf8(c.cnpj) : QString());
    }
}

// The numbers that must be whole numbers stop the save, and nothing of the
// tab is written.
TEST_P(SettingsTables, NonIntegerNumbersWriteNothing)
{
    // The second field pairs the bad number with a harmless text, so that a save which stops
    // halfway would be noticed. For edtserienfce that text goes to the local database while the
    // series goes to the shop's.
    const struct {
        const char* aba;
        const char* campo;
        const char* outro; // a text of the same tab that must stay unsaved
    } casos[] = {
        {"tsnfe", "edtnumero_nfe", "edt_nome_impressora_NFE"},
        {"tsnfce", "edtnrnfce", "edtncm"},
        {"tsnfce", "edtserienfce", "edtpastalogo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        novaJanela();
        pagina(c.aba).Carregar();
        // setText puts the letter in directly; what is tested is the check made on saving and not
        // a filter on the keys.
        controle<QLineEdit>(c.campo)->setText(QStringLiteral("12a"));
        controle<QLineEdit>(c.outro)->setText(QStringLiteral("NAO GRAVAR"));
        DialogResponderScope dialogos;
        EXPECT_FALSE(pagina(c.aba).Salvar());
        // Fatal on purpose, since the next line reads the first dialog and would index an empty
        // list.
        ASSERT_EQ(dialogos.seen().size(), 1u);
        EXPECT_TRUE(dialogos.seen()[0].texts.value(0).contains(QString::fromUtf8("não é um número inteiro")));
        // The refused text is still in the old window's field. Only a new one shows what the
        // columns really hold.
        novaJanela();
        pagina(c.aba).Carregar();
        EXPECT_NE(controle<QLineEdit>(c.outro)->text(), QStringLiteral("NAO GRAVAR"));
    }
}

TEST_P(SettingsTables, SpecialValues)
{
    // "5.5" typed in "PIS %": the point becomes a comma, the field shows money
    // text after leaving a field, and the number is stored.
    auto& nfce = static_cast<PaginaNFCe&>(pagina("tsnfce"));
    nfce.Carregar();
    nfce.edtpis_aliquota->clear();
    // Typed key by key because the point is turned into a comma as the key arrives. The field is
    // cleared first so the result is exactly "5,5".
    QTest::keyClicks(nfce.edtpis_aliquota, QStringLiteral("5.5"));
    EXPECT_EQ(nfce.edtpis_aliquota->text(), QStringLiteral("5,5"));
    // Called directly in place of moving the focus out of the field, so the check needs no active
    // window.
    nfce.FormatarPercentuais();
    EXPECT_EQ(nfce.edtpis_aliquota->text(), QStringLiteral("5,50"));
    ASSERT_TRUE(nfce.Salvar());
    EXPECT_DOUBLE_EQ(guardado("confignf", "PIS_Aliquota").toDouble(), 5.5);
    EXPECT_EQ(nfce.edtserienfce->text(), QStringLiteral("1")); // empty series shown as 1 too

    // The accountant's folder is one column for both tabs.
    auto& nfe = static_cast<PaginaNFe&>(pagina("tsnfe"));
    nfe.Carregar();
    // Written through the NF-e tab and read through the NFC-e tab. The latter was loaded before
    // this save, so it has to be loaded again to see the new folder.
    nfe.edtpastacontabil->setText(QStringLiteral("/contabilidade/nova"));
    ASSERT_TRUE(nfe.Salvar());
    nfce.Carregar();
    EXPECT_EQ(nfce.edtpastacontabil_nfce->text(), QStringLiteral("/contabilidade/nova"));
    EXPECT_EQ(nfe.edtmargemesquerda->text(), QStringLiteral("3,5")); // empty margin

    // An unselected regime is stored as 0.
    auto& emitente = static_cast<PaginaEmitente&>(pagina("tsemitente"));
    emitente.CarregarEmitente();
    // Index -1 is Qt's "nothing selected". The save must turn it into 0, and the box itself must
    // then show item 0 without a reload.
    emitente.cbmodalidade->setCurrentIndex(-1);
    ASSERT_TRUE(emitente.Salvar());
    EXPECT_EQ(guardado("confignf", "modalidade").toInt(), 0);
    EXPECT_EQ(emitente.cbmodalidade->currentIndex(), 0);
}

TEST_P(SettingsTables, ModelCodeEnterOpensThePickerWhenEmpty)
{
    dm().dbdados.Exec("insert into operacao (descricao) values (?)", {QStringLiteral("DEVOLUCAO")});
    // Used both as the picker's answer and as typed text, so the picked and the typed route are
    // seen to end in the same code and description.
    const int codigo = dm().dbdados.SelectValue("select max(codigo) from operacao").toInt();
    auto& nfe = static_cast<PaginaNFe&>(pagina("tsnfe"));
    nfe.Carregar();
    std::optional<int> escolha;
    int aberturas = 0;
    // The lambda reads the two locals by reference, so a case changes the operator's answer by
    // assigning to them, with no need to install the picker again.
    SettingsPickers::InstalarSeletorOperacao([&] {
        ++aberturas;
        return escolha;
    });
    // The picker opens only for an empty field. Cancelling it leaves nothing to look up and gives
    // the same "not found" message as an unknown code. With 999 typed, the picker stays closed,
    // the code remains in the field and the description stays empty.
    const struct {
        const char* nome;
        QString digitado;
        std::optional<int> escolha;
        int aberturas;
        QString codigo;
        QString descricao;
        QString mensagem;
    } casos[] = {
        {"empty, picker cancelled", "", std::nullopt, 1, "", "", "O ítem solicitado não foi encontrado !!!"},
        {"empty, model picked", "", codigo, 1, QString::number(codigo), "DEVOLUCAO", ""},
        {"typed, found", QString::number(codigo), std::nullopt, 0, QString::number(codigo), "DEVOLUCAO", ""},
        {"typed, unknown", "999", std::nullopt, 0, "999", "", "O ítem solicitado não foi encontrado !!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        aberturas = 0;
        escolha = c.escolha;
        nfe.edtmodelo_nfe_romaneio->setText(c.digitado);
        // Two cases in a row expect the same description; clearing it makes sure the second one is
        // looked up and not left over.
        nfe.edtdesc_modelo_nfe_romaneio->clear();
        DialogResponderScope dialogos;
        QTest::keyClick(nfe.edtmodelo_nfe_romaneio, Qt::Key_Return);
        EXPECT_EQ(aberturas, c.aberturas);
        EXPECT_EQ(nfe.edtmodelo_nfe_romaneio->text(), c.codigo);
        EXPECT_EQ(nfe.edtdesc_modelo_nfe_romaneio->text(), c.descricao);
        EXPECT_EQ(messages(dialogos).join(u'|'), QString::fromUtf8(c.mensagem.toUtf8()));
    }
}

TEST_P(SettingsTables, IssuerRegistrationKeepsTheCodeOnAFailureAnswer)
{
    FakeMakerServices fake;
    // The host is global to the process and points at the fake server while this test runs; the
    // last line of the test sets it back to empty. The port is read from the local settings, so
    // both must be in place before the first save.
    DefineHost_qvd_ws(QString::fromStdString(fake.host()));
    setPath("SERVICOS_Porta_XML", fake.xmlPort());
    // A starting code that differs from the server's 4321, so the first case shows a real change.
    setSistema("codigo", 77);
    auto& emitente = static_cast<PaginaEmitente&>(pagina("tsemitente"));
    emitente.CarregarEmitente();
    emitente.edtrazao->setText(QStringLiteral("LOJA DO ZE"));
    // The order matters. The first case replaces 77 by 4321, and the next two must leave that 4321
    // alone: a failure must not store the code in its answer or a filler such as 99999, and
    // "12;drop" must be rejected whole and not cut down to 12.
    const struct {
        const char* nome;
        std::string resposta; // empty: the fake's own OK answer with codigoParceiro
        int codigo;
    } casos[] = {
        {"ok", "", 4321},
        {"failure answer 99999", "<qvd><resp><status>FALHA</status><codigo>1</codigo></resp></qvd>", 4321},
        {"ok but not a number", "<qvd><resp><status>OK</status><codigo>12;drop</codigo></resp></qvd>", 4321},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.resposta.empty())
            fake.enqueue(FakeMakerServices::Service::Xml, FakeMakerServices::ok(c.resposta));
        // The save succeeds in all three cases: a registration the server turns down does not keep
        // the issuer's data from being saved.
        ASSERT_TRUE(emitente.Salvar());
        EXPECT_EQ(guardado("sistema", "codigo").toInt(), c.codigo);
    }
    const auto pedidos = fake.requests(FakeMakerServices::Service::Xml);
    // Guards the index below. Just the first request is examined, the one sent while the shop
    // still had code 77.
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos[0].tag("tpreq"), "CADPART");
    EXPECT_EQ(pedidos[0].tag("xNome"), "LOJA DO ZE");
    DefineHost_qvd_ws(QString());
}

TEST_P(SettingsTables, CitySearch)
{
    // Two of the cities begin with SALVADOR, so that search is ambiguous, while the other three
    // can be found by a single match.
    for (auto [id, uf, cidade] : {std::tuple{"3550308", "SP", "SAO PAULO"},
                                  {"3304557", "RJ", "RIO DE JANEIRO"},
                                  {"3106200", "MG", "BELO HORIZONTE"},
                                  {"2927408", "BA", "SALVADOR"},
                                  {"1200401", "AC", "SALVADOR DO SUL"}})
        dm().dbdados.Exec("insert into cidades (id,uf,cidade) values (?,?,?)", {id, uf, cidade});
    auto& emitente = static_cast<PaginaEmitente&>(pagina("tsemitente"));
    int aberturas = 0;
    // Stands in for the operator's choice. The picker gets the data set of matches and answers by
    // moving its cursor, here to the row of BA; the result tells whether something was chosen.
    SettingsPickers::InstalarSeletorMunicipio([&](DataSet& t, const QString&) {
        ++aberturas;
        return t.Locate(QStringLiteral("uf"), QStringLiteral("BA"));
    });
    // "são paulo" shows that accents and case are ignored, and "Rio de" that the beginning of a
    // name is enough. One match fills the fields without asking, two open the picker, and none
    // keeps the typed text with a message.
    const struct {
        const char* digitado;
        int aberturas;
        const char* cidade;
        const char* uf;
        const char* mensagem;
    } casos[] = {
        {"são paulo", 0, "SAO PAULO", "SP", ""},
        {"Rio de", 0, "RIO DE JANEIRO", "RJ", ""},
        {"salvador", 1, "SALVADOR", "BA", ""},
        {"Gotham", 0, "Gotham", "", "A cidade informada é inválida !"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        aberturas = 0;
        emitente.edtcidade->setText(QString::fromUtf8(c.digitado));
        // The state must come from the search, so what the previous case left is removed. For
        // "Gotham" it then has to stay empty.
        emitente.edtuf->clear();
        DialogResponderScope dialogos;
        QTest::keyClick(emitente.edtcidade, Qt::Key_Return);
        EXPECT_EQ(aberturas, c.aberturas);
        EXPECT_EQ(emitente.edtcidade->text(), QString::fromUtf8(c.cidade));
        EXPECT_EQ(emitente.edtuf->text(), QString::fromUtf8(c.uf));
        EXPECT_EQ(messages(dialogos).join(u'|'), QString::fromUtf8(c.mensagem));
    }
}

TEST_P(SettingsTables, QuotesAreNotTypedInTheIssuerFields)
{
    auto& emitente = static_cast<PaginaEmitente&>(pagina("tsemitente"));
    // Real key events are needed, as the quotes are dropped while typing. From the five keys D ' O
    // " R the field must keep "DOR", so both kinds of quote are left out and the letters around
    // them are not.
    for (QLineEdit* e : {emitente.edtfantasia, emitente.edtrazao, emitente.edtendereco, emitente.edtsenha}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("D'O\"R"));
        EXPECT_EQ(e->text(), QStringLiteral("DOR")) << e->objectName().toStdString();
    }
}

// A secret kept under a shop key this workstation lacks: empty, a notice, and
// kept as stored unless typed again.
TEST_P(SettingsTables, UnreadableSharedSecretIsKept)
{
    // Encrypted before the key file is removed on the next line. In the other order there would be
    // no text made with the lost key.
    const QString outraLoja = SecretStore::protect(QStringLiteral("senha-antiga"), SecretKey::Shop);
    QFile::remove(SecretStore::keyFile(SecretKey::Shop));
    setConfignf("senha", outraLoja);
    auto& emitente = static_cast<PaginaEmitente&>(pagina("tsemitente"));
    emitente.CarregarEmitente();
    EXPECT_TRUE(emitente.edtsenha->text().isEmpty());
    // isHidden asks whether the label itself was hidden. isVisible would be false here in any
    // case, because this window is never shown.
    EXPECT_FALSE(emitente.lbaviso_segredo->isHidden());
    ASSERT_TRUE(emitente.Salvar());
    // The empty field must not be taken for an erased password. The comparison is with the exact
    // stored text, so even encrypting it again would be noticed.
    EXPECT_EQ(guardado("confignf", "senha").toString(), outraLoja);
    emitente.edtsenha->setText(QStringLiteral("nova"));
    ASSERT_TRUE(emitente.Salvar());
    // Typing a new password does replace the unreadable one, and the result can be read on this
    // workstation although the old key file is gone.
    EXPECT_EQ(SecretStore::reveal(guardado("confignf", "senha").toString()), QStringLiteral("nova"));
}

TEST_P(SettingsTables, NavigationAfterEachSave)
{
    // Given as separate steps and not as one walk, so a break in the middle of the chain does not
    // hide the steps after it. Both tscameratef and tspinpad lead to tsdiversas.
    const struct {
        const char* aba;
        const char* depois; // the page shown next (a top tab shows its first page); empty: the window closes
    } casos[] = {
        {"tsemitente", "tsnfce"},          {"tsnfce", "tsnfe"},         {"tsnfe", "tsimpressoes"},
        {"tsimpressoes", "tsbalanca"},     {"tsbalanca", "tsinternet"}, {"tsinternet", "tscameratef"},
        {"tscameratef", "tsdiversas"},     {"tspinpad", "tsdiversas"},  {"tsdiversas", "tscomandas"},
        {"tscomandas", "tsparcelamentos"}, {"tsbancodados", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aba);
        novaJanela();
        Tfrmconfigdados& f = janela();
        // A child widget counts as visible only when its window is shown, and the visibility check
        // below depends on it.
        f.show();
        ASSERT_TRUE(f.MostrarAba(QString::fromLatin1(c.aba)));
        EXPECT_EQ(f.AbaAtual(), QString::fromLatin1(c.aba));
        // Called without saving: this tests just the step after a save, so the tabs need no valid
        // data.
        f.DepoisDeSalvar(QString::fromLatin1(c.aba));
        if (*c.depois == 0) {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_FALSE(f.isVisible());
            continue;
        }
        EXPECT_EQ(f.AbaAtual(), QString::fromLatin1(c.depois));
        // AbaAtual is the window's own account. isVisible also needs every parent to be visible,
        // so it confirms that a page inside a top tab is truly the one on screen.
        EXPECT_TRUE(f.findChild<QWidget*>(QString::fromLatin1(c.depois))->isVisible());
    }
    // The real saves of this issue's tabs lead where the chain says.
    novaJanela();
    Tfrmconfigdados& f = janela();
    f.show();
    f.MostrarAba(QStringLiteral("tsnfce"));
    // Here the button is pressed, so the whole path from save to next tab is used. The second
    // click relies on the first having moved to tsnfe.
    QTest::mouseClick(pagina("tsnfce").btsalvar, Qt::LeftButton);
    EXPECT_EQ(f.AbaAtual(), QStringLiteral("tsnfe"));
    QTest::mouseClick(pagina("tsnfe").btsalvar, Qt::LeftButton);
    EXPECT_EQ(f.AbaAtual(), QStringLiteral("tsimpressoes"));
}

TEST_P(SettingsTables, ActivationOnceAndEscapeWritesNothing)
{
    setSistema("fantasia", QStringLiteral("LOJA"));
    Tfrmconfigdados& f = janela();
    // Called by hand, so the number of activations does not depend on the window system.
    f.FormActivate();
    EXPECT_EQ(camposEtiqueta_, 1);
    auto* fantasia = controle<QLineEdit>("edtfantasia");
    EXPECT_EQ(fantasia->text(), QStringLiteral("LOJA"));
    fantasia->setText(QStringLiteral("DIGITADO"));
    // A second activation that loaded the tab again would wipe out what the operator was typing.
    // The counter must stay at 1 for the same reason: the first activation's work is done once.
    f.FormActivate(); // a dialog closed over the window
    EXPECT_EQ(camposEtiqueta_, 1);
    EXPECT_EQ(fantasia->text(), QStringLiteral("DIGITADO"));

    // ESC in a field of each tab closes the window without writing.
    for (const char* campo : {"edtfantasia", "edtobs1", "edtnumero_nfe", "edtdados"}) {
        SCOPED_TRACE(campo);
        // Destroys the window that f and fantasia refer to, so neither may be used from here on.
        novaJanela();
        Tfrmconfigdados& g = janela();
        g.show();
        auto* e = controle<QLineEdit>(campo);
        // The tab is found by climbing from the field to its page, which keeps the list above free
        // of tab names. The field must be on the visible tab to get the key as an operator's
        // would.
        g.MostrarAba(abaDe(e));
        e->setText(QStringLiteral("NAO GRAVAR"));
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(g.result(), QDialog::Rejected);
        // This is the check that proves the window closed: Rejected is also the result of a dialog
        // that has not been closed yet.
        EXPECT_FALSE(g.isVisible());
    }
    EXPECT_EQ(guardado("sistema", "fantasia").toString(), QStringLiteral("LOJA"));
    EXPECT_TRUE(guardado("confignf", "obs1").toString().isEmpty());
}

// A tab built elsewhere plugs in by its name; the first activation loads the
// three boxes of "Diversas" that its own show does not.
TEST_P(SettingsTables, PluggedInPageAndTheFirstActivationsBoxes)
{
    // A tab another subsystem builds is plugged into its slot, and leaves it
    // empty again when taken out.
    Tfrmconfigdados::InstalarPagina(QStringLiteral("tsetiquetas"), [](Tfrmconfigdados& f) {
        return new SettingsPage(f, QStringLiteral("tsetiquetas"));
    });
    EXPECT_NE(janela().Pagina(QStringLiteral("tsetiquetas")), nullptr);
    // An empty function takes the page out again. The open window keeps the one it has, hence the
    // new window before the next check; leaving the registration in place would carry it into
    // other tests.
    Tfrmconfigdados::InstalarPagina(QStringLiteral("tsetiquetas"), {});
    novaJanela();
    EXPECT_EQ(janela().Pagina(QStringLiteral("tsetiquetas")), nullptr);
    // The three boxes of "Diversas" come from the first activation.
    setSistema("PEDIR_SENHA", true);
    // One box is set the other way from its neighbours, so three boxes that were all ticked or all
    // left alone could not pass. The window already exists at this point, so the values can only
    // come from the activation below.
    setSistema("PRODUTOS_Alterar_Qtde_Manual", false);
    setPath("apresentar_Tela_Fim_Venda", true);
    janela().FormActivate();
    EXPECT_TRUE(controle<QCheckBox>("cbsenha")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>("cbalterarestoque")->isChecked());
    EXPECT_TRUE(controle<QCheckBox>("cbtroco")->isChecked());
}

TEST_P(SettingsTables, OpeningNeedsRight800)
{
    setSistema("PEDIR_SENHA", true);
    state_.login = TLogin{9, "SEM DIREITO", true, 0, QString(), false};
    // Records the dialogs by name as well as by message, which lets the test state that the
    // settings window never appeared.
    DialogResponderScope dialogos;
    // Opens its own window through the same entry the program uses, and not the one janela() would
    // make, since the check of the right takes place there.
    Tfrmconfigdados::Abrir();
    const QStringList nomes = dialogos.names();
    EXPECT_FALSE(nomes.contains(QStringLiteral("Tfrmconfigdados")));
    EXPECT_TRUE(messages(dialogos).contains(QString::fromUtf8("Usuário não autorizado a efetuar a operação (800) !")));
    // Exactly one beep: a refusal sounds, and does not sound twice.
    EXPECT_EQ(std::count(sound_.played().begin(), sound_.played().end(), "beep"), 1);
}

// The window and its transmission dialog fit the checkout's 1366 x 768
// screen whatever tab is shown: the tallest and widest tab decides.
TEST_P(SettingsTables, TheWindowFitsTheScreen)
{
    EXPECT_TRUE(qvtest::CabeNaTela(janela()));
    Tfrmconfignf transmissao;
    EXPECT_TRUE(qvtest::CabeNaTela(transmissao));
}

// gtest expands the parameters when the run starts, so the screenshot test further down belongs to
// this instantiation although it is defined later.
QV_INSTANTIATE_BOTH_ENGINES(SettingsTables);

// The settings with the fiscal data module, whose components read the list.
class SettingsServicesList : public SettingsFiscalEngines {};

// The services list in force is shown with its date; a newer one installs
// from a file (no new build) when it serves the shop's state, and a file
// that does not is refused with the reason, leaving the list in force.
TEST_P(SettingsServicesList, InstallsFromAFileAndShowsItsDate)
{
    // The state decides which services a list must offer, so it is set before the page loads and
    // before a file is tried.
    setSistema("uf", QStringLiteral("SP"));
    const QString instalada = ProgramFolder::file(QStringLiteral("QvNFeServicos.ini"));
    // Both components get the path of a file that does not exist yet. The page therefore starts
    // with the built-in list, and a file appearing at that path later shows that an installation
    // took place.
    for (qvfiscal::TQvNFe* c : {&dmfiscal().nfce(), &dmfiscal().nfe()})
        c->Configuracoes().Arquivos().SetIniServicos(instalada.toStdString());
    auto& nfce = static_cast<PaginaNFCe&>(pagina("tsnfce"));
    nfce.Carregar();
    // The expected date is taken from the built-in list itself, so replacing that list by a newer
    // one does not break this test.
    const QDate data = QDate::fromString(
        QString::fromStdString(qvfiscal::DataDaListaDeServicos(qvfiscal::TextoServicosNFeEmbutido())), Qt::ISODate);
    ASSERT_TRUE(data.isValid());
    EXPECT_EQ(nfce.lblistaservicos->text(), QStringLiteral("Lista de serviços da SEFAZ de %1 (a do programa)")
                                                .arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
    // The consultation address of the chosen QR-code version, SP homologation.
    EXPECT_EQ(nfce.lbconsultanfce->text(),
              QStringLiteral("Consulta: https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"));

    std::string texto = qvfiscal::TextoServicosNFeEmbutido();
    // The 15 characters are "Data=" plus a ten-character ISO date, so the new text fits exactly
    // over the old one and the rest of the list stays as it was.
    texto.replace(texto.find("Data="), 15, "Data=2027-01-05");
    const QString nova = ProgramFolder::file(QStringLiteral("nova.ini"));
    qvtest::writeFile(nova.toStdString(), texto);
    // Starts from the list already given the new date, so the SP address is the sole difference
    // between the refused file and the accepted one.
    std::string semSP = texto;
    const std::string sp = "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx";
    // replace throws when given npos; stopping here reports a changed built-in address plainly.
    ASSERT_NE(semSP.find(sp), std::string::npos);
    semSP.replace(semSP.find(sp), sp.size(), "https://servico-nao-instalado.invalid/x");
    const QString ruim = ProgramFolder::file(QStringLiteral("ruim.ini"));
    qvtest::writeFile(ruim.toStdString(), semSP);
    {
        DialogResponderScope dialogos;
        // The bad file goes first. After a successful installation the file would exist anyway,
        // and the check that nothing was written would prove nothing.
        EXPECT_FALSE(nfce.InstalarLista(ruim));
        ASSERT_EQ(dialogos.seen().size(), 1u);
        // Only the start of the message is fixed: it must name the state, the section and the
        // service that failed. What follows may vary.
        EXPECT_TRUE(dialogos.seen()[0].texts.value(0).startsWith(
            QStringLiteral("O arquivo não é uma lista de serviços que atenda SP: NFCe_SP_H NfeAutorizacao: endereço de "
                           "marcador")))
            << dialogos.seen()[0].texts.value(0).toStdString();
        EXPECT_FALSE(QFile::exists(instalada));
    }
    DialogResponderScope dialogos;
    EXPECT_TRUE(nfce.InstalarLista(nova));
    EXPECT_TRUE(dialogos.seen().empty());
    // The date 2027-01-05 put into the file is shown as 05/01/2027, and the label now names the
    // program folder as the source, without the tab being loaded again.
    EXPECT_EQ(nfce.lblistaservicos->text(),
              QStringLiteral("Lista de serviços da SEFAZ de 05/01/2027 (instalada na pasta do programa)"));
    QFile arquivo(instalada);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Opened without text conversion, so this shows that the installed file is an exact copy of
    // the chosen one.
    EXPECT_EQ(arquivo.readAll().toStdString(), texto);
}

QV_INSTANTIATE_BOTH_ENGINES(SettingsServicesList);

// QV_SCREENSHOTS=<folder>: every tab of the settings window as an operator
// sees it, with a shop filled in (run under Xvfb with the xcb platform).
TEST_P(SettingsTables, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // The picture names are fixed, so running the second engine too would only write the same
    // files again.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    setSistema("fantasia", QStringLiteral("PADARIA PAO DOURADO"));
    setSistema("razao", QStringLiteral("PANIFICADORA PAO DOURADO LTDA"));
    setSistema("cnpj", QStringLiteral("12.345.678/0001-90"));
    setSistema("ie", QStringLiteral("110.042.490.114"));
    setSistema("endereco", QStringLiteral("RUA DAS FLORES"));
    setSistema("nro", QStringLiteral("120"));
    setSistema("bairro", QStringLiteral("CENTRO"));
    setSistema("cidade", QStringLiteral("SAO PAULO"));
    setSistema("uf", QStringLiteral("SP"));
    setSistema("cep", QStringLiteral("01001-000"));
    setSistema("telefone", QStringLiteral("(11) 3333-4444"));
    setSistema("email", QStringLiteral("contato@paodourado.com.br"));
    setSistema("numero_nfce", 1532);
    setSistema("numero_nfe", 88);
    // The shop's A1 certificate, of an authority the roots name.
    const TestCertificateAuthority ac("AC DA LOJA v5");
    const QString pfx = ProgramFolder::file(QStringLiteral("certificado-loja.pfx"));
    // As in the issuer test, the company number and the password agree with the columns filled in
    // here, so that the tab can open the certificate.
    writeFile(pfx.toStdString(),
              ac.issue(icpBrasilCompany("PANIFICADORA PAO DOURADO LTDA", "12345678000190")).pkcs12("segredo"));
    const QString raizes = ProgramFolder::file(QStringLiteral("raizes.pem"));
    writeFile(raizes.toStdString(), ac.certificate().certificatePem());
    qvfiscal::DefinirArquivoRaizesICPBrasil(raizes.toStdString());
    struct Volta {
        ~Volta() { qvfiscal::DefinirArquivoRaizesICPBrasil({}); }
    } volta;
    setConfignf("serie", pfx);
    // Written past the page, so the test has to encrypt these two itself in the form the save
    // would leave.
    setConfignf("senha", SecretStore::protect(QStringLiteral("segredo"), SecretKey::Shop));
    setConfignf("nfce_token", SecretStore::protect(QStringLiteral("A1B2C3D4E5F6"), SecretKey::Shop));
    setConfignf("nfce_id_token", QStringLiteral("000001"));
    setConfignf("obs1", QStringLiteral("OBRIGADO PELA PREFERENCIA"));
    setConfignf("NCM_Padrao", QStringLiteral("21069090"));
    setConfignf("NFCE_Serie", 1);
    setConfignf("NFE_Serie", 1);
    // Columns hold the CFOP without its leading 5, so the tab shows this one as 5102.
    setConfignf("NFCe_CFOP_Sem_ST", QStringLiteral("102"));
    setConfignf("NFCe_CSOSN_Sem_ST", QStringLiteral("102"));
    setConfignf("NFCe_CFOP_Com_ST", QStringLiteral("405"));
    setConfignf("NFCe_CSOSN_Com_ST", QStringLiteral("500"));
    setConfignf("PIS_COFINS_CST", QStringLiteral("49"));
    setConfignf("NFCE_Motivo_Cancelamento", QStringLiteral("ERRO DE DIGITACAO NA VENDA"));
    setPath("dados", QString::fromStdString(databases().folder().str()));
    setPath("BACKUP_Automatico", true);
    setPath("NFE_Margem_Esquerda", 3.5);
    setPath("NFE_Margem_Direita", 3.5);
    // Two operations, one outgoing and one return, so that the model tab has rows to list and one
    // to open for editing further down.
    dm().dbdados.Exec("insert into operacao (descricao,natureza_da_operacao,efeito_entrada_saida,"
                      "finalidade_da_emissao,produtos_cfop,produtos_csosn) values (?,?,0,0,'102','102')",
                      {QStringLiteral("VENDA DE MERCADORIA"), QStringLiteral("VENDA")});
    dm().dbdados.Exec("insert into operacao (descricao,natureza_da_operacao,efeito_entrada_saida,"
                      "finalidade_da_emissao,produtos_cfop,produtos_csosn) values (?,?,1,1,'202','900')",
                      {QStringLiteral("DEVOLUCAO DE CLIENTE"), QStringLiteral("DEVOLUCAO")});
    // The fiscal data module, whose list of services the NFC-e tab shows.
    Tdmfiscal fiscal;
    SetDmfiscal(&fiscal);
    struct Solta {
        ~Solta() { SetDmfiscal(nullptr); }
    } solta;
    fiscal.nfce().Configuracoes().Arquivos().SetIniServicos(
        ProgramFolder::file(QStringLiteral("QvNFeServicos.ini")).toStdString());
    Tfrmconfigdados& f = janela();
    f.resize(1200, 760);
    f.show();
    // Runs the first-activation loading by hand, so the pictures show the filled-in shop and not
    // empty controls.
    f.FormActivate();
    const struct {
        const char* aba;
        const char* arquivo;
    } abas[] = {
        {"tsemitente", "configuracoes-emitente.png"},
        {"tsnfce", "configuracoes-nfce.png"},
        {"tsnfe", "configuracoes-nfe.png"},
        {"tsmodelosnfe", "configuracoes-modelos-nfe.png"},
        {"tsbancodados", "configuracoes-banco-de-dados.png"},
    };
    for (const auto& a : abas) {
        f.MostrarAba(QString::fromLatin1(a.aba));
        // Lets the event loop run for 300 ms so that layout and painting finish before the picture
        // is taken.
        QTest::qWait(300);
        qvtest::SalvarTela(f, a.arquivo);
    }
    auto* modelos = qobject_cast<PaginaModelosNFe*>(f.Pagina(QStringLiteral("tsmodelosnfe")));
    f.MostrarAba(QStringLiteral("tsmodelosnfe"));
    // Puts the model tab into editing, which has a look of its own. It comes after the loop so
    // that the picture taken there shows the plain list.
    modelos->Alterar();
    QTest::qWait(300);
    qvtest::SalvarTela(f, "configuracoes-modelo-nfe-edicao.png");
    Tfrmconfignf d;
    d.show();
    QTest::qWait(300);
    qvtest::SalvarTela(d, "configuracoes-transmissao.png");
}
