#pragma once
// The e-mail composer "Envio de email": the screens that mail a document
// (a note's XML and PDF, an order receipt, a quote, a shift summary) fill
// its public fields and show it modally; the operator types the recipient
// and a message and sends it through EnviaEmail. The recipient can be kept
// in the client's record. Keys: Enter in the recipient moves on, Enter in
// the subject sends, F2 in both ticks or clears `cbsalvar`, ESC leaves.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class Tfrmemailnfce : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmemailnfce(QWidget* parent = nullptr);

    // Filled by the caller before the composer is shown.
    QStringList arquivos_anexo; // full paths of the attachments
    QString assunto;
    QString cliente; // client code whose address fills the recipient; empty for none
    QString texto_oculto; // last line of the body, not shown (an HTML link)
    int tipo_de_email = 0; // what is sent: 3 an order receipt

    QFrame* fundo;
    QLabel* painel; // what is being sent, shown when no client is given
    QLabel* lbcodigo;
    QLabel* lbnome;
    QLabel* lbfantasia;
    QLineEdit* edtemail;
    QCheckBox* cbsalvar;
    QLineEdit* edtassunto;
    QPlainTextEdit* edtcorpo;
    QListWidget* anexos;
    QPushButton* btadicionar;
    QPushButton* btremover;
    QPushButton* btenviar;
    QPushButton* btcancelar;

    // First activation: the attachments, the subject and the client or the panel.
    void FormActivate();
    // "&Enviar": true when the message went (the composer then closes).
    bool Enviar();
    void Adicionar();
    void Remover();

    // The client whose record the recipient is kept in (0: none was located).
    int clienteMostrado() const { return clienteMostrado_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraCliente(int codigo, const QString& nome, const QString& fantasia);
    void salvaEmailCliente(const QString& email);

    bool ativado_ = false;
    int clienteMostrado_ = 0;
};
