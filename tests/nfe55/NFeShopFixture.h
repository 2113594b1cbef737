#pragma once
// The issuing shop (both engines: the fake tax authority, the schemas, the
// data folder through the fake file server in client/server mode) with what
// the NF-e documents need: the NF-e component pointed at the fake, its
// archive folder `xml\nfe`, a second city, client 10 as a complete recipient
// and carrier, the operation model 1 "VENDA", the NF-e series and counter,
// and documents written straight into `nfe`, `nfe1`, `nfe2` and `nfe4` as
// the editor leaves them. The editor and the operation picker are recording
// fakes.
#include "core/Clock.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramFolder.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/TelasNFe.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "nfe55/TabelasNFe.h"
#include "tests/nfce/IssuingFixture.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// The first line of every alert, of one line or two.
inline QStringList alertas(const DialogResponderScope& d)
{
    QStringList r;
    for (const auto& s : d.seen())
        if (s.name.startsWith(QLatin1String("Tfrmalerta")) && !s.texts.isEmpty())
            r << s.texts.front();
    return r;
}

// Answers every question with `sim`; `tela` handles the other forms.
inline DialogResponder responde(bool sim, std::function<void(QDialog&)> tela = {})
{
    return [sim, tela](DialogRequest& r) {
        if (!r.dialog)
            return;
        if (r.name.startsWith(QStringLiteral("Tfrmalerta"))) {
            if (sim)
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
            return;
        }
        if (tela)
            tela(*r.dialog);
    };
}

// A document as its rows: the header's columns and one map per row of
// each detail table.
struct DocumentoTeste {
    QVariantMap nfe;
    std::vector<QVariantMap> itens;
    std::vector<QVariantMap> parcelas;
    std::vector<QVariantMap> referencias;
};

class NFeShop : public IssuingShop {
public:
    static constexpr int kModelo = 1; // operacao "VENDA"
    static constexpr int kCliente = SaleCatalogue::kClienteLimite; // a complete recipient and carrier
    static constexpr const char* kCpf = "123.456.789-09";

    // What the recording editor was opened on: (numero, venda_numero).
    std::vector<std::pair<int, int>> editados;
    // What the operation picker answers (nothing: the operator left).
    std::optional<int> operacaoEscolhida = kModelo;

    static qvfiscal::TNFe& notaNFe() { return dmfiscal().nfe().NotasFiscais().Items(0).NFe(); }
    static qvfiscal::NotaFiscal& notaFiscalNFe() { return dmfiscal().nfe().NotasFiscais().Items(0); }

protected:
    void SetUp() override
    {
        IssuingShop::SetUp();
        if (!dbs_)
            return;
        qvfiscal::TConfiguracoesNFe& c = dmfiscal().nfe().Configuracoes();
        c.Arquivos().SetIniServicos(ProgramFolder::file("QvNFeServicos.ini").toStdString());
        c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
        if (engine() == SqlEngine::SQLite)
            QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFe()));
        Database& b = dm().dbdados;
        b.Exec("insert into cidades (id,uf,cidade) values ('3304557','RJ','RIO DE JANEIRO')");
        b.Exec("update cliente set cnpj=?,ie='',endereco='RUA DOIS',numero='20',complemento='SALA 3',bairro='CENTRO',"
               "cidade='SAO PAULO',uf='SP',cep='01002-000',fone='1122223333',email='cliente@example.com',"
               "email_nfe='nfe@example.com' where codigo=?",
               {QString::fromLatin1(kCpf), kCliente});
        b.Exec("insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida,finalidade_da_emissao,"
               "obs_linha1,obs_linha2,transporte_frete_por_conta_de,transporte_codigo_transortador,"
               "tributos_transparencia_fiscal,aproveitamento_de_credito_ICMS) "
               "values (?,'VENDA','VENDA DE MERCADORIA',0,0,'DOCUMENTO EMITIDO POR ME','',1,?,true,false)",
               {kModelo, kCliente});
        b.Exec("update sistema set numero_nfe=41");
        setConfignf("NFE_Serie", 1);
        setConfignf("PIS_COFINS_CST", QVariant());
        InstalarEditorNFe([this](int numero, int venda) { editados.emplace_back(numero, venda); });
        InstalarSeletorOperacaoNFe([this] { return operacaoEscolhida; });
    }
    void TearDown() override
    {
        InstalarEditorNFe({});
        InstalarSeletorOperacaoNFe({});
        IssuingShop::TearDown();
    }

    // A one-item note to the CPF recipient of São Paulo: rice, 1 x 100,00,
    // CSOSN 102, CFOP 102, no installments.
    static DocumentoTeste documentoSimples()
    {
        DocumentoTeste d;
        d.nfe = QVariantMap{{"codigo_operacao", kModelo},
                            {"cNF", 31415926},
                            {"nNF", 42},
                            {"serie", 1},
                            {"natOp", "VENDA DE MERCADORIA"},
                            {"dEmi", Clock::today()},
                            {"finNFe", 0},
                            {"tpNF", 0},
                            {"codigo", kCliente},
                            {"cnpj", kCpf},
                            {"nome", "CLIENTE COM LIMITE"},
                            {"endereco", "RUA DOIS"},
                            {"nro", "20"},
                            {"bairro", "CENTRO"},
                            {"cidade", "SAO PAULO"},
                            {"uf", "SP"},
                            {"cep", "01002-000"},
                            {"telefone", "1122223333"},
                            {"email", "nfe@example.com"},
                            {"freteporcontade", 0},
                            {"enviada", false},
                            {"cancelada", false},
                            {"NFe_Consumidor_Final", true},
                            {"Total_ICMSTot_vFrete", 0.0},
                            {"Total_ICMSTot_vOutro", 0.0}};
        d.itens = {item(SaleCatalogue::kArroz, 1, 100)};
        return d;
    }
    static QVariantMap item(int codigo, double qtde, double valor)
    {
        return QVariantMap{{"codigo", codigo},
                           {"cfop", "102"},
                           {"ref", QStringLiteral("REF%1").arg(codigo)},
                           {"barra", SaleCatalogue::barra(codigo)},
                           {"descricao", "ARROZ D'AGUA 5KG"},
                           {"un", "UN"},
                           {"qtde", qtde},
                           {"valor", valor},
                           {"desconto", 0.0},
                           {"csosn", "102"},
                           {"modalidade", 3},
                           {"modalidade_ST", 3},
                           {"ncm", "10063021"},
                           {"cstipi", "53"},
                           {"cst_pis_cofins", "07"},
                           {"origem", 0},
                           {"VL_PROD", qtde * valor},
                           {"TOTAL_Vl_Prod", qtde * valor}};
    }
    static QVariantMap parcela(const char* forma, double valor, const QDate& venc)
    {
        return QVariantMap{{"forma", forma}, {"valor", valor}, {"venc", venc}};
    }

    // Writes the document's rows; its `numero`.
    int documento(const DocumentoTeste& d)
    {
        const int numero = inserir("nfe", d.nfe, "numero").toInt();
        for (const auto& [tabela, linhas] :
             {std::pair{"nfe1", &d.itens}, std::pair{"nfe2", &d.parcelas}, std::pair{"nfe4", &d.referencias}})
            for (QVariantMap linha : *linhas) {
                linha.insert("numero", numero);
                inserir(tabela, linha);
            }
        return numero;
    }
    static QVariant inserir(const char* tabela, const QVariantMap& colunas, const char* retorno = nullptr)
    {
        QStringList marcas(colunas.size(), QStringLiteral("?"));
        QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(QLatin1String(tabela), colunas.keys().join(u','), marcas.join(u','));
        if (retorno)
            sql += QStringLiteral(" returning ") + QLatin1String(retorno);
        return ::dm().dbdados.SelectValue(sql, SqlParams(colunas.values()));
    }
    // A column of an `nfe` or `nfe1` row.
    static QVariant coluna(const char* tabela, const char* nome, int numero, const char* filtro = "")
    {
        return ::dm().dbdados.SelectValue(QStringLiteral("select %1 from %2 where numero=? %3")
                                              .arg(QLatin1String(nome), QLatin1String(tabela), QLatin1String(filtro)),
                                          {numero});
    }
    // A column of every item of the document, in their order.
    static QVariantList itens(const char* nome, int numero)
    {
        QVariantList r;
        const RowSet rs = ::dm().dbdados.Select(
            QStringLiteral("select %1 from nfe1 where numero=? order by qv_id").arg(QLatin1String(nome)), {numero});
        for (const Row& l : rs.rows)
            r << l.value(0);
        return r;
    }
    // The note the component holds, signed and checked against the
    // authority's schemas: the validation's error text, empty when valid.
    static std::string validar()
    {
        try {
            dmfiscal().nfe().NotasFiscais().Assinar();
            dmfiscal().nfe().NotasFiscais().Validar();
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

} // namespace qvtest
