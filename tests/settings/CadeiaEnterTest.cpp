// The keyboard on every tab of the settings window, on the data of a new
// shop's first start: ENTER from a tab's first field reaches each of its
// fields in turn and never stops on a button ("...", a picker, a tool); a
// list's editor is walked from its first field too.
#include "pos/PrimeiraExecucao.h"
#include "tests/settings/SettingsFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

bool botao(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

// A control the operator types or chooses in.
bool campo(const QWidget* w)
{
    const QWidget* pai = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(pai) || qobject_cast<const QComboBox*>(pai))
        return false; // the line of a spin box or combo box is its owner's
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// The field of `page` a focused widget belongs to (an editable combo box's
// line, a spin box's), or the widget itself.
QWidget* dono(QWidget* w, const QList<QWidget*>& campos)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (campos.contains(p))
            return p;
    return w;
}

QWidget* comFoco(QWidget* campo)
{
    QWidget* f = campo->window()->focusWidget();
    return f && campo->isAncestorOf(f) ? f : campo;
}

// A group of radio buttons is one field: ENTER leaves it, the arrows choose.
QWidget* campoDe(QWidget* w) { return qobject_cast<QRadioButton*>(w) && w->parentWidget() ? w->parentWidget() : w; }

// The fields of the page the operator sees now, in the keyboard's order.
QList<QWidget*> camposVisiveis(QWidget* page)
{
    QList<QWidget*> campos;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && campo(w)
            && !campos.contains(campoDe(w)))
            campos << campoDe(w);
    return campos;
}

QString nome(const QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() : QStringLiteral("nothing");
}

} // namespace

class CadeiaEnter : public SettingsEngines {
protected:
    // Presses ENTER from the first field of what `page` shows: the fields
    // ENTER never reached, and the stops on buttons (as "after -> button").
    QStringList caminhar(QWidget* page)
    {
        const QList<QWidget*> campos = camposVisiveis(page);
        if (campos.isEmpty())
            return {};
        ++caminhadas_;
        QStringList faltas;
        QList<QWidget*> vistos;
        QWidget* atual = campos.first();
        if (auto* radio = atual->findChild<QRadioButton*>())
            radio->setFocus(Qt::TabFocusReason);
        else
            atual->setFocus(Qt::TabFocusReason);
        for (int passo = 0; passo < 3 * campos.size() && atual; ++passo) {
            vistos << atual;
            if (std::all_of(campos.begin(), campos.end(), [&](QWidget* c) { return vistos.contains(c); }))
                break;
            QTest::keyClick(comFoco(atual), Qt::Key_Return);
            QWidget* proximo = dono(page->window()->focusWidget(), campos);
            if (botao(proximo))
                faltas << nome(atual) + QStringLiteral(" -> ") + nome(proximo);
            // A field whose ENTER runs something of its own (the city's
            // search, a list) keeps the focus; the operator goes on with Tab.
            for (int tab = 0; (proximo == atual || botao(proximo)) && tab < 8; ++tab) {
                QTest::keyClick(comFoco(proximo), Qt::Key_Tab);
                proximo = dono(page->window()->focusWidget(), campos);
            }
            if (!proximo || !page->isAncestorOf(proximo) || !proximo->isVisible())
                break;
            atual = proximo;
        }
        for (QWidget* c : campos)
            if (!vistos.contains(c))
                faltas << QStringLiteral("not reached: ") + nome(c);
        return faltas;
    }
    int caminhadas_ = 0;
};

TEST_P(CadeiaEnter, EnterReachesEveryFieldOfEveryTabAndStopsOnNoButton)
{
    PrepararDadosPrimeiraExecucao();
    setSistema("cidade", QStringLiteral("SAO PAULO"));
    Tfrmconfigdados& f = janela();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.FormActivate();
    for (SettingsPage* p : f.findChildren<SettingsPage*>()) {
        SCOPED_TRACE(p->objectName().toStdString());
        ASSERT_TRUE(f.isVisible()) << "a save closed the window";
        f.MostrarAba(p->objectName());
        QCoreApplication::processEvents();
        QStringList faltas = caminhar(p);
        // A list's editor: INS on the list opens it.
        if (auto* lista = p->findChild<QTableView*>(); lista && lista->isVisible() && camposVisiveis(p).isEmpty()) {
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Insert);
            QCoreApplication::processEvents();
            if (!lista->isVisible())
                faltas << caminhar(p);
        }
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        f.MostrarAba(p->objectName()); // a save ENTER made on a last field moved on
    }
    EXPECT_GE(caminhadas_, 17); // every tab with fields, and the lists' editors
}

QV_INSTANTIATE_BOTH_ENGINES(CadeiaEnter);
