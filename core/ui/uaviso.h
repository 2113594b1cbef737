#pragma once
#include <QDialog>
#include <QPointer>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

// The wait notice shown while long work runs. Usual use: create it, set
// `Aviso` and `avisar`, mostrar() (non-modal, painted at once), do the work,
// close() — closing releases it. Start-up also shows it modally with
// tipo_execucao 2: its timer then runs the shared-database update script.
class Tfrmaviso : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmaviso(QWidget* parent = nullptr);
    ~Tfrmaviso() override;

    QFrame* fundo;
    QLabel* Aviso;
    QLabel* avisar;
    QLabel* avisar1;
    QTimer* Timer;

    int tipo_execucao = 0; // 0 plain notice, 2 run the shared-database update script
    // Kind 2: runs script_bd.txt (the data module sets it).
    std::function<void()> executarScriptBD;

    // Shows it without waiting and paints it at once.
    void mostrar();

    // The notice on screen now (null when there is none).
    static Tfrmaviso* instancia();

    void FormActivate();
    void TimerTimer();

protected:
    void showEvent(QShowEvent* event) override;
};
