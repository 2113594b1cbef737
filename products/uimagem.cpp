/*
 * Fills a dialog with one picture and lays a transparency check box over its lower left corner.
 * Toggling the box goes straight to the picture widget through a signal.
 */
#include "products/uimagem.h"

#include "products/QuadroImagem.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QKeyEvent>

Tfrmimagem::Tfrmimagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmimagem"));
    setWindowTitle(QStringLiteral("Visualização de imagem"));
    resize(900, 680);
    foto = new QuadroImagem(this);
    foto->setObjectName(QStringLiteral("foto"));
    cbtransparencia = ui::checkBox(this, "cbtransparencia", QStringLiteral("Ativar transparência"));
    // The box can hold the focus, so ENTER and ESC are caught there and close the window.
    cbtransparencia->installEventFilter(this);
    connect(cbtransparencia, &QCheckBox::toggled, foto, &QuadroImagem::setTransparente);
}

void Tfrmimagem::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    foto->setGeometry(rect());
    // Sits 30 pixels above the bottom edge, at y 650 for the initial height of 680. Created after
    // the picture, it is stacked on top of it.
    cbtransparencia->setGeometry(8, height() - 30, 200, 24);
}

bool Tfrmimagem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbtransparencia && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
