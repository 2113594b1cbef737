#pragma once
// Tqrnf: the listing of the NF-e manager ("F5 - Listagem") on A4: the
// shop's block, the period's title, one line per listed document in the
// list's order, and the manager's totals in the summary.
#include "platform/report/PageModel.h"

#include <QString>
#include <QStringList>

#include <vector>

class DataSet;

class Tqrnf {
public:
    QString titulo; // "LISTA DE NOTAS FISCAIS DE VENDA - De ... a ..."
    // The summary's figures, as the manager's total edits show them.
    QString produtos, frete, despesas, total, semPagamento;

    // One line per row `nfe` shows, first to last (its position is kept).
    void AdicionarLinhas(DataSet& nfe);
    qvreport::PageDocument Paginas() const;
    // Previewed when path.NFe_DANFE_Mostrar_preview is set, else printed.
    void MostrarOuImprimir() const;

private:
    std::vector<QStringList> linhas_;
};
