#pragma once
// GerenciadorDeNotas: the frame the NFC-e and NF-e managers share. The
// title bar; the period, situation, order and recipient of the filter; the
// list of notes over the items of the current one; the file names of that
// note; the rows of buttons. It keeps the current row's fields and passes
// the keys of the filter's fields and of the two grids to the screen.
#include "core/ui/kit/Style.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <initializer_list>
#include <utility>

class DataSet;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class RadioGroup;

class GerenciadorDeNotas : public QDialog {
    Q_OBJECT
public:
    QLabel* lbtitulo;
    QLineEdit *edtdti, *edtdtf;
    RadioGroup* rgstatus; // "Canceladas", "Enviadas", "Não enviadas", "Todas"
    RadioGroup* rgordem;
    QLineEdit *edtcodigo, *edtnome;
    QPushButton* btbuscacli;
    QLineEdit *edtxmlantes, *edtxmlenviado;

    int status() const; // 0 Canceladas .. 3 Todas
    void setStatus(int indice);
    int ordem() const;
    void setOrdem(int indice);
    // Invalid period dates become the first / last day of this month.
    void validarDatas();
    // The "..." beside `edtcodigo`: a client chosen in the lookup.
    void btbuscacliClick();

    // First showing: the period and the list; the closing: what the screen keeps.
    virtual void FormActivate() = 0;
    virtual void FormClose() = 0;

protected:
    // `ordens`: the captions of "Ordenação", the first `ordemInicial`.
    GerenciadorDeNotas(QWidget* parent, const QString& titulo, const QStringList& ordens, int ordemInicial);

    QPushButton* botao(const char* nome, const QString& legenda, const QString& dica = {});
    QLineEdit* caixa(const char* nome, bool somenteLeitura = false);
    // The title bar's text, in white (Plain), yellow (Highlight) or red (Alert).
    void titulo(const QString& texto, ui::Tone tom);

    // The grids' keys come to teclaNaLista; the filter's fields take the
    // arrow keys, validate the period when left and give their keys to
    // teclaNoCampo.
    void preparaGrades(QTableView* lista, QTableView* itens);
    void preparaCamposDoFiltro(std::initializer_list<QLineEdit*> campos);
    // Other fields whose keys go to teclaNoCampo.
    void observaTeclas(QLineEdit* campo);
    virtual bool teclaNaLista(const QKeyEvent& tecla) = 0;
    virtual bool teclaNoCampo(QWidget* campo, const QKeyEvent& tecla) = 0;

    QHBoxLayout* totais(std::initializer_list<std::pair<const char*, QLineEdit*>> rotulos);
    QHBoxLayout* linhaDeBotoes(std::initializer_list<QWidget*> botoes, QWidget* fim = nullptr);
    QLabel* rotulo(const char* texto);
    // Title, filter, choices, list, totals, items, files and buttons, top to bottom.
    void montaJanela(QLayout* filtro, QLayout* totais, QLayout* arquivos, std::initializer_list<QLayout*> botoes);

    bool semLinha() const;
    int numeroAtual() const;
    QString campo(const char* nome) const;
    // Runs `acao` on every listed row, first to last.
    void paraCadaLinha(const std::function<void()>& acao);
    void mostraArquivos();
    QDate inicio() const;
    QDate fim() const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DataSet* notas_ = nullptr;
    DataSet* itens_ = nullptr;
    QTableView* lista_ = nullptr;
    QTableView* gradeItens_ = nullptr;

private:
    bool campoDoFiltro(const QObject* o) const;

    int ordens_;
    QList<QLineEdit*> camposDoFiltro_;
};
