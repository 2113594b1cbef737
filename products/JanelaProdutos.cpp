/*
 * Builds the common look of the product screens and their small helpers. MontaJanela fixes a
 * window's size and colour and then lays the strip made by TituloProduto, while CorAoFocar leaves
 * an event filter on a control that repaints it as the focus comes and goes. The remaining
 * functions are stateless shortcuts for notices, field and money texts, emphasis and buttons.
 */
#include "products/JanelaProdutos.h"

#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Widgets.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* MontaJanela(QDialog& janela, const QString& nome, const QString& caption, const QString& titulo, QSize tamanho)
{
    janela.setObjectName(nome);
    janela.setWindowTitle(caption);
    janela.setFixedSize(tamanho);
    janela.setAutoFillBackground(true);
    QPalette p = janela.palette();
    p.setColor(QPalette::Window, QColor(0xDC, 0xE6, 0xF0));
    janela.setPalette(p);
    // The strip takes its width from the window, so the fixed size has to be set before this call.
    QLabel* lbtitulo = TituloProduto(janela, titulo, 36, 17);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    return lbtitulo;
}

QLabel* TituloProduto(QWidget& janela, const QString& titulo, int altura, int pixels)
{
    QLabel* l = ui::titleBar(&janela, titulo);
    l->setFont(ui::pixelFont(pixels, true));
    l->setGeometry(0, 0, janela.width(), altura);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

namespace {

// Owned by the control it watches through the QObject parent, so it goes away with the control and
// needs no delete.
class Cores : public QObject {
public:
    explicit Cores(QWidget* controle) : QObject(controle)
    {
        controle->installEventFilter(this);
        // Painted as unfocused at once, since no focus event has come yet to set the colour.
        pinta(controle, false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            pinta(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        // False lets the control receive the event too; true would swallow its focus handling.
        return false;
    }

private:
    static void pinta(QWidget* w, bool focado)
    {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, focado ? QColor(Qt::white) : QColor(212, 208, 200));
        w->setPalette(p);
    }
};

} // namespace

void CorAoFocar(QWidget* controle) { new Cores(controle); }

void Realce(QWidget& w, ui::Tone tom)
{
    QFont f = w.font();
    f.setBold(true);
    w.setFont(f);
    ui::setTone(w, tom);
}

void Aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool Pergunta(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

QString TextoCampo(DataSet& dados, const char* campo) { return dados.FieldByName(QLatin1String(campo)).AsString(); }

QString Dinheiro(double valor) { return FormataValor(valor).trimmed(); }
QString Dinheiro(Currency valor) { return FormataValor(valor).trimmed(); }

QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& texto, QRect onde, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(onde);
    // In a QDialog a button is auto-default unless told otherwise, and Enter could then press it.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}
