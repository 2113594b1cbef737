#pragma once
// The page report "R E S U M O   D E   T E R M I N A L" of one cash shift:
// the company header, the shift's lines, the balances per payment form, per
// operation and per operation and form, every cash movement of the shift and
// the shift's total. It opens in the report preview, from which it prints or
// is saved as PDF.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

class Tqrresumoturno {
public:
    // Reads the shift `numero` (`pdv`, `pdv1`, the linked payables, `sistema`).
    explicit Tqrresumoturno(int numero);

    // The three text blocks of the title band, as shown.
    QStringList formas;
    QStringList operacoes;
    QStringList resumo_formas_operacoes;

    qvreport::PageDocument Paginas();

private:
    void Montar();
    qvreport::Report report_;
    int numero_;
};

// The report of the shift in the preview.
void VisualizarResumoTurno(int numero);
// The report of the shift written as PDF.
void SalvarResumoTurnoPDF(int numero, const QString& arquivo);
