#include "payments/udmfiscal.h"

#include "core/DisplayDataSet.h"

#include <stdexcept>

namespace {
Tdmfiscal* instance = nullptr;
}

Tdmfiscal::Tdmfiscal(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmfiscal"));
    const struct {
        const char* nome;
        FieldType tipo;
        int tamanho;
    } pgto[] = {
        {"forma", FieldType::String, 20},
        {"vencimento", FieldType::Date, 0},
        {"valor", FieldType::Float, 0},
        {"evento", FieldType::Integer, 0},
        {"documento", FieldType::String, 20},
        {"descricao", FieldType::String, 40},
        {"tpIntegra", FieldType::Integer, 0},
        {"CNPJ", FieldType::String, 20},
        {"indPag", FieldType::Integer, 0},
        {"tBand", FieldType::Integer, 0},
        {"acrescimo_p", FieldType::Float, 0},
        {"acrescimo_v", FieldType::Float, 0},
        {"liquido", FieldType::Float, 0},
        {"forma_nfe", FieldType::Integer, 0},
        {"desconto", FieldType::Float, 0},
        {"valor_bruto", FieldType::Float, 0},
        {"NSU", FieldType::String, 40},
        {"rede", FieldType::String, 30},
        {"nome_do_produto", FieldType::String, 30},
        {"cAut", FieldType::String, 10},
        {"e2e", FieldType::String, 40},
    };
    for (const auto& c : pgto)
        tblpgto.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    tblpgto.CreateTable();
    // descevento and the money columns, as the grid shows them.
    LigaExibicao(tblpgto, QStringLiteral("tblpgto"));

    const struct {
        const char* nome;
        FieldType tipo;
    } venda1[] = {
        {"venc", FieldType::Date},         {"valor", FieldType::Float},       {"acrescimo_p", FieldType::Float},
        {"acrescimo_v", FieldType::Float}, {"liquido", FieldType::Float},     {"forma", FieldType::String},
        {"evento", FieldType::Integer},    {"forma_nfe", FieldType::Integer},
    };
    for (const auto& c : venda1)
        tblvenda1.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tipo == FieldType::String ? 20 : 0);
    tblvenda1.CreateTable();
    LigaExibicao(tblvenda1, QStringLiteral("tblvenda1"));
}

void Esvaziar(DataSet& tabela)
{
    tabela.First();
    while (!tabela.IsEmpty())
        tabela.Delete();
}

Tdmfiscal& dmfiscal()
{
    if (!instance)
        throw std::logic_error("fiscal data module not set");
    return *instance;
}
bool HasDmfiscal() { return instance != nullptr; }
void SetDmfiscal(Tdmfiscal* i) { instance = i; }
