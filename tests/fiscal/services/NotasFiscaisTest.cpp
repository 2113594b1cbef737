// The note collection: new notes, loading from files and texts, signing,
// validation, saving, the print links and the text forms.
#include "fiscal/base/QvException.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "tests/fiscal/services/CorreioGravado.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/fiscal/services/NotaTeste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

using namespace qvfiscal;
namespace fs = std::filesystem;

namespace {

// The section names carry the state and environment that the test component is set to. The two
// NFC-e addresses come back in the expected QR code and in urlChave, so a change here must be
// repeated in those tests.
const char* const kServicos = "[NFCe_SP_H]\r\n"
                              "URL-QRCode=https://nfce.sp.test/qrcode\r\n"
                              "URL-ConsultaNFCe=https://nfce.sp.test/consulta\r\n"
                              "[NFe_SP_H]\r\n"
                              "NfeAutorizacao_4.00=https://nfe.sp.test/autorizacao\r\n";

// GoogleTest builds a new fixture for each test, so configuration changed in one test does not
// reach the next. The default is an NFC-e component with a certificate and a CSC, which is what
// signing and the version 2 QR code need.
class NotasFiscaisTest : public ::testing::Test {
protected:
    NotasFiscaisTest() : comp(folder, kServicos)
    {
        // The component's own setup leaves a single unrelated schema in this folder; Validar needs
        // the real ones.
        qvtest::InstalaSchemaNFe(folder / "Schemas");
        comp.usarCertificadoDeTeste();
        auto& g = comp.nfe.Configuracoes().Geral();
        g.SetModeloDF(moNFCe);
        g.SetCSC("0123456789ABCDEF0123456789ABCDEF");
        g.SetIdCSC("1");
    }

    TNotasFiscais& notas() { return comp.nfe.NotasFiscais(); }
    // Tests hold on to earlier references while adding further notes, so Add must not move the
    // notes already in the collection. After Clear or Delete, a reference to a removed note must
    // not be used.
    NotaFiscal& novaNota(int numero = 42)
    {
        NotaFiscal& n = notas().Add();
        qvtest::PreencheNota(n.NFe(), numero);
        return n;
    }
    // Files under the save folder, by name.
    std::vector<std::string> arquivosSalvos() const
    {
        std::vector<std::string> nomes;
        // Without this test the directory iterator would throw when nothing has been saved; a
        // missing folder counts as an empty list.
        if (fs::exists(folder / "Docs"))
            for (const auto& e : fs::recursive_directory_iterator(folder / "Docs"))
                if (e.is_regular_file())
                    nomes.push_back(e.path().filename().string());
        // Directory iteration has no set order, and the tests compare whole lists.
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }

    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent comp;
};

// A print-out that records what it was asked to print; its PDF is a file
// in `pasta` when one is given.
class DANFEGravador : public TQvDFeDANFeReport {
public:
    std::vector<std::string> chamadas;
    fs::path pasta;
    void ImprimirDANFE(const TNFe* n) override { chamadas.push_back("DANFE " + nome(n)); }
    void ImprimirDANFEPDF(const TNFe* n) override
    {
        // The index is recorded so a test can see which position in the collection was asked for.
        chamadas.push_back("PDF " + nome(n) + " " + std::to_string(IndexImpressaoIndividual));
        if (!pasta.empty()) {
            const fs::path pdf = pasta / (nome(n) + ".pdf");
            qvtest::writeFile(pdf, "%PDF");
            // Tells the caller where the PDF is, which is how the mail test gets it attached.
            SetArquivoPDF(pdf.string());
        }
    }

private:
    // A null note stands for the whole collection.
    static std::string nome(const TNFe* n) { return n ? std::to_string(n->Ide.nNF) : "todas"; }
};

} // namespace

TEST_F(NotasFiscaisTest, ANewNoteCarriesTheConfiguredModelLayoutEnvironmentAndEmission)
{
    comp.nfe.Configuracoes().Geral().FormaEmissao = teOffLine;
    DANFEGravador danfe;
    // Set before the note is added, because Add copies the print type into tpImp.
    danfe.SetTipoDANFE(tiNFCe);
    comp.nfe.SetDANFE(&danfe);
    // Linking from the component also sets the print-out's link back to it, and unlinking at the
    // end of the test must clear that side too.
    EXPECT_EQ(danfe.QvNFe(), &comp.nfe);

    const TNFe& n = notas().Add().NFe();
    EXPECT_EQ(n.Ide.modelo, 65);
    EXPECT_EQ(n.infNFe.Versao, 4.0);
    EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n.Ide.tpEmis, teOffLine);
    EXPECT_EQ(n.Ide.tpImp, tiNFCe);
    // From here on the values are defaults of a new note and do not come from this test's
    // configuration.
    EXPECT_EQ(n.Ide.tpNF, tnSaida);
    EXPECT_EQ(n.Ide.indPag, ipVista);
    EXPECT_EQ(n.Ide.verProc, "QvNFe");
    EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");

    comp.nfe.SetDANFE(nullptr);
    EXPECT_EQ(danfe.QvNFe(), nullptr);
}

TEST_F(NotasFiscaisTest, OnlyAnNFeComponentOwnsACollection)
{
    // A plain TQvDFe has no note collection of its own, so the constructor must refuse it as
    // owner.
    TQvDFe outro;
    try {
        TNotasFiscais n(&outro);
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TQvNFe");
    }
}

TEST_F(NotasFiscaisTest, LoadsNotesFromTextsAndFilesOfEveryShape)
{
    // Two signed notes and their nfeProc documents.
    NotaFiscal& a = novaNota(41);
    NotaFiscal& b = novaNota(42);
    a.Assinar();
    b.Assinar();
    // Keys and signed texts are copied out here because Clear, further down, destroys both notes.
    const std::string chaveA = a.NumID(), chaveB = b.NumID();
    const std::string procA =
        qvtest::NfeProcDeTeste(a.XMLAssinado(), qvtest::ProtNFeDeTeste(chaveA, 100, "135260000000001"));
    const std::string procB = qvtest::NfeProcDeTeste(
        b.XMLAssinado(), qvtest::ProtNFeDeTeste(chaveB, 302, "135260000000002", "", "Uso Denegado"));
    const std::string nfeA = a.XMLAssinado();
    notas().Clear();

    struct Caso {
        const char* nome;
        std::string texto;
        std::vector<std::string> chaves;
        std::vector<int> cStat;
    };
    // The UTF-8 byte order mark, which may come before the text with no declaration after it.
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<Caso> casos = {
        {"two nfeProc back to back", procA + procB, {chaveA, chaveB}, {100, 302}},
        {"mark and no declaration", bom + procA, {chaveA}, {100}},
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + procB, {chaveB}, {302}},
        {"bare signed NFe", nfeA, {chaveA}, {0}},
        {"no note at all", "<retConsSitNFe><cStat>217</cStat></retConsSitNFe>", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each text is loaded both from memory and from a file, and the two roads must differ in
        // NomeArq alone.
        for (const bool arquivo : {false, true}) {
            notas().Clear();
            const fs::path caminho = folder / "entrada.xml";
            qvtest::writeFile(caminho, c.texto);
            const bool ok = arquivo ? notas().LoadFromFile(caminho.string()) : notas().LoadFromString(c.texto);
            // With the collection just cleared, the result is true exactly when the text brought a
            // note.
            EXPECT_EQ(ok, !c.chaves.empty());
            ASSERT_EQ(notas().Count(), static_cast<int>(c.chaves.size()));
            for (int i = 0; i < notas().Count(); ++i) {
                EXPECT_EQ(notas()[i].NumID(), c.chaves[static_cast<size_t>(i)]);
                EXPECT_EQ(notas()[i].cStat(), c.cStat[static_cast<size_t>(i)]);
                // A protocol is kept whatever its status, but of these statuses only 100 confirms
                // the note: 302 is recorded and stays unconfirmed, and a bare NFe has status 0.
                EXPECT_EQ(notas()[i].Confirmada(), c.cStat[static_cast<size_t>(i)] == 100);
                EXPECT_EQ(notas()[i].NomeArq(), arquivo ? caminho.string() : "");
                EXPECT_FALSE(notas()[i].XMLAssinado().empty()) << "loaded signed";
                EXPECT_EQ(notas()[i].NFe().signature.DigestValue.empty(), false);
            }
        }
    }

    // A text that is not a note adds nothing and leaves what was loaded.
    notas().Clear();
    ASSERT_TRUE(notas().LoadFromString(procA));
    // True here although nothing was added: a note was already loaded. The result therefore does
    // not show that this text brought one; Count does.
    EXPECT_TRUE(notas().LoadFromString("<outro/>"));
    // The infNFe element is never closed, so the parser throws, and the note loaded before must
    // survive it.
    EXPECT_THROW(notas().LoadFromString("<NFe><infNFe versao=\"4.00\"></NFe>"), EQvException);
    EXPECT_EQ(notas().Count(), 1);
}

TEST_F(NotasFiscaisTest, SigningFillsTheSignatureAndAnNFCeGetsItsQRCode)
{
    NotaFiscal& n = novaNota();
    n.Assinar();
    const TNFe& nfe = n.NFe();
    EXPECT_EQ(nfe.signature.URI, "#" + nfe.infNFe.ID);
    EXPECT_FALSE(nfe.signature.DigestValue.empty());
    EXPECT_FALSE(nfe.signature.X509Certificate.empty());
    // After the key come the QR code version 2, environment 2 (homologation) and the CSC
    // identifier 1. The comparison with position 0 makes this a test of the beginning alone, since
    // the hash that follows is not checked.
    EXPECT_EQ(nfe.infNFeSupl.qrCode.rfind("https://nfce.sp.test/qrcode?p=" + n.NumID() + "|2|2|1|", 0), 0u)
        << nfe.infNFeSupl.qrCode;
    EXPECT_EQ(nfe.infNFeSupl.urlChave, "https://nfce.sp.test/consulta");
    // The supplement comes after infNFe and the signature still holds.
    const std::string& xml = n.XMLAssinado();
    EXPECT_EQ(xml, n.XMLOriginal());
    // The signature's reference points at infNFe, so the supplement can sit between it and the
    // signature without changing the digest.
    EXPECT_LT(xml.find("</infNFe><infNFeSupl>"), xml.find("<Signature"));
    EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();
    EXPECT_NO_THROW(n.Validar());

    // Saved signed into the NF-e folder when saving is on.
    EXPECT_EQ(arquivosSalvos(), std::vector<std::string>{n.NumID() + "-nfe.xml"});

    // A changed text no longer verifies.
    NotaFiscal& copia = notas().Add();
    // The replaced text has the same 12 characters in length, so one word of the signed content is
    // the sole difference. The note is set by text alone, and the message below accordingly
    // reports number 0 instead of 42.
    copia.SetXMLOriginal(qvtest::NfeProcDeTeste(
        [&] {
            std::string t = xml;
            t.replace(t.find("<natOp>VENDA"), 12, "<natOp>TROCA");
            return t;
        }(),
        ""));
    EXPECT_FALSE(copia.VerificarAssinatura());
    EXPECT_EQ(copia.ErroValidacao().rfind("Falha na validação da assinatura da nota: 0\r\n", 0), 0u)
        << copia.ErroValidacao();
}

// A note is signed on the document the writer built and written out once;
// with a hook that may change the text before signing it goes the text way
// (written, signed as text; an NFC-e written again with its supplement).
// Both give the same note byte for byte: signature, QR code, alerts and
// what the schema says, a note signed again (the contingency road) alike,
// for an NFC-e and for an NF-e (whose text is the signer's, on one line).
TEST_F(NotasFiscaisTest, ANoteSignedOnItsBuiltDocumentIsTheNoteTheTextWayGives)
{
    // prepara changes the sample note, assinaturas is how often it is signed, and valida says
    // whether the schema should accept the result.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> prepara;
        int assinaturas;
        bool valida;
    };
    const Caso casos[] = {
        {"simples", [](TNFe&) {}, 1, true},
        {"marcação e aspas",
         [](TNFe& n) {
             n.Det[0].Prod.xProd = "CAFE & LEITE <500G> \"ESPECIAL\"";
             n.InfAdic.infCpl = "Troca em 7 dias; obrigado <sempre>";
         },
         1, true},
        {"assinada de novo", [](TNFe&) {}, 2, true},
        {"fora do schema", [](TNFe& n) { n.Ide.natOp = std::string(61, 'X'); }, 1, false},
    };
    // It changes nothing, but its mere presence sends the note the text way.
    const TDFeSSLAntesDeAssinar nadaMuda = [](std::string&, const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&) {};
    for (const auto& [modelo, modeloDF] : {std::pair{65, moNFCe}, std::pair{55, moNFe}})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(modelo) + " " + c.nome);
            // Must come before novaNota: a new note takes its model from the configuration, and
            // PreencheNota picks the sample by that model.
            comp.nfe.Configuracoes().Geral().SetModeloDF(modeloDF);
            // r[0] holds the result of the built document and r[1] that of the text way.
            struct Resultado {
                std::string xml, alertas, erro, digest, qrCode;
            } r[2];
            for (const bool pelaArvore : {true, false}) {
                comp.nfe.SetOnAntesDeAssinar(pelaArvore ? TDFeSSLAntesDeAssinar() : nadaMuda);
                NotaFiscal& n = novaNota();
                // cNF is part of the access key. Fixing it gives both runs the same key, without
                // which the texts, digests and QR codes could not be compared.
                n.NFe().Ide.cNF = 12345678;
                c.prepara(n.NFe());
                for (int i = 0; i < c.assinaturas; ++i)
                    n.Assinar();
                Resultado& x = r[pelaArvore ? 0 : 1];
                x.xml = n.XMLOriginal();
                x.alertas = n.Alertas();
                x.digest = n.NFe().signature.DigestValue;
                x.qrCode = n.NFe().infNFeSupl.qrCode;
                try {
                    n.Validar();
                    // Checked again (the tree is gone by then: its text is read).
                    n.Validar();
                } catch (const EQvNFeException& e) {
                    // A refusal is an expected result in one case, so its message is kept and
                    // compared instead of failing the test here.
                    x.erro = e.what();
                }
                EXPECT_EQ(n.XMLAssinado(), x.xml);
                EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao();
            }
            EXPECT_EQ(r[0].xml, r[1].xml);
            EXPECT_EQ(r[0].alertas, r[1].alertas);
            EXPECT_EQ(r[0].digest, r[1].digest);
            EXPECT_EQ(r[0].qrCode, r[1].qrCode);
            EXPECT_EQ(r[0].erro, r[1].erro);
            // With both errors equal, checking one is enough: it must be empty exactly for the
            // cases marked valid.
            EXPECT_EQ(r[0].erro.empty(), c.valida) << r[0].erro;
            // Equal first and last positions mean at most one signature, so signing again must
            // replace the old one. For infNFeSupl a note without the element passes as well, both
            // searches giving npos.
            EXPECT_EQ(r[0].xml.find("<Signature "), r[0].xml.rfind("<Signature "));
            EXPECT_EQ(r[0].xml.find("<infNFeSupl>"), r[0].xml.rfind("<infNFeSupl>"));
        }
}

TEST_F(NotasFiscaisTest, QRCodeOfALayout310NoteHasNoConsultationAddress)
{
    // Set before the note is added, since the layout is copied into it at that moment. The 3.10
    // layout gets the older QR code form with named parameters and nVersao=100.
    comp.nfe.Configuracoes().Geral().VersaoDF = ve310;
    NotaFiscal& n = novaNota();
    n.Assinar();
    EXPECT_EQ(n.NFe().infNFeSupl.qrCode.rfind("https://nfce.sp.test/qrcode?chNFe=" + n.NumID() + "&nVersao=100", 0), 0u)
        << n.NFe().infNFeSupl.qrCode;
    EXPECT_EQ(n.NFe().infNFeSupl.urlChave, "");
}

TEST_F(NotasFiscaisTest, WithoutACSCTheQRCodeIsRefusedBeforeSigning)
{
    comp.nfe.Configuracoes().Geral().SetCSC("");
    // Both versions hash the CSC into the QR code, so neither can do without it.
    for (const TVersaoQrCode v : {veqr100, veqr200}) {
        comp.nfe.Configuracoes().Geral().VersaoQRCode = v;
        NotaFiscal& n = novaNota();
        try {
            n.Assinar();
            FAIL();
        } catch (const EQvNFeException& e) {
            EXPECT_STREQ(e.what(), (std::string("QR Code da NFC-e não pode ser gerado: o CSC não foi informado nas "
                                                "configurações (Geral.CSC e Geral.IdCSC), necessários ao QR Code "
                                                "versão ")
                                    + (v == veqr200 ? "2" : "1") + ".")
                                       .c_str());
        }
        // The refusal must leave the note untouched: no text, no digest and, checked after the
        // loop, no file on disk.
        EXPECT_EQ(n.XMLOriginal(), "");
        EXPECT_TRUE(n.NFe().signature.DigestValue.empty());
    }
    EXPECT_TRUE(arquivosSalvos().empty());

    // Version 3 needs no CSC.
    comp.nfe.Configuracoes().Geral().VersaoQRCode = veqr300;
    NotaFiscal& n = novaNota();
    n.Assinar();
    // Version 3 followed by environment 2.
    EXPECT_NE(n.NFe().infNFeSupl.qrCode.find("|3|2"), std::string::npos);
}

TEST_F(NotasFiscaisTest, SigningDoesNotSaveWhenOnlyProcessedNotesAreKept)
{
    comp.nfe.Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    // The same call leaves a -nfe.xml file under the default configuration; the setting above is
    // what holds it back.
    novaNota().Assinar();
    EXPECT_TRUE(arquivosSalvos().empty());
}

TEST_F(NotasFiscaisTest, ValidationFailuresCarryTheNoteNumberTheAlertsAndTheValidatorMessage)
{
    NotaFiscal& n = novaNota(77);
    // One character more than the 60 the schema allows for natOp.
    n.NFe().Ide.natOp = std::string(61, 'X');
    // Signing does not throw for content outside the schema; the problem is collected in Alertas
    // and Validar is the one to refuse it.
    n.Assinar();
    for (const bool completo : {true, false}) {
        // The setting chooses which text is thrown. The note keeps both in either case: the short
        // one with number and alerts, and the complete one, which adds the validator's message
        // after a line break.
        comp.nfe.Configuracoes().Geral().ExibirErroSchema = completo;
        try {
            n.Validar();
            FAIL();
        } catch (const EQvNFeException& e) {
            EXPECT_EQ(n.ErroValidacao(), "Falha na validação dos dados da nota: 77\r\n" + n.Alertas());
            EXPECT_NE(n.Alertas().find("natOp"), std::string::npos) << n.Alertas();
            EXPECT_EQ(n.ErroValidacaoCompleto().rfind(n.ErroValidacao() + "\r\n", 0), 0u);
            EXPECT_NE(n.ErroValidacaoCompleto().find("natOp"), std::string::npos) << n.ErroValidacaoCompleto();
            EXPECT_EQ(e.what(), completo ? n.ErroValidacaoCompleto() : n.ErroValidacao());
        }
    }
    NotaFiscal& vazia = notas().Add();
    // Valid XML without an NFe element must be reported as such and not as a schema error.
    vazia.SetXMLOriginal("<outro/>");
    try {
        vazia.Validar();
        FAIL();
    } catch (const EQvNFeException&) {
        EXPECT_EQ(vazia.ErroValidacaoCompleto(), vazia.ErroValidacao() + "\r\nNFe não encontrada no XML");
    }
    std::string erros;
    notas().Clear();
    // An empty collection does not count as verified: the result is false, with a message naming
    // the configured model.
    EXPECT_FALSE(notas().VerificarAssinatura(erros));
    EXPECT_EQ(erros, "Nenhuma NFCe carregada");
}

TEST_F(NotasFiscaisTest, SavingUsesTheKeyInTheNoteFolderAndRefusesOneNameForSeveralNotes)
{
    auto& arquivos = comp.nfe.Configuracoes().Arquivos();
    // Switches off the automatic saving; GravarXML is an explicit request and must write all the
    // same.
    arquivos.Salvar = false;
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorModelo = true;
    arquivos.SetSepararPorMes(true);
    arquivos.EmissaoPathNFe = true;
    NotaFiscal& a = novaNota(1);
    NotaFiscal& b = novaNota(2);
    ASSERT_TRUE(notas().GravarXML());
    EXPECT_EQ(arquivosSalvos(), (std::vector<std::string>{a.NumID() + "-nfe.xml", b.NumID() + "-nfe.xml"}));
    // Saving stores the full path in the note. Its folders follow the settings above: company,
    // model, then year and month 202603. Both paths are normalized so that differences in spelling
    // do not matter.
    EXPECT_EQ(fs::path(a.NomeArq()).lexically_normal(),
              (folder / "Docs" / qvtest::kCnpjDoCertificado / "NFCe" / "202603" / (a.NumID() + "-nfe.xml"))
                  .lexically_normal());

    const fs::path unico = folder / "saida" / "nota.xml";
    try {
        // Refused before writing, since the second note would overwrite the first; the file must
        // not exist afterwards.
        notas().GravarXML(unico.string());
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "Um nome de arquivo (nota.xml) não pode receber 2 notas: informe só a pasta para "
                               "gravar cada nota com o seu nome.");
    }
    EXPECT_FALSE(fs::exists(unico));

    // A name with a folder wins over the folder given; one note may take a name.
    EXPECT_EQ(a.CalcularNomeArquivoCompleto(unico.string(), "/outra/pasta"), unico.string());
    // Positions start at 0, so this removes note 2 and makes the reference b unusable. With one
    // note left the same call succeeds, and GravarXML has to create the "saida" folder itself.
    notas().Delete(1);
    ASSERT_TRUE(notas().GravarXML(unico.string()));
    EXPECT_EQ(qvtest::readFile(unico).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

    // A note that was not filled has no key, and the file name is made from the key.
    NotaFiscal& semChave = notas().Add();
    try {
        semChave.CalcularNomeArquivoCompleto();
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "ID Inválido. Impossível Salvar XML");
    }
}

TEST_F(NotasFiscaisTest, PrintingGoesThroughTheLinkedPrintOut)
{
    NotaFiscal& a = novaNota(1);
    novaNota(2);
    struct Caso {
        // Kept as callables because they run twice: first without a print-out, to see the error,
        // then with one linked.
        std::function<void()> chamada;
        const char* semDANFE;
    };
    const std::vector<Caso> casos = {
        {[&] { a.Imprimir(); }, "Componente DANFCe não associado."},
        {[&] { notas()[1].ImprimirPDF(); }, "Componente DANFCe não associado."},
        {[&] { notas().Imprimir(); }, "Componente DANFE não associado."},
        {[&] { notas().ImprimirResumido(); }, "Componente DANFE não associado."},
    };
    for (const Caso& c : casos) {
        try {
            c.chamada();
            FAIL();
        } catch (const EQvNFeException& e) {
            EXPECT_STREQ(e.what(), c.semDANFE);
        }
    }
    DANFEGravador danfe;
    // The link is made from the print-out's side this time, and the component must see it too.
    danfe.SetQvNFe(&comp.nfe);
    EXPECT_EQ(comp.nfe.DANFE(), &danfe);
    // The fourth call is left out because it still throws with this print-out, as checked below.
    for (size_t i = 0; i < 3; ++i)
        casos[i].chamada();
    // "PDF 2 1" is note number 2 at position 1 of the collection. Printing the collection passes a
    // null note, hence "todas".
    EXPECT_EQ(danfe.chamadas, (std::vector<std::string>{"DANFE 1", "PDF 2 1", "DANFE todas"}));
    try {
        notas().ImprimirResumido();
        FAIL();
    } catch (const EQvNFeException& e) {
        // DANFEGravador does not override the short form, so the base class answers, under its own
        // name.
        EXPECT_STREQ(e.what(), "ImprimirDANFEResumido não implementado em: TQvDFeDANFeReport");
    }
}

TEST_F(NotasFiscaisTest, TextFormsReadBackTheSameNote)
{
    NotaFiscal& a = novaNota(5);
    // A line break, quotes and a backslash are what the INI and JSON forms must escape and
    // restore.
    a.NFe().InfAdic.infCpl = "linha 1\nlinha \"2\" \\ fim";
    const std::string ini = notas().GerarIni();
    const std::string json = notas().GerarJSON();
    EXPECT_NE(json.find("\"Ide.nNF\": \"5\""), std::string::npos) << json;
    for (const bool comJson : {false, true}) {
        // A second component with nothing set but the model: reading text forms needs no
        // certificate and no services list.
        TQvNFe outro;
        outro.Configuracoes().Geral().SetModeloDF(moNFCe);
        ASSERT_TRUE(comJson ? outro.NotasFiscais().LoadFromJSON(json) : outro.NotasFiscais().LoadFromIni(ini));
        NotaFiscal& b = outro.NotasFiscais()[0];
        EXPECT_EQ(b.NFe().InfAdic.infCpl, a.NFe().InfAdic.infCpl);
        EXPECT_EQ(b.NFe().Det[0].Prod.vProd, a.NFe().Det[0].Prod.vProd);
        // Loading also writes the note's XML, so it is ready without a call to GerarXML.
        EXPECT_FALSE(b.XMLOriginal().empty());
    }
    EXPECT_THROW(notas().LoadFromJSON("{\"Ide.nNF\": "), EQvException);
    EXPECT_EQ(a.GerarTXT(), "");
    // The TXT file of the collection: its count line alone (no TXT layout).
    const fs::path txt = folder / "notas.txt";
    ASSERT_TRUE(notas().GravarTXT(txt.string()));
    EXPECT_EQ(qvtest::readFile(txt), "NOTA FISCAL|1\r\n");
    TQvNFe vazio;
    // With no notes there is nothing to write, and the result is false.
    EXPECT_FALSE(vazio.NotasFiscais().GravarTXT(txt.string()));
}

TEST_F(NotasFiscaisTest, BusinessRulesAreCheckedAtTheComponentsTimeAndRepeatedTextsListedOnce)
{
    NotaFiscal& a = novaNota(1);
    a.GerarXML();
    EXPECT_TRUE(a.ValidarRegrasdeNegocios()) << a.ErroRegrasdeNegocios();
    EXPECT_EQ(a.ErroRegrasdeNegocios(), "");

    // Two notes broken the same way give one text.
    for (int i = 0; i < 2; ++i) {
        // The same number on both notes matters, because the message contains it: with different
        // numbers the texts would differ and be listed twice.
        NotaFiscal& n = novaNota(9);
        n.GerarXML();
        // Changed after the XML is written, so the total no longer agrees with the items.
        n.NFe().Total.ICMSTot.vNF = Currency::fromInt(1);
    }
    std::string erros;
    EXPECT_FALSE(notas().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(notas()[1].ErroRegrasdeNegocios(), notas()[2].ErroRegrasdeNegocios());
    // Note 1 passes and adds nothing, and the shared text of the other two appears once, closed by
    // a line break.
    EXPECT_EQ(erros, notas()[1].ErroRegrasdeNegocios() + "\r\n");
    EXPECT_EQ(erros.rfind("Erro(s) nas Regras de negócios da NF-e: 9", 0), 0u) << erros;
}

TEST_F(NotasFiscaisTest, MailCarriesTheNoteAndItsPrintOut)
{
    NotaFiscal& n = novaNota(3);
    n.Assinar();
    // No mail component is linked yet, so sending must throw.
    EXPECT_THROW(n.EnviarEmail("cliente@exemplo.com.br", "Sua nota"), EQvNFeException);

    qvtest::CorreioGravado correio;
    comp.nfe.MAIL = &correio;
    DANFEGravador danfe;
    danfe.pasta = folder / "pdf";
    comp.nfe.SetDANFE(&danfe);
    for (const bool manter : {true, false}) {
        // The recorder accumulates, so its lists are emptied for each round. The count of sends is
        // left alone and reaches 2.
        correio.anexos.clear();
        correio.arquivos.clear();
        const std::vector<std::string> anexos{(folder / "outro.txt").string()};
        // The last argument says whether the PDF made for the mail stays on disk after sending.
        n.EnviarEmail("cliente@exemplo.com.br", "Sua nota", nullptr, true, nullptr, &anexos, nullptr, manter);
        ASSERT_EQ(correio.anexos.size(), 1u);
        EXPECT_EQ(correio.anexos[0].first, n.NumID() + "-nfe.xml");
        EXPECT_EQ(correio.anexos[0].second, n.XMLOriginal());
        // The caller's attachments come first and the PDF last. The recorder names that file after
        // the note number, hence 3.pdf.
        EXPECT_EQ(correio.arquivos, (std::vector<std::string>{anexos[0], (folder / "pdf" / "3.pdf").string()}));
        EXPECT_EQ(fs::exists(folder / "pdf" / "3.pdf"), manter);
    }
    EXPECT_EQ(correio.envios, 2);
    EXPECT_EQ(comp.nfe.Status(), stIdle);
}
