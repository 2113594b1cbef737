#pragma once
// The recorded sales of a range of dates ("Movimentos" of the reports
// screen): optionally of one client and one sale type, reversed sales left
// out. What the tab lists, totals and prints: the condition its sales list
// is filtered with, the money totals, the reversed sales' count and value,
// the totals per payment form of the sales' payment rows, per shift and per
// sale type. Every statement binds its dates, codes and texts.
#include "core/Money.h"
#include "core/SqlParams.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <optional>

class Database;

// "Tipo de movimento" of the period reports, in the order of its items.
enum class TipoMovimento { Local = 0, Internet = 1, Tele = 2, Tudo = 3 };

// A condition for a WHERE clause with the values its '?' take, in order.
struct CondicaoSql {
    QString sql;
    QVariantList valores;
    SqlParams parametros() const { return SqlParams(valores); }
    CondicaoSql& operator+=(const CondicaoSql& outra)
    {
        sql += outra.sql;
        valores += outra.valores;
        return *this;
    }
};

// The sale type as a condition on `coluna` (" and tipo_de_venda=?"); empty
// for "Tudo".
CondicaoSql CondicaoTipoVenda(TipoMovimento tipo, const QString& coluna = QStringLiteral("tipo_de_venda"));

struct FiltroReceitas {
    QDate inicio;
    QDate fim;
    TipoMovimento tipo = TipoMovimento::Tudo;
    std::optional<int> cliente;
};

// The amounts are the sales' columns as the database sums them, in cents.
struct TotaisReceitas {
    Currency produtos;
    Currency descontos;
    Currency arredondamento;
    Currency encargos;
    Currency frete;
    Currency despesas;
    Currency total; // "Líquido R$"
};

struct FormaReceitas {
    QString forma;
    Currency total;
};

// A shift of the period with the net value of what it sold there; sales
// without a shift share the row of shift 0.
struct TurnoPeriodo {
    int turno = 0;
    QDate data_abertura;
    QTime hora_abertura;
    QString terminal;
    Currency valor;
};

struct TipoVendaReceitas {
    int tipo = 0;
    QString descricao; // "Local", "Internet", "Tele Atendimento", ... "OUTRAS"
    int qtde = 0;
    Currency total;
};

struct ReceitasPeriodo {
    int qtde_vendas = 0;
    TotaisReceitas totais;
    int qtde_cancelamentos = 0;
    Currency cancelamentos;
    QList<FormaReceitas> formas; // by form
    QList<TurnoPeriodo> turnos; // by shift
    QList<TipoVendaReceitas> tipos; // by sale type
};

// The condition of the listed sales on `cupom`: not reversed, within the
// dates (both included), of the type and the client.
CondicaoSql CondicaoReceitas(const FiltroReceitas& f);

// The shift's opening and terminal (none for a shift not in `pdv`), value 0.
TurnoPeriodo AberturaDoTurno(Database& banco, int turno);

// The sale types of the filter's listed sales (the product reports' product,
// group and seller filters do not apply to them).
QList<TipoVendaReceitas> TiposVendaPeriodo(Database& banco, const FiltroReceitas& f);
// The sale types of the sales `F` (a condition on `cupom`) selects.
QList<TipoVendaReceitas> TiposVenda(Database& banco, const CondicaoSql& F);

// Every figure of the tab for the filter.
ReceitasPeriodo ProcessarReceitas(Database& banco, const FiltroReceitas& f);
