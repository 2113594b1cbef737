#pragma once
// What a shop's day and a shop's month, driven through the real windows,
// stand on: the program folder with the tests' tax authority and the shop's
// certificate (on PostgreSQL the workstation set on the shop's database and
// file server), the card agent, the PIX provider and the checkout scale as
// the owner wires them, the operator's login and keys on the sales window,
// the answers every payment screen gets from the stand-ins, the count at
// the shift's close, and the list of the figures that differ.
#include "app/ProgramStartup.h"
#include "cash/ui/ucontagem.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/SqlEngine.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "fiscal/base/ApplicationFolder.h"
#include "payments/udmfiscal.h"
#include "payments/upix.h"
#include "payments/utef.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/LojaDemonstracao.h"
#include "pos/uprinc.h"
#include "pos/usangria.h"
#include "pos/usenha.h"
#include "tests/acceptance/CenarioMes.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakePayerAgent.h"
#include "tests/support/FakePsp.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/ServidorDaLoja.h"
#include "tests/support/StandInScale.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace aceite {

// Money in whole cents, so that sums compare exactly.
inline mes::Centavos centavos(double v) { return std::llround(v * 100); }
inline mes::Centavos centavos(Currency v) { return centavos(v.toDouble()); }

// "Yes" on a question.
inline void confirmar(QDialog& d)
{
    if (auto* a = qobject_cast<Tfrmalerta*>(&d))
        a->btokClick();
    else if (auto* a2 = qobject_cast<Tfrmalerta2*>(&d))
        a2->btokClick();
    else
        d.accept();
}

// The figures that do not agree, each with what was expected and what the
// program has.
struct Conferencia {
    QStringList diferencas;
    int conferidas = 0;
    void igual(const QString& figura, mes::Centavos esperado, mes::Centavos obtido)
    {
        ++conferidas;
        if (esperado != obtido)
            diferencas << QStringLiteral("%1: esperado %2, obtido %3")
                              .arg(figura, QString::fromStdString(mes::reais(esperado)),
                                   QString::fromStdString(mes::reais(obtido)));
    }
    void quantidade(const QString& figura, mes::Milesimos esperado, mes::Milesimos obtido)
    {
        ++conferidas;
        if (esperado != obtido)
            diferencas << QStringLiteral("%1: esperado %2, obtido %3")
                              .arg(figura, FormataNumero(static_cast<double>(esperado) / 1000, 3),
                                   FormataNumero(static_cast<double>(obtido) / 1000, 3));
    }
    void texto(const QString& figura, const QString& esperado, const QString& obtido)
    {
        ++conferidas;
        if (esperado != obtido)
            diferencas << QStringLiteral("%1: esperado \"%2\", obtido \"%3\"").arg(figura, esperado, obtido);
    }
    void verdade(const QString& figura, bool ok, const QString& detalhe = {})
    {
        ++conferidas;
        if (!ok)
            diferencas << figura + (detalhe.isEmpty() ? QString() : QStringLiteral(": ") + detalhe);
    }
    std::string primeira() const { return diferencas.value(0).toStdString(); }
    std::string relatorio() const { return diferencas.join(u'\n').toStdString(); }
};

// The demonstration shop's workstation on the engine of the case.
class LojaDeTeste : public ::testing::TestWithParam<SqlEngine> {
protected:
    // The program folder: the tests' authority (authorization, events and
    // the voiding of numbers) trusting the shop's certificate, its services
    // list, the CA file trusting the servers and the tests' ICP-Brasil root
    // (which also signs the suppliers' certificates), the shop's certificate
    // in loja.pfx; on PostgreSQL the workstation made by the real first
    // start and set on the shop's database and file server.
    void prepararPasta()
    {
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        qvfiscal::DefinirPastaAplicacao(pasta_.str() + "/");
        clearProgramExitRequest();
        qvtest::FakeSefazOptions opcoes;
        opcoes.tls.clientCaPem = ac_.certificate().certificatePem();
        opcoes.signerCaPem = opcoes.tls.clientCaPem;
        sefaz_ = std::make_unique<qvtest::FakeSefaz>(opcoes);
        auto eventos = std::make_unique<qvtest::FakeEventService>(opcoes.signerCaPem);
        eventos_ = eventos.get();
        sefaz_->addService(std::move(eventos));
        autorizadora_ = qvtest::addAuthorizationServices(*sefaz_, opcoes.signerCaPem);
        qvtest::addVoidingRegistryServices(*sefaz_);
        qvtest::writeFile(pasta_ / "QvNFeServicos.ini", sefaz_->servicesIni());
        qvtest::writeFile(pasta_ / "CA_Servidores.pem",
                          qvtest::TlsTestCertificates::shared().caPem + ac_.certificate().certificatePem());
        qvtest::writeFile(
            pasta_ / "loja.pfx",
            ac_.issue(qvtest::icpBrasilCompany("MERCADINHO DEMONSTRACAO LTDA", "12345678000195")).pkcs12(""));
        if (GetParam() == SqlEngine::PostgreSQL) {
            QV_REQUIRE_POSTGRES(server);
            pg_ = std::make_unique<qvtest::ScratchPostgresDatabase>(server);
            arquivos_ = qvtest::ApontarParaOServidor(pasta_, pg_->params(), kPastaServidor);
        }
    }
    void TearDown() override
    {
        if (esperaPix_)
            Tfrmpix::Espera() = esperaPix_;
        startup_.reset();
        ReceiptPrinterHooks::InstalarImpressoraCupom({});
        qvfiscal::DefinirPastaAplicacao("");
        clearProgramExitRequest();
    }

    // The owner's settings of the integrated payments: the debit card on
    // the card agent and PIX charged through the provider, both stand-ins
    // on 127.0.0.1; the checkout scale, read by the test's ticks only.
    void ligarCartaoEPix()
    {
        Database& b = dm().dbdados;
        b.Exec("update formas set evento=5,TEF_PAYER_paymentMethod=1,TEF_PAYER_paymentType=3,"
               "TEF_PAYER_paymentMethodSubType=1 where descricao='CARTAO DE DEBITO'");
        b.Exec("update formas set evento=8 where descricao=?", {QString::fromLatin1(LojaDemonstracao::kPix)});
        ConfignfSettings(b).setValues({{"PAYER_login", QString::fromStdString(agente_.email)},
                                       {"PAYER_Senha", SecretStore::protect(QString::fromStdString(agente_.senha))}});
        const auto& certs = qvtest::TlsTestCertificates::shared();
        const QString pasta = QString::fromStdString(pasta_.str());
        qvtest::writeFile(pasta_ / "pix-cliente.pfx", certs.clientPfx);
        PathSettings(dm().dblocal)
            .setValues({{"PAYER_Endereco", QString::fromStdString(agente_.base())},
                        {"perguntar_segunda_via_payer", false},
                        {"pix_psp_atual", 1},
                        {"Pix_PSPBB_URL", QString::fromStdString(psp_.base())},
                        {"Pix_PSPBB_URLToken", QString::fromStdString(psp_.tokenUrl())},
                        {"Pix_PSPBB_Chave", "loja@exemplo.com.br"},
                        {"pix_PSPBB_ClienteID", QString::fromStdString(psp_.clientId)},
                        {"pix_PSPBB_ClientSecret", SecretStore::protect(QString::fromStdString(psp_.clientSecret))},
                        {"pix_PSPBB_arq_PFX", pasta + "/pix-cliente.pfx"},
                        {"pix_PSPBB_Senha", SecretStore::protect(QString::fromStdString(certs.clientPfxPassword))},
                        {"pix_psp_ca", pasta + "/CA_Servidores.pem"},
                        {"pix_timeout_cobranca", 3600},
                        {"pix_QRCode", 0},
                        {"pix_nomerecebedor", "MERCADINHO DEMONSTRACAO"},
                        {"pix_cidade", "SAO PAULO"}});
        dmfiscal().ConfigurarPix(1);
        agente_.membros = {{"acquirer", "REDE"},
                           {"flag", "VISA"},
                           {"paymentType", "DEBIT"},
                           {"authorizerId", "AUT42"},
                           {"acquirerCNPJ", "01425787000104"}};
        psp_.estados = {"ATIVA", "CONCLUIDA"};
        // The customer pays while the form polls: no second between polls.
        esperaPix_ = Tfrmpix::Espera();
        Tfrmpix::Espera() = [](int) {};
        PathSettings(dm().dblocal)
            .setValues({{"NFCE_Balanca_Checkout_modelo", 1},
                        {"NFCE_Balanca_Checkout_porta", balanca_.porta()},
                        {"NFCE_Balanca_Checkout_porta_Baud", 9600},
                        {"NFCE_Balanca_Checkout_intervalo", 3600000}});
    }

    // The operator's user and password typed on the login.
    static void preencherSenha(Tfrmsenha& senha)
    {
        senha.edtuser->setText(QString::fromLatin1(LojaDemonstracao::kUsuario));
        senha.edtsenha->setText(QString::fromLatin1(LojaDemonstracao::kSenha));
        QTest::keyClick(senha.edtsenha, Qt::Key_Return);
    }
    // The sales window shown and the operator's login; the start's dialogs
    // nobody expected are noted.
    void entrar()
    {
        janela_ = frmprinc();
        ASSERT_NE(janela_, nullptr);
        janela_->resize(1366, 768);
        janela_->show();
        DialogResponderScope login([this](DialogRequest& r) {
            if (r.texts.value(0) != QStringLiteral("Um turno foi aberto para operação !") && r.name != "Tfrmsenha")
                avisos_ << r.name + u':' + r.texts.value(0);
            if (auto* senha = qobject_cast<Tfrmsenha*>(r.dialog.data()))
                preencherSenha(*senha);
        });
        janela_->FormActivate();
        ASSERT_FALSE(janela_->encerrado()) << avisos_.join(u'\n').toStdString();
    }

    // Typed into the item field as the keys come (no ENTER).
    void teclar(const QString& texto)
    {
        for (QChar ch : texto) {
            const QChar r = janela_->edtrefKeyPress(ch);
            if (!r.isNull())
                janela_->edtref->insert(QString(r));
        }
    }
    void digitar(const QString& texto)
    {
        teclar(texto);
        janela_->edtrefKeyPress(QChar(13));
    }

    // A dialog nobody expected: noted ("name:first text") and left with
    // Escape.
    void anotar(DialogRequest& r)
    {
        avisos_ << r.name + u':' + r.texts.value(0);
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    }

    // The stand-ins' part of a payment: the card agent's and the PIX
    // provider's answers polled tick by tick, the payment's notice closed.
    // False when the dialog is none of theirs.
    static bool responderAoPagamento(DialogRequest& r)
    {
        if (auto* tef = qobject_cast<Tfrmtef*>(r.dialog.data())) {
            for (int n = 0; n < 10 && tef->isVisible() && tef->Timer->isActive(); ++n)
                tef->TimerTimer();
            if (tef->isVisible())
                QTest::keyClick(tef, Qt::Key_Escape);
        } else if (auto* pix = qobject_cast<Tfrmpix*>(r.dialog.data())) {
            pix->FormActivate();
            for (int n = 0; n < 10 && pix->isVisible() && pix->Timer1->isActive(); ++n)
                pix->Timer1Timer();
        } else if (r.texts.value(0) == QLatin1String("Pagamento Realizado")) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        } else {
            return false;
        }
        return true;
    }

    // The shift's button: no summary first, then the count of each form by
    // its shortcut at `contado`, and the close, which ends the program.
    void fecharTurno(const std::map<QString, mes::Centavos>& contado)
    {
        PathSettings(dm().dblocal)
            .setValues({{"Ocultar_Visualizacao_Turno", true}, {"Turno_Habilitar_Contagem", true}});
        DialogResponderScope respostas([this, &contado](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcontagem*>(r.dialog.data())) {
                for (const auto& [forma, valor] : contado) {
                    const QString atalho =
                        dm().dbdados.SelectValue("select atalho from formas where descricao=?", {forma}).toString();
                    f->edtpgto->setText(FormataNumero(static_cast<double>(valor) / 100, 2));
                    QTest::keyClick(f->edtpgto, Qt::Key(atalho.at(0).unicode()));
                }
                f->btokClick();
            } else if (r.dialog) {
                if (!r.texts.value(0).startsWith(QStringLiteral("Deseja ver o turno")))
                    avisos_ << r.name + u':' + r.texts.value(0);
                r.dialog->reject();
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btcaixa"))->click();
        clearProgramExitRequest();
    }

    // F7: the cash operations, a supply or a withdrawal in cash.
    void valores(bool sangria, mes::Centavos valor)
    {
        DialogResponderScope respostas([sangria, valor](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmsangria*>(r.dialog.data())) {
                f->edtforma->setText(QStringLiteral("DINHEIRO"));
                f->edtvalor->setText(FormataNumero(static_cast<double>(valor) / 100, 2));
                if (sangria)
                    f->btsangriaClick();
                else
                    f->btsuprimentoClick();
                f->btvoltaClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape); // no receipt
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F7);
    }

    static mes::Centavos soma(const QString& sql, const QVariantList& p = {})
    {
        return centavos(dm().dbdados.SelectValue(sql, SqlParams(p)).toDouble());
    }

    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    // In force a year back: the suppliers' notes of the days before are
    // signed while it was.
    const qvtest::TestCertificateAuthority ac_{"AC QUORVEL TESTE RFB v5", -365L * 86400};
    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<qvtest::FakeSefaz> sefaz_;
    qvtest::FakeEventService* eventos_ = nullptr;
    std::shared_ptr<qvtest::FakeAutorizadora> autorizadora_;
    std::unique_ptr<qvtest::ScratchPostgresDatabase> pg_;
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    qvtest::FakePayerAgent agente_;
    qvtest::FakePsp psp_;
    qvtest::StandInScale balanca_;
    std::function<void(int)> esperaPix_;
    qvrawspool::SpoolerScope spooler_{std::make_shared<qvrawspool::CaptureSpooler>()};
    std::unique_ptr<ProgramStartup> startup_;
    Tfrmprinc* janela_ = nullptr;
    QStringList avisos_; // every dialog nobody expected: "name:first text"
};

} // namespace aceite
