#pragma once
// The figures of one cash shift as its summary shows, prints and saves them:
// the `pdv` row, its cash lines, the balances by payment form and by
// operation, the products and charges of its sales and, on demand, the
// details (fiscal counts, sellers, operation by form, the service fee).
// Every statement binds the shift. The amounts are Currency: a form's
// balance is put in cents before it is summed, exactly, into the shift's
// total, which loading stores in `pdv.total` (closed shifts too). Figures
// drawn from the shift's sales leave reversed sales out; figures of the cash
// lines take every line.
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The `pdv` row.
struct CabecalhoTurno {
    int numero = 0;
    QDate data_abertura;
    QTime hora_abertura;
    QDate data_fechamento;
    QTime hora_fechamento;
    bool turno_fechado = false;
    Currency total;
    QString nome_do_computador;
    int codigo_func = 0;
    QString nome_func;
};

// One `pdv1` row.
struct LancamentoCaixa {
    QDate data;
    QTime hora;
    QString forma;
    Currency entrada; // as stored
    Currency saida;
    int tipo = 0;
    QVariant cupom_numero; // null for a line of no sale
};

struct SaldoForma {
    QString forma;
    Currency saldo; // entries − exits, in cents
};

struct SaldoOperacao {
    int tipo = 0;
    Currency valor; // in cents
};

struct SaldoOperacaoForma {
    int tipo = 0;
    QString forma;
    Currency saldo; // in cents
};

struct VendedorTurno {
    int codigo = 0;
    QString nome;
    Currency valor; // its lines' net value, in cents
    double comissao = 0; // per cent
    // The commission on the value shown, in cents.
    Currency valorComissao() const { return Percentual(valor, comissao); }
};

// A value of the detail block with the number of distinct sales behind it;
// no value when the sum is null (the edit stays empty).
struct ValorComQuantidade {
    std::optional<Currency> valor; // in cents
    int qtde = 0;
    Currency ou0() const { return valor.value_or(Currency()); }
};

struct DespesaTurno {
    QString descricao;
    Currency valor; // in cents
};

struct GrupoDespesa {
    QString grupo;
    Currency total; // in cents
};

struct TipoVendaTurno {
    int tipo = 0;
    Currency total; // in cents
    int qtde = 0;
};

// The text of a cash-line type ("VENDA", "Estorno/Cancelamento", ...).
QString TextoTipoLancamento(int tipo);

class FigurasTurno {
public:
    // Reads the shift `numero` and stores its total (one transaction of its
    // own). A shift that does not exist gives empty figures.
    explicit FigurasTurno(int numero);

    CabecalhoTurno turno;
    QList<LancamentoCaixa> lancamentos;
    QList<SaldoForma> formas;
    QList<SaldoOperacao> operacoes;
    Currency produtos; // of the sales, in cents
    Currency encargos;

    // The detail block (computed once).
    void CalcularDetalhes();
    bool calculou_detlhes = false;
    ValorComQuantidade nfce;
    ValorComQuantidade nfe;
    ValorComQuantidade orcamentos;
    // NFC-e, NF-e and quote sales together ("Qtd.Mov.").
    int qtde_cupons() const { return nfce.qtde + nfe.qtde + orcamentos.qtde; }
    QList<VendedorTurno> vendedores;
    QList<SaldoOperacaoForma> operacoes_formas;
    // The service-fee line: "* * *" until the details compute it, empty
    // when the fee item sold nothing, untouched when the fee is no item.
    QString taxa_de_servico = QStringLiteral("* * *");

    // Read when printed or saved.
    QList<TipoVendaTurno> TiposVenda() const;
    QList<DespesaTurno> Despesas() const;
    QList<GrupoDespesa> GruposDespesa() const;

private:
    void carregar();
};
