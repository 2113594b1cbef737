#pragma once
// The look the product screens share: the light background, the navy title
// strip across the top, and the builder of their keyboard-less buttons (their
// captioned fields are the kit's, the caption 8 pixels wider than the field).
#include "core/Money.h"
#include "core/ui/kit/Style.h"

#include <QRect>
#include <QSize>
#include <QString>

class DataSet;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The product screens' windows: a title bar, no close button (ESC closes).
inline constexpr Qt::WindowFlags kJanelaProduto = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// A notice after a beep; a question after a beep, true when confirmed.
void Aviso(const QString& texto);
bool Pergunta(const QString& texto);

// The text of a field at the data set's current row.
QString TextoCampo(DataSet& dados, const char* campo);

// A money text without its padding, as the edits and labels show it.
QString Dinheiro(double valor);
QString Dinheiro(Currency valor);

// Names the window, sets its caption and fixed size, paints its background
// and lays the title strip (objectName "lbtitulo") across the top.
QLabel* MontaJanela(QDialog& janela, const QString& nome, const QString& caption, const QString& titulo, QSize tamanho);
// The kit's title bar across the top of a window of fixed size, `altura`
// pixels tall, its bold letters `pixels` high.
QLabel* TituloProduto(QWidget& janela, const QString& titulo, int altura, int pixels);

// A button the keys reach through their handlers (it takes no focus).
QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& texto, QRect onde,
                       const QString& dica = QString());

// A caption in bold in a tone of the screens' sheet (navy titles, red
// warnings).
void Realce(QWidget& w, ui::Tone tom);

// A grid (or any control) drawn white while it has the focus and in the
// inactive-border grey when it loses it, as the edits of EditKeys are.
void CorAoFocar(QWidget* controle);
