/*
 * Builds a sample note, applies small text edits to it, runs TNFeValidarRegras over it and
 * compares the complete error text or log with what is expected. Data goes from Nota, which layers
 * the edits over a sample, to Valida, which fixes the settings and the clock, and on to a test
 * that checks the copied results. One table of cases pins the error messages per rule; a second
 * pins the order, repetition and absence of log labels. Both depend on the unedited samples
 * passing. The clock and time format tests drive the validator directly.
 */
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeValidacaoRegras.h"
#include "tests/support/SampleNoteModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace qvfiscal;

namespace {

// A std::string rather than a character pointer, so that a literal followed by + CRLF is a
// concatenation. TextoDeErros joins expected lines with it and Rotulos splits the log at it, so
// both sides of a comparison agree on the line ending.
const std::string CRLF = "\r\n";

// The reference time of every check: 10 March 2025, 10:00.
TDateTime Agora() { return EncodeDateTime({2025, 3, 10, 10, 0, 0, 0}); }

// Selects the sample that Nota starts from, and in the log tests also the list of labels that
// belongs to that model.
enum class Base { NFCe, NFe };

// Returns a fresh note by value, so edits of one case cannot leak into the next. The edits are
// model text, one path=value per line. With the default empty text the result is the plain sample,
// which is expected to pass every rule that runs on it.
TNFe Nota(Base base, const std::string& alteracoes = {})
{
    TNFe nfe;
    LoadModel(qvtest::kNFCeSemRejeicao, nfe);
    // The NF-e text is loaded on top of the NFC-e sample instead of replacing it, so a field that
    // the NF-e text does not set keeps its NFC-e value. A change to the NFC-e sample can therefore
    // alter the NF-e cases as well.
    if (base == Base::NFe)
        LoadModel(qvtest::kNFeSemRejeicao, nfe);
    // The edits go last because they must win over both samples. Loaded earlier, an edit such as
    // Ide.tpEmis=teSCAN could be overwritten by a sample that sets the same field.
    LoadModel(alteracoes, nfe);
    return nfe;
}

// Settings of the validator, not of the note. The defaults agree with both samples. {1, 33}
// changes just the state code and gives 226, while {3, 35} with an unedited NF-e gives 571 and {6,
// 35} gives 713, because the note still carries its own emission type.
struct Config {
    // Has to be changed together with Ide.tpEmis when a contingency type itself is under test. The
    // 782 row puts teSCAN in the note and 3 here; with 1 here, rule 570 would reject the same note
    // too.
    int tpEmis = 1;
    int cUF = 35;
};

// Owns copies of the texts, because the validator that produced them is local to Valida and is
// gone once Valida returns.
struct Resultado {
    bool ok;
    std::string erros;
    // Taken from a new validator on each call of Valida, so it covers exactly one run. Within one
    // validator the log grows from run to run, as LogTimesComeFromTheClock shows.
    std::string log;
};

// Runs a check with the clock fixed a quarter of a second after Agora.
Resultado Valida(const TNFe& nfe, Config c = {})
{
    TNFeValidarRegras v(nfe);
    // The settings are assigned before Validar, which compares the note with them. The 252 row
    // relies on this value: it edits the note to taProducao and leaves the validator on
    // taHomologacao, so the two differ.
    v.FAmbiente = taHomologacao;
    v.FtpEmis = c.tpEmis;
    v.FCodigoUF = c.cUF;
    // Stays SP even in the rows that set the numeric state code to 33. Those rows thus change one
    // setting, and 226 remains the one message that the setting brings.
    v.FUF = "SP";
    // TDateTime counts in days, so a quarter of a second is 0.25 / 86400. The lambda returns the
    // same instant at every reading, which makes each stamped line begin with 10:00:00:250, the
    // exact prefix that Rotulos strips. A real clock would make the log comparisons change from
    // run to run.
    v.DefineRelogio([] { return Agora() + 0.25 / 86400; });
    // The argument is the instant from which the elapsed time is counted: the clock stands at
    // 10:00:00.250 and the run starts at 10:00:00.000, hence the 00:00:00:250 in the closing line.
    // Validar has to finish before Erros and Log are read, since they hold the outcome of that
    // run.
    const bool ok = v.Validar(Agora());
    return {ok, v.Erros(), v.Log()};
}

// Rebuilds the complete error text of the validator from the bare messages, so that a case lists
// just its messages and the comparison still covers the heading, the line ends and the order. The
// messages must be given in the order in which the rules run.
std::string TextoDeErros(const std::vector<std::string>& mensagens)
{
    // Without errors the validator leaves the text empty and writes no heading either. A passing
    // case therefore also proves that no heading was left behind.
    if (mensagens.empty())
        return {};
    // The heading is fixed, number included, so a row whose edits change that number cannot use
    // this function for its expected text.
    std::string texto = "Erro(s) nas Regras de negócios da NF-e: 1001" + CRLF;
    // Every message ends with a line break, the last one too. Two messages thus give three
    // terminated lines: the heading, the first message and the second message.
    for (const std::string& m : mensagens)
        texto += m + CRLF;
    return texto;
}

// The base case for all the tables. If a sample broke a rule by itself, the extra message would
// turn up in the rows built on that sample, so a failure here should be looked at before any
// failure there.
TEST(NFeValidarRegras, CorrectNFCeAndNFePass)
{
    for (Base base : {Base::NFCe, Base::NFe}) {
        const Resultado r = Valida(Nota(base));
        // The error text is added to the failure output because the flag alone does not tell which
        // rule rejected the sample.
        EXPECT_TRUE(r.ok) << r.erros;
        EXPECT_EQ(r.erros, "");
        // The closing checks look at the two ends of the log only. The complete sequence between
        // them is compared in LogOfAPassingNoteListsEveryRuleInOrder.
        EXPECT_TRUE(r.log.starts_with("10:00:00:250 - Inicio da Validação\r\n")) << r.log;
        // With no errors, nothing stands between "Erros:" and the final line break. The stamp is
        // the clock time, 10:00:00.250, and Tempo is that time less the 10:00:00.000 passed to
        // Validar, so both show 250 milliseconds.
        EXPECT_TRUE(r.log.ends_with("10:00:00:250 - Fim da Validação. Tempo: 00:00:00:250\r\nErros:\r\n")) << r.log;
    }
}

// One row per rule: the edits that break exactly that rule (or, where the
// rules are bound together, the few messages that come with it), and rows
// that show where a rule lets a note pass.
struct Caso {
    // Becomes the last part of the test name, so it must be unique in the table, not empty, and
    // made of letters, digits and underscores. GoogleTest stops the program on a name it cannot
    // accept.
    const char* nome;
    Base base;
    // One path=value per line, separated by \n. An index such as Cobr.Dup[1] addresses an entry,
    // Count sets the length of a list (pag.Count=0 empties it), and nothing after the equals sign
    // clears a text. It is a std::string because some rows append an edit to one of the shared
    // texts below.
    std::string alteracoes;
    // Complete and in rule order. An empty list means that the note has to pass, so a message
    // forgotten here makes the row fail instead of going unnoticed.
    std::vector<std::string> mensagens;
    // The default lets a row stop after its messages. A row that gives it fills the fields in
    // order: {6, 35} means emission type 6 and state 35.
    Config config = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// Without it a failing row would be shown as a dump of the bytes of the structure.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Has no state of its own; it exists to tie the tests to Caso as their parameter type.
class RegraCaso : public testing::TestWithParam<Caso> {};

// Runs once per row of kCasos. The whole text is compared, so a row fails when its rule stays
// silent, when another rule speaks up as well, and when two messages change places.
TEST_P(RegraCaso, GivesExactlyItsMessages)
{
    const Caso& c = GetParam();
    const Resultado r = Valida(Nota(c.base, c.alteracoes), c.config);
    EXPECT_EQ(r.erros, TextoDeErros(c.mensagens));
    // Checked apart from the text because Validar reports success on its own. The flag has to be
    // true exactly when no message is expected, which catches a rule that adds a message without
    // failing the run, or the reverse.
    EXPECT_EQ(r.ok, c.mensagens.empty());
}

// Rule 226 follows the municipality of the issuer: changing Emit.EnderEmit.cMun to 3304557, which
// begins with 33, brings this message while the validator is set to 35. Changing the state text to
// XX does not. Setting the validator to 33 and leaving the note alone gives the same mismatch from
// the other side.
const char* const M226 = "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora";
// Compares the municipality code with the state text of the issuer, so either side can break it.
// Municipality 3304557 with the state SP gives it, and so does the state XX with the municipality
// of the sample.
const char* const M273 = "273-Rejeição: Código Município do Emitente: difere da UF do emitente";
// The blank at the end belongs to the expected text, and trimming it would fail every row that
// uses it. The message also accompanies 229, because an empty IE does not pass as a valid one, and
// the state XX, since the number is checked by the rules of a state.
const char* const M209 = "209-Rejeição: IE do emitente inválida ";
// The rows edit Det[0], yet the text says 7: the number is the one carried by the item and not its
// position in the list. The CFOP rows show that a fragment of an accepted code (510 or 5), an
// empty code and two codes joined by a comma are all refused, while 5.949 passes because
// punctuation is ignored.
const char* const M725 = "725-Rejeição: NFC-e com CFOP inválido [nItem: 7]";
// Comes alone for cst30 and together with 740 for cst51, since that code is refused both as an
// unsuitable CST and by the rule about deferral. cstPart10 does not bring it; there 741 is the one
// message.
const char* const M766 = "766-Rejeição: NFC-e Item com CST indevido [nItem: 7]";
// A due date on the day of issue is still accepted: the note is of 10 March and an instalment due
// on 10 March passes, while one due on 9 March is rejected.
const char* const M894 = "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão";
// Looks at the instalment before. After one due on 10 April, a second due on 5 April is later than
// the issue date and brings this message alone; due on 9 March it brings 894 as well. A missing
// due date gives both messages even for the first instalment.
const char* const M867 = "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
                         "vencimento da parcela anterior";
// Works in one direction with a tolerance below one cent. For a net value of 140, instalments of
// 139.99 are rejected and 139.999 pass. For a net value of 150, instalments of 100 are rejected,
// but 200 pass, because a sum above the net value is not refused.
const char* const M851 = "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura";
// The samples total 50. A total of 50.01 is rejected and 50.009 passes. IPI or tax substitution of
// 5 raises the expected total to 55, except with toFaturamentoDireto, where the substitution stays
// out and 55 is rejected. With 1 of exempted ICMS both 50 and 49 pass. Payments are edited along
// with the total, so that the payment rules stay quiet.
const char* const M610 = "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.";
// The products add up to 50: a total of 50.01 is rejected, 50.001 passes. An item with NCM 00, or
// with ISSQN data, counts as a service and leaves this sum, so those rows set vProd to 0 and move
// the 50 to Total.ISSQNtot.vServ.
const char* const M564 = "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens";
// The tolerance here reaches a full cent: 9.01 passes and 9.0101 is rejected. The rows set
// Total.ICMSTot.vICMS to the same amount as the item, because otherwise rule 532 would report that
// the total differs from the items.
const char* const M528 = "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 7]";
// Any content of the IPI group counts, be it a text such as cEnq or a number in either direction:
// a rate of -0.01 is rejected, while -0.001 is treated as zero. The same group in an NF-e passes.
const char* const M742 = "742-Rejeição: NFC-e com grupo do IPI [nItem: 7]";
// Applies to the NFC-e: 49.99 paid for a total of 50 is rejected and 49.999 passes, while an NF-e
// with 49.99 is not questioned. It follows 769 when the payment list is empty, because nothing
// paid is less than the total.
const char* const M865 = "865-Rejeição: Total dos pagamentos menor que o total da nota";
// Expected when more is paid than the total and no change is stated: 60 for a note of 50. Stating
// a wrong change leads to 869 in its place, so the two messages do not come together in these
// rows.
const char* const M866 = "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o "
                         "total da nota";
// The right change is the sum paid less the total of the note: 60 - 50 = 10. A change of 10 passes
// and a change of 5 gives this message.
const char* const M869 = "869-Rejeição: Valor do troco incorreto";
// Issued per payment entry and not per note, which is why a return with two entries that are not
// fpSemPagamento expects it twice. Rows that test something else on a return set pag[0] to
// fpSemPagamento to keep it out.
const char* const M871 = "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento";
// For a pickup place abroad the expected state number is 99. With EX, municipality 9999999 passes,
// while 3550308 breaks both 513 and this rule. Inside the country 3304557 with SP fails, since the
// code begins with 33 and not with 35.
const char* const M277 = "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada";
// Raised for the state written "ex" as well as "EX". The delivery rule 515 differs: its rows
// expect a message for "EX" and none for "ex", so the two rules cannot share one comparison.
const char* const M513 = "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = "
                         "\"EX\"";

const char* const kComplementar = "Ide.finNFe=fnComplementar\nIde.NFref.Count=1\n";
// The justification has to go with the contingency type, because an emission type other than the
// normal one without it brings 557. The text ends with a line break so that a row can append a
// further edit directly.
const char* const kContingencia = "Ide.tpEmis=teContingencia\nIde.xJust=Sem acesso ao servidor da SEFAZ\n";
// Holds what a home delivery by NFC-e needs. Without Entrega.xLgr rule 787 rejects the note, and
// without the carrier rule 786 does. With both in place just the state rule 785 is left to decide,
// so the same text passes with SP and fails with XX. Carrier data, refused by 754 in other NFC-e
// notes, is accepted here.
const char* const kEntregaDomicilio = "Ide.indPres=pcEntregaDomicilio\nEntrega.xLgr=Rua Tres\n"
                                      "Transp.Transporta.CNPJCPF=11222333000181\nTransp.Transporta.xNome=Moto\n";
// Both codes are set because one alone brings 885 or 886. The last digit is the check digit: with
// weights 1 and 3 in turn, 789100031550 sums to 73, and 7 more reach 80. The rows for 611 and 612
// therefore end in 8 instead. The code 2000000000008 has a correct check digit (2 + 8 = 10), so
// its row tests the prefix alone.
const char* const kGTIN = "Det[0].Prod.cEAN=7891000315507\nDet[0].Prod.cEANTrib=7891000315507\n";

// Every row starts from a fresh sample. An edit that changes an amount also changes the totals and
// payments that depend on it, unless their rule is the one under test: the itNaoSomaTotalNFe row
// sets four totals and the payment to 0 so that 774 comes alone. Date rows lie close to a limit: 7
// February is 31 days before 10 March, and 10 April at 10:01 is 31 days and one minute after it.
const Caso kCasos[] = {
    // Common rules.
    {"r226", Base::NFCe, "", {M226}, {1, 33}},
    {"r228", Base::NFe, "Ide.dEmi=2025-02-07T09:59:00", {"228-Rejeição: Data de Emissão muito atrasada"}},
    {"r701", Base::NFCe, "infNFe.Versao=3", {"701-Rejeição: Versão inválida"}},
    {"r701_310Passes", Base::NFCe, "infNFe.Versao=3.1", {}},
    {"r703_6MinutesAhead",
     Base::NFe,
     "Ide.dEmi=2025-03-10T10:06:00",
     {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
    {"r703_4MinutesAheadPasses", Base::NFe, "Ide.dEmi=2025-03-10T10:04:00", {}},
    {"r897", Base::NFCe, "Ide.cNF=11111111", {"897-Rejeição: Código numérico em formato inválido "}},

    // NF-e rules.
    {"r321",
     Base::NFe,
     "Ide.finNFe=fnDevolucao\npag[0].tPag=fpSemPagamento",
     {"321-Rejeição: NF-e devolução não possui NF referenciada"}},
    {"r321_ItemKeySkips",
     Base::NFe,
     "Ide.finNFe=fnDevolucao\npag[0].tPag=fpSemPagamento\nDet[0].DFeReferenciado.chaveAcesso=35250311222333000181",
     {}},
    {"r504",
     Base::NFe,
     "Ide.dSaiEnt=2025-04-10T10:01:00",
     {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
    {"r505",
     Base::NFe,
     "Ide.dSaiEnt=2025-02-07T10:00:00",
     {"505-Rejeição: Data de Entrada/Saída anterior ao permitido",
      "506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"r506", Base::NFe, "Ide.dSaiEnt=2025-03-10T09:58:00", {"506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"r710", Base::NFe, "Ide.tpImp=tiNFCe", {"710-Rejeição: NF-e com formato de DANFE inválido"}},
    {"r711", Base::NFe, "Ide.tpEmis=teOffLine\nIde.xJust=Sem acesso", {"711-Rejeição: NF-e com contingência off-line"}},
    {"r254", Base::NFe, "Ide.finNFe=fnComplementar", {"254-Rejeição: NF-e complementar não possui NF referenciada"}},
    {"r255",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref.Count=2",
     {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada"}},
    {"r269",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref[0].RefNF.CNPJ=11222333000262",
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
    {"r269_ProducerNote",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref[0].RefNFP.CNPJCPF=11144477735",
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
    {"r678",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref[0].RefNF.nNF=5\nIde.NFref[0].RefNF.cUF=33",
     {"678-Rejeição: NF referenciada com UF diferente da NF-e complementar"}},
    {"r678_SameStatePasses",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref[0].RefNF.nNF=5\nIde.NFref[0].RefNF.cUF=35",
     {}},
    {"r794",
     Base::NFe,
     "Ide.indPres=pcEntregaDomicilio",
     {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
    {"r237", Base::NFe, "Dest.CNPJCPF=11144477736", {"237-Rejeição: CPF do destinatário inválido"}},
    {"r721",
     Base::NFe,
     "Ide.idDest=doInterestadual\nDest.CNPJCPF= ",
     {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"}},
    {"r723",
     Base::NFe,
     "Dest.idEstrangeiro=AB123\nIde.indFinal=cfNao",
     {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"}},
    {"r724", Base::NFe, "Dest.xNome=  ", {"724-Rejeição: NF-e sem o nome do destinatário"}},
    {"r726", Base::NFe, "Dest.EnderDest.xLgr=", {"726-Rejeição: NF-e sem a informação de endereço do destinatário"}},
    {"r509",
     Base::NFe,
     "Dest.EnderDest.UF=ex",
     {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"}},
    {"r727", Base::NFe, "Ide.idDest=doExterior", {"727-Rejeição: Operação com Exterior e UF diferente de EX"}},
    {"r771",
     Base::NFe,
     "Ide.idDest=doInterestadual\nDest.EnderDest.UF=EX\nDest.EnderDest.cMun=9999999",
     {"771-Rejeição: Operação Interestadual e UF de destino com EX"}},
    {"r773",
     Base::NFe,
     "Dest.EnderDest.UF=RJ\nDest.EnderDest.cMun=3304557\nIde.indPres=pcInternet",
     {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"}},
    {"r790",
     Base::NFe,
     "Ide.idDest=doExterior\nDest.EnderDest.UF=EX\nDest.EnderDest.cMun=9999999\nDest.indIEDest=inContribuinte",
     {"790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"}},
    {"r769_NFe", Base::NFe, "pag.Count=0", {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"}},
    {"r768", Base::NFe, "infNFe.Versao=3.1", {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
    {"r864",
     Base::NFe,
     "Ide.indPres=pcPresencialForaEstabelecimento",
     {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
      "referenciada"}},
    {"r868",
     Base::NFe,
     "Ide.idDest=doInterestadual\nTransp.veicTransp.placa=ABC1D23",
     {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"}},
    {"r895",
     Base::NFe,
     "Cobr.Fat.vOrig=100\nCobr.Fat.vDesc=100.01\nCobr.Fat.vLiq=-0.01",
     {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"}},
    {"r902",
     Base::NFe,
     "Cobr.Fat.vOrig=100\nCobr.Fat.vLiq=90",
     {"902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"}},
    {"r857",
     Base::NFe,
     "Cobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[0].vDup=50",
     {"857-Rejeição: Número da parcela inválido ou não informado"}},
    {"r894",
     Base::NFe,
     "Cobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc=2025-03-09",
     {M894, M867}},
    {"r894_NoDueDate", Base::NFe, "Cobr.Dup[0].nDup=001", {M894, M867}},
    {"r867",
     Base::NFe,
     "Cobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc=2025-04-05",
     {M867}},
    {"r867_SameDayAsIssuePasses", Base::NFe, "Cobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-03-10", {}},
    {"r851",
     Base::NFe,
     "Cobr.Fat.vOrig=150\nCobr.Fat.vLiq=150\nCobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\n"
     "Cobr.Dup[0].vDup=100",
     {M851}},
    {"r851_SumEqualPasses",
     Base::NFe,
     "Cobr.Fat.vOrig=150\nCobr.Fat.vLiq=150\nCobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\n"
     "Cobr.Dup[0].vDup=100\nCobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc=2025-05-10\nCobr.Dup[1].vDup=50",
     {}},
    {"r851_SumAbovePasses",
     Base::NFe,
     "Cobr.Fat.vOrig=150\nCobr.Fat.vLiq=150\nCobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\n"
     "Cobr.Dup[0].vDup=200",
     {}},
    {"r851_OffByOneCent",
     Base::NFe,
     "Cobr.Fat.vOrig=150\nCobr.Fat.vDesc=10\nCobr.Fat.vLiq=140\nCobr.Dup[0].nDup=001\n"
     "Cobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[0].vDup=139.99",
     {M851}},
    {"r851_OffByTenthOfCentPasses",
     Base::NFe,
     "Cobr.Fat.vOrig=150\nCobr.Fat.vDesc=10\nCobr.Fat.vLiq=140\nCobr.Dup[0].nDup=001\n"
     "Cobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[0].vDup=139.999",
     {}},
    {"r851_ReturnSkipsBilling",
     Base::NFe,
     "Ide.finNFe=fnDevolucao\nIde.NFref.Count=1\npag[0].tPag=fpSemPagamento\nCobr.Fat.vOrig=150\n"
     "Cobr.Dup[0].vDup=1",
     {}},

    // NFC-e rules.
    {"r789", Base::NFCe, "Dest.indIEDest=inIsento", {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS"}},
    {"r704_11MinutesLate",
     Base::NFCe,
     "Ide.dEmi=2025-03-10T09:49:00",
     {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
    {"r704_ContingencyPasses", Base::NFCe, "Ide.dEmi=2025-03-10T09:49:00\nIde.tpEmis=teContingencia\nIde.xJust=x", {}},
    {"r704_OffLinePasses", Base::NFCe, "Ide.dEmi=2025-03-10T09:49:00\nIde.tpEmis=teOffLine\nIde.xJust=x", {}},
    {"r705", Base::NFCe, "Ide.dSaiEnt=2025-03-10T10:00:00", {"705-Rejeição: NFC-e com data de entrada/saída"}},
    {"r706", Base::NFCe, "Ide.tpNF=tnEntrada", {"706-Rejeição: NFC-e para operação de entrada"}},
    {"r707", Base::NFCe, "Ide.idDest=doInterestadual", {"707-NFC-e para operação interestadual ou com o exterior"}},
    {"r709", Base::NFCe, "Ide.tpImp=tiRetrato", {"709-Rejeição: NFC-e com formato de DANFE inválido"}},
    {"r782", Base::NFCe, "Ide.tpEmis=teSCAN", {"782-Rejeição: NFC-e não é autorizada pelo SCAN"}, {3, 35}},
    {"r783", Base::NFCe, "Ide.tpEmis=teSVCAN", {"783-Rejeição: NFC-e não é autorizada pela SVC"}, {6, 35}},
    {"r715", Base::NFCe, "Ide.finNFe=fnAjuste", {"715-Rejeição: Rejeição: NFC-e com finalidade inválida"}},
    {"r716", Base::NFCe, "Ide.indFinal=cfNao", {"716-Rejeição: NFC-e em operação não destinada a consumidor final"}},
    {"r717", Base::NFCe, "Ide.indPres=pcInternet", {"717-Rejeição: NFC-e em operação não presencial"}},
    {"r785_NoRealStateListed", Base::NFCe, kEntregaDomicilio, {}},
    {"r785_Placeholder",
     Base::NFCe,
     std::string(kEntregaDomicilio) + "Emit.EnderEmit.UF=XX",
     {"785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF",
      "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente", M273, M209}},
    {"r708", Base::NFCe, "Ide.NFref.Count=1", {"708-Rejeição: NFC-e não pode referenciar documento fiscal"}},
    {"r718", Base::NFCe, "Emit.IEST=123", {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"}},
    {"r787",
     Base::NFCe,
     "Ide.indPres=pcEntregaDomicilio\nTransp.Transporta.CNPJCPF=11222333000181\nTransp.Transporta.xNome=Moto",
     {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"}},
    {"r729", Base::NFCe, "Dest.IE=123", {"729-Rejeição: NFC-e com informação da IE do destinatário"}},
    {"r730", Base::NFCe, "Dest.ISUF=123", {"730-Rejeição: NFC-e com Inscrição Suframa"}},
    {"r753", Base::NFCe, "Transp.modFrete=mfContaEmitente", {"753-Rejeição: NFC-e com Frete"}},
    {"r754", Base::NFCe, "Transp.Transporta.xNome=Moto", {"754-Rejeição: NFC-e com dados do Transportador"}},
    {"r786",
     Base::NFCe,
     "Ide.indPres=pcEntregaDomicilio\nEntrega.xLgr=Rua Tres",
     {"786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"}},
    {"r755",
     Base::NFCe,
     "Transp.retTransp.CFOP=5353",
     {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"}},
    {"r755_ToleranceOnValues", Base::NFCe, "Transp.retTransp.vServ=0.001", {}},
    {"r756", Base::NFCe, "Transp.veicTransp.RNTC=1", {"756-Rejeição: NFC-e com dados do veículo de Transporte"}},
    {"r757",
     Base::NFCe,
     "Transp.Reboque.Count=1",
     {"757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"}},
    {"r758", Base::NFCe, "Transp.vagao=V1", {"758-Rejeição: NFC-e com dados do Vagão de Transporte"}},
    {"r759", Base::NFCe, "Transp.balsa=B1", {"759-Rejeição: NFC-e com dados da Balsa de Transporte"}},
    {"r760", Base::NFCe, "Cobr.Fat.nFat=1", {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
    {"r769_NFCe", Base::NFCe, "pag.Count=0", {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento", M865}},
    {"r762", Base::NFCe, "compra.xPed=P1", {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"}},
    {"r763", Base::NFCe, "cana.fordia.Count=1", {"763-Rejeição: NFC-e com dados de aquisição de Cana"}},

    // Key, emission type and contingency.
    {"r253",
     Base::NFCe,
     "infNFe.ID=NFe3525031122233300018165001000001001127182818",
     {"253-Rejeição: Digito Verificador da chave de acesso composta inválida"}},
    {"r270", Base::NFCe, "Ide.cMunFG=3550309", {"270-Rejeição: Código Município do Fato Gerador: dígito inválido"}},
    {"r271",
     Base::NFCe,
     "Ide.cMunFG=3304557",
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"}},
    {"r570",
     Base::NFe,
     "Ide.tpEmis=teSCAN",
     {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
    {"r571", Base::NFe, "", {"571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"}, {3, 35}},
    {"r713",
     Base::NFe,
     "",
     {"713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
     {6, 35}},
    {"r713_SVCPasses", Base::NFe, "Ide.tpEmis=teSVCAN", {}, {6, 35}},
    {"r252",
     Base::NFCe,
     "Ide.tpAmb=taProducao",
     {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
      "ambiente do Web Service)"}},
    {"r370",
     Base::NFe,
     std::string(kContingencia) + "Ide.procEmi=peAvulsaFisco",
     {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"}},
    {"r556",
     Base::NFCe,
     "Ide.xJust=Sem acesso",
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"}},
    {"r557", Base::NFe, "Ide.tpEmis=teFSDA", {"557-A Justificativa de entrada em contingência deve ser informada"}},
    {"r558",
     Base::NFe,
     std::string(kContingencia) + "Ide.dhCont=2025-03-11T00:00:01",
     {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
    {"r558_LaterSameDayPasses", Base::NFe, std::string(kContingencia) + "Ide.dhCont=2025-03-10T23:00:00", {}},
    {"r569",
     Base::NFe,
     std::string(kContingencia) + "Ide.dhCont=2025-02-01T10:00:00",
     {"569-Rejeição: Data de entrada em contingência muito atrasada"}},

    // Parties.
    {"r207", Base::NFCe, "Emit.CNPJCPF=11222333000182", {"207-Rejeição: CNPJ do emitente inválido"}},
    {"r272",
     Base::NFCe,
     "Emit.EnderEmit.cMun=3550309",
     {"272-Rejeição: Código Município do Emitente: dígito inválido"}},
    {"r273", Base::NFCe, "Emit.EnderEmit.cMun=3304557", {M226, M273}},
    {"r229", Base::NFCe, "Emit.IE=", {"229-Rejeição: IE do emitente não informada", M209}},
    {"r209", Base::NFCe, "Emit.IE=110042490115", {M209}},
    {"r208", Base::NFCe, "Dest.CNPJCPF=11222333000182", {"208-Rejeição: CNPJ do destinatário inválido"}},
    {"r513", Base::NFCe, "Retirada.UF=ex", {M513}},
    {"r276",
     Base::NFCe,
     "Retirada.UF=SP\nRetirada.xMun=Sao Paulo\nRetirada.cMun=3550309",
     {"276-Rejeição: Código Município do Local de Retirada: dígito inválido"}},
    {"r277", Base::NFCe, "Retirada.UF=SP\nRetirada.cMun=3304557", {M277}},
    {"r277_AbroadNeedsState99", Base::NFCe, "Retirada.UF=EX\nRetirada.cMun=3550308", {M513, M277}},
    {"r277_AbroadPasses", Base::NFCe, "Retirada.UF=EX\nRetirada.cMun=9999999", {}},
    {"r515",
     Base::NFCe,
     "Entrega.UF=EX",
     {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\""}},
    {"r515_LetterCaseCounts", Base::NFCe, "Entrega.UF=ex", {}},
    {"r278",
     Base::NFCe,
     "Entrega.UF=SP\nEntrega.xMun=Sao Paulo\nEntrega.cMun=3550309",
     {"278-Rejeição: Código Município do Local de Entrega: dígito inválido"}},
    {"r279",
     Base::NFCe,
     "Entrega.UF=SP\nEntrega.cMun=3304557",
     {"279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"r542", Base::NFe, "Transp.Transporta.CNPJCPF=11222333000182", {"542-Rejeição: CNPJ do Transportador inválido"}},
    {"r543", Base::NFe, "Transp.Transporta.CNPJCPF=11144477736", {"543-Rejeição: CPF do Transportador inválido"}},
    {"r559",
     Base::NFe,
     "Transp.Transporta.IE=110042490114",
     {"559-Rejeição: UF do Transportador não informada", "544-Rejeição: IE do Transportador inválida"}},
    {"r544",
     Base::NFe,
     "Transp.Transporta.IE=110042490115\nTransp.Transporta.UF=SP",
     {"544-Rejeição: IE do Transportador inválida"}},
    {"r325", Base::NFCe, "autXML[0].CNPJCPF=11144477736", {"325-Rejeição: CPF autorizado para download inválido"}},
    {"r323", Base::NFCe, "autXML[0].CNPJCPF=11222333000182", {"323-Rejeição: CNPJ autorizado para download inválido"}},

    // Item rules.
    {"r777", Base::NFe, "Det[0].Prod.NCM=1905", {"777-Rejeição: Obrigatória a informação do NCM completo [nItem: 7]"}},
    {"r777_ServiceItemSkips", Base::NFe, "Det[0].Prod.NCM=00\nTotal.ICMSTot.vProd=0\nTotal.ISSQNtot.vServ=50", {}},
    {"r383",
     Base::NFCe,
     "Det[0].Imposto.ICMS.CSOSN=csosn101",
     {"383-Rejeição: NFC-e Item com CSOSN indevido [nItem: 7]"}},
    {"r766", Base::NFCe, "Det[0].Imposto.ICMS.CST=cst30", {M766}},
    {"r725_OtherState", Base::NFCe, "Det[0].Prod.CFOP=6102", {M725}},
    {"r725_TruncatedCode", Base::NFCe, "Det[0].Prod.CFOP=510", {M725}},
    {"r725_OneDigit", Base::NFCe, "Det[0].Prod.CFOP=5", {M725}},
    {"r725_Empty", Base::NFCe, "Det[0].Prod.CFOP=", {M725}},
    {"r725_TwoEntries", Base::NFCe, "Det[0].Prod.CFOP=5101,5102", {M725}},
    {"r725_5405Passes", Base::NFCe, "Det[0].Prod.CFOP=5405", {}},
    {"r725_PunctuationIgnored", Base::NFCe, "Det[0].Prod.CFOP=5.949", {}},
    {"r774",
     Base::NFCe,
     "Det[0].Prod.IndTot=itNaoSomaTotalNFe\nTotal.ICMSTot.vBC=0\nTotal.ICMSTot.vICMS=0\n"
     "Total.ICMSTot.vProd=0\nTotal.ICMSTot.vNF=0\npag[0].vPag=0",
     {"774-Rejeição: NFC-e com indicador de item não participante do total [nItem: 7]"}},
    {"r736",
     Base::NFCe,
     "Det[0].Prod.veicProd.chassi=9BWZZZ377VT004251",
     {"736-Rejeição: NFC-e com grupo de Veículos novos [nItem: 7]"}},
    {"r738", Base::NFCe, "Det[0].Prod.arma.Count=1", {"738-Rejeição: NFC-e com grupo de Armamentos [nItem: 7]"}},
    {"r348", Base::NFCe, "Det[0].Prod.nRECOPI=1", {"348-Rejeição: NFC-e com grupo RECOPI [nItem: 7]"}},
    {"r740",
     Base::NFCe,
     "Det[0].Imposto.ICMS.CST=cst51",
     {M766, "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: 7]"}},
    {"r741",
     Base::NFCe,
     "Det[0].Imposto.ICMS.CST=cstPart10",
     {"741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 7]"}},
    {"r742", Base::NFCe, "Det[0].Imposto.IPI.cEnq=999", {M742}},
    {"r742_NegativeRate", Base::NFCe, "Det[0].Imposto.IPI.pIPI=-0.01", {M742}},
    {"r742_WithinTolerancePasses", Base::NFCe, "Det[0].Imposto.IPI.pIPI=-0.001", {}},
    {"r742_NFeAllowsIPI", Base::NFe, "Det[0].Imposto.IPI.cEnq=999", {}},
    {"r743", Base::NFCe, "Det[0].Imposto.II.vIOF=1", {"743-Rejeição: NFC-e com grupo do II [nItem: 7]"}},
    {"r743_ImportCFOP", Base::NFCe, "Det[0].Prod.CFOP=3102", {M725, "743-Rejeição: NFC-e com grupo do II [nItem: 7]"}},
    {"r746", Base::NFCe, "Det[0].Imposto.PISST.pPis=1", {"746-Rejeição: NFC-e com grupo do PIS-ST [nItem: 7]"}},
    {"r749",
     Base::NFCe,
     "Det[0].Imposto.COFINSST.pCOFINS=1",
     {"749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: 7]"}},
    {"r528", Base::NFCe, "Det[0].Imposto.ICMS.vICMS=9.0101\nTotal.ICMSTot.vICMS=9.0101", {M528}},
    {"r528_OffByOneCentPasses", Base::NFCe, "Det[0].Imposto.ICMS.vICMS=9.01\nTotal.ICMSTot.vICMS=9.01", {}},
    {"r528_OnlyForNormalPurpose",
     Base::NFe,
     "Ide.finNFe=fnComplementar\nIde.NFref[0].refNFe=x\nDet[0].Imposto.ICMS.vICMS=8\nTotal.ICMSTot.vICMS=8",
     {}},
    {"r625",
     Base::NFCe,
     "Det[0].Imposto.ICMS.motDesICMS=mdiSuframa",
     {"625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 7]"}},
    {"r530",
     Base::NFCe,
     "Det[0].Imposto.ISSQN.vAliq=2",
     {"530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 7]"}},
    {"r287",
     Base::NFCe,
     "Emit.IM=123\nDet[0].Imposto.ISSQN.cMunFG=3550309",
     {"287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 7]"}},
    {"r611",
     Base::NFCe,
     "Det[0].Prod.cEAN=7891000315508\nDet[0].Prod.cEANTrib=7891000315507",
     {"611-Rejeição: GTIN (cEAN) inválido [nItem: 7]"}},
    {"r611_ValidCodesPass", Base::NFCe, kGTIN, {}},
    {"r882",
     Base::NFCe,
     "Det[0].Prod.cEAN=2000000000008\nDet[0].Prod.cEANTrib=7891000315507",
     {"882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 7]"}},
    {"r885",
     Base::NFCe,
     "Det[0].Prod.cEAN=7891000315507",
     {"885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 7]"}},
    {"r612",
     Base::NFCe,
     "Det[0].Prod.cEAN=7891000315507\nDet[0].Prod.cEANTrib=7891000315508",
     {"612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: 7]"}},
    {"r884",
     Base::NFCe,
     "Det[0].Prod.cEAN=7891000315507\nDet[0].Prod.cEANTrib=2000000000008",
     {"884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 7]"}},
    {"r886",
     Base::NFCe,
     "Det[0].Prod.cEANTrib=7891000315507",
     {"886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 7]"}},
    {"r889",
     Base::NFCe,
     "Det[0].Prod.cEAN= ",
     {"889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 7]"}},
    {"r879",
     Base::NFCe,
     "Det[0].Prod.indEscala=ieNaoRelevante",
     {"879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: 7]"}},
    {"r489",
     Base::NFCe,
     "Det[0].Prod.CNPJFab=11222333000182",
     {"489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: 7]"}},
    {"r854",
     Base::NFCe,
     "Det[0].Prod.comb.cProdANP=210203001\nDet[0].Prod.comb.pGLP=100",
     {"854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 7]"}},
    {"r854_KgPasses",
     Base::NFCe,
     "Det[0].Prod.comb.cProdANP=210203001\nDet[0].Prod.comb.pGLP=100\nDet[0].Prod.uTrib=kg",
     {}},
    {"r877",
     Base::NFCe,
     "Det[0].Prod.rastro[0].dFab=2025-03-11\nDet[0].Prod.rastro[0].dVal=2026-03-11",
     {"877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 7]"}},
    {"r870",
     Base::NFCe,
     "Det[0].Prod.rastro[0].dFab=2025-03-01\nDet[0].Prod.rastro[0].dVal=2025-02-01",
     {"870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 7]"}},
    {"r873",
     Base::NFCe,
     "Det[0].Prod.med[0].cProdANVISA=1234567890123",
     {"873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: 7]"}},
    {"r873_WithTracePasses",
     Base::NFCe,
     "Det[0].Prod.med[0].cProdANVISA=1234567890123\nDet[0].Prod.rastro[0].dFab=2025-03-01\n"
     "Det[0].Prod.rastro[0].dVal=2026-03-01",
     {}},
    {"r873_SampleCFOPPasses", Base::NFe, "Det[0].Prod.med[0].cProdANVISA=1234567890123\nDet[0].Prod.CFOP=5922", {}},
    {"r461",
     Base::NFCe,
     "Det[0].Prod.comb.pGNn=1",
     {"461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP "
      "[nItem: 7]"}},
    {"r855",
     Base::NFCe,
     "Det[0].Prod.comb.cProdANP=210203001\nDet[0].Prod.uTrib=KG\nDet[0].Prod.comb.pGLP=99.99",
     {"855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: 7]"}},
    {"r611_BelowLayout400Skips", Base::NFCe, "infNFe.Versao=3.1\nDet[0].Prod.cEAN=7891000315508", {}},

    // Totals.
    {"r772",
     Base::NFe,
     "Ide.idDest=doInterestadual\nEntrega.UF=sp",
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    {"r772_FuelElsewhereSkips", Base::NFe, "Ide.idDest=doInterestadual\nEntrega.UF=SP\nDet[0].Prod.comb.UFcons=RJ", {}},
    {"r531", Base::NFCe, "Total.ICMSTot.vBC=50.01", {"531-Rejeição: Total da BC ICMS difere do somatório dos itens"}},
    {"r532", Base::NFCe, "Total.ICMSTot.vICMS=9.01", {"532-Rejeição: Total do ICMS difere do somatório dos itens"}},
    {"r795",
     Base::NFCe,
     "Total.ICMSTot.vICMSDeson=1",
     {"795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"}},
    {"r533", Base::NFCe, "Total.ICMSTot.vBCST=1", {"533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"}},
    {"r534", Base::NFCe, "Total.ICMSTot.vST=1", {"534-Rejeição: Total do ICMS-ST difere do somatório dos itens"}},
    {"r564_OffByOneCent", Base::NFCe, "Total.ICMSTot.vProd=50.01", {M564}},
    {"r564_OffByTenthOfCentPasses", Base::NFCe, "Total.ICMSTot.vProd=50.001", {}},
    {"r564_ServiceItemNotAProduct",
     Base::NFe,
     "Emit.IM=123\nDet[0].Imposto.ISSQN.cListServ=14.01\nTotal.ICMSTot.vProd=0\nTotal.ISSQNtot.vServ=50",
     {}},
    {"r535", Base::NFCe, "Total.ICMSTot.vFrete=1", {"535-Rejeição: Total do Frete difere do somatório dos itens"}},
    {"r536", Base::NFCe, "Total.ICMSTot.vSeg=1", {"536-Rejeição: Total do Seguro difere do somatório dos itens"}},
    {"r537", Base::NFCe, "Total.ICMSTot.vDesc=1", {"537-Rejeição: Total do Desconto difere do somatório dos itens"}},
    {"r601", Base::NFCe, "Total.ICMSTot.vII=1", {"601-Rejeição: Total do II difere do somatório dos itens"}},
    {"r538", Base::NFCe, "Total.ICMSTot.vIPI=1", {"538-Rejeição: Total do IPI difere do somatório dos itens"}},
    {"r602",
     Base::NFCe,
     "Total.ICMSTot.vPIS=1",
     {"602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"}},
    {"r603",
     Base::NFCe,
     "Total.ICMSTot.vCOFINS=1",
     {"603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"}},
    {"r604", Base::NFCe, "Total.ICMSTot.vOutro=1", {"604-Rejeição: Total do vOutro difere do somatório dos itens"}},
    {"r608",
     Base::NFCe,
     "Total.ISSQNtot.vPIS=1",
     {"608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"r609",
     Base::NFCe,
     "Total.ISSQNtot.vCOFINS=1",
     {"609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"r861", Base::NFCe, "Total.ICMSTot.vFCP=1", {"861-Rejeição: Total do FCP difere do somatório dos itens"}},
    {"r862", Base::NFe, "Total.ICMSTot.vFCPST=1", {"862-Rejeição: Total do FCP ST difere do somatório dos itens"}},
    {"r862_NotForNFCe", Base::NFCe, "Total.ICMSTot.vFCPST=1", {}},
    {"r859",
     Base::NFe,
     "Total.ICMSTot.vFCPSTRet=1",
     {"859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens"}},
    {"r863",
     Base::NFe,
     "Total.ICMSTot.vIPIDevol=1",
     {"863-Rejeição: Total do IPI devolvido difere do somatório dos itens"}},
    {"r610_OffByOneCent", Base::NFCe, "Total.ICMSTot.vNF=50.01\npag[0].vPag=50.01", {M610}},
    {"r610_WithinNineThousandthsPasses", Base::NFCe, "Total.ICMSTot.vNF=50.009\npag[0].vPag=50.009", {}},
    {"r610_ExemptedICMSMayStayIn", Base::NFCe, "Det[0].Imposto.ICMS.vICMSDeson=1\nTotal.ICMSTot.vICMSDeson=1", {}},
    {"r610_ExemptedICMSTakenOut",
     Base::NFCe,
     "Det[0].Imposto.ICMS.vICMSDeson=1\nTotal.ICMSTot.vICMSDeson=1\nTotal.ICMSTot.vNF=49\npag[0].vPag=49",
     {}},
    {"r610_ImportSkips", Base::NFe, "Det[0].Prod.CFOP=3102\nTotal.ICMSTot.vNF=60\npag[0].vPag=60", {}},
    {"r610_IpiAdds",
     Base::NFe,
     "Det[0].Imposto.IPI.vIPI=5\nTotal.ICMSTot.vIPI=5\nTotal.ICMSTot.vNF=55\npag[0].vPag=55",
     {}},
    {"r610_SubstitutionAdds",
     Base::NFe,
     "Det[0].Imposto.ICMS.vICMSST=5\nTotal.ICMSTot.vST=5\nTotal.ICMSTot.vNF=55\npag[0].vPag=55",
     {}},
    {"r610_DirectBillingLeavesSubstitutionOut",
     Base::NFe,
     "Det[0].Prod.veicProd.tpOP=toFaturamentoDireto\nDet[0].Imposto.ICMS.vICMSST=5\nTotal.ICMSTot.vST=5\n"
     "Total.ICMSTot.vNF=55\npag[0].vPag=55",
     {M610}},
    {"r685",
     Base::NFCe,
     "Total.ICMSTot.vTotTrib=1",
     {"685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"}},

    // Payments.
    {"r899",
     Base::NFCe,
     "pag[0].tPag=fpSemPagamento\npag[1].tPag=fpSemPagamento",
     {"899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
    {"r865", Base::NFCe, "pag[0].vPag=49.99", {M865}},
    {"r865_OffByTenthOfCentPasses", Base::NFCe, "pag[0].vPag=49.999", {}},
    {"r865_NotForNFe", Base::NFe, "pag[0].vPag=49.99", {}},
    {"r866", Base::NFCe, "pag[0].vPag=60", {M866}},
    {"r869_RightChangePasses", Base::NFCe, "pag[0].vPag=60\npag.vTroco=10", {}},
    {"r869", Base::NFCe, "pag[0].vPag=60\npag.vTroco=5", {M869}},
    {"r871", Base::NFe, "Ide.finNFe=fnDevolucao\nIde.NFref.Count=1\npag[1].tPag=fpDinheiro", {M871, M871}},
    {"r767",
     Base::NFCe,
     "infNFe.Versao=3.1\npag[0].vPag=49",
     {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
    {"r767_NFeBelow400HasNoPaymentRule", Base::NFe, "infNFe.Versao=3.1\npag.Count=0", {}},

    // Several rules at once come out in rule order.
    {"RuleOrder",
     Base::NFCe,
     "Dest.indIEDest=inIsento\nEmit.IE=110042490115\nDet[0].Prod.NCM=1905\nTotal.ICMSTot.vProd=50.01\n"
     "pag[0].vPag=49.99",
     {M226, "789-Rejeição: NFC-e para destinatário contribuinte de ICMS", M209,
      "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 7]", M564, M865},
     {1, 33}},
};

// The last argument names the tests after the rows instead of numbering them. A single rule can
// then be run with a filter such as Regras/RegraCaso.GivesExactlyItsMessages/r226, and inserting a
// row does not rename those that follow.
INSTANTIATE_TEST_SUITE_P(Regras, RegraCaso, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The labels of the log, without their time stamps (every line of these
// tests carries the same one).
std::vector<std::string> Rotulos(const std::string& log)
{
    // Must match the stamp that the clock in Valida produces. If that clock changes, no line would
    // match this prefix and the result would be an empty list.
    const std::string prefixo = "10:00:00:250 - ";
    std::vector<std::string> rotulos;
    std::size_t inicio = 0;
    // Ends once the position reaches or passes the end. A log that ends with a line break leaves
    // the position exactly at the end, so no empty line is added after the last one.
    while (inicio < log.size()) {
        std::size_t fim = log.find(CRLF, inicio);
        // The last line may lack a line break. Taking the rest of the text keeps that line, and
        // the step of two characters below then goes past the end and closes the loop.
        if (fim == std::string::npos)
            fim = log.size();
        const std::string linha = log.substr(inicio, fim - inicio);
        // A stamped line starts a new label. A line without a stamp belongs to the label before
        // it: "Fim da Validação. Tempo: 00:00:00:250" and the following "Erros:" become one entry
        // joined by CRLF. An unstamped line ahead of the first label has nothing to join and is
        // dropped. The empty line after an error text adds one more CRLF to the entry.
        if (linha.starts_with(prefixo))
            rotulos.push_back(linha.substr(prefixo.size()));
        else if (!rotulos.empty())
            rotulos.back() += CRLF + linha; // the closing line carries the error text
        // Steps over both characters of the line break. A step of one would leave the \n at the
        // head of the next line, where the prefix would no longer match.
        inicio = fim + CRLF.size();
    }
    return rotulos;
}

// The labels with which a log of either model begins. The texts are compared exactly, uneven
// punctuation included: 226 and 512 have no colon after Validar. The label of 897 is the last one
// before the model decides what runs, and a note of another model goes from it straight to 253.
const std::vector<std::string> kRotulosComuns = {"Inicio da Validação",
                                                 "Validar 226-UF",
                                                 "Validar: 228-Data Emissão",
                                                 "Validar 512-Chave de acesso",
                                                 "Validar: 701-versão",
                                                 "Validar: 703-Data hora",
                                                 "Validar: 897-Código do documento: 1001"};

// NOLINTBEGIN(bugprone-suspicious-missing-comma): long messages in these lists are split over two lines
const std::vector<std::string> kRotulosNFe = {
    "Validar: 321-NFe devolução sem referenciada",
    "Validar: 504-Saida > 30",
    "Validar: 505-Saida < 30",
    "Validar: 506-Saida < Emissao",
    "Validar: 710-Formato DANFE",
    "Validar: 711-NFe off-line",
    "Validar: 254-NFe complementar sem referenciada",
    "Validar: 255-NFe complementar e muitas referenciada",
    "Validar: 269-CNPJ Emitente NFe complementar",
    "Validar: 678-UF NFe referenciada e complementar",
    "Validar: 794-NFe e domicício NFCe",
    "Validar: 237-CPF destinatário ",
    "Validar: 721-Op.Interstadual sem CPF/CNPJ",
    "Validar: 723-Op.interna com idEstrangeiro",
    "Validar: 724-Nome destinatário",
    "Validar: 726-Sem Endereço destinatário",
    "Validar: 509-EX e município",
    "Validar: 727-Op exterior e UF",
    "Validar: 771-Op.Interstadual e UF EX",
    "Validar: 773-Op.Interna e UF diferente",
    "Validar: 790-Op.Exterior e Destinatário ICMS",
    "Validar: 769-NFe >= 4.0 sem formas pagamento",
    "Validar: 768-NFe < 4.0 com formas de pagamento",
    "Validar: 864-Operação presencial, fora do estabelecimento e não informada campos refNFe",
    "Validar: 868-Se operação interestadual(idDest=2), não informar os Grupos Veiculo Transporte (id:X18; "
    "veicTransp) e Grupo Reboque (id: X22)",
    "Validar: 895-Valor do Desconto (vDesc, id:Y05) maior que o Valor Original da Fatura (vOrig, id:Y04)",
    "Validar: 902-Valor Líquido da Fatura (vLiq, id:Y06) difere do Valor Original da Fatura (vOrig; id:Y04) – "
    "Valor do Desconto (vDesc, id:Y05)",
    "Validar: 851-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e a soma do valor das parcelas "
    "(vDup, id: Y10) difere do Valor Líquido da Fatura (vLiq, id:Y06)."};

// Takes the place of kRotulosNFe for the other model; a log contains one block or the other. A
// rule writes its label whether or not it rejects the note, so the list is complete even for a
// note that passes.
const std::vector<std::string> kRotulosNFCe = {"Validar: 789-NFCe e destinatário",
                                               "Validar: 704-NFCe Data atrasada",
                                               "Validar: 705-NFCe Data de entrada/saida",
                                               "Validar: 706-NFCe operação entrada",
                                               "Validar: 707-NFCe operação interestadual",
                                               "Validar: 709-NFCe formato DANFE",
                                               "Validar: 782-NFCe e SCAN",
                                               "Validar: 783-NFCe e SVC",
                                               "Validar: 715-NFCe finalidade",
                                               "Validar: 716-NFCe operação",
                                               "Validar: 717-NFCe entrega",
                                               "Validar: 785-NFCe entrega e UF",
                                               "Validar: 708-NFCe referenciada",
                                               "Validar: 718-NFCe e IE de ST",
                                               "Validar: 787-NFCe entrega e Identificação",
                                               "Validar: 729-NFCe IE destinatário",
                                               "Validar: 730-NFCe e SUFRAMA",
                                               "Validar: 753-NFCe e Frete",
                                               "Validar: 754-NFCe e dados Transporte",
                                               "Validar: 786-NFCe entrega domicilio e dados Transporte",
                                               "Validar: 755-NFCe retenção ICMS Transporte",
                                               "Validar: 756-NFCe dados veiculo Transporte",
                                               "Validar: 757-NFCe dados reboque Transporte",
                                               "Validar: 758-NFCe dados vagão Transporte",
                                               "Validar: 759-NFCe dados Balsa Transporte",
                                               "Validar: 760-NFCe entrega dados cobrança",
                                               "Validar: 769-NFCe formas pagamento",
                                               "Validar: 762-NFCe dados de compra",
                                               "Validar: 763-NFCe dados cana"};

// Runs after the block of either model. The samples authorise no one for download, so 325 and 323
// are missing here; with two autXML entries their labels appear between 544 and the first item
// label, numbered from 0.
const std::vector<std::string> kRotulosEmissaoParticipantes = {"Validar: 253-Digito Chave",
                                                               "Validar: 270-Digito Municipio Fato Gerador",
                                                               "Validar: 271-Municipio Fato Gerador diferente",
                                                               "Validar: 570-Tipo de Emissão SCAN/SVC",
                                                               "Validar: 571-Tipo de Emissão SCAN",
                                                               "Validar: 713-Tipo de Emissão SCAN/SVCRS",
                                                               "Validar: 252-Ambiente",
                                                               "Validar: 370-Tipo de Emissão",
                                                               "Validar: 556-Justificativa Entrada",
                                                               "Validar: 557-Justificativa Entrada",
                                                               "Validar: 558-Data de Entrada",
                                                               "Validar: 569-Data Entrada contingência",
                                                               "Validar: 207-CNPJ emitente",
                                                               "Validar: 272-Código Município",
                                                               "Validar: 273-Código Município difere da UF",
                                                               "Validar: 229-IE não informada",
                                                               "Validar: 209-IE inválida",
                                                               "Validar: 208-CNPJ destinatário",
                                                               "Validar: 513-EX",
                                                               "Validar: 276-Cod Município Retirada inválido",
                                                               "Validar: 277-Cod Município Retirada diferente UF",
                                                               "Validar: 515-Cod Município Entrega EX",
                                                               "Validar: 278-Cod Município Entrega inválido",
                                                               "Validar: 279-Cod Município Entrega diferente UF",
                                                               "Validar: 542-CNPJ Transportador",
                                                               "Validar: 543-CPF Transportador",
                                                               "Validar: 559-UF do Transportador",
                                                               "Validar: 544-IE do Transportador"};

// Stands between 777 and the labels of kRotulosItem, for the NFC-e alone. An NF-e goes from 777
// directly to 528.
const std::vector<std::string> kRotulosItemNFCe = {"Validar: 383-NFCe Item com CSOSN indevido [nItem: 7]",
                                                   "Validar: 766-NFCe Item com CST indevido [nItem: 7]",
                                                   "Validar: 725-NFCe CFOP invalido [nItem: 7]",
                                                   "Validar: 774-NFCe indicador Total [nItem: 7]",
                                                   "Validar: 736-NFCe Grupo veiculos novos [nItem: 7]",
                                                   "Validar: 738-NFCe grupo Armamentos [nItem: 7]",
                                                   "Validar: 348-NFCe grupo RECOPI [nItem: 7]",
                                                   "Validar: 740-NFCe CST 51 [nItem: 7]",
                                                   "Validar: 741-NFCe partilha ICMS [nItem: 7]",
                                                   "Validar: 742-NFCe grupo IPI [nItem: 7]",
                                                   "Validar: 743-NFCe grupo II [nItem: 7]",
                                                   "Validar: 746-NFCe grupo PIS-ST [nItem: 7]",
                                                   "Validar: 749-NFCe grupo COFINS-ST [nItem: 7]"};

// Valid for layout 4.00: with 3.1 the GTIN labels from 611 on are not expected. Trace and medicine
// entries would put 877, 870 and 873 between 854 and 461, but the samples have none. The entry for
// 855 has to stay last, because the table below uses back() as the label that precedes the totals.
const std::vector<std::string> kRotulosItem = {
    "Validar: 528-ICMS BC e Aliq [nItem: 7]",
    "Validar: 625-Insc.SUFRAMA [nItem: 7]",
    "Validar: 530-ISSQN e IM [nItem: 7]",
    "Validar: 287-Cod.Município FG [nItem: 7]",
    "Validar: 611-GTIN (cEAN) inválido [nItem: 7]",
    "Validar: 882-GTIN (cEAN) com prefixo inválido [nItem: 7]",
    "Validar: 885-GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 7]",
    "Validar: 612-GTIN da unidade tributável (cEANTrib) inválido [nItem: 7]",
    "Validar: 884-GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 7]",
    "Validar: 886-GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 7]",
    "Validação: 889-Obrigatória a informação do GTIN para o produto [nItem: 7]",
    "Validar: 879-Se informado indEscala=N- não relevante (id: I05d), deve ser informado CNPJ do Fabricante da "
    "Mercadoria (id: I05e) [nItem: 7]",
    "Validar: 489-Se informado CNPJFab (id: I05e) - CNPJ inválido (DV, zeros) [nItem: 7]",
    "Validar: 854-Informado campo cProdANP (id: LA02) = 210203001 (GLP) e campo uTrib (id: I13) <> “kg” (ignorar "
    "a diferenciação entre maiúsculas e minúsculas) [nItem: 7]",
    "Validar: 461-Informado percentual do GLP (id: LA03a) ou percentual de Gás Natural Nacional (id: LA03b) ou "
    "percentual de Gás Natural Importado (id: LA03c) para produto diferente de \"210203001 – GLP\" (tag:cProdANP) "
    "[nItem: 7]",
    "Validar: 855-Informado percentual do GLP (id: LA03a) ou percentual de Gás Natural Nacional (id: LA03b) ou "
    "percentual de Gás Natural Importado (id: LA03c) para produto diferente de \"210203001 – GLP\" (tag:cProdANP) "
    "[nItem: 7]"};

// A function and not a constant, because the two models differ in the middle of the sequence and
// not just at its end. It covers the labels from the first total to the last payment rule of a
// note that is not a return and uses layout 4.00.
std::vector<std::string> RotulosTotais(Base base)
{
    std::vector<std::string> r = {"Validar: 772-Op.Interestadual e UF igual",
                                  "Validar: 531-Total BC ICMS",
                                  "Validar: 532-Total ICMS",
                                  "Validar: 795-Total ICMS desonerado",
                                  "Validar: 533-Total BC ICMS-ST",
                                  "Validar: 534-Total ICMS-ST",
                                  "Validar: 564-Total Produto/Serviço",
                                  "Validar: 535-Total Frete",
                                  "Validar: 536-Total Seguro",
                                  "Validar: 537-Total Desconto",
                                  "Validar: 601-Total II",
                                  "Validar: 538-Total IPI",
                                  "Validar: 602-Total PIS",
                                  "Validar: 603-Total COFINS",
                                  "Validar: 604-Total vOutro",
                                  "Validar: 608-Total PIS ISSQN",
                                  "Validar: 609-Total COFINS ISSQN",
                                  "Validar: 861-Total do FCP"};
    // The three extra totals of the NF-e come before 610, so they must be inserted before the next
    // block is appended. This agrees with the case r862_NotForNFCe, where an NFC-e with a vFCPST
    // that has no counterpart in its items passes.
    if (base == Base::NFe)
        r.insert(r.end(), {"Validar: 862-Total do FCP ST", "Validar: 859-Total do FCP ST retido anteriormente",
                           "Validar: 863-Total do IPI devolvido"});
    r.insert(r.end(), {"Validar: 610-Total NF", "Validar: 685-Total Tributos", "Validar: 899-NFCe sem pagamento"});
    // The NFC-e compares payments with the total between 899 and 866. For an NF-e these two follow
    // each other directly.
    if (base == Base::NFCe)
        r.push_back("Validar: 865-Total dos pagamentos NFCe");
    r.insert(r.end(), {"Validar: 866-Ausência de troco", "Validar: 869-Valor do troco"});
    return r;
}

// Puts the expected log together in the order of the run: common rules, the block of the model,
// emission and parties, the item, totals and payments, and the closing entry. Adding, removing or
// moving a rule in the validator has to be mirrored in the matching list above.
TEST(NFeValidarRegras, LogOfAPassingNoteListsEveryRuleInOrder)
{
    for (Base base : {Base::NFCe, Base::NFe}) {
        // A copy, so that appending for one model leaves the shared list untouched for the next
        // turn of the loop.
        std::vector<std::string> esperado = kRotulosComuns;
        const auto junta = [&](const std::vector<std::string>& v) {
            esperado.insert(esperado.end(), v.begin(), v.end());
        };
        junta(base == Base::NFe ? kRotulosNFe : kRotulosNFCe);
        junta(kRotulosEmissaoParticipantes);
        // Pushed separately because 777 is common to both models but comes before the labels that
        // just the NFC-e has. Inside kRotulosItem it would end up after them.
        esperado.push_back("Validar: 777-NCM info [nItem: 7]");
        if (base == Base::NFCe)
            junta(kRotulosItemNFCe);
        junta(kRotulosItem);
        junta(RotulosTotais(base));
        // Rotulos folds the unstamped "Erros:" line into the closing entry, so the two log lines
        // are one element here. Nothing follows the colon because the note passes.
        esperado.push_back("Fim da Validação. Tempo: 00:00:00:250\r\nErros:");
        // Comparing the lists as a whole detects a missing, repeated or misplaced label, which a
        // search for single labels would not.
        EXPECT_EQ(Rotulos(Valida(Nota(base)).log), esperado);
    }
}

// Rules over entries write their labels per entry; some rules are skipped
// with their label.
struct CasoRotulos {
    // Same demands as for the names in Caso: it becomes part of the test name and must be unique
    // in its table.
    const char* nome;
    Base base;
    std::string alteracoes;
    // No other label may stand between two of these. That is why the rows also list a neighbour
    // before and after the block they test: it proves where the block lies and that nothing more
    // belongs to it. An empty list would match any log and check nothing.
    std::vector<std::string> presentes; // one after the other in the log
    // Looked for in the complete log, not just near the block, and compared as whole labels. A
    // label that no longer has exactly this wording counts as absent, so a change of wording in
    // the validator must be carried over here.
    std::vector<std::string> ausentes;
};
// NOLINTEND(bugprone-suspicious-missing-comma)

void PrintTo(const CasoRotulos& c, std::ostream* os) { *os << c.nome; }

// A fixture of its own, because GoogleTest binds a fixture to a single parameter type and these
// rows are not of type Caso.
class RotulosCaso : public testing::TestWithParam<CasoRotulos> {};

// Checks labels regardless of whether the note passes, so a row may break rules on purpose.
// ReturnPaymentsPerEntry does so and finds the resulting messages in the closing entry.
TEST_P(RotulosCaso, AppearAsExpected)
{
    const CasoRotulos& c = GetParam();
    // The settings keep their defaults, as these rows have no field for them. What varies between
    // the rows is the note alone.
    const std::vector<std::string> rotulos = Rotulos(Valida(Nota(c.base, c.alteracoes)).log);
    // Searches for the expected labels as one unbroken run and returns the end of the list when
    // there is none. For two instalments the run is 857, 894, 867, 857, 894, 867 and then 851
    // once; all the 857 labels followed by all the 894 labels would not match.
    const auto inicio = std::search(rotulos.begin(), rotulos.end(), c.presentes.begin(), c.presentes.end());
    // Only the first label of the block is printed, which is enough to find the expectation in the
    // table.
    EXPECT_NE(inicio, rotulos.end()) << "missing block starting with " << c.presentes.front();
    for (const std::string& r : c.ausentes)
        EXPECT_EQ(std::count(rotulos.begin(), rotulos.end(), r), 0) << r;
}

// This text and those below must be defined ahead of kCasosRotulos, as must the label lists it
// takes back() from. Such objects are initialised in the order of their definition, so a table
// placed higher would copy strings that do not exist yet. The three instalment labels are written
// once per entry and are therefore not in kRotulosNFe.
const std::string R857 = "Validar: 857-Se informado o Grupo Parcelas de cobrança (tag:dup, Id:Y07), Número da "
                         "parcela (nDup, id:Y08) não informado ou inválido.";
const std::string R894 = "Validar: 894-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e Data de "
                         "vencimento (dVenc, id:Y09) não informada ou menor que a Data de Emissão (id:B09)";
const std::string R867 = "Validar: 867-Se informado o grupo de Parcelas de cobrança (tag:dup, Id:Y07) e Data de "
                         "vencimento (dVenc, id:Y09) não informada ou menor que a Data de vencimento da parcela "
                         "anterior (dVenc, id:Y09)";
// Together with R870 it is written once per trace entry, in pairs: two entries give 877, 870, 877,
// 870.
const std::string R877 = "Validar: 877-Data de Fabricação dFab (id:I83) maior que a data de processamento [nItem: 7]";
const std::string R870 = "Validar: 870-Informada data de validade dVal(id: I84) menor que Data de Fabricação dFab "
                         "(id: I83) [nItem: 7]";
// Belongs to the medicine entries, which are handled after all the trace entries. Two trace
// entries and one medicine give this label once, at the end of the group.
const std::string R873 = "Validar: 873-Se informado Grupo de Medicamentos (tag:med) obrigatório preenchimento do "
                         "grupo rastro (id: I80) [nItem: 7]";

// NOLINTBEGIN(bugprone-suspicious-missing-comma): long messages are split over two lines
const CasoRotulos kCasosRotulos[] = {
    {"DuplicatesPerEntryThenSumOnce",
     Base::NFe,
     "Cobr.Dup.Count=2",
     {"Validar: 902-Valor Líquido da Fatura (vLiq, id:Y06) difere do Valor Original da Fatura (vOrig; id:Y04) – "
      "Valor do Desconto (vDesc, id:Y05)",
      R857, R894, R867, R857, R894, R867, kRotulosNFe.back(), "Validar: 253-Digito Chave"},
     {}},
    {"DownloadersByPosition",
     Base::NFCe,
     "autXML.Count=2",
     {"Validar: 544-IE do Transportador", "Validar: 325-0-CPF download", "Validar: 323-0-CNPJ download",
      "Validar: 325-1-CPF download", "Validar: 323-1-CNPJ download", "Validar: 777-NCM info [nItem: 7]"},
     {}},
    {"TraceAndMedicinePerEntry",
     Base::NFCe,
     "Det[0].Prod.rastro.Count=2\nDet[0].Prod.med.Count=1",
     {"Validar: 854-Informado campo cProdANP (id: LA02) = 210203001 (GLP) e campo uTrib (id: I13) <> “kg” "
      "(ignorar a diferenciação entre maiúsculas e minúsculas) [nItem: 7]",
      R877, R870, R877, R870, R873},
     {}},
    {"ReturnPaymentsPerEntry",
     Base::NFe,
     "Ide.finNFe=fnDevolucao\npag.Count=2",
     {"Validar: 685-Total Tributos", "Validar: 871-Informações de Pagamento", "Validar: 871-Informações de Pagamento",
      "Fim da Validação. Tempo: 00:00:00:250\r\nErros:Erro(s) nas Regras de negócios da NF-e: 1001\r\n"
      "321-Rejeição: NF-e devolução não possui NF referenciada\r\n"
      "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento\r\n"
      "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento\r\n"},
     {"Validar: 899-NFCe sem pagamento"}},
    {"NFCeBelow400PaysOnly767",
     Base::NFCe,
     "infNFe.Versao=3.1",
     {"Validar: 685-Total Tributos", "Validar: 767-NFCe soma pagamentos"},
     {"Validar: 899-NFCe sem pagamento", "Validar: 611-GTIN (cEAN) inválido [nItem: 7]"}},
    {"ItemKeySkips321",
     Base::NFe,
     "Det[0].DFeReferenciado.chaveAcesso=1",
     {"Validar: 897-Código do documento: 1001", "Validar: 504-Saida > 30"},
     {"Validar: 321-NFe devolução sem referenciada"}},
    {"ServiceItemSkips777",
     Base::NFe,
     "Det[0].Prod.NCM=00",
     {"Validar: 544-IE do Transportador", "Validar: 528-ICMS BC e Aliq [nItem: 7]"},
     {"Validar: 777-NCM info [nItem: 7]"}},
    {"FuelElsewhereSkips772",
     Base::NFe,
     "Det[0].Prod.comb.UFcons=RJ",
     {kRotulosItem.back(), "Validar: 531-Total BC ICMS"},
     {"Validar: 772-Op.Interestadual e UF igual"}},
    {"ImportKeeps610Label",
     Base::NFe,
     "Det[0].Prod.CFOP=3102",
     {"Validar: 863-Total do IPI devolvido", "Validar: 610-Total NF"},
     {}},
    {"BelowLayout400NoBillingRules",
     Base::NFe,
     "infNFe.Versao=3.1",
     {"Validar: 768-NFe < 4.0 com formas de pagamento", "Validar: 253-Digito Chave"},
     {"Validar: 864-Operação presencial, fora do estabelecimento e não informada campos refNFe"}},
    {"OtherModelRunsNeitherBlock",
     Base::NFe,
     "Ide.modelo=57",
     {"Validar: 897-Código do documento: 1001", "Validar: 253-Digito Chave"},
     {}},
};
// NOLINTEND(bugprone-suspicious-missing-comma)

INSTANTIATE_TEST_SUITE_P(Regras, RotulosCaso, testing::ValuesIn(kCasosRotulos),
                         [](const testing::TestParamInfo<CasoRotulos>& i) { return std::string(i.param.nome); });

// Sets up the validator by hand, since Valida fixes the clock and discards the validator after one
// run. This test needs a moving clock and a second run on the same object.
TEST(NFeValidarRegras, LogTimesComeFromTheClock)
{
    // A single broken rule puts a known message into the closing part of the log, so the test also
    // shows that the error text is printed there.
    const TNFe nfe = Nota(Base::NFCe, "Ide.cNF=11111111");
    TNFeValidarRegras v(nfe);
    v.FAmbiente = taHomologacao;
    v.FtpEmis = 1;
    v.FCodigoUF = 35;
    // Each reading of the clock is 7 ms later than the one before.
    int leituras = 0;
    // The counter is captured by reference, so the test can tell afterwards how many readings took
    // place. It is raised after use: the first reading gives 1.500 seconds past the reference time
    // and the second 1.507. It has to outlive both calls of Validar.
    v.DefineRelogio([&] { return Agora() + (1.5 + 0.007 * leituras++) / 86400; });
    EXPECT_FALSE(v.Validar(Agora()));
    const std::string& log = v.Log();
    // The second line lies 7 ms after the first, so exactly one reading is used per label. A
    // further reading between the two would show 514.
    EXPECT_TRUE(log.starts_with("10:00:01:500 - Inicio da Validação\r\n10:00:01:507 - Validar 226-UF\r\n")) << log;
    // The closing line: the elapsed time is read just before its time stamp.
    const std::string fim =
        TNFeValidarRegras::FormataHora(Agora() + (1.5 + 0.007 * (leituras - 1)) / 86400)
        + " - Fim da Validação. Tempo: " + TNFeValidarRegras::FormataHora((1.5 + 0.007 * (leituras - 2)) / 86400)
        + "\r\nErros:" + v.Erros() + "\r\n";
    // The last two readings have the indexes leituras - 1 and leituras - 2. After four readings,
    // for example, the elapsed time would come from index 2 (1.514 seconds) and the stamp from
    // index 3 (1.521 seconds). The elapsed time leaves out Agora because it is counted from the
    // argument of Validar. The expected text is built before the second run, which raises the
    // counter again.
    EXPECT_TRUE(log.ends_with(fim)) << log;
    EXPECT_EQ(v.Erros(), TextoDeErros({"897-Rejeição: Código numérico em formato inválido "}));

    // A second run rebuilds the error text and appends to the log.
    const std::size_t tamanho = log.size();
    // The length is recorded before this call because the log grows during it. Comparing just that
    // many characters below works whether log is a copy or still refers to the text inside the
    // validator.
    EXPECT_FALSE(v.Validar(Agora()));
    // The same text as after the first run shows that errors do not pile up: appended errors would
    // give the heading and the message twice.
    EXPECT_EQ(v.Erros(), TextoDeErros({"897-Rejeição: Código numérico em formato inválido "}));
    // The part written by the first run has to survive unchanged; later text may only follow it.
    EXPECT_EQ(v.Log().substr(0, tamanho), log.substr(0, tamanho));
    // The search starts at the old end, since from the beginning it would find the opening line of
    // the first run and succeed even if nothing had been added.
    EXPECT_NE(v.Log().find(" - Inicio da Validação", tamanho), std::string::npos);
}

// Pins the text form HH:MM:SS:mmm that both the stamps and the elapsed time use. Called without an
// object, because the result depends on the argument alone.
TEST(NFeValidarRegras, FormataHora)
{
    const struct {
        // In days, so the time is a fraction that a floating-point number often cannot hold
        // exactly. The row for 23:59:59.999 requires that it neither drops to 998 nor rolls over
        // to the next day.
        TDateTime valor;
        const char* texto;
    } casos[] = {
        {0, "00:00:00:000"},
        {EncodeDateTime({2025, 3, 10, 23, 59, 59, 999}), "23:59:59:999"},
        {EncodeTime(1, 2, 3, 4), "01:02:03:004"},
        {-EncodeTime(0, 0, 2, 250), "00:00:02:250"}, // a clock behind the reference time
        {1 + EncodeTime(0, 0, 0, 5), "00:00:00:005"}, // whole days are not shown
    };
    // The number is added to the failure output because the rows have no names. For a negative
    // value the size is shown without a sign: minus 2.25 seconds gives 00:00:02:250.
    for (const auto& c : casos)
        EXPECT_EQ(TNFeValidarRegras::FormataHora(c.valor), c.texto) << c.valor;
}

} // namespace
