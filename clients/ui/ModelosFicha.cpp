/*
 * Feeds three read-only grids from vectors held in memory: mostrar swaps in a complete vector
 * under a model reset, and the views then ask data and headerData for texts, alignment and
 * colours. A constant table per model fixes the columns, while the texto functions pick the value
 * by column number, so the table's order and the function's cases have to match. Whether a row is
 * overdue is worked out against the clock whenever a view asks for its colours, so it is not
 * stored with the row.
 */
#include "clients/ui/ModelosFicha.h"

#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/MoneyText.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <array>

namespace {

using textomoeda::dinheiro;

// Right for figures and left for texts, both centred vertically, wrapped in the type that views
// expect for the alignment role.
QVariant alinhamento(bool direita)
{
    return QVariant::fromValue(Qt::Alignment((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
}

// Strictly before today, and an invalid date does not count. With today at 10 May, a title due on
// 9 May is overdue and one due on 10 May is not.
bool vencido(const QDate& vencimento) { return vencimento.isValid() && vencimento < Clock::today(); }

// One grid column. Its index in the array is the column number the views use; titulo holds UTF-8
// and has to be decoded as such.
struct Coluna {
    const char* campo;
    const char* titulo;
    bool direita;
};

// The position here is the case number in textoLancamento. Inserting or moving a column means
// renumbering that switch, or texts appear under the wrong heading. The size in the type also
// gives columnCount, and a size larger than the list would leave entries with null texts.
constexpr std::array<Coluna, 13> kLancamentos{{
    {"data", "Data", false},
    {"vencimento", "Vencimento", false},
    {"descricao", "Descrição", false},
    {"debito", "Débito", true},
    {"credito", "Crédito", true},
    {"vldesconto", "Desconto $", true},
    {"vldebito", "Líquido", true},
    {"desconto", "Desconto %", true},
    {"documento", "Documento", false},
    {"idconvenio", "ID Convênio", false},
    {"ref", "Referência", false},
    {"qtde", "Qtde", true},
    {"desc_tipo", "Tipo de Lançamento", false},
}};

// Paired by position with the five cases of textoVencimento.
constexpr std::array<Coluna, 5> kVencimentos{{
    {"vencimento", "Vencimento", false},
    {"debito", "Débitos R$", true},
    {"credito", "Créditos R$", true},
    {"desconto", "Descontos R$", true},
    {"total", "Total R$", true},
}};

// Paired by position with the nine cases of textoDevedor.
constexpr std::array<Coluna, 9> kDevedores{{
    {"codigo", "Código", true},
    {"nome", "Nome do Cliente", false},
    {"debito", "Débito", true},
    {"credito", "Crédito", true},
    {"desconto", "Descontos R$", true},
    {"liquido", "Vl.Líquido", true},
    {"limite", "Limite de Crédito R$", true},
    {"saldo_disponivel", "Créd.Livre R$", true},
    {"fone", "Telefone", false},
}};

// Headings for the three models. N comes from the array passed in, so the range check follows the
// size of that table; a vertical header, another role or a section outside the table gets an empty
// variant.
template <size_t N>
QVariant titulo(const std::array<Coluna, N>& colunas, int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= static_cast<int>(N))
        return {};
    return QString::fromUtf8(colunas[section].titulo);
}

QString textoLancamento(const LancamentoFicha& l, int coluna)
{
    switch (coluna) {
    case 0: return FormataDataCurta(l.data);
    case 1: return FormataDataCurta(l.vencimento);
    case 2: return l.descricao;
    case 3: return dinheiro(l.valores.debito);
    case 4: return dinheiro(l.valores.credito);
    case 5: return dinheiro(l.valores.vldesconto);
    case 6: return dinheiro(l.valores.vldebito);
    // A null percentage is shown as the money text of 0.0, in the same format as the amounts
    // beside it.
    case 7: return dinheiro(l.desconto.isNull() ? 0.0 : l.desconto.toDouble());
    case 8: return l.documento;
    case 9: return l.idconvenio;
    case 10: return l.ref;
    case 11: return FormataQtde(l.qtde).trimmed();
    case 12: return l.desc_tipo();
    // A column added to the table without a case here would show an empty cell.
    default: return {};
    }
}

QString textoVencimento(const VencimentoFicha& v, int coluna)
{
    switch (coluna) {
    case 0: return FormataDataCurta(v.vencimento);
    case 1: return dinheiro(v.debito);
    case 2: return dinheiro(v.credito);
    case 3: return dinheiro(v.desconto);
    case 4: return dinheiro(v.total);
    default: return {};
    }
}

QString textoDevedor(const Devedor& d, int coluna)
{
    switch (coluna) {
    // Printed as a plain integer, without group separators, unlike the amounts.
    case 0: return QString::number(d.codigo);
    case 1: return d.nome;
    case 2: return dinheiro(d.debito);
    case 3: return dinheiro(d.credito);
    case 4: return dinheiro(d.desconto);
    case 5: return dinheiro(d.liquido);
    case 6: return dinheiro(d.limite);
    case 7: return dinheiro(d.saldo_disponivel);
    case 8: return d.fone;
    default: return {};
    }
}

// Overdue rows in red with yellow text, or yellow with bold red text when
// marked; marked rows not overdue in sky blue with bold black text.
QVariant corLancamento(const LancamentoFicha& l, int role)
{
    const bool atrasado = vencido(l.vencimento);
    // A row neither overdue nor marked gets an empty variant for the colours and the font, so the
    // view keeps its own.
    if (!atrasado && !l.marcado)
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        if (atrasado)
            return QBrush(l.marcado ? QColor(Qt::yellow) : QColor(Qt::red));
        // Reached for marked rows that are not overdue, since the test at the top has sent the
        // plain ones away.
        return QBrush(QColor(0xA6, 0xCA, 0xF0));
    case Qt::ForegroundRole:
        if (atrasado)
            return QBrush(l.marcado ? QColor(Qt::red) : QColor(Qt::yellow));
        return QBrush(QColor(Qt::black));
    case Qt::FontRole:
        // Bold follows the mark alone: an overdue row without a mark is coloured but keeps the
        // normal weight.
        if (l.marcado) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

} // namespace

// Replaces the rows as a whole. The reset pair has to enclose the assignment, so that views drop
// their indexes and selection and ask for the new row count. The vector is taken by value and
// moved, so a caller passing a temporary pays no copy.
void ModeloLancamentos::mostrar(std::vector<LancamentoFicha> lancamentos)
{
    beginResetModel();
    linhas_ = std::move(lancamentos);
    endResetModel();
}

// Lets a caller turn a grid column into its field name, for example 1 into vencimento; a column
// outside the table gives an empty string.
QString ModeloLancamentos::campo(int coluna)
{
    return coluna >= 0 && coluna < static_cast<int>(kLancamentos.size())
               ? QString::fromLatin1(kLancamentos[coluna].campo)
               : QString();
}

int ModeloLancamentos::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean a child level, which a flat table does not have, hence 0.
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloLancamentos::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kLancamentos.size());
}

QVariant ModeloLancamentos::data(const QModelIndex& index, int role) const
{
    // Has to come first, because the vector and the column table are indexed below without a
    // bounds check of their own.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const LancamentoFicha& l = linhas_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return textoLancamento(l, index.column());
    case Qt::TextAlignmentRole: return alinhamento(kLancamentos[index.column()].direita);
    // The remaining roles go to the colouring, which answers background, foreground and font and
    // returns an empty variant for the others.
    default: return corLancamento(l, role);
    }
}

QVariant ModeloLancamentos::headerData(int section, Qt::Orientation orientation, int role) const
{
    return titulo(kLancamentos, section, orientation, role);
}

void ModeloVencimentos::mostrar(std::vector<VencimentoFicha> resumo)
{
    beginResetModel();
    linhas_ = std::move(resumo);
    endResetModel();
}

int ModeloVencimentos::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloVencimentos::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kVencimentos.size());
}

QVariant ModeloVencimentos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const VencimentoFicha& v = linhas_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return textoVencimento(v, index.column());
    case Qt::TextAlignmentRole: return alinhamento(kVencimentos[index.column()].direita);
    // Here the due date alone colours the row, as there is no mark. Both arms are spelled as
    // QVariant because the conditional needs one common type.
    case Qt::BackgroundRole: return vencido(v.vencimento) ? QVariant(QBrush(QColor(Qt::red))) : QVariant();
    case Qt::ForegroundRole: return vencido(v.vencimento) ? QVariant(QBrush(QColor(Qt::yellow))) : QVariant();
    default: return {};
    }
}

QVariant ModeloVencimentos::headerData(int section, Qt::Orientation orientation, int role) const
{
    return titulo(kVencimentos, section, orientation, role);
}

void ModeloDevedores::mostrar(std::vector<Devedor> devedores)
{
    beginResetModel();
    linhas_ = std::move(devedores);
    endResetModel();
}

int ModeloDevedores::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloDevedores::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kDevedores.size());
}

QVariant ModeloDevedores::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Devedor& d = linhas_[static_cast<size_t>(index.row())];
    // Debtor rows carry no colours, so text and alignment are the two roles answered.
    if (role == Qt::DisplayRole)
        return textoDevedor(d, index.column());
    if (role == Qt::TextAlignmentRole)
        return alinhamento(kDevedores[index.column()].direita);
    return {};
}

QVariant ModeloDevedores::headerData(int section, Qt::Orientation orientation, int role) const
{
    return titulo(kDevedores, section, orientation, role);
}
