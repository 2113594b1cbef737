/*
 * Writes the rows the analyses read, each helper inserting straight into the tables of banco(), on
 * top of the engines and databases that RelatoriosEngines sets up. Headers and lines are tied
 * together only by the number passed, so a case calls the header helper and the line helper with
 * the same `numero`; vendaDe alone writes a header with its first line. Adding a line leaves the
 * header's totals as they were. Results that an analysis leaves in dblocal() are read back through
 * local().
 */
#pragma once
// The reports fixture (RelatoriosFixture.h) with the analyses' own month,
// March 2024, kept apart from the fixture's sales: helpers that write the
// sales, purchases, inventories and fiscal documents each case needs.
#include <QDialog> // before the reports fixture, which clicks in dialogs

#include "tests/cash/RelatoriosFixture.h"

namespace qvtest {

class AnalisesEngines : public RelatoriosEngines {
protected:
    // The reference and barcode come from the code: product 5 gets "R5" and "7895". Stock starts
    // at 0 and the product is not marked deleted.
    void produto(int codigo, const char* descricao, const char* cest = "", double custo = 0, double venda = 0)
    {
        banco().Exec(
            QStringLiteral("insert into produtos (codigo, ref, barra, descricao, un, CEST, custo, venda, qtde, "
                           "apagado) values (?,?,?,?,'UN',?,?,?,0,false)"),
            {codigo, QStringLiteral("R%1").arg(codigo), QStringLiteral("789%1").arg(codigo),
             QString::fromUtf8(descricao), QString::fromLatin1(cest), custo, venda});
    }
    // A sale of one line on `data` (yyyy-mm-dd); the line's unit rounding
    // is the sale's rounding too.
    void vendaDe(int numero, const char* data, int produto, double qtde, double unitario, double custo = 0,
                 bool nfce = false, bool estornada = false, double desconto = 0, double arredondamento = 0)
    {
        // `produtos` and `total` both hold quantity × unit price, so 2 at 4 gives 8 in each; the
        // discount and the rounding do not change them. The rounding column takes the unit
        // rounding times the quantity.
        banco().Exec(QStringLiteral("insert into cupom (numero, data, hora, produtos, arredondamento, total, tem_nfce, "
                                    "venda_estornada) values (?,?,'10:00:00',?,?,?,?,?)"),
                     {numero, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), qtde * unitario,
                      qtde * arredondamento, qtde * unitario, nfce, estornada});
        // The line takes the same quantity, price and unit rounding as the header, so the two
        // agree while the sale has one line.
        linha(numero, produto, qtde, unitario, custo, desconto, arredondamento);
    }
    // Adds a line without updating the sale's header: after vendaDe with 1 at 10, a further line
    // of 1 at 5 leaves the total at 10. The barcode follows the same rule as in produto(), and the
    // product need not be registered, which is how cases sell an unknown code.
    void linha(int numero, int produto, double qtde, double unitario, double custo = 0, double desconto = 0,
               double arredondamento = 0)
    {
        banco().Exec(
            QStringLiteral("insert into cupom1 (numero, codigo, barra, qtde, custo, valor_bruto_unitario, "
                           "desconto_percentual, valor_arredondamento_unitario, codigo_func) values "
                           "(?,?,?,?,?,?,?,?,3)"),
            {numero, produto, QStringLiteral("789%1").arg(produto), qtde, custo, unitario, desconto, arredondamento});
    }
    // An NFC-e issued on `data` at `hora`.
    void nfce(int numero, const char* data, const char* hora, double total, bool transmitida = true,
              bool cancelada = false, bool inutilizada = false)
    {
        // `numero` serves both as the key and as the NFC-e number.
        banco().Exec(QStringLiteral("insert into nfce (numero, nfce_numero, nfce_data_emissao, nfce_hora_emissao, "
                                    "total_vl_prod, NFCe_Transmitida, nfce_cancelada, NFCE_Numero_Inutilizado) values "
                                    "(?,?,?,?,?,?,?,?)"),
                     {numero, numero, QDate::fromString(QString::fromLatin1(data), Qt::ISODate),
                      QTime::fromString(QString::fromLatin1(hora)), total, transmitida, cancelada, inutilizada});
    }
    // An inventory row, a purchase line (of purchase `numero`), NF-e and
    // their items.
    void inventario(int codigo, const char* data, const char* hora, double qtde, int tipo)
    {
        banco().Exec(QStringLiteral("insert into inventario (codigo, data, hora, qtde_atual, tipo) values (?,?,?,?,?)"),
                     {codigo, QDate::fromString(data, Qt::ISODate), QTime::fromString(hora), qtde, tipo});
    }
    // `custo` is the cost of one unit. Only the line is written; `baixada` is the line's own flag,
    // apart from the status in the purchase header.
    void compra(int codigo, const char* data, const char* hora, double qtde, double custo, int numero = 1,
                bool baixada = true)
    {
        // One day serves as both purchase date and entry date.
        const QDate dia = QDate::fromString(data, Qt::ISODate);
        banco().Exec(QStringLiteral("insert into compra1 (numero, codigo, qtde, custo, data_compra, data_entrada, "
                                    "hora_entrada, compra_baixada) values (?,?,?,?,?,?,?,?)"),
                     {numero, codigo, qtde, custo, dia, dia, QTime::fromString(hora), baixada});
    }
    void nfceItem(int numero, int codigo, double qtde, double valor)
    {
        banco().Exec(
            QStringLiteral("insert into nfce1 (numero, codigo, qtde, valor_liquido_unitario) values (?,?,?,?)"),
            {numero, codigo, qtde, valor});
    }
    void nfe(int numero, const char* data, const char* hora, int tpNF, bool cancelada = false)
    {
        // The note is stored as sent in every case; only the cancelled flag can vary.
        banco().Exec(QStringLiteral("insert into nfe (numero, dEmi, hEmi, tpNF, enviada, cancelada) values "
                                    "(?,?,?,?,true,?)"),
                     {numero, QDate::fromString(data, Qt::ISODate), QTime::fromString(hora), tpNF, cancelada});
    }
    void nfeItem(int numero, int codigo, double qtde, double valor)
    {
        banco().Exec(QStringLiteral("insert into nfe1 (numero, codigo, qtde, valor) values (?,?,?,?)"),
                     {numero, codigo, qtde, valor});
    }
    // A purchase header: written off, addressed to `cnpj`.
    void compraCabecalho(int numero, const char* emissao, const char* cnpj)
    {
        // The issue date fills `data` too. No supplier is set, so a case that needs one updates
        // the row afterwards.
        banco().Exec(QStringLiteral("insert into compra (numero, emissao, data, status, CNPJ_DO_DESTINATARIO) values "
                                    "(?,?,?,'B',?)"),
                     {numero, QDate::fromString(emissao, Qt::ISODate), QDate::fromString(emissao, Qt::ISODate),
                      QString::fromLatin1(cnpj)});
    }
    QVariant local(const QString& sql, const SqlParams& p = {}) { return dblocal().SelectValue(sql, p); }
};

} // namespace qvtest
