#pragma once
// Tfrmedtitemetq ("Edição de ítem da etiqueta"): one element of a label
// model (`etiq1`): its type (text line, bar code, rectangle, ruled line, QR
// code) with the panel of that type, its position and orientation, and the
// data it prints (a literal text or a field of the catalogue `etiq2`).
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class RadioGroup;

class Tfrmedtitemetq : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtitemetq(QWidget* parent = nullptr);

    // Adds an element to the model `numero` (true) or edits the current
    // row of the elements' cursor.
    bool novo = false;
    int numero = 0;

    // Activation: the controls from the defaults or the row, the panels set.
    void FormActivate();
    // The panels of the type and of the data source.
    void AjustarPaineis();
    // "&Salvar": the element written in one transaction, the window closed.
    bool Salvar();

    // Shows the window modally (activated first).
    static int Exibir(Tfrmedtitemetq& janela);

    QLabel* lbtitulo;
    RadioGroup *rgtipocomponente, *rgorientacao;
    QLineEdit *edtetq_px, *edtetq_py, *edtmascara;
    QComboBox* cbfonte_de_dados;
    QWidget *pntexto, *pnbarras, *pncaixa, *pnqrcode, *pnliteral, *pncampo;
    // Text panel.
    QLineEdit *edtfonte, *edtmultiplicadorh, *edtmultiplicadorv, *edtsubfonte, *edtpinicio, *edtpfim;
    QCheckBox* cbimprimirreverso;
    // Bar-code panel.
    QComboBox *cbtipocodigobarras, *cbimpressaocodigobarras;
    QLineEdit *edtlargurabarralarga, *edtlargurabarrafina, *edtalturacodbarras;
    // Box panel.
    QLineEdit *edtlargura, *edtaltura, *edtespessuravertical, *edtespessurahorizontal;
    // QR panel.
    QLineEdit *edtlarguramodulo, *edterrorlevel, *edttipo;
    // Data panels.
    QLineEdit* edtliteral;
    QComboBox* cbcampodados;
    QPushButton *btsalvar, *btvolta;

private:
    void criaTipoEOrientacao(QVBoxLayout* v);
    void criaPaineis(QVBoxLayout* v);
    void criaOrigemDoDado(QVBoxLayout* v);
    void ligaSinais();
    void montarCampos(int fonte);
    int fonteAtual_ = -1;
};
