// A small shop's month on the demonstration shop, on both engines, where the
// scenario is the oracle: every figure the program keeps is compared with
// what the scenario's own data make of it (the prices on the shelf, the
// quantities and weights, the discounts and fees agreed, the money handed
// over, the public tax rules written out in CenarioMes), never with another
// of the program's tables. The program folder is made by the program's real
// first start (on PostgreSQL the workstation then points at the shop's
// database and file server), the demonstration shop is seeded into it and
// every day is worked through the real windows as an operator works them:
// keys, buttons and the dialog seam, the card agent, the PIX provider, the
// checkout scale and the tax authority being stand-ins. Each day ends with
// its shift closed on a count of what the scenario says is in the drawer;
// the month ends with the reports and the accountant export. A difference
// is printed as the figure, the expected and the obtained.
#include "app/ProgramStartup.h"
#include "cash/FigurasTurno.h"
#include "cash/FormasPeriodo.h"
#include "cash/ReceitasPeriodo.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/PosicaoEstoque.h"
#include "cash/CurvaABC.h"
#include "cash/SinteticoProdutos.h"
#include "cash/ui/ucontagem.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/uconvenio.h"
#include "clients/ui/uendereco.h"
#include "clients/ui/ufimcr.h"
#include "clients/FichaFinanceira.h"
#include "clients/ui/ufimteleentrega.h"
#include "clients/ui/upgtoconvenio.h"
#include "core/CodigoInterno.h"
#include "core/ComputerName.h"
#include "core/SharedRecords.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/Clock.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/SqlEngine.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "pos/InventarioVenda.h"
#include "pos/SaleTables.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "fiscal/base/ApplicationFolder.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "payments/upgto.h"
#include "payments/upix.h"
#include "payments/utef.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ExportacaoContabilidade.h"
#include "nfce/InstalarNFCe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/ui/uanular.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "nfe55/ui/ugerenciador.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/ClienteVenda.h"
#include "pos/EtapasProducao.h"
#include "pos/LojaDemonstracao.h"
#include "pos/TerminalState.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ubuscafunc.h"
#include "pos/uedtitemvenda.h"
#include "pos/uid.h"
#include "pos/uprinc.h"
#include "pos/usangria.h"
#include "pos/usenha.h"
#include "pos/uutil.h"
#include "products/Compras.h"
#include "products/ImportacaoCompra.h"
#include "products/ucompras.h"
#include "products/ubuscaprod.h"
#include "products/ContasPagar.h"
#include "products/ubaixar.h"
#include "products/ucompraex.h"
#include "products/ucp.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpre.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/upagped.h"
#include "tabs/ui/upainel.h"
#include "tabs/ui/utransfconsumocomanda.h"
#include "tabs/ui/utrocamesacomanda.h"
#include "tabs/ui/uutilcomandas.h"
#include "tabs/ui/uutilitarioscomanda.h"
#include "tabs/ui/uutilpedidos.h"
#include "tests/acceptance/CenarioMes.h"
#include "tests/acceptance/LojaDeTeste.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakePayerAgent.h"
#include "tests/support/FakePsp.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FilhoMorto.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/ServidorDaLoja.h"
#include "tests/support/StandInScale.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

using L = LojaDemonstracao;
constexpr const char* kFilhoMorto = "QV_MES_VENDA_MORTA";
constexpr const char* kEstacao2 = "QV_MES_ESTACAO2";
using aceite::centavos;
using aceite::Conferencia;
using aceite::confirmar;
using mes::Centavos;
using mes::Forma;
using mes::Milesimos;

Milesimos milesimos(double v) { return std::llround(v * 1000); }
QString dinheiro(Centavos c) { return FormataNumero(static_cast<double>(c) / 100, 2); }

// An NF-e item as the operator types it on the item form: the scenario's
// item with its tax codes.
struct ItemDaNota {
    mes::ItemNFe item;
    const char* cst;
    const char* cfop;
    const char* cstIpi = "";
};
// An NF-e's recipient: a company (its IE) or a consumer.
struct Destinatario {
    const char* documento;
    const char* ie;
    const char* nome;
    const char* cidade;
    const char* uf;
    const char* cep;
    bool consumidor;
};
struct NotaDoDia {
    const char* nome;
    Destinatario destinatario;
    std::vector<ItemDaNota> itens;
    // A return of sale: the shop's entry note (finality "Devolução"),
    // nothing paid.
    bool devolucao = false;
};

// What the books must say, built from the scenario as the days go by.
struct Livros {
    struct VendaFeita {
        QString nome;
        mes::FigurasVenda figuras;
        int numero = 0; // the sale the program recorded for it
        bool desfeita = false;
        bool comNota = true; // an NFC-e was issued for it
        Centavos adiantamento = 0; // an order's advance it was offered, in the drawer before it
        std::vector<Centavos> pedidosAoCartao; // what the card program was asked while it was paid
    };
    std::vector<VendaFeita> vendas;
    std::map<int, Milesimos> estoque; // by product
    std::map<int, Milesimos> comprado; // what the purchases brought in, by product
    std::map<int, Milesimos> devolvido; // what customers brought back on a return note, by product
    std::map<int, Milesimos> contado; // the stock counts recorded, by product (nothing moved it since)
    Centavos adiantamentos = 0; // the orders' advances taken in cash
    std::map<QString, Centavos> gaveta; // this shift's figures by form
    std::map<int, Centavos> saldoCliente; // what each client owes
    struct Pagavel {
        QString descricao, documento;
        Centavos valor;
    };
    std::vector<Pagavel> pagaveis; // the open payables
    std::vector<std::pair<int, Centavos>> compras; // each purchase's value, by its number
};

// A bill of the month paid: its title, what it was worth, what was paid for
// it and how, in which shift.
struct ContaPaga {
    QString descricao, documento, forma;
    Centavos nominal = 0, pago = 0;
    int turno = 0;
};

class MesDeLoja : public aceite::LojaDeTeste {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepararPasta());
        if (IsSkipped())
            return;
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
        ligarImpressora();
        ASSERT_TRUE(SemearLojaDemonstracao(QString::fromStdString((pasta_ / "loja.pfx").string()), QString()));
        LigarAutorizadoraDemonstracao(sefaz_->port());
        ligarCartaoEPix();
        // This workstation prints the DANFCe on its receipt printer, which it
        // names; the printer's jobs are caught.
        PathSettings(dm().dblocal)
            .setValues({{"NFCE_danfce_modelo", 2}, {"nfce_preview", false}, {"nfce_porta_40", "recibo"}});
        // The month starts on the stock the scenario says the shop had.
        for (const int codigo : L::produtos())
            livros_.estoque[codigo] = mes::estoqueInicial().at(codigo);
    }
    // --- The program and the shift ------------------------------------------

    // The receipt printer's stand-in (every start installs the real one).
    static void ligarImpressora()
    {
        ReceiptPrinterHooks::Services impressora;
        impressora.ImprimirArquivoRaw = [](const QString&, const QString&) { return true; };
        impressora.AbrirGavetaDinheiro = [] {};
        impressora.CortarPapelImpressora = [] {};
        ReceiptPrinterHooks::InstalarImpressoraCupom(impressora);
    }

    // The program started (again) and the operator's login; a new shift
    // opens with the float counted into the drawer.
    void abrirDia(Centavos fundo)
    {
        if (encerrado_) {
            // The close ended the program: it starts again.
            startup_.reset();
            encerrado_ = false;
            startup_ = std::make_unique<ProgramStartup>();
            ASSERT_TRUE(startup_->createForms());
            ligarImpressora();
            dmfiscal().ConfigurarPix(1);
        }
        ASSERT_NO_FATAL_FAILURE(entrar());
        turno_ = janela_->Terminal_numero_do_turno;
        livros_.gaveta.clear();
        if (fundo > 0) {
            valores(false, fundo);
            livros_.gaveta["DINHEIRO"] += fundo;
        }
    }

    // The shift's button: the count of each form at what the scenario says
    // the drawer holds, then the close, which ends the program. The shift's
    // summary, read before, must say the same of every form.
    void fecharDia(Conferencia& c, const QString& dia)
    {
        const std::map<QString, Centavos> contado = livros_.gaveta;
        std::map<QString, Centavos> resumo;
        for (const SaldoForma& f : FigurasTurno(turno_).formas)
            resumo[f.forma] += centavos(f.saldo);
        for (const auto& [forma, valor] : contado)
            c.igual(dia + QStringLiteral(": resumo do turno, ") + forma, valor,
                    resumo.count(forma) ? resumo[forma] : 0);
        for (const auto& [forma, valor] : resumo)
            if (!contado.count(forma) && valor != 0)
                c.igual(dia + QStringLiteral(": resumo do turno, ") + forma, 0, valor);
        fecharTurno(contado);
        Database& b = dm().dbdados;
        c.verdade(dia + QStringLiteral(": turno fechado"),
                  b.SelectValue("select turno_fechado from pdv where numero=?", {turno_}).toBool());
        // The count the close keeps.
        for (const auto& [forma, valor] : contado)
            c.igual(dia + QStringLiteral(": contagem, ") + forma, valor,
                    soma("select sum(valor_contado) from pdv2 where numero=? and forma=?", {turno_, forma}));
        encerrado_ = true;
    }

    // --- The counter --------------------------------------------------------

    static QString quantidade(Milesimos q)
    {
        return q % 1000 == 0 ? QString::number(q / 1000) : FormataNumero(static_cast<double>(q) / 1000, 3);
    }

    // One line into the sale as the scenario says it reaches it.
    void linha(const mes::Linha& l)
    {
        const QString barra = L::barra(l.produto);
        switch (l.entrada) {
        case mes::Entrada::Barra:
            if (l.descontoPercentual > 0)
                teclar(QStringLiteral("%1-").arg(l.descontoPercentual));
            else if (l.qtde != 1000)
                teclar(quantidade(l.qtde) + u'*');
            digitar(barra);
            break;
        case mes::Entrada::Codigo: digitar(QString::number(l.produto)); break;
        case mes::Entrada::PesoDigitado:
            teclar(quantidade(l.qtde) + u'*');
            digitar(barra);
            break;
        case mes::Entrada::Balanca:
            // The scale on, the code typed while the item settles, the
            // reading, then ENTER.
            balanca_.respostas = {{qvtest::StandInScale::peso(static_cast<double>(l.qtde) / 1000)}};
            janela_->edtrefKeyDown(Qt::Key_F8);
            teclar(barra);
            janela_->TimerbalancaTimer();
            janela_->edtrefKeyPress(QChar(13));
            break;
        case mes::Entrada::Busca: {
            DialogResponderScope busca([this](DialogRequest& r) {
                if (auto* f = qobject_cast<Tfrmbuscaprod*>(r.dialog.data())) {
                    // The word finds the product first in the list.
                    QTest::keyClick(f->dbgrid, Qt::Key_Return);
                } else {
                    anotar(r);
                }
            });
            digitar(QString::fromUtf8(l.busca));
            break;
        }
        }
    }

    // The client picked with F2 by a word of the name.
    void escolherCliente(int cliente)
    {
        const QString nome = dm().dbdados.SelectValue("select nome from cliente where codigo=?", {cliente}).toString();
        DialogResponderScope picker([&nome](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmbuscacli")) {
                QWidget* grade = r.dialog->findChild<QTableView*>(QStringLiteral("dbgrid"));
                QTest::keyClicks(grade, nome.section(u' ', 0, 0));
                QTest::keyClick(grade, Qt::Key_Return);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F2);
    }

    // The payment screen answered as the sale's plan says.
    void pagar(Tfrmpgto& f, const mes::Venda& v)
    {
        if (v.descontoTotalPercentual > 0) {
            f.edtpgto->setText(QString::number(v.descontoTotalPercentual));
            f.TeclaPgto(Qt::Key_Minus, QStringLiteral("-"));
        }
        if (v.descontoTotalValor > 0) {
            f.edtpgto->setText(dinheiro(v.descontoTotalValor));
            f.TeclaPgto(Qt::Key_F2, QString());
        }
        for (const mes::Pagamento& p : v.pagamentos) {
            if (p.acrescimoPercentual > 0) {
                f.edtpgto->setText(QString::number(p.acrescimoPercentual));
                f.TeclaPgto(Qt::Key_Plus, QStringLiteral("+"));
            }
            if (p.entregue > 0)
                f.edtpgto->setText(dinheiro(p.entregue));
            else
                f.edtpgto->setText(FormataNumero(f.pagamentos.saldo.toDouble(), 2));
            const char* letra = "D";
            switch (p.forma) {
            case Forma::Dinheiro: letra = "D"; break;
            case Forma::CartaoDebito: letra = "T"; break;
            case Forma::Pix: letra = "P"; break;
            case Forma::Crediario: letra = "C"; break;
            case Forma::Convenio: letra = "V"; break;
            }
            f.TeclaPgto(Qt::Key(letra[0]), QString::fromLatin1(letra));
        }
    }

    // The dialogs of a finishing, answered as the sale's plan says.
    DialogResponder respostasDaVenda(const mes::Venda& v)
    {
        return [this, &v](DialogRequest& r) {
            if (responderAoPagamento(r))
                return;
            if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
                pagar(*f, v);
            } else if (auto* entrega = qobject_cast<Tfrmfimteleentrega*>(r.dialog.data())) {
                // Its address and fee as loaded, or the fee agreed typed.
                if (v.entrega == mes::Venda::Entrega::TaxaDigitada)
                    entrega->edtfrete->setText(dinheiro(v.frete));
                entrega->Confirmar();
            } else if (auto* enderecos = qobject_cast<Tfrmbuscaendereco*>(r.dialog.data())) {
                // The client's additional address (the only one registered).
                if (v.entrega == mes::Venda::Entrega::EnderecoAdicional)
                    enderecos->btselecionarClick();
                else
                    anotar(r);
            } else if (r.texts.value(0) == QLatin1String("Pagamento Realizado")) {
                if (r.dialog)
                    QTest::keyClick(r.dialog, Qt::Key_Return);
            } else if (r.name == QLatin1String("Tfrmbuscapgto")) {
                auto* grade = r.dialog->findChild<QTableView*>();
                for (int i = 1; i < v.plano; ++i)
                    QTest::keyClick(grade, Qt::Key_Down);
                QTest::keyClick(grade, Qt::Key_Return);
            } else if (r.name == QLatin1String("Tfrmcpfcupom")) {
                auto* cpf = r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf"));
                if (v.cpf)
                    cpf->setText(QString::fromLatin1(v.cpf));
                QTest::keyClick(cpf, Qt::Key_Return);
            } else {
                anotar(r);
            }
        };
    }

    // One sale of the scenario keyed and finished with F5; its figures go
    // into the books.
    void vender(const mes::Venda& v)
    {
        const int antes = dm().dbdados.SelectValue("select coalesce(max(numero),0) from cupom").toInt();
        // A delivery is rung in the delivery mode, for the client on the
        // phone.
        const bool entrega = v.entrega != mes::Venda::Entrega::Nenhuma;
        if (entrega) {
            janela_->Terminal_Tipo_de_Movimento = 3;
            EXPECT_TRUE(ClienteDaVenda(v.cliente)) << v.nome;
        } else if (v.cliente > 0) {
            escolherCliente(v.cliente);
        }
        {
            DialogResponderScope itens([this](DialogRequest& r) { anotar(r); });
            for (const mes::Linha& l : v.linhas)
                linha(l);
        }
        naGrade(v.linhas);
        finalizar(v, antes);
        if (entrega)
            janela_->Terminal_Tipo_de_Movimento = 0;
    }

    // The lines the cashier goes back to on the items grid: a discount
    // typed in the dialog of the line double-clicked, then the lines clicked
    // and deleted with "Apagar ítem", whose question must name the line. A
    // line `pelaTecla` is reached from the keyboard instead: the focus on the
    // grid, Up or Down from the line it highlights (the one last keyed or
    // last worked on) to that line, then Enter (the dialog) or Delete.
    void naGrade(const std::vector<mes::Linha>& linhas)
    {
        QTableView* grade = janela_->dbgridprod;
        auto centro = [grade](int k) { return grade->visualRect(grade->model()->index(k, 1)).center(); };
        // The line the grid highlights, as the cashier sees it: the one last
        // keyed, then the one last worked on.
        int destacada = grade->model()->rowCount() - 1;
        auto realcar = [grade, &destacada](int k) {
            grade->setFocus();
            for (; destacada > k; --destacada)
                QTest::keyClick(grade, Qt::Key_Up);
            for (; destacada < k; ++destacada)
                QTest::keyClick(grade, Qt::Key_Down);
        };
        for (size_t k = 0; k < linhas.size(); ++k) {
            if (linhas[k].descontoNoDialogo == 0)
                continue;
            DialogResponderScope d([this, &linhas, k](DialogRequest& r) {
                if (auto* e = qobject_cast<Tfrmedtitemvenda*>(r.dialog.data())) {
                    if (!e->descricao->text().startsWith(
                            QString::fromLatin1(mes::catalogo().at(linhas[k].produto).descricao)))
                        avisos_ << QStringLiteral("diálogo do item aberto em ") + e->descricao->text();
                    e->edtdesconto->setText(QString::number(linhas[k].descontoNoDialogo));
                    e->btsalvarClick();
                } else {
                    anotar(r);
                }
            });
            const int linha = static_cast<int>(k);
            if (linhas[k].pelaTecla) {
                realcar(linha);
                QTest::keyClick(grade, Qt::Key_Return);
                continue;
            }
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro(linha));
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centro(linha));
            QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, centro(linha));
            destacada = linha;
        }
        for (size_t k = linhas.size(); k-- > 0;) {
            if (!linhas[k].apagada)
                continue;
            const QString descricao = QString::fromLatin1(mes::catalogo().at(linhas[k].produto).descricao);
            DialogResponderScope d([this, &descricao](DialogRequest& r) {
                if (r.texts.value(0).startsWith(QStringLiteral("Deseja excluir o ítem da venda"))) {
                    if (!r.texts.join(u' ').contains(descricao))
                        avisos_ << QStringLiteral("exclusão sem o item: ") + r.texts.join(u' ');
                    confirmar(*r.dialog);
                } else {
                    anotar(r);
                }
            });
            if (linhas[k].pelaTecla) {
                realcar(static_cast<int>(k));
                QTest::keyClick(grade, Qt::Key_Delete);
                continue;
            }
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro(static_cast<int>(k)));
            janela_->edtref->setFocus();
            janela_->findChild<QAbstractButton*>(QStringLiteral("btapagaitem"))->click();
        }
    }

    // What the card program was asked from the `desde`-th payment request
    // on.
    std::vector<Centavos> pedidosAoCartao(size_t desde) const
    {
        std::vector<Centavos> r;
        const std::vector<std::string> corpos = agente_.corpos("/Client/request");
        for (size_t k = desde; k < corpos.size(); ++k) {
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(corpos[k])).object();
            if (o.value(QStringLiteral("command")).toString() == QLatin1String("payment"))
                r.push_back(centavos(o.value(QStringLiteral("value")).toVariant().toDouble()));
        }
        return r;
    }
    // F5 on the lines the sale holds, answered as the scenario's sale says.
    void finalizar(const mes::Venda& v, int antes)
    {
        const size_t pedidos = agente_.corpos("/Client/request").size();
        {
            DialogResponderScope respostas(respostasDaVenda(v));
            janela_->edtrefKeyDown(Qt::Key_F5);
        }
        const int numero = ultimaVenda();
        if (numero <= antes) {
            // Told among the differences; the sale given up (F12) so that
            // the month goes on.
            naoGravadas_ << QStringLiteral("venda \"%1\": não gravada (%2)")
                                .arg(QString::fromUtf8(v.nome), avisos_.join(QStringLiteral(" | ")));
            avisos_.clear();
            DialogResponderScope sim([](DialogRequest& r) {
                if (r.dialog)
                    confirmar(*r.dialog);
            });
            janela_->edtrefKeyDown(Qt::Key_F12);
            return;
        }
        ASSERT_EQ(avisos_, QStringList()) << v.nome;
        lancar(v, numero);
        livros_.vendas.back().pedidosAoCartao = pedidosAoCartao(pedidos);
    }
    int ultimaVenda() { return dm().dbdados.SelectValue("select coalesce(max(numero),0) from cupom").toInt(); }

    // The scenario's sale into the books.
    void lancar(const mes::Venda& v, int numero)
    {
        Livros::VendaFeita feita;
        feita.nome = QString::fromUtf8(v.nome);
        feita.figuras = mes::calcular(v);
        feita.numero = numero;
        feita.adiantamento = v.adiantamento;
        for (const auto& [produto, qtde] : feita.figuras.saidas)
            livros_.estoque[produto] -= qtde;
        for (const auto& [forma, valor] : feita.figuras.porForma) {
            // The advance was in the drawer since it was taken.
            livros_.gaveta[QString::fromLatin1(mes::nomeDaForma(forma))] +=
                valor - (forma == Forma::Dinheiro ? v.adiantamento : 0);
            if ((forma == Forma::Crediario || forma == Forma::Convenio) && v.cliente > 0)
                livros_.saldoCliente[v.cliente] += valor;
        }
        livros_.vendas.push_back(feita);
    }

    // A recorded sale undone: its number typed, "Cancelar venda", its
    // authorized note cancelled at once when offered.
    void desfazer(const QString& nome)
    {
        auto it = std::find_if(livros_.vendas.begin(), livros_.vendas.end(),
                               [&nome](const Livros::VendaFeita& f) { return f.nome == nome; });
        ASSERT_NE(it, livros_.vendas.end()) << nome.toStdString();
        teclar(QString::number(it->numero));
        DialogResponderScope sim([this](DialogRequest& r) {
            if (r.texts.value(1) == QStringLiteral("Cancelar a NFCe agora ?!")
                || r.texts.value(0).startsWith(QStringLiteral("Imprimir o comprovante"))
                || r.texts.value(0).startsWith(QStringLiteral("Confirma"))
                || r.texts.value(0).endsWith(QStringLiteral("?!"))) {
                if (r.dialog)
                    confirmar(*r.dialog);
            } else if (r.dialog) {
                // The note's answer and the voucher's preview (no report
                // printer here) are not questions.
                if (!r.texts.value(0).startsWith(QStringLiteral("NF cancelada"))
                    && !r.texts.value(0).startsWith(QStringLiteral("135"))
                    && !qobject_cast<ReportPreviewDialog*>(r.dialog.data()))
                    avisos_ << r.name + u':' + r.texts.value(0);
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btcancelamento"))->click();
        it->desfeita = true;
        for (const auto& [produto, qtde] : it->figuras.saidas)
            livros_.estoque[produto] += qtde;
        // The money the sale took goes back to the customer from the
        // drawer; an order's advance stays with the order.
        for (const auto& [forma, valor] : it->figuras.porForma)
            livros_.gaveta[QString::fromLatin1(mes::nomeDaForma(forma))] -=
                valor - (forma == Forma::Dinheiro ? it->adiantamento : 0);
    }

    // --- Tabs and orders -----------------------------------------------------

    // The lines keyed (an add-on's chooser left without one).
    void itens(const std::vector<mes::Linha>& linhas)
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        for (const mes::Linha& l : linhas)
            linha(l);
    }

    // The waiter keys the lines into the tab of a card, identified with
    // the waiter picked; the tab's record.
    int salvarComanda(int cartao, const std::vector<mes::Linha>& linhas)
    {
        janela_->Terminal_Tipo_de_Movimento = 7;
        itens(linhas);
        DialogResponderScope d([cartao](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidentificacomanda*>(r.dialog.data())) {
                QTest::keyClicks(id->edtcomanda, QString::number(cartao));
                id->btgarcom->click();
                QTest::keyClick(id->edtgarcom, Qt::Key_F2);
            } else if (auto* g = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                tblusuarios().Locate(QStringLiteral("usuario"), QString::fromLatin1(L::kUsuario));
                g->btokClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F5);
        janela_->Terminal_Tipo_de_Movimento = 0;
        return dm()
            .dbdados
            .SelectValue("select max(numero) from pre where tipo_movimento=2 and status=true and id1=?",
                         {CodigoInterno(PrefixoCodigoInterno::Comanda, cartao)})
            .toInt();
    }

    // The tabs utility: the products marked on the tab, then loaded into
    // the sale.
    void carregarParteDaComanda(int comanda, const std::vector<mes::Linha>& parte)
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* u = qobject_cast<Tfrmutilcomandas*>(r.dialog.data())) {
                ASSERT_TRUE(u->vistas().tblpre.Locate("numero", comanda));
                for (const mes::Linha& l : parte) {
                    const int item =
                        dm().dbdados
                            .SelectValue("select min(item) from pre1 where numero=? and codigo=?", {comanda, l.produto})
                            .toInt();
                    ASSERT_TRUE(u->vistas().tblpre1.Locate("item", item));
                    u->btmarcarClick();
                }
                u->btcarregarClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->findChild<QToolButton*>(QStringLiteral("btbuscacomanda"))->click();
    }

    // An order terminal saves a client's order, delivered tomorrow at
    // 19:00 to the client's own address (F3 on the delivery window) with
    // the fee typed; the order's record.
    int salvarPedido(const mes::Venda& v, const QString& nome)
    {
        janela_->Terminal_Tipo_de_Movimento = 11;
        EXPECT_TRUE(ClienteDaVenda(v.cliente));
        itens(v.linhas);
        DialogResponderScope d([&v, &nome](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidpedido*>(r.dialog.data())) {
                id->edtdata->setDate(Clock::today().addDays(1));
                id->edthora->setTime(QTime(19, 0));
                QTest::keyClick(id->edtendereco, Qt::Key_F3);
                id->edtfrete->setText(dinheiro(v.frete));
                id->btlancarClick();
            } else if (auto* ident = qobject_cast<Tfrmid*>(r.dialog.data())) {
                ident->edtid->setText(nome.section(u' ', 0, 0));
                ident->tecla(Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F5);
        janela_->Terminal_Tipo_de_Movimento = 0;
        return dm().dbdados.SelectValue("select max(numero) from pre where tipo_movimento=3").toInt();
    }

    // The orders utility: the advance taken in cash, then the order loaded.
    void carregarPedido(int pedido, Centavos adiantamento)
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* u = qobject_cast<Tfrmutilpedidos*>(r.dialog.data())) {
                ASSERT_TRUE(u->vistas().tblpre.Locate("numero", pedido));
                if (adiantamento > 0) {
                    DialogResponderScope a([adiantamento](DialogRequest& r2) {
                        if (auto* p = qobject_cast<Tfrmpagped*>(r2.dialog.data())) {
                            p->edtforma->setText(QStringLiteral("DINHEIRO"));
                            p->edtvalor->setText(dinheiro(adiantamento));
                            QTest::keyClick(p->edtvalor, Qt::Key_F3);
                        } else if (r2.dialog) {
                            QTest::keyClick(r2.dialog, Qt::Key_Escape);
                        }
                    });
                    u->btnovoadiantamentoClick();
                    livros_.gaveta["DINHEIRO"] += adiantamento;
                    livros_.adiantamentos += adiantamento;
                }
                u->DBGridpedidos->setFocus();
                QTest::keyClick(u->DBGridpedidos, Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->findChild<QToolButton*>(QStringLiteral("btbuscapedidos"))->click();
    }

    // The client's delivery addresses (the list the delivery's picker
    // shows), INS there and a new address typed with its fee.
    void registrarEnderecoAdicional(int cliente, Centavos taxa)
    {
        DialogResponderScope d([this, taxa](DialogRequest& r) {
            if (auto* lista = qobject_cast<Tfrmbuscaendereco*>(r.dialog.data())) {
                lista->btnovoClick();
                lista->reject();
            } else if (auto* e = qobject_cast<Tfrmendereco*>(r.dialog.data())) {
                const std::pair<QLineEdit*, const char*> campos[] = {
                    {e->edtid, "DEPOSITO"},      {e->edtendereco, "RUA DOS PINHEIROS"}, {e->edtnumero, "50"},
                    {e->edtbairro, "PINHEIROS"}, {e->edtcidade, "SAO PAULO"},           {e->edtuf, "SP"},
                    {e->edtcep, "05422-000"}};
                for (const auto& [campo, texto] : campos)
                    campo->setText(QString::fromLatin1(texto));
                e->edttaxa->setText(dinheiro(taxa));
                if (!e->btsalvaClick())
                    avisos_ << QStringLiteral("endereço adicional não salvo");
            } else {
                anotar(r);
            }
        });
        EscolherEnderecoEntrega(cliente);
    }

    // --- The purchases ------------------------------------------------------

    static std::string decimal(std::int64_t valor, int casas)
    {
        const std::int64_t escala = casas == 3 ? 1000 : 100;
        std::string frac = std::to_string(valor % escala);
        frac.insert(0, static_cast<size_t>(casas) - frac.size(), '0');
        return std::to_string(valor / escala) + "." + frac;
    }

    // The supplier's note as the supplier's system sends it: written from
    // the scenario's data, signed with a certificate of the supplier issued
    // by the test root, wrapped with its authorization.
    std::string notaDoFornecedor(const mes::NotaCompra& n)
    {
        const QDate hoje = Clock::today();
        std::string m =
            "infNFe.Versao=4\nIde.cUF=35\nIde.cNF=13572468\nIde.natOp=VENDA DE MERCADORIA\n"
            "Ide.modelo=55\nIde.serie=1\nIde.nNF="
            + std::to_string(n.numero) + "\nIde.dEmi=" + hoje.addDays(-1).toString(Qt::ISODate).toStdString()
            + "T09:00:00\nIde.tpNF=tnSaida\nIde.idDest=doInterna\nIde.cMunFG=3550308\n"
              "Ide.tpImp=tiRetrato\nIde.tpEmis=teNormal\nIde.tpAmb=taHomologacao\nIde.finNFe=fnNormal\n"
              "Ide.indFinal=cfNao\nIde.indPres=pcNao\nEmit.CNPJCPF="
            + std::string(n.fornecedorCnpj)
            + "\nEmit.xNome=Distribuidora Paulista de Alimentos Ltda\nEmit.EnderEmit.xLgr=Avenida das Nacoes\n"
              "Emit.EnderEmit.nro=1500\nEmit.EnderEmit.xBairro=Vila Industrial\nEmit.EnderEmit.cMun=3550308\n"
              "Emit.EnderEmit.xMun=Sao Paulo\nEmit.EnderEmit.UF=SP\nEmit.EnderEmit.CEP=3101000\n"
              "Emit.IE=110042490114\nEmit.CRT=crtRegimeNormal\n"
              "Dest.CNPJCPF=12345678000195\nDest.xNome=Mercadinho Demonstracao Ltda\nDest.EnderDest.xLgr=Rua "
              "Um\nDest.EnderDest.nro=100\nDest.EnderDest.xBairro=Centro\nDest.EnderDest.cMun=3550308\n"
              "Dest.EnderDest.xMun=Sao Paulo\nDest.EnderDest.UF=SP\nDest.indIEDest=inContribuinte\n"
              "Dest.IE=110042490114\n";
        Centavos vProd = 0, vDesc = 0;
        for (size_t k = 0; k < n.itens.size(); ++k) {
            const mes::ItemCompra& i = n.itens[k];
            const std::string d = "Det[" + std::to_string(k) + "].";
            const std::string barra = L::barra(i.produto).toStdString();
            const Centavos valor = mes::arredonda(i.unitario, i.qtde, 1000);
            vProd += valor;
            vDesc += i.desconto;
            m += d + "Prod.nItem=" + std::to_string(k + 1) + "\n" + d + "Prod.cProd=F" + std::to_string(i.produto)
                 + "\n" + d + "Prod.cEAN=" + barra + "\n" + d + "Prod.xProd=" + mes::catalogo().at(i.produto).descricao
                 + "\n" + d + "Prod.NCM=21069090\n" + d + "Prod.CFOP=5102\n" + d + "Prod.uCom=UN\n" + d
                 + "Prod.qCom=" + decimal(i.qtde, 3) + "\n" + d + "Prod.vUnCom=" + decimal(i.unitario, 2) + "\n" + d
                 + "Prod.vProd=" + decimal(valor, 2) + "\n" + d + "Prod.cEANTrib=" + barra + "\n" + d
                 + "Prod.uTrib=UN\n" + d + "Prod.qTrib=" + decimal(i.qtde, 3) + "\n" + d
                 + "Prod.vUnTrib=" + decimal(i.unitario, 2) + "\n" + d + "Prod.IndTot=itSomaTotalNFe\n"
                 + (i.desconto > 0 ? d + "Prod.vDesc=" + decimal(i.desconto, 2) + "\n" : std::string()) + d
                 + "Imposto.ICMS.orig=oeNacional\n" + d + "Imposto.ICMS.CST=cst41\n";
        }
        const Centavos vNF = vProd - vDesc;
        m += "Total.ICMSTot.vProd=" + decimal(vProd, 2) + "\nTotal.ICMSTot.vDesc=" + decimal(vDesc, 2)
             + "\nTotal.ICMSTot.vNF=" + decimal(vNF, 2)
             + "\nTransp.modFrete=mfContaEmitente\nCobr.Fat.nFat=" + std::to_string(n.numero)
             + "\nCobr.Fat.vOrig=" + decimal(vNF, 2) + "\nCobr.Fat.vLiq=" + decimal(vNF, 2) + "\n";
        const std::vector<Centavos> parcelas = mes::parcelas(vNF, n.parcelas);
        for (size_t k = 0; k < parcelas.size(); ++k) {
            const std::string d = "Cobr.Dup[" + std::to_string(k) + "].";
            m += d + "nDup=00" + std::to_string(k + 1) + "\n" + d
                 + "dVenc=" + hoje.addDays(qint64{30} * static_cast<qint64>(k + 1)).toString(Qt::ISODate).toStdString()
                 + "\n" + d + "vDup=" + decimal(parcelas[k], 2) + "\n";
        }
        m += "pag[0].tPag=fpBoletoBancario\npag[0].vPag=" + decimal(vNF, 2) + "\n";

        qvfiscal::TQvNFe assinador;
        assinador.Configuracoes().Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
        assinador.Configuracoes().Certificados().SetDadosPFX(
            ac_.issue([&n] {
                   // In force when the note was issued, the day before.
                   qvtest::CertificateOptions o =
                       qvtest::icpBrasilCompany("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA", n.fornecedorCnpj);
                   o.notBeforeSeconds = -30L * 86400;
                   return o;
               }())
                .pkcs12(""));
        assinador.Configuracoes().Certificados().SetSenha("");
        qvfiscal::NotaFiscal& nota = assinador.NotasFiscais().Add();
        nota.LerArqIni(m);
        nota.GerarXML();
        nota.Assinar();
        std::string xml = nota.XMLAssinado();
        if (xml.rfind("<?xml", 0) == 0)
            xml.erase(0, xml.find("?>") + 2);
        // The authority's protocol names the digest of the note it received.
        const std::size_t d = xml.find("<DigestValue>") + 13;
        const std::string digest = xml.substr(d, xml.find("</DigestValue>", d) - d);
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
               "versao=\"4.00\">"
               + xml + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"
               + nota.NumID() + "</chNFe><dhRecbto>" + hoje.addDays(-1).toString(Qt::ISODate).toStdString()
               + "T09:01:00-03:00</dhRecbto><nProt>135250000000001</nProt><digVal>" + digest
               + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    }

    // The supplier's note imported from its file (the purchases menu's
    // import), each item matched by its barcode; its number.
    int importarNota(const mes::NotaCompra& n)
    {
        const QString arquivo = ProgramFolder::file(QStringLiteral("nota_%1.xml").arg(n.numero));
        QFile f(arquivo);
        const std::string proc = notaDoFornecedor(n);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(proc.data(), static_cast<qint64>(proc.size()));
        f.close();
        DialogResponderScope respostas([this](DialogRequest& r) { anotar(r); });
        const ImportacaoCompra importada = ImportarCompraNFe(arquivo);
        return importada.resultado == ResultadoImportacao::Importada ? importada.numero : 0;
    }

    // Ctrl+B: an item typed on the express entry with the supplier and the
    // note's number, its shelf price kept.
    void compraExpressa(int fornecedor, int documento, const mes::ItemExpresso& i)
    {
        DialogResponderScope respostas([this, fornecedor, documento, &i](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcompraex*>(r.dialog.data())) {
                QTest::keyClicks(f->edtcodigo, QString::number(fornecedor));
                QTest::keyClick(f->edtcodigo, Qt::Key_Return);
                QTest::keyClicks(f->edtdocumento, QString::number(documento));
                QTest::keyClick(f->edtdocumento, Qt::Key_Return);
                QTest::keyClicks(f->edtproduto, L::barra(i.produto));
                QTest::keyClick(f->edtproduto, Qt::Key_Return);
                f->edtqtde->setText(FormataNumero(static_cast<double>(i.qtde) / 1000, 2));
                f->edtcusto->setText(dinheiro(i.custo));
                f->edtpreco->setText(dinheiro(mes::catalogo().at(i.produto).preco));
                QTest::keyClick(f->edtpreco, Qt::Key_Return); // posts the item
                QTest::keyClick(f->edtproduto, Qt::Key_Escape);
            } else {
                anotar(r);
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btcompra"))->click();
        livros_.estoque[i.produto] += i.qtde;
        livros_.comprado[i.produto] += i.qtde;
        livros_.compras.emplace_back(
            dm().dbdados.SelectValue("select max(numero) from compra where Compra_expressa=true").toInt(),
            mes::arredonda(i.custo, i.qtde, 1000));
    }

    // --- The month's end: the bills, the authority's outage -------------------

    // The payables of the utilities menu (key A), the due dates widened to
    // the installments': the title of the description and document picked,
    // F6, the form picked, the amount paid typed and ENTER.
    void pagarConta(const QString& descricao, const QString& documento, const QString& forma, Centavos pago)
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
                QTest::keyClicks(menu->btvolta, QStringLiteral("a"));
            } else if (auto* cp = qobject_cast<Tfrmcp*>(r.dialog.data())) {
                cp->edtdti->setText(FormataDataCurta(Clock::today().addDays(-60)));
                cp->edtdtfvenc->setText(FormataDataCurta(Clock::today().addDays(120)));
                cp->btfiltrarClick();
                const int numero =
                    dm().dbdados
                        .SelectValue("select numero from cp where descricao=? and documento=?", {descricao, documento})
                        .toInt();
                if (tblcp().Locate(QStringLiteral("numero"), numero))
                    QTest::keyClick(cp->dbgridcp, Qt::Key_F6);
                else
                    avisos_ << QStringLiteral("conta \"%1\" %2 fora da lista").arg(descricao, documento);
                QTest::keyClick(cp->dbgridcp, Qt::Key_Escape);
            } else if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                QTest::keyClick(b->edtforma, Qt::Key_Return);
                b->edtpgto->setText(dinheiro(pago));
                QTest::keyClick(b->edtpgto, Qt::Key_Return);
            } else if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
                TabelaFormas().Locate(QStringLiteral("descricao"), forma);
                f->btokClick();
            } else if (r.dialog) {
                avisos_ << r.name + u':' + r.texts.value(0);
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        janela_->findChild<QAbstractButton*>(QStringLiteral("btutil"))->click();
    }

    // Each bill the scenario paid: the title closed with the amount and form
    // paid, the shift's cash line and the expense of that amount under the
    // title's posting number.
    void conferirContasPagas(Conferencia& c)
    {
        Database& b = dm().dbdados;
        for (const ContaPaga& p : contasPagas_) {
            const QString quem = QStringLiteral("conta paga \"%1\" %2").arg(p.descricao, p.documento);
            const RowSet r = b.Select("select valor,coalesce(baixado,false),vlpgto,forma,movimentocaixa,turno_numero "
                                      "from cp where descricao=? and documento=?",
                                      {p.descricao, p.documento});
            if (r.rows.size() != 1) {
                c.verdade(quem, false, QStringLiteral("%1 títulos").arg(r.rows.size()));
                continue;
            }
            const Row& t = r.rows[0];
            c.igual(quem + QStringLiteral(": valor nominal"), p.nominal, centavos(t.value(0).toDouble()));
            c.verdade(quem + QStringLiteral(": quitada"), t.value(1).toBool());
            c.igual(quem + QStringLiteral(": pago"), p.pago, centavos(t.value(2).toDouble()));
            c.igual(quem + QStringLiteral(": desconto obtido"), p.nominal - p.pago,
                    centavos(t.value(0).toDouble()) - centavos(t.value(2).toDouble()));
            c.texto(quem + QStringLiteral(": forma"), p.forma, t.value(3).toString());
            c.igual(quem + QStringLiteral(": saída do caixa"), p.pago,
                    soma("select sum(valor_saida) from pdv1 where tipo_lancamento=7 and movimento=? and numero=?",
                         {t.value(4), p.turno}));
            c.igual(quem + QStringLiteral(": despesa"), p.pago,
                    soma("select sum(valor) from despesas where movimento=? and descricao=?",
                         {t.value(4), QStringLiteral("PGTO ") + p.descricao}));
        }
    }

    // The authority's answer to the next note sent: out of service.
    void autoridadeParalisada()
    {
        qvtest::FakeSefazStep parada;
        parada.cStat = 108;
        parada.xMotivo = "Servico Paralisado Momentaneamente (curto prazo)";
        sefaz_->script("NfeAutorizacao", parada);
    }

    // A sale's note as it stands: issued offline, sent, its key and vNF.
    struct NotaDaVenda {
        bool contingencia = false, transmitida = false;
        QString chave;
        Centavos vNF = -1;
    };
    NotaDaVenda notaDaVenda(int venda)
    {
        const RowSet r = dm().dbdados.Select(
            "select coalesce(NFCE_Emitida_em_Contingencia,false),coalesce(NFCe_Transmitida,false),NFCE_chave,"
            "arquivo_XML_Enviado,arquivo_XML_Antes_de_Enviar from nfce where NFCE_Numero_da_Venda=? order by numero",
            {venda});
        NotaDaVenda n;
        if (r.rows.empty())
            return n;
        const Row& x = r.rows.back();
        n.contingencia = x.value(0).toBool();
        n.transmitida = x.value(1).toBool();
        // Until it is authorized the note is the file stored before the
        // send, and its key only the one written in it.
        const QString xml = xmlDaNota(x.value(3).toString().isEmpty() ? x.value(4).toString() : x.value(3).toString());
        n.chave = x.value(2).toString();
        if (n.chave.isEmpty())
            n.chave = QRegularExpression(QStringLiteral("Id=\"NFe([0-9]{44})\"")).match(xml).captured(1);
        if (!xml.isEmpty())
            n.vNF = total(xml, "vNF");
        return n;
    }

    // A sale keyed on the window and paid in cash as the payment screen
    // leaves it, whose recording a child of this program does and dies in,
    // at `etapa`; then the program starts again, as after a power cut, and
    // settles it. What the books take is the scenario's: a recording that
    // died after its commit (`confirmada`) sold the goods, and the next start
    // must hold that sale once; one that died before sold nothing, and the
    // sale the start gives back to the screen is given up.
    void vendaMorta(Conferencia& c, const mes::Venda& v, const char* etapa, bool confirmada)
    {
        const int antes = ultimaVenda();
        {
            DialogResponderScope d([this](DialogRequest& r) { anotar(r); });
            for (const mes::Linha& l : v.linhas)
                linha(l);
        }
        const mes::FigurasVenda figuras = mes::calcular(v);
        TPgto p;
        p.ok = true;
        p.forma = QStringLiteral("DINHEIRO");
        p.valor = p.valor_bruto = p.liquido = Moeda(static_cast<double>(figuras.total) / 100);
        GravarLinhasPagamento({p}, Moeda(0));
        qvtest::PedidoAoFilho pedido{ProgramFolder::path(),
                                     pg_ ? pg_->params() : DatabaseParams{},
                                     {QString::fromLatin1(etapa), QString::number(turno_)}};
        const bool morto = qvtest::RodarFilho(
            kFilhoMorto, pedido, QStringLiteral("MesDeLojaFilho.DISABLED_GravaAteSerMorto"), *sefaz_, nullptr);
        c.verdade(QStringLiteral("venda \"%1\": gravação interrompida").arg(QString::fromUtf8(v.nome)), morto);

        // The next start, in the same shift.
        const std::map<QString, Centavos> gaveta = livros_.gaveta;
        encerrado_ = true;
        abrirDia(0);
        livros_.gaveta = gaveta;
        // The start issues the note of the sale it finishes and asks for the
        // consumer's identification; nobody is at the counter any more.
        avisos_.removeAll(QStringLiteral("Tfrmcpfcupom:Identificação do consumidor"));
        const int numero = ultimaVenda();
        const int naTela = dm().dblocal.SelectValue("select count(*) from vendanfce").toInt();
        const QString quem = QStringLiteral("venda \"%1\"").arg(QString::fromUtf8(v.nome));
        if (confirmada) {
            c.verdade(quem + QStringLiteral(": gravada uma vez depois da queda"), numero == antes + 1 && naTela == 0,
                      QStringLiteral("%1 vendas novas, %2 linhas na tela").arg(numero - antes).arg(naTela));
            lancar(v, antes + 1);
        } else {
            c.verdade(quem + QStringLiteral(": não gravada"), numero == antes,
                      QStringLiteral("%1 vendas novas").arg(numero - antes));
        }
        if (naTela > 0) {
            DialogResponderScope sim([](DialogRequest& r) {
                if (r.dialog)
                    confirmar(*r.dialog);
            });
            janela_->edtrefKeyDown(Qt::Key_F12);
        }
    }

    // Day 5 and the month's end (below the scenario's tables).
    void diaDasContasEDaQueda(Conferencia& c);
    void conferirFimDoMes(Conferencia& c);

    // --- The NF-e (model 55) -------------------------------------------------

    static QString taxa(std::int64_t centesimos) { return FormataNumero(static_cast<double>(centesimos) / 100, 2); }

    // The operation model of the first start, a document made from it and
    // typed in the editor: the items on the item form its INS opens (the
    // form computes them), the recipient, the payment in cash, transmitted.
    // The document's number.
    int emitirNFe(const NotaDoDia& n, QStringList& falas, const QString& referenciada = {})
    {
        const int modelo = dm().dbdados.SelectValue("select min(codigo) from operacao").toInt();
        const std::optional<int> numero = NovaNFeDaOperacao(modelo);
        if (!numero)
            return 0;
        size_t proximo = 0;
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmedtprod*>(r.dialog.data())) {
                const ItemDaNota& i = n.itens.at(proximo++);
                const mes::ItemNFe& t = i.item;
                f->edtref->setText(QString::number(t.produto));
                f->edtrefEnter();
                f->edtqtde->setText(quantidade(t.qtde));
                f->edtvalor->setText(dinheiro(t.unitario));
                f->edtdescontop->setText(QString::number(t.descontoPercentual));
                f->edtcfop->setText(QString::fromLatin1(i.cfop));
                f->edtcst->setText(QString::fromLatin1(i.cst));
                f->edtcstipi->setText(QString::fromLatin1(i.cstIpi));
                f->edtipi->setText(taxa(t.aliqIpi));
                // The own rate (the interstate one to another state, the
                // credit's under CSOSN 101) and the destination's.
                f->edticms_aliquota->setText(taxa(t.aliqCreditoSn > 0       ? t.aliqCreditoSn
                                                  : t.aliqInterestadual > 0 ? t.aliqInterestadual
                                                                            : t.aliqIcms));
                f->edticmsdestinatario->setText(taxa(t.aliqIcmsSt > 0 ? t.aliqIcmsSt : t.aliqInternaDestino));
                f->edtmva->setText(taxa(t.mva));
                f->edtfcp->setText(taxa(t.aliqFcpDestino));
                f->Calcular();
                if (!f->btsalvaprodClick())
                    falas << QStringLiteral("item %1 não salvo").arg(proximo);
                f->btvolta->click();
            } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
                // The recipient first, so that the items are computed for
                // whom they are sold to.
                const Destinatario& d = n.destinatario;
                const std::pair<QLineEdit*, const char*> campos[] = {
                    {e->edtcnpj, d.documento},           {e->edtie, d.ie},        {e->edtnome, d.nome},
                    {e->edtendereco, "RUA DO COMERCIO"}, {e->edtnro, "200"},      {e->edtbairro, "CENTRO"},
                    {e->edtcidadecliente, d.cidade},     {e->edtufcliente, d.uf}, {e->edtcep, d.cep}};
                for (const auto& [campo, texto] : campos)
                    campo->setText(QString::fromUtf8(texto));
                e->cbconsumidor->setChecked(d.consumidor);
                if (n.devolucao) {
                    e->rgefeito->setItemIndex(1);
                    e->rgfinalidade->setItemIndex(1);
                }
                if (!e->btsalvanfClick())
                    falas << QStringLiteral("nota não salva");
                // The document returned, by its key.
                if (!referenciada.isEmpty()) {
                    e->pgnf->setCurrentWidget(e->TabSheet1);
                    e->btnovarefClick();
                    e->rgtipo->setItemIndex(3);
                    e->edtchave->setText(referenciada);
                    e->btsalvarefClick();
                }
                e->pgnf->setCurrentWidget(e->tbsprod);
                for (size_t k = 0; k < n.itens.size(); ++k)
                    QTest::keyClick(e->dbgridprod, Qt::Key_Insert);
                if (!e->btsalvanfClick())
                    falas << QStringLiteral("nota não salva com os itens");
                if (!n.devolucao) {
                    e->pgnf->setCurrentWidget(e->tbspgto);
                    QTest::keyClick(e->dbgriddup, Qt::Key_Insert);
                    e->edtforma->setText(QStringLiteral("DINHEIRO"));
                    e->edtdup->setText(QStringLiteral("001"));
                    e->btsalvadupClick();
                }
                e->bttransmitirClick();
            } else {
                falas << r.name + u':' + r.texts.join(u'|');
                if (r.dialog)
                    confirmar(*r.dialog);
            }
        });
        AbrirEditorNFe(*numero, 0);
        return *numero;
    }

    // The NF-e manager on a document's row, an operation done there, its
    // questions answered yes.
    void noGerenciador(int numero, const std::function<void(Tfrmgerenciador&)>& acao, const DialogResponder& tela)
    {
        Tfrmgerenciador g;
        g.FormActivate();
        if (!g.tblnfe().Locate(QStringLiteral("numero"), numero))
            return;
        DialogResponderScope d([&tela](DialogRequest& r) {
            if (r.name.startsWith(QStringLiteral("Tfrmalerta"))) {
                if (r.dialog)
                    confirmar(*r.dialog);
            } else {
                tela(r);
            }
        });
        acao(g);
    }

    // Every figure of a note's totals against the scenario's calculator.
    void conferirNFe(Conferencia& c, const NotaDoDia& n, int numero, const QStringList& falas)
    {
        const QString quem = QStringLiteral("NF-e \"%1\"").arg(QString::fromUtf8(n.nome));
        const RowSet r =
            dm().dbdados.Select("select coalesce(enviada,false),Arquivo_XML_Enviado from nfe where numero=?", {numero});
        const bool autorizada = !r.rows.empty() && r.rows[0].value(0).toBool();
        c.verdade(quem + QStringLiteral(": autorizada"), autorizada, falas.join(QStringLiteral(" | ")));
        if (!autorizada)
            return;
        const QString xml = LeTextoServidor(PastaXMLNFe(), r.rows[0].value(1).toString());
        std::vector<mes::ItemNFe> itens;
        for (const ItemDaNota& i : n.itens)
            itens.push_back(i.item);
        const mes::TotaisNFe t = mes::totais(itens);
        const std::pair<const char*, Centavos> figuras[] = {
            {"vProd", t.vProd}, {"vDesc", t.vDesc},           {"vBC", t.vBC},
            {"vICMS", t.vICMS}, {"vBCST", t.vBCST},           {"vST", t.vST},
            {"vIPI", t.vIPI},   {"vFCPUFDest", t.vFCPUFDest}, {"vICMSUFDest", t.vICMSUFDest},
            {"vNF", t.vNF}};
        for (const auto& [nome, valor] : figuras)
            c.igual(quem + QStringLiteral(": ") + QLatin1String(nome), valor, total(xml, nome));
        // The Simples credit is told on each item.
        Centavos credito = 0;
        const QRegularExpression re(QStringLiteral("<vCredICMSSN>([0-9.]+)</vCredICMSSN>"));
        for (auto m = re.globalMatch(xml); m.hasNext();)
            credito += centavos(m.next().captured(1).toDouble());
        c.igual(quem + QStringLiteral(": vCredICMSSN"), t.vCredICMSSN, credito);
        conferirItensDaNFe(c, quem, n, xml);
    }

    // Each item of the note (its `det`, in the order typed) against the
    // scenario's own computation of that item: what was sold, the CFOP by
    // where the buyer is (5 in the shop's state, 6 to another), the ICMS
    // group, the IPI and the difference of rates of another state.
    static void conferirItensDaNFe(Conferencia& c, const QString& quem, const NotaDoDia& n, const QString& xml)
    {
        QStringList dets = xml.split(QStringLiteral("<det nItem=")).mid(1);
        for (QString& det : dets)
            det = det.section(QStringLiteral("</det>"), 0, 0);
        c.verdade(quem + QStringLiteral(": itens"), dets.size() == static_cast<int>(n.itens.size()),
                  QStringLiteral("esperado %1, obtido %2").arg(n.itens.size()).arg(dets.size()));
        const QString ufDaLoja = QStringLiteral("SP"); // the demonstration shop's
        for (int k = 0; k < std::min<int>(dets.size(), n.itens.size()); ++k) {
            const ItemDaNota& i = n.itens[k];
            const mes::ImpostosItem e = mes::impostos(i.item);
            const QString item = quem + QStringLiteral(", item %1: ").arg(k + 1);
            const QString& det = dets[k];
            const QString icms = grupo(det, "ICMS"), ipi = grupo(det, "IPI"), difal = grupo(det, "ICMSUFDest");
            c.texto(item + QStringLiteral("cProd"), QString::number(i.item.produto), campo(det, "cProd"));
            c.texto(item + QStringLiteral("CFOP"),
                    (QString::fromLatin1(n.destinatario.uf) == ufDaLoja ? QStringLiteral("5") : QStringLiteral("6"))
                        + QString::fromLatin1(i.cfop),
                    campo(det, "CFOP"));
            c.quantidade(item + QStringLiteral("qCom"), i.item.qtde, milesimos(campo(det, "qCom").toDouble()));
            c.texto(item + QStringLiteral("CST/CSOSN"), QString::fromLatin1(i.cst),
                    campo(icms, "CST").isEmpty() ? campo(icms, "CSOSN") : campo(icms, "CST"));
            c.igual(item + QStringLiteral("pICMS"), i.item.aliqIcms, centavos(campo(icms, "pICMS").toDouble()));
            struct Figura {
                const char* nome;
                Centavos esperado;
                const QString& onde; // the part of the item it is written in
            };
            const Figura figuras[] = {{"vProd", e.bruto, det},
                                      {"vDesc", e.desconto, det},
                                      {"vBC", e.bcIcms, icms},
                                      {"vICMS", e.icms, icms},
                                      {"vBCST", e.bcSt, icms},
                                      {"vICMSST", e.icmsSt, icms},
                                      {"vCredICMSSN", e.creditoSn, icms},
                                      {"vIPI", e.ipi, ipi},
                                      {"vBCUFDest", e.bcDestino, difal},
                                      {"vFCPUFDest", e.fcpDestino, difal},
                                      {"vICMSUFDest", e.icmsDestino, difal},
                                      {"vICMSUFRemet", e.icmsRemetente, difal}};
            for (const Figura& f : figuras)
                c.igual(item + QLatin1String(f.nome), f.esperado, centavos(campo(f.onde, f.nome).toDouble()));
        }
    }
    // The inside of the first `<tag>` group of `xml` (empty when none).
    static QString grupo(const QString& xml, const char* tag)
    {
        const QRegularExpression re(QStringLiteral("<%1>(.*)</%1>").arg(QLatin1String(tag)),
                                    QRegularExpression::DotMatchesEverythingOption);
        return re.match(xml).captured(1);
    }
    // The text of the first `<nome>` field of `xml` (empty when none).
    static QString campo(const QString& xml, const char* nome)
    {
        return QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(nome))).match(xml).captured(1);
    }

    // --- The reconciliation -------------------------------------------------

    static QString xmlDaNota(const QString& arquivo)
    {
        return LeTextoServidor(PastaDados() + QStringLiteral("\\xml\\nfce"), arquivo);
    }
    // A figure of the note's totals.
    static Centavos total(const QString& xml, const char* nome)
    {
        const QString totais = xml.section(QStringLiteral("<total>"), 1).section(QStringLiteral("</total>"), 0, 0);
        const QRegularExpression re(QStringLiteral("<%1>([0-9.]+)</%1>").arg(QLatin1String(nome)));
        return centavos(re.match(totais).captured(1).toDouble());
    }

    // Every sale of the books against what the program recorded and sent.
    void conferirVendas(Conferencia& c)
    {
        Database& b = dm().dbdados;
        for (const Livros::VendaFeita& v : livros_.vendas) {
            const QString quem = QStringLiteral("venda \"%1\" (%2)").arg(v.nome).arg(v.numero);
            const RowSet r = b.Select(
                "select produtos,desconto,total,arredondamento,coalesce(venda_estornada,false),coalesce(vl_frete,0),"
                "coalesce(encargos,0) from cupom where numero=?",
                {v.numero});
            if (r.rows.empty()) {
                c.verdade(quem + QStringLiteral(" gravada"), v.desfeita);
                continue;
            }
            const Row& x = r.rows[0];
            c.igual(quem + QStringLiteral(": produtos"), v.figuras.produtos, centavos(x.value(0).toDouble()));
            c.igual(quem + QStringLiteral(": descontos"), v.figuras.descontos, centavos(x.value(1).toDouble()));
            c.igual(quem + QStringLiteral(": total"), v.figuras.total, centavos(x.value(2).toDouble()));
            c.igual(quem + QStringLiteral(": taxa de entrega"), v.figuras.frete, centavos(x.value(5).toDouble()));
            c.igual(quem + QStringLiteral(": arredondamento"), 0, centavos(x.value(3).toDouble()));
            c.igual(quem + QStringLiteral(": acréscimos"), v.figuras.acrescimos, centavos(x.value(6).toDouble()));
            // The card program was asked what each card line pays.
            QStringList cartao;
            for (const auto& [forma, valor] : v.figuras.linhasPagas)
                if (forma == Forma::CartaoDebito)
                    cartao << QString::fromStdString(mes::reais(valor));
            QStringList pedidos;
            for (const Centavos p : v.pedidosAoCartao)
                pedidos << QString::fromStdString(mes::reais(p));
            c.texto(quem + QStringLiteral(": pedido ao cartão"), cartao.join(u' '), pedidos.join(u' '));
            c.verdade(quem + QStringLiteral(": estornada"), x.value(4).toBool() == v.desfeita);
            for (const auto& [forma, valor] : v.figuras.porForma)
                c.igual(quem + QStringLiteral(": pago em ") + QString::fromLatin1(mes::nomeDaForma(forma)), valor,
                        soma("select sum(valor) from cupom2 where numero=? and forma=?",
                             {v.numero, QString::fromLatin1(mes::nomeDaForma(forma))}));
            c.igual(quem + QStringLiteral(": pago"), v.figuras.total,
                    soma("select sum(valor) from cupom2 where numero=?", {v.numero}));
            if (!v.comNota)
                continue;
            const RowSet n = b.Select("select arquivo_XML_Enviado,coalesce(nfce_cancelada,false),NFCe_Transmitida "
                                      "from nfce where NFCE_Numero_da_Venda=? order by numero",
                                      {v.numero});
            if (n.rows.empty()) {
                c.verdade(quem + QStringLiteral(": NFC-e"), false, QStringLiteral("sem nota"));
                continue;
            }
            const Row& nota = n.rows.back();
            c.verdade(quem + QStringLiteral(": NFC-e autorizada"), nota.value(2).toBool());
            c.verdade(quem + QStringLiteral(": NFC-e cancelada"), nota.value(1).toBool() == v.desfeita);
            const QString xml = xmlDaNota(nota.value(0).toString());
            c.igual(quem + QStringLiteral(": vNF"), v.figuras.total, total(xml, "vNF"));
            c.igual(quem + QStringLiteral(": vProd"), v.figuras.produtos, total(xml, "vProd"));
            c.igual(quem + QStringLiteral(": vDesc"), v.figuras.descontos, total(xml, "vDesc"));
            c.igual(quem + QStringLiteral(": vTotTrib"), v.figuras.tributosAprox, total(xml, "vTotTrib"));
            c.igual(quem + QStringLiteral(": vOutro"), v.figuras.acrescimos, total(xml, "vOutro"));
            // Each payment line as handed over or charged, and the change.
            QStringList esperados, obtidos;
            // (The store's credit, "05", the store credit's one line per
            // installment and the client's account, is left to the sum.)
            for (const auto& [forma, valor] : v.figuras.linhasPagas)
                if (forma != Forma::Crediario && forma != Forma::Convenio)
                    esperados << QString::fromStdString(mes::reais(valor));
            Centavos pagos = 0;
            const QRegularExpression detPag(QStringLiteral(
                "<detPag>(?:(?!</detPag>).)*<tPag>([0-9]+)</tPag>(?:(?!</detPag>).)*<vPag>([0-9.]+)</vPag>"));
            for (auto m = detPag.globalMatch(xml); m.hasNext();) {
                const auto linha = m.next();
                const Centavos vPag = centavos(linha.captured(2).toDouble());
                pagos += vPag;
                if (linha.captured(1) != QLatin1String("05"))
                    obtidos << QString::fromStdString(mes::reais(vPag));
            }
            c.igual(quem + QStringLiteral(": vPag − vTroco"), v.figuras.total,
                    pagos - centavos(campo(xml, "vTroco").toDouble()));
            esperados.sort();
            obtidos.sort();
            c.texto(quem + QStringLiteral(": vPag"), esperados.join(u' '), obtidos.join(u' '));
            c.igual(quem + QStringLiteral(": vTroco"), v.figuras.troco, centavos(campo(xml, "vTroco").toDouble()));
        }
    }

    // Each purchase's value and each open payable, by its description
    // and installment.
    void conferirCompras(Conferencia& c)
    {
        for (const auto& [numero, valor] : livros_.compras)
            c.igual(QStringLiteral("compra %1: valor").arg(numero), valor,
                    soma("select ICMS_VlNF from compra where numero=?", {numero}));
        Centavos aberto = 0;
        for (const Livros::Pagavel& p : livros_.pagaveis) {
            aberto += p.valor;
            c.igual(
                QStringLiteral("conta a pagar \"%1\" %2").arg(p.descricao, p.documento), p.valor,
                soma("select sum(valor) from cp where descricao=? and documento=? and coalesce(baixado,false)=false",
                     {p.descricao, p.documento}));
        }
        c.igual(QStringLiteral("contas a pagar em aberto"), aberto,
                soma("select coalesce(sum(valor),0) from cp where coalesce(baixado,false)=false"));
    }

    void conferirEstoque(Conferencia& c)
    {
        for (const auto& [codigo, qtde] : livros_.estoque)
            c.quantidade(
                QStringLiteral("estoque do produto %1").arg(codigo), qtde,
                milesimos(dm().dbdados.SelectValue("select qtde from produtos where codigo=?", {codigo}).toDouble()));
    }

    void conferirClientes(Conferencia& c)
    {
        for (const auto& [cliente, saldo] : livros_.saldoCliente)
            c.igual(QStringLiteral("saldo do cliente %1").arg(cliente), saldo,
                    soma("select coalesce(sum(coalesce(debito,0)-coalesce(credito,0)),0) from ficha where codigo=? "
                         "and coalesce(baixado,false)=false",
                         {cliente}));
    }

    // --- Pre-sales, tables, deliveries and a client's account ---------------

    // The day of the second workstation, the tables and the deliveries; the
    // day of JOSE's account. Their scenarios are below the class.
    void diaDaPreVendaEDasMesas(Conferencia& c);
    void diaDaContaDoCliente(Conferencia& c);

    // The pre-sale counter (another workstation of the shop, named
    // `estacao`, in the pre-sale mode) keys the lines and saves them with
    // F5 on the pre-sale card `cartao`, identified by the operator; the
    // pre-sale's record.
    int salvarPreVenda(const QString& estacao, int cartao, const std::vector<mes::Linha>& linhas)
    {
        const ComputerNameOverride outra{estacao};
        janela_->Terminal_Tipo_de_Movimento = 6;
        const int pre = salvarNoCartao(cartao, linhas);
        janela_->Terminal_Tipo_de_Movimento = 0;
        return pre;
    }
    // On PostgreSQL the pre-sale counter is a program of its own, another
    // workstation of the shop: a child of this test program, which makes
    // its program folder by its first start, is set on the shop's database
    // and file server, keys the pre-sale as `estacao` and saves it on the
    // card, then ends.
    int salvarPreVendaEmOutroPrograma(const QString& estacao, int cartao)
    {
        const qvtest::PedidoAoFilho pedido{ProgramFolder::path(),
                                           pg_->params(),
                                           {estacao, QString::number(cartao), QString::number(arquivos_->port()),
                                            QString::fromStdString(kPastaServidor)}};
        const bool morto = qvtest::RodarFilho(
            kEstacao2, pedido, QStringLiteral("EstacaoDaLoja.DISABLED_SalvaPreVendaNaEstacao2"), *sefaz_, nullptr);
        EXPECT_FALSE(morto) << "the second workstation's program crashed";
        return preVendaNoCartao(cartao);
    }
    // At a workstation in the pre-sale mode: the lines keyed and saved with
    // F5 on the pre-sale card `cartao`, identified by the operator; the
    // pre-sale's record.
    int salvarNoCartao(int cartao, const std::vector<mes::Linha>& linhas)
    {
        itens(linhas);
        const QString operador =
            dm().dbdados.SelectValue("select codigo from usuarios where usuario=?", {QString::fromLatin1(L::kUsuario)})
                .toString();
        DialogResponderScope d([this, cartao, &operador](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidpre*>(r.dialog.data())) {
                id->edtidpre->setText(QString::number(cartao));
                id->edtidpreExit();
                id->edtcodigo->setText(operador);
                id->edtcodigoEnter();
                id->btlancarClick();
            } else {
                anotar(r);
            }
        });
        janela_->edtrefKeyDown(Qt::Key_F5);
        return preVendaNoCartao(cartao);
    }
    // The open pre-sale of card `cartao`.
    static int preVendaNoCartao(int cartao)
    {
        return dm()
            .dbdados
            .SelectValue("select max(numero) from pre where tipo_movimento=1 and status=true and id1="
                         "(select codbarra from cartao_prevenda where numero=?)",
                         {cartao})
            .toInt();
    }

    // The tabs utility on a tab, its utilities menu (F11) and there the
    // key `opcao`, whose form `tela` fills and saves; every question yes.
    // The products of `marcar` are marked on the tab first.
    void utilitarioDaComanda(int comanda, const std::vector<int>& marcar, int opcao,
                             const std::function<void(QDialog&)>& tela)
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* u = qobject_cast<Tfrmutilcomandas*>(r.dialog.data())) {
                ASSERT_TRUE(u->vistas().tblpre.Locate("numero", comanda));
                for (const int produto : marcar) {
                    const int item =
                        dm().dbdados
                            .SelectValue("select min(item) from pre1 where numero=? and codigo=?", {comanda, produto})
                            .toInt();
                    ASSERT_TRUE(u->vistas().tblpre1.Locate("item", item));
                    u->btmarcarClick();
                }
                u->btutilitariosClick();
            } else if (auto* m = qobject_cast<Tfrmutilitarioscomanda*>(r.dialog.data())) {
                QTest::keyClick(m->btvoltar, Qt::Key(Qt::Key_0 + opcao));
            } else if (qobject_cast<Tfrmtrocamesacomanda*>(r.dialog.data())
                       || qobject_cast<Tfrmtransfconsumocomanda*>(r.dialog.data())) {
                tela(*r.dialog);
            } else if (r.dialog
                       && (r.texts.value(0).endsWith(u'?') || r.texts.value(0).endsWith(QStringLiteral("?!")))) {
                confirmar(*r.dialog);
            } else {
                anotar(r);
            }
        });
        janela_->findChild<QToolButton*>(QStringLiteral("btbuscacomanda"))->click();
    }

    // The tab's table changed on the utilities menu ("1").
    void trocarMesa(int comanda, int mesa)
    {
        utilitarioDaComanda(comanda, {}, 1, [mesa](QDialog& d) {
            auto& troca = static_cast<Tfrmtrocamesacomanda&>(d);
            troca.edtmesa->setText(QString::number(mesa));
            troca.btsalvarClick();
        });
    }

    // A title read at the counter by its document's barcode and settled on
    // the titles screen: `desconto` percent off, then the rest in cash, or
    // (`plano` > 0) re-installed on the store credit's plan of that order
    // in the picker. The receipt declined.
    void receberTitulo(const QString& documento, int desconto, int plano)
    {
        DialogResponderScope d([this, desconto, plano](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmfimcr*>(r.dialog.data())) {
                if (desconto > 0) {
                    f->edtpgto->setText(QString::number(desconto));
                    f->TeclaPgto(Qt::Key_Minus, QStringLiteral("-"));
                }
                f->edtpgto->setText(f->edtliquido->text());
                if (plano > 0)
                    f->TeclaPgto(Qt::Key_C, QStringLiteral("c"));
                else
                    f->TeclaPgto(Qt::Key_D, QStringLiteral("d"));
            } else if (r.name == QLatin1String("Tfrmbuscapgto")) {
                auto* grade = r.dialog->findChild<QTableView*>();
                for (int i = 1; i < plano; ++i)
                    QTest::keyClick(grade, Qt::Key_Down);
                QTest::keyClick(grade, Qt::Key_Return);
            } else if (r.texts.value(0).startsWith(QStringLiteral("Imprimir comprovante"))) {
                if (r.dialog)
                    QTest::keyClick(r.dialog, Qt::Key_Escape);
            } else {
                anotar(r);
            }
        });
        digitar(documento);
    }

    // The client's account screen: "F6 - Pagar" and there "F3 - Abater",
    // `valor` in cash lowering the account; the receipt declined.
    void abaterConta(int cliente, Centavos valor)
    {
        Tfrmconvenio conta;
        conta.cliente = QString::number(cliente);
        conta.SetTipoIndex(static_cast<int>(TipoConta::Tudo));
        conta.FormActivate();
        DialogResponderScope d([this, valor](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmpgtoconvenio*>(r.dialog.data())) {
                f->edtforma->setText(QStringLiteral("DINHEIRO"));
                f->edtvalor->setText(dinheiro(valor));
                f->btsuprimentoClick();
            } else if (r.texts.value(0).startsWith(QStringLiteral("Imprimir comprovante"))) {
                if (r.dialog)
                    QTest::keyClick(r.dialog, Qt::Key_Escape);
            } else {
                anotar(r);
            }
        });
        conta.btpagamento->click();
    }

    // The money of a recorded sale as the scenario has it: its total, its
    // fee and what was paid, read again (a screen that must not move them).
    void conferirDinheiroDaVenda(Conferencia& c, const QString& quando, const Livros::VendaFeita& v)
    {
        const QString quem = QStringLiteral("venda \"%1\" %2").arg(v.nome, quando);
        c.igual(quem + QStringLiteral(": total"), v.figuras.total,
                soma("select total from cupom where numero=?", {v.numero}));
        c.igual(quem + QStringLiteral(": taxa de entrega"), v.figuras.frete,
                soma("select coalesce(vl_frete,0) from cupom where numero=?", {v.numero}));
        c.igual(quem + QStringLiteral(": pago"), v.figuras.total,
                soma("select sum(valor) from cupom2 where numero=?", {v.numero}));
    }
    // The scenario's sale of that name as recorded (none when it was not).
    const Livros::VendaFeita* vendaFeita(const char* nome) const
    {
        const QString n = QString::fromUtf8(nome);
        const auto it = std::find_if(livros_.vendas.begin(), livros_.vendas.end(),
                                     [&n](const Livros::VendaFeita& f) { return f.nome == n; });
        return it == livros_.vendas.end() ? nullptr : &*it;
    }

    // --- Wiring of the stand-ins -------------------------------------------

    int turno_ = 0;
    bool encerrado_ = false; // the last shift's close ended the program
    QStringList naoGravadas_; // the scenario's sales the program did not record
    Livros livros_;
    std::vector<ContaPaga> contasPagas_;
};

// --- The days ----------------------------------------------------------------

using mes::Entrada;
using mes::Linha;
using mes::Venda;

// Day 1, the counter: barcodes, a search, weighed items from the scale and
// typed weights, quantities, a line's discount, the water's quantity price,
// the kit, a discount on the whole sale in percent (once over the water at
// its quantity price) and one in money, weighed lines whose values fall
// between cents (the customer pays each line in cents), cash with change,
// the debit card, PIX, cash and card together, the store credit and the
// agreement account of JOSE; a sale undone with its note cancelled; a
// withdrawal.
const std::vector<Venda>& diaDoBalcao()
{
    static const std::vector<Venda> dia = {
        {"arroz e feijão", {{L::kArroz}, {L::kFeijao, 3000}}, {{Forma::Dinheiro, 6000}}},
        {"hortifruti pesado",
         {{L::kBanana, 1235, Entrada::Balanca}, {L::kTomate, 845, Entrada::PesoDigitado}},
         {{Forma::Pix}}},
        {"suco buscado e feijão com desconto",
         {{13, 1000, Entrada::Busca, 0, "SUCO"}, {L::kFeijao, 1000, Entrada::Barra, 5}},
         {{Forma::CartaoDebito}}},
        {"água no atacado", {{L::kAgua, 7000}}, {{Forma::Dinheiro, 2000}}},
        {"cesta, 5 % no total", {{L::kCesta}, {9, 2000}}, {{Forma::Dinheiro, 8000}}, 0, 5},
        {"água no atacado e cesta, 5 % no total", {{L::kAgua, 7000}, {L::kCesta}}, {{Forma::Dinheiro, 8000}}, 0, 5},
        {"crediário do José", {{L::kArroz, 2000}}, {{Forma::Crediario}}, L::kClienteCrediario, 0, 0, 1},
        {"convênio do José", {{L::kCafe}, {3, 1000, Entrada::Codigo}}, {{Forma::Convenio}}, L::kClienteCrediario},
        {"pão e queijo, dinheiro e cartão",
         {{L::kPao, 612, Entrada::Balanca}, {L::kQueijo, 455, Entrada::Balanca}, {L::kAgua, 2000}},
         {{Forma::Dinheiro, 2000}, {Forma::CartaoDebito}}},
        {"limpeza com 1,00 de desconto", {{62}, {61, 2000}}, {{Forma::Dinheiro, 2000}}, 0, 0, 100, 0, "123.456.789-09"},
        // 27,90 at 10 %: 2,79 on the part the cash pays, never on the
        // change; due 30,69, 50,00 handed over, 19,31 back, the drawer +30,69.
        {"arroz com 10 % de acréscimo no dinheiro", {{L::kArroz}}, {{Forma::Dinheiro, 5000, 10}}},
        // 18,90 + 4,99 = 23,89: 20,00 of it on the card at 5 % (1,00), so the
        // card program is asked 21,00; the 3,89 left paid with 5,00 in cash,
        // 1,11 back; the sale and its note 24,89.
        {"café e açúcar com 5 % de acréscimo no cartão",
         {{L::kCafe}, {3}},
         {{Forma::CartaoDebito, 2000, 5}, {Forma::Dinheiro, 500}}},
        // Three weights each worth a fraction of a cent more than the line
        // charged: 0,600 × 5,99 = 3,594 → 3,59; 1,600 × 4,99 = 7,984 → 7,98;
        // 1,300 × 9,98 = 12,974 → 12,97. The sale is 24,54 (30,00 handed
        // over, 5,46 back); summed before rounding it would be 24,552 →
        // 24,55, a cent more than the rows the reports show.
        {"batata, cebola e maçã pesadas",
         {{23, 600, Entrada::PesoDigitado}, {24, 1600, Entrada::PesoDigitado}, {25, 1300, Entrada::PesoDigitado}},
         {{Forma::Dinheiro, 3000}}},
        {"a ser desfeita", {{64}, {L::kCafe}}, {{Forma::Dinheiro, 5000}}},
    };
    return dia;
}

// Day 2, the purchases: the distributor's note of rice and water imported
// from its XML, a coffee typed on the express entry under the same supplier
// and number (its own purchase, in stock at once), the note posted with its
// two installments becoming payables; the water sold that afternoon.
const mes::NotaCompra& notaDoDistribuidor()
{
    static const mes::NotaCompra n = {
        "11444777000161", 7301, {{L::kArroz, 10000, 1990, 990}, {L::kAgua, 24000, 110}}, 2};
    return n;
}
const mes::ItemExpresso& cafeExpresso()
{
    static const mes::ItemExpresso i = {L::kCafe, 2000, 1250};
    return i;
}
const std::vector<Venda>& diaDasCompras()
{
    static const std::vector<Venda> dia = {
        {"água da tarde", {{L::kAgua, 12000}, {L::kFeijao}}, {{Forma::Dinheiro, 5000}}},
        // Coffee, soft drink, water; the coffee double-clicked and 10 % off
        // in its dialog (18,90 − 1,89 = 17,01), the soft drink reached with
        // Down from the coffee and deleted with Delete: 17,01 + 2,50 = 19,51,
        // 20,00 handed over, 0,49 back.
        {"café com desconto no item e refrigerante apagado",
         {{L::kCafe, 1000, Entrada::Barra, 0, nullptr, 10},
          {L::kRefrigerante, 1000, Entrada::Barra, 0, nullptr, 0, true, true},
          {L::kAgua}},
         {{Forma::Dinheiro, 2000}}},
        // Soap powder and detergent; the soap reached with Up from the
        // detergent and Enter pressed: 10 % off the soap in its dialog
        // (14,90 − 1,49 = 13,41) + 2,89 = 16,30, 20,00 handed over, 3,70 back.
        {"sabão com desconto pelo Enter",
         {{62, 1000, Entrada::Barra, 0, nullptr, 10, false, true}, {61}},
         {{Forma::Dinheiro, 2000}}},
    };
    return dia;
}

// Day 3, the tabs and the orders: tab 88 (a hamburger, a soft drink and a
// water) paid in two parts, the hamburger first in cash, the rest by card
// when the card is read again; MARIA's order of a coffee and a soft drink
// with a delivery fee of 5,00 and an advance of 20,00 in cash, loaded the
// next day and delivered, the rest paid in cash.
const std::vector<Linha>& comanda88()
{
    static const std::vector<Linha> c = {{L::kLanche}, {L::kRefrigerante}, {L::kAgua}};
    return c;
}
const Venda& comandaParte1()
{
    static const Venda v = {"comanda 88, o lanche", {{L::kLanche}}, {{Forma::Dinheiro, 5000}}};
    return v;
}
const Venda& comandaParte2()
{
    static const Venda v = {"comanda 88, o resto", {{L::kRefrigerante}, {L::kAgua}}, {{Forma::CartaoDebito}}};
    return v;
}
const Venda& pedidoDaMaria()
{
    static const Venda v = {"pedido da Maria",
                            {{L::kCafe}, {L::kRefrigerante}},
                            {{Forma::Dinheiro}},
                            L::kClienteCpf,
                            0,
                            0,
                            0,
                            nullptr,
                            500,
                            2000};
    return v;
}

// JOSE's order of a rice with a fee of 6,00 and an advance of 10,00 in
// cash: 27,90 + 6,00 = 33,90, 23,90 left, paid with 50,00 (26,10 back). The
// sale undone with "Cancelar venda", its note cancelled: the drawer gives
// back the 23,90 it took and keeps the advance, the order owes 33,90 again.
// Charged again: the advance offered again and 23,90 in cash.
const Venda& pedidoDoJose()
{
    static const Venda v = {
        "pedido do José", {{L::kArroz}}, {{Forma::Dinheiro, 5000}}, L::kClienteCrediario, 0, 0, 0, nullptr, 600, 1000};
    return v;
}
const Venda& pedidoDoJoseDeNovo()
{
    static const Venda v = {"pedido do José cobrado de novo",
                            {{L::kArroz}},
                            {{Forma::Dinheiro}},
                            L::kClienteCrediario,
                            0,
                            0,
                            0,
                            nullptr,
                            600,
                            1000};
    return v;
}
// Deliveries rung at the counter for the bakery: two milks (10,38) with the
// fee agreed on the phone, 4,50, typed on the confirmation: 14,88, 20,00
// handed over, 5,12 back; then a grape juice (11,90) to the address it
// registered, whose fee is 8,00: 19,90 on the card.
inline constexpr Centavos kTaxaDoEnderecoAdicional = 8'00;
const Venda& entregaComTaxaDigitada()
{
    static const Venda v = {"entrega da padaria com a taxa digitada",
                            {{9, 2000}},
                            {{Forma::Dinheiro, 2000}},
                            L::kClienteEmpresa,
                            0,
                            0,
                            0,
                            nullptr,
                            450,
                            0,
                            Venda::Entrega::TaxaDigitada};
    return v;
}
const Venda& entregaNoEnderecoAdicional()
{
    static const Venda v = {"entrega da padaria no endereço adicional",
                            {{13}},
                            {{Forma::CartaoDebito}},
                            L::kClienteEmpresa,
                            0,
                            0,
                            0,
                            nullptr,
                            kTaxaDoEnderecoAdicional,
                            0,
                            Venda::Entrega::EnderecoAdicional};
    return v;
}

// Day 4, the NF-e (model 55): the shop, in the Simples, sells oil and sugar
// to a supermarket with the buyer's CSOSN 101 credit on the oil, and the
// note is cancelled; then, its accountant having moved it to the normal
// regime, coffee with IPI and substitution at 5 % off and rice to the same
// supermarket, with a correction letter; toilet paper to a consumer in Rio
// de Janeiro, with the difference of rates and the poverty fund due there;
// and the next number voided.
const Destinatario kSupermercado = {
    "11.444.777/0001-61", "110.042.490.114", "SUPERMERCADO BOM PRECO LTDA", "SAO PAULO", "SP", "01002-000", false};
const NotaDoDia& notaSimples()
{
    static const NotaDoDia n = {"do Simples ao supermercado",
                                kSupermercado,
                                {{{.produto = 5, .qtde = 20000, .unitario = 749, .aliqCreditoSn = 256}, "101", "102"},
                                 {{.produto = 3, .qtde = 10000, .unitario = 499}, "102", "102"}}};
    return n;
}
// By hand: coffee 10 × 18,90 = 189,00, 9,45 off, 179,55 at 18 % = 32,32; IPI
// on the value less the discount 179,55 × 10 % = 17,96 (17,955); ST base
// (179,55 + 17,96) × 1,40 = 276,51, at 18 % 49,77 less 32,32 = 17,45; rice
// 111,60 at 18 % = 20,09; vNF 300,60 − 9,45 + 17,45 + 17,96 = 326,56.
const NotaDoDia& notaComSubstituicao()
{
    static const NotaDoDia n = {
        "com ST e desconto ao supermercado",
        kSupermercado,
        {{{.produto = L::kCafe,
           .qtde = 10000,
           .unitario = 1890,
           .descontoPercentual = 5,
           .aliqIcms = 1800,
           .aliqIpi = 1000,
           .mva = 4000,
           .aliqIcmsSt = 1800},
          "10",
          "403",
          "50"},
         {{.produto = L::kArroz, .qtde = 4000, .unitario = 2790, .aliqIcms = 1800}, "00", "102"}}};
    return n;
}
// By hand: 25 × 19,90 = 497,50, IPI 5 % 24,88, in the base as a final
// consumer buys: 522,38; at 12 % 62,69; the difference 522,38 × 8 % = 41,79
// and the fund 2 % = 10,45 due in Rio; vNF 522,38.
const NotaDoDia& notaDifal()
{
    static const NotaDoDia n = {"à consumidora do Rio",
                                {"123.456.789-09", "", "ANA SOUZA", "RIO DE JANEIRO", "RJ", "20040-002", true},
                                {{{.produto = 64,
                                   .qtde = 25000,
                                   .unitario = 1990,
                                   .aliqIcms = 1200,
                                   .aliqIpi = 500,
                                   .aliqInternaDestino = 2000,
                                   .aliqFcpDestino = 200,
                                   .aliqInterestadual = 1200,
                                   .consumidorFinal = true},
                                  "00",
                                  "102",
                                  "50"}}};
    return n;
}

// A consumer brings back one of day 1's grape juices (11,90): the shop's
// entry note of a return of sale inside the state, CFOP 1202, its ICMS at
// 18 % as the sale's was.
const NotaDoDia& notaDevolucao()
{
    static const NotaDoDia n = {"devolução de um suco",
                                {"529.982.247-25", "", "CARLOS PEREIRA", "SAO PAULO", "SP", "01000-000", true},
                                {{{.produto = 13, .qtde = 1000, .unitario = 1190, .aliqIcms = 1800}, "00", "1202"}},
                                true};
    return n;
}

// --- Pre-sales, tables, deliveries and a client's account ----------------------

// The day of the second workstation, the tables and the deliveries: a
// pre-sale keyed at the pre-sale counter (workstation 2) on card 3 and
// charged at the counter in cash; tab 31 (a hamburger, a soft drink and two
// waters) put on table 3 and moved to table 7, its soft drink then moved to
// tab 32 opened on table 9, each tab paid at what is left on it; MARIA's
// order of day 3 taken through its delivery stages on the panel.
inline constexpr int kCartaoPreVenda = 3;
const Venda& preVendaDaEstacao2()
{
    static const Venda v = {
        "pré-venda da estação 2", {{L::kArroz}, {L::kFeijao, 2000}, {L::kCafe}}, {{Forma::Dinheiro, 7000}}};
    return v;
}
const std::vector<Linha>& comanda31()
{
    static const std::vector<Linha> c = {{L::kLanche}, {L::kRefrigerante}, {L::kAgua, 2000}};
    return c;
}
const Venda& comanda31NaMesa7()
{
    static const Venda v = {"comanda 31 na mesa 7", {{L::kLanche}, {L::kAgua, 2000}}, {{Forma::Dinheiro, 3000}}};
    return v;
}
const Venda& comanda32NaMesa9()
{
    static const Venda v = {"comanda 32 na mesa 9", {{L::kRefrigerante}}, {{Forma::CartaoDebito}}};
    return v;
}
// The demonstration shop's delivery stages, in their order.
const std::vector<QString>& etapasDaEntrega()
{
    static const std::vector<QString> e = {QStringLiteral("RECEBIDO"), QStringLiteral("EM PREPARO"),
                                           QStringLiteral("SAIU PARA ENTREGA"), QStringLiteral("ENTREGUE")};
    return e;
}

// The day of JOSE's account: beans on his store credit (30/60/90), 10,00
// paid on his account, the first installment of day 1's store credit
// settled with 10 % off in cash, the second re-installed on 30/60/90.
const Venda& feijaoNoCrediarioDoJose()
{
    static const Venda v = {
        "feijão no crediário do José", {{L::kFeijao, 2000}}, {{Forma::Crediario}}, L::kClienteCrediario, 0, 0, 1};
    return v;
}
inline constexpr Centavos kAbatimentoDoJose = 10'00;
inline constexpr int kDescontoNoTitulo = 10; // percent

void MesDeLoja::diaDaPreVendaEDasMesas(Conferencia& c)
{
    abrirDia(100'00);
    Database& b = dm().dbdados;
    auto ninguem = [](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    };

    // The pre-sale: saved at workstation 2, charged at the counter.
    const Venda& pv = preVendaDaEstacao2();
    const QString estacao = QStringLiteral("ESTACAO02");
    // One machine's file on SQLite: the second workstation is the window
    // under its name.
    const int pre = pg_ ? salvarPreVendaEmOutroPrograma(estacao, kCartaoPreVenda)
                        : salvarPreVenda(estacao, kCartaoPreVenda, pv.linhas);
    ASSERT_GT(pre, 0) << avisos_.join(u'\n').toStdString();
    c.igual(QStringLiteral("pré-venda da estação 2: a pagar"), mes::calcular(pv).total,
            soma("select liquido from pre where numero=?", {pre}));
    c.texto(QStringLiteral("pré-venda da estação 2: estação"), estacao,
            b.SelectValue("select terminal from pre where numero=?", {pre}).toString());
    {
        DialogResponderScope d(ninguem);
        digitar(b.SelectValue("select codbarra from cartao_prevenda where numero=?", {kCartaoPreVenda}).toString());
    }
    ASSERT_NO_FATAL_FAILURE(finalizar(pv, ultimaVenda()));
    c.verdade(QStringLiteral("pré-venda da estação 2 fechada"),
              b.SelectValue("select count(*) from pre where numero=? and status=false", {pre}).toInt() == 1);
    c.verdade(QStringLiteral("cartão de pré-venda %1 livre").arg(kCartaoPreVenda),
              !b.SelectValue("select coalesce(aberto,false) from cartao_prevenda where numero=?", {kCartaoPreVenda})
                   .toBool());
    if (const Livros::VendaFeita* v = vendaFeita(pv.nome))
        c.texto(QStringLiteral("pré-venda da estação 2: cobrada no caixa"), NomeDoComputador(),
                b.SelectValue("select terminal from cupom where numero=?", {v->numero}).toString());

    // Tab 31 put on table 3, then moved to table 7: its items and total go
    // along.
    const int c31 = salvarComanda(31, comanda31());
    ASSERT_GT(c31, 0) << avisos_.join(u'\n').toStdString();
    const Venda toda = {"comanda 31", comanda31(), {}};
    for (const int mesa : {3, 7}) {
        trocarMesa(c31, mesa);
        const QString quem = QStringLiteral("comanda 31 na mesa %1").arg(mesa);
        c.texto(quem + QStringLiteral(": mesa"), QString::number(mesa),
                b.SelectValue("select id3 from pre where numero=?", {c31}).toString());
        c.igual(quem + QStringLiteral(": a pagar"), mes::calcular(toda).total,
                soma("select liquido from pre where numero=?", {c31}));
    }
    // Its soft drink marked and moved to tab 32, opened on table 9.
    utilitarioDaComanda(c31, {L::kRefrigerante}, 3, [](QDialog& d) {
        auto& t = static_cast<Tfrmtransfconsumocomanda&>(d);
        t.edtcomanda->setText(QStringLiteral("32"));
        t.CarregarComandaDestino();
        t.edtmesa->setText(QStringLiteral("9"));
        t.btsalvarClick();
    });
    const int c32 =
        b.SelectValue("select max(numero) from pre where tipo_movimento=2 and status=true and id2='32'").toInt();
    c.verdade(QStringLiteral("comanda 32 aberta"), c32 > 0);
    c.texto(QStringLiteral("comanda 32: mesa"), QStringLiteral("9"),
            b.SelectValue("select id3 from pre where numero=?", {c32}).toString());
    c.igual(QStringLiteral("comanda 31 sem o refrigerante: a pagar"), mes::calcular(comanda31NaMesa7()).total,
            soma("select liquido from pre where numero=?", {c31}));
    c.igual(QStringLiteral("comanda 32: a pagar"), mes::calcular(comanda32NaMesa9()).total,
            soma("select liquido from pre where numero=?", {c32}));
    // Each paid when its card is read at the counter.
    for (const auto& [cartao, venda] : {std::pair{31, &comanda31NaMesa7()}, std::pair{32, &comanda32NaMesa9()}}) {
        {
            DialogResponderScope d(ninguem);
            digitar(CodigoInterno(PrefixoCodigoInterno::Comanda, cartao));
        }
        ASSERT_NO_FATAL_FAILURE(finalizar(*venda, ultimaVenda()));
    }
    c.verdade(QStringLiteral("comandas 31 e 32 fechadas"),
              b.SelectValue("select count(*) from pre where numero in (?,?) and status=false", {c31, c32}).toInt()
                  == 2);

    // MARIA's order delivered stage by stage on the panel: each stage
    // stamped once, the money as it was.
    const Livros::VendaFeita* pedido = vendaFeita(pedidoDaMaria().nome);
    c.verdade(QStringLiteral("entrega do pedido da Maria"), pedido != nullptr);
    if (pedido) {
        const std::vector<QString>& etapas = etapasDaEntrega();
        Tfrmpainel painel;
        painel.FormActivate();
        for (size_t k = 0; k < etapas.size(); ++k) {
            const QString quando = QStringLiteral("na etapa ") + etapas[k];
            const bool listada = qrentregas().Locate(QStringLiteral("numero"), pedido->numero);
            c.verdade(QStringLiteral("entrega do pedido da Maria no painel ") + quando, listada);
            if (!listada)
                break;
            c.texto(QStringLiteral("entrega do pedido da Maria: etapa"), etapas[k],
                    qrentregas().FieldByName(QStringLiteral("descricao")).AsString());
            {
                DialogResponderScope sim([this, &etapas, k](DialogRequest& r) {
                    if (r.texts.value(0) == QStringLiteral("A etapa %1 foi executada ?!").arg(etapas[k])) {
                        confirmar(*r.dialog);
                    } else {
                        anotar(r);
                    }
                });
                painel.btexecutarClick();
            }
            for (size_t j = 0; j < etapas.size(); ++j)
                c.verdade(QStringLiteral("entrega do pedido da Maria depois de %1: %2 %3")
                              .arg(etapas[k], etapas[j], j <= k ? QStringLiteral("feita") : QStringLiteral("pendente")),
                          b.SelectValue("select coalesce(cupom7.executado,false) from cupom7,statuspd where "
                                        "statuspd.codigo=cupom7.codigo_status and cupom7.numero=? and "
                                        "statuspd.descricao=?",
                                        {pedido->numero, etapas[j]})
                                  .toBool()
                              == (j <= k));
            conferirDinheiroDaVenda(c, QStringLiteral("depois de ") + etapas[k], *pedido);
        }
        c.verdade(QStringLiteral("pedido da Maria entregue"),
                  b.SelectValue("select coalesce(entrega_realizada,false) from cupom8 where numero=?", {pedido->numero})
                      .toBool());
    }
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia da pré-venda e das mesas"));
}

void MesDeLoja::diaDaContaDoCliente(Conferencia& c)
{
    abrirDia(100'00);
    Database& b = dm().dbdados;
    const int jose = L::kClienteCrediario;
    const Venda& credito = feijaoNoCrediarioDoJose();
    // The rows of his account written from here on are this day's.
    const int antes = b.SelectValue("select coalesce(max(nro),0) from ficha").toInt();
    ASSERT_NO_FATAL_FAILURE(vender(credito));

    // A payment on his account.
    abaterConta(jose, kAbatimentoDoJose);
    livros_.saldoCliente[jose] -= kAbatimentoDoJose;
    livros_.gaveta["DINHEIRO"] += kAbatimentoDoJose;

    // Day 1's store credit: its installments in the order they fall due.
    const Livros::VendaFeita* dia1 = vendaFeita(diaDoBalcao()[6].nome);
    ASSERT_NE(dia1, nullptr);
    const std::vector<Centavos> parcelas = mes::parcelas(dia1->figuras.total, mes::planosCrediario()[0].parcelas);
    const RowSet titulos =
        b.Select("select nro,documento from ficha where codigo=? and venda=? and tipo_lancamento=6 order by nro",
                 {jose, dia1->numero});
    ASSERT_EQ(titulos.rows.size(), parcelas.size());
    auto baixado = [&b](const QVariant& nro) {
        return b.SelectValue("select coalesce(baixado,false) from ficha where nro=?", {nro}).toBool();
    };
    // The first settled with its discount, the rest in cash.
    const Centavos desconto = mes::porcento(parcelas[0], std::int64_t{kDescontoNoTitulo} * 100);
    receberTitulo(titulos.rows[0].value(1).toString(), kDescontoNoTitulo, 0);
    c.verdade(QStringLiteral("título 1 do crediário do José quitado"), baixado(titulos.rows[0].value(0)));
    c.igual(QStringLiteral("título 1 do crediário do José: recebido"), parcelas[0] - desconto,
            soma("select coalesce(credito,0) from ficha where nro=?", {titulos.rows[0].value(0)}));
    livros_.saldoCliente[jose] -= parcelas[0];
    livros_.gaveta["DINHEIRO"] += parcelas[0] - desconto;
    // The second re-installed on the first plan: new titles of its value.
    receberTitulo(titulos.rows[1].value(1).toString(), 0, 1);
    c.verdade(QStringLiteral("título 2 do crediário do José reparcelado"), baixado(titulos.rows[1].value(0)));
    // The title is received in the store credit, which opens the new ones:
    // the shift takes its value under that form, as it takes a sale's.
    livros_.gaveta[QString::fromLatin1(L::kCrediario)] += parcelas[1];

    // Every open title of day 1's store credit and of this day, to the cent,
    // with the day it falls due (the month's days share one date): day 1's
    // third, today's three and the re-installment's, each on the 30/60/90
    // plan.
    const mes::Plano& plano = mes::planosCrediario()[0];
    const QDate hoje = Clock::today();
    QStringList esperados;
    auto titulosDoPlano = [&](Centavos total, int desde) {
        const std::vector<Centavos> p = mes::parcelas(total, plano.parcelas);
        for (int k = desde; k < plano.parcelas; ++k)
            esperados << hoje.addDays(plano.partida + qint64{k} * plano.periodo).toString(Qt::ISODate) + u' '
                             + QString::fromStdString(mes::reais(p[static_cast<size_t>(k)]));
    };
    titulosDoPlano(dia1->figuras.total, 2);
    titulosDoPlano(mes::calcular(credito).total, 0);
    titulosDoPlano(parcelas[1], 0);
    QStringList obtidos;
    for (const Row& r : b.Select("select vencimento,coalesce(debito,0)-coalesce(credito,0) from ficha where "
                                 "codigo=? and tipo_lancamento=6 and coalesce(baixado,false)=false and "
                                 "(venda=? or nro>?)",
                                 {jose, dia1->numero, antes})
                            .rows)
        obtidos << r.value(0).toDate().toString(Qt::ISODate) + u' '
                       + QString::fromStdString(mes::reais(centavos(r.value(1).toDouble())));
    esperados.sort();
    obtidos.sort();
    c.texto(QStringLiteral("títulos em aberto do José"), esperados.join(QStringLiteral(" | ")),
            obtidos.join(QStringLiteral(" | ")));
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia da conta do cliente"));
}

// Day 5, the bills and the authority's outage: the distributor's first
// installment paid with a discount for paying early, the second in cash
// from the drawer; then an hour in which the authority cannot be reached:
// the sales go out offline, and when it answers again the notice of the
// window sends them.
struct Pagamento5 {
    const char* documento;
    Centavos desconto;
};
const std::vector<Pagamento5>& contasDoDia5()
{
    static const std::vector<Pagamento5> p = {{"001", 275}, {"002", 0}};
    return p;
}
const Venda& vendaInterrompida()
{
    static const Venda v = {"feijão de uma gravação interrompida", {{L::kFeijao, 2000}}, {{Forma::Dinheiro}}};
    return v;
}
const std::vector<Venda>& vendasNaQueda()
{
    static const std::vector<Venda> dia = {
        {"arroz com a autoridade fora", {{L::kArroz, 2000}}, {{Forma::Dinheiro, 6000}}},
        {"café e feijão com a autoridade fora", {{L::kCafe}, {L::kFeijao}}, {{Forma::CartaoDebito}}},
    };
    return dia;
}

void MesDeLoja::diaDasContasEDaQueda(Conferencia& c)
{
    abrirDia(300'00);
    for (const Pagamento5& p : contasDoDia5()) {
        auto it = std::find_if(livros_.pagaveis.begin(), livros_.pagaveis.end(),
                               [&p](const Livros::Pagavel& a) { return a.documento == QLatin1String(p.documento); });
        ASSERT_NE(it, livros_.pagaveis.end()) << p.documento;
        const ContaPaga paga{it->descricao, it->documento,          QStringLiteral("DINHEIRO"),
                             it->valor,     it->valor - p.desconto, turno_};
        pagarConta(paga.descricao, paga.documento, paga.forma, paga.pago);
        livros_.gaveta[paga.forma] -= paga.pago;
        contasPagas_.push_back(paga);
        livros_.pagaveis.erase(it);
    }
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();

    // The authority out of service: the sales' notes go out offline.
    std::vector<std::pair<size_t, NotaDaVenda>> offline;
    for (const Venda& v : vendasNaQueda()) {
        autoridadeParalisada();
        ASSERT_NO_FATAL_FAILURE(vender(v));
        const Livros::VendaFeita& feita = livros_.vendas.back();
        const NotaDaVenda n = notaDaVenda(feita.numero);
        c.verdade(QStringLiteral("venda \"%1\": NFC-e em contingência").arg(feita.nome),
                  n.contingencia && !n.transmitida);
        c.igual(QStringLiteral("venda \"%1\": vNF em contingência").arg(feita.nome), feita.figuras.total, n.vNF);
        offline.emplace_back(livros_.vendas.size() - 1, n);
    }
    // An hour later (the clock moved on, no one waits) the authority
    // answers again: the window's notice of the notes waiting runs the
    // sweep, which sends them.
    {
        ClockOverride horaDepois(Clock::now().addSecs(3600));
        QTest::mouseClick(janela_->lb_contingencias, Qt::LeftButton);
    }
    for (const auto& [k, antes] : offline) {
        const Livros::VendaFeita& feita = livros_.vendas[k];
        const NotaDaVenda n = notaDaVenda(feita.numero);
        const QString quem = QStringLiteral("venda \"%1\" depois da queda").arg(feita.nome);
        c.verdade(quem + QStringLiteral(": NFC-e autorizada"), n.transmitida);
        c.texto(quem + QStringLiteral(": chave"), antes.chave, n.chave);
        c.igual(quem + QStringLiteral(": vNF"), feita.figuras.total, n.vNF);
    }
    // A sale whose recording dies half way; the next start settles it.
    // It died right after its commit: the sale was made.
    ASSERT_NO_FATAL_FAILURE(vendaMorta(c, vendaInterrompida(), "confirmada", true));
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia 5"));
}

// The month's reports and the accountant's export, as the reports screen and
// the export window run them, against the scenario's sums: the sales
// standing and undone, their products, the forms they were paid with, the
// ABC curve, the stock, the bills, the notes exported.
void MesDeLoja::conferirFimDoMes(Conferencia& c)
{
    conferirContasPagas(c);
    Database& b = dm().dbdados;
    Database& local = dm().dblocal;
    // The month: every day of the scenario (its sales may fall either side
    // of a midnight).
    const QDate inicio = Clock::today().addDays(-2), fim = Clock::today();

    // What the scenario sold, by sale, product and form.
    int vendidas = 0, desfeitas = 0;
    Centavos produtos = 0, descontos = 0, frete = 0, acrescimos = 0, liquido = 0, cancelado = 0, brutoComNota = 0;
    std::map<QString, Centavos> porForma;
    std::map<int, Milesimos> qtde;
    std::map<int, Centavos> valor;
    for (const Livros::VendaFeita& v : livros_.vendas) {
        if (v.desfeita) {
            ++desfeitas;
            cancelado += v.figuras.total;
            continue;
        }
        ++vendidas;
        produtos += v.figuras.produtos;
        descontos += v.figuras.descontos;
        frete += v.figuras.frete;
        acrescimos += v.figuras.acrescimos;
        liquido += v.figuras.total;
        if (v.comNota)
            brutoComNota += v.figuras.produtos;
        for (const auto& [forma, pago] : v.figuras.porForma)
            porForma[QString::fromLatin1(mes::nomeDaForma(forma))] += pago;
        for (const auto& [produto, q] : v.figuras.vendido)
            qtde[produto] += q;
        for (const auto& [produto, v2] : v.figuras.liquidoPorProduto)
            valor[produto] += v2;
    }

    // "Movimentos": the sales of the period.
    FiltroReceitas fr;
    fr.inicio = inicio;
    fr.fim = fim;
    const ReceitasPeriodo r = ProcessarReceitas(b, fr);
    const QString mov = QStringLiteral("relatório de movimentos: ");
    c.igual(mov + QStringLiteral("vendas"), vendidas, r.qtde_vendas);
    c.igual(mov + QStringLiteral("produtos"), produtos, centavos(r.totais.produtos));
    c.igual(mov + QStringLiteral("descontos"), descontos, centavos(r.totais.descontos));
    c.igual(mov + QStringLiteral("taxas de entrega"), frete, centavos(r.totais.frete));
    c.igual(mov + QStringLiteral("acréscimos"), acrescimos, centavos(r.totais.encargos));
    c.igual(mov + QStringLiteral("arredondamento"), 0, centavos(r.totais.arredondamento));
    c.igual(mov + QStringLiteral("líquido"), liquido, centavos(r.totais.total));
    c.igual(mov + QStringLiteral("vendas canceladas"), desfeitas, r.qtde_cancelamentos);
    c.igual(mov + QStringLiteral("valor cancelado"), cancelado, centavos(r.cancelamentos));
    std::map<QString, Centavos> formas;
    for (const FormaReceitas& f : r.formas)
        formas[f.forma] += centavos(f.total);
    for (const auto& [forma, pago] : porForma)
        c.igual(mov + QStringLiteral("forma ") + forma, pago, formas.count(forma) ? formas[forma] : 0);
    for (const auto& [forma, pago] : formas)
        if (!porForma.count(forma))
            c.igual(mov + QStringLiteral("forma ") + forma, 0, pago);

    // "Movimento de Formas": the shifts' cash lines of every payment kind,
    // of the sales (an order's advance taken before), and of their undoing.
    // An order's advance came in once, when it was taken, however many of
    // its sales it was offered to.
    std::map<QString, Centavos> entrou;
    entrou[QStringLiteral("DINHEIRO")] += livros_.adiantamentos;
    for (const Livros::VendaFeita& v : livros_.vendas)
        for (const auto& [forma, pago] : v.figuras.porForma)
            entrou[QString::fromLatin1(mes::nomeDaForma(forma))] +=
                pago - (forma == Forma::Dinheiro ? v.adiantamento : 0);
    FiltroFormas ff;
    ff.inicio = inicio;
    ff.fim = fim;
    for (const OpcaoFormas& o : TiposPagamentoFormas())
        ff.tipos << o.codigo;
    ff.operacoes = {0, 6, 99};
    std::map<QString, std::pair<Centavos, Centavos>> movimento;
    for (const MovimentoForma& m : ProcessarFormas(b, ff))
        movimento[m.forma] = {centavos(m.entrada), centavos(m.saldo())};
    const QString mf = QStringLiteral("movimento de formas: ");
    for (const auto& [forma, valorEntrado] : entrou) {
        const auto m = movimento.count(forma) ? movimento[forma] : std::pair<Centavos, Centavos>{0, 0};
        c.igual(mf + forma + QStringLiteral(", entradas"), valorEntrado, m.first);
        c.igual(mf + forma + QStringLiteral(", saldo"), porForma.count(forma) ? porForma[forma] : 0, m.second);
    }
    for (const auto& [forma, m] : movimento)
        if (!entrou.count(forma))
            c.igual(mf + forma + QStringLiteral(", entradas"), 0, m.first);

    // "Relação geral de produtos": each product's quantity and value.
    FiltroProdutos fp;
    fp.inicio = inicio;
    fp.fim = fim;
    const ProdutosPeriodo pp = ProcessarProdutos(b, local, fp);
    std::map<int, std::pair<Milesimos, Centavos>> listados;
    for (const Row& x : local.Select("select codigo,qtde,valor from movprod1").rows)
        listados[x.value(0).toInt()] = {milesimos(x.value(1).toDouble()), centavos(x.value(2).toDouble())};
    const QString rel = QStringLiteral("relação de produtos: ");
    for (const auto& [produto, q] : qtde) {
        const auto l = listados.count(produto) ? listados[produto] : std::pair<Milesimos, Centavos>{0, 0};
        c.quantidade(rel + QStringLiteral("quantidade do produto %1").arg(produto), q, l.first);
        c.igual(rel + QStringLiteral("valor do produto %1").arg(produto), valor[produto], l.second);
    }
    for (const auto& [produto, l] : listados)
        if (!qtde.count(produto))
            c.quantidade(rel + QStringLiteral("quantidade do produto %1").arg(produto), 0, l.first);
    // The products' value: the sales less their fees and surcharges, which
    // the rows add up to as they show, as "Sintético" says.
    const Centavos dosProdutos = liquido - frete - acrescimos;
    Centavos somaDasLinhas = 0;
    for (const auto& [produto, l] : listados)
        somaDasLinhas += l.second;
    c.igual(rel + QStringLiteral("soma das linhas"), dosProdutos, somaDasLinhas);
    c.igual(rel + QStringLiteral("valor de venda"), dosProdutos, centavos(pp.valor));
    // Each seller's sales: the rows of the report of that seller.
    for (const VendedorPeriodo& v : pp.vendedores) {
        FiltroProdutos dele = fp;
        dele.vendedor = v.codigo;
        ProcessarProdutos(b, local, dele);
        Centavos suasLinhas = 0;
        for (const Row& x : local.Select("select valor from movprod1").rows)
            suasLinhas += centavos(x.value(0).toDouble());
        c.igual(rel + QStringLiteral("vendas do vendedor %1").arg(v.codigo), suasLinhas, centavos(v.vendas.toDouble()));
    }
    c.igual(QStringLiteral("sintético: líquido"), dosProdutos,
            centavos(ProcessarSintetico(b, local, inicio, fim).liquido.toDouble()));

    // "Estatística de venda": the ABC curve of the products' values, the
    // largest first, equal values by code.
    FiltroCurvaABC fa;
    fa.inicio = inicio;
    fa.fim = fim;
    fa.hoje = fim;
    const CurvaABC abc = ProcessarCurvaABC(b, local, fa);
    c.igual(QStringLiteral("curva ABC: venda"), dosProdutos, centavos(abc.venda));
    std::vector<std::pair<Centavos, int>> ordem;
    for (const auto& [produto, v] : valor)
        ordem.emplace_back(-v, produto);
    std::sort(ordem.begin(), ordem.end());
    const Centavos somaAbc = dosProdutos;
    Centavos antes = 0;
    for (const auto& [menosValor, produto] : ordem) {
        const double percentual = somaAbc > 0 ? 100.0 * static_cast<double>(antes) / static_cast<double>(somaAbc) : 0;
        const QString classe = percentual <= 80   ? QStringLiteral("A")
                               : percentual <= 95 ? QStringLiteral("B")
                                                  : QStringLiteral("C");
        antes -= menosValor;
        const RowSet x = local.Select("select venda,curva from prodabc where codigo=?", {produto});
        const QString quem = QStringLiteral("curva ABC, produto %1").arg(produto);
        c.igual(quem + QStringLiteral(": venda"), -menosValor,
                x.rows.empty() ? 0 : centavos(x.rows[0].value(0).toDouble()));
        c.texto(quem + QStringLiteral(": classe"), classe, x.rows.empty() ? QString() : x.rows[0].value(1).toString());
    }

    // The clients that owe: each one's open ledger, as the scenario's sales
    // on credit left it.
    std::map<int, Centavos> devedores;
    for (const Devedor& d : ClientesDevedores())
        devedores[d.codigo] = centavos(d.liquido.toDouble());
    for (const auto& [cliente, saldo] : livros_.saldoCliente)
        c.igual(QStringLiteral("clientes devedores: cliente %1").arg(cliente), saldo,
                devedores.count(cliente) ? devedores[cliente] : 0);
    for (const auto& [cliente, saldo] : devedores)
        if (!livros_.saldoCliente.count(cliente))
            c.igual(QStringLiteral("clientes devedores: cliente %1").arg(cliente), 0, saldo);

    // "Estoque": a product counted starts from its count, marked as one;
    // every other from its opening stock, marked as no count. The report
    // follows the fiscal documents: the purchases bring in what the notes
    // did; the NFC-e of the standing sales (a kit as itself, as the
    // products-sold report has it) and the NF-e that stand take out what
    // they name; the return note brings back what it names. Where those are
    // all that moved a product, it starts from the scenario's opening stock
    // and ends on its stock: opening + bought − sold + returned = stock.
    ProcessarPosicaoEstoque(b, local);
    std::map<int, Milesimos> fiscal, fisico;
    for (const Livros::VendaFeita& v : livros_.vendas) {
        if (v.desfeita)
            continue;
        for (const auto& [produto, q] : v.figuras.vendido)
            fiscal[produto] += q;
        for (const auto& [produto, q] : v.figuras.saidas)
            fisico[produto] += q;
    }
    std::map<int, Milesimos> porNFe; // the day's NF-e that stand (the Simples one was cancelled)
    for (const NotaDoDia* n : {&notaComSubstituicao(), &notaDifal()})
        for (const ItemDaNota& i : n->itens)
            porNFe[i.item.produto] += i.item.qtde;
    auto de = [](const std::map<int, Milesimos>& m, int codigo) { return m.count(codigo) ? m.at(codigo) : 0; };
    for (const auto& [codigo, q] : livros_.estoque) {
        const QString quem = QStringLiteral("posição de estoque do produto %1: ").arg(codigo);
        const RowSet x = local.Select(
            "select inventario,compras,vendas,coalesce(devolucoes,0),estoque,coalesce(contagem,false) from estoque "
            "where codigo=?",
            {codigo});
        if (x.rows.empty()) {
            c.verdade(quem + QStringLiteral("listado"), false);
            continue;
        }
        const Row& e = x.rows[0];
        const Milesimos inicial = mes::estoqueInicial().at(codigo), comprado = de(livros_.comprado, codigo);
        const Milesimos vendido = de(fiscal, codigo) + de(porNFe, codigo);
        if (livros_.contado.count(codigo)) {
            // Counted, and nothing moved since: the count is the inventory
            // and the stock.
            c.verdade(quem + QStringLiteral("inventário de uma contagem"), e.value(5).toBool());
            c.quantidade(quem + QStringLiteral("inventário"), livros_.contado.at(codigo),
                         milesimos(e.value(0).toDouble()));
            c.quantidade(quem + QStringLiteral("vendas depois da contagem"), 0, milesimos(e.value(2).toDouble()));
            c.quantidade(quem + QStringLiteral("estoque"), q, milesimos(e.value(4).toDouble()));
            continue;
        }
        c.verdade(quem + QStringLiteral("inventário sem contagem"), !e.value(5).toBool());
        c.quantidade(quem + QStringLiteral("compras"), comprado, milesimos(e.value(1).toDouble()));
        c.quantidade(quem + QStringLiteral("vendas"), vendido, milesimos(e.value(2).toDouble()));
        const Milesimos devolvido = de(livros_.devolvido, codigo);
        c.quantidade(quem + QStringLiteral("devoluções"), devolvido, milesimos(e.value(3).toDouble()));
        c.quantidade(quem + QStringLiteral("estoque"), q, milesimos(e.value(4).toDouble()));
        // Its sales at the counter as the products-sold report counts them.
        c.quantidade(quem + QStringLiteral("vendas como na relação de produtos"),
                     listados.count(codigo) ? listados.at(codigo).first : 0,
                     milesimos(e.value(2).toDouble()) - de(porNFe, codigo));
        if (de(fisico, codigo) == de(fiscal, codigo) && de(porNFe, codigo) == 0) {
            c.quantidade(quem + QStringLiteral("inventário (inicial)"), inicial, milesimos(e.value(0).toDouble()));
            c.quantidade(quem + QStringLiteral("inicial + compras − vendas + devoluções = estoque"),
                         inicial + comprado - vendido + devolvido, q);
        }
    }

    // The payables screen's totals: what is still open and what was paid.
    Centavos aberto = 0, nominal = 0, pago = 0;
    for (const Livros::Pagavel& p : livros_.pagaveis)
        aberto += p.valor;
    for (const ContaPaga& p : contasPagas_) {
        nominal += p.nominal;
        pago += p.pago;
    }
    FiltroCP filtro;
    filtro.dti = inicio.addDays(-60);
    filtro.dtf = fim;
    filtro.dtivenc = inicio.addDays(-60);
    filtro.dtfvenc = fim.addDays(400);
    const TotaisAbertos abertos = TotaisAbertosCP(MontarFiltroCP(filtro, false), fim);
    c.igual(QStringLiteral("contas a pagar: em aberto"), aberto,
            centavos((abertos.vencido + abertos.aVencer).toDouble()));
    {
        const FiltroSQL f = MontarFiltroCP(filtro, true);
        DataSet& cp = tblcp();
        cp.Close();
        cp.SetFilter(f.texto, f.valores);
        cp.SetFiltered(true);
        cp.Open();
        const TotaisPagos pagos = TotaisPagosDasLinhas(cp);
        cp.Close();
        c.igual(QStringLiteral("contas pagas: valor nominal"), nominal, centavos(pagos.nominal.toDouble()));
        c.igual(QStringLiteral("contas pagas: pago"), pago, centavos(pagos.pago.toDouble()));
        c.igual(QStringLiteral("contas pagas: encargos"), pago - nominal, centavos(pagos.encargos().toDouble()));
    }

    // The accountant's export: the sales by CFOP (the items at their shelf
    // value, as the notes' vProd) and each note's file.
    ExportacaoContabilidade e;
    e.inicio = inicio;
    e.fim = fim;
    const ResultadoExportacao x = e.Exportar(false, false);
    Centavos porCfop = 0;
    for (const Row& l : e.qrrelcont.rows)
        porCfop += centavos(l.value(1).toDouble());
    c.igual(QStringLiteral("exportação: vendas por CFOP"), brutoComNota, porCfop);
    c.verdade(QStringLiteral("exportação: nenhum arquivo deixado de fora"), x.ignorados.isEmpty(),
              x.ignorados.join(u' '));
    const QDir pasta(ProgramFolder::file(QStringLiteral("xml_temp/vendas")));
    for (const Livros::VendaFeita& v : livros_.vendas) {
        if (!v.comNota)
            continue;
        const QString quem = QStringLiteral("exportação, venda \"%1\"").arg(v.nome);
        const QString arquivo =
            b.SelectValue("select arquivo_XML_Enviado from nfce where NFCE_Numero_da_Venda=? order by numero desc",
                          {v.numero})
                .toString();
        QFile f(pasta.filePath(arquivo));
        if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            c.verdade(quem + QStringLiteral(": nota exportada"), false, arquivo);
            continue;
        }
        c.igual(quem + QStringLiteral(": vNF"), v.figuras.total, total(QString::fromUtf8(f.readAll()), "vNF"));
    }
}

TEST_P(MesDeLoja, TheMonthAgreesWithItsScenario)
{
    QElapsedTimer relogio;
    relogio.start();
    Conferencia c;

    // Day 1: the counter.
    abrirDia(100'00);
    for (const Venda& v : diaDoBalcao())
        ASSERT_NO_FATAL_FAILURE(vender(v));
    desfazer(QStringLiteral("a ser desfeita"));
    valores(true, 50'00);
    livros_.gaveta["DINHEIRO"] -= 50'00;
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia 1"));

    // Day 2: the purchases.
    abrirDia(100'00);
    const mes::NotaCompra& nota = notaDoDistribuidor();
    const int compra = importarNota(nota);
    ASSERT_GT(compra, 0) << avisos_.join(u'\n').toStdString();
    for (size_t k = 0; k < nota.itens.size(); ++k)
        c.igual(
            QStringLiteral("compra %1, item %2: produto").arg(compra).arg(k + 1), nota.itens[k].produto,
            dm().dbdados
                .SelectValue("select codigo from compra1 where numero=? and item=?", {compra, static_cast<int>(k + 1)})
                .toInt());
    const int fornecedor =
        dm().dbdados.SelectValue("select CODIGO_FORNECEDOR from compra where numero=?", {compra}).toInt();
    compraExpressa(fornecedor, nota.numero, cafeExpresso());
    {
        // F6 on the purchases window, on the open note, its question
        // answered yes.
        DialogResponderScope d([](DialogRequest& r) {
            if (r.dialog)
                confirmar(*r.dialog);
        });
        Tfrmcompras compras;
        compras.MostrarEdicao();
        QTest::keyClick(compras.dbgridcompras, Qt::Key_F6);
    }
    c.texto(QStringLiteral("compra %1 lançada").arg(compra), QStringLiteral("B"),
            dm().dbdados.SelectValue("select status from compra where numero=?", {compra}).toString());
    for (const mes::ItemCompra& i : nota.itens) {
        livros_.estoque[i.produto] += i.qtde;
        livros_.comprado[i.produto] += i.qtde;
    }
    livros_.compras.emplace_back(compra, mes::valorDaNota(nota));
    {
        const std::vector<Centavos> parcelas = mes::parcelas(mes::valorDaNota(nota), nota.parcelas);
        for (size_t k = 0; k < parcelas.size(); ++k)
            livros_.pagaveis.push_back({QStringLiteral("PARCELA DE COMPRA NF NR. %1").arg(nota.numero),
                                        QStringLiteral("00%1").arg(k + 1), parcelas[k]});
    }
    for (const Venda& v : diaDasCompras())
        ASSERT_NO_FATAL_FAILURE(vender(v));
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia 2"));

    // Day 3: the tabs and the orders.
    abrirDia(100'00);
    const int comanda = salvarComanda(88, comanda88());
    ASSERT_GT(comanda, 0);
    carregarParteDaComanda(comanda, comandaParte1().linhas);
    ASSERT_NO_FATAL_FAILURE(finalizar(comandaParte1(), ultimaVenda()));
    // What the tab still owes is the rest, wherever the tab shows it.
    c.igual(QStringLiteral("comanda 88 depois do lanche: produtos"), mes::calcular(comandaParte2()).produtos,
            soma("select produtos from pre where numero=?", {comanda}));
    c.igual(QStringLiteral("comanda 88 depois do lanche: a pagar"), mes::calcular(comandaParte2()).total,
            soma("select liquido from pre where numero=?", {comanda}));
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        digitar(CodigoInterno(PrefixoCodigoInterno::Comanda, 88));
    }
    ASSERT_NO_FATAL_FAILURE(finalizar(comandaParte2(), ultimaVenda()));
    c.verdade(QStringLiteral("comanda 88 fechada"),
              dm().dbdados.SelectValue("select count(*) from pre where numero=? and status=false", {comanda}).toInt()
                  == 1);
    const int pedido = salvarPedido(pedidoDaMaria(), QStringLiteral("MARIA OLIVEIRA"));
    ASSERT_GT(pedido, 0);
    c.igual(QStringLiteral("pedido da Maria: a pagar"), mes::calcular(pedidoDaMaria()).total,
            soma("select liquido from pre where numero=?", {pedido}));
    {
        // MARIA's address as the shop registered it, picked on the order.
        const std::pair<const char*, const char*> endereco[] = {
            {"entrega_endereco", "RUA DA CONSOLACAO"}, {"entrega_nro", "100"}, {"entrega_bairro", "CENTRO"},
            {"entrega_cidade", "SAO PAULO"},           {"entrega_uf", "SP"},   {"entrega_cep", "01000-000"}};
        for (const auto& [coluna, esperado] : endereco)
            c.texto(QStringLiteral("pedido da Maria: ") + QLatin1String(coluna), QString::fromLatin1(esperado),
                    dm().dbdados
                        .SelectValue(QStringLiteral("select %1 from pre8 where numero=?").arg(QLatin1String(coluna)),
                                     {pedido})
                        .toString());
    }
    carregarPedido(pedido, pedidoDaMaria().adiantamento);
    ASSERT_NO_FATAL_FAILURE(finalizar(pedidoDaMaria(), ultimaVenda()));

    // JOSE's order paid, undone with its note, and charged again.
    const int pedidoJose = salvarPedido(pedidoDoJose(), QStringLiteral("JOSE DA SILVA"));
    ASSERT_GT(pedidoJose, 0);
    carregarPedido(pedidoJose, pedidoDoJose().adiantamento);
    ASSERT_NO_FATAL_FAILURE(finalizar(pedidoDoJose(), ultimaVenda()));
    desfazer(QString::fromUtf8(pedidoDoJose().nome));
    c.verdade(QStringLiteral("pedido do José reaberto pela venda desfeita"),
              dm().dbdados.SelectValue("select count(*) from pre where numero=? and status=true", {pedidoJose}).toInt()
                  == 1);
    c.igual(QStringLiteral("pedido do José reaberto: a pagar"), mes::calcular(pedidoDoJose()).total,
            soma("select liquido from pre where numero=?", {pedidoJose}));
    carregarPedido(pedidoJose, 0);
    ASSERT_NO_FATAL_FAILURE(finalizar(pedidoDoJoseDeNovo(), ultimaVenda()));
    c.verdade(QStringLiteral("pedido do José fechado na segunda cobrança"),
              dm().dbdados.SelectValue("select count(*) from pre where numero=? and status=false", {pedidoJose}).toInt()
                  == 1);

    // The bakery's deliveries: the fee typed, then the address it added.
    ASSERT_NO_FATAL_FAILURE(vender(entregaComTaxaDigitada()));
    registrarEnderecoAdicional(L::kClienteEmpresa, kTaxaDoEnderecoAdicional);
    ASSERT_NO_FATAL_FAILURE(vender(entregaNoEnderecoAdicional()));
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia 3"));

    // Day 4: the NF-e, issued at the counter's workstation during its shift.
    abrirDia(100'00);
    Database& b = dm().dbdados;
    if (b.SelectValue("select count(*) from cidades where id='3304557'").toInt() == 0)
        b.Exec("insert into cidades (id,uf,cidade) values ('3304557','RJ','RIO DE JANEIRO')");
    QStringList falas;
    const int simples = emitirNFe(notaSimples(), falas);
    ASSERT_GT(simples, 0);
    conferirNFe(c, notaSimples(), simples, falas);
    noGerenciador(
        simples, [](Tfrmgerenciador& g) { QTest::keyClick(g.dbgridnf, Qt::Key_C, Qt::ControlModifier); },
        [](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcancelanfe*>(r.dialog.data())) {
                f->edtmotivo->setText(QStringLiteral("PEDIDO EMITIDO EM DUPLICIDADE"));
                f->btokClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
    c.verdade(QStringLiteral("NF-e \"%1\": cancelada").arg(QString::fromUtf8(notaSimples().nome)),
              b.SelectValue("select coalesce(cancelada,false) from nfe where numero=?", {simples}).toBool());

    ConfignfSettings(b).setValues({{"modalidade", 1}});
    falas.clear();
    const int st = emitirNFe(notaComSubstituicao(), falas);
    ASSERT_GT(st, 0);
    conferirNFe(c, notaComSubstituicao(), st, falas);
    const QString correcao = QStringLiteral("ENTREGA NA DOCA 3 DO DEPOSITO");
    noGerenciador(
        st, [](Tfrmgerenciador& g) { g.btcartaClick(); },
        [&correcao](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcce*>(r.dialog.data())) {
                f->edtcorrecao->setPlainText(correcao);
                f->btokClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
    c.texto(QStringLiteral("NF-e \"%1\": carta de correção").arg(QString::fromUtf8(notaComSubstituicao().nome)),
            correcao, b.SelectValue("select dados_correcao from nfe_cce where numero=?", {st}).toString());

    falas.clear();
    const int difal = emitirNFe(notaDifal(), falas);
    ASSERT_GT(difal, 0);
    conferirNFe(c, notaDifal(), difal, falas);

    // A grape juice of day 1 brought back: the shop's return note brings it
    // into stock again.
    falas.clear();
    const Livros::VendaFeita* comSuco = vendaFeita("suco buscado e feijão com desconto");
    ASSERT_NE(comSuco, nullptr);
    const int devolucao = emitirNFe(notaDevolucao(), falas, notaDaVenda(comSuco->numero).chave);
    ASSERT_GT(devolucao, 0);
    c.verdade(QStringLiteral("NF-e \"%1\": autorizada").arg(QString::fromUtf8(notaDevolucao().nome)),
              b.SelectValue("select coalesce(enviada,false) from nfe where numero=?", {devolucao}).toBool(),
              falas.join(QStringLiteral(" | ")));
    {
        const QString xml = LeTextoServidor(
            PastaXMLNFe(), b.SelectValue("select Arquivo_XML_Enviado from nfe where numero=?", {devolucao}).toString());
        const QString quem = QStringLiteral("NF-e \"%1\": ").arg(QString::fromUtf8(notaDevolucao().nome));
        c.texto(quem + QStringLiteral("finNFe"), QStringLiteral("4"), campo(xml, "finNFe"));
        c.texto(quem + QStringLiteral("tpNF"), QStringLiteral("0"), campo(xml, "tpNF"));
        c.texto(quem + QStringLiteral("CFOP"), QStringLiteral("1202"), campo(xml, "CFOP"));
    }
    for (const ItemDaNota& i : notaDevolucao().itens) {
        livros_.estoque[i.item.produto] += i.item.qtde;
        livros_.devolvido[i.item.produto] += i.item.qtde;
    }

    // The milk counted on the shelves, the count recorded from the checkout:
    // 500 at the month's start, 2 in the kit sale's lines and 2 delivered
    // leave 496; one carton is missing, 495 are there.
    {
        const mes::Linha leite{9, 495'000};
        linha(leite);
        DialogResponderScope sim([](DialogRequest& r) {
            if (r.dialog)
                confirmar(*r.dialog);
        });
        btinventarioClick();
        livros_.estoque[leite.produto] = leite.qtde;
        livros_.contado[leite.produto] = leite.qtde;
    }

    // The next number voided.
    const int proximoNumero = b.SelectValue("select max(nNF) from nfe").toInt() + 1;
    {
        Tfrmanular tela;
        tela.edtmodelo->setText(QStringLiteral("55"));
        tela.FormActivate();
        tela.edtnumeroi->setText(QString::number(proximoNumero));
        tela.edtmotivo->setText(QStringLiteral("NUMERO PULADO NA DIGITACAO"));
        DialogResponderScope sim([](DialogRequest& r) {
            if (r.dialog)
                confirmar(*r.dialog);
        });
        c.verdade(QStringLiteral("NF-e número %1 inutilizado").arg(proximoNumero), tela.btokClick());
    }
    bool pedida = false;
    for (const auto& r : sefaz_->requests())
        pedida = pedida || r.requestField("nNFIni") == std::to_string(proximoNumero);
    c.verdade(QStringLiteral("NF-e número %1 pedido à autoridade").arg(proximoNumero), pedida);
    EXPECT_EQ(avisos_, QStringList());
    avisos_.clear();
    fecharDia(c, QStringLiteral("dia 4"));
    ASSERT_NO_FATAL_FAILURE(diaDaPreVendaEDasMesas(c));
    ASSERT_NO_FATAL_FAILURE(diaDaContaDoCliente(c));
    EXPECT_EQ(avisos_, QStringList());

    ASSERT_NO_FATAL_FAILURE(diaDasContasEDaQueda(c));
    conferirFimDoMes(c);
    conferirVendas(c);
    conferirEstoque(c);
    conferirClientes(c);
    conferirCompras(c);
    c.diferencas = naoGravadas_ + c.diferencas;
    std::cout << "[ month ] " << c.conferidas << " figures compared in " << relogio.elapsed() / 1000.0 << " s"
              << std::endl;
    EXPECT_TRUE(c.diferencas.isEmpty()) << c.diferencas.size() << " figures differ:\n" << c.relatorio();
}

QV_INSTANTIATE_BOTH_ENGINES(MesDeLoja);

// The child: the parent's shop opened as the program opens it, and the sale
// on its screen recorded until the step named, where it dies.
TEST(MesDeLojaFilho, DISABLED_GravaAteSerMorto)
{
    const qvtest::PedidoAoFilho pedido = qvtest::PedidoAoFilho::ler(kFilhoMorto);
    ASSERT_FALSE(pedido.pasta.isEmpty());
    Tdm banco;
    Tdmfiscal fiscal;
    qvtest::AbrirLojaDoPai(pedido, banco, fiscal);
    qvtest::UsarAutoridadeDoPai(fiscal.nfce().Configuracoes());
    qvtest::BalcaoDoFilho();
    qvrawspool::SpoolerScope spooler{std::make_shared<qvrawspool::CaptureSpooler>()};
    InstalarNFCe();
    TerminalState estado;
    estado.login.Usuario_principal_codigo =
        banco.dbdados.SelectValue("select codigo from usuarios where usuario=?", {QString::fromLatin1(L::kUsuario)})
            .toInt();
    estado.login.Usuario_principal_Nome = QString::fromLatin1(L::kUsuario);
    estado.Terminal_numero_do_turno = pedido.campo(1).toInt();
    estado.Venda_cliente.codigo = 1;
    SetTerminalState(&estado);
    DialogResponderScope dialogos;
    const QByteArray alvo = pedido.campo(0).toLatin1();
    DefinirObservadorEtapasGravacao([&alvo](const char* etapa) {
        if (alvo == etapa)
            ::kill(::getpid(), SIGKILL);
    });
    EXPECT_TRUE(GravarVenda(false));
}

// The second workstation, a pre-sale counter of the shop, in a child: its
// program folder (with the shop's authority files) made by its first start,
// set on the parent's database and file server with the pre-sale as its
// movement, under the name asked; the operator's login, the pre-sale keyed
// and saved on its card; then the program ends.
class EstacaoDaLoja : public MesDeLoja {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        qvfiscal::DefinirPastaAplicacao(pasta_.str() + "/");
        clearProgramExitRequest();
    }
};

TEST_F(EstacaoDaLoja, DISABLED_SalvaPreVendaNaEstacao2)
{
    const qvtest::PedidoAoFilho pedido = qvtest::PedidoAoFilho::ler(kEstacao2);
    ASSERT_EQ(pedido.banco.engine, SqlEngine::PostgreSQL);
    const ComputerNameOverride nome{pedido.campo(0)};
    // The shop's files every workstation's folder gets on its set-up: the
    // authority's services list and the servers' CA.
    for (const char* arquivo : {"QvNFeServicos.ini", "CA_Servidores.pem"})
        qvtest::writeFile(pasta_ / arquivo, qvtest::readFile(pedido.pasta.toStdString() + "/" + arquivo));
    qvtest::ApontarEstacao(pasta_, pedido.banco, pedido.campo(2).toInt(), pedido.campo(3).toStdString());
    startup_ = std::make_unique<ProgramStartup>();
    ASSERT_TRUE(startup_->createForms());
    ligarImpressora();
    PathSettings(dm().dblocal).set(PathField::Tipo_de_Movimento_Padrao, 6);
    ASSERT_NO_FATAL_FAILURE(entrar());
    EXPECT_GT(salvarNoCartao(pedido.campo(1).toInt(), preVendaDaEstacao2().linhas), 0);
    EXPECT_EQ(avisos_, QStringList());
}

} // namespace
