#pragma once
// The items of an NF-e document (`nfe1` rows) as the note's `det` groups:
// the product with its fuel data, and the taxes (ICMS by CST or CSOSN with
// substitution, withheld substitution, effective values, deferral, poverty
// fund and the interstate share; IPI, PIS, COFINS; from 2026 the selective
// tax and IBS/CBS). Every money value set on an item is rounded to 2
// decimals (unit values to 5, the reform values as computed), so the note's
// totals are exact sums of the items the XML shows.
#include "core/LinhaLida.h"
#include "fiscal/nfe/NFe.h"

#include <QString>

// The effective ICMS of an item whose ICMS was charged earlier (CST 60,
// CSOSN 500).
struct ICMSEfetivo {
    double pRedBCEfet = 0;
    double vBCEfet = 0;
    double pICMSEfet = 0;
    double vICMSEfet = 0;
};

// From the product's `prod6` row (code as text; 0 when not a number): the
// base reduction and rate as stored, the base and the ICMS over `valor` at 4
// decimals. All four are 0 when the product has no tax row.
void CalcularICMSItem(const QString& codigo, ICMSEfetivo& efetivo, double valor);

// The figure the note puts before its items' three CFOP figures: an exit
// (`tpNF` 0, also Null, empty or -1) "5" inside the issuer's state and "6" to
// another, an entry "1" and "2".
QString PrefixoCFOPNFe(const QVariant& tpNF, const QString& ufNota, const QString& ufEmitente);

// What every item of one note takes from its header and the shop's settings.
struct ContextoItensNFe {
    QString prefixoCFOP; // "5", "6", "1" or "2"
    QString ufNota; // nfe.uf
    QString ufEmitente; // sistema.uf
    QString ieNota; // nfe.ie as stored
    bool tributosTransparencia = false; // nfe.tributos_transparencia_fiscal
    Currency vFreteNota; // nfe.Total_ICMSTot_vFrete, in cents
    Currency vOutroNota; // nfe.Total_ICMSTot_vOutro, in cents
    bool simples = true; // confignf.modalidade below 1
    bool consumidorOutraUF = false; // ConsumidorDeOutraUF (ItemTax.h) of the recipient
    bool naoDistribuirDespFrete = false; // confignf.NFe_Nao_Distribuir_DESP_FRETE
    bool reforma = false;
    double pGLP = 0, pGNn = 0, pGNi = 0; // the first row of `composic`
};

// Appends one item to the note for each row of `itens` (the document's
// `nfe1` rows, in order); returns the value of the items not charged
// (`naocobrar`), NFE_vl_nao_cobrado. A code that is not in its code table
// raises that table's error ("Valor string inválido para TCSTIcms: 7"),
// leaving the items appended until then.
Currency MapearItensNFe(qvfiscal::TNFe& nota, const Leitura& itens, const ContextoItensNFe& contexto);
