// The NF-e settings: setter rules, copying, the INI form and the folders.
#include "fiscal/base/IniFile.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/QvNFe.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace qvfiscal;

// The checks build on each other: first the defaults of a new component, then the setters, and
// last a copy that must carry the values those setters left behind.
TEST(ConfiguracoesNFe, SettersKeepTheirRules)
{
    TQvNFe nfe;
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    EXPECT_EQ(nfe.Configuracoes().SessaoIni, "NFe");
    EXPECT_EQ(nfe.Configuracoes().WebServices().ResourceName, "QvNFeServicos");
    EXPECT_EQ(g.ModeloDF(), moNFe);
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    EXPECT_EQ(g.VersaoDF, ve400);
    EXPECT_EQ(g.VersaoQRCode, veqr200);
    EXPECT_TRUE(g.CamposFatObrigatorios);

    struct Caso {
        std::string dado, guardado;
    };
    // The id is trimmed and filled with zeros to six digits, so " 42 " becomes 000042, and text
    // that is no number becomes 000000. The last row leaves 000042 in place, which the copy is
    // checked against further down.
    for (const Caso& c :
         {Caso{"1", "000001"}, Caso{"abc", "000000"}, Caso{" 42 ", "000042"}, Caso{"000042", "000042"}}) {
        g.SetIdCSC(c.dado);
        EXPECT_EQ(g.IdCSC(), c.guardado) << c.dado;
    }
    // Only the outer blanks go; the dash inside is part of the CSC.
    g.SetCSC("  A1B2-C3D4  ");
    EXPECT_EQ(g.CSC(), "A1B2-C3D4");
    g.SetModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");

    TQvNFe outro;
    outro.Configuracoes().Assign(nfe.Configuracoes());
    EXPECT_EQ(outro.Configuracoes().Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(outro.Configuracoes().Geral().IdCSC(), "000042");
    EXPECT_EQ(outro.Configuracoes().Geral().CSC(), "A1B2-C3D4");
}

// The origin given with the CSC stays only while the component holds that
// CSC: setting it again (untrimmed too) keeps it; another CSC drops it,
// whether from the setter, an INI file or a copy; a new component has none.
TEST(ConfiguracoesNFe, TheCscOriginStaysOnlyWithItsCsc)
{
    TQvNFe nfe;
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    EXPECT_TRUE(g.OrigemCSC().empty());
    g.SetCSC("A1B2", "guardado|selo");
    EXPECT_EQ(g.CSC(), "A1B2");
    EXPECT_EQ(g.OrigemCSC(), "guardado|selo");
    // Neither call passes an origin. The blanks have to be trimmed before the comparison, or the
    // second call would count as another CSC and drop the origin.
    g.SetCSC("A1B2");
    g.SetCSC("  A1B2 ");
    EXPECT_EQ(g.OrigemCSC(), "guardado|selo");

    TQvNFe outro;
    outro.Configuracoes().Geral().SetCSC("C3D4");
    // Both components get the same key, so that the CSC written by one can be read by the other in
    // the "ini" case.
    outro.Configuracoes().ChaveCryptINI = nfe.Configuracoes().ChaveCryptINI = "chave-do-ini";
    TIniFile ini;
    outro.Configuracoes().GravarIni(ini);
    // Three ways of ending up with C3D4, run one after the other on the same component.
    const struct {
        const char* como;
        std::function<void()> troca;
    } trocas[] = {
        {"setter", [&] { g.SetCSC("C3D4"); }},
        {"ini", [&] { nfe.Configuracoes().LerIni(ini); }},
        {"copy", [&] { nfe.Configuracoes().Assign(outro.Configuracoes()); }},
    };
    for (const auto& t : trocas) {
        // The pass before left C3D4 without an origin. Both are set again here, otherwise the
        // later passes would find the origin already empty and prove nothing.
        g.SetCSC("A1B2", "guardado|selo");
        t.troca();
        EXPECT_EQ(g.CSC(), "C3D4") << t.como;
        EXPECT_TRUE(g.OrigemCSC().empty()) << t.como;
    }
}

TEST(ConfiguracoesNFe, IniFormKeepsTheCscOutOfClearText)
{
    TQvNFe nfe;
    auto& c = nfe.Configuracoes();
    c.Geral().SetModeloDF(moNFCe);
    c.Geral().VersaoDF = ve310;
    c.Geral().SetIdCSC("2");
    c.Geral().SetCSC("SEGREDO-DO-CSC");
    // This option goes into the file as a number under TagNT2018005: here 2, while 3 is read back
    // as fgtSempre further down.
    c.Geral().ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
    c.Arquivos().SalvarEvento = true;
    c.Arquivos().PathEvento = "/dados/eventos";
    c.ChaveCryptINI = "chave-do-ini";

    TIniFile ini;
    c.GravarIni(ini);
    const std::string texto = ini.Text();
    // The whole text is searched, so the CSC may not appear in clear under whatever key.
    EXPECT_EQ(texto.find("SEGREDO-DO-CSC"), std::string::npos);
    EXPECT_EQ(ini.ReadString("NFe", "TagNT2018005", ""), "2");
    EXPECT_EQ(ini.ReadString("NFe", "IdCSC", ""), "000002");

    TQvNFe lido;
    // The reader needs the writer's key before LerIni runs, since the CSC is recovered during the
    // reading.
    lido.Configuracoes().ChaveCryptINI = "chave-do-ini";
    lido.Configuracoes().LerIni(ini);
    const auto& g = lido.Configuracoes().Geral();
    EXPECT_EQ(g.CSC(), "SEGREDO-DO-CSC");
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    EXPECT_EQ(g.VersaoDF, ve310);
    EXPECT_EQ(g.ForcarGerarTagRejeicao938, fgtSomenteHomologacao);
    EXPECT_TRUE(lido.Configuracoes().Arquivos().SalvarEvento);
    EXPECT_EQ(lido.Configuracoes().Arquivos().PathEvento, "/dados/eventos");

    // Without the INI key the CSC is not written at all.
    TQvNFe semChave;
    semChave.Configuracoes().Geral().SetCSC("SEGREDO-DO-CSC");
    TIniFile ini2;
    semChave.Configuracoes().GravarIni(ini2);
    EXPECT_EQ(ini2.Text().find("SEGREDO"), std::string::npos);

    // An older file with the CSC in clear and the 938 option by its key.
    TIniFile antigo;
    // This component has no INI key, so the CSC is taken as it stands. ModeloDF=9 matches no
    // model, and the component stays on the NF-e.
    antigo.SetText("[NFe]\r\nCSC=CSC-ANTIGO\r\nTagNT2018005=3\r\nModeloDF=9\r\n");
    TQvNFe velho;
    velho.Configuracoes().LerIni(antigo);
    EXPECT_EQ(velho.Configuracoes().Geral().CSC(), "CSC-ANTIGO");
    EXPECT_EQ(velho.Configuracoes().Geral().ForcarGerarTagRejeicao938, fgtSempre);
    EXPECT_EQ(velho.Configuracoes().Geral().ModeloDF(), moNFe);
}

TEST(ConfiguracoesNFe, FoldersOfNotesVoidingsAndEvents)
{
    qvtest::TestProgramFolder folder;
    TQvNFe nfe;
    auto& c = nfe.Configuracoes();
    c.Geral().SetModeloDF(moNFCe);
    // The expected paths below all start from this folder; SepararPorModelo puts the model's name
    // right under it.
    c.Arquivos().SetPathSalvar(folder.str());
    c.Arquivos().SepararPorModelo = true;
    c.Arquivos().AdicionarLiteral = true;
    namespace fs = std::filesystem;

    // Model 0 means the configured one, so the result ends in NFCe; the later call with 55 ends in
    // NFe although the setting is unchanged.
    const fs::path nota = c.Arquivos().GetPathNFe(0, "", "", 0);
    EXPECT_EQ(nota, folder.path() / "NFCe");
    // Asking for the path also creates the folder.
    EXPECT_TRUE(fs::is_directory(nota));
    EXPECT_EQ(fs::path(c.Arquivos().GetPathNFe(0, "", "", 55)), folder.path() / "NFe");

    // Events get one more level, named after the kind of event, below Evento.
    const fs::path evento = c.Arquivos().GetPathEvento(teCancelamento);
    EXPECT_EQ(evento, folder.path() / "NFCe" / "Evento" / "Cancelamento");
    EXPECT_TRUE(fs::is_directory(evento));
    EXPECT_EQ(fs::path(c.Arquivos().GetPathInu("", "", "NFCe")), folder.path() / "NFCe" / "Inu");
}

TEST(ConfiguracoesNFe, AuthorizationStatusSets)
{
    struct Caso {
        int cStat;
        bool confirmada, cancelada;
    };
    // The two sets do not overlap: 100 and 150 confirm a note, 101, 135, 151 and 155 cancel it,
    // and 110 and 107 belong to neither.
    const Caso casos[] = {{100, true, false}, {150, true, false}, {101, false, true},  {135, false, true},
                          {151, false, true}, {155, false, true}, {110, false, false}, {107, false, false}};
    for (const auto& c : casos) {
        EXPECT_EQ(TQvNFe::CstatConfirmada(c.cStat), c.confirmada) << c.cStat;
        // For each of these codes the answer has to agree with CstatConfirmada, so a cancelled
        // status does not count as processed.
        EXPECT_EQ(TQvNFe::CstatProcessado(c.cStat), c.confirmada) << c.cStat;
        EXPECT_EQ(TQvNFe::CstatCancelada(c.cStat), c.cancelada) << c.cStat;
    }
    TQvNFe nfe;
    EXPECT_EQ(nfe.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(nfe.SchemaDoLayOut("NfeStatusServico"), "consStatServ");
    // An unknown layout name gives an empty string and no exception.
    EXPECT_EQ(nfe.SchemaDoLayOut("Desconhecido"), "");
}
