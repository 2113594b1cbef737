#include "core/ui/EditorFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// An editor built the way the real ones are: its foot row made first (the
// fields' ESC presses its cancel), then the fields, the headline last.
class Editor : public EditorFrame {
public:
    Editor()
    {
        footer({{cancel, "btcancela", QStringLiteral("ESC - Cancelar")}, {ok, "btsalva", QStringLiteral("&Salvar")}},
               {.stretchAt = 1});
        tabs = pages("pgc");
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("edtnome"));
        tabs->addTab(field, QStringLiteral("Dados"));
        title = headline(QStringLiteral("Cadastro"));
        resize(500, 300);
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QTabWidget* tabs = nullptr;
    QLineEdit* field = nullptr;
    QLabel* title = nullptr;
};

int top(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); }

} // namespace

TEST(EditorFrame, LaysHeadlinePagesStripAndButtonsTopToBottomWhateverTheBuildingOrder)
{
    Editor e;
    e.showMessage(QStringLiteral("Falta o nome"));
    e.show();
    auto* strip = e.findChild<QLabel*>(QStringLiteral("lbmensagem"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(e.title->objectName(), QStringLiteral("lbtitulo"));
    EXPECT_EQ(e.findChild<QPushButton*>(QStringLiteral("btsalva")), e.ok);
    EXPECT_LT(top(e.title), top(e.tabs));
    EXPECT_LT(top(e.tabs), top(strip));
    EXPECT_LT(top(strip), top(e.ok));
    // Cancel on the left, OK on the right; neither takes ENTER from a field.
    EXPECT_LT(e.cancel->x(), e.ok->x());
    EXPECT_FALSE(e.ok->autoDefault());
}

TEST(EditorFrame, MessageStripShowsOnlyWhileThereIsAMessage)
{
    Editor e;
    e.show();
    auto* strip = e.findChild<QLabel*>(QStringLiteral("lbmensagem"));
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    e.showMessage(QStringLiteral("CNPJ / CPF inválido !!"));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(e.message(), QStringLiteral("CNPJ / CPF inválido !!"));
    e.showMessage(QString());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(e.message().isEmpty());
}
