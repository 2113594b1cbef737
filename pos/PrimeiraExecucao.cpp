/*
 * Fills the shop's database and the terminal's local one with the rows and settings that selling
 * relies on, checking first what each already holds. PrepararDadosPrimeiraExecucao runs the steps
 * in turn, on dm().dbdados for nearly everything and on dm().dblocal for the receipt widths. The
 * order matters in one place: prepararModeloNFe copies the fiscal codes that
 * prepararCodigosFiscais has just completed. The steps share no state but the databases, and each
 * commits its own writes to the shop's database, so a statement that raises leaves the steps
 * before it done and the later ones for the next run.
 */
#include "pos/PrimeiraExecucao.h"

#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "pos/TerminalState.h"

#include <QSet>

namespace {

// Stored only when the setting balanca_mascara_leitura is empty, so a mask the shop has entered is
// kept.
const QString kMascaraBalanca = QStringLiteral("2CCCC00TTTTTDV");
// Written to both vl_max_prod and vl_max_venda by prepararLimites.
constexpr double kLimitePadrao = 9999999.0;

// One row for an empty `formas` table. The texts are converted with fromLatin1, so they must stay
// plain ASCII; an accented literal in a UTF-8 source would be stored garbled.
struct FormaPadrao {
    const char* atalho;
    const char* descricao;
    int forma_nfce;
    int evento;
    const char* ordem_touch; // null: none
    const char* imagem; // null: none
};

// `forma_nfce` is the position of the kind in the fiscal engine's list, which
// the authority receives as its own code (fpCartaoDebito goes out as tPag 04).
const FormaPadrao kFormas[] = {
    {"D", "DINHEIRO", qvfiscal::fpDinheiro, 0, "1", "dinheiro.bmp"},
    {"T", "CARTAO DE DEBITO", qvfiscal::fpCartaoDebito, 0, "2", "c_debito.bmp"},
    {"O", "CARTAO DE CREDITO", qvfiscal::fpCartaoCredito, 0, "3", "c_credito.bmp"},
    {"A", "VALE ALIMENTACAO", qvfiscal::fpValeAlimentacao, 0, "4", "valiment.bmp"},
    {"R", "VALE REFEICAO", qvfiscal::fpValeRefeicao, 0, "5", "vrefeica.bmp"},
    {"V", "CONVENIO", qvfiscal::fpCreditoLoja, 2, nullptr, nullptr},
    // "Other" (tPag 99): the position of an older list of kinds, 11, is a
    // bank deposit today.
    {"U", "OUTRAS", qvfiscal::fpOutro, 5, nullptr, nullptr},
};

// A null pointer becomes an invalid QVariant, which is bound as SQL null. That matters for
// ordem_touch, because prepararFormas tells an older table from a configured one by its nulls.
QVariant textoOuNulo(const char* texto) { return texto ? QVariant(QString::fromLatin1(texto)) : QVariant(); }

// The name is resolved when the row is written, so `formas` stores the path as ProgramFolder gives
// it at that moment, not the bare file name.
QString imagemDaForma(const char* arquivo) { return ProgramFolder::file(QString::fromLatin1(arquivo)); }

// Handles three states of `formas`: empty (all the defaults go in), filled without any touch order
// (orders and pictures are added), and filled with at least one order (nothing changes).
void prepararFormas(Database& banco)
{
    if (banco.Select(QStringLiteral("select descricao from formas")).rows.empty()) {
        Transaction tx(banco);
        // One transaction holds all the forms. Were they committed one by one, a failure halfway
        // would leave a table that is no longer empty, and the next run would not add the rest.
        for (const FormaPadrao& f : kFormas)
            banco.Exec(
                QStringLiteral("insert into formas (atalho,descricao,forma_nfce,evento,ordem_touch,arquivo_imagem) "
                               "values(?,?,?,?,?,?)"),
                {QString::fromLatin1(f.atalho), QString::fromLatin1(f.descricao), f.forma_nfce, f.evento,
                 textoOuNulo(f.ordem_touch), f.imagem ? QVariant(imagemDaForma(f.imagem)) : QVariant()});
        tx.commit();
        return;
    }
    // Forms of an older installation without touch order: they get one, and
    // the usual forms their pictures. A table where any form has an order is
    // the operator's and stays as it is.
    if (!banco.Select(QStringLiteral("select codigo,ordem_touch from formas where ordem_touch is not null"))
             .rows.empty())
        return;
    {
        // The inner block ends this transaction before the pictures are handled, since each
        // picture below opens a transaction of its own. The form with codigo 7 gets the order "7".
        Transaction tx(banco);
        banco.Exec(
            QStringLiteral("update formas set ordem_touch=cast(codigo as varchar(2)) where ordem_touch is null"));
        tx.commit();
    }
    // Reached only in the run that has just given the orders: from then on the check above finds
    // an order and returns.
    const RowSet formas = banco.Select(QStringLiteral("select codigo,descricao,arquivo_imagem from formas"));
    for (const Row& row : formas.rows) {
        // A form that already has a picture keeps it.
        if (!row[2].toString().isEmpty())
            continue;
        // Spaces and case are evened out before the comparison, so " Dinheiro " matches "DINHEIRO"
        // and gets dinheiro.bmp. A description that matches none of the defaults is left without a
        // picture, as are the defaults that have none.
        const QString descricao = row[1].toString().trimmed().toUpper();
        for (const FormaPadrao& f : kFormas)
            if (f.imagem && descricao == QLatin1String(f.descricao)) {
                Transaction tx(banco);
                banco.Exec(QStringLiteral("update formas set arquivo_imagem=? where codigo=?"),
                           {imagemDaForma(f.imagem), row[0]});
                tx.commit();
            }
    }
}

// Completes the codes column by column: if only NFCe_CSOSN_Com_ST is empty, it alone receives
// "500" and the other five keep their values. It must run before prepararModeloNFe, which reads
// these columns.
void prepararCodigosFiscais(Database& banco)
{
    static const std::pair<const char*, const char*> kCodigos[] = {
        {"NFCe_CFOP_Com_ST", "405"},  {"NFCe_CSOSN_Com_ST", "500"},          {"NFCe_CFOP_Sem_ST", "102"},
        {"NFCe_CSOSN_Sem_ST", "102"}, {"NFCe_CFOP_Produtos_Com_ANP", "656"}, {"NFCe_CSOSN_Produtos_Com_ANP", "500"},
    };
    ConfignfSettings confignf(banco);
    // The empty columns are gathered first, so that no transaction is opened when there is nothing
    // to write.
    std::vector<std::pair<QString, QString>> vazios;
    for (const auto& [coluna, valor] : kCodigos)
        if (confignf.text(QString::fromLatin1(coluna)).isEmpty())
            vazios.emplace_back(QString::fromLatin1(coluna), QString::fromLatin1(valor));
    if (vazios.empty())
        return;
    Transaction tx(banco);
    for (const auto& [coluna, valor] : vazios)
        confignf.setValue(coluna, valor);
    tx.commit();
}

// A first NF-e operation model, so that a sale can become an NF-e from the
// first day: a sale of goods, to a recipient inside or outside the state,
// with the shop's NFC-e codes (the CFOP without its leading figure, which
// the note's direction and state give). A shop that has models keeps them.
void prepararModeloNFe(Database& banco)
{
    // One model of any kind is enough to stop here; the default is never added beside the shop's
    // own.
    if (banco.SelectValue(QStringLiteral("select count(*) from operacao")).toInt() > 0)
        return;
    const ConfignfSettings confignf(banco);
    // The model's code columns hold three characters.
    auto codigo = [&confignf](auto campo) { return confignf.get(campo).trimmed().right(3); };
    // The cut to the last three characters lets a setting typed with its leading figure serve as
    // well: "5102" and "102" both give "102".
    const QString cfop = codigo(ConfignfField::NFCe_CFOP_Sem_ST);
    const QString csosn = codigo(ConfignfField::NFCe_CSOSN_Sem_ST);
    const QString csosnST = codigo(ConfignfField::NFCe_CSOSN_Com_ST);
    const QString cfopANP = codigo(ConfignfField::NFCe_CFOP_Produtos_Com_ANP);
    const QString csosnANP = codigo(ConfignfField::NFCe_CSOSN_Produtos_Com_ANP);
    // After the two texts the twelve bound codes follow the column order: six for a sale inside
    // the state, then the same six for another state. The two halves differ only in the CFOP of
    // goods with ST. A column added to the list needs its value at the same position.
    Transaction tx(banco);
    banco.Exec(QStringLiteral(
                   "insert into operacao (descricao,natureza_da_operacao,finalidade_da_emissao,efeito_entrada_saida,"
                   "transporte_frete_por_conta_de,produtos_cfop,produtos_csosn,produtos_cfop_st,produtos_csosn_st,"
                   "produtos_cfop_ANP,produtos_csosn_ANP,produtos_cfop_interestadual,produtos_csosn_interestadual,"
                   "produtos_cfop_st_interestadual,produtos_csosn_st_interestadual,produtos_cfop_ANP_interestadual,"
                   "produtos_csosn_ANP_interestadual,produtospdif,produtospdifinterest,tributos_transparencia_fiscal,"
                   "aproveitamento_de_credito_ICMS,produtosignorarprod6) "
                   "values (?,?,0,0,3,?,?,?,?,?,?,?,?,?,?,?,?,0,0,true,false,false)"),
               {QStringLiteral("VENDA DE MERCADORIA"), QStringLiteral("VENDA DE MERCADORIA"), cfop, csosn,
                codigo(ConfignfField::NFCe_CFOP_Com_ST), csosnST, cfopANP, csosnANP, cfop, csosn,
                // 6404: goods whose tax was withheld before, sold to another state.
                QStringLiteral("404"), csosnST, cfopANP, csosnANP});
    tx.commit();
}

void prepararLimites(Database& banco)
{
    ConfignfSettings confignf(banco);
    // Zero stands for a limit that was not set. The two are written in one transaction, so neither
    // is stored without the other.
    if (confignf.get(ConfignfField::vl_max_prod) != 0 && confignf.get(ConfignfField::vl_max_venda) != 0)
        return;
    Transaction tx(banco);
    confignf.set(ConfignfField::vl_max_prod, kLimitePadrao);
    confignf.set(ConfignfField::vl_max_venda, kLimitePadrao);
    tx.commit();
}

// Acts only on an empty `usuarios`; where any user exists, PEDIR_SENHA is not touched either.
void prepararPrimeiroUsuario(Database& banco)
{
    if (!banco.Select(QStringLiteral("select codigo from usuarios")).rows.empty())
        return;
    // No password is built in: an empty one never matches, and the user holds
    // no rights anyway (with PEDIR_SENHA off every right is granted). The
    // users screen gives it one.
    Transaction tx(banco);
    banco.Exec(QStringLiteral("insert into usuarios (nome,usuario,senha) values(?,?,null)"),
               {QStringLiteral("ADMINISTRADOR"), QStringLiteral("ADMIN")});
    // Belongs in the same transaction as the insert: with the password prompt still on, a user
    // whose password is null could not get in.
    SistemaSettings(banco).set(SistemaField::PEDIR_SENHA, false);
    tx.commit();
}

// Compares by code only. A code already in `acessos` keeps its stored description, so rewording a
// line of the catalogue does not reach an installation that has it, and a code dropped from the
// catalogue stays in the table.
void prepararAcessos(Database& banco)
{
    QSet<int> existentes;
    for (const Row& row : banco.Select(QStringLiteral("select codigo from acessos")).rows)
        existentes.insert(row[0].toInt());
    QStringList faltam;
    // With 1, 4 and 5 stored, the inserts begin at 6. The set is not updated in this loop, so a
    // code listed twice in the catalogue would be inserted twice; codes must be unique there. The
    // insert names no columns and so depends on `acessos` having just code and description, in
    // that order.
    for (const auto& [codigo, descricao] : CatalogoAcessos())
        if (!existentes.contains(codigo))
            faltam << QStringLiteral("insert into acessos values(") + SqlLiteral::integer(codigo) + QLatin1Char(',')
                          + SqlLiteral::text(descricao) + QStringLiteral(");");
    if (faltam.isEmpty())
        return;
    Transaction tx(banco);
    for (const QString& statement : faltam)
        banco.Exec(statement);
    tx.commit();
}

} // namespace

bool CriarModeloEtiquetaManual(Database& banco)
{
    // Any model counts, whatever its description, so "MANUAL" is not made again while another one
    // remains.
    if (banco.SelectValue(QStringLiteral("select count(*) from modetq")).toInt() > 0)
        return false;
    // Margins and column space 0 mm, 18 px between rows (a band of 42,3 mm),
    // 2 columns of 344 x 142 px (91,0 x 37,6 mm at 96 pixels to the inch).
    Transaction tx(banco);
    banco.Exec(QStringLiteral("insert into modetq (descricao,margem_esquerda,margem_superior,distancia_lateral,"
                              "distancia_vertical,qtde_colunas,largura,altura) values (?,?,?,?,?,?,?,?)"),
               {QStringLiteral("MANUAL"), 0, 0, 0, 18, 2, 344, 142});
    tx.commit();
    return true;
}

const std::vector<std::pair<int, QString>>& CatalogoAcessos()
{
    // Built at the first call and kept for the life of the process, so the returned reference
    // stays valid and later calls cost nothing.
    static const std::vector<std::pair<int, QString>> catalogo = [] {
        // The code identifies a right in `acessos`, and the gaps between codes are harmless. A new
        // line with an unused code is inserted by prepararAcessos at its next run.
        const std::pair<int, const char*> linhas[] = {
            {1, "ENTRAR NO SISTEMA"},
            {4, "REINICIAR VENDA EM ANDAMENTO"},
            {5, "EXCLUIR ÍTEM DA VENDA EM ANDAMENTO"},
            {6, "ALTERAR O TIPO DE MOVIMENTO"},
            {7, "ALTERAR QTDE E PREÇO NA TELA DE VENDA"},
            {10, "FAZER SUPRIMENTO"},
            {20, "FAZER SANGRIA"},
            {30, "ABRIR GAVETA DE DINHEIRO MANUALMENTE"},
            {40, "ALTERAR CADASTRO DE PRODUTO PELA TELA DE VENDA"},
            {50, "FAZER INVENTÁRIO DE PRODUTOS"},
            {51, "REGISTRAR SAIDA AVULSA DE ESTOQUE"},
            {60, "LANÇAR DESPESAS"},
            {70, "APAGAR LANCAMENTO DE DESPESA"},
            {80, "ALTERAR LANÇAMENTO DE DESPESA"},
            {100, "CADASTRO DE PRODUTOS"},
            {110, "APAGAR CADASTRO DE PRODUTO"},
            {111, "AGLUTINAR CADASTROS DE PRODUTOS"},
            {200, "CADASTRO DE CLIENTES"},
            {300, "CADASTRO DE NCM / SH"},
            {400, "CONTROLE DE COMPRAS"},
            {500, "RELATÓRIOS"},
            {510, "CANCELAR / ESTORNAR VENDA"},
            {520, "FECHAR TURNO"},
            {530, "FECHAR TURNO SEM VISUALIZAR"},
            {600, "CONTROLE DE CONVÊNIO"},
            {610, "ALTERAR ÍTEM DE CONVÊNIO"},
            {620, "APAGAR ÍTEM DE CONVÊNIO"},
            {625, "VENDER PARA CONVÊNIO"},
            {630, "LIBERAR VENDA P/CONVÊNIO FORA DO LIMITE"},
            {631, "LIBERAR VENDA DE PRODUTOS ACIMA DO LIMITE"},
            {632, "LIBERAR VENDA GERAL ACIMA DO LIMITE"},
            {633, "LIBERAR PAGAMENTO COM VALOR ELEVADO"},
            {700, "GERENCIAR NFCEs EMITIDAS"},
            {750, "ACESSAR CONTAS A PAGAR"},
            {751, "INCLUIR CONTA A PAGAR"},
            {752, "ALTERAR CONTA A PAGAR"},
            {753, "BAIXAR CONTA A PAGAR"},
            {754, "ESTORNO DE CONTA A PAGAR"},
            {755, "APAGAR CONTA A PAGAR"},
            {800, "CONFIGURACOES"},
            {900, "GERENCIAR / EMITIR NFe"},
            {999, "ENVIAR XMLs P/CONTABILIDADE"},
            {1500, "ENTRAR NA TELA DE GERENCIAR COMANDAS"},
            {1550, "APAGAR COMANDA INTEIRA"},
            {1560, "CANCELAR PEDIDO DA COMANDA"},
            {1570, "APAGAR ITEM DE COMANDA"},
            {1580, "TROCAR GARÇOM DE COMANDAS"},
            {1590, "REIMPRIMIR PEDIDO DA COMANDA"},
            {1600, "CONCEDER DESCONTO NA VENDA"},
            {2000, "FECHAR TURNO COM COMANDAS ABERTAS"},
        };
        std::vector<std::pair<int, QString>> v;
        // These descriptions carry accents and are read as UTF-8, unlike the payment forms above.
        for (const auto& [codigo, descricao] : linhas)
            v.emplace_back(codigo, QString::fromUtf8(descricao));
        return v;
    }();
    return catalogo;
}

void PrepararDadosPrimeiraExecucao()
{
    Database& banco = dm().dbdados;
    // Copies the setting from the local database into the running terminal's state; nothing is
    // stored here.
    terminal().Terminal_Impressora_economico = PathSettings(dm().dblocal).get(PathField::Nao_Fiscal_Modo_economico);

    SistemaSettings sistema(banco);
    if (sistema.get(SistemaField::balanca_mascara_leitura).isEmpty()) {
        Transaction tx(banco);
        sistema.set(SistemaField::balanca_mascara_leitura, kMascaraBalanca);
        tx.commit();
    }
    prepararFormas(banco);
    // Only null widths are filled: a receipt width of 40 stays 40.
    dm().dblocal.ExecScript(
        QStringLiteral("update iescpos set largura=48 where largura is null;"
                       "update iescpos set largura_comprimido=48 where largura_comprimido is null;"));
    prepararCodigosFiscais(banco);
    prepararModeloNFe(banco);
    prepararLimites(banco);
    prepararPrimeiroUsuario(banco);
    prepararAcessos(banco);
    CriarModeloEtiquetaManual(banco);
    // Both tables may have been opened before the steps above wrote to their settings, and would
    // go on showing the old values. A closed one is skipped, as it will read the new values when
    // opened.
    for (DataSet* row : {&dm().tblsistema, &dm().tblconfignf})
        if (row->Active())
            row->Refresh();
}
