#pragma once
// The NF-e (model 55) of a document of the NF-e tables (`nfe` with its items
// `nfe1`, installments `nfe2` and referenced documents `nfe4`), the issuer
// `sistema` and the fiscal settings `confignf`: one note of the fiscal data
// module's NF-e component, filled in the layout's order and generated as
// XML. Nothing is signed, validated, sent or written to the tables.
#include "core/Money.h"
#include "fiscal/nfe/NFe.h"

#include <QDate>
#include <QString>
#include <vector>

// What one build leaves: the component's only note, and the value of its
// items flagged `naocobrar` (NFE_vl_nao_cobrado), which the collection group
// leaves out.
struct NFeMontada {
    qvfiscal::TNFe& nota;
    Currency NFE_vl_nao_cobrado;
};

// Builds the document `numero` (nfe.numero). The component is set up first
// (ConfigurarNFe), which empties its collection. A document that does not
// exist, an empty or invalid issue or due date, and a code that is not in its
// code table raise, leaving a partly filled note without XML.
NFeMontada MontarNFe(int numero);

// One installment of `nfe2` as the payment and collection groups read it.
struct ParcelaNFe {
    QString forma; // formas.descricao
    Currency valor; // as stored
    QDate venc;
};

// The note's totals from its items, then its payments and collection:
// ICMSTot (freight rounded to 2 decimals; vNF = products + IPI + freight +
// other expenses + ST - discounts), with the reform on also the IS, IBS and
// CBS totals and vNFTot; without installments one payment "sem pagamento"
// of 0, else one payment per installment and one duplicate per installment
// above 0 ("001", "002", ...), the invoice less the value not charged. A
// due date that is not valid raises.
void TotalizarNFe(qvfiscal::TNFe& nota, const std::vector<ParcelaNFe>& parcelas, Currency naoCobrado, bool reforma);
