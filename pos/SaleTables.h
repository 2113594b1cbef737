#pragma once
// The workstation's work tables of the sale in progress (database `dblocal`),
// as the sales screen's table components, made on first use:
//   tblvenda  (vendanfce, the item lines, in item order; the computed column
//              `item` is the line's position),
//   tblvenda1 (vendanfce1, the payment lines),
//   tblvenda2 (vendanfce2, the add-ons of the lines).
// vendanfce3 (kit components) and vendanfce5 (promotions) are written by
// statements.
class DataSet;
class QString;

DataSet& tblvenda();
DataSet& tblvenda1();
DataSet& tblvenda2();

// Empties the five tables of the sale in one transaction and shows tblvenda,
// tblvenda1 and tblvenda2 empty.
void EsvaziaTabelasVenda();

// Shows a text on the installed sales screen, if there is one.
void MostraNaTela(const QString& componente, const QString& texto);
