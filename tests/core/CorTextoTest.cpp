// Colour texts as the shop's tables keep them: names, decimal numbers and
// "$" with the bytes 0, blue, green, red; system colours from the palette;
// an empty or unreadable text gives the caller's default.
#include "core/ui/CorTexto.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(ColourText, NamesNumbersAndHexReadAsTheirColour)
{
    const QColor padrao(1, 2, 3);
    const struct {
        const char* texto;
        QColor cor;
    } casos[] = {
        {"clRed", Qt::red},
        {"clred", Qt::red},
        {"$0000FF00", QColor(0, 255, 0)},
        {"255", Qt::red},
        {" $00FF0000 ", Qt::blue},
        {"clCream", QColor(255, 251, 240)},
        {"clWindow", QApplication::palette().color(QPalette::Base)},
        {"-16777211", QApplication::palette().color(QPalette::Base)}, // clWindow as a number
        {"", padrao},
        {"clNone", padrao},
        {"clPurpura", padrao},
        {"$ZZ", padrao},
        {"vermelho", padrao},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CorDoTexto(QString::fromLatin1(c.texto), padrao), c.cor) << c.texto;
}

TEST(ColourText, AColourIsWrittenByItsNameOrItsBytesAndReadBackEqual)
{
    EXPECT_EQ(TextoDaCor(Qt::red), "clRed");
    EXPECT_EQ(TextoDaCor(QColor(0xC0, 0xC0, 0xC0)), "clSilver");
    const QColor laranja(255, 128, 16);
    EXPECT_EQ(TextoDaCor(laranja), "$001080FF");
    EXPECT_EQ(CorDoTexto(TextoDaCor(laranja), Qt::black), laranja);
    for (const QString& nome : CoresPadrao())
        EXPECT_EQ(TextoDaCor(CorDoTexto(nome, Qt::transparent)), nome);
}
