#include "pos/LojaDemonstracao.h"

#include "core/CartoesPreVenda.h"
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/MesasDaLoja.h"
#include "core/PasswordHash.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "pos/NotaFornecedorDemonstracao.h"
#include "pos/PrimeiraExecucao.h"
#include "pos/TerminalState.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace {

struct ProdutoDemo {
    int codigo;
    const char* descricao;
    const char* un;
    double venda;
    const char* ncm;
    const char* linha;
    double estoque;
    bool balanca = false;
    bool st = false; // tax substitution: CFOP 405, CSOSN 500
};

// The catalogue, by group; the touch screen shows each group in this order.
const std::vector<ProdutoDemo>& catalogo()
{
    static const std::vector<ProdutoDemo> c = {
        {1, "ARROZ TIPO 1 5KG", "UN", 27.90, "10063021", "MERCEARIA", 500},
        {2, "FEIJAO CARIOCA 1KG", "UN", 8.49, "07133319", "MERCEARIA", 500},
        {3, "ACUCAR REFINADO 1KG", "UN", 4.99, "17019900", "MERCEARIA", 500},
        {4, "CAFE TORRADO 500G", "UN", 18.90, "09012100", "MERCEARIA", 500},
        {5, "OLEO DE SOJA 900ML", "UN", 7.49, "15079011", "MERCEARIA", 500},
        {6, "MACARRAO ESPAGUETE 500G", "UN", 4.29, "19021900", "MERCEARIA", 500},
        {7, "SAL REFINADO 1KG", "UN", 2.79, "25010020", "MERCEARIA", 500},
        {8, "FARINHA DE TRIGO 1KG", "UN", 5.49, "11010010", "MERCEARIA", 500},
        {9, "LEITE UHT INTEGRAL 1L", "UN", 5.19, "04012010", "MERCEARIA", 500},
        {10, "BISCOITO RECHEADO 130G", "UN", 3.49, "19053100", "MERCEARIA", 500},
        {11, "REFRIGERANTE COLA 2L", "UN", 9.99, "22021000", "BEBIDAS", 500, false, true},
        {12, "AGUA MINERAL 500ML", "UN", 2.50, "22011000", "BEBIDAS", 1000},
        {13, "SUCO DE UVA 1L", "UN", 11.90, "20096100", "BEBIDAS", 500},
        {14, "CERVEJA LATA 350ML", "UN", 4.59, "22030000", "BEBIDAS", 1000, false, true},
        {15, "ENERGETICO 250ML", "UN", 8.90, "22029900", "BEBIDAS", 500, false, true},
        {21, "BANANA PRATA KG", "KG", 6.98, "08039000", "HORTIFRUTI", 300, true},
        {22, "TOMATE KG", "KG", 8.90, "07020000", "HORTIFRUTI", 300, true},
        {23, "BATATA KG", "KG", 5.99, "07019000", "HORTIFRUTI", 300, true},
        {24, "CEBOLA KG", "KG", 4.99, "07031019", "HORTIFRUTI", 300, true},
        {25, "MACA GALA KG", "KG", 9.98, "08081000", "HORTIFRUTI", 300, true},
        {31, "PAO FRANCES KG", "KG", 16.90, "19059010", "PADARIA", 200, true},
        {32, "PAO DE QUEIJO KG", "KG", 39.90, "19059090", "PADARIA", 100, true},
        {33, "BOLO DE CENOURA FATIA", "UN", 6.50, "19059090", "PADARIA", 200},
        {34, "SONHO", "UN", 4.50, "19059090", "PADARIA", 200},
        {41, "QUEIJO MUSSARELA KG", "KG", 49.90, "04069090", "FRIOS", 100, true},
        {42, "PRESUNTO COZIDO KG", "KG", 39.90, "16024900", "FRIOS", 100, true},
        {43, "MORTADELA KG", "KG", 24.90, "16010000", "FRIOS", 100, true},
        {44, "IOGURTE MORANGO 170G", "UN", 3.29, "04032000", "FRIOS", 300},
        {45, "MANTEIGA 200G", "UN", 12.90, "04051000", "FRIOS", 200},
        {51, "X-BURGUER", "UN", 22.00, "21069090", "LANCHES", 0},
        {52, "CACHORRO QUENTE", "UN", 12.00, "21069090", "LANCHES", 0},
        {53, "PIZZA BROTO", "UN", 18.00, "19059090", "LANCHES", 0},
        {54, "SALGADO ASSADO", "UN", 7.00, "19059090", "LANCHES", 300},
        {55, "CAFE EXPRESSO", "UN", 5.00, "21011200", "LANCHES", 0},
        {61, "DETERGENTE 500ML", "UN", 2.89, "34022000", "LIMPEZA", 400},
        {62, "SABAO EM PO 1KG", "UN", 14.90, "34022000", "LIMPEZA", 300},
        {63, "AGUA SANITARIA 2L", "UN", 6.99, "28289011", "LIMPEZA", 300},
        {64, "PAPEL HIGIENICO 12 ROLOS", "UN", 19.90, "48181000", "LIMPEZA", 200},
        {65, "ESPONJA DUPLA FACE", "UN", 1.99, "68053090", "LIMPEZA", 400},
        {60, "CESTA BASICA", "UN", 62.00, "10063021", "MERCEARIA", 0},
    };
    return c;
}

// The kit: its components, the quantity of each and its price in the kit.
struct ComponenteKit {
    int codigo;
    double qtde;
    double preco;
};
const ComponenteKit kCesta[] = {{1, 1, 26.00}, {2, 2, 8.00}, {3, 1, 4.50}, {4, 1, 8.00}, {5, 1, 7.50}};

// One statement with its values bound.
void inserir(Database& b, const char* sql, const QVariantList& valores)
{
    b.Exec(QString::fromLatin1(sql), SqlParams(valores));
}

void semearEmitente(Database& b, const QString& certificado, const QString& senhaCertificado)
{
    SistemaSettings(b).setValues({{"cnpj", LojaDemonstracao::kCnpj},
                                  {"ie", LojaDemonstracao::kIe},
                                  {"razao", "MERCADINHO DEMONSTRACAO LTDA"},
                                  {"fantasia", "MERCADINHO DEMONSTRACAO"},
                                  {"endereco", "AVENIDA PAULISTA"},
                                  {"nro", "1000"},
                                  {"bairro", "BELA VISTA"},
                                  {"cidade", "SAO PAULO"},
                                  {"uf", "SP"},
                                  {"cep", "01310-100"},
                                  {"telefone", "1130000000"},
                                  {"PEDIR_SENHA", true},
                                  // The IBPT rates below stand until the end of next year.
                                  {"ibpt_vigencia", QDate(QDate::currentDate().year() + 1, 12, 31)},
                                  {"ibpt_chave", "DEMO01"}});
    if (b.SelectValue(QStringLiteral("select count(*) from cidades where id='3550308'")).toInt() == 0)
        inserir(b, "insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')", {});
    // Homologation: the authority answers, the notes have no fiscal value.
    ConfignfSettings(b).setValues(
        {{"serie", certificado},
         {"senha", SecretStore::protect(senhaCertificado, SecretKey::Shop)},
         {"operacao", 0},
         {"modalidade", 0},
         {"NFCE_Serie", 1},
         {"nfce_id_token", "000001"},
         {"nfce_token", SecretStore::protect(QStringLiteral("DEMONSTRACAO0CSC0000000000000001"), SecretKey::Shop)},
         {"NCM_Padrao", "2106.90.90"},
         {"NFCE_Motivo_Cancelamento", "VENDA DESFEITA A PEDIDO DO CLIENTE"},
         // Notes go on offline when the authority cannot be reached.
         {"NFCE_Emitir_em_Contingencia", true}});
}

void semearProdutos(Database& b)
{
    int ordem = 0;
    QString grupo;
    for (const ProdutoDemo& p : catalogo()) {
        if (p.linha != grupo) {
            grupo = QString::fromLatin1(p.linha);
            ordem = 0;
        }
        inserir(b,
                "insert into produtos (codigo,ref,descricao,un,barra,marca,ncm,custo,venda,balanca,qtde,origem,"
                "touch_ordem,linha,ativo,impressora,apagado) values (?,?,?,?,?,'DEMO',?,?,?,?,?,0,?,?,false,0,false)",
                {p.codigo, QString::number(p.codigo), QString::fromLatin1(p.descricao), QString::fromLatin1(p.un),
                 LojaDemonstracao::barra(p.codigo), QString::fromLatin1(p.ncm), p.venda * 0.6, p.venda, p.balanca,
                 p.estoque, QStringLiteral("%1").arg(++ordem, 3, 10, QLatin1Char('0')), grupo});
        if (p.st)
            inserir(b, "insert into prod6 (codigo,cst_icms,cfop) values (?,'500','405')", {p.codigo});
        if (p.balanca)
            b.Exec(QStringLiteral("update produtos set codigo_balanca=? where codigo=?"),
                   {QStringLiteral("%1").arg(p.codigo, 4, 10, QLatin1Char('0')), p.codigo});
    }
    for (const ComponenteKit& k : kCesta)
        inserir(b, "insert into prod2 (codigo,codigo_da_composicao,qtde,preco_venda) values (?,?,?,?)",
                {LojaDemonstracao::kCesta, k.codigo, k.qtde, k.preco});
    // The sandwich asks for its add-ons.
    b.Exec(QStringLiteral("update produtos set Tipo_Produto=1 where codigo=?"), {LojaDemonstracao::kLanche});
    // Its add-ons, each picked by its shortcut.
    const struct {
        const char* atalho;
        const char* descricao;
        double valor;
    } complementos[] = {{"BC", "BACON", 4.0}, {"OV", "OVO", 2.5}, {"CH", "CHEDDAR", 3.0}};
    int complemento = 0;
    for (const auto& c : complementos) {
        inserir(b, "insert into complementos (codigo,atalho,descricao,valor) values (?,?,?,?)",
                {++complemento, QString::fromLatin1(c.atalho), QString::fromLatin1(c.descricao), c.valor});
        // Offered with the sandwich.
        inserir(b, "insert into prod3 (codigo_produto,codigo_complemento,acao) values (?,?,0)",
                {LojaDemonstracao::kLanche, complemento});
    }
    // Water: 2,00 each from six bottles.
    inserir(b, "insert into prod7 (codigo,tipo,preco,desconto_percentual,qtde_venda,dti,dtf) values (?,1,2,0,6,?,?)",
            {LojaDemonstracao::kAgua, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
             QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))});
    // The tax burden shown on the notes, per NCM (federal, state, municipal %).
    QStringList ncms;
    for (const ProdutoDemo& p : catalogo())
        if (!ncms.contains(QString::fromLatin1(p.ncm)))
            ncms << QString::fromLatin1(p.ncm);
    for (const QString& ncm : ncms)
        if (b.SelectValue(QStringLiteral("select count(*) from cf where cf=?"), {ncm}).toInt() == 0)
            inserir(b, "insert into cf (cf,ibpt_aliq_fed,ibpt_aliq_est,ibpt_aliq_mun) values (?,?,?,?)",
                    {ncm, 13.45, 18.0, 0.0});
}

void semearClientes(Database& b)
{
    if (b.SelectValue(QStringLiteral("select count(*) from cliente where codigo=1")).toInt() == 0)
        inserir(b, "insert into cliente (codigo,nome) values (1,'CONSUMIDOR')", {});
    struct ClienteDemo {
        int codigo;
        const char* nome;
        const char* cnpj;
        const char* endereco;
        QVariant limite, fechamento, vencimento;
    };
    const ClienteDemo clientes[] = {
        {LojaDemonstracao::kClienteCrediario, "JOSE DA SILVA", "529.982.247-25", "RUA AUGUSTA", 300, 31, 10},
        {LojaDemonstracao::kClienteCpf, "MARIA OLIVEIRA", "111.444.777-35", "RUA DA CONSOLACAO", {}, {}, {}},
        {LojaDemonstracao::kClienteEmpresa, "PADARIA BOM PAO LTDA", "11.222.333/0001-81", "RUA VERGUEIRO", {}, {}, {}},
    };
    for (const ClienteDemo& c : clientes) {
        const QString nome = QString::fromLatin1(c.nome);
        const QString cnpj = QString::fromLatin1(c.cnpj);
        inserir(b,
                "insert into cliente (codigo,nome,cnpj,endereco,numero,bairro,cidade,uf,cep,limite_de_credito,"
                "dia_limite_compra,dia_vencimento_compra,datacadastro,cliente,dados) "
                "values (?,?,?,?,'100','CENTRO','SAO PAULO','SP','01000-000',?,?,?,?,true,?)",
                {c.codigo, nome, cnpj, QString::fromLatin1(c.endereco), c.limite, c.fechamento, c.vencimento,
                 QDate::currentDate(), nome + u' ' + cnpj});
    }
}

void semearFormas(Database& b)
{
    // The first start made cash, cards, vouchers and the agreement; the demo
    // adds PIX and the store credit with two plans.
    // After the first start's five buttons on the payment screen.
    // `forma_nfce` is the kind's position in the fiscal engine's list, not
    // the authority's code: PIX goes out as 17, the store credit as 05.
    inserir(b, "insert into formas (atalho,descricao,forma_nfce,evento,ordem_touch) values ('P',?,?,0,'6')",
            {QString::fromLatin1(LojaDemonstracao::kPix), int{qvfiscal::fpPagamentoInstantaneo}});
    inserir(b, "insert into formas (atalho,descricao,forma_nfce,evento,ordem_touch) values ('C',?,?,1,'7')",
            {QString::fromLatin1(LojaDemonstracao::kCrediario), int{qvfiscal::fpCreditoLoja}});
    const int crediario = b.SelectValue(QStringLiteral("select codigo from formas where descricao=?"),
                                        {QString::fromLatin1(LojaDemonstracao::kCrediario)})
                              .toInt();
    inserir(b,
            "insert into desdobra (descricao,parcelas,partida,periodo,forma,tipo,vencimento_dia,"
            "inicio_parcelamento_mes_atual,com_entrada,juro) values ('30/60/90',3,30,30,?,null,null,0,false,0)",
            {crediario});
    inserir(b,
            "insert into desdobra (descricao,parcelas,partida,periodo,forma,tipo,vencimento_dia,"
            "inicio_parcelamento_mes_atual,com_entrada,juro) values ('2X DIA 10',2,0,0,?,1,10,0,false,0)",
            {crediario});
}

// What the back office works with from the first minute: the tables of
// the table map, the stages an order goes through and printed pre-sale
// cards.
void semearRetaguarda(Database& b)
{
    DefinirQuantidadeMesas(b, LojaDemonstracao::kMesas);
    const QString cnpj = QString::fromLatin1(LojaDemonstracao::kCnpj);
    const QDateTime agora = Clock::now();
    int ordem = 0;
    for (const char* etapa : {"RECEBIDO", "EM PREPARO", "SAIU PARA ENTREGA", "ENTREGUE"}) {
        // The stage's id: the shop's CNPJ and a moment of its own.
        const QString id = cnpj + agora.addMSecs(ordem).toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        ++ordem;
        inserir(b,
                "insert into statuspd (ordem,descricao,usar_no_painel,comunicar_cliente,informar_responsavel,id) "
                "values (?,?,true,?,false,?)",
                {QString::number(ordem), QString::fromLatin1(etapa), ordem >= 3, id});
    }
    NovosCartoesPreVenda(LojaDemonstracao::kCartoesPreVenda);
}

// The return notes' models beside the first start's sale: a customer's
// goods coming back (an entry) and goods going back to a supplier (an exit),
// each with the codes of goods bought for resale (CFOP 202, or 411 under tax
// substitution, with the direction's figure in front). A product's own tax
// row still names its codes, so goods sold under substitution return as such.
void semearOperacoes(Database& b)
{
    const struct {
        const char* descricao;
        int efeito;
    } modelos[] = {{"DEVOLUCAO DE VENDA", 1}, {"DEVOLUCAO DE COMPRA", 0}};
    for (const auto& m : modelos)
        inserir(b,
                "insert into operacao (descricao,natureza_da_operacao,finalidade_da_emissao,efeito_entrada_saida,"
                "transporte_frete_por_conta_de,produtos_cfop,produtos_csosn,produtos_cfop_st,produtos_csosn_st,"
                "produtos_cfop_interestadual,produtos_csosn_interestadual,produtos_cfop_st_interestadual,"
                "produtos_csosn_st_interestadual,produtospdif,produtospdifinterest,tributos_transparencia_fiscal,"
                "aproveitamento_de_credito_ICMS,produtosignorarprod6) "
                "values (?,?,1,?,3,'202','102','411','500','202','102','411','500',0,0,false,false,false)",
                {QString::fromLatin1(m.descricao), QString::fromLatin1(m.descricao), m.efeito});
}

void semearOperador(Database& b)
{
    inserir(
        b, "insert into usuarios (nome,usuario,senha) values ('OPERADOR DE CAIXA',?,?)",
        {QString::fromLatin1(LojaDemonstracao::kUsuario), HashSenha(QString::fromLatin1(LojaDemonstracao::kSenha))});
    const int codigo = b.SelectValue(QStringLiteral("select codigo from usuarios where usuario=?"),
                                     {QString::fromLatin1(LojaDemonstracao::kUsuario)})
                           .toInt();
    // Every right: the demo's operator is also its manager.
    for (const Row& r : b.Select(QStringLiteral("select codigo from acessos order by codigo")).rows)
        inserir(b, "insert into acesso (codigo_usuario,codigo_acesso) values (?,?)", {codigo, r.value(0)});
}

void semearTerminal(Database& local)
{
    // A fiscal terminal whose DANFCe opens on the roll's preview; the
    // deliveries' stages show on the sales window's agenda.
    PathSettings(local).setValues({{"NFCE_Fiscal_NaoFiscal", 0},
                                   {"NFCE_danfce_modelo", 0},
                                   {"nfce_preview", true},
                                   {"NFCE_Perguntar_Para_Imprimir", false},
                                   {"Entrega_Mostrar_Painel", true}});
}

} // namespace

QString LojaDemonstracao::barra(int codigo)
{
    const QString doze = QStringLiteral("7890000") + QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0'));
    return doze + DigitoEAN13(doze);
}

std::vector<int> LojaDemonstracao::produtos()
{
    std::vector<int> r;
    for (const ProdutoDemo& p : catalogo())
        r.push_back(p.codigo);
    return r;
}

bool LojaSemDados()
{
    Database& b = dm().dbdados;
    return b.SelectValue(QStringLiteral("select count(*) from produtos")).toInt() == 0
           && b.SelectValue(QStringLiteral("select count(*) from cupom")).toInt() == 0
           && b.SelectValue(QStringLiteral("select count(*) from cliente where codigo<>1")).toInt() == 0;
}

bool SemearLojaDemonstracao(const QString& certificado, const QString& senhaCertificado)
{
    if (!LojaSemDados())
        return false;
    // What the first activation writes (the forms of payment, the rights,
    // the first user) comes first: the demo builds on it. Without the sales
    // window (the shell's verb) a terminal state of its own stands in.
    {
        TerminalState proprio;
        const bool semJanela = !HasTerminalState();
        if (semJanela)
            SetTerminalState(&proprio);
        PrepararDadosPrimeiraExecucao();
        if (semJanela)
            SetTerminalState(nullptr);
    }
    Database& b = dm().dbdados;
    {
        Transaction tx(b);
        semearEmitente(b, certificado, senhaCertificado);
        semearProdutos(b);
        semearClientes(b);
        semearFormas(b);
        semearOperacoes(b);
        semearOperador(b);
        semearRetaguarda(b);
        tx.commit();
    }
    Transaction tx(dm().dblocal);
    semearTerminal(dm().dblocal);
    tx.commit();
    for (DataSet* row : {&dm().tblsistema, &dm().tblconfignf})
        if (row->Active())
            row->Refresh();
    SemearNotaFornecedorDemonstracao();
    return true;
}

void LigarAutorizadoraDemonstracao(int porta)
{
    PathSettings(dm().dblocal).setValues({{"INTERNET_Teste_Host", "127.0.0.1"}, {"INTERNET_Teste_Porta", porta}});
}
