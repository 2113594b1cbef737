#pragma once
// "Utilitário": the operator's way from the sales screen to the back-office
// screens, twelve keys each guarded by its right. The menu holds no business
// of its own.
#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

class Tfrmutil : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmutil(QWidget* parent = nullptr);
    ~Tfrmutil() override;

    QLabel* fundo;
    QPushButton* btvolta; // first in the tab order: it holds the focus and takes every key
    QToolButton* btprod;
    QToolButton* btcli;
    QToolButton* btcompras;
    QToolButton* btresumo;
    QToolButton* btconvenio;
    QToolButton* btgerenciador;
    QToolButton* btgerenciadornfe;
    QToolButton* btdados;
    QToolButton* btnadmintefpaygo;
    QToolButton* btfechamento;
    QToolButton* btcp;
    QToolButton* btturno;

    // Set when the reports screen closed after redoing a sale: the menu
    // closes as well.
    bool voltar_automatico = false;

    void FormActivate();
    // A key typed on the menu (the key press of `btvolta`): true when taken.
    bool tecla(int key, const QString& text);

    void btprodClick();
    void btcliClick();
    void btcomprasClick();
    void btresumoClick();
    void btconvenioClick();
    void btgerenciadorClick();
    void btgerenciadornfeClick();
    void btdadosClick();
    void btnadmintefpaygoClick();
    void btfechamentoClick();
    void btcpClick();
    void btturnoClick();

    // The main window's caption after the settings screen: "NFCe" or
    // "VENDAS", " v." and the program's version.
    static QString TituloPrincipal();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    bool ativado_ = false;
};

// btutilClick: the menu, modal.
void AbrirUtilitarios();
