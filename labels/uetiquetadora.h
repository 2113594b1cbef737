#pragma once
// Tfrmetiquetadora ("Configuração da etiquetadora"): labels of the product
// `tblprod` stands on, on the label printer through a layout of
// `etiquetas` (T1), one label per listed product (T2), and two A4 sheets of
// the listed products (T3, T4). The label printer and the layout chosen are
// kept in the settings file of the screen's origin.
#include "labels/TelaEtiquetas.h"
#include "printing/Etiquetas.h"

class QComboBox;
class QPushButton;

class Tfrmetiquetadora : public TelaEtiquetas {
    Q_OBJECT
public:
    explicit Tfrmetiquetadora(QWidget* parent = nullptr);

    // 0 opened from products or purchases ("configetq.xml"), 1 from
    // promotions ("configetqp.xml").
    int origem_etiqueta = 0;
    // Set by some callers; the quantity starts at "1" whatever it holds.
    int qtde_etq = 0;
    // The client and promotion rows the layout's elements read (the product
    // is the one `tblprod` stands on when printing).
    FontesEtiqueta fontes;

    // Activation: the settings file read, the layouts listed and the one
    // kept chosen, the quantity "1" selected.
    void FormActivate();
    // "...": the printer picker, once.
    void EscolherImpressora();
    bool ImprimirEtiquetas(); // T1
    bool ImprimirCadastro(); // T2
    void ImprimirA4(); // T3
    void ImprimirGondola(); // T4
    // "Etiquetas Gráficas": the sheet screen, modally.
    void EtiquetasGraficas();
    // The `etiquetas.codigo` of the chosen entry (0: none).
    int LayoutEscolhido() const;

    QComboBox* cbetq_etiqueta;
    QLineEdit* edtetq_impressora_nome;
    QPushButton *btimpressora, *btimprimir, *btetqtudo, *bta4prod, *btwindows, *btnetqgraficas, *btvolta;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool salvarConfiguracao();
    // Whether a label printer is chosen; if not, says where to choose one.
    bool impressoraEscolhida();
    bool imprimir(int copias);
    bool ativado_ = false;
};

// The label screen for the product `produto` (positioned in `tblprod`), from
// products or purchases (origin 0) or promotions (origin 1, with the
// promotion row `promocao`), with `qtde` labels proposed, shown modally and
// released.
void AbrirEtiquetadora(int produto, int origem = 0, std::optional<int> promocao = std::nullopt, int qtde = 1);
