/*
 * Fills a caller's note with fixed values, from issuer and items to payments, QR code and
 * protocol, so that tests can compare a print-out with literal texts. The totals and payments are
 * worked out from the number of items, while the key, number, series and date are constants that
 * have to agree with one another.
 */
#pragma once
// An authorised NFC-e of a small shop for the DANFCe tests: three items, a
// cash and a card payment with change, a stored QR code and consultation
// address, a protocol.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"

#include <string>

namespace qvtest {

// The digits repeat fields set below: 35 for the state, 2503 for the month, the CNPJ, model 65,
// series 001 and number 000001001. Change them together.
inline const std::string kChaveDANFCe = "35250311222333000181650010000010011271828183";
inline const std::string kQRCodeDANFCe =
    "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35250311222333000181650010000010011271828183|2|2|1|"
    "8F3A2C1B0D4E5F60718293A4B5C6D7E8F9012345";

inline void NotaDANFCe(qvfiscal::TNFe& n, int itens = 3)
{
    using namespace qvfiscal;
    n.infNFe.ID = "NFe" + kChaveDANFCe;
    n.infNFe.Versao = 4.0;
    n.Ide.cUF = 35;
    n.Ide.modelo = 65;
    n.Ide.serie = 1;
    n.Ide.nNF = 1001;
    n.Ide.dEmi = EncodeDate(2025, 3, 10) + EncodeTime(9, 59, 0);
    n.Ide.tpEmis = teNormal;
    n.Ide.tpAmb = taProducao;
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.xNome = "MERCEARIA MODELO LTDA";
    n.Emit.xFant = "MERCEARIA MODELO";
    n.Emit.IE = "110042490114";
    n.Emit.EnderEmit.xLgr = "Rua Um";
    n.Emit.EnderEmit.nro = "100";
    n.Emit.EnderEmit.xBairro = "Centro";
    n.Emit.EnderEmit.xMun = "Sao Paulo";
    n.Emit.EnderEmit.UF = "SP";
    n.Emit.EnderEmit.CEP = 1001000;
    n.Emit.EnderEmit.fone = "1133334444";
    const char* nomes[] = {"ARROZ TIPO 1 5KG", "FEIJAO CARIOCA 1KG", "CAFE TORRADO E MOIDO 500G"};
    double total = 0;
    for (int i = 0; i < itens; ++i) {
        auto& det = n.Det.New();
        det.Prod.nItem = i + 1;
        det.Prod.cProd = std::to_string(1000 + i);
        det.Prod.cEAN = "SEM GTIN";
        // The table holds three names, so the index is checked first; a fourth item is called
        // "PRODUTO 4".
        det.Prod.xProd = i < 3 ? nomes[i] : "PRODUTO " + std::to_string(i + 1);
        det.Prod.uCom = "UN";
        det.Prod.qCom = Currency::fromDouble(2);
        det.Prod.vUnCom = 5.5;
        det.Prod.vProd = Currency::fromDouble(11);
        total += 11;
    }
    n.Total.ICMSTot.vProd = Currency::fromDouble(total);
    n.Total.ICMSTot.vNF = Currency::fromDouble(total);
    auto& dinheiro = n.pag.New();
    dinheiro.tPag = fpDinheiro;
    // Cash covers what the card leaves plus the change: with three items 33 - 10 + 5 = 28, and 28
    // + 10 - 5 gives 33 again. With no items it would be -5.
    dinheiro.vPag = Currency::fromDouble(total - 10 + 5);
    auto& cartao = n.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = Currency::fromDouble(10);
    n.pag.vTroco = Currency::fromDouble(5);
    n.infNFeSupl.qrCode = kQRCodeDANFCe;
    n.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135250000012345";
    n.procNFe.dhRecbto = EncodeDate(2025, 3, 10) + EncodeTime(10, 0, 5);
}

} // namespace qvtest
