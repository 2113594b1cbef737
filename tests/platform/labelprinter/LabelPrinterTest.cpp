// The label-printer driver: one label with every element type in each
// language, against golden streams, written to a file port.
#include "platform/labelprinter/LabelPrinter.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using qvlabel::ErroEtiquetadora;
using qvlabel::LabelPrinter;

// A label with one element of each type, 3 copies.
QByteArray Rotulo(LabelPrinter& d, const QString& fonte)
{
    // The calls follow the order the driver needs: activate, begin the label, add elements, finish
    // it, and only then ask for the bytes. An element added before IniciarEtiqueta throws, as a
    // later test shows.
    d.Ativar();
    d.IniciarEtiqueta();
    d.ImprimirTexto(0, fonte, 1, 2, 10, 20, "PICANHA KG", 0, false);
    d.ImprimirTexto(3, fonte, 2, 2, 40, 20, "R$ 59,90", 0, true);
    d.ImprimirBarras(0, 0, 3, 2, 60, 20, "7891234567895", 15, 0);
    d.ImprimirBarras(1, 4, 3, 1, 60, 90, "ABC-123", 10, 2);
    d.ImprimirCaixa(2, 2, 96, 46, 1, 1, 0);
    d.ImprimirLinha(35, 2, 96, 1);
    d.ImprimirQRCode(5, 75, "https://x.example/p?c=1", 3, 1, 2);
    d.FinalizarEtiqueta(1, 0);
    return d.Buffer(3, 1);
}

TEST(LabelPrinter, GoldenStreamPerLanguage)
{
    // Each row ties a model number to its golden file and to a font name for that language.
    // Everything else on the label is the same for all four, so the golden files differ by
    // language and font alone.
    const struct {
        int modelo;
        const char* nome;
        const char* fonte;
    } linguagens[] = {{1, "ppla", "2"}, {2, "pplb", "3"}, {3, "zpl", "A"}, {4, "epl", "3"}};
    for (const auto& l : linguagens) {
        // A new driver for each language keeps elements and settings of one run out of the next.
        LabelPrinter d;
        // Ativar refuses an empty port, so one is named although this test takes the bytes from
        // Buffer and never calls Imprimir.
        d.Porta = "etq.txt";
        d.Modelo = l.modelo;
        d.Temperatura = 12;
        d.Velocidade = 3;
        d.PaginaDeCodigo = 2;
        d.Unidade = 0; // millimetres: PPLA gets them as they are, the others in dots at 203 dpi
        d.Origem = 1;
        const QByteArray bytes = Rotulo(d, l.fonte);
        qvtest::ExpectGolden(std::string("tests/platform/labelprinter/golden/") + l.nome + ".bin", bytes.toStdString());
    }
}

TEST(LabelPrinter, CopiesAndDataThatCannotBecomeCommands)
{
    LabelPrinter d;
    d.Porta = "etq.txt";
    d.Modelo = 1;
    d.Ativar();
    d.IniciarEtiqueta();
    // The literal is split because E is a hex digit: written together, \x02E would be the single
    // character 0x2E. The control characters must vanish from the stream, which leaves ABEC.
    d.ImprimirTexto(0, 2, 1, 1, 10, 20,
                    QString("AB\r\x02"
                            "E\nC"),
                    0, false);
    d.FinalizarEtiqueta(2, 0);
    // The 2 given to FinalizarEtiqueta and the 12 copies asked for here multiply to the 24 in
    // Q0024.
    const QByteArray ppla = d.Buffer(12);
    EXPECT_TRUE(ppla.contains("121100000100020ABEC\r\n"));
    EXPECT_TRUE(ppla.endsWith("Q0024\r\nE\r\n"));

    LabelPrinter z;
    z.Porta = "etq.txt";
    z.Modelo = 3;
    z.Ativar();
    z.IniciarEtiqueta();
    z.ImprimirTexto(0, "0", 1, 1, 0, 0, "50% ^XZ~JA_");
    z.FinalizarEtiqueta();
    // In ZPL ^ and ~ start commands, so after ^FH they are sent as _ and their hex code: 5E and
    // 7E. The underscore marks the escape and must itself become _5F, or the text after it could
    // be read as a code.
    EXPECT_TRUE(z.Buffer().contains("^FH^FD50% _5EXZ_7EJA_5F^FS"));
}

TEST(LabelPrinter, RefusedLanguagesAndPort)
{
    for (int modelo : {0, 5, 6, 9}) {
        LabelPrinter d;
        d.Porta = "etq.txt";
        d.Modelo = modelo;
        try {
            d.Ativar();
            ADD_FAILURE() << modelo;
        } catch (const ErroEtiquetadora& e) {
            EXPECT_FALSE(e.mensagem.isEmpty());
            if (modelo == 5) {
                EXPECT_EQ(e.mensagem, "Linguagem de etiquetadora não suportada: EscLabel");
            }
        }
    }
    LabelPrinter d;
    d.Modelo = 1;
    // The model is valid here, so the empty port is the only cause of the throw. The same object
    // then activates once a port is set: a failed Ativar does not spoil it.
    EXPECT_THROW(d.Ativar(), ErroEtiquetadora);
    d.Porta = "etq.txt";
    d.Ativar();
    EXPECT_THROW(d.ImprimirLinha(0, 0, 1, 1), ErroEtiquetadora); // no label begun
}

TEST(LabelPrinter, ImprimirWritesThePortWhole)
{
    qvtest::TestProgramFolder pasta;
    LabelPrinter d;
    // This test really writes the port, so the path lies inside the temporary folder.
    d.Porta = QString::fromStdString(pasta.str()) + "/etq.txt";
    d.Modelo = 4;
    d.Ativar();
    d.IniciarEtiqueta();
    d.ImprimirLinha(1, 1, 10, 1);
    d.FinalizarEtiqueta();
    // Buffer is read before printing with the same number of copies. That Imprimir then writes the
    // same bytes shows that building them does not use up the label.
    const QByteArray esperado = d.Buffer(2);
    d.Imprimir(2);
    QFile f(d.Porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);
    EXPECT_TRUE(esperado.contains("P2\r\n"));
}

} // namespace
