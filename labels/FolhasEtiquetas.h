#pragma once
// The three A4 sheets of product labels over the label list `tbletiquetas`
// (one label per row, side by side in columns): the scalable sheet
// `Tqretiqueta` whose geometry a sheet-label model gives (`ajustaetq`), the
// small-label sheet `Tqretiquetapqn` and the shelf sheet `Tqretiquetas`.
// Bar codes are EAN-13 or EAN-8 images drawn from `barra`.
#include "platform/report/PageModel.h"
#include "pos/ServicosImpressao.h"

#include <QList>

// The scalable sheet: the label rectangle W x H in screen pixels (96 to the
// inch), the columns, the margins and the space between columns in
// millimetres, and the band's height in pixels. The defaults are its design.
struct FolhaEscalavel {
    double largura = qvreport::mmToPx(91.0);
    double altura = qvreport::mmToPx(37.6);
    int colunas = 2;
    double margemEsquerdaMm = 0;
    double margemSuperiorMm = 0;
    double espacoColunasMm = 0;
    double alturaBanda = qvreport::mmToPx(42.3);
};

// The small-label sheet: columns, left (and right) and top margins, the
// space between columns; labels of 52.4 x 32.8 mm as designed.
struct FolhaPequena {
    int colunas = 4;
    double margemEsquerdaMm = 0;
    double margemSuperiorMm = 0;
    double espacoColunasMm = 0;
};

// `fantasia` is the company's trade name (sistema.fantasia).
qvreport::PageDocument Tqretiqueta(const QList<EtiquetaProduto>& tbletiquetas, const QString& fantasia,
                                   const FolhaEscalavel& folha = {});
qvreport::PageDocument Tqretiquetapqn(const QList<EtiquetaProduto>& tbletiquetas, const FolhaPequena& folha = {});
qvreport::PageDocument Tqretiquetas(const QList<EtiquetaProduto>& tbletiquetas);

// The sheet in the report preview, from which the operator prints.
void VisualizarFolhaEtiquetas(const qvreport::PageDocument& folha);
