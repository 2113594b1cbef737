#pragma once
// The period's movement summary "RESUMO DE MOVIMENTO" as one HTML document:
// products sold (cost, sale, profit), sales by group and by package, expenses
// by group, open payables by due date, client-account debtors, the stock by
// group and the sales by payment form. It reads the shop's database and
// writes nothing but its own in-memory table `tblbalanco`.
#include <QDate>
#include <QString>

class DataSet;

// The products met in the period, one row each in the order they were met:
// codigo, descricao, un, and the quantities and values of the last day (qtde,
// custo, venda, descontos) and of the period (qtde_periodo, custo_periodo,
// venda_periodo, desconto_periodo).
DataSet& tblbalanco();

// Fills `texto` with the document for the days d1 to d2 (d2 capped at
// today). Texts from the database are HTML-escaped; a division by zero
// leaves its cell empty. Database errors reach the caller.
void ResumoProdutosVendidosHTML(QString& texto, const QDate& d1, QDate d2);
