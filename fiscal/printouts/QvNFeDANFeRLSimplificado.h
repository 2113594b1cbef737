#pragma once
// The simplified DANFE: an NF-e on a 90 mm strip as long as its content —
// key and protocol, issuer, number and date, recipient, two lines per item,
// totals, invoice and duplicates, approximate taxes and the complementary
// information, one block under the other. With Etiqueta it is a label: no
// items, tax line, invoice or duplicates, and the note's total alone.
#include "fiscal/printouts/QvNFeDANFeRLTira.h"

namespace qvfiscal {

class TfrlDANFeRLSimplificado : public TfrlDANFeRLTira {
public:
    static constexpr int kMaximoDuplicatas = 15;

    TfrlDANFeRLSimplificado();
    int FNumItem = 0; // the item being printed, from 0

protected:
    void MontarRelatorio() override;

private:
    void CriarBandas();
    void CriarItens();
    void CriarFechamento();
    void RLNFeBeforePrint();
    void PrepararRelatorio();
    void ExibirItens();
    void PreencherFatura();
    void ExibirDuplicatas();
    void PreencherDuplicatas();
    void ExibirTributos();
    void rlb01_ChaveBeforePrint();
    void RLb02_EmitenteBeforePrint();
    void RLb03_DadosGeraisBeforePrint();
    void RLb04_DestinatarioBeforePrint();
    bool subItensDataRecord(int indice);
    void RLb06a_TotaisBeforePrint();
    void RLBand1BeforePrint();

    qvreport::ReportItem& Item(const QString& banda, const QString& nome);
};

} // namespace qvfiscal
