#include "core/ui/kit/ScreenFit.h"

#include <QApplication>

#include <algorithm>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kRolagem = QStringLiteral("rolagem_janela");

// The content of `window` in a scroll area that fills it; the area brings
// the field that takes the focus into view.
QScrollArea* rolagem(QWidget& window, QWidget* conteudo, bool ajustavel)
{
    auto* area = new QScrollArea(&window);
    area->setObjectName(kRolagem);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(ajustavel);
    area->setWidget(conteudo);
    auto* v = new QVBoxLayout(&window);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(area);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* agora) {
        if (agora && area->widget() && area->widget()->isAncestorOf(agora))
            area->ensureWidgetVisible(agora);
    });
    return area;
}

// A laid-out window: its layout (and the widgets it holds) moves onto a
// page of the scroll area.
void rolarLayout(QWidget& window)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("pagina_janela"));
    pagina->setLayout(window.layout()); // takes the layout off the window
    window.setMinimumSize(0, 0);
    rolagem(window, pagina, true);
}

// A window placed by coordinates: its children move onto a canvas of its
// size, painted as the window was.
void rolarCoordenadas(QWidget& window)
{
    auto* tela = new QWidget;
    tela->setObjectName(QStringLiteral("pagina_janela"));
    tela->setFixedSize(window.size());
    tela->setPalette(window.palette());
    tela->setAutoFillBackground(window.autoFillBackground());
    for (QWidget* filho : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (filho->isWindow())
            continue;
        const bool visivel = !filho->isHidden();
        filho->setParent(tela); // keeps its place: the canvas starts where the window does
        filho->setVisible(visivel);
    }
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rolagem(window, tela, false);
}

// A window that is up on its screen again after its size changed.
void trazerParaATela(QWidget& window, const QSize& sala)
{
    const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    QPoint p = window.pos();
    p.setX(std::max(area.left(), std::min(p.x(), area.left() + sala.width() - window.width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.top() + sala.height() - window.height())));
    if (p != window.pos())
        window.move(p);
}

class AjusteDasJanelas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialogo = qobject_cast<QDialog*>(watched);
            if (dialogo && dialogo->isWindow()
                && !(dialogo->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                ui::fitToScreen(*dialogo);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QSize ui::roomFor(const QWidget& window)
{
    const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!s)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return s->availableGeometry().size() - kWindowFrame;
}

void ui::fitToScreen(QWidget& window)
{
    const QSize sala = roomFor(window);
    const bool jaRola = window.findChild<QScrollArea*>(kRolagem, Qt::FindDirectChildrenOnly) != nullptr;
    if (!jaRola) {
        const QSize minimo =
            window.layout() ? window.minimumSizeHint().expandedTo(window.minimumSize()) : window.minimumSize();
        if (minimo.width() > sala.width() || minimo.height() > sala.height()) {
            if (window.layout())
                rolarLayout(window);
            else
                rolarCoordenadas(window);
        }
    }
    if (window.width() > sala.width() || window.height() > sala.height())
        window.resize(window.size().boundedTo(sala));
    trazerParaATela(window, sala);
}

void ui::fitDialogsToScreen(QApplication& app)
{
    static QPointer<AjusteDasJanelas> instalado;
    if (instalado)
        return;
    instalado = new AjusteDasJanelas(&app);
    app.installEventFilter(instalado);
}
