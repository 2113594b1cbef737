#pragma once
// The fiscal shop talking to the fake tax authority on 127.0.0.1: its query,
// authorization, event and voiding services; the NFC-e component set up from
// the settings (ConfigurarNFCe) with the test client certificate, the
// authority's schemas and the fake's services list; the archive of the data
// folder (through the fake file server in client/server mode); the clock
// fixed at 12 March 2026 13:05:09.123; rows of `nfce` and signed notes made
// to order.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SchemasOficiais.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "tests/fiscal/services/NotaTeste.h"
#include "tests/nfce/FiscalShopFixture.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace qvtest {

// Keeps the notes it printed and whether the preview was asked for.
class DANFCeGravado : public qvfiscal::TQvDFeDANFeReport {
public:
    int impressas = 0;
    bool comPreview = false;
    void ImprimirDANFE(const qvfiscal::TNFe*) override
    {
        ++impressas;
        comPreview = MostraPreview;
    }
};

// What a test row of `nfce` is.
struct LinhaNFCe {
    int numero = 0; // row key
    int nota = 0; // nfce_numero
    int serie = 1;
    QDate dia = QDate(2026, 3, 12);
    QTime hora = QTime(11, 0);
    bool transmitida = false, cancelada = false, contingencia = false, inutilizada = false, erro = false;
    QString antes{}; // arquivo_XML_Antes_de_Enviar
    QString enviado{}; // arquivo_XML_Enviado
    int venda = 0; // NFCE_Numero_da_Venda
    bool estornar = false; // NFCe_Nota_Para_Estornar
};

class NFCeNaAutorizadora : public FiscalShop {
protected:
    static inline const QDateTime kAgora = QDateTime(QDate(2026, 3, 12), QTime(13, 5, 9, 123));

    void SetUp() override
    {
        FiscalShop::SetUp();
        if (!dbs_)
            return;
        Clock::set(kAgora);
        const auto& certs = TlsTestCertificates::shared();
        autorizadora_ = addAuthorizationServices(fake_);
        auto eventos = std::make_unique<EventosQueCancelam>(certs.caPem, autorizadora_);
        eventos_ = eventos.get();
        fake_.addService(std::move(eventos));
        auto inut = std::make_unique<FakeInutilizacaoService>();
        inutilizacao_ = inut.get();
        fake_.addService(std::move(inut));

        grava("cliente.pfx", certs.clientPfx);
        grava("ca.pem", certs.caPem);
        grava("QvNFeServicos.ini", fake_.servicesIni());
        qvfiscal::InstalarSchemasOficiais(ProgramFolder::file(QStringLiteral("schemas")).toStdString());
        setConfignf("serie", ProgramFolder::file(QStringLiteral("cliente.pfx")));
        setConfignf("senha", QString::fromStdString(certs.clientPfxPassword));
        setConfignf("NFCE_Serie", 1);
        setConfignf("nfce_id_token", QStringLiteral("1"));
        setConfignf("nfce_token", QStringLiteral("A1B2C3D4E5F6"));
        setConfignf("NFCE_Motivo_Cancelamento", QStringLiteral("NOTA EMITIDA SEM VENDA CORRESPONDENTE"));
        SistemaSettings(dm().dbdados).setValue(QStringLiteral("cnpj"), QStringLiteral("12.345.678/0001-95"));
        // New rows take their keys from the movement counter, above the
        // tests' own rows.
        SistemaSettings(dm().dbdados).setValue(QStringLiteral("movimento"), 1000);
        // TemInternet: the fake's own port answers.
        setPath("INTERNET_Teste_Host", QStringLiteral("127.0.0.1"));
        setPath("INTERNET_Teste_Porta", fake_.port());
        DataSet& conf = dmfiscal().tblconf_nf;
        conf.First();
        conf.Edit();
        conf.FieldByName(QStringLiteral("SSLLib")).SetAsInteger(1); // OpenSSL
        conf.Post();
        qvfiscal::TQvNFe& nfce = dmfiscal().nfce();
        nfce.Configuracoes().Arquivos().SetIniServicos(
            ProgramFolder::file(QStringLiteral("QvNFeServicos.ini")).toStdString());
        nfce.Configuracoes().WebServices().SetArquivoCAServidor(
            ProgramFolder::file(QStringLiteral("ca.pem")).toStdString());
        danfce_.MostraPreview = false;
        nfce.SetDANFE(&danfce_);
        // The data module makes the archive's folders at start-up.
        QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFCe()));
        if (engine() == SqlEngine::PostgreSQL) {
            servidor_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            setPath("hostserver", QStringLiteral("127.0.0.1"));
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QStringLiteral("c:\\loja\\dados"));
        }
    }
    void TearDown() override
    {
        if (dbs_)
            dmfiscal().nfce().SetDANFE(nullptr);
        Clock::reset();
        FiscalShop::TearDown();
    }

    static void grava(const char* nome, const std::string& bytes)
    {
        QFile f(ProgramFolder::file(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // A signed NFC-e of that number archived as "nfce_<n>.xml"; its key.
    // With `autorizada` the authority holds it as authorized and the
    // archive also has its nfeProc as "<key>.xml".
    std::string nota(int numero, bool autorizada)
    {
        ConfigurarNFCe();
        qvfiscal::NotaFiscal& n = dmfiscal().nfce().NotasFiscais().Add();
        PreencheNota(n.NFe(), numero);
        n.Assinar();
        const std::string chave = n.NumID();
        const std::string xml = n.XMLOriginal();
        arquiva(QStringLiteral("nfce_%1.xml").arg(numero), xml);
        if (autorizada) {
            FakeNotaRegistrada r;
            r.chave = chave;
            r.digVal = n.NFe().signature.DigestValue;
            r.cnpj = kCnpjDoCertificado;
            r.nProt = "1352600000" + std::to_string(10000 + numero);
            autorizadora_->registrar(r);
            arquiva(QString::fromStdString(chave + ".xml"),
                    NfeProcDeTeste(xml, ProtNFeDeTeste(chave, 100, r.nProt, r.digVal)));
        }
        dmfiscal().nfce().NotasFiscais().Clear();
        return chave;
    }
    static void arquiva(const QString& arquivo, const std::string& texto)
    {
        ASSERT_TRUE(GravaTextoServidor(QString::fromStdString(texto), PastaXMLNFCe(), arquivo));
    }
    static std::string arquivado(const QString& arquivo)
    {
        return LeTextoServidor(PastaXMLNFCe(), arquivo).toStdString();
    }

    void linha(const LinhaNFCe& l)
    {
        auto texto = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        dm().dbdados.Exec(
            QStringLiteral("insert into nfce (numero,nfce_numero,serie,nfce_data_emissao,nfce_hora_emissao,"
                           "NFCe_Transmitida,nfce_cancelada,NFCE_Emitida_em_Contingencia,NFCE_Numero_Inutilizado,"
                           "NFCE_Com_Erro,arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,NFCE_Numero_da_Venda,"
                           "NFCe_Nota_Para_Estornar) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {l.numero, l.nota, l.serie, l.dia, l.hora, l.transmitida, l.cancelada, l.contingencia, l.inutilizada,
             l.erro, texto(l.antes), texto(l.enviado), l.venda ? QVariant(l.venda) : QVariant(), l.estornar});
    }
    // A sale that stands (`cupom` and its `pdv1` line), not yet marked.
    void venda(int numero)
    {
        dm().dbdados.Exec(QStringLiteral("insert into cupom (numero) values (?)"), {numero});
        dm().dbdados.Exec(QStringLiteral("insert into pdv1 (cupom_numero) values (?)"), {numero});
    }
    // The sale's marks of an issued note as "tem_nfce/nfce_numero/Emitido_NFCe"
    // ("0/0/0" for a sale without them or with no row).
    QString marcasDaVenda(int numero)
    {
        Database& b = dm().dbdados;
        return QStringLiteral("%1/%2/%3")
            .arg(int(b.SelectValue(QStringLiteral("select tem_nfce from cupom where numero=?"), {numero}).toBool()))
            .arg(b.SelectValue(QStringLiteral("select nfce_numero from cupom where numero=?"), {numero}).toInt())
            .arg(int(b.SelectValue(QStringLiteral("select Emitido_NFCe from pdv1 where cupom_numero=?"), {numero})
                         .toBool()));
    }
    // A column of the row with that key.
    QVariant coluna(int numero, const char* nome)
    {
        return dm().dbdados.SelectValue(QStringLiteral("select %1 from nfce where numero=?").arg(QLatin1String(nome)),
                                        {numero});
    }
    bool marcada(int numero, const char* nome) { return coluna(numero, nome).toBool(); }
    // `tblnfce` open and on the row with that key.
    static void naLinha(int numero)
    {
        DataSet& t = TabelaNFCe();
        t.Close();
        t.SetFilter(QString());
        t.SetFiltered(false);
        t.Open();
        ASSERT_TRUE(t.Locate(QStringLiteral("numero"), numero));
    }

    // Requests the fake's service took so far.
    int pedidos(const std::string& servico) const
    {
        int n = 0;
        for (const auto& r : fake_.requests())
            n += r.service == servico ? 1 : 0;
        return n;
    }
    std::vector<FakeSefazRequest> pedidosDe(const std::string& servico) const
    {
        std::vector<FakeSefazRequest> r;
        for (const auto& p : fake_.requests())
            if (p.service == servico)
                r.push_back(p);
        return r;
    }

    FakeSefaz fake_;
    std::shared_ptr<FakeAutorizadora> autorizadora_;
    FakeEventService* eventos_ = nullptr;
    FakeInutilizacaoService* inutilizacao_ = nullptr;
    std::unique_ptr<FakeFileServer> servidor_;
    DANFCeGravado danfce_;
};

} // namespace qvtest
