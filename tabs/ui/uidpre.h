#pragma once
// Tfrmidpre ("Identificação de Pré Venda"): before a pre-sale terminal's
// sale is saved, which pre-sale card the customer holds (its number, its
// "571" barcode or the identifier of an open pre-sale the items join), which
// employee served and an optional second identifier. A card accepted here is
// taken (in use) at once; cancelling frees the card this form took. Returns
// the filled `pre` (`atendente` 0: nothing to save).
//
// Every step is a public method tests drive without showing the window:
// leaving "Identificador" (edtidpreExit), the barcode check, the card list,
// the employee, the second identifier, F2 and ESC.
#include "core/RowSet.h"
#include "core/SharedRecords.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class TecladoNumerico;

class Tfrmidpre : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmidpre(QWidget* parent = nullptr);
    ~Tfrmidpre() override;

    TPre pre;
    bool Localizou = false; // the identifier was accepted: a card or an open pre-sale
    bool Cancelado = false; // the operator declined to reuse a card in use

    QLineEdit *edtcpre, *edtidpre, *edtbarra, *edtcid2, *edtid2, *edtcodigo, *edtnome, *edtvalor_lancar, *edtcliente;
    QPushButton *btcartoes, *btfuncionario, *btlancar, *btcancelar;
    QLabel* imgbarra; // the barcode drawn
    QFrame* pncomanda; // "PRÉ VENDA ENCONTRADA"
    QLineEdit *edtdata, *edthora, *edtconsumo;
    TecladoNumerico* teclado;

    // The sale's value and client shown, nothing found yet, "Identificador"
    // focused (showing the window runs it once).
    void FormActivate();
    // Leaving "Identificador": the open pre-sale, card or card barcode typed.
    void edtidpreExit();
    // Leaving "Cód.Barras" or ENTER in it: true for a "571" EAN-13; anything
    // else is refused and emptied.
    bool VerificarBarra();
    // "..." beside "Identificador", or ENTER in it empty: the card list.
    void btcartoesClick();
    // ENTER in "Funcionário": the name of the typed code.
    void edtcodigoEnter();
    void btfuncionarioClick(); // "...": the operator picker
    // "Identificador 2" typed: the open pre-sale that has it, offered.
    void edtid2Change();
    void btlancarClick(); // F2
    void btcancelarClick(); // ESC
    // Every way out but F2: no pre-sale (the card this form took freed).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaCampos();
    void criaPainelEncontrada();
    void criaBotoes();
    QLayout* montaCampos();
    void limpar();
    void mostraEncontrada(const RowSet& rs);
    // Takes the card `numero` for a new pre-sale (free or reused): its
    // barcode, nothing else found.
    void usaCartao(qint64 numero, const QString& codbarra);
    bool reutilizar(bool emUso);
    void bloquear();
    void preenche(const QString& id1);
    void desenhaBarra();

    QString processado_; // the identifier edtidpreExit last ran on
    qint64 cartaoTomado_ = 0; // the card this form put in use for a new pre-sale
    bool emPasso_ = false;
    bool ativado_ = false;
};
