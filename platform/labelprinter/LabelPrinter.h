#pragma once
// The label-printer driver (`etiquetadora`): a label is opened, its elements
// placed (text, bar code, box, line, QR code) and closed; Imprimir writes the
// command stream of the configured printer language to the port (a file, or
// a device written directly). Languages: PPLA (1), PPLB (2), ZPL II (3) and
// EPL II (4). No language (0), EscLabel (5) and TSPL (6) are refused.
//
// Positions and sizes are in the configured unit. PPLA receives them as they
// are (the printer is told the unit); PPLB, ZPL II and EPL II work in dots, so
// they are converted with the resolution.
#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>

namespace qvlabel {

enum class Linguagem { Nenhuma = 0, PPLA = 1, PPLB = 2, ZPLII = 3, EPLII = 4, EscLabel = 5, TSPL = 6 };

// A refused setting or a call out of order ("Linguagem de etiquetas não
// suportada: EscLabel").
struct ErroEtiquetadora {
    QString mensagem;
};

class LabelPrinter {
public:
    QString Porta;
    bool LimparMemoria = true;
    int Velocidade = -1; // -1: the printer's own
    int PaginaDeCodigo = 0; // 0 none, 1 437, 2 850, 3 852, 4 860, 5 1250, 6 1252
    int Avanco = 0; // label feed after printing
    int BackFeed = 2; // 1 on, 2 off
    int DPI = 0; // 0 203, 1 300, 2 600
    int MargemEsquerda = 0;
    int Modelo = 0; // the language's number
    int Origem = 0; // 0 none, 1 top, 2 bottom
    int Temperatura = 10;
    int Unidade = 0; // 0 mm, 1 inches (hundredths), 2 dots, 3 tenths of a millimetre

    // Checks the language; ErroEtiquetadora when it is not one of 1 to 4.
    void Ativar();
    void Desativar();
    bool Ativo() const { return ativo_; }

    void IniciarEtiqueta();
    // Orientation 0 normal, 1 270°, 2 180°, 3 90°. The numeric font is for
    // PPLA, PPLB and EPL II; ZPL II takes the font's name.
    void ImprimirTexto(int orientacao, int fonte, int multH, int multV, int vertical, int horizontal,
                       const QString& texto, int subFonte = 0, bool reverso = false);
    void ImprimirTexto(int orientacao, const QString& fonte, int multH, int multV, int vertical, int horizontal,
                       const QString& texto, int subFonte = 0, bool reverso = false);
    // Bar-code type 0 EAN13, 1 EAN8, 2 STANDARD, 3 INTERLEAVED, 4 CODE128,
    // 5 CODE39, 6 CODE93, 7 UPCA, 8 CODABAR, 9 MSI, 10 CODE11; `exibeCodigo`
    // 0 the printer's default, 1 text under the bars, 2 none.
    void ImprimirBarras(int orientacao, int tipoBarras, int larguraLarga, int larguraFina, int vertical, int horizontal,
                        const QString& texto, int altura, int exibeCodigo);
    void ImprimirCaixa(int vertical, int horizontal, int largura, int altura, int espessuraVertical,
                       int espessuraHorizontal, int canto = 0);
    void ImprimirLinha(int vertical, int horizontal, int largura, int altura);
    // Error level 0 L to 3 H; `tipo` the QR model (1 or 2).
    void ImprimirQRCode(int vertical, int horizontal, const QString& texto, int larguraModulo = 4, int errorLevel = 0,
                        int tipo = 2);
    // Closes the label: printed `copias` times, then `avanco` fed.
    void FinalizarEtiqueta(int copias = 1, int avanco = 0);
    // Writes every closed label, each `copias` times its own copies, to the
    // port, followed by the feed `avanco`; the buffer is emptied.
    void Imprimir(int copias = 1, int avanco = 0);

    // The command stream Imprimir(copias, avanco) would write.
    QByteArray Buffer(int copias = 1, int avanco = 0) const;

private:
    struct Etiqueta {
        QByteArray corpo;
        int copias = 1;
        int avanco = 0;
        bool fechada = false;
    };
    Linguagem linguagem() const { return static_cast<Linguagem>(Modelo); }
    Etiqueta& aberta();
    void linha(const QByteArray& l);
    QByteArray dado(const QString& t) const; // data bytes in the code page
    int pontos(int valor) const; // a position or size in dots
    QByteArray fechamento(const Etiqueta& e, int copias) const;
    QByteArray alimentacao(int etiquetas) const;

    bool ativo_ = false;
    QList<Etiqueta> etiquetas_;
};

// The language's name ("PPLA", "ZPL II", ...).
QString NomeLinguagem(int modelo);

} // namespace qvlabel
