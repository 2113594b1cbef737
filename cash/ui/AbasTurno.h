#pragma once
// The shift lists of the reports screen beside the sales list: the sellers
// of the working shift with their products and commission, every shift with
// its cash lines and counted amounts, the terminal shift's stock write-offs
// and its sales per sale type.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Tfrmresumocaixa;

// "Lista por vendedor": the users ("Vendedores"), then the products one of
// them sold in the working shift with the totals and the commission
// ("Vendas").
class AbaVendedoresTurno : public QWidget {
    Q_OBJECT
public:
    AbaVendedoresTurno(Tfrmresumocaixa& tela, QWidget* parent);

    QTabWidget* pgcvendedores;
    QTableView* dbgridvendedores;
    QTableView* DBGridvendasvendedor;
    QLineEdit* edttotalqtde;
    QLineEdit* edttotalcusto;
    QLineEdit* edttotalvenda;
    QLineEdit* edttotallucro;
    QLineEdit* edtcomisao;

    DataSet& tblusuarios() const { return *usuarios_; }
    DataSet& qrresumovendasvendedor() const { return *vendas_; }
    // The shift the per-seller query was built for.
    int turno() const { return turno_; }

    // The sub-tab shown: the selected shift only when the working shift is
    // not the terminal's; the query built; "Vendedores" shown.
    void mostrar();
    // ENTER or double-click on a user: "Vendas" with that user's products.
    void mostrarVendas();
    void mostrarVendedores();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* usuarios_;
    DataSet* vendas_;
    int turno_ = 0;
    int vendedor_ = -1; // the seller "Vendas" shows; -1 for every one
};

// "Relação de turnos": every shift; "Valores registrados" holds the cash
// lines and "Contagem de valores" the counted amounts of the selected one.
class AbaTurnos : public QWidget {
    Q_OBJECT
public:
    AbaTurnos(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* dbgridturnos;
    QTabWidget* pgcdetalhesturno;
    QTableView* dbgridvalores;
    QTableView* dbgridcontagem;
    QPushButton* btabrir;
    QPushButton* btimprimir;
    QPushButton* btexportar;

    DataSet& qrpdv1() const { return *lancamentos_; }
    DataSet& tblpdv2() const { return *contagem_; }

    void mostrar();
    // ENTER: the shift summary on the selected shift, after right 500.
    void abrirTurno();
    // "F5 - Imprimir resumo": the selected shift's page report in the preview.
    void imprimirResumo();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void seguirSelecao();
    Tfrmresumocaixa& tela_;
    DataSet* lancamentos_;
    DataSet* contagem_;
};

// "Saída avulsa do estoque": the write-offs of the terminal's shift valued
// at today's cost and sale prices, and their totals per exit type.
class AbaPerdasTurno : public QWidget {
    Q_OBJECT
public:
    AbaPerdasTurno(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* DBGridperdasturno;
    QTableView* DBGridresumoperdasturno;
    QPushButton* btexportar;

    DataSet& qrperdas() const { return *perdas_; }
    DataSet& qrresumogrupoperda() const { return *resumo_; }

    void mostrar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* perdas_;
    DataSet* resumo_;
};

// "Resumo de Tipos de Vendas": the terminal shift's sales per sale type.
class AbaTiposVendaTurno : public QWidget {
    Q_OBJECT
public:
    AbaTiposVendaTurno(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* dbgridtipovenda;

    DataSet& qrresumotipovenda() const { return *tipos_; }

    void mostrar();

private:
    Tfrmresumocaixa& tela_;
    DataSet* tipos_;
};
