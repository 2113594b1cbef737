#pragma once
// The product files that label-printing scales load through their makers'
// management software: the program hands the writer the model, the folder
// and the items (scale code, description, kind of sale, price, shelf life,
// sector); the writer makes the files of that model's layout.
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

// The models of the scale settings, in the order of their list.
enum class ModeloCargaBalanca {
    modFilizola,
    modToledo,
    modUrano,
    modUranoS,
    modToledoMGV5,
    modToledoMGV6,
    modUranoURF32,
    modRamuza,
    modToledoMGV5Ver1,
};
inline constexpr int kModelosCargaBalanca = 9;

// The model's name as the settings list shows it ("Toledo MGV6").
QString NomeModeloCargaBalanca(ModeloCargaBalanca modelo);

enum class TipoVendaBalanca {
    tpvPeso = 0, // sold by weight
    tpvUnidade = 1, // sold by unit
};

struct ItemCargaBalanca {
    int ModeloEtiqueta = 1;
    TipoVendaBalanca Tipo = TipoVendaBalanca::tpvUnidade;
    qint64 Codigo = 0; // the scale code
    QString Descricao;
    double ValorVenda = 0;
    int Validade = 0; // shelf life in days
    int SetorCodigo = 1;
    QString SetorDescricao = QStringLiteral("GERAL");
};

// A model whose file layout is not published, so this version writes none.
class ModeloBalancaSemGerador : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Items whose code, price or shelf life do not fit the model's fields (they
// are refused, never cut): the message names every one; `itens` lists them,
// one line each, for a screen that shows them apart.
class ItensForaDoLeiaute : public std::runtime_error {
public:
    ItensForaDoLeiaute(const std::string& mensagem, QString modelo, QStringList itens)
        : std::runtime_error(mensagem), modelo(std::move(modelo)), itens(std::move(itens))
    {}
    QString modelo; // the model's name ("Toledo MGV6")
    QStringList itens; // "21 QUEIJO: preço 10.000,00 fora do campo (até 9.999,99)"
};

class ScaleLoadWriter {
public:
    virtual ~ScaleLoadWriter() = default;
    // Writes the model's files into `pasta` and returns their paths; raises
    // with a message the operator can read when it cannot (nothing is
    // written then).
    virtual QStringList GerarArquivos(ModeloCargaBalanca modelo, const QString& pasta,
                                      const QList<ItemCargaBalanca>& itens) = 0;
};

// The program's writer: the makers' published item-file layouts
// (ScaleItemFiles.h), one file per model; a model without a published
// layout refuses with ModeloBalancaSemGerador.
class ScaleLoadFiles : public ScaleLoadWriter {
public:
    QStringList GerarArquivos(ModeloCargaBalanca modelo, const QString& pasta,
                              const QList<ItemCargaBalanca>& itens) override;
};

// Records every call (tests).
class RecordingScaleLoadWriter : public ScaleLoadWriter {
public:
    struct Chamada {
        ModeloCargaBalanca modelo;
        QString pasta;
        QList<ItemCargaBalanca> itens;
    };
    QList<Chamada> chamadas;
    QStringList GerarArquivos(ModeloCargaBalanca modelo, const QString& pasta,
                              const QList<ItemCargaBalanca>& itens) override
    {
        chamadas.append({modelo, pasta, itens});
        return {};
    }
};

// The writer in use: ScaleLoadFiles unless another was installed (null puts
// the program's back).
ScaleLoadWriter& scaleLoadWriter();
void setScaleLoadWriter(ScaleLoadWriter* writer);
