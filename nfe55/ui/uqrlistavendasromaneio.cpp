/*
 * Copies the sold products into a list report when constructed, so that paging and previewing
 * later work from relatorio_ and no longer need the data set.
 */
#include "nfe55/ui/uqrlistavendasromaneio.h"

#include "core/DataSet.h"
#include "core/NumberText.h"

Tqrlistavendasromaneio::Tqrlistavendasromaneio(int romaneio, DataSet& vendas)
{
    RelatorioLista& r = relatorio_;
    r.titulo = QString::fromUtf8("Relação de Vendas - Romaneio Nr.") + QString::number(romaneio);
    // Each column starts just past the end of the one before: 0 + 70 leaves 4 before 74. The row
    // values below must keep this order.
    r.colunas = {{"Referência", 0, 70, false}, {"Descrição", 74, 250, false}, {"UN", 328, 20, false},
                 {"Qtde", 350, 56, true},      {"Cod.Barra", 412, 90, false}, {"Marca / Fábrica", 506, 150, false},
                 {"Código", 660, 56, true}};
    const auto texto = [&vendas](const char* coluna) {
        return vendas.FieldByName(QLatin1String(coluna)).AsString().trimmed();
    };
    const int posicao = vendas.RecNo();
    vendas.DisableControls();
    for (vendas.First(); !vendas.Eof(); vendas.Next())
        r.linhas.push_back({texto("ref"), texto("descricao"), texto("un"),
                            FormataNumero(vendas.FieldByName(QStringLiteral("qtde")).AsFloat(), 3), texto("barra"),
                            texto("marca"), texto("codigo")});
    // The walk ends past the last row, so the former row is restored before the controls are
    // enabled again; a position of 0 or less has no row to return to.
    if (posicao > 0)
        vendas.SetRecNo(posicao);
    vendas.EnableControls();
}

qvreport::PageDocument Tqrlistavendasromaneio::Paginas() const { return PaginasRelatorioLista(relatorio_); }

void Tqrlistavendasromaneio::Visualizar() const { VisualizarRelatorioLista(relatorio_); }
