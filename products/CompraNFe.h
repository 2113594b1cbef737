#pragma once
// A supplier's authorized NF-e read as the purchase it becomes, without a
// database: the supplier as it would be registered, the header, the items
// with their unit cost and the installments, or why the note is refused. The
// purchase import writes what this reads; qvtool prints it.
//
// A note is taken only when it is authorized and its issuer's
// (VerificarAutoriaNFe): its protocol is for the key of its own infNFe Id,
// with status 100 or 150; the signature of infNFe holds; the certificate is
// an ICP-Brasil one of the emitter's CNPJ (a hand-made, altered or forged
// file is refused like a note without protocol). The key must be 44
// figures, since it names the archive file. A consumer's note (model 65) is
// no purchase.
#include <QDate>
#include <QString>

#include <string>
#include <vector>

namespace qvfiscal {
class TQvNFe;
}

struct FornecedorCompraNFe {
    QString cnpj; // the emitter's CNPJ or CPF as written
    QString nome, fantasia, endereco, bairro, cidade; // upper case without accents
    QString numero, complemento, cep, uf, fone, ie;
};

struct ItemCompraNFe {
    int nItem = 0;
    QString cProd, xProd; // without accents, upper case
    QString NCM, CEST, CFOP, cEAN, cEANTrib, uCom, uTrib;
    double qCom = 0, vUnCom = 0, vProd = 0;
    double vFrete = 0, vSeg = 0, vDesc = 0, vOutro = 0;
    double vICMSST = 0, vBCSTRet = 0, vICMSSTRet = 0, pST = 0, vIPI = 0;
    double custo = 0; // unit cost (CustoUnitarioCompra)
};

struct ParcelaCompraNFe {
    QString nDup;
    QDate dVenc;
    double vDup = 0;
};

enum class RecusaCompraNFe {
    Nenhuma,
    NaoAutorizada, // no protocol or one of another key or status, a key that is not 44 figures, a broken
                   // signature or another company's certificate
    NaoVerificada, // read whole, but the signer could not be judged here: only a query of the key may take it
    NaoECompra, // a consumer's note (model 65)
    NaoENota, // the text holds no NF-e
};

struct CompraNFe {
    RecusaCompraNFe recusa = RecusaCompraNFe::NaoENota;
    QString motivo; // why it was refused
    QString aviso; // what the operator is told of an accepted note (installments that miss the total)
    QString chave;
    QDate emissao;
    QString documento; // nNF
    QString destinatario; // the recipient's CNPJ/CPF as written
    double vNF = 0;
    FornecedorCompraNFe fornecedor;
    std::vector<ItemCompraNFe> itens;
    std::vector<ParcelaCompraNFe> parcelas;
    std::string xml; // the text as read, archived as it came

    bool aceita() const { return recusa == RecusaCompraNFe::Nenhuma; }
};

// The unit cost of an item: its whole value (product, freight, insurance,
// ST, IPI and other expenses less the discount) over the commercial
// quantity, or the whole value when the quantity is not above 0; rounded to
// 3 decimals by the ABNT rule.
double CustoUnitarioCompra(double vProd, double vFrete, double vSeg, double vICMSST, double vIPI, double vOutro,
                           double vDesc, double qCom);

// Empties the component's notes and events and reads the text into it. A
// text the note list cannot read raises the component's error.
CompraNFe LerCompraNFe(qvfiscal::TQvNFe& nfe, const std::string& texto);

// What the import would write, one line per row, or the refusal.
QString DescreveCompraNFe(const CompraNFe& compra);
