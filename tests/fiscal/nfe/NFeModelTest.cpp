/*
 * Checks the in-memory note model: its defaults, its owning lists, deep copying, equality, the
 * path=value text form and the fuel description. Two kinds of sample note feed the tests. A
 * generic filler walks the model's field tables recursively, carrying one counter by reference,
 * and a hand-written sale gives known counts and amounts. DumpModel output doubles as a snapshot,
 * so a test can show that a source note did not change while its copy was edited or destroyed.
 */
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFe.h"
#include "tests/fiscal/CodeTableChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qvfiscal;
using qvtest::MensagemDe;

namespace {

// Gives every property of a model a value of its own (n counts up), and every
// list two items, so a whole note can be copied, compared and written as text
// without leaving a property out.
template <class C> void Preenche(C& obj, int& n);

// Visitor handed to CamposDoModelo<C>::Campos, which passes it member pointers. Objeto and Lista
// call Preenche again for nested parts, so the two templates recurse into each other and Preenche
// has to be declared before this struct.
template <class C> struct Preenchimento {
    C& obj;
    // A reference, so numbering runs on through nested objects and list items instead of starting
    // again in each one.
    int& n;

    template <class M> void Valor(const char*, M C::*campo)
    {
        M& m = obj.*campo;
        ++n;
        // The branch follows the field's type. Strings get awkward content at multiples of 7:
        // backslash, line breaks, tab, equals sign, an accented letter and a trailing blank, all
        // of which the text form must carry through. Enums get 255 at multiples of 3, otherwise an
        // ordinal from 1 to QtdMembros-1, so never 0: with 4 members, n=5 gives 1 + 5 % 3 = 3. An
        // enum with a single member would divide by zero here.
        if constexpr (std::is_same_v<M, std::string>)
            m = "t" + std::to_string(n) + (n % 7 == 0 ? " a\\b\nc\r\td=é " : "");
        else if constexpr (std::is_same_v<M, int>)
            m = n;
        else if constexpr (std::is_same_v<M, double>)
            m = n + 0.1;
        else if constexpr (std::is_same_v<M, Currency>)
            m = Currency::fromRaw(n * 10007LL);
        else
            m = static_cast<M>(n % 3 == 0 ? 255 : 1 + n % (QtdMembros<M>() - 1));
    }
    void Data(const char*, TDateTime C::*campo)
    {
        ++n;
        // Odd numbers give whole dates and even ones mostly a date with a time fraction, so both
        // forms get exercised. Days stop at 28, which keeps the date valid in every month: n=5
        // gives 6 June 2020.
        obj.*campo = n % 2 ? EncodeDate(2020, 1 + n % 12, 1 + n % 28) : 45000.0 + n / 7.0;
    }
    template <class M> void Objeto(const char*, M C::*campo) { Preenche(obj.*campo, n); }
    template <class L> void Lista(const char*, L C::*campo)
    {
        L& lista = obj.*campo;
        // A list can have fields of its own beside its items, as pag has vTroco. Those are filled
        // first, with the list itself treated as the object.
        if constexpr (ListaComCampos<L>)
            Preenche(lista, n);
        for (int i = 0; i < 2; ++i)
            Preenche(lista.New(), n);
    }
};

template <class C> void Preenche(C& obj, int& n)
{
    Preenchimento<C> v{obj, n};
    CamposDoModelo<C>::Campos(v);
}

// The start value shifts the whole numbering: the first field visited gets inicio + 1. Equal
// starts therefore build equal notes, while 0 and 1 build different ones.
TNFe NotaCheia(int inicio)
{
    TNFe nfe;
    int n = inicio;
    Preenche(nfe, n);
    return nfe;
}

// A note as the issuing code fills it: three items, two payments and one
// referenced note.
void PreencheNotaDeVenda(TNFe& nfe)
{
    nfe.infNFe.Versao = 4.00;
    nfe.Ide.natOp = "VENDA";
    nfe.Ide.dPrevEntrega = EncodeDate(2025, 5, 6);
    nfe.Ide.NFref.New().refNFe = "35250512345678000199550010000000011000000010";
    for (int i = 0; i < 3; ++i) {
        auto& det = nfe.Det.New();
        det.Prod.nItem = i + 1;
        det.Prod.cProd = "P" + std::to_string(i);
        // Items are worth 10, 20 and 30, matching the two payments of 30 below. TextForm looks for
        // the 20 of Det[1].
        det.Prod.vProd = Currency::fromInt(std::int64_t{10} * (i + 1));
        det.Prod.tpCredPresIBSZFM = tcpBensCapital;
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.IBSCBS.indDoacao = tieSim;
        auto& di = det.Prod.DI.New();
        di.nDi = "DI" + std::to_string(i);
        di.adi.New().nAdicao = 1;
        di.adi.New().nAdicao = 2;
    }
    // tBand is deliberately left at its default here, since TextForm checks that no brand line is
    // written for pag[0].
    auto& dinheiro = nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency::fromInt(30);
    auto& cartao = nfe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.tBand = bcMasterCard;
    cartao.vPag = Currency::fromInt(30);
    nfe.pag.vTroco = Currency::fromDouble(0.5);
}

} // namespace

TEST(NFeModel, FreshNoteDefaults)
{
    const TNFe nfe;
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.infNFe.Versao, 0);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
    // Only the issuer's and recipient's addresses start with Brazil filled in; the pickup and
    // delivery places start without a country.
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Entrega.xPais, "");
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(nfe.pag.vTroco, Currency());
    EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tpgNenhum);
    EXPECT_EQ(nfe.procNFe.nProt, "");
    // The text form lists what differs from a fresh note: nothing.
    EXPECT_EQ(DumpModel(nfe), "");

    TNFe outra;
    const auto& pagamento = outra.pag.New();
    EXPECT_EQ(pagamento.indPag, ipNenhum);
    EXPECT_EQ(pagamento.tBand, bcNaoInformado);
    const auto& item = outra.Det.New();
    EXPECT_EQ(item.Prod.indEscala, ieNenhum);
    EXPECT_EQ(item.Prod.comb.cProdANP, 0);
    EXPECT_EQ(item.Prod.nItem, 0);
    EXPECT_EQ(item.Imposto.ICMS.indDeduzDeson, tieNenhum);
    EXPECT_EQ(item.Imposto.IBSCBS, TIBSCBS{});
    EXPECT_EQ(item.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.pDif, 0);
}

TEST(NFeModel, ListsKeepTheirItemsAndRefuseBadIndexes)
{
    TNFe nfe;
    auto& primeiro = nfe.Det.New();
    auto& segundo = nfe.Det.Add();
    EXPECT_EQ(nfe.Det.Count(), 2);
    EXPECT_NE(&primeiro, &segundo);
    EXPECT_NE(&primeiro.Prod, &segundo.Prod);
    primeiro.Prod.cProd = "A";
    // Enough growth to expose storage that moves its items, which would leave the references taken
    // above dangling. The list now holds 2 + 200 = 202 items.
    for (int i = 0; i < 200; ++i)
        nfe.Det.New();
    EXPECT_EQ(&nfe.Det.Items(0), &primeiro); // stable across New
    EXPECT_EQ(primeiro.Prod.cProd, "A");

    nfe.Det.Insert(1).Prod.cProd = "B";
    EXPECT_EQ(nfe.Det[1].Prod.cProd, "B");
    // The insertion pushes segundo from index 1 to 2 without moving the object itself, and the
    // deletion brings it back to 1.
    EXPECT_EQ(&nfe.Det[2], &segundo);
    nfe.Det.Delete(1);
    EXPECT_EQ(&nfe.Det[1], &segundo);
    int contados = 0;
    for (const auto& d : nfe.Det)
        contados += d.Prod.cProd == "A";
    EXPECT_EQ(contados, 1);

    // The lambdas run only in the loop below, so Det must still hold its 202 items then: the
    // expected message names that count, and Clear has to come afterwards.
    const std::vector<std::pair<std::function<void()>, std::string>> erros = {
        {[&] { nfe.pag.Items(0); }, "List index out of bounds (0)"},
        {[&] { nfe.Det.Items(-1); }, "List index out of bounds (-1)"},
        {[&] { nfe.Det.Items(nfe.Det.Count()); }, "List index out of bounds (202)"},
        {[&] { nfe.Det.Delete(500); }, "List index out of bounds (500)"},
        {[&] { nfe.Ide.NFref.Insert(1); }, "List index out of bounds (1)"},
    };
    for (const auto& [chamada, mensagem] : erros)
        EXPECT_EQ(MensagemDe(chamada), mensagem);
    EXPECT_THROW(nfe.pag.Items(0), EListError);
    nfe.Det.Clear();
    EXPECT_EQ(nfe.Det.Count(), 0);
}

TEST(NFeModel, CopyIsDeepAndIndependent)
{
    // Held by pointer so the source can be destroyed halfway through the test while its copies
    // live on.
    auto origem = std::make_unique<TNFe>();
    PreencheNotaDeVenda(*origem);
    const std::string antes = DumpModel(*origem);

    TNFe copia;
    copia.Assign(*origem);
    EXPECT_EQ(copia, *origem);
    EXPECT_EQ(copia.Det.Count(), 3);
    EXPECT_EQ(copia.pag.Count(), 2);
    EXPECT_EQ(copia.Ide.NFref.Count(), 1);
    EXPECT_EQ(copia.Ide.dPrevEntrega, origem->Ide.dPrevEntrega);
    EXPECT_EQ(copia.Det[2].Prod.tpCredPresIBSZFM, tcpBensCapital);
    EXPECT_EQ(copia.Det[2].Imposto.IBSCBS.indDoacao, tieSim);
    EXPECT_EQ(copia.pag.vTroco, Currency::fromDouble(0.5));
    EXPECT_NE(&copia.Det[0], &origem->Det[0]);

    // Changing the copy, down to an addition of an import declaration,
    // leaves the source as it was.
    copia.Det[1].Prod.vProd = Currency::fromInt(99);
    copia.Det[0].Prod.DI[0].adi[1].nAdicao = 7;
    copia.Det[0].Prod.DI[0].adi.New();
    copia.pag[1].tBand = bcVisa;
    copia.Ide.NFref.Clear();
    EXPECT_EQ(DumpModel(*origem), antes);
    EXPECT_FALSE(copia == *origem);

    // Destroying either note leaves the other intact.
    TNFe segunda(*origem);
    origem.reset();
    EXPECT_EQ(DumpModel(segunda), antes);
    EXPECT_EQ(segunda.Det[0].Prod.DI[0].adi.Count(), 2);
    // Three, because copia had an addition appended above; segunda was copied from the untouched
    // source and keeps two.
    EXPECT_EQ(copia.Det[0].Prod.DI[0].adi.Count(), 3);

    // An import declaration with its additions copied on its own.
    TDICollectionItem di;
    di.nDi = "123";
    di.adi.New().cFabricante = "F1";
    di.adi.New().cFabricante = "F2";
    TDICollectionItem outraDI;
    outraDI.Assign(di);
    outraDI.adi[0].cFabricante = "X";
    EXPECT_EQ(di.adi[0].cFabricante, "F1");
    EXPECT_EQ(outraDI.adi.Count(), 2);
}

TEST(NFeModel, WritingAListCopiesTheOtherNotesItems)
{
    TNFe a, b;
    PreencheNotaDeVenda(b);
    const TDetCollection* lista = &a.Det;
    a.Det = b.Det;
    EXPECT_EQ(&a.Det, lista); // the owned list stays the same object
    EXPECT_EQ(a.Det, b.Det);
    b.Det[0].Prod.cProd = "mudou";
    // Grows b to four items after the assignment, so the count of three in a proves that the lists
    // do not share storage.
    b.Det.New();
    EXPECT_EQ(a.Det[0].Prod.cProd, "P0");
    EXPECT_EQ(a.Det.Count(), 3);
    // The list's own field must travel with its items, here the change of 0.5.
    a.pag.Assign(b.pag);
    EXPECT_EQ(a.pag.vTroco, b.pag.vTroco);
}

TEST(NFeModel, EveryPropertyIsCopiedComparedAndWrittenAsText)
{
    const TNFe cheia = NotaCheia(0);
    TNFe copia = cheia;
    EXPECT_EQ(copia, cheia);

    // Every property (and the signature record) takes part in ==.
    TNFe diferente = NotaCheia(1);
    EXPECT_FALSE(diferente == cheia);
    TNFe soAssinatura = cheia;
    // Alters one field only, so the comparison can fail on nothing but the signature.
    soAssinatura.signature.DigestValue += "x";
    EXPECT_FALSE(soAssinatura == cheia);

    // The text form reads back to an equal note.
    const std::string texto = DumpModel(cheia);
    TNFe lida;
    LoadModel(texto, lida);
    EXPECT_EQ(DumpModel(lida), texto);
    EXPECT_EQ(lida, cheia);

    // Filling the copy anew leaves the source untouched.
    int n = 1000;
    // Preenche appends with New rather than replacing, so the copy's top-level lists grow from two
    // items to four besides getting new values.
    Preenche(copia, n);
    EXPECT_EQ(DumpModel(cheia), texto);
}

TEST(NFeModel, TextForm)
{
    TNFe nfe;
    PreencheNotaDeVenda(nfe);
    nfe.Emit.CRT = crtSimplesNacional;
    nfe.Ide.dEmi = EncodeDateTime({2025, 3, 4, 10, 20, 30, 0});
    nfe.InfAdic.infCpl = "linha 1\nlinha 2 \\ fim";
    // With no differing property this item has no line of its own; only Det.Count=4 lets LoadModel
    // restore it.
    nfe.Det.New(); // an item left at its defaults still counts
    const std::string texto = DumpModel(nfe);
    for (const char* linha :
         {"infNFe.Versao=4\n", "Ide.natOp=VENDA\n", "Ide.dEmi=2025-03-04T10:20:30\n", "Ide.dPrevEntrega=2025-05-06\n",
          "Ide.NFref.Count=1\n", "Emit.CRT=crtSimplesNacional\n", "Det.Count=4\n", "Det[1].Prod.vProd=20\n",
          "Det[0].Prod.DI[0].adi[1].nAdicao=2\n", "Det[0].Imposto.ICMS.CST=cst00\n", "pag.vTroco=0.5\n",
          "pag[1].tBand=bcMasterCard\n", "InfAdic.infCpl=linha 1\\nlinha 2 \\\\ fim\n"})
        EXPECT_NE(texto.find(linha), std::string::npos) << linha;
    EXPECT_EQ(texto.find("pag[0].tBand"), std::string::npos); // still "no brand"
    TNFe lida;
    LoadModel(texto, lida);
    EXPECT_EQ(lida, nfe);

    // Hand-written text: comments, CR LF, items added by index, 255, raw dates.
    TNFe manual;
    // An index equal to the current count adds the item, so Det[0] must come before Det[1]. A path
    // given twice keeps the last value, hence bcElo over 255.
    LoadModel("# nota\r\nDet[0].Prod.cProd=1\r\n\r\nDet[1].Prod.cProd=2\npag[0].tBand=255\npag[0].tBand=bcElo\n"
              "Ide.dEmi=45000.5\nTotal.ICMSTot.vNF=1.5\n",
              manual);
    EXPECT_EQ(manual.Det.Count(), 2);
    EXPECT_EQ(manual.pag[0].tBand, bcElo);
    EXPECT_EQ(manual.Ide.dEmi, 45000.5);
    EXPECT_EQ(manual.Total.ICMSTot.vNF, Currency::fromDouble(1.5));
    SetModelValue(manual, "Det.Count", "0");
    EXPECT_EQ(manual.Det.Count(), 0);

    const std::vector<std::pair<std::string, std::string>> erros = {
        {"Ide.cXX=1", "Linha 1: Propriedade desconhecida: Ide.cXX"},
        {"\nIde.cUF=abc", "Linha 2: Valor inválido para Ide.cUF: abc"},
        {"Det[1].Prod.cProd=1", "Linha 1: Propriedade desconhecida: Det[1].Prod.cProd"},
        {"Ide=1", "Linha 1: Propriedade desconhecida: Ide"},
        {"Ide.cUF.x=1", "Linha 1: Propriedade desconhecida: Ide.cUF.x"},
        {"Emit.CRT=crtInexistente", "Linha 1: Valor inválido para Emit.CRT: crtInexistente"},
        {"pag.vTroco=1.23456", "Linha 1: Valor inválido para pag.vTroco: 1.23456"},
        {"pag.vTroco=1,5", "Linha 1: Valor inválido para pag.vTroco: 1,5"},
        {"Ide.dEmi=2025-02-30", "Linha 1: Valor inválido para Ide.dEmi: 2025-02-30"},
        {"InfAdic.infCpl=a\\qb", "Linha 1: Valor inválido para InfAdic.infCpl: a\\qb"},
        {"Det.Count=-1", "Linha 1: Valor inválido para Det.Count: -1"},
        {"sem igual", "Linha 1: Linha sem \"=\": sem igual"},
    };
    for (const auto& [entrada, mensagem] : erros) {
        // A fresh note for each entry, so that nothing loaded by an earlier one, such as list
        // items, affects the next.
        TNFe alvo;
        const auto& linha = entrada; // clang 14 cannot capture a structured binding
        EXPECT_EQ(MensagemDe([&] { LoadModel(linha, alvo); }), mensagem) << entrada;
    }
}

TEST(NFeModel, FuelDescription)
{
    TveicProd v;
    // A one-digit code is padded before the lookup, so "2" and "02" give the same text. Codes
    // without a description, including the empty one, come back unchanged.
    const std::vector<std::pair<const char*, const char*>> casos = {{"18", "18 - GASOLINA/ELETRICO"},
                                                                    {"2", "02 - GASOLINA"},
                                                                    {"02", "02 - GASOLINA"},
                                                                    {"19", "19"},
                                                                    {"99", "99"},
                                                                    {"X", "X"},
                                                                    {"", ""}};
    for (const auto& [codigo, descricao] : casos) {
        v.tpComb = codigo;
        EXPECT_EQ(v.CombDescricao(), descricao) << codigo;
    }
}
