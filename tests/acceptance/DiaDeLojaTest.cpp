// A whole shop day on the demonstration shop, on both engines: the program
// folder made by the program's real first start (in client/server mode the
// workstation then pointed at the shop's PostgreSQL database and its file
// server, and started again), the demonstration shop seeded into it, the
// operator's login, an opening float, a day of sales keyed into the real
// sales window and paid on the real payment screen (a seeded generator
// picks the codes, quantities, discounts and payments), every note issued
// to the fake tax authority, a spell with the authority unreachable and the
// sweep that settles it, a withdrawal, the shift closed and the month's
// accountant export; then every figure of the day reconciled to the cent.
// A failure names the first figure that does not agree.
#include "app/ProgramStartup.h"
#include "cash/FigurasTurno.h"
#include "cash/PosicaoEstoque.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbasTurno.h"
#include "cash/ui/uresumocaixa.h"
#include "cash/ui/ucontagem.h"
#include "cash/ui/uturno.h"
#include "fiscal/base/DFeSSL.h"
#include "nfce/ExportacaoContabilidade.h"
#include "nfce/ugerenciadornfce.h"
#include "core/Clock.h"
#include "core/LanFiles.h"
#include "core/ui/RadioGroup.h"
#include "core/LanSettings.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/SqlEngine.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "fiscal/base/ApplicationFolder.h"
#include "payments/ubuscaforma.h"
#include "payments/ucancelatef.h"
#include "payments/udmfiscal.h"
#include "payments/upgto.h"
#include "payments/upix.h"
#include "payments/utef.h"
#include "pos/LojaDemonstracao.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "pos/uprinc.h"
#include "pos/usangria.h"
#include "pos/usenha.h"
#include "pos/utipomov.h"
#include "pos/utouch.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/ui/PrintingServices.h"
#include "products/ubuscaprod.h"
#include "tabs/ui/uidpedido.h"
#include "core/LanFiles.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "nfe55/ui/ugerenciador.h"
#include "pos/uutil.h"
#include "tests/acceptance/LojaDeTeste.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakePayerAgent.h"
#include "tests/support/FakePsp.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/ServidorDaLoja.h"
#include "tests/support/StandInScale.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/XmlSignatureCheck.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace {

using L = LojaDemonstracao;

using aceite::centavos;
using aceite::Conferencia;
using aceite::confirmar;

// How a sale is paid.
// CartaoRecusado: half in cash and the rest on the card, which the agent
// refuses; the operator then finishes again in cash.
enum class Pagamento { Dinheiro, DinheiroECartao, Pix, Crediario, ConvenioRecusado, CartaoRecusado };

// One sale of the day as the generator planned it.
struct VendaPlanejada {
    // What is typed into the item field, each followed by ENTER; "?" before
    // a word: the product picked on the search it opens; "~" before
    // "weight*barcode": the weight read from the scale (F8), then the code.
    QStringList entradas;
    bool apagarUltimo = false; // the last line is deleted before paying
    Pagamento pagamento = Pagamento::Dinheiro;
    QString cpf; // typed on the consumer identification
    bool descontoNoTotal = false; // 5 % off the whole sale on the payment screen
};

class DiaDeLoja : public aceite::LojaDeTeste {
protected:
    static constexpr int kVendas = 200;
    static constexpr int kContingencia = 15; // sales while the authority cannot be reached
    static constexpr double kFundo = 150; // the opening float
    static constexpr double kSangria = 200;
    static constexpr double kSuprimento = 100;
    static constexpr int kInicioContingencia = 150;
    static constexpr int kInicioTouch = 170; // these sales on the touch screen
    static constexpr int kVendasTouch = 20;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepararPasta());
        if (IsSkipped())
            return;
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
        // What the DANFCe printed: the receipt printer's raw jobs (in
        // place of the program's own, installed by the start).
        ReceiptPrinterHooks::Services impressora;
        impressora.ImprimirArquivoRaw = [this](const QString& arquivo, const QString&) {
            QFile f(arquivo);
            if (f.open(QIODevice::ReadOnly))
                danfces_ << QString::fromLatin1(f.readAll());
            return true;
        };
        impressora.AbrirGavetaDinheiro = [] {};
        impressora.CortarPapelImpressora = [] {};
        ReceiptPrinterHooks::InstalarImpressoraCupom(impressora);

        ASSERT_TRUE(SemearLojaDemonstracao(QString::fromStdString((pasta_ / "loja.pfx").string()), QString()));
        EXPECT_FALSE(SemearLojaDemonstracao(QString(), QString())) << "a second seeding writes nothing";
        LigarAutorizadoraDemonstracao(sefaz_->port());
        ligarCartaoEPix();
        // This workstation prints the DANFCe on its receipt printer, which it
        // names; the printer's jobs are caught.
        PathSettings path(dm().dblocal);
        portaDaPrimeiraExecucao_ = path.get(PathField::nfce_porta_40);
        path.setValues({{"NFCE_danfce_modelo", 2}, {"nfce_preview", false}, {"nfce_porta_40", "recibo"}});

        ASSERT_NO_FATAL_FAILURE(entrar());
        ASSERT_EQ(janela_->login.Usuario_principal_Nome, "OPERADOR DE CAIXA");
        for (const int codigo : L::produtos())
            estoqueInicial_[codigo] =
                dm().dbdados.SelectValue("select qtde from produtos where codigo=?", {codigo}).toDouble();
    }
    // The generator's day: the same sales on every run.
    std::vector<VendaPlanejada> planejarDia()
    {
        std::mt19937 sorteio(20260315);
        auto entre = [&sorteio](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorteio); };
        const std::vector<int> unitarios = {1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14, 33, 34, 44, 45, 54, 61, 62, 64};
        const std::vector<int> pesados = {L::kBanana, L::kTomate, L::kPao, L::kQueijo};
        std::vector<VendaPlanejada> dia;
        for (int i = 0; i < kVendas; ++i) {
            VendaPlanejada v;
            const int itens = entre(1, 5);
            for (int k = 0; k < itens; ++k) {
                const int sorte = entre(0, 9);
                const int codigo = unitarios[static_cast<size_t>(entre(0, static_cast<int>(unitarios.size()) - 1))];
                if (sorte < 5)
                    v.entradas << L::barra(codigo);
                else if (sorte < 7)
                    v.entradas << QStringLiteral("%1*%2").arg(entre(2, 6)).arg(L::barra(codigo));
                else if (sorte < 8)
                    v.entradas << QStringLiteral("%1%2*%3")
                                      .arg(k % 2 == 0 ? QStringLiteral("~0,") : QStringLiteral("0,"))
                                      .arg(entre(100, 999))
                                      .arg(L::barra(pesados[static_cast<size_t>(entre(0, 3))]));
                else if (sorte < 9)
                    v.entradas << QStringLiteral("5-%1").arg(L::barra(codigo)); // 5 % off the line
                else
                    v.entradas << QString::number(codigo); // by the product's code
            }
            if (i % 23 == 5)
                v.entradas << QStringLiteral("7*%1").arg(L::barra(L::kAgua)); // the water's quantity price
            if (i % 31 == 7)
                v.entradas << L::barra(L::kCesta);
            if (i % 11 == 3)
                v.entradas << QStringLiteral("?AGUA"); // the water or the bleach, from the search
            v.apagarUltimo = v.entradas.size() > 1 && i % 9 == 4;
            const int forma = entre(0, 9);
            v.pagamento = forma < 5 ? Pagamento::Dinheiro : forma < 7 ? Pagamento::DinheiroECartao : Pagamento::Pix;
            v.descontoNoTotal = i % 13 == 6;
            if (i % 10 == 9)
                v.cpf = QStringLiteral("123.456.789-09");
            dia.push_back(v);
        }
        dia[40].pagamento = Pagamento::Crediario;
        dia[90].pagamento = Pagamento::Crediario;
        // 334,80 on the account of a client whose limit is 300,00.
        dia[120].entradas = {QStringLiteral("12*") + L::barra(L::kArroz)};
        dia[120].apagarUltimo = false;
        dia[120].pagamento = Pagamento::ConvenioRecusado;
        dia[120].descontoNoTotal = false; // refused on an account line
        dia[40].descontoNoTotal = dia[90].descontoNoTotal = false;
        dia[130].pagamento = Pagamento::CartaoRecusado;
        return dia;
    }

    // Answers the payment screen for the sale's plan.
    void pagar(Tfrmpgto& f, const VendaPlanejada& v)
    {
        if (v.descontoNoTotal) {
            f.edtpgto->setText(QStringLiteral("5"));
            f.TeclaPgto(Qt::Key_Minus, QStringLiteral("-"));
        }
        const double total = (v.descontoNoTotal ? f.pagamentos.saldo : f.pagamentos.bruto).toDouble();
        switch (v.pagamento) {
        case Pagamento::Dinheiro:
            // Paid with the next note of 10, 20, 50 or 100: change comes back.
            f.edtpgto->setText(FormataNumero(std::ceil((total + 0.01) / 10) * 10, 2));
            f.TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            break;
        case Pagamento::CartaoRecusado:
            if (cartaoJaRecusado_) {
                f.edtpgto->setText(FormataNumero(std::ceil((total + 0.01) / 10) * 10, 2));
                f.TeclaPgto(Qt::Key_D, QStringLiteral("d"));
                break;
            }
            [[fallthrough]];
        case Pagamento::DinheiroECartao:
            f.edtpgto->setText(FormataNumero(std::floor(total / 2), 2));
            f.TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            f.TeclaPgto(Qt::Key_T, QStringLiteral("t")); // the rest on the debit card
            break;
        case Pagamento::Pix: f.TeclaPgto(Qt::Key_P, QStringLiteral("p")); break;
        case Pagamento::Crediario: f.TeclaPgto(Qt::Key_C, QStringLiteral("c")); break;
        case Pagamento::ConvenioRecusado: f.TeclaPgto(Qt::Key_V, QStringLiteral("v")); break;
        }
    }

    // One sale keyed and finished by F5; the dialogs answered as the plan says.
    void vender(const VendaPlanejada& v)
    {
        if (v.pagamento == Pagamento::Crediario || v.pagamento == Pagamento::ConvenioRecusado)
            escolherCliente();
        DialogResponderScope itens([this](DialogRequest& r) { anotar(r); });
        for (const QString& e : v.entradas) {
            if (e.startsWith(u'?')) {
                DialogResponderScope busca([this](DialogRequest& r) {
                    if (auto* f = qobject_cast<Tfrmbuscaprod*>(r.dialog.data())) {
                        QTest::keyClick(f->dbgrid, Qt::Key_Return);
                    } else {
                        anotar(r);
                    }
                });
                digitar(e.mid(1));
            } else if (e.startsWith(u'~')) {
                balanca_.respostas = {{qvtest::StandInScale::peso(TextoParaValor(e.mid(1).section(u'*', 0, 0)))}};
                // The scale on, the code typed while the item settles, the
                // reading, then ENTER.
                janela_->edtrefKeyDown(Qt::Key_F8);
                teclar(e.section(u'*', 1));
                janela_->TimerbalancaTimer();
                janela_->edtrefKeyPress(QChar(13));
            } else if (e.contains(u'*') || e.contains(u'-')) {
                const qsizetype op = e.indexOf(QRegularExpression(QStringLiteral("[*-]")));
                teclar(e.left(op + 1));
                digitar(e.mid(op + 1));
            } else {
                digitar(e);
            }
        }
        if (v.apagarUltimo) {
            DialogResponderScope sim([this](DialogRequest& r) {
                if (r.texts.value(0) != QStringLiteral("Deseja excluir o ítem da venda ?!"))
                    avisos_ << r.name + u':' + r.texts.value(0);
                if (r.dialog)
                    confirmar(*r.dialog);
            });
            janela_->edtrefKeyDown(Qt::Key_Delete);
        }
        DialogResponderScope respostas(respostasDaVenda(v));
        janela_->edtrefKeyDown(Qt::Key_F5);
    }

    // The dialogs of a sale's finishing, answered as the plan says.
    DialogResponder respostasDaVenda(const VendaPlanejada& v)
    {
        return [this, &v](DialogRequest& r) {
            if (responderAoPagamento(r))
                return;
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
                pagar(*f, v);
            } else if (r.name == QLatin1String("Tfrmbuscapgto")) {
                QTest::keyClick(r.dialog->findChild<QTableView*>(), Qt::Key_Return); // the first plan
            } else if (r.name == QLatin1String("Tfrmcpfcupom")) {
                auto* cpf = r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf"));
                if (!v.cpf.isEmpty())
                    cpf->setText(v.cpf);
                QTest::keyClick(cpf, Qt::Key_Return);
            } else if (v.pagamento == Pagamento::ConvenioRecusado || v.pagamento == Pagamento::CartaoRecusado) {
                recusa_ << r.texts.value(0);
                if (r.dialog)
                    QTest::keyClick(r.dialog, Qt::Key_Escape);
            } else {
                anotar(r);
            }
        };
    }

    // Sales rung up on the touch screen, opened from the sales window's
    // button (the operator logs in on it): the codes typed on its pad, the first finishing button, the
    // same payment screen. The scale and the search are the keyboard
    // screen's: their lines go in typed.
    void venderNoTouch(const std::vector<VendaPlanejada>& vendas)
    {
        DialogResponderScope tela([this, &vendas](DialogRequest& r) {
            auto* t = qobject_cast<Tfrmtouch*>(r.dialog.data());
            if (auto* senha = qobject_cast<Tfrmsenha*>(r.dialog.data())) {
                preencherSenha(*senha); // the touch screen's own login
                return;
            }
            if (!t) {
                avisos_ << r.name + u':' + r.texts.value(0);
                return;
            }
            for (const VendaPlanejada& v : vendas) {
                for (QString e : v.entradas) {
                    if (e.startsWith(u'?'))
                        continue;
                    if (e.startsWith(u'~'))
                        e.remove(0, 1);
                    QTest::keyClicks(t->edtref, e);
                    QTest::keyClick(t->edtref, Qt::Key_Return);
                }
                DialogResponderScope respostas(respostasDaVenda(v));
                t->btforma1->click();
            }
            t->reject();
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("bttouch"))->click();
    }

    // The client whose name starts with `nome` picked on the sales window (F2).
    void escolherCliente(const char* nome = "JOSE")
    {
        DialogResponderScope picker([nome](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmbuscacli")) {
                QWidget* grade = r.dialog->findChild<QTableView*>(QStringLiteral("dbgrid"));
                QTest::keyClicks(grade, nome);
                QTest::keyClick(grade, Qt::Key_Return);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F2);
    }

    // A sale to the company through the sales window's "NF-e" button, as a
    // cashier does it: the first start's sale model picked, `pago` given in
    // cash, ENTER on the receipt question, the document transmitted from the
    // editor (its billing page read first), the DANFE's preview closed. The
    // windows and alerts seen.
    QStringList venderPorNFe(const QStringList& entradas, const QString& pago, QString* parcelas = nullptr)
    {
        escolherCliente("PADARIA");
        for (const QString& e : entradas)
            digitar(e);
        QStringList vistos;
        DialogResponderScope respostas([&](DialogRequest& r) {
            vistos << r.name + u':' + r.texts.value(0);
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
                f->edtpgto->setText(pago);
                f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            } else if (r.name == QLatin1String("Tfrmbuscaoperacao")) {
                QTest::keyClick(r.dialog->findChild<QTableView*>(), Qt::Key_Return);
            } else if (r.texts.value(0) == QLatin1String("Imprimir comprovante ?")) {
                QTest::keyClick(r.dialog, Qt::Key_Return);
            } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
                e->pgnf->setCurrentWidget(e->tbspgto);
                if (parcelas)
                    *parcelas = e->edtfaturado->text().trimmed() + u'|' + e->edtsaldofat->text().trimmed();
                e->bttransmitirClick();
            } else if (r.dialog) {
                r.dialog->reject(); // the DANFE's preview
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btfechar_nfe"))->click();
        return vistos;
    }
    // Every window of a document's road answered as a cashier answers it:
    // ENTER, the consumer's document and the operation picker included; the
    // payment screen takes `pago` in cash, the NF-e editor transmits once its
    // billing page was read ("billed|left to bill"). The windows and their
    // first texts are noted.
    static DialogResponder comEnter(QStringList& vistos, const QString& pago, QString* faturado = nullptr)
    {
        return [&vistos, pago, faturado](DialogRequest& r) {
            vistos << r.name + u':' + r.texts.value(0);
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
                f->edtpgto->setText(pago);
                f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
                e->pgnf->setCurrentWidget(e->tbspgto);
                if (faturado)
                    *faturado = e->edtfaturado->text().trimmed() + u'|' + e->edtsaldofat->text().trimmed();
                e->bttransmitirClick();
            } else if (r.name == QLatin1String("Tfrmcpfcupom")) {
                QTest::keyClick(r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf")), Qt::Key_Return);
            } else if (r.name == QLatin1String("Tfrmbuscaoperacao")) {
                QTest::keyClick(r.dialog->findChild<QTableView*>(), Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Return);
            }
        };
    }
    // The texts of the alerts among the windows `vistos` noted.
    static QStringList alertas(const QStringList& vistos)
    {
        QStringList out;
        for (const QString& v : vistos)
            if (v.startsWith(QLatin1String("Tfrmalerta")))
                out << v.section(u':', 1);
        return out;
    }
    static double estoque(int codigo)
    {
        return dm().dbdados.SelectValue("select qtde from produtos where codigo=?", {codigo}).toDouble();
    }

    // The Internet probe finds the authority's port, or a closed one.
    void autoridadeAlcancavel(bool sim)
    {
        int porta = sefaz_->port();
        if (!sim) {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost);
            porta = s.serverPort(); // closed again when s goes
        }
        LigarAutorizadoraDemonstracao(porta);
    }

    // The number of the day's `i`-th recorded sale.
    static int vendaNumero(int i)
    {
        return dm().dbdados.SelectValue("select numero from cupom order by numero limit 1 offset ?", {i}).toInt();
    }

    static inline const QString kCartao = QStringLiteral("CARTAO DE DEBITO");
    QString portaDaPrimeiraExecucao_; // the receipt printer the first start named
    QStringList ofertas_; // the cancellations of an undone sale's note offered
    QStringList danfces_;
    QStringList recusa_; // what the sale over the limit and the refused card showed
    bool cartaoJaRecusado_ = false; // the refused card's sale is finished again
    std::map<int, double> estoqueInicial_;
};

TEST_P(DiaDeLoja, ADayOfSalesReconcilesToTheCent)
{
    QElapsedTimer relogio;
    relogio.start();
    const int turno = janela_->Terminal_numero_do_turno;
    ASSERT_GT(turno, 0);
    valores(false, centavos(kFundo));

    const std::vector<VendaPlanejada> dia = planejarDia();
    int recusadas = 0;
    for (int i = 0; i < static_cast<int>(dia.size()); ++i) {
        if (i == kInicioContingencia)
            autoridadeAlcancavel(false);
        if (i == kInicioContingencia + kContingencia)
            autoridadeAlcancavel(true);
        const int antes = dm().dbdados.SelectValue("select count(*) from cupom").toInt();
        if (i == kInicioTouch) {
            venderNoTouch({dia.begin() + i, dia.begin() + i + kVendasTouch});
            ASSERT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), antes + kVendasTouch)
                << "the touch screen's sales: " << avisos_.join(u'\n').toStdString();
            i += kVendasTouch - 1;
            continue;
        }
        if (dia[static_cast<size_t>(i)].pagamento == Pagamento::CartaoRecusado)
            agente_.estados = {"REJECTED"};
        vender(dia[static_cast<size_t>(i)]);
        const int depois = dm().dbdados.SelectValue("select count(*) from cupom").toInt();
        if (dia[static_cast<size_t>(i)].pagamento == Pagamento::ConvenioRecusado) {
            ASSERT_EQ(depois, antes) << "the sale over the client's limit is refused";
            ++recusadas;
            // The operator gives the sale up (F12).
            DialogResponderScope sim([](DialogRequest& r) {
                if (r.dialog)
                    confirmar(*r.dialog);
            });
            janela_->edtrefKeyDown(Qt::Key_F12);
            continue;
        }
        if (dia[static_cast<size_t>(i)].pagamento == Pagamento::CartaoRecusado) {
            ASSERT_EQ(depois, antes) << "the sale whose card was refused";
            ++recusadas;
            // The card refused, the sale stays on the screen: F5 again,
            // paid in cash. Its note takes the number the card reserved.
            agente_.estados = {"APPROVED"};
            cartaoJaRecusado_ = true;
            DialogResponderScope respostas(respostasDaVenda(dia[static_cast<size_t>(i)]));
            janela_->edtrefKeyDown(Qt::Key_F5);
            ASSERT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), antes + 1)
                << "the sale paid in cash after the refused card: " << avisos_.join(u'\n').toStdString();
            ASSERT_EQ(avisos_, QStringList()) << "sale " << i;
            continue;
        }
        ASSERT_EQ(depois, antes + 1) << "sale " << i << " was not recorded: " << avisos_.join(u'\n').toStdString();
        ASSERT_EQ(avisos_, QStringList()) << "sale " << i;
        if (i == 60)
            valores(true, centavos(kSangria));
        if (i == 100)
            valores(false, centavos(kSuprimento));
    }
    EXPECT_EQ(recusadas, 2);
    EXPECT_EQ(recusa_, (QStringList{"O limite de credito do cliente será excedido. Deseja liberar ?!",
                                    "A venda não pode ser finalizada !",
                                    "Transação (TEF ou PIX)  não aprovada, operação cancelada."}));
    Database& b = dm().dbdados;
    EXPECT_EQ(b.SelectValue("select count(*) from nfce where NFCE_Emitida_em_Contingencia=true").toInt(),
              kContingencia);
    const int marcadas = static_cast<int>(
        std::count_if(danfces_.cbegin(), danfces_.cend(), [](const QString& t) { return t.contains("CONTING"); }));
    EXPECT_EQ(marcadas, kContingencia) << "the contingency DANFCe say so " << danfces_.size() << "\n"
                                       << danfces_.value(kInicioContingencia + 2).toStdString();

    // One sale undone: its number typed, "Cancelar venda" (with its receipt).
    const int vendaDesfeita = vendaNumero(20);
    {
        teclar(QString::number(vendaDesfeita));
        // Its card payment cancelled through the agent, its PIX returned
        // through the provider; its authorized note offered for
        // cancellation and left, this time, to the manager.
        DialogResponderScope sim([this](DialogRequest& r) {
            if (r.texts.value(1) == QStringLiteral("Cancelar a NFCe agora ?!")) {
                ofertas_ << r.texts.value(0);
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            } else if (auto* canc = qobject_cast<Tfrmcancelatef*>(r.dialog.data())) {
                QTest::keyClick(canc, Qt::Key_F2);
                for (int n = 0; n < 10 && canc->isVisible() && canc->Timer->isActive(); ++n)
                    canc->TimerTimer();
            } else if (auto* pix = qobject_cast<Tfrmpix*>(r.dialog.data())) {
                pix->FormActivate();
                for (int n = 0; n < 10 && pix->isVisible() && pix->Timercancelar->isActive(); ++n)
                    pix->TimercancelarTimer();
            } else if (r.dialog) {
                confirmar(*r.dialog);
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btcancelamento"))->click();
    }
    ASSERT_TRUE(b.SelectValue("select venda_estornada from cupom where numero=?", {vendaDesfeita}).toBool())
        << avisos_.join(u'\n').toStdString();
    EXPECT_EQ(ofertas_.size(), 1);
    EXPECT_TRUE(b.SelectValue("select NFCe_Nota_Para_Estornar from nfce where NFCE_Numero_da_Venda=?", {vendaDesfeita})
                    .toBool());

    // Its note cancelled by event, from the NFC-e manager (F6).
    const int notaCancelada =
        b.SelectValue("select numero from nfce where NFCE_Numero_da_Venda=?", {vendaDesfeita}).toInt();
    {
        Tfrmgerenciadornfce gerenciador;
        gerenciador.FormActivate();
        gerenciador.btaplicar->click();
        ASSERT_TRUE(gerenciador.tblnfce().Locate(QStringLiteral("numero"), notaCancelada));
        DialogResponderScope respostas([this](DialogRequest& r) {
            if (!r.dialog)
                return;
            const QString texto = r.texts.value(0);
            if (texto.startsWith(QStringLiteral("O documento fiscal será cancelado")))
                confirmar(*r.dialog);
            else if (!texto.startsWith(QStringLiteral("NF cancelada"))
                     && texto != QStringLiteral("135 Evento registrado e vinculado a NF-e"))
                avisos_ << r.name + u':' + texto;
        });
        QTest::keyClick(gerenciador.dbgridnfce, Qt::Key_F6);
    }
    // The sweep, once the notes are older than the ten minutes left to the
    // terminal issuing them: the contingency notes are authorized and the
    // undone sale's note cancelled.
    {
        ClockOverride depois(QDateTime::currentDateTime().addSecs(qint64{15} * 60));
        DialogResponderScope respostas([this](DialogRequest& r) { anotar(r); });
        nfceServices().ResolvePending();
    }
    const double minutos = relogio.elapsed() / 60000.0;
    std::cout << "[ day ] " << kVendas << " sales, the sweep and the cancellations in " << relogio.elapsed() / 1000.0
              << " s: " << (kVendas / minutos) << " sales per minute" << std::endl;

    // The shift closed on a count of every form, at what the summary says.
    const FigurasTurno figuras(turno);
    std::map<QString, mes::Centavos> resumo;
    for (const SaldoForma& f : figuras.formas)
        resumo[f.forma] = centavos(f.saldo);
    fecharTurno(resumo);
    EXPECT_TRUE(b.SelectValue("select turno_fechado from pdv where numero=?", {turno}).toBool());

    // The month's accountant export.
    const QDate hoje = Clock::today();
    ExportacaoContabilidade exportacao;
    std::tie(exportacao.inicio, exportacao.fim) = PeriodoDoMes(hoje.year(), hoje.month());
    const ResultadoExportacao exportado = exportacao.Exportar(false, false);
    EXPECT_EQ(exportado.ignorados, QStringList());

    // --- The reconciliation ----------------------------------------------
    Conferencia c;
    const QString validas = QStringLiteral("coalesce(venda_estornada,false)=false");
    // Sales by payment form against the shift summary by form (cash with
    // the float, the supply and the withdrawal).
    std::map<QString, qint64> vendido;
    for (const Row& f : b.Select("select forma,sum(cupom2.valor) from cupom2 join cupom on cupom.numero=cupom2.numero "
                                 "where "
                                 + validas + " group by forma")
                            .rows)
        vendido[f.value(0).toString()] = centavos(f.value(1).toDouble());
    vendido[QStringLiteral("DINHEIRO")] += centavos(kFundo + kSuprimento - kSangria);
    for (const auto& [forma, valor] : vendido)
        c.igual(QStringLiteral("resumo do turno, forma ") + forma, valor, resumo[forma]);
    c.igual(QStringLiteral("formas no resumo do turno"), static_cast<qint64>(vendido.size()),
            static_cast<qint64>(resumo.size()));
    // Each sale's payment lines against its cash lines.
    for (const Row& r : b.Select("select cupom2.numero,forma,sum(valor) from cupom2 group by cupom2.numero,forma "
                                 "order by cupom2.numero")
                            .rows)
        c.igual(QStringLiteral("venda %1, forma %2 no caixa").arg(r.value(0).toString(), r.value(1).toString()),
                centavos(r.value(2).toDouble()),
                soma("select sum(valor_entrada) from pdv1 where cupom_numero=? and forma_pagamernto=? and "
                     "tipo_lancamento=0",
                     {r.value(0), r.value(1)}));
    // Each card and PIX line charged once, through its stand-in, for what
    // the line says: its NSU (the charge's txid for PIX) logged with the
    // same value.
    int cartoes = 0;
    for (const Row& r : b.Select("select numero,forma,NSU,valor from cupom2 where forma in (?,?)",
                                 {kCartao, QString::fromLatin1(L::kPix)})
                            .rows) {
        const bool cartao = r.value(1).toString() == kCartao;
        cartoes += cartao ? 1 : 0;
        c.igual(QStringLiteral("venda %1, %2 NSU %3 no registro do pagamento integrado")
                    .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()),
                centavos(r.value(3).toDouble()),
                soma(cartao ? "select sum(valor) from tef where NSU=? and operacao=8"
                            : "select sum(valor) from pix "
                              "where NSU=?",
                     {r.value(2)}));
    }
    c.verdade(QStringLiteral("cartões no dia"), cartoes > 20, QString::number(cartoes));
    const std::vector<std::string> pedidos = agente_.corpos("/Client/request");
    // The refused card was asked once more than the cards recorded.
    c.igual(QStringLiteral("pedidos de pagamento ao agente do cartão"), cartoes + 1,
            std::count_if(pedidos.cbegin(), pedidos.cend(),
                          [](const std::string& p) { return p.find("\"payment\"") != std::string::npos; }));
    c.igual(QStringLiteral("cobranças PIX"),
            b.SelectValue("select count(*) from cupom2 where forma=?", {QString::fromLatin1(L::kPix)}).toInt(),
            static_cast<qint64>(psp_.corpos("POST /v2/cob").size()));
    // The drawer: float + cash received − change − withdrawal + supply.
    const qint64 recebido = soma("select sum(vl_pgto) from cupom2 join cupom on cupom.numero=cupom2.numero where "
                                 "forma='DINHEIRO' and "
                                 + validas);
    const qint64 troco = soma("select sum(vl_pgto-valor) from cupom2 join cupom on cupom.numero=cupom2.numero where "
                              "forma='DINHEIRO' and "
                              + validas);
    c.igual(QStringLiteral("dinheiro esperado na gaveta"),
            centavos(kFundo) + recebido - troco - centavos(kSangria) + centavos(kSuprimento),
            resumo[QStringLiteral("DINHEIRO")]);
    c.igual(QStringLiteral("contagem do fechamento"), 0,
            soma("select sum(valor_contado-valor_lancado) from pdv2 "
                 "where numero=?",
                 {turno}));
    // The notes: the authorized, not cancelled vNF against the fiscal sales.
    qint64 vNF = 0;
    QStringList chavesAutorizadas, chavesCanceladas;
    for (const Row& n : b.Select("select arquivo_XML_Enviado,nfce_cancelada,NFCE_Chave,arquivo_XML_Cancelamento from "
                                 "nfce where NFCe_Transmitida=true order by nfce_numero")
                            .rows) {
        chavesAutorizadas << n.value(2).toString();
        if (n.value(1).toBool()) {
            chavesCanceladas << n.value(2).toString();
            continue;
        }
        const QString xml = LeTextoServidor(PastaDados() + QStringLiteral("\\xml\\nfce"), n.value(0).toString());
        static const QRegularExpression total(QStringLiteral("<vNF>([0-9.]+)</vNF>"));
        vNF += centavos(total.match(xml).captured(1).toDouble());
        c.igual(QStringLiteral("vNF da NFC-e %1").arg(n.value(2).toString()),
                soma("select total from cupom where numero=(select NFCE_Numero_da_Venda from nfce where NFCE_Chave=?)",
                     {n.value(2)}),
                centavos(total.match(xml).captured(1).toDouble()));
    }
    c.igual(QStringLiteral("vNF das NFC-e autorizadas"),
            soma("select sum(total) from cupom where " + validas + " and tem_nfce=true"), vNF);
    c.igual(QStringLiteral("NFC-e autorizadas"), b.SelectValue("select count(*) from cupom").toInt(),
            chavesAutorizadas.size());
    c.igual(QStringLiteral("NFC-e canceladas"), 1, chavesCanceladas.size());
    // Money in whole cents on every sale and payment line.
    for (const char* sql : {"select numero,total from cupom", "select numero,valor from cupom2"})
        for (const Row& r : b.Select(QString::fromLatin1(sql)).rows)
            c.verdade(QStringLiteral("centavos: %1 da venda %2")
                          .arg(QString::fromLatin1(sql).section(u',', 1, 1).section(u' ', 0, 0), r.value(0).toString()),
                      std::abs(r.value(1).toDouble() * 100 - std::round(r.value(1).toDouble() * 100)) < 1e-6,
                      r.value(1).toString());
    // Stock: the start less what the standing sales took (kits by their
    // components).
    std::map<int, double> estoque = estoqueInicial_;
    for (const Row& i : b.Select("select cupom1.codigo,cupom1.qtde from cupom1 join cupom on "
                                 "cupom.numero=cupom1.numero where "
                                 + validas)
                            .rows) {
        const int codigo = i.value(0).toInt();
        estoque[codigo] -= i.value(1).toDouble();
        for (const Row& k : b.Select("select codigo_da_composicao,qtde from prod2 where codigo=?", {codigo}).rows)
            estoque[k.value(0).toInt()] -= k.value(1).toDouble() * i.value(1).toDouble();
    }
    for (const auto& [codigo, qtde] : estoque)
        c.igual(QStringLiteral("estoque do produto %1 (x100)").arg(codigo), std::llround(qtde * 100),
                std::llround(b.SelectValue("select qtde from produtos where codigo=?", {codigo}).toDouble() * 100));
    // NFC-e numbers: contiguous from 1, none used twice, none skipped
    // without a voiding.
    const RowSet numeros = b.Select("select nfce_numero,NFCE_Numero_Inutilizado from nfce order by nfce_numero");
    int esperado = 1;
    for (const Row& n : numeros.rows) {
        c.igual(QStringLiteral("número de NFC-e"), esperado, n.value(0).toInt());
        esperado = n.value(0).toInt() + 1;
    }
    // The export: exactly the month's authorized notes and cancellations,
    // each signed and valid against the shipped schemas.
    QStringList exportadas;
    const QDir pastaExportada(ProgramFolder::file(QStringLiteral("xml_temp/vendas")));
    for (const QString& nome : pastaExportada.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const std::string xml = qvtest::readFile((pastaExportada.filePath(nome)).toStdString());
        static const QRegularExpression chave(QStringLiteral("<ch(?:NFe)?>([0-9]{44})</ch(?:NFe)?>"));
        const QString ch = chave.match(QString::fromStdString(xml)).captured(1);
        const bool evento = xml.find("<procEventoNFe") != std::string::npos;
        exportadas << (evento ? QStringLiteral("canc-") : QString()) + ch;
        const qvtest::XmlSignatureVerdict assinatura =
            qvtest::checkXmlSignature(xml, ac_.certificate().certificatePem());
        c.verdade(QStringLiteral("assinatura de ") + nome, assinatura.valid,
                  QString::fromStdString(assinatura.message));
        qvfiscal::TDFeSSL ssl;
        ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
        ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
        std::string erro;
        const QString schema = ProgramFolder::file(evento ? QStringLiteral("schemas/procEventoCancNFe_v1.00.xsd")
                                                          : QStringLiteral("schemas/procNFe_v4.00.xsd"));
        c.verdade(QStringLiteral("schema de ") + nome, ssl.Validar(xml, schema.toStdString(), erro),
                  QString::fromStdString(erro));
        c.verdade(QStringLiteral("mês de ") + nome,
                  QString::fromStdString(xml).contains(hoje.toString(QStringLiteral("'<dhEmi>'yyyy-MM-"))) || evento);
    }
    QStringList esperadas = chavesAutorizadas;
    for (const QString& ch : chavesCanceladas)
        esperadas << QStringLiteral("canc-") + ch;
    esperadas.sort();
    exportadas.sort();
    c.verdade(QStringLiteral("notas exportadas"), exportadas == esperadas,
              QStringLiteral("%1 exportadas, %2 esperadas").arg(exportadas.size()).arg(esperadas.size()));

    EXPECT_TRUE(c.diferencas.isEmpty()) << c.primeira() << "\n" << c.diferencas.join(u'\n').toStdString();
    EXPECT_EQ(avisos_, QStringList());
}

// One sale paid whole with each form the shop has (the agent's card, the
// provider's PIX, the client's account and the store credit included): the
// authorized note tells the authority the kind of payment the form stands
// for.
TEST_P(DiaDeLoja, EachFormTellsTheAuthorityItsKindOfPayment)
{
    const struct {
        const char* forma;
        const char* tPag;
        bool cliente;
    } casos[] = {
        {"DINHEIRO", "01", false},
        {"CARTAO DE DEBITO", "04", false},
        {"CARTAO DE CREDITO", "03", false},
        {"VALE ALIMENTACAO", "10", false},
        {"VALE REFEICAO", "11", false},
        {"CONVENIO", "05", true},
        {"OUTRAS", "99", false},
        {L::kPix, "17", false},
        {L::kCrediario, "05", true},
    };
    Database& b = dm().dbdados;
    ASSERT_EQ(b.SelectValue("select count(*) from formas").toInt(), static_cast<int>(std::size(casos)));
    static const QRegularExpression detPag(QStringLiteral("<detPag>.*?<tPag>([0-9]+)</tPag>(?:<xPag>([^<]*))?"));
    for (const auto& caso : casos) {
        const QString forma = QString::fromLatin1(caso.forma);
        SCOPED_TRACE(forma.toStdString());
        const QString atalho = b.SelectValue("select atalho from formas where descricao=?", {forma}).toString();
        if (caso.cliente)
            escolherCliente();
        digitar(QStringLiteral("1"));
        VendaPlanejada v;
        DialogResponderScope respostas([&](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data()))
                f->TeclaPgto(Qt::Key(atalho.at(0).unicode()), atalho.toLower()); // the balance it proposes
            else
                respostasDaVenda(v)(r);
        });
        const int antes = b.SelectValue("select count(*) from cupom").toInt();
        janela_->edtrefKeyDown(Qt::Key_F5);
        ASSERT_EQ(b.SelectValue("select count(*) from cupom").toInt(), antes + 1) << avisos_.join(u'\n').toStdString();
        const QVariant arquivo =
            b.SelectValue("select arquivo_XML_Enviado from nfce where NFCe_Transmitida=true and NFCE_Numero_da_Venda=?",
                          {janela_->numero_da_ultima_venda});
        ASSERT_FALSE(arquivo.isNull());
        const QString xml = LeTextoServidor(PastaDados() + QStringLiteral("\\xml\\nfce"), arquivo.toString());
        const QRegularExpressionMatch m = detPag.match(xml);
        EXPECT_EQ(m.captured(1), QLatin1String(caso.tPag));
        // "Other" names itself.
        EXPECT_EQ(m.captured(2), QString::fromLatin1(caso.tPag) == u"99" ? forma : QString());
    }
    EXPECT_EQ(avisos_, QStringList());
}

// The "NF-e" button on the demonstration shop: the model the first start
// made is picked before anything is recorded, the sale is recorded and its
// document made for the editor; with no model the button refuses before
// recording, and a picker given up records nothing either. No sale is left
// with neither an NFC-e nor an NF-e.
TEST_P(DiaDeLoja, TheNFeButtonNeverLeavesASaleWithoutADocument)
{
    Database& b = dm().dbdados;
    auto* botao = janela_->findChild<QAbstractButton*>(QStringLiteral("btfechar_nfe"));
    ASSERT_NE(botao, nullptr);
    const QVariant modelo = b.SelectValue("select codigo from operacao where descricao='VENDA DE MERCADORIA'");
    ASSERT_FALSE(modelo.isNull()) << "the first start's model";
    EXPECT_EQ(b.SelectValue("select count(*) from cfop where codigo in ('5102','6102','5405','6404')").toInt(), 4);

    escolherCliente();
    digitar(QStringLiteral("1"));
    QStringList vistos;
    auto respostas = [&](bool escolher) {
        return [&, escolher](DialogRequest& r) {
            vistos << r.name + u':' + r.texts.value(0);
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data()))
                f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            else if (r.name == QLatin1String("Tfrmbuscaoperacao"))
                QTest::keyClick(r.dialog->findChild<QTableView*>(), escolher ? Qt::Key_Return : Qt::Key_Escape);
            else if (r.texts.value(0) == QLatin1String("Imprimir comprovante ?"))
                QTest::keyClick(r.dialog, Qt::Key_Return); // as a cashier answers it
            else if (r.dialog)
                r.dialog->reject(); // the editor and anything else
        };
    };
    // The picker given up: nothing recorded, the item still on the screen.
    {
        DialogResponderScope escopo(respostas(false));
        botao->click();
    }
    EXPECT_EQ(b.SelectValue("select count(*) from cupom").toInt(), 0) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    // Picked: the sale recorded with its document, made from the model.
    vistos.clear();
    {
        DialogResponderScope escopo(respostas(true));
        botao->click();
    }
    ASSERT_EQ(b.SelectValue("select count(*) from cupom").toInt(), 1) << vistos.join(u'\n').toStdString();
    const int venda = b.SelectValue("select numero from cupom").toInt();
    EXPECT_EQ(b.SelectValue("select count(*) from nfce where NFCE_Numero_da_Venda=?", {venda}).toInt(), 0);
    EXPECT_EQ(b.SelectValue("select codigo_operacao from nfe").toInt(), modelo.toInt());
    EXPECT_EQ(b.SelectValue("select cupom from nfe").toInt(), venda);
    EXPECT_EQ(b.SelectValue("select count(*) from nfe1").toInt(), 1);
    EXPECT_EQ(b.SelectValue("select cfop from nfe1").toString(), QStringLiteral("102"));
    // No model: refused before anything is recorded, with where to make one.
    b.Exec("delete from operacao");
    digitar(QStringLiteral("2"));
    vistos.clear();
    {
        DialogResponderScope escopo(respostas(true));
        botao->click();
    }
    ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].endsWith(QStringLiteral(":Não há modelo de operação para emitir a NF-e !")));
    EXPECT_EQ(b.SelectValue("select count(*) from cupom").toInt(), 1);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    EXPECT_EQ(avisos_, QStringList());
}

// A sale to a company sent to the NF-e from the sales window, as a cashier
// does it (ENTER on the receipt question): two rice at 27,90 and a soda at
// 9,99 under tax substitution, 65,79 paid with 70,00 in cash (4,21 change).
// One document: no NFC-e and no NFC-e number taken; the goods leave the
// stock once, with the sale, not again with the note; the note, authorized,
// tells the authority the sale's payment (cash, 65,79 = its total) instead
// of none, and the sale carries its number.
TEST_P(DiaDeLoja, TheNFeButtonsSaleIsOneDocumentPaidAsTheSaleWas)
{
    Database& b = dm().dbdados;
    const double arroz = estoque(L::kArroz), refrigerante = estoque(L::kRefrigerante);
    const int nfce = b.SelectValue("select numero_nfce from sistema").toInt();
    QString faturado;
    const QStringList vistos =
        venderPorNFe({QStringLiteral("2*") + L::barra(L::kArroz), L::barra(L::kRefrigerante)}, "70,00", &faturado);
    ASSERT_EQ(b.SelectValue("select count(*) from cupom").toInt(), 1) << vistos.join(u'\n').toStdString();
    const int venda = b.SelectValue("select numero from cupom").toInt();
    EXPECT_DOUBLE_EQ(b.SelectValue("select total from cupom").toDouble(), 65.79);
    EXPECT_EQ(b.SelectValue("select count(*) from nfce").toInt(), 0) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(b.SelectValue("select numero_nfce from sistema").toInt(), nfce);
    // The billing page showed the sale's payment, nothing left to bill.
    EXPECT_EQ(faturado, "65,79|0,00");

    const RowSet nota = b.Select("select enviada,nNF,Arquivo_XML_Enviado from nfe where cupom=?", {venda});
    ASSERT_EQ(nota.rows.size(), 1u);
    ASSERT_TRUE(nota.rows[0].value(0).toBool()) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(b.SelectValue("select NFe_numero from cupom where numero=?", {venda}).toInt(),
              nota.rows[0].value(1).toInt());
    const QString xml = LeTextoServidor(PastaXMLNFe(), nota.rows[0].value(2).toString());
    for (const char* parte :
         {"<dest><CNPJ>11222333000181</CNPJ>", "<CFOP>5102</CFOP>", "<CFOP>5405</CFOP>", "<vNF>65.79</vNF>",
          "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>65.79</vPag></detPag>"})
        EXPECT_TRUE(xml.contains(QLatin1String(parte))) << parte << "\n" << xml.toStdString();
    EXPECT_DOUBLE_EQ(estoque(L::kArroz), arroz - 2);
    EXPECT_DOUBLE_EQ(estoque(L::kRefrigerante), refrigerante - 1);
}

// Every road from the sales window into a fiscal document, on the
// demonstration shop's fiscal terminal (every sale finished gets its NFC-e),
// answered with ENTER wherever the program asks, the consumer's document
// included. A sale to the company of two rice at 27,90 and a soda at 9,99
// (55,80 + 9,99 = 65,79) paid with 70,00 in cash, sent by the "NF-e" button:
// its NF-e is its only document (no NFC-e, no NFC-e number taken, the
// consumer's document never asked) and tells the cash paid: the payments
// less the change stated make the note's total, and a change stated is the
// 4,21 of the 70,00. "Emitir NFC-e" afterwards (also with the terminal
// issuing on request only), CTRL+N with nothing on the screen and the
// reports screen's NFC-e and NF-e of that sale issue nothing. A water at
// 2,50 finished with F5 gets its NFC-e, and neither the reports screen's
// NF-e nor the "NF-e" button on the empty screen gives it a second one. The
// goods leave the stock once; the products list and the stock position
// count each unit once, under the document it went out with.
TEST_P(DiaDeLoja, EveryRoadOfTheSalesWindowGivesASaleOneDocument)
{
    Database& b = dm().dbdados;
    Database& local = dm().dblocal;
    const int turno = janela_->Terminal_numero_do_turno;
    const double arroz = estoque(L::kArroz), refrigerante = estoque(L::kRefrigerante), agua = estoque(L::kAgua);
    const int nfce = b.SelectValue("select numero_nfce from sistema").toInt();
    const auto contar = [&b](const char* sql) { return b.SelectValue(QString::fromLatin1(sql)).toInt(); };
    const auto clicar = [this](const char* botao) {
        janela_->findChild<QAbstractButton*>(QString::fromLatin1(botao))->click();
    };
    // F11, key 4 of the menu, the shift, the sale in "Relação de movimentos"
    // and one of its buttons: the alerts read.
    const auto naRelacao = [&](int venda, QPushButton* AbaMovimentosTurno::*botao) {
        QStringList vistos;
        const DialogResponder enter = comEnter(vistos, QString());
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
                menu->tecla(Qt::Key_4, QStringLiteral("4"));
            } else if (auto* t = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
                t->pgccaixa->setCurrentWidget(t->turnos);
                EXPECT_TRUE(tblpdvRelatorios().Locate(QStringLiteral("numero"), turno));
                t->pgccaixa->setCurrentWidget(t->movimentos);
                if (tblcupomRelatorios().Locate(QStringLiteral("numero"), venda))
                    (t->movimentos->*botao)->click();
                else
                    vistos << QStringLiteral("Tfrmalerta:venda não listada");
                t->Fechar();
            } else {
                enter(r);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F11);
        return alertas(vistos);
    };

    escolherCliente("PADARIA");
    digitar(QStringLiteral("2*") + L::barra(L::kArroz));
    digitar(L::barra(L::kRefrigerante));
    QStringList vistos;
    QString faturado;
    {
        DialogResponderScope d(comEnter(vistos, QStringLiteral("70,00"), &faturado));
        clicar("btfechar_nfe");
    }
    const std::string dialogos = vistos.join(u'\n').toStdString();
    ASSERT_EQ(contar("select count(*) from cupom"), 1) << dialogos;
    const int venda = b.SelectValue("select numero from cupom").toInt();
    EXPECT_DOUBLE_EQ(b.SelectValue("select total from cupom").toDouble(), 65.79);
    EXPECT_FALSE(vistos.join(u'\n').contains(QLatin1String("Tfrmcpfcupom"))) << dialogos;
    EXPECT_EQ(contar("select count(*) from nfce"), 0) << dialogos;
    EXPECT_EQ(contar("select numero_nfce from sistema"), nfce);
    EXPECT_EQ(faturado, "65,79|0,00");
    const RowSet nota = b.Select("select enviada,Arquivo_XML_Enviado from nfe where cupom=?", {venda});
    ASSERT_EQ(nota.rows.size(), 1u);
    ASSERT_TRUE(nota.rows[0].value(0).toBool()) << dialogos;
    const QString xml = LeTextoServidor(PastaXMLNFe(), nota.rows[0].value(1).toString());
    EXPECT_TRUE(xml.contains(QLatin1String("<vNF>65.79</vNF>"))) << xml.toStdString();
    static const QRegularExpression detPag(
        QStringLiteral("<detPag>(?:<indPag>([0-9])</indPag>)?<tPag>([0-9]+)</tPag>.*?<vPag>([0-9.]+)</vPag>"));
    static const QRegularExpression vTroco(QStringLiteral("<vTroco>([0-9.]+)</vTroco>"));
    mes::Centavos pago = 0;
    int formas = 0;
    for (auto m = detPag.globalMatch(xml); m.hasNext(); ++formas) {
        const QRegularExpressionMatch p = m.next();
        EXPECT_EQ(p.captured(1), QStringLiteral("0")) << "paid at once";
        EXPECT_EQ(p.captured(2), QStringLiteral("01")) << "cash";
        pago += centavos(p.captured(3).toDouble());
    }
    const QRegularExpressionMatch t = vTroco.match(xml);
    const mes::Centavos troco = t.hasMatch() ? centavos(t.captured(1).toDouble()) : 0;
    EXPECT_GE(formas, 1) << xml.toStdString();
    EXPECT_EQ(pago - troco, 6579) << xml.toStdString();
    EXPECT_TRUE(troco == 0 || (pago == 7000 && troco == 421)) << xml.toStdString();

    // "Emitir NFC-e" on the fiscal terminal and on one that issues on
    // request; CTRL+N with the screen empty.
    const struct {
        int modo;
        const char* recusa;
    } emitir[] = {{0, "Sistema em modo exclusivo NFCE. Operação não disponível !"},
                  {1, "Esta venda já tem NFe. A NFCe não pode ser emitida !"}};
    for (const auto& e : emitir) {
        PathSettings(local).set(PathField::NFCE_Fiscal_NaoFiscal, e.modo);
        vistos.clear();
        {
            DialogResponderScope d(comEnter(vistos, QString()));
            clicar("btnfce");
        }
        EXPECT_EQ(alertas(vistos), QStringList{QString::fromUtf8(e.recusa)}) << e.modo;
    }
    PathSettings(local).set(PathField::NFCE_Fiscal_NaoFiscal, 0);
    vistos.clear();
    {
        DialogResponderScope d(comEnter(vistos, QStringLiteral("70,00")));
        janela_->edtrefKeyDown(Qt::Key_F4);
    }
    EXPECT_EQ(contar("select count(*) from nfce"), 0) << vistos.join(u'\n').toStdString();
    // The reports screen's NFC-e and NF-e of the sale.
    EXPECT_EQ(naRelacao(venda, &AbaMovimentosTurno::btemitirnfce),
              QStringList{QStringLiteral("Esta venda já tem NFe. A NFCe não pode ser emitida !")});
    EXPECT_EQ(naRelacao(venda, &AbaMovimentosTurno::btemitirnfe),
              (QStringList{QStringLiteral("Emitir a NFe desta venda ?!"),
                           QStringLiteral("Esta nota já foi emitida ou inutilizada !")}));
    EXPECT_EQ(contar("select count(*) from nfce"), 0);
    EXPECT_EQ(contar("select count(*) from nfe"), 1);

    // A water finished with F5: its NFC-e, then no NF-e for it.
    digitar(L::barra(L::kAgua));
    vistos.clear();
    {
        DialogResponderScope d(comEnter(vistos, QStringLiteral("10,00")));
        janela_->edtrefKeyDown(Qt::Key_F5);
    }
    ASSERT_EQ(contar("select count(*) from cupom"), 2) << vistos.join(u'\n').toStdString();
    const int comNFCe = janela_->numero_da_ultima_venda;
    EXPECT_TRUE(vistos.join(u'\n').contains(QLatin1String("Tfrmcpfcupom"))) << "the consumer's document asked";
    EXPECT_EQ(
        b.SelectValue("select count(*) from nfce where NFCe_Transmitida=true and NFCE_Numero_da_Venda=?", {comNFCe})
            .toInt(),
        1)
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(naRelacao(comNFCe, &AbaMovimentosTurno::btemitirnfe),
              (QStringList{QStringLiteral("Emitir a NFe desta venda ?!"),
                           QStringLiteral("Esta venda já tem NFCe emitida !")}));
    vistos.clear();
    {
        DialogResponderScope d(comEnter(vistos, QStringLiteral("10,00")));
        clicar("btfechar_nfe");
    }
    EXPECT_EQ(contar("select count(*) from cupom"), 2) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(contar("select count(*) from nfe"), 1);
    EXPECT_EQ(contar("select count(*) from nfce"), 1);

    // Each unit out once: the stock, the products list (with the document
    // it went out with) and the stock position's exits.
    EXPECT_DOUBLE_EQ(estoque(L::kArroz), arroz - 2);
    EXPECT_DOUBLE_EQ(estoque(L::kRefrigerante), refrigerante - 1);
    EXPECT_DOUBLE_EQ(estoque(L::kAgua), agua - 1);
    FiltroProdutos fp;
    fp.inicio = fp.fim = Clock::today();
    ProcessarProdutos(b, local, fp);
    ProcessarPosicaoEstoque(b, local);
    const struct {
        int codigo;
        double qtde, nfce, nfe;
    } contados[] = {{L::kArroz, 2, 0, 2}, {L::kRefrigerante, 1, 0, 1}, {L::kAgua, 1, 1, 0}};
    for (const auto& c : contados) {
        SCOPED_TRACE(c.codigo);
        const RowSet p = local.Select("select qtde,qtde_nfce,qtde_nfe from movprod1 where codigo=?", {c.codigo});
        ASSERT_EQ(p.rows.size(), 1u);
        EXPECT_DOUBLE_EQ(p.rows[0].value(0).toDouble(), c.qtde);
        EXPECT_DOUBLE_EQ(p.rows[0].value(1).toDouble(), c.nfce);
        EXPECT_DOUBLE_EQ(p.rows[0].value(2).toDouble(), c.nfe);
        EXPECT_DOUBLE_EQ(local.SelectValue("select vendas from estoque where codigo=?", {c.codigo}).toDouble(), c.qtde);
    }
}

// The company brings back one rice and the soda of that NF-e: from the
// utilities menu's NF-e manager, a document of the demonstration shop's
// customer-return model, the company typed as sender, the two items (the
// soda with the codes it was sold under), the sale's note referenced by its
// key; transmitted, it is a return the authority takes (entry, finality 4,
// CFOP 1202 and 1411 for the soda under substitution, the return's nature,
// 27,90 + 9,99 = 37,89, no payment) and the goods are back in the stock:
// rice 2 sold, 1 back; the soda 1 sold, 1 back.
TEST_P(DiaDeLoja, AReturnOfTheNFeSaleBringsTheGoodsBack)
{
    Database& b = dm().dbdados;
    const double arroz = estoque(L::kArroz), refrigerante = estoque(L::kRefrigerante);
    venderPorNFe({QStringLiteral("2*") + L::barra(L::kArroz), L::barra(L::kRefrigerante)}, "70,00");
    const QString chave = b.SelectValue("select chave from nfe where enviada=true").toString();
    ASSERT_EQ(chave.size(), 44);
    const QVariant modelo = b.SelectValue("select codigo from operacao where descricao='DEVOLUCAO DE VENDA'");
    ASSERT_FALSE(modelo.isNull()) << "the demonstration shop's return model";

    int numero = 0, itens = 0;
    QStringList vistos;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        vistos << r.name + u':' + r.texts.value(0);
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            QTest::keyClicks(menu->btvolta, "7");
            QTest::keyClick(menu->btvolta, Qt::Key_Escape);
        } else if (auto* g = qobject_cast<Tfrmgerenciador*>(r.dialog.data())) {
            QTest::keyClick(g->dbgridnf, Qt::Key_Insert);
            numero = g->tblnfe().FieldByName("numero").AsInteger();
            QTest::keyClick(g->dbgridnf, Qt::Key_Escape);
        } else if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data())) {
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", modelo));
            f->btokClick();
        } else if (auto* item = qobject_cast<Tfrmedtprod*>(r.dialog.data())) {
            item->edtref->setText(QString::number(++itens == 1 ? L::kArroz : L::kRefrigerante));
            item->edtrefEnter();
            item->edtqtde->setText("1");
            // The soda with the codes it was sold under (5405, CSOSN 500).
            if (itens == 2) {
                item->edtcfop->setText("405");
                item->edtcst->setText("500");
            }
            item->Calcular();
            EXPECT_TRUE(item->btsalvaprodClick());
            item->btvolta->click();
        } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
            const std::pair<QLineEdit*, const char*> campos[] = {{e->edtcnpj, "11.222.333/0001-81"},
                                                                 {e->edtnome, "PADARIA BOM PAO LTDA"},
                                                                 {e->edtendereco, "RUA VERGUEIRO"},
                                                                 {e->edtnro, "100"},
                                                                 {e->edtbairro, "CENTRO"},
                                                                 {e->edtcidadecliente, "SAO PAULO"},
                                                                 {e->edtufcliente, "SP"},
                                                                 {e->edtcep, "01000-000"}};
            for (const auto& [campo, texto] : campos)
                campo->setText(QString::fromUtf8(texto));
            ASSERT_TRUE(e->btsalvanfClick());
            e->pgnf->setCurrentWidget(e->tbsprod);
            QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
            QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
            e->pgnf->setCurrentWidget(e->TabSheet1);
            QTest::keyClick(e->dbgridnfref, Qt::Key_Insert);
            e->rgtipo->setItemIndex(3);
            e->edtchave->setText(chave);
            e->btsalvarefClick();
            e->bttransmitirClick();
        } else if (r.name.startsWith(QLatin1String("Tfrmalerta"))) {
            avisos_ << r.name + u':' + r.texts.value(0);
            confirmar(*r.dialog);
        } else if (r.dialog) {
            r.dialog->reject(); // the DANFE's preview
        }
    });
    janela_->findChild<QAbstractButton*>(QStringLiteral("btutil"))->click();
    ASSERT_GT(numero, 0) << vistos.join(u'\n').toStdString();

    const RowSet r = b.Select("select enviada,Arquivo_XML_Enviado from nfe where numero=?", {numero});
    ASSERT_TRUE(r.rows.at(0).value(0).toBool()) << vistos.join(u'\n').toStdString();
    const QString xml = LeTextoServidor(PastaXMLNFe(), r.rows[0].value(1).toString());
    for (const QString& parte :
         {QStringLiteral("<natOp>DEVOLUCAO DE VENDA</natOp>"), QStringLiteral("<tpNF>0</tpNF>"),
          QStringLiteral("<finNFe>4</finNFe>"), QStringLiteral("<NFref><refNFe>") + chave + "</refNFe></NFref>",
          QStringLiteral("<CFOP>1202</CFOP>"), QStringLiteral("<CFOP>1411</CFOP>"), QStringLiteral("<vNF>37.89</vNF>"),
          QStringLiteral("<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>")})
        EXPECT_TRUE(xml.contains(parte)) << parte.toStdString() << "\n" << xml.toStdString();
    EXPECT_DOUBLE_EQ(estoque(L::kArroz), arroz - 2 + 1);
    EXPECT_DOUBLE_EQ(estoque(L::kRefrigerante), refrigerante - 1 + 1);
    EXPECT_EQ(avisos_, QStringList());
}

// The README's first sale on the demonstration shop as it is seeded: two
// codes typed (one with a quantity), F5, cash; the note authorized in
// homologation and its DANFCe shown on the roll's preview, which says the
// note has no fiscal value. With QV_SCREENSHOTS=<folder> under xvfb-run the
// login, the sale, the payment screen and the preview are photographed.
TEST_P(DiaDeLoja, TheReadmesFirstSaleShowsItsDanfce)
{
    const bool fotos = !qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") && GetParam() == SqlEngine::SQLite;
    // The demo's own DANFCe: the roll on the preview.
    PathSettings(dm().dblocal).setValues({{"NFCE_danfce_modelo", 0}, {"nfce_preview", true}});
    if (fotos) {
        janela_->Relayout({1366, 768});
        janela_->showNormal();
        janela_->setGeometry(0, 0, 1366, 768);
        Tfrmsenha senha(janela_);
        senha.edtuser->setText(QString::fromLatin1(L::kUsuario));
        qvtest::Fotografar(senha, "demo_login.png");
    }
    digitar(QStringLiteral("1"));
    teclar(QStringLiteral("3*"));
    digitar(L::barra(L::kAgua));
    EXPECT_EQ(janela_->edttotal->text().trimmed(), "35,40");
    if (fotos)
        qvtest::Fotografar(*janela_, "demo_venda.png");
    QStringList vistos;
    QString danfce;
    DialogResponderScope respostas([&](DialogRequest& r) {
        vistos << r.name;
        if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
            f->edtpgto->setText(QStringLiteral("50,00"));
            if (fotos)
                qvtest::Fotografar(*f, "demo_pagamento.png");
            f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
        } else if (r.name == QLatin1String("Tfrmcpfcupom")) {
            QTest::keyClick(r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf")), Qt::Key_Return);
        } else if (auto* p = qobject_cast<ReportPreviewDialog*>(r.dialog.data())) {
            const QString pdf = ProgramFolder::file(QStringLiteral("danfce.pdf"));
            EXPECT_TRUE(p->salvarPdf(pdf));
            danfce = qvtest::pdfText(pdf);
            if (fotos)
                qvtest::Fotografar(*p, "demo_danfce.png");
        } else if (r.dialog) {
            avisos_ << r.name + u':' + r.texts.value(0);
        }
    });
    janela_->edtrefKeyDown(Qt::Key_F5);
    EXPECT_EQ(vistos, (QStringList{"Tfrmpgto", "Tfrmcpfcupom", "ReportPreviewDialog"}));
    EXPECT_EQ(janela_->status->text(), "Troco R$ " + FormataValor(14.60));
    Database& b = dm().dbdados;
    // The seeded products read as active wherever deactivated ones are left out.
    EXPECT_EQ(b.SelectValue("select count(*) from produtos where ativo<>true").toInt(),
              b.SelectValue("select count(*) from produtos").toInt());
    EXPECT_TRUE(b.SelectValue("select NFCe_Transmitida from nfce").toBool());
    const QString xml = LeTextoServidor(PastaDados() + QStringLiteral("\\xml\\nfce"),
                                        b.SelectValue("select arquivo_XML_Enviado from nfce").toString());
    EXPECT_TRUE(xml.contains("<tpAmb>2</tpAmb>"));
    EXPECT_TRUE(xml.contains("<vNF>35.40</vNF>"));
    if (qvtest::pdfToolsAvailable()) {
        EXPECT_TRUE(danfce.simplified().contains("SEM VALOR FISCAL")) << danfce.toStdString();
    }
    EXPECT_EQ(avisos_, QStringList());
}

// The demonstration shop names no printer, and neither does the system:
// every print-out of the counter opens its preview, which says where to set
// a printer, and none fails or says a printer is missing. The DANFCe of the
// receipt-printer layout, the drawer (nothing to open), a supply and a
// withdrawal with their receipts, an order's voucher and the shift's
// summary; nothing reaches a printer, and the drawer says where to set one.
TEST_P(DiaDeLoja, NoPrintOutFailsForWantOfAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a default printer";
    PathSettings path(dm().dblocal);
    ASSERT_TRUE(portaDaPrimeiraExecucao_.trimmed().isEmpty()) << "the first start names no printer";
    InstalarImpressao(); // the program's own receipt printing, not the fixture's catcher
    auto spooler = std::make_shared<qvrawspool::CaptureSpooler>();
    qvrawspool::SpoolerScope escopo(spooler);
    path.setValues({{"NFCE_danfce_modelo", 2},
                    {"nfce_preview", false},
                    {"NFCE_Acionar_Gaveta_Guilhotina", true},
                    {"nfce_porta_40", QString()}});

    QStringList previas; // each preview's title, and whether it says where to set a printer
    QStringList outros; // any other dialog: "name:first text"
    int gavetas = 0; // the drawer's notice of where to set the printer it hangs on
    // Previews are read and closed, questions to print answered yes, the
    // second copies declined; `janela` acts on the window of the step.
    auto respostas = [&](std::function<bool(DialogRequest&)> janela) {
        return [&, janela](DialogRequest& r) {
            if (auto* p = qobject_cast<ReportPreviewDialog*>(r.dialog.data())) {
                const auto* aviso = p->findChild<QLabel*>(QStringLiteral("lbsemimpressora"));
                previas << p->windowTitle()
                               + (aviso && aviso->text() == kAvisoSemImpressora ? QString()
                                                                                : QStringLiteral(" SEM AVISO"));
            } else if (r.texts.value(0) == kAvisoGavetaSemImpressora) {
                ++gavetas;
                if (r.dialog)
                    r.dialog->reject();
            } else if (janela(r)) {
            } else if (r.texts.value(0).startsWith(QStringLiteral("Imprimir comprovante de"))
                       || r.texts.value(0) == QStringLiteral("Deseja imprimir o pedido/encomenda ?!")) {
                confirmar(*r.dialog);
            } else if (!r.texts.value(0).startsWith(QStringLiteral("Imprimir a 2ª via"))) {
                outros << r.name + u':' + r.texts.value(0);
                if (r.dialog)
                    r.dialog->reject();
            }
        };
    };

    // The DANFCe of a sale paid in cash.
    digitar(QStringLiteral("1"));
    {
        DialogResponderScope venda(respostas([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data()))
                f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            else if (r.name == QLatin1String("Tfrmcpfcupom"))
                QTest::keyClick(r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf")), Qt::Key_Return);
            else
                return false;
            return true;
        }));
        janela_->edtrefKeyDown(Qt::Key_F5);
    }
    ASSERT_EQ(previas.size(), 1) << outros.join(u'\n').toStdString();
    EXPECT_EQ(previas[0], QStringLiteral("DANFCe"));

    // The drawer: nothing to open; the button says where to set the printer.
    {
        const int antes = gavetas;
        DialogResponderScope gaveta(respostas([](DialogRequest&) { return false; }));
        janela_->edtrefKeyDown(Qt::Key_F3);
        EXPECT_EQ(gavetas, antes + 1);
    }

    // A supply and a withdrawal, each with its receipt.
    for (const bool sangria : {false, true}) {
        DialogResponderScope valores(respostas([sangria](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmsangria*>(r.dialog.data());
            if (!f)
                return false;
            f->edtforma->setText(QStringLiteral("DINHEIRO"));
            f->edtvalor->setText(QStringLiteral("10,00"));
            if (sangria)
                f->btsangriaClick();
            else
                f->btsuprimentoClick();
            return true;
        }));
        janela_->edtrefKeyDown(Qt::Key_F7);
    }

    // An order: the movement "9 - Pedido", F5, its identification and
    // delivery date; its voucher.
    {
        DialogResponderScope tipo([](DialogRequest& r) {
            if (auto* t = qobject_cast<Tfrmtipomovimento*>(r.dialog.data()))
                t->tecla(Qt::Key_9, u'9');
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("bttipovenda"))->click();
    }
    digitar(QStringLiteral("2"));
    {
        DialogResponderScope pedido(respostas([](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmid")) {
                auto* id = r.dialog->findChild<QLineEdit*>(QStringLiteral("edtid"));
                id->setText(QStringLiteral("MARIA"));
                QTest::keyClick(id, Qt::Key_Return);
            } else if (auto* d = qobject_cast<Tfrmidpedido*>(r.dialog.data())) {
                d->edtdata->setDate(Clock::today().addDays(1));
                d->btlancarClick();
            } else {
                return false;
            }
            return true;
        }));
        janela_->edtrefKeyDown(Qt::Key_F5);
    }

    // The shift's summary, from its window.
    {
        DialogResponderScope turno(respostas([](DialogRequest& r) {
            auto* t = qobject_cast<Tfrmturno*>(r.dialog.data());
            if (!t)
                return false;
            t->btresumo->click();
            return true;
        }));
        janela_->findChild<QAbstractButton*>(QStringLiteral("btcaixa"))->click();
    }

    EXPECT_EQ(outros, QStringList());
    ASSERT_EQ(previas.size(), 5) << previas.join(u'\n').toStdString();
    EXPECT_EQ(previas.mid(1), QStringList(4, QStringLiteral("Comprovante")));
    EXPECT_TRUE(spooler->trabalhos.empty());
    EXPECT_EQ(avisos_, QStringList());
}

QV_INSTANTIATE_BOTH_ENGINES(DiaDeLoja);

} // namespace
