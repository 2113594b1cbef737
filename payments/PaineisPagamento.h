#pragma once
// The pieces the full-screen progress forms of the electronic payments
// share (Payer, PIX): their panels and their row of buttons.
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The panels every payment form shows (the PIX customer's copy too).
struct PaineisPagamento {
    QLabel* pntitulo = nullptr;
    QLabel* pnmensagem = nullptr;
    QLabel* pnforma = nullptr;
    QLabel* pnvalor = nullptr;
    QLabel* lb_tempo = nullptr;
};

// The panels and the row of buttons of the forms that talk to the provider.
struct PaineisComBotoes : PaineisPagamento {
    QFrame* pnok = nullptr;
    QPushButton* btok = nullptr; // "ESC - Cancelar"
    QPushButton* bttentar = nullptr; // "ENTER - Tentar Novamente"
};

// Where the forms' panels differ: the title's text, the pixel sizes of the
// payment form, the amount and the message, and the message's padding.
struct MedidasPaineis {
    const char* titulo;
    int forma, valor, mensagem, margemMensagem;
};

// The panels made on `form`, in the order title, payment form, amount,
// message, seconds.
void CriarPaineisPagamento(QWidget* form, PaineisPagamento& p, const MedidasPaineis& m);

// `pnok` with "ENTER - Tentar Novamente" (`bttentar`) and "ESC - Cancelar"
// (`btok`): large, bold, outside the focus chain and never the default
// button (the forms take ENTER and ESC themselves).
void CriarBotoesPagamento(QWidget* pai, PaineisComBotoes& p);
