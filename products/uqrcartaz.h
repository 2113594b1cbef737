#pragma once
// The promotion posters, A4 portrait: Tqrcartaz_a4_retrato (a whole page
// with the product's photo) and Tqrcartaz_a4_retratomeia (the upper half,
// no photo). Description, brand, "R$" with the promotional price, reference
// and barcode in a bold sans face over a background picture: the program's
// own, or the shop's `promocao1.bmp` / `promocao.bmp` of the program folder.
#include "platform/report/PageModel.h"

#include <QImage>
#include <QString>

struct DadosCartaz {
    QString descricao, marca, ref, barra;
    double preco = 0;
    QImage foto; // A4 only; a null image leaves the frame empty
};

class Tqrcartaz_a4_retrato {
public:
    explicit Tqrcartaz_a4_retrato(DadosCartaz dados) : dados_(std::move(dados)) {}
    // The background: the program's own, or `promocao1.bmp` when the
    // program folder holds it.
    QImage fundo;
    qvreport::PageDocument Paginas();

private:
    DadosCartaz dados_;
};

class Tqrcartaz_a4_retratomeia {
public:
    explicit Tqrcartaz_a4_retratomeia(DadosCartaz dados) : dados_(std::move(dados)) {}
    QImage fundo; // the program's own, or `promocao.bmp`
    qvreport::PageDocument Paginas();

private:
    DadosCartaz dados_;
};

// The program's own background of a poster band of that size in millimetres.
QImage FundoCartaz(qreal larguraMm, qreal alturaMm);
