#pragma once
// A client's account, the ledger `ficha`, as the account screens read and
// write it (no window here): the rows under the screen's selection with
// their amounts (ValoresDaFicha) and type texts, this workstation's marks
// (`ficha1` by NomeDoComputador()), the totals by entry type, the sums per
// due date, the clients that owe, the rows the entry editor writes and the
// roll prints' lines. Balances are never stored: they are summed from the
// open rows (`baixado<>true`, a NULL `baixado` being open). Every value is
// bound; every write runs in its own transaction and raises the engine's
// error after rolling back.
#include "core/ValoresFicha.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

// One ledger row.
struct LancamentoFicha {
    int nro = 0;
    int codigo = 0;
    QDate data;
    QDate vencimento; // null when none
    QDate dt_quitacao;
    QVariant qtde;
    QString descricao;
    QString documento;
    QString idconvenio;
    QString ref;
    // As stored (NULL stays NULL); `valores` counts NULL as 0.
    QVariant debito, credito, desconto;
    QVariant movimento; // null when the row has none
    QVariant tipo_lancamento;
    bool baixado = false; // settled: only a stored true
    bool marcado = false; // marked by this workstation
    ValoresFicha valores;

    // The type as the totals read it: "0" + its text as a number (empty is 0).
    int tipo() const;
    // "Venda de produtos" ... "Pagamento na compra"; "INDEFINIDO" otherwise.
    QString desc_tipo() const;
};

// "Status da conta" and "Lançamentos" of the account screen, in their order.
enum class StatusConta { EmAberto, Quitado, Tudo };
enum class TipoConta { Convenio, Titulos, Tudo };

// What the account screen lists: entry dates from `dti` to `dtf`, due dates
// from `dtivenc` and to `dtfvenc` when given, the status and the kind.
struct SelecaoFicha {
    QDate dti;
    QDate dtf;
    QDate dtivenc; // null: no lower due date
    QDate dtfvenc; // null: no upper due date
    StatusConta status = StatusConta::EmAberto;
    TipoConta tipo = TipoConta::Convenio;
};

// A condition over `ficha` in the program's SQL with its values to bind.
struct CondicaoFicha {
    QString texto;
    QVariantList valores;
};
// The selection's condition, pieces in their order: the entry dates, the
// due dates, the status, the kind ("data>=? and data<=? and vencimento>=?
// and baixado<>true and tipo_lancamento<>6"). The account settlement closes
// exactly the rows it selects, with " and codigo=?" after it.
CondicaoFicha CondicaoDaSelecao(const SelecaoFicha& s);

// The client's rows under the selection, by entry date and number, each
// with this workstation's mark.
std::vector<LancamentoFicha> LerLancamentos(int codigo, const SelecaoFicha& s);

// The totals of the account screen over the listed rows (the routine `soma`):
// by entry type as the screen labels them, plus the discount, the net and
// what this workstation marked. Types 3 and 7 add to no category.
struct TotaisFicha {
    Currency total; // "Convênio (Débitos) R$": debit of type 0
    Currency pgtovenda; // "Pagamentos a vista R$": credit of type 8
    Currency estornos; // "Estornos R$": debit of type 1
    Currency devolucoes; // "Devoluções R$": credit − discount of type 2
    Currency abatimentos; // "Pagamentos R$": credit of type 4
    Currency ajustes; // "Ajustes R$": net of type 5
    Currency cr; // "Títulos a receber R$": the titles' value of type 6
    Currency desconto; // "Desconto R$"
    Currency liquido; // "Líquido R$"
    Currency marcado; // "Marcado R$": net of the marked rows
    double qtde = 0; // sum of `qtde` (the roll summary's "Total Qtde.")
};
TotaisFicha SomaFicha(const std::vector<LancamentoFicha>& lancamentos);

// One line of the summary per due date (a row without one has a null date;
// those come first): sums of debit, credit and discount, and their net.
struct VencimentoFicha {
    QDate vencimento;
    Currency debito;
    Currency credito;
    Currency desconto;
    Currency total;
};
std::vector<VencimentoFicha> ResumoPorVencimento(const std::vector<LancamentoFicha>& lancamentos);

// Every client with open rows (titles and account entries together), by
// code, even one whose rows net to 0: the open sums, the client's name,
// phone and credit limit, and the credit left ("Créd.Livre R$": limit −
// net, 0 when the limit is 0).
struct Devedor {
    int codigo = 0;
    QString nome;
    QString fone;
    Currency debito;
    Currency credito;
    Currency desconto;
    Currency liquido;
    Currency limite;
    Currency saldo_disponivel;
};
std::vector<Devedor> ClientesDevedores();

// The client's credit limit (`limite_de_credito`, 0 when empty or no client).
Currency LimiteDeCredito(int codigo);

// Marks of this workstation: every refresh of the account screen clears
// them; the space bar toggles one; Ctrl+A marks the listed rows (one
// transaction); Ctrl+U clears them.
void LimparMarcas();
void MarcarLancamento(int nro, bool marcar);
void MarcarLancamentos(const std::vector<LancamentoFicha>& lancamentos);

// Deletes one row.
void ApagarLancamento(int nro);

// What the entry editor writes: the figures as typed (the amounts are taken
// in cents where they are read back), `desconto` a percentage.
struct EdicaoLancamento {
    QDate data;
    QString descricao;
    QString documento;
    double debito = 0;
    double credito = 0;
    double desconto = 0;
    QString idconvenio;
    QDate vencimento; // null: none
    int tipo = 5;
};
// A new row of the client under a new movement number, which it returns
// (no `baixado`: the row is open).
double IncluirLancamento(int codigo, const EdicaoLancamento& e);
// Rewrites the row `nro`, with `movimento` (−1 when it had none).
void AlterarLancamento(int nro, double movimento, const EdicaoLancamento& e);

// The roll summary of the account ("Resumo de CONVENIO"): the period and
// client as the screen shows them, one line per listed row, the totals, and
// with `comLimite` (path.CONVENIO_Imprimir_Resumo) the credit limit and what
// is left of it.
struct CabecalhoResumoConvenio {
    QString dti;
    QString dtf;
    QString codigo;
    QString nome;
    QDateTime emissao;
    bool comLimite = false;
    Currency limite;
};
QStringList LinhasResumoConvenio(const CabecalhoResumoConvenio& c, const std::vector<LancamentoFicha>& lancamentos,
                                 const TotaisFicha& t);

// The debtors' roll lists: narrow for a printer `largura` columns wide, and
// wide (80 columns); each row's value (debit − discount − credit) cut to
// its last 10 characters.
QStringList LinhasDevedoresCupom(const std::vector<Devedor>& devedores, const QDateTime& emissao, int largura);
QStringList LinhasDevedoresLargo(const std::vector<Devedor>& devedores, const QDateTime& emissao);
// The sum of the debtors' net (`edttotal` of the list).
Currency TotalDevedores(const std::vector<Devedor>& devedores);
