#pragma once
// Tfrmbuscaorcam ("Orçamentos"): the open quotes (or, by `tipo_busca`, the
// open pre-sales or tabs) with their items, narrowed by what the operator
// types in either list (each word the start of a word of the identifiers,
// the client's name or the observation lines). From here a quote is deleted
// (DEL), archived (F6), printed (F5), previewed as a page (F7) or mailed as
// a PDF (F2); ENTER leaves the chosen quote for the caller, ESC none. Every
// key is a public method tests drive without showing the window.
#include <QDialog>

#include <memory>

class GradeColunas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class VistasPre;

class Tfrmbuscaorcam : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaorcam(QWidget* parent = nullptr);
    ~Tfrmbuscaorcam() override;

    int tipo_busca = 0; // 0 quotes, 1 pre-sales, 2 tabs
    QString identificador; // words searched in id1, id2 and id3
    QString filtro; // the list's filter made on activation

    QLabel* lbtitulo;
    QLineEdit* edtbusca; // "Procurar por", filled by typing in the lists
    QTableView *dbgridorcam, *DBGridprodorcam;
    QPushButton *btok, *btvoltar, *btapagar, *btemail, *btimprimir, *btarquivar, *btgrafico;

    VistasPre& vistas() { return *vistas_; }

    // The list by `tipo_busca` and `identificador`, on its last row (showing
    // the window runs it once).
    void FormActivate();
    // The list narrowed by the search text (all of it when empty), on its last row.
    void edtbuscaChange();
    // A key typed in a list: printable characters add to the search text
    // (upper case; the double quote is ignored), Backspace takes the last off.
    void Digitar(const QString& texto);
    void Apagar(); // Backspace
    void btokClick(); // ENTER
    void btvoltarClick(); // ESC: no quote current
    void btapagarClick(); // DEL
    void btarquivarClick(); // F6
    void btimprimirClick(); // F5
    void btgraficoClick(); // F7
    void btemailClick(); // F2
    // The quote the list stands on; 0 when none.
    qint64 OrcamentoAtual();
    // What the caller reads: the number of the quote left current, empty for none.
    QString Escolhido() const { return escolhido_; }

    // The grid layouts saved.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool semOrcamento(const QString& aviso);
    void reler();

    std::unique_ptr<VistasPre> vistas_;
    GradeColunas* modeloOrcamentos_;
    GradeColunas* modeloItens_;
    QString escolhido_;
    bool fechado_ = false;
    bool ativado_ = false;
};

// The search shown modally for the sales screen's quotes button: the number
// of the quote the operator chose, empty when none.
QString BuscarOrcamentoNaTela(const QString& identificador);
