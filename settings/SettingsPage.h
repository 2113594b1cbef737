#pragma once
// One tab of the settings window: its controls, its binding, and the
// keyboard habits every tab shares (ENTER/Down next field, Up previous, ESC
// the tab's cancel button, the focus colours). The tab loads itself each
// time it is shown (Carregar) and saves with Salvar; the window moves on
// after a save that succeeded.
#include "settings/SettingsBinding.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmconfigdados;

class DataSet;

// The table opened with the display columns of `fonte` hooked in (the code
// texts and the columns shown from other tables, core/DisplayDataSet.h),
// once: `campo` is one of them.
DataSet& TabelaExibida(DataSet& tabela, const QString& fonte, const QString& campo);

// Runs the steps of a save: a refusal (SettingsInputError) or a failure of
// the engine is shown to the operator (beep and message); true when all ran.
bool ExecutarGravacao(const std::function<void()>& passos);

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(Tfrmconfigdados& form, const QString& objectName);

    // The tab's show event: loads its controls from the rows as they are.
    virtual void Carregar() {}
    // The tab's save: true when everything was written. A refusal or a
    // failure has been shown to the operator.
    virtual bool Salvar() { return true; }

    // The keys of a tab's list (see lista).
    struct AcoesLista {
        std::function<void()> novo, alterar, apagar, fechar, entrar;
    };
    Tfrmconfigdados& form() const { return form_; }
    // The CFOP picker into a three-character field: the chosen CFOP's last
    // three characters; a cancelled pick leaves the field alone.
    static void EscolherCfop(QLineEdit* campo);
    // The same for a field that takes the CFOP whole (four figures).
    static void EscolherCfopCompleto(QLineEdit* campo);
    SettingsBinder& binder() { return binder_; }
    // A list-and-editor tab whose editor is bound to a row of one table:
    // that table and the binding (none on the other tabs).
    struct EdicaoDeLinha {
        QString tabela;
        const RowBinder* linha = nullptr;
    };
    virtual EdicaoDeLinha edicao() const { return {}; }
    QPushButton* btsalvar = nullptr;
    QPushButton* btvolta = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

    // A labelled edit in `grid` at (row, column), spanning `span` columns,
    // with the tab's keys; `maxLength` 0 for none; `dropped` the characters
    // refused as typed (ENTER and ESC always are).
    QLineEdit* campo(QGridLayout* grid, const char* name, const QString& caption, int row, int column, int span = 1,
                     int maxLength = 0, const QString& dropped = QString());
    // A check box with the tab's keys.
    QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto);
    // The tab's keys on any control.
    void teclas(QWidget* control, const QString& dropped = QString());
    // ENTER in `control` runs `action` instead of moving on.
    static void aoEnter(QWidget* control, std::function<void()> action);
    // Digits (and backspace) only.
    static void soDigitos(QLineEdit* edit);
    // Decimal field: a typed point becomes a comma; digits and comma (and
    // the minus sign when `negativo`).
    static void decimal(QLineEdit* edit, bool negativo = false);
    // Capitals as typed.
    static void maiusculas(QLineEdit* edit);
    // "&Salvar" and "ESC - Cancelar" (closes the window) in a row of buttons.
    QWidget* botoes(const QString& salvarCaption = QStringLiteral("&Salvar"));
    // The fiscal pages' "Configuração avançada de transmissão" (the
    // transmission settings window), first in the row `botoes` made.
    QPushButton* botaoTransmissao(QWidget* barra);
    // A save step that may fail in the engine: shows the failure, true when it ran.
    bool gravar(const std::function<void()>& passos) { return ExecutarGravacao(passos); }
    // A button of the tab, and the small "..." beside a field (no focus stop).
    static QPushButton* botao(QWidget* pai, const char* nome, const QString& texto);
    static QPushButton* reticencias(QWidget* pai, const char* nome);

    // The read-only list of a list-and-editor tab: rows selected whole; ENTER
    // and a double click alter, INS adds, DEL deletes, ESC `fechar`;
    // `entrar` runs when the list takes the focus (it clears the tab's "new"
    // flag). An empty action leaves its key alone.
    QTableView* lista(QWidget* pai, const char* nome, AcoesLista acoes);
    // Beeps and shows a refusal (one modal message); always false.
    static bool recusar(const QString& mensagem, QWidget* foco = nullptr);
    // Beeps and asks; true when confirmed.
    static bool confirmar(const QString& pergunta, bool beep = true);

    static inline const QString kAspas = QStringLiteral("\"'");

private:
    Tfrmconfigdados& form_;
    SettingsBinder binder_;
};
