// The NFC-e manager's buttons and keys running the program's own NFC-e
// routines against the fake tax authority, on both engines: what F6, F2,
// "Processar a pendência" and "Processar pendências" ask of the authority,
// what the operator is told and what each row becomes.
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "nfce/ugerenciadornfce.h"
#include "tests/nfce/NFCeAutorizadoraFixture.h"
#include "tests/nfce/NumerosListados.h"
#include "tests/pos/AlertTexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using qvtest::alertas;
using qvtest::LinhaNFCe;

// The order here fixes the order of the counts that contagem() returns and desde() joins. With it,
// "1/0/0/1" reads as one protocol query and one voiding. Moving or adding a service changes the
// meaning of the expected strings in the tables below.
const char* const kServicos[] = {"NfeConsultaProtocolo", "NfeAutorizacao", "RecepcaoEvento", "NfeInutilizacao"};
// F6 asks this before it acts on a row. The tables leave it out for an empty list, for a row
// already cancelled and for the "Processar a pendência" button, which settles the row without
// asking.
const QString kPergunta = QStringLiteral("O documento fiscal será cancelado / Inutilizado ?!");
const QString kCancelada = QStringLiteral("135 Evento registrado e vinculado a NF-e");
// "NF cancelada. " + the event's protocol + " Imprimir evento ?!"
const QRegularExpression kImprimirEvento(QStringLiteral("^NF cancelada\\. (\\d{15}) Imprimir evento \\?!$"));

// The A4 print-out: the events and notes it was asked to print.
class DANFeA4Gravado : public qvfiscal::TQvNFeDANFeRL {
public:
    QStringList eventos; // the chNFe of each event printed
    // Stays at 0 while the NFC-e notes go to their own DANFCe; a count here would mean a note went
    // to the A4 form.
    int notas = 0;
    void ImprimirEVENTO(const qvfiscal::TNFe*) override
    {
        // The note passed in is ignored: the key is read from the event lot the NFC-e component
        // holds at the moment of printing. An empty lot still adds an entry, an empty string, so a
        // print without an event shows up as a mismatch and not as a missing print.
        const auto& lote = dmfiscal().nfce().EventoNFe().Evento;
        eventos << (lote.Count() > 0 ? QString::fromStdString(lote[0].InfEvento.chNFe) : QString());
    }
    void ImprimirDANFE(const qvfiscal::TNFe*) override { ++notas; }
};

// Answers every question with yes.
DialogResponder sim()
{
    // Notices and questions are answered alike, by clicking "btok" on the dialogs whose name
    // starts with "Tfrmalerta". Other dialogs get no click from here, and an alert without that
    // button is left as it is.
    return [](DialogRequest& r) {
        if (r.dialog && r.name.startsWith(QStringLiteral("Tfrmalerta")))
            if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                ok->click();
    };
}

class GerenciadorNaAutorizadora : public qvtest::NFCeNaAutorizadora {
protected:
    void SetUp() override
    {
        NFCeNaAutorizadora::SetUp();
        // Without databases nothing below is registered or created, which is why TearDown() tests
        // dbs_ again before it undoes the registrations.
        if (!dbs_)
            return;
        // The registry is reached without an instance and so outlives the test, while a4_ is a
        // member of the fixture. The previous print-out is kept so that TearDown() can put it back
        // and leave no pointer to a destroyed object.
        a4Anterior_ = qvfiscal::RegistroImpressosFiscais::Impresso("danfe");
        qvfiscal::RegistroImpressosFiscais::Registrar("danfe", &a4_);
        // As the data module links it: the NF-e component's print-out.
        dmfiscal().nfe().SetDANFE(&a4_);
        form_ = std::make_unique<Tfrmgerenciadornfce>();
        // No show() is called here, so the activation handler is run by hand, once both print-outs
        // are in place.
        form_->FormActivate();
    }
    void TearDown() override
    {
        // The form goes first, while the print-outs and what the base fixture set up still exist.
        // If SetUp() stopped early the pointer is null and reset() does nothing.
        form_.reset();
        if (dbs_) {
            dmfiscal().nfe().SetDANFE(nullptr);
            qvfiscal::RegistroImpressosFiscais::Registrar("danfe", a4Anterior_);
        }
        NFCeNaAutorizadora::TearDown();
    }

    // Requests of each service since `antes`, as "consulta/autorizacao/evento/inutilizacao".
    std::vector<int> contagem() const
    {
        // These are running totals, not yet differences: a test takes them just before the key or
        // click and hands them to desde() afterwards.
        std::vector<int> c;
        for (const char* s : kServicos)
            c.push_back(pedidos(s));
        return c;
    }
    std::string desde(const std::vector<int>& antes) const
    {
        // Totals of 3, 1, 0, 0 before and 4, 1, 0, 1 now give "1/0/0/1". `antes` must come from
        // contagem(), as it is indexed in the order of kServicos.
        std::string r;
        for (size_t i = 0; i < std::size(kServicos); ++i)
            r += (i ? "/" : "") + std::to_string(pedidos(kServicos[i]) - antes[i]);
        return r;
    }

    // A row of note `n` with its signed note archived; an authorized one
    // is also held by the authority, and `registrada` records it on the
    // row as transmitted with its protocol and file.
    std::string linhaComNota(LinhaNFCe l, bool autorizada, bool registrada = false)
    {
        // The note comes first because its access key names the sent file and is what the tests
        // later look for in the archive.
        const std::string chave = nota(l.nota, autorizada);
        l.antes = QStringLiteral("nfce_%1.xml").arg(l.nota);
        // The file name has to be set before linha() writes the row; the protocol and the key
        // follow by an update, which needs the row to exist already.
        if (registrada)
            l.enviado = QString::fromStdString(chave + ".xml");
        linha(l);
        // The protocol is ten fixed digits and 10000 plus the note number: note 701 gives
        // 135260000010701, fifteen digits. The F2 test reads a protocol of the same form back from
        // the authority.
        if (registrada)
            dm().dbdados.Exec(
                QStringLiteral("update nfce set NFCE_protocolo=?,NFCE_Chave=? where numero=?"),
                {QStringLiteral("1352600000%1").arg(10000 + l.nota), QString::fromStdString(chave), l.numero});
        return chave;
    }
    // "&Aplicar" pressed, the list placed on the row with that key.
    void aplicaEVaiPara(int numero)
    {
        // The tests write their rows straight into the table, so the list has to be applied again
        // before it can be placed on one of them.
        form_->btaplicar->click();
        // A failed ASSERT leaves this helper and not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(form_->tblnfce().Locate(QStringLiteral("numero"), numero));
    }
    QList<int> listadas() { return NumerosListados(form_->tblnfce()); }
    int numeroAtual() { return form_->tblnfce().FieldByName(QStringLiteral("numero")).AsInteger(); }
    // The operator saw `esperados`, each after a beep; "#" stands for the
    // cancellation's print question, with the protocol of the event archived
    // for the note `chave`.
    void confereAlertas(const DialogResponderScope& dialogos, const QStringList& esperados, const std::string& chave)
    {
        const QStringList vistos = alertas(dialogos);
        // The counts are compared first, since the loop indexes both lists by the same position.
        ASSERT_EQ(vistos.size(), esperados.size()) << vistos.join(u'|').toStdString();
        for (qsizetype i = 0; i < vistos.size(); ++i) {
            if (esperados[i] == QLatin1String("#")) {
                // The protocol changes from one event to the next, so it is taken from the
                // question itself and then looked for as nProt in the archived canc-<key>.xml. The
                // operator must be shown the same number the archive holds.
                const auto m = kImprimirEvento.match(vistos[i]);
                ASSERT_TRUE(m.hasMatch()) << vistos[i].toStdString();
                EXPECT_NE(arquivado(QString::fromStdString("canc-" + chave + ".xml"))
                              .find("<nProt>" + m.captured(1).toStdString() + "</nProt>"),
                          std::string::npos);
            } else {
                EXPECT_EQ(vistos[i], esperados[i]);
            }
        }
        // One beep for each alert. The sounds pile up, so the caller clears sound_ before the
        // action; otherwise beeps of an earlier case would be counted here.
        EXPECT_EQ(static_cast<qsizetype>(sound_.played().size()), vistos.size());
    }

    // Declared before form_, so it is destroyed after it should the form still exist at that
    // point.
    DANFeA4Gravado a4_;
    qvfiscal::TQvDFeDANFeReport* a4Anterior_ = nullptr;
    std::unique_ptr<Tfrmgerenciadornfce> form_;
};

TEST_P(GerenciadorNaAutorizadora, F6CancelsOrVoidsEveryKindOfRow)
{
    // Names the state the row must end in and selects the group of checks in the switch at the end
    // of the loop.
    enum Fim { Igual, Inutilizada, Cancelada, ComErro };
    struct Caso {
        const char* nome;
        // Key and note number are filled in by the loop, so the cases give just the flags and the
        // sale that matter to them.
        std::optional<LinhaNFCe> linha; // none: an empty list
        bool autorizada, registrada;
        std::vector<int> eventos; // the event service's answers
        const char* inutilizacao; // the voiding service's refusal, empty: voided
        const char* pedidos; // consulta/autorizacao/evento/inutilizacao
        QStringList alertas; // "#": the cancellation's print question
        Fim fim;
    };
    // The request counts show the path F6 takes. A row with no protocol is queried first and then
    // voided ("1/0/0/1") or, if the authority holds it, cancelled ("1/0/1/0"). A row with a
    // protocol goes straight to the event, a row already voided straight to the voiding, and an
    // untransmitted contingency row is sent before it is cancelled ("0/1/1/0").
    const Caso casos[] = {
        {"no row", std::nullopt, false, false, {}, "", "0/0/0/0", {"Não existe NF para cancelar !!"}, Igual},
        {"cancelled",
         LinhaNFCe{.transmitida = true, .cancelada = true},
         true,
         true,
         {},
         "",
         "0/0/0/0",
         {"Documento fiscal já cancelado. Reimprimir o cancelamento ?!"},
         Igual},
        {"no protocol: queried, then voided",
         LinhaNFCe{},
         false,
         false,
         {},
         "",
         "1/0/0/1",
         {kPergunta, "Numeração inutilizada !!"},
         Inutilizada},
        {"no protocol, authorized, its sale standing: the query finds it, then cancelled",
         LinhaNFCe{.venda = 600},
         true,
         false,
         {},
         "",
         "1/0/1/0",
         {kPergunta, kCancelada, "#"},
         Cancelada},
        {"protocol: cancelled",
         LinhaNFCe{.transmitida = true},
         true,
         true,
         {},
         "",
         "0/0/1/0",
         {kPergunta, kCancelada, "#"},
         Cancelada},
        {"cancellation refused",
         LinhaNFCe{.transmitida = true},
         true,
         true,
         {573},
         "",
         "0/0/1/0",
         {kPergunta, "573 Rejeicao: Duplicidade de Evento", "Nota fiscal não foi cancelada !!"},
         Igual},
        {"voided row voided again: already voided counts",
         LinhaNFCe{.inutilizada = true},
         false,
         false,
         {},
         "Rejeicao: Numero ja inutilizada na Base de dados da SEFAZ",
         "0/0/0/1",
         {kPergunta, "Numeração inutilizada !!"},
         Inutilizada},
        {"voiding refused: a number of the range was used",
         LinhaNFCe{},
         false,
         false,
         {},
         "Rejeicao: Um numero da faixa ja foi utilizado",
         "1/0/0/1",
         {kPergunta},
         ComErro},
        {"untransmitted contingency: resent first, then cancelled",
         LinhaNFCe{.contingencia = true},
         false,
         false,
         {},
         "",
         "0/1/1/0",
         {kPergunta, kCancelada, "#"},
         Cancelada},
    };
    // Raised before use, so the nine cases run as notes 501 to 509. The fake authority and the
    // archive are not emptied between cases; a new number keeps a case from meeting the note of an
    // earlier one.
    int n = 500;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Frees key 1, which the cases with a row all use.
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        ++n;
        std::string chave;
        if (c.linha) {
            if (c.linha->venda)
                venda(c.linha->venda); // F6 cancels whatever the sale
            LinhaNFCe l = *c.linha;
            l.numero = 1;
            l.nota = n;
            // The key stays empty here. That does no harm, as it is used for the print question
            // and the cancelled state, and a voided row meets neither.
            if (l.inutilizada)
                linha(l); // a voided number has no note
            else
                chave = linhaComNota(l, c.autorizada, c.registrada);
            aplicaEVaiPara(1);
        } else {
            form_->btaplicar->click();
        }
        // An empty list leaves the event accepted, as the 135 alert of those cases shows; {573}
        // has it refused.
        eventos_->roteiroDosEventos(c.eventos);
        // Tests the first character, so an empty text means that no refusal is scripted and the
        // number is voided.
        if (*c.inutilizacao) {
            qvtest::FakeSefazStep recusa;
            // Both refusals carry this same code, so the text alone tells them apart: a number
            // already voided counts as done, a number already used leaves the row marked with an
            // error.
            recusa.cStat = 241;
            recusa.xMotivo = c.inutilizacao;
            fake_.script("NfeInutilizacao", recusa);
        }
        // Taken after the row has been prepared and just before the key, because requests and
        // printed events add up over the whole loop.
        const auto antes = contagem();
        const int impressos = static_cast<int>(a4_.eventos.size());
        sound_.clear();
        // Has to be in place before the key, as the alerts open and are answered while keyClick()
        // is still running.
        DialogResponderScope dialogos(sim());

        QTest::keyClick(form_->dbgridnfce, Qt::Key_F6);

        EXPECT_EQ(desde(antes), c.pedidos);
        confereAlertas(dialogos, c.alertas, chave);
        // Checked for refusals as well: whatever way F6 ends, it may not leave a transaction open.
        EXPECT_FALSE(dm().dbdados.InTransaction());
        if (!c.linha)
            continue;
        EXPECT_EQ(numeroAtual(), 1) << "the list stays on the row";
        switch (c.fim) {
        case Igual:
            // Compared with the flags the case started with, so this branch serves the row already
            // cancelled as well as the refused cancellation, whose row must stay uncancelled.
            EXPECT_EQ(marcada(1, "nfce_cancelada"), c.linha->cancelada);
            EXPECT_EQ(marcada(1, "NFCE_Numero_Inutilizado"), c.linha->inutilizada);
            EXPECT_EQ(a4_.eventos.size(), impressos) << "a cancelled row without its event file prints nothing";
            break;
        case Inutilizada:
            EXPECT_TRUE(marcada(1, "NFCE_Numero_Inutilizado"));
            EXPECT_FALSE(marcada(1, "NFCe_Transmitida"));
            EXPECT_EQ(coluna(1, "arquivo_XML_Inutilizacao").toString(), QStringLiteral("inut-nfce-%1.xml").arg(n));
            // back() on an empty list is undefined, hence the ASSERT. The list holds the requests
            // of earlier cases too, and the last one is the request of this case.
            ASSERT_FALSE(pedidosDe("NfeInutilizacao").empty());
            EXPECT_EQ(pedidosDe("NfeInutilizacao").back().requestField("nNFIni"), std::to_string(n));
            break;
        case Cancelada:
            EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
            EXPECT_TRUE(marcada(1, "nfce_cancelada"));
            EXPECT_FALSE(marcada(1, "NFCE_Numero_Inutilizado"));
            EXPECT_EQ(coluna(1, "arquivo_XML_Cancelamento").toString().toStdString(), "canc-" + chave + ".xml");
            ASSERT_FALSE(eventos_->eventos().empty());
            // The cancelled cases all expect this same reason in the event, also the one whose
            // sale was recorded as standing.
            EXPECT_NE(eventos_->eventos().back().detalhe.find("<xJust>NOTA EMITIDA SEM VENDA CORRESPONDENTE</xJust>"),
                      std::string::npos);
            // mid() skips what earlier cases printed, so exactly one event, with the key of this
            // note, must have been added.
            EXPECT_EQ(a4_.eventos.mid(impressos), QStringList{QString::fromStdString(chave)})
                << "the event printed on the A4 print-out";
            // Sale 600 is recorded in one of these cases and must carry no NFC-e marks after the
            // cancellation; the other cases name no sale.
            EXPECT_EQ(marcasDaVenda(c.linha->venda), QStringLiteral("0/0/0"));
            break;
        case ComErro:
            // The refusal is kept on the row as an error mark. The operator gets no alert for it:
            // the case lists the opening question alone.
            EXPECT_TRUE(marcada(1, "NFCE_Com_Erro"));
            EXPECT_FALSE(marcada(1, "NFCE_Numero_Inutilizado"));
            break;
        }
    }
}

TEST_P(GerenciadorNaAutorizadora, AContingencyNoteThatCannotBeSentIsNeitherVoidedNorCancelled)
{
    // Not held by the authority, so the row can be settled only by sending it, and that is what
    // fails below.
    linhaComNota({.numero = 1, .nota = 601, .contingencia = true}, false);
    aplicaEVaiPara(1);
    qvtest::FakeSefazStep falha;
    // The failure is an HTTP error and not a refusal, so the program gets no verdict on the note.
    // Voiding or cancelling it then would act on a note whose state is unknown.
    falha.fault = qvtest::FakeSefazStep::Fault::Http500;
    fake_.script("NfeAutorizacao", falha);
    const auto antes = contagem();
    DialogResponderScope dialogos(sim());
    QTest::keyClick(form_->dbgridnfce, Qt::Key_F6);
    // substr(2) drops the query count and its slash, so "0/1/0/0" and "1/1/0/0" both pass: the
    // test leaves open whether the authority is queried, but demands one send, no event and no
    // voiding.
    EXPECT_EQ(desde(antes).substr(2), "1/0/0") << desde(antes); // sent, then neither cancelled nor voided
    EXPECT_EQ(alertas(dialogos), (QStringList{kPergunta, "A NFCe não foi transmitida !!"}));
    EXPECT_FALSE(marcada(1, "NFCe_Transmitida"));
    EXPECT_FALSE(marcada(1, "NFCE_Numero_Inutilizado"));
    // The contingency mark must survive the failed send, as it is what marks the note as still to
    // be sent.
    EXPECT_TRUE(marcada(1, "NFCE_Emitida_em_Contingencia"));
}

TEST_P(GerenciadorNaAutorizadora, ACancellationIsReprintedAndTheNoteStillPrintsOnItsOwnPrintout)
{
    const std::string chave = linhaComNota({.numero = 1, .nota = 701, .transmitida = true}, true, true);
    // Held by the authority while its row knows nothing of it, so that F2 further down has
    // something to find and preview.
    linhaComNota({.numero = 2, .nota = 702}, true);
    aplicaEVaiPara(1);
    {
        // The inner block ends this responder before the next one starts, so the alerts of the
        // second F6 are read on their own.
        DialogResponderScope dialogos(sim());
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F6);
    }
    ASSERT_EQ(a4_.eventos, QStringList{QString::fromStdString(chave)});

    // F6 again: only the reprint question, the event read from the archive.
    const auto antes = contagem();
    {
        DialogResponderScope dialogos(sim());
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F6);
        EXPECT_EQ(alertas(dialogos),
                  QStringList{QStringLiteral("Documento fiscal já cancelado. Reimprimir o cancelamento ?!")});
    }
    EXPECT_EQ(desde(antes), "0/0/0/0");
    // The same key twice: once from the cancellation, once from the reprint, which made no
    // request.
    EXPECT_EQ(a4_.eventos, (QStringList{QString::fromStdString(chave), QString::fromStdString(chave)}));

    // F2 on the other row: the query's preview is the DANFCe, not the A4 form
    // the event was printed on.
    ASSERT_TRUE(form_->tblnfce().Locate(QStringLiteral("numero"), 2));
    {
        DialogResponderScope dialogos(sim());
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F2);
        EXPECT_TRUE(alertas(dialogos).isEmpty()) << alertas(dialogos).join(u'|').toStdString();
    }
    EXPECT_EQ(danfce_.impressas, 1);
    EXPECT_TRUE(danfce_.comPreview);
    // The first F6 printed on a4_. Were that print-out still in use for the NFC-e, the preview
    // would be counted here and not in danfce_.
    EXPECT_EQ(a4_.notas, 0);
    EXPECT_EQ(dmfiscal().nfe().DANFE(), &a4_) << "the NF-e notes keep their print-out";
}

TEST_P(GerenciadorNaAutorizadora, F2RecordsWhatTheAuthorityHoldsAndTellsWhatItDoesNot)
{
    // Row 1 is held by the authority and row 2 is not; neither is marked as transmitted
    // beforehand.
    const std::string chave = linhaComNota({.numero = 1, .nota = 801}, true);
    linhaComNota({.numero = 2, .nota = 802}, false);
    aplicaEVaiPara(1);
    {
        DialogResponderScope dialogos(sim());
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F2);
        EXPECT_TRUE(alertas(dialogos).isEmpty()) << alertas(dialogos).join(u'|').toStdString();
    }
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    // Row 1 was stored without a sale, and the query leaves this mark on it besides the
    // transmitted one.
    EXPECT_TRUE(marcada(1, "NFCe_Nota_Para_Estornar"));
    // The protocol comes from the authority's answer, since the row was stored without one:
    // 1352600000 followed by 10000 + 801.
    EXPECT_EQ(coluna(1, "NFCE_protocolo").toString(), QStringLiteral("135260000010801"));
    EXPECT_EQ(form_->edtxmlenviado->text().toStdString(), chave + ".xml") << "the row shown again";
    EXPECT_EQ(danfce_.impressas, 1);
    EXPECT_EQ(numeroAtual(), 1);

    ASSERT_TRUE(form_->tblnfce().Locate(QStringLiteral("numero"), 2));
    DialogResponderScope dialogos(sim());
    QTest::keyClick(form_->dbgridnfce, Qt::Key_F2);
    const QStringList vistos = alertas(dialogos);
    ASSERT_EQ(vistos.size(), 1);
    // Just the end is compared, the code the authority answered with; the full text is checked in
    // the test of the pending row below.
    EXPECT_TRUE(vistos[0].endsWith(QStringLiteral(" Cod.217"))) << vistos[0].toStdString();
    EXPECT_FALSE(marcada(2, "NFCe_Transmitida"));
    EXPECT_EQ(numeroAtual(), 2);
}

TEST_P(GerenciadorNaAutorizadora, ProcessingTheCurrentRowSettlesItWithMessages)
{
    const struct {
        const char* nome;
        // The sale named here is only the number on the row. Whether that sale exists is set apart
        // by comVenda, and this decides between recording and cancelling an authorized note.
        LinhaNFCe linha;
        bool autorizada, comVenda;
        const char* pedidos; // consulta/autorizacao/evento/inutilizacao
        QStringList alertas; // "#": the cancellation's print question
        bool transmitida, inutilizada, cancelada;
    } casos[] = {
        {"transmitted",
         {.transmitida = true},
         true,
         false,
         "0/0/0/0",
         {"A NFCe selecionada não está sinalizada com nenhuma pendência !!"},
         true,
         false,
         false},
        {"contingency: sent",
         {.contingencia = true},
         false,
         false,
         "0/1/0/0",
         {"A NFCe foi transmitida !!"},
         true,
         false,
         false},
        {"unknown to the authority: the query told, then voided",
         {},
         false,
         false,
         "1/0/0/1",
         {"Rejeicao: NF-e nao consta na base de dados da SEFAZ Cod.217", "Numeração inutilizada !!"},
         false,
         true,
         false},
        {"authorized, its sale standing: recorded with the sale's marks, not cancelled",
         {.venda = 500},
         true,
         true,
         "1/0/0/0",
         {},
         true,
         false,
         false},
        {"authorized, its sale gone: cancelled",
         {.venda = 500},
         true,
         false,
         "1/0/1/0",
         {kCancelada, "#"},
         true,
         false,
         true},
    };
    // Raised before use: the five cases run as notes 901 to 905.
    int n = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        // The last two cases both name sale 500. Without clearing the sales the one recorded for
        // "its sale standing" would still be there when "its sale gone" runs, and that note would
        // not be cancelled.
        dm().dbdados.Exec(QStringLiteral("delete from cupom"));
        dm().dbdados.Exec(QStringLiteral("delete from pdv1"));
        LinhaNFCe l = c.linha;
        l.numero = 1;
        l.nota = ++n;
        // The transmitted flag doubles as `registrada`, so the first case alone starts with
        // protocol, key and sent file on its row.
        const std::string chave = linhaComNota(l, c.autorizada, c.linha.transmitida);
        if (c.comVenda)
            venda(l.venda);
        aplicaEVaiPara(1);
        const auto antes = contagem();
        sound_.clear();
        DialogResponderScope dialogos(sim());
        form_->btprocessarpendencia->click();
        EXPECT_EQ(desde(antes), c.pedidos);
        confereAlertas(dialogos, c.alertas, chave);
        EXPECT_EQ(marcada(1, "NFCe_Transmitida"), c.transmitida);
        EXPECT_EQ(marcada(1, "NFCE_Numero_Inutilizado"), c.inutilizada);
        EXPECT_EQ(marcada(1, "nfce_cancelada"), c.cancelada);
        if (c.transmitida) {
            EXPECT_EQ(coluna(1, "arquivo_XML_Enviado").toString().toStdString(), chave + ".xml");
        }
        // The case with the sale standing runs as note 904 and expects "1/904/1": the sale is
        // marked and carries the note's number. In the others sale 500 does not exist and gives
        // "0/0/0".
        EXPECT_EQ(marcasDaVenda(500), c.comVenda ? QStringLiteral("1/%1/1").arg(n) : QStringLiteral("0/0/0"));
        EXPECT_FALSE(dm().dbdados.InTransaction());
        EXPECT_EQ(numeroAtual(), 1);
    }
}

TEST_P(GerenciadorNaAutorizadora, PendingNotesOverTransmittedRowsOnlyRunOnlyTheVacancyPass)
{
    // Sent notes 10, 11 and 14 listed by issue date; the pending note 12 is
    // not listed and keeps its number, so only 13 is voided.
    linhaComNota({.numero = 1, .nota = 10, .transmitida = true}, true, true);
    linhaComNota({.numero = 2, .nota = 11, .hora = QTime(11, 30), .transmitida = true}, true, true);
    linhaComNota({.numero = 3, .nota = 14, .dia = QDate(2026, 3, 10), .transmitida = true}, true, true);
    // Has a row, though not a listed one, so 12 is not vacant. Between 10 and 14 the numbers 10,
    // 11, 12 and 14 are taken and 13 is the one gap.
    linhaComNota({.numero = 4, .nota = 12}, false);
    form_->setStatus(1); // "Enviadas"
    form_->setOrdem(2); // "Dt.Emissão"
    form_->btaplicar->click();
    // By key the order would be 1, 2, 3. Row 3 is dated earlier and row 2 is later in the day than
    // row 1, so 3, 1, 2 proves that the chosen order is in force before the button is pressed.
    ASSERT_EQ(listadas(), (QList<int>{3, 1, 2}));
    const auto antes = contagem();
    DialogResponderScope dialogos(sim());
    form_->btprocessarpendencias->click();
    // No query and no send: the listed rows are settled and note 12 is left out, which leaves the
    // single voiding of 13.
    EXPECT_EQ(desde(antes), "0/0/0/1");
    ASSERT_FALSE(pedidosDe("NfeInutilizacao").empty());
    EXPECT_EQ(pedidosDe("NfeInutilizacao").back().requestField("nNFIni"), "13");
    // Unlike the button for the current row, this one voids without telling the operator.
    EXPECT_TRUE(alertas(dialogos).isEmpty());
    // Looked up by note number, because the row of 13 did not exist before and its key is not
    // known here.
    EXPECT_TRUE(
        dm().dbdados.SelectValue(QStringLiteral("select NFCE_Numero_Inutilizado from nfce where nfce_numero=13"))
            .toBool());
    EXPECT_FALSE(marcada(4, "NFCE_Numero_Inutilizado"));
    EXPECT_FALSE(marcada(4, "NFCe_Transmitida"));
    EXPECT_EQ(listadas(), (QList<int>{3, 1, 2})) << "the list keeps its filter and order";
    EXPECT_FALSE(dm().dbdados.InTransaction());
}

// TEST_P only defines the tests; this line supplies the engines they run on.
QV_INSTANTIATE_BOTH_ENGINES(GerenciadorNaAutorizadora);

} // namespace
