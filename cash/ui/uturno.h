#pragma once
// "Resumo de Terminal": one cash shift with its cash lines, the balances by
// operation and by payment form, the products and charges of its sales and,
// on demand, the details (fiscal counts, sellers, operation by form, the
// service fee). From here the shift prints on the receipt printer, saves or
// mails its HTML summary, and closes, which ends the program.
#include "cash/FigurasTurno.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Tfrmturno : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmturno(QWidget* parent = nullptr);
    ~Tfrmturno() override;

    // 0: the terminal's open shift.
    int numero_do_turno = 0;
    bool entrou = false;
    bool calculou_detlhes = false;
    // The close succeeded: the caller ends the program.
    bool turno_encerrado = false;

    QLabel* titulo;
    QLineEdit* edtnumero;
    QLineEdit* edtdata_abertura;
    QLineEdit* edthora_abertura;
    QLineEdit* edtdata_fechamento;
    QLineEdit* edthora_fechamento;
    QLineEdit* edtcomputador;
    QLineEdit* edtoperador;
    QLineEdit* edttotal;
    QLineEdit* edtvenda;
    QLineEdit* edtencargos;
    QTableWidget* dbgridlcto;
    QTableWidget* dbgridresumo;
    QTableWidget* DBGrid1;
    QTableWidget* dbgridfunc;
    QTableWidget* DBGridresumoformaoperacao;
    QLineEdit* edtnfce_turno;
    QLineEdit* edtqtde_nfce_turno;
    QLineEdit* edtnfe_turno;
    QLineEdit* edtqtde_nfe_turno;
    QLineEdit* edtorcamentos_turno;
    QLineEdit* edtqtde_orcamento_turno;
    QLineEdit* edtqtde_cupons;
    QLabel* taxa_de_servico;
    QPushButton* btdetalhes;
    QPushButton* btresumo;
    QPushButton* btfechar;
    QPushButton* bthtml;
    QPushButton* btemmailfechamento;
    QPushButton* btcancela;

    // The first activation loads the shift (and stores its total); later
    // ones only repaint.
    void FormActivate();
    void btdetalhesClick();
    void btresumoClick();
    // True when the shift was closed (the window has closed).
    bool btfecharClick();
    void bthtmlClick();
    void btemmailfechamentoClick();
    // The shift's HTML summary written to `arquivo`; false when it cannot be.
    bool ResumoHTML(const QString& arquivo);
    // The keys of the grids (ESC, F5, F6; ENTER on the cash lines); true when taken.
    bool tecla(QTableWidget* grade, int key);
    // The sale of the current cash line, or the notice when it has none.
    void abrirVendaDaLinha(bool avisar);

    const FigurasTurno* figuras() const { return figuras_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* montarCabecalho();
    QLayout* montarLancamentos();
    QLayout* montarResumo();
    void mostrar();
    void mostrarDetalhes();
    QList<QWidget*> detalhes_;
    std::unique_ptr<FigurasTurno> figuras_;
};
