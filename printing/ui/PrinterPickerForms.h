#pragma once
// The forms of the printer pickers (the launchers are in PrinterPickers.h).
#include <QDialog>

#include <optional>
#include <utility>

class QListWidget;
class QPushButton;
class QTableWidget;

class Tfrmbuscaimpressoras : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaimpressoras(QWidget* parent = nullptr);
    QListWidget* portas;
    QPushButton* btok;
    QPushButton* btvoltar;
    QString porta_impressora; // in: the current printer; out: the choice
    bool entrou = false;

    void btokClick();
    void btvoltarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Tfrmbuscamodelos : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscamodelos(QWidget* parent = nullptr);
    QListWidget* impressoras;
    QPushButton* btok;
    QPushButton* btcancelar;

    void btokClick();
    void btcancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A grid picker over rows of a table: Tfrmmodelos and Tfrmimpressoras.
class GradeDeEscolha : public QDialog {
    Q_OBJECT
public:
    QTableWidget* grade;
    QPushButton* btok;
    QPushButton* btvoltar;
    // The chosen row's first column (the code) and second (the name).
    std::optional<std::pair<int, QString>> escolha;

    void btokClick();
    void btvoltarClick();

protected:
    GradeDeEscolha(QWidget* parent, const QString& nome, const QString& titulo, const QString& rotulo,
                   const QString& grade, const QStringList& colunas);
    // Reads the rows again (each activation).
    virtual void carregar() = 0;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool teclasProprias_ = true;
};

class Tfrmmodelos : public GradeDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmmodelos(QWidget* parent = nullptr);

protected:
    void carregar() override;
};

class Tfrmimpressoras : public GradeDeEscolha {
    Q_OBJECT
public:
    explicit Tfrmimpressoras(QWidget* parent = nullptr);

protected:
    void carregar() override;
};
