#pragma once
// Tfrmetiquetadoragrafica ("Configuração da etiquetadora"): product labels
// on A4 sheets through the sheet-label models of `modetq`. Normal use prints
// the product `tblprod` stands on (G1), the whole catalogue (G2) or the
// listed products (G3); with `abertura` 1 the caller has filled the label
// list and only G3 prints it. G4 and G5 make a new model from the chosen one.
#include "labels/TelaEtiquetas.h"
#include "platform/report/PageModel.h"

class QComboBox;
class QPushButton;

class Tfrmetiquetadoragrafica : public TelaEtiquetas {
    Q_OBJECT
public:
    explicit Tfrmetiquetadoragrafica(QWidget* parent = nullptr);

    // 1: the caller has already filled `tbletiquetas`.
    int abertura = 0;
    // The label list `tbletiquetas`: one row per label to print.
    QList<EtiquetaProduto> tbletiquetas;

    // The activation: the models listed, the buttons as `abertura` says.
    void FormActivate();
    // Choosing entry `indice` of "Modelo de etiqueta" loads that model.
    void EscolherModelo(int indice);
    void ImprimirProduto(); // G1
    void ImprimirCadastro(); // G2
    void ImprimirSelecionados(); // G3
    void NovoModelo(); // G4
    bool SalvarModelo(); // G5
    // The sheet the fields describe, over the label list (`ajustaetq`).
    qvreport::PageDocument Folha() const;

    QComboBox* cbetq_etiqueta;
    QLineEdit *edtdescricaomod, *edtmargem_esquerda, *edtmargem_superior, *edtdistancia_lateral, *edtdistancia_vertical,
        *edtqtde_colunas, *edtlargura, *edtaltura;
    QPushButton *btimprimir, *bta4prod, *btwindows, *btnedita, *btnsalvamod, *btvolta;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool modeloEscolhido();
    void imprimirFolha();
    void carregarGeometria();
    bool ativado_ = false;
};

// The sheet screen over the rows of the sale's items (abertura 1), shown
// modally and released: the printing service of the sales screen.
void ExibirEtiquetadoraGrafica(const QList<EtiquetaProduto>& tbletiquetas);
// The sheet screen for the product `tblprod` stands on (abertura 0).
void AbrirEtiquetadoraGrafica(QWidget* parent = nullptr);
