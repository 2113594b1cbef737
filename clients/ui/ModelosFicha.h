#pragma once
// The item models of the account screens' grids: a client's ledger rows
// (coloured by due date and mark), the sums per due date, and the debtors.
// Texts as the grids show them: dates dd/mm/yyyy, amounts as money text,
// quantities with three decimals.
#include "clients/FichaFinanceira.h"

#include <QAbstractTableModel>

#include <vector>

class ModeloLancamentos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostrar(std::vector<LancamentoFicha> lancamentos);
    const std::vector<LancamentoFicha>& lancamentos() const { return linhas_; }
    // The field of a column (`data`, `vencimento`, ... `desc_tipo`).
    static QString campo(int coluna);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<LancamentoFicha> linhas_;
};

class ModeloVencimentos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostrar(std::vector<VencimentoFicha> resumo);
    const std::vector<VencimentoFicha>& resumo() const { return linhas_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<VencimentoFicha> linhas_;
};

class ModeloDevedores : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void mostrar(std::vector<Devedor> devedores);
    const std::vector<Devedor>& devedores() const { return linhas_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Devedor> linhas_;
};
