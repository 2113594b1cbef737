#pragma once
// The blocks that the receipt-printer documents share: rows read by column
// name, the money and quantity texts, the client block, the delivery-address
// block, the sale-type line and an item's complement lines. Every value read
// from the database enters a line through qvescpos::TextoLiteral.
#include "core/RowSet.h"
#include "core/SqlParams.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

namespace linhasdoc {

// The shared database.
Database& banco();

// One row read by column name (NULL reads as an empty text or 0; a column the
// row does not have reads as NULL).
class Linha {
public:
    Linha() = default;
    Linha(const RowSet* rs, const Row* row) : rs_(rs), row_(row) {}
    QVariant valor(const char* coluna) const;
    bool nulo(const char* coluna) const { return valor(coluna).isNull(); }
    // The value as printable text (never a printer command).
    QString texto(const char* coluna) const;
    double numero(const char* coluna) const { return valor(coluna).toDouble(); }
    int inteiro(const char* coluna) const { return valor(coluna).toInt(); }
    QString data(const char* coluna) const;
    QString hora(const char* coluna) const;
    // The moment of a date column and a time column as every printed time
    // reads: "dd/MM/yyyy HH:mm:ss" in the shop's legal time (HoraDaLoja.h).
    QString momento(const char* colunaData, const char* colunaHora) const;

private:
    const RowSet* rs_ = nullptr;
    const Row* row_ = nullptr;
};

// The first row of a select, kept with its row set.
struct Registro {
    RowSet rs;
    bool existe() const { return !rs.rows.empty(); }
    // The first row (call only when it exists).
    Linha linha() const { return Linha(&rs, &rs.rows.front()); }
};
Registro LerRegistro(const QString& sql, const SqlParams& params);

// A sale (`cupom`) with its client, seller and observations.
Registro LerVenda(int numero);

QString Regra(QChar c, int w);
// Money text: 14 characters, right-aligned.
QString Dinheiro(double v);
QString DinheiroAparado(double v);
QString QtdeAparada(double v);
// A Float field's text: no trailing zeros, comma as the decimal separator.
QString NumeroCampo(double v);

// The client's bold address lines, phone, "CNPJ / CPF " and
// "Insc.Estadual / RG " lines (columns endereco, nro, complemento, bairro,
// cidade, uf, referencia_endereco, telefone, cnpj, ie).
QStringList LinhasEnderecoCliente(const Linha& c, int w);
// The sale's number lines: "Nro..:" and "Ordem do dia.:" when the sale
// guides print (`path.imprimir_guia_producao_venda`), else "Nro.......:".
QStringList LinhasNumeroVenda(int numero);
// The non-empty observation lines `obs1_venda` .. `obs4_venda`.
QStringList Observacoes(const Linha& l);
// "Operador..:" with the logged-in operator.
QString LinhaOperador();
// The delivery address of `cli2` row `endereco_entrega` in expanded font
// between rules; empty when the sale has none.
QStringList EnderecoEntrega(const Linha& venda, int w);
// The sale-type name of `tipo_de_venda` (empty for a counter sale) and its
// expanded, centred line with the rule under it.
QString TipoDeVenda(int tipo);
QStringList LinhasTipoDeVenda(int tipo, int w);
// The complement lines of an item (rows with descricao and valor) between
// two rules of `regra` "-"; nothing when there are none.
QStringList LinhasComplementos(const RowSet& complementos, int regra);

} // namespace linhasdoc
