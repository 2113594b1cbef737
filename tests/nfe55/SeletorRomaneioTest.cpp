// The delivery manifest picker and its note selection screens driven
// without a window on both engines: the list by situation, select, cancel,
// close and clone, the installed picker behind SelecionaRomaneio, the marks
// of two workstations attaching NF-e and NFC-e, detaching, and the sales
// tab with its listing.
#include "core/ComputerName.h"
#include "core/LookupScreens.h"
#include "core/SharedLookups.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "core/AliquotaIBPT.h"
#include "core/AbntRounding.h"
#include "nfe55/Romaneios.h"
#include "nfe55/ui/InstalarTelasNFe.h"
#include "nfe55/ui/ubuscanfce.h"
#include "nfe55/ui/ubuscanfe.h"
#include "nfe55/ui/ubuscaromaneio.h"
#include "pos/TerminalState.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PdfTools.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

using qvtest::alertas;
using qvtest::DocumentoTeste;
using qvtest::responde;

namespace {

// Fixture for all the tests below. It pins the day and the workstation name before anything else
// runs and builds the picker only on the first call of form(), so a test can insert its manifests
// first and have them listed when the form is activated.
class SeletorRomaneio : public qvtest::NFeShop {
protected:
    // Every manifest and note is dated relative to this fixed day, so the comparisons of dates
    // between them do not depend on the day the tests run.
    static inline const QDate kHoje{2026, 3, 10};

    void SetUp() override
    {
        NFeShop::SetUp();
        // Without databases neither override is created. TearDown still works then, because
        // resetting an empty unique_ptr does nothing.
        if (!dbs_)
            return;
        relogio_ = std::make_unique<ClockOverride>(kHoje);
        estacao_ = std::make_unique<ComputerNameOverride>(QStringLiteral("CAIXA1"));
    }
    // The order matters: the form goes first, while the databases, the clock and the workstation
    // name it was using are still in place. The empty picker then replaces the one a test may have
    // installed, so it does not leak into the next test.
    void TearDown() override
    {
        form_.reset();
        LookupScreens::InstalarSeletorRomaneio({});
        estacao_.reset();
        relogio_.reset();
        NFeShop::TearDown();
    }

    // Inserts a manifest header and returns the `numero` the database gave it. The total is simply
    // stored as passed and is not computed from lines, which linha() adds separately.
    static int romaneio(const QDate& data, bool finalizado = false, double total = 100)
    {
        return inserir("romaneio",
                       {{"data", data},
                        {"hora", QTime(9, 30)},
                        {"modelo_nfe", kModelo},
                        {"total", total},
                        {"finalizado", finalizado}},
                       "numero")
            .toInt();
    }
    // The product code is not checked here, which lets the clone test add a line for product 999,
    // which does not exist.
    static void linha(int numero, int codigo, double qtde, double valor)
    {
        inserir("romaneio1", {{"numero", numero}, {"codigo", codigo}, {"qtde", qtde}, {"valor", valor}});
    }
    // Reads the table itself, not the form's dataset, so the answer is what was really stored.
    static bool finalizado(int numero)
    {
        return ::dm().dbdados.SelectValue("select finalizado from romaneio where numero=?", {numero}).toBool();
    }

    // The form is built once and then reused, so `consulta` counts only on the call that creates
    // it; to change the mode, reset form_ first. The flag is set before FormActivate so that the
    // activation already runs in the right mode.
    Tfrmbuscaromaneio& form(bool consulta = false)
    {
        if (!form_) {
            form_ = std::make_unique<Tfrmbuscaromaneio>();
            form_->consulta = consulta;
            form_->FormActivate();
        }
        return *form_;
    }
    // The ASSERT inside this void helper leaves only the helper: when the row is not found the
    // failure is recorded, but the calling test goes on.
    void sobre(int numero) { ASSERT_TRUE(form().tblromaneio().Locate(QStringLiteral("numero"), numero)); }
    // Walks the whole dataset, which moves its cursor, and then goes back to the row it started
    // from. Callers can therefore compare lists in the middle of a test without losing the current
    // manifest or note.
    static QList<int> numeros(DataSet& d)
    {
        QList<int> r;
        const int posicao = d.RecNo();
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName(QStringLiteral("numero")).AsInteger();
        if (posicao > 0)
            d.SetRecNo(posicao);
        return r;
    }

    // Members are destroyed in reverse order of declaration, which would leave the form for last,
    // after both overrides. The explicit resets in TearDown are what make it go first.
    std::unique_ptr<Tfrmbuscaromaneio> form_;
    std::unique_ptr<ClockOverride> relogio_;
    std::unique_ptr<ComputerNameOverride> estacao_;
};

} // namespace

TEST_P(SeletorRomaneio, ListBySituationSelectsOnlyAnOpenManifestAndCancelChoosesNone)
{
    const int aberto1 = romaneio(kHoje);
    // Three days older than the other two, yet expected between them in the full list below: the
    // order follows the number, not the date.
    const int fechado = romaneio(kHoje.addDays(-3), true);
    const int aberto2 = romaneio(kHoje);
    Tfrmbuscaromaneio& f = form();
    EXPECT_FALSE(f.btencerrar->isHidden());
    EXPECT_EQ(f.pgromaneio->currentIndex(), Tfrmbuscaromaneio::AbaItens);

    struct Situacao {
        int indice;
        QList<int> lista;
    };
    // Index 1 lists the closed manifests, 2 lists all and 0 the open ones. Each value differs from
    // the one before it, so every step after the first is a real change of the radio group.
    for (const Situacao& s :
         std::vector<Situacao>{{1, {fechado}}, {2, {aberto1, fechado, aberto2}}, {0, {aberto1, aberto2}}}) {
        SCOPED_TRACE(s.indice);
        // Leaves the items tab on purpose; otherwise the last check of the loop could not show
        // that changing the situation brings that tab back.
        f.pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaNotas);
        f.rgsituacao->setItemIndex(s.indice);
        EXPECT_EQ(numeros(f.tblromaneio()), s.lista);
        EXPECT_EQ(f.pgromaneio->currentIndex(), Tfrmbuscaromaneio::AbaItens);
    }

    // A closed manifest is refused and the form stays.
    f.rgsituacao->setItemIndex(2);
    // Changing the situation lists the manifests again, so the row is located afterwards and not
    // before.
    sobre(fechado);
    {
        DialogResponderScope dialogos(responde(true));
        QTest::keyClick(f.dbgridromaneio, Qt::Key_Return);
        EXPECT_EQ(alertas(dialogos), QStringList{"Este romaneio não pode ser selecionado !"});
    }
    // A result of 0 means the form was not accepted. QDialog::Rejected has the same value, so this
    // check goes together with the one on Escolha().
    EXPECT_EQ(f.result(), 0);
    EXPECT_FALSE(f.Escolha());

    // The same form now takes an open manifest. That leaves a choice stored, which the ESC below
    // has to clear and not merely leave unset.
    sobre(aberto2);
    QTest::keyClick(f.dbgridromaneio, Qt::Key_Return);
    EXPECT_EQ(f.Escolha(), aberto2);

    // ESC on any tab chooses none, whatever row is current.
    f.pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaNFe);
    QTest::keyClick(f.dbgridnfe, Qt::Key_Escape);
    EXPECT_FALSE(f.Escolha());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

// Goes through SelecionaRomaneio, as its callers do, instead of building the form directly. The
// installation is undone in TearDown.
TEST_P(SeletorRomaneio, InstalledPickerAnswersSelecionaRomaneio)
{
    InstalarTelasNFe();
    const int aberto1 = romaneio(kHoje);
    const int aberto2 = romaneio(kHoje);
    romaneio(kHoje, true);

    // Two open: the picker is shown, in query mode without "F6 - Encerrar".
    {
        bool semEncerrar = false;
        // The callback runs while the dialog is up and stands in for the user. The cast to a
        // reference throws std::bad_cast if some other dialog appears, so a wrong form cannot go
        // unnoticed.
        DialogResponderScope dialogos(responde(true, [&](QDialog& d) {
            auto& f = dynamic_cast<Tfrmbuscaromaneio&>(d);
            semEncerrar = f.btencerrar->isHidden();
            ASSERT_TRUE(f.tblromaneio().Locate(QStringLiteral("numero"), aberto2));
            f.btselecionar->click();
        }));
        EXPECT_EQ(SelecionaRomaneio(true), QString::number(aberto2));
        EXPECT_TRUE(semEncerrar);
    }
    // One open: query mode takes it without a form; the sales screen's
    // mode shows the form, and ESC gives nothing.
    ::dm().dbdados.Exec("update romaneio set finalizado=true where numero=?", {aberto2});
    {
        // One responder covers both calls: seen() is still empty after the first, which proves
        // that no form was opened, and holds exactly one dialog after the second.
        DialogResponderScope dialogos(responde(true, [](QDialog& d) {
            QTest::keyClick(d.findChild<QTableView*>(QStringLiteral("dbgridromaneio")), Qt::Key_Escape);
        }));
        // With aberto2 just closed, aberto1 is the only open manifest left, so it is returned
        // without asking.
        EXPECT_EQ(SelecionaRomaneio(true), QString::number(aberto1));
        EXPECT_TRUE(dialogos.seen().empty());
        EXPECT_EQ(SelecionaRomaneio(false), QString());
        ASSERT_EQ(dialogos.seen().size(), 1U);
        EXPECT_EQ(dialogos.seen().front().name, "Tfrmbuscaromaneio");
    }
}

// Goes through the refusals first, then the question answered no, then yes, on one form. The order
// is needed because a successful close ends the form.
TEST_P(SeletorRomaneio, CloseRefusesThenMakesTheReturnNotesAndMarksTheManifestClosed)
{
    setConfignf("Codigo_modelo_NFe_romaneio_Retorno", kModelo);
    // The return note's recipient is the shop, a client made on the way.
    ::dm().dbdados.Exec("update sistema set cnpj='12.345.678/0001-95',razao='MERCEARIA',CLIENTES_Seq_Codigo=50");
    Tfrmbuscaromaneio& f = form();
    // Presses F6 with a fixed answer to whatever is asked and returns the texts shown. The
    // responder lives only for that key press, so each call reports its own messages.
    const auto encerrar = [&f](bool sim) {
        DialogResponderScope dialogos(responde(sim));
        QTest::keyClick(f.dbgridromaneio, Qt::Key_F6);
        return alertas(dialogos);
    };
    // Rows of romaneio2 with tipo=1 are the return notes linked to the manifest; the count tells
    // whether closing really made one.
    const auto retornos = [](int numero) {
        return ::dm().dbdados.SelectValue("select count(*) from romaneio2 where numero=? and tipo=1", {numero}).toInt();
    };
    // Nothing listed.
    EXPECT_EQ(encerrar(true), QStringList{"Não existe romaneio selecionado para encerrar !"});

    const int fechado = romaneio(kHoje, true);
    const int aberto = romaneio(kHoje);
    linha(aberto, qvtest::SaleCatalogue::kArroz, 5, 10);
    // Both manifests were inserted after the form was activated, so they appear only once the
    // change of situation lists again. Index 2 is used because the closed one must be listed too.
    f.rgsituacao->setItemIndex(2);
    sobre(fechado);
    EXPECT_EQ(encerrar(true), QStringList{"O romaneio já está finalizado !"});

    sobre(aberto);
    const QString pergunta = "Deseja encerrar este romaneio de MANIFESTO emitindo as NFe s de retorno ?!";
    // Answering no must leave everything untouched: the manifest open, no return note and the form
    // still without a result.
    EXPECT_EQ(encerrar(false), QStringList{pergunta});
    EXPECT_FALSE(finalizado(aberto));
    EXPECT_EQ(retornos(aberto), 0);
    EXPECT_EQ(f.result(), 0);

    EXPECT_EQ(encerrar(true), QStringList{pergunta});
    EXPECT_TRUE(finalizado(aberto));
    EXPECT_EQ(retornos(aberto), 1);
    // The progress bar must be hidden again once the work is done. Closing also ends the form with
    // no manifest chosen, since a closed one cannot be selected.
    EXPECT_TRUE(f.barra_andamento->isHidden());
    EXPECT_FALSE(f.Escolha());
    EXPECT_EQ(f.result(), QDialog::Rejected);

    // Query mode: the key does nothing.
    form_.reset();
    const int outro = romaneio(kHoje);
    // form_ was reset above because form() ignores its argument while a form exists. From here on
    // `f` and the `encerrar` lambda, which holds a reference to it, must not be used.
    Tfrmbuscaromaneio& consulta = form(true);
    EXPECT_TRUE(consulta.btencerrar->isHidden());
    ASSERT_TRUE(consulta.tblromaneio().Locate(QStringLiteral("numero"), outro));
    DialogResponderScope dialogos(responde(true));
    QTest::keyClick(consulta.dbgridromaneio, Qt::Key_F6);
    EXPECT_TRUE(dialogos.seen().empty());
    EXPECT_FALSE(finalizado(outro));
}

TEST_P(SeletorRomaneio, CloneAppendsTheLinesWhoseProductStillExists)
{
    using qvtest::SaleCatalogue;
    // The source manifest is closed on purpose: unlike selecting, cloning accepts it.
    const int numero = romaneio(kHoje, true);
    // 3 x 9.333 gives 27.999, a total with three decimals, so the checks below can tell a total
    // kept as it is from one rounded to cents.
    linha(numero, SaleCatalogue::kArroz, 3, 9.333);
    linha(numero, SaleCatalogue::kMinimo, 1, 10); // marked deleted below
    linha(numero, 999, 1, 10); // no such product
    linha(numero, SaleCatalogue::kCesta, 2, 25);
    ::dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kMinimo});
    const int vazio = romaneio(kHoje);
    // The seller comes from the terminal and not from the manifest; this 4 is expected back in the
    // `vendedor` column of the cloned lines.
    terminal().Terminal_Codigo_vendedor = 4;
    // The cloned lines go to vendanfce in the local database, while the manifest and its lines are
    // in dbdados.
    const auto contagem = [] { return ::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(); };

    Tfrmbuscaromaneio& f = form();
    f.rgsituacao->setItemIndex(2);
    // A manifest without lines asks nothing; a refused question appends nothing.
    sobre(vazio);
    {
        DialogResponderScope dialogos(responde(true));
        QTest::keyClick(f.dbgridromaneio, Qt::Key_F2);
        EXPECT_TRUE(dialogos.seen().empty());
    }
    sobre(numero);
    {
        DialogResponderScope dialogos(responde(false));
        QTest::keyClick(f.dbgridromaneio, Qt::Key_F2);
        EXPECT_EQ(alertas(dialogos), QStringList{"O Romaneio selecionado será clonado ?!"});
    }
    EXPECT_EQ(contagem(), 0);
    {
        DialogResponderScope dialogos(responde(true));
        QTest::keyClick(f.dbgridromaneio, Qt::Key_F2);
    }
    // Cloning closes the form but chooses no manifest: its result is the lines appended, not a
    // selection.
    EXPECT_FALSE(f.Escolha());
    EXPECT_EQ(f.result(), QDialog::Rejected);

    // The checks below read the columns by position, counting from 0: 3 and 4 are the quantities,
    // 9 and 10 the totals, 16 the original price. A column added to or moved in this list shifts
    // those indexes.
    const RowSet rs = ::dm().dblocal.Select(
        "select item_na_venda,codigo,descricao,qtde,qtde_de_unidades_vendidas,valor_unitario,valor_liq_unitario,"
        "desconto_percentual,deconto_valor,total_bruto,total_liquido,tributo_percentual,tributo_valor,CSOSN_CST,CFOP,"
        "taxa_servico,valor_original,vendedor,codigo_da_unidade from vendanfce order by item_na_venda");
    // Four lines go in and two come out: the one whose product is marked deleted and the one for
    // product 999 are skipped. The ASSERT protects the rows[0] and rows[1] reads that follow.
    ASSERT_EQ(rs.rows.size(), 2U);
    const double aliquota = AliquotaIBPT(QStringLiteral("10063021"));
    // With a rate of zero the two tax checks below would pass even if no tax were worked out.
    ASSERT_GT(aliquota, 0);
    const Row& arroz = rs.rows[0];
    EXPECT_EQ(arroz.value(0).toInt(), 1);
    EXPECT_EQ(arroz.value(1).toInt(), SaleCatalogue::kArroz);
    EXPECT_EQ(arroz.value(2).toString(), "ARROZ D'AGUA 5KG");
    for (int c : {3, 4})
        EXPECT_DOUBLE_EQ(arroz.value(c).toDouble(), 3);
    for (int c : {5, 6})
        EXPECT_DOUBLE_EQ(arroz.value(c).toDouble(), 9.333);
    for (int c : {7, 8})
        EXPECT_DOUBLE_EQ(arroz.value(c).toDouble(), 0);
    for (int c : {9, 10})
        EXPECT_DOUBLE_EQ(arroz.value(c).toDouble(), 27.999);
    EXPECT_DOUBLE_EQ(arroz.value(11).toDouble(), aliquota);
    // The tax is the rate applied to the unrounded 27.999, and only the result is rounded to two
    // places.
    EXPECT_DOUBLE_EQ(arroz.value(12).toDouble(), ArredondaABNT(27.999 * aliquota / 100, 2));
    EXPECT_FALSE(arroz.value(15).toBool());
    // The original price stays the product's 10, although the line was sold from the manifest at
    // 9.333.
    EXPECT_DOUBLE_EQ(arroz.value(16).toDouble(), 10); // the product's price
    EXPECT_EQ(arroz.value(17).toInt(), 4);
    EXPECT_EQ(arroz.value(18).toInt(), SaleCatalogue::kArroz);
    const Row& cesta = rs.rows[1];
    // The basket was the fourth line of the manifest but becomes item 2: skipped lines leave no
    // gap in the numbering.
    EXPECT_EQ(cesta.value(0).toInt(), 2);
    EXPECT_EQ(cesta.value(1).toInt(), SaleCatalogue::kCesta);
    EXPECT_EQ(cesta.value(13).toString(), "500");
    EXPECT_EQ(cesta.value(14).toString(), "405");
    EXPECT_DOUBLE_EQ(cesta.value(9).toDouble(), 50);
}

TEST_P(SeletorRomaneio, SalesTabSumsTheSalesOfTheManifestAndListsThem)
{
    using qvtest::SaleCatalogue;
    const int numero = romaneio(kHoje);
    const int outro = romaneio(kHoje);
    // A sale is a cupom9 row, which carries the manifest number, plus its cupom1 items. The item
    // key is the coupon number times 1000 plus the position, so coupon 501 gives 501001 and 501002
    // and two coupons do not collide as long as each has fewer than 1000 items.
    const auto venda = [](int cupom, int romaneio, std::vector<std::pair<int, double>> itens) {
        inserir("cupom9", {{"numero", cupom}, {"romaneio", romaneio}});
        int posicao = 0;
        for (const auto& [codigo, qtde] : itens)
            inserir("cupom1",
                    {{"numero", cupom}, {"item", cupom * 1000LL + ++posicao}, {"codigo", codigo}, {"qtde", qtde}});
    };
    // Rice is sold twice on this manifest, 2 + 3 = 5, to prove the summing across sales. The 7 of
    // coupon 503 belongs to the other manifest and must appear neither in the tab nor in the
    // listing.
    venda(501, numero, {{SaleCatalogue::kArroz, 2}, {SaleCatalogue::kQueijo, 1.5}});
    venda(502, numero, {{SaleCatalogue::kArroz, 3}});
    venda(503, outro, {{SaleCatalogue::kArroz, 7}});

    Tfrmbuscaromaneio& f = form();
    sobre(numero);
    f.pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaVendas);
    DataSet& v = f.qrvendasromaneio();
    ASSERT_TRUE(v.Active());
    std::map<int, double> vendido;
    // Assigns instead of adding, so the summing has to come from the query: two separate rice rows
    // would leave 2 or 3 in the map, not the expected 5.
    for (v.First(); !v.Eof(); v.Next())
        vendido[v.FieldByName("codigo").AsInteger()] = v.FieldByName("qtde").AsFloat();
    EXPECT_EQ(vendido, (std::map<int, double>{{SaleCatalogue::kArroz, 5}, {SaleCatalogue::kQueijo, 1.5}}));

    const QString pdf = QString::fromStdString(databases().folder().str()) + "/vendas-romaneio.pdf";
    // Catches the page document that F5 would show in the preview and writes it to a PDF, whose
    // text can be read back. The lambda holds `pdf` by reference, so it is uninstalled right after
    // the key press.
    qvreport::installPreview(
        [&](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { qvreport::writePdf(doc, pdf); });
    QTest::keyClick(f.dbgridvendas, Qt::Key_F5);
    qvreport::installPreview(nullptr);
    const QString texto = qvtest::pdfText(pdf);
    for (const QString& esperado :
         {QString::fromUtf8("Relação de Vendas - Romaneio Nr.") + QString::number(numero),
          QStringLiteral("ARROZ D'AGUA 5KG"), QStringLiteral("5,000"), QStringLiteral("1,500")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Quantities are printed with three decimals and a comma, so this is how the other manifest's
    // 7 would look if it slipped in.
    EXPECT_FALSE(texto.contains(QStringLiteral("7,000")));
}

// Each kind of note, through its tab of the picker and its selection screen.
TEST_P(SeletorRomaneio, TwoWorkstationsEachAttachOnlyTheirOwnMarksAndDetachKeepsThePosition)
{
    // What differs between the two kinds of note: the tab, the class name of the selection screen,
    // the table holding the marks and the messages. `sem` is shown when there is nothing to
    // detach, `tomada` when another manifest already has the note.
    struct Tipo {
        const char* nome;
        NotaRomaneio tipo;
        int aba;
        const char* tela;
        const char* marcas;
        const char* sem;
        const char* pergunta;
        const char* tomada;
    };
    // The 103 in the last message is the printed number given to ok3 below, not its `numero` key;
    // the two must be changed together.
    const std::vector<Tipo> tipos = {
        {"NF-e", NotaRomaneio::NFe, Tfrmbuscaromaneio::AbaNFe, "Tfrmbuscanfe", "nfe6", "Sem NFe para retirar !",
         "Retirar a NFe do manifesto ?!", "NFe já incluída em outro romaneio: 103 !"},
        {"NFC-e", NotaRomaneio::NFCe, Tfrmbuscaromaneio::AbaNFCe, "Tfrmbuscanfce", "nfce4", "Sem NFCe para retirar !",
         "Retirar a NFCe do manifesto ?!", "NFCe já incluída em outro romaneio: 103 !"},
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.nome);
        form_.reset();
        const bool nfe = t.tipo == NotaRomaneio::NFe;
        // A note of that kind: its `numero`.
        const auto nota = [&](const QDate& dia, bool enviada, bool cancelada, QVariant romaneio, int numeroImpresso) {
            if (nfe) {
                DocumentoTeste d = documentoSimples();
                d.nfe["dEmi"] = dia;
                d.nfe["enviada"] = enviada;
                d.nfe["cancelada"] = cancelada;
                d.nfe["numero_romaneio"] = romaneio;
                d.nfe["nNF"] = numeroImpresso;
                return documento(d);
            }
            return inserir("nfce",
                           {{"nfce_numero", numeroImpresso},
                            {"nfce_data_emissao", dia},
                            {"NFCe_Transmitida", enviada},
                            {"nfce_cancelada", cancelada},
                            {"numero_romaneio_manifesto", romaneio},
                            {"destinatario_codigo", kCliente},
                            {"total_vl_prod", 100.0}},
                           "numero")
                .toInt();
        };
        // Returns the QVariant as read, so that a note on no manifest can be told apart by
        // isNull(). Only the table and column names are put into the text; the number is bound.
        const auto romaneioDa = [&](int numero) {
            return ::dm().dbdados.SelectValue(
                QStringLiteral("select %1 from %2 where numero=?")
                    .arg(QLatin1String(TabelasDe(t.tipo).coluna), QLatin1String(TabelasDe(t.tipo).notas)),
                {numero});
        };
        // Lists the marks of all workstations as "terminal:numero", which shows who still holds a
        // mark on what.
        const auto marcas = [&] {
            QStringList r;
            for (const Row& l : ::dm()
                                    .dbdados
                                    .Select(QStringLiteral("select terminal,numero from %1 order by terminal,numero")
                                                .arg(QLatin1String(t.marcas)))
                                    .rows)
                r << l.value(0).toString() + u':' + l.value(1).toString();
            return r;
        };
        const int m1 = romaneio(kHoje);
        const int m2 = romaneio(kHoje);
        const int ok1 = nota(kHoje, true, false, {}, 101);
        // Dated the day after the manifest and still offered: the list takes notes from the
        // manifest's date onwards. The four further down each break a single condition and must
        // not be offered.
        const int ok2 = nota(kHoje.addDays(1), true, false, {}, 102);
        const int ok3 = nota(kHoje, true, false, {}, 103);
        nota(kHoje.addDays(-1), true, false, {}, 104); // before the manifest
        nota(kHoje, true, true, {}, 105); // cancelled
        nota(kHoje, false, false, {}, 106); // not authorized
        nota(kHoje, true, false, m2, 107); // on another manifest
        {
            // The name changes only inside this block, after which the test is CAIXA1 again.
            // CAIXA2 thus holds a mark on ok2 before CAIXA1 opens its screen.
            const ComputerNameOverride caixa2(QStringLiteral("CAIXA2"));
            AlternarMarca(t.tipo, ok2);
        }

        Tfrmbuscaromaneio& f = form();
        sobre(m1);
        f.pgromaneio->setCurrentIndex(t.aba);
        QTableView* lista = nfe ? f.dbgridnfe : f.dbgridnfce;
        DataSet& anexadas = nfe ? f.tblnfe() : f.tblnfce();
        EXPECT_TRUE(anexadas.IsEmpty());
        const auto marcar = [](SelecaoNotasRomaneio& s, int numero) {
            ASSERT_TRUE(s.tblnotas().Locate(QStringLiteral("numero"), numero));
            QTest::keyClick(s.dbgridnotas, Qt::Key_Space);
        };
        // Finds the row of the note and returns the background of its column 1. An invalid
        // QVariant means the row is not painted as marked.
        const auto fundo = [](SelecaoNotasRomaneio& s, int numero) {
            const int linha = numeros(s.tblnotas()).indexOf(numero);
            return s.dbgridnotas->model()->data(s.dbgridnotas->model()->index(linha, 1), Qt::BackgroundRole);
        };
        QList<int> oferecidas;
        {
            // CAIXA1 ends with ok1 and ok3 marked, as ok2 is switched on and off again. CAIXA2
            // holds ok2 and then adds ok3, so ok3 is wanted by both and goes to whoever confirms
            // first.
            DialogResponderScope dialogos(responde(true, [&](QDialog& d) {
                auto& s = dynamic_cast<SelecaoNotasRomaneio&>(d);
                oferecidas = s.Oferecidas();
                marcar(s, ok1);
                marcar(s, ok3);
                marcar(s, ok2);
                marcar(s, ok2); // unmarked again
                EXPECT_EQ(fundo(s, ok1).value<QBrush>().color(), QColor(192, 220, 192));
                EXPECT_EQ(fundo(s, ok2), QVariant()); // CAIXA2's mark is not shown here
                if (!qgetenv("QV_SCREENSHOTS").isEmpty()) {
                    qvtest::SalvarTela(s, nfe ? "romaneio-selecao-nfe.png" : "romaneio-selecao-nfce.png");
                }
                // Meanwhile the other workstation attaches what it marked, ok3 among them.
                {
                    const ComputerNameOverride caixa2(QStringLiteral("CAIXA2"));
                    AlternarMarca(t.tipo, ok3);
                    // ok1 is in the list passed, but CAIXA2 never marked it, so it is not attached
                    // to m2. The empty answer means nothing was refused.
                    EXPECT_TRUE(AnexarMarcadas(t.tipo, m2, {ok1, ok2, ok3}).isEmpty());
                }
                // CAIXA1 confirms second: ok1 goes to m1, while ok3 is already on m2 and is
                // reported instead of being moved.
                QTest::keyClick(s.dbgridnotas, Qt::Key_Return);
            }));
            QTest::keyClick(lista, Qt::Key_Insert);
            ASSERT_FALSE(dialogos.seen().empty());
            EXPECT_EQ(dialogos.seen().front().name, t.tela);
            EXPECT_EQ(alertas(dialogos), QStringList{QString::fromUtf8(t.tomada)});
        }
        EXPECT_EQ(oferecidas, (QList<int>{ok1, ok2, ok3}));
        EXPECT_EQ(romaneioDa(ok1).toInt(), m1);
        EXPECT_EQ(romaneioDa(ok2).toInt(), m2);
        EXPECT_EQ(romaneioDa(ok3).toInt(), m2);
        EXPECT_EQ(numeros(anexadas), QList<int>{ok1});
        // Confirming uses up the marks, including CAIXA1's on ok3, the note that was refused.
        EXPECT_TRUE(marcas().isEmpty());

        // ESC clears only this workstation's marks and attaches nothing.
        const int ok4 = nota(kHoje, true, false, {}, 108);
        const int ok5 = nota(kHoje, true, false, {}, 109);
        {
            const ComputerNameOverride caixa2(QStringLiteral("CAIXA2"));
            AlternarMarca(t.tipo, ok4);
        }
        {
            DialogResponderScope dialogos(responde(true, [&](QDialog& d) {
                auto& s = dynamic_cast<SelecaoNotasRomaneio&>(d);
                marcar(s, ok5);
                QTest::keyClick(s.dbgridnotas, Qt::Key_Escape);
            }));
            QTest::keyClick(lista, Qt::Key_Insert);
        }
        EXPECT_EQ(numeros(anexadas), QList<int>{ok1});
        EXPECT_EQ(marcas(), QStringList{QStringLiteral("CAIXA2:%1").arg(ok4)});
        {
            DialogResponderScope dialogos(responde(true, [&](QDialog& d) {
                auto& s = dynamic_cast<SelecaoNotasRomaneio&>(d);
                // CAIXA2 still has its mark on ok4. That does not stop CAIXA1 from marking and
                // attaching the same note; only being on another manifest does.
                marcar(s, ok4);
                marcar(s, ok5);
                s.btok->click();
            }));
            QTest::keyClick(lista, Qt::Key_Insert);
        }
        EXPECT_EQ(numeros(anexadas), (QList<int>{ok1, ok4, ok5}));

        // Detach: the position is kept, or the last row when it is gone.
        const auto retirar = [&](bool sim) {
            DialogResponderScope dialogos(responde(sim));
            QTest::keyClick(lista, Qt::Key_Delete);
            return alertas(dialogos);
        };
        // Row 2 of ok1, ok4, ok5 is ok4. Detaching it makes ok5 row 2, and that becomes current;
        // detaching ok5 leaves no row 2, so the cursor falls back to ok1, the last one.
        anexadas.SetRecNo(2);
        EXPECT_EQ(retirar(false), QStringList{QString::fromUtf8(t.pergunta)});
        EXPECT_EQ(numeros(anexadas), (QList<int>{ok1, ok4, ok5}));
        EXPECT_EQ(retirar(true), QStringList{QString::fromUtf8(t.pergunta)});
        EXPECT_EQ(numeros(anexadas), (QList<int>{ok1, ok5}));
        EXPECT_EQ(anexadas.FieldByName("numero").AsInteger(), ok5);
        // Detaching clears the column to null instead of writing a zero, which makes the note free
        // for another manifest.
        EXPECT_TRUE(romaneioDa(ok4).isNull());
        retirar(true);
        EXPECT_EQ(anexadas.FieldByName("numero").AsInteger(), ok1);
        retirar(true);
        EXPECT_EQ(retirar(true), QStringList{QString::fromUtf8(t.sem)});
        EXPECT_TRUE(anexadas.IsEmpty());
    }
}

// The balance of a product is the quantity loaded on the manifest less what its attached NF-e and
// NFC-e sold.
TEST_P(SeletorRomaneio, SaldoFiscalTabShowsTheBalanceOfTheCurrentManifest)
{
    using qvtest::SaleCatalogue;
    const int primeiro = romaneio(kHoje, false, 265);
    linha(primeiro, SaleCatalogue::kArroz, 20, 10);
    linha(primeiro, SaleCatalogue::kQueijo, 3.5, 18.5);
    const int segundo = romaneio(kHoje);
    // Sold on the route: 12 rice in an attached NF-e, 4 kg of cheese in an NFC-e.
    DocumentoTeste d = documentoSimples();
    d.nfe["enviada"] = true;
    d.nfe["numero_romaneio"] = primeiro;
    d.itens = {item(SaleCatalogue::kArroz, 12, 10)};
    documento(d);
    const int nfce = inserir("nfce",
                             {{"nfce_numero", 300},
                              {"nfce_data_emissao", kHoje},
                              {"NFCe_Transmitida", true},
                              {"numero_romaneio_manifesto", primeiro}},
                             "numero")
                         .toInt();
    inserir("nfce1", {{"numero", nfce}, {"codigo", SaleCatalogue::kQueijo}, {"qtde", 4}});

    Tfrmbuscaromaneio& f = form();
    sobre(primeiro);
    EXPECT_EQ(f.tblromaneio1().RecordCount(), 2);
    EXPECT_EQ(f.tblromaneio1().FieldByName("descricao").AsString(), "ARROZ D'AGUA 5KG");
    f.pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaSaldo);
    DataSet& saldo = f.tblmanifesto();
    std::map<int, std::pair<double, QString>> linhas;
    for (saldo.First(); !saldo.Eof(); saldo.Next())
        linhas[saldo.FieldByName("codigo").AsInteger()] = {saldo.FieldByName("saldo_fiscal").AsFloat(),
                                                           saldo.FieldByName("saldo_fiscal").DisplayText()};
    // Rice: 20 - 12 = 8. Cheese: 3.5 - 4 = -0.5, so selling more than was loaded shows as a
    // negative balance and is not cut off at zero. The display text is compared as well, to fix
    // the three decimals and the comma.
    EXPECT_EQ(linhas, (std::map<int, std::pair<double, QString>>{{SaleCatalogue::kArroz, {8, "8,000"}},
                                                                 {SaleCatalogue::kQueijo, {-0.5, "-0,500"}}}));
    // Runs only when QV_SCREENSHOTS is set. The row and the tab are set again after the window is
    // shown, so the picture has the intended manifest and tab.
    if (!qgetenv("QV_SCREENSHOTS").isEmpty()) {
        f.resize(1300, 680);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        sobre(primeiro);
        f.pgromaneio->setCurrentIndex(Tfrmbuscaromaneio::AbaSaldo);
        qvtest::SalvarTela(f, "romaneio-saldo-fiscal.png");
        f.hide();
    }
    // Another manifest: its own balance, the earlier rows gone.
    sobre(segundo);
    // The second manifest has neither lines nor notes. The balance tab stays open while the row
    // changes, so the dataset must follow the current manifest without the tab being chosen again.
    EXPECT_TRUE(saldo.IsEmpty());
}

// The TEST_P bodies run only through this instantiation, once for each database engine.
QV_INSTANTIATE_BOTH_ENGINES(SeletorRomaneio);
