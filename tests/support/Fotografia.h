#pragma once
// Every window fits the checkout's common screen, 1366 x 768 (and the
// touch terminals' 1024 x 768), and the pictures of the screens kept in docs/screenshots show whole windows as an
// operator sees them there: a screen test run under
// `xvfb-run -a -s "-screen 0 1366x768x24"` with QV_SCREENSHOTS=<folder> shows
// its windows and saves what the screen shows of each (without the variable
// those tests skip).
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStackedWidget>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace qvtest {

inline constexpr QSize kTelaDoCaixa{1366, 768};

// The 15" touch terminals' screen: every window fits it too.
inline constexpr QSize kTelaDoTerminal{1024, 768};

// Whether the window of `w` fits the screen (the checkout's unless
// another is named): the least size its layout allows and, once shown,
// the size it takes. A failure names the widgets that ask for the room,
// from the window down to the widest leaf.
inline ::testing::AssertionResult CabeNaTela(const QWidget& w, QSize tela = kTelaDoCaixa)
{
    const QWidget& janela = *w.window();
    const QSize minimo = janela.minimumSizeHint().expandedTo(janela.minimumSize());
    const QSize tamanho = janela.isVisible() ? janela.frameGeometry().size() : minimo;
    if (minimo.width() <= tela.width() && minimo.height() <= tela.height() && tamanho.width() <= tela.width()
        && tamanho.height() <= tela.height())
        return ::testing::AssertionSuccess();
    auto falha = ::testing::AssertionFailure();
    falha << janela.metaObject()->className() << " needs " << minimo.width() << "x" << minimo.height() << " and takes "
          << tamanho.width() << "x" << tamanho.height() << " on a " << tela.width() << "x" << tela.height()
          << " screen; widest:";
    for (const QWidget* p = &janela; p;) {
        const QWidget* maior = nullptr;
        for (const QWidget* f : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A stack of pages asks the room of its largest page, shown or not.
            if (f->isWindow() || (f->isHidden() && !qobject_cast<const QStackedWidget*>(p)))
                continue;
            if (!maior || f->minimumSizeHint().width() > maior->minimumSizeHint().width())
                maior = f;
        }
        if (maior)
            falha << "\n  " << maior->metaObject()->className() << " '" << maior->objectName().toStdString() << "' "
                  << maior->minimumSizeHint().width() << " px";
        p = maior;
    }
    return falha;
}

// What a desktop draws around a window: its title bar and its borders. The
// test platforms draw none, so there a window's frame is its size and this.
inline constexpr QSize kMolduraDeJanela{16, 38};

// Whether the shown window of `w`, with the frame a desktop adds to it,
// fits the screen (the checkout's 1366 x 768 unless another is named): the
// size the window takes, not its pages' hints.
inline ::testing::AssertionResult MolduraCabeNaTela(const QWidget& w, QSize tela = kTelaDoCaixa)
{
    const QWidget& janela = *w.window();
    if (!janela.isVisible())
        return ::testing::AssertionFailure() << "the window is not shown";
    QSize moldura = janela.frameGeometry().size();
    if (moldura == janela.size())
        moldura += kMolduraDeJanela;
    if (moldura.width() <= tela.width() && moldura.height() <= tela.height())
        return CabeNaTela(janela, tela);
    return ::testing::AssertionFailure() << janela.metaObject()->className() << " with its frame takes "
                                         << moldura.width() << "x" << moldura.height() << " on a " << tela.width()
                                         << "x" << tela.height() << " screen";
}

// Saves what the screen shows of the shown window of `w` as `nome` in the
// folder QV_SCREENSHOTS names, after checking that the window fits.
inline void SalvarTela(QWidget& w, const char* nome)
{
    QWidget& janela = *w.window();
    QTest::qWait(200);
    EXPECT_TRUE(CabeNaTela(janela));
    QScreen* tela = janela.screen();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->size(), kTelaDoCaixa) << "the pictures are taken on a 1366x768 screen";
    const QRect r = janela.frameGeometry();
    const QPixmap imagem = tela->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    EXPECT_TRUE(imagem.save(qEnvironmentVariable("QV_SCREENSHOTS") + "/" + QString::fromUtf8(nome))) << nome;
}

// Shows `w`, waits until it is on screen and painted, saves its picture as
// `nome` (SalvarTela) and hides it again.
inline void Fotografar(QWidget& w, const char* nome)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SalvarTela(w, nome);
    w.hide();
}

} // namespace qvtest
