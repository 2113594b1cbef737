#pragma once
#include <QDialog>
#include <QStringList>

class QFrame;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The payment forms of a recorded sale other than cash, once each, in the
// order the sale has them: the forms a change voucher can be written under.
QStringList FormasParaVale(int numero);
// The change voucher's document: "53400", the sale number in 7 figures, and
// its EAN-13 check figure (an internal barcode of prefix 53).
QString DocumentoContravale(int numero);

// "Finalização de operação": the change of the sale just recorded, and the
// change voucher ("contravale") that keeps it as a payable of the shop.
class Tfrmtroco : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtroco(int numero_venda, QWidget* parent = nullptr);

    QLineEdit* edttroco; // the change as money text, set by the caller
    QPushButton* btfim;
    QPushButton* btcontravale;
    QFrame* pnformas;
    QTableView* dbgridformas;

    void FormActivate();
    void btfimClick();
    // Writes the voucher: the payable and its cash line in one transaction,
    // then its print-out; false when no form was chosen.
    bool btcontravaleClick();
    // A click on a row of the forms grid chooses that form.
    void dbgridformasCellClick(int linha);
    bool tecla(int key, bool naGrade);

    QString forma_para_vale() const { return forma_para_vale_; }
    bool contravale_emitido() const { return contravale_emitido_; }
    // The print-out's lines for a printer `largura` characters wide.
    static QStringList LinhasContravale(const QString& data, const QString& documento, const QString& troco,
                                        int largura, const QString& tagCodigoBarras);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString trocoTexto() const;
    void registrar(const QString& texto) const;

    int numero_;
    QString forma_para_vale_;
    bool contravale_emitido_ = false;
    bool ativado_ = false;
    QStandardItemModel* tblformasvale_;
};
