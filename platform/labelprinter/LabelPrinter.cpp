/*
 * Builds label-printer jobs as text commands in one of four languages and writes them to a port.
 * Ativar checks the settings, IniciarEtiqueta opens a label and writes its set-up lines, and the
 * Imprimir methods for text, bars, boxes, lines and QR codes append to the body of the last label
 * until FinalizarEtiqueta closes it. The closing commands are added only when Buffer assembles the
 * stream, which Imprimir then writes out. Modelo is read afresh by each step, so it must not
 * change between opening a label and printing it.
 */
#include "platform/labelprinter/LabelPrinter.h"

#include "platform/escpos/TextEncoder.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace qvlabel {

namespace {

const char kStx = '\x02';
const QByteArray kFimDeLinha = QByteArrayLiteral("\r\n");

QByteArray N(int v) { return QByteArray::number(v); }
// The last n figures of v, zero-filled.
QByteArray Z(int v, int n) { return QByteArray::number(std::abs(v)).rightJustified(n, '0').right(n); }
// One character for a value from 0 to 35 (PPLA fonts, multipliers, bar widths).
char Caractere(int v)
{
    // Digits come first, then letters: 7 gives '7' and 12 gives 'C'. Values outside the range take
    // the nearest end.
    v = std::clamp(v, 0, 35);
    return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

char NivelQR(int nivel)
{
    static const char niveis[] = {'L', 'M', 'Q', 'H'};
    // Levels outside 0 to 3 take the nearest end, so the index stays within the table.
    return niveis[std::clamp(nivel, 0, 3)];
}

} // namespace

QString NomeLinguagem(int modelo)
{
    static const char* const nomes[] = {"Nenhuma", "PPLA", "PPLB", "ZPL II", "EPL II", "EscLabel", "TSPL"};
    // A number outside the table is returned as digits, so an error message can still show it.
    return modelo >= 0 && modelo <= 6 ? QString::fromLatin1(nomes[modelo]) : QString::number(modelo);
}

void LabelPrinter::Ativar()
{
    // Model 0 gets a message of its own; the others are named, so 5 ends in "EscLabel" and 9 in
    // "9".
    if (Modelo < 1 || Modelo > 4)
        throw ErroEtiquetadora{Modelo == 0 ? QStringLiteral("Nenhuma linguagem de etiquetadora configurada")
                                           : QStringLiteral("Linguagem de etiquetadora não suportada: ")
                                                 + NomeLinguagem(Modelo)};
    if (Porta.isEmpty())
        throw ErroEtiquetadora{QStringLiteral("Porta da etiquetadora não definida")};
    ativo_ = true;
    // Activating again also discards labels not yet printed.
    etiquetas_.clear();
}

void LabelPrinter::Desativar()
{
    ativo_ = false;
    etiquetas_.clear();
}

// Guards the order of calls for every element: only the last label can be written to, and only
// between its opening and its closing. The reference points into the list, so it must not be kept
// across an append.
LabelPrinter::Etiqueta& LabelPrinter::aberta()
{
    if (!ativo_ || etiquetas_.isEmpty() || etiquetas_.last().fechada)
        throw ErroEtiquetadora{QStringLiteral("Nenhuma etiqueta iniciada")};
    return etiquetas_.last();
}

// Each command is one line ended by CR LF; without an open label this throws and nothing is added.
void LabelPrinter::linha(const QByteArray& l) { aberta().corpo += l + kFimDeLinha; }

// Only control characters are removed here. Escaping differs between the languages, so the callers
// do it on the encoded bytes.
QByteArray LabelPrinter::dado(const QString& t) const
{
    QString limpo;
    limpo.reserve(t.size());
    for (const QChar c : t)
        if (c.unicode() >= 0x20) // a control character would end or add a command
            limpo += c;
    // Indexed by PaginaDeCodigo; with no page configured (0) the text is encoded as CP1252.
    static const char* const paginas[] = {"CP1252", "CP437", "CP850", "CP852", "CP860", "CP1250", "CP1252"};
    return qvescpos::CodificarTextoIconv(limpo, QString::fromLatin1(paginas[std::clamp(PaginaDeCodigo, 0, 6)]));
}

// Dots for a value in the configured unit, rounded to the nearest. At 203 dpi, 50 mm is 50 * 203 /
// 25.4 = 399.6, so 400; the same length in tenths, 500, also gives 400. Dots pass through
// unchanged.
int LabelPrinter::pontos(int valor) const
{
    static const int dpis[] = {203, 300, 600};
    const double dpi = dpis[std::clamp(DPI, 0, 2)];
    switch (Unidade) {
    case 0: return static_cast<int>(std::lround(valor * dpi / 25.4));
    case 1: return static_cast<int>(std::lround(valor * dpi / 100));
    case 3: return static_cast<int>(std::lround(valor * dpi / 254));
    default: return valor;
    }
}

void LabelPrinter::IniciarEtiqueta()
{
    if (!ativo_)
        throw ErroEtiquetadora{QStringLiteral("Etiquetadora não ativada")};
    // Appended before any command, because linha writes to the last label in the list.
    etiquetas_.append(Etiqueta{});
    switch (linguagem()) {
    case Linguagem::PPLA:
        if (LimparMemoria)
            linha(QByteArray(1, kStx) + 'Q');
        // Inches and dots select 'n', both millimetre units 'm'. Positions are sent unconverted in
        // this language, so this line decides how the printer reads them.
        linha(QByteArray(1, kStx) + (Unidade == 1 || Unidade == 2 ? 'n' : 'm'));
        linha(QByteArray(1, kStx) + (BackFeed == 1 ? "f220" : "f000"));
        // Enters label formatting; the lines that start with STX come before it, and the
        // formatting commands follow. The "E" from fechamento ends it.
        linha(QByteArray(1, kStx) + 'L');
        linha("D11");
        linha("H" + Z(Temperatura, 2));
        // Speeds are sent as letters, counted from 'A': 0 gives "PA" and 2 gives "PC". A negative
        // speed leaves the line out, and the printer keeps its own.
        if (Velocidade >= 0)
            linha(QByteArray("P") + Caractere(Velocidade + 10));
        if (MargemEsquerda > 0)
            linha("C" + Z(MargemEsquerda, 4));
        break;
    case Linguagem::PPLB:
    case Linguagem::EPLII: {
        if (linguagem() == Linguagem::EPLII)
            linha({}); // ends whatever a previous job left unfinished
        linha("N");
        // Entry 0 is null and must not be reached; the range check below keeps it out, along with
        // numbers past the table.
        static const char* const paginas[] = {nullptr, "0", "1", "2", "3", "B", "A"};
        if (PaginaDeCodigo > 0 && PaginaDeCodigo <= 6)
            linha(QByteArray("I8,") + paginas[PaginaDeCodigo] + ",001");
        if (Velocidade >= 0)
            linha("S" + N(Velocidade));
        linha("D" + N(Temperatura));
        if (Origem == 1 || Origem == 2)
            linha(Origem == 1 ? "ZT" : "ZB");
        linha(BackFeed == 1 ? "JF" : "JB");
        // The margin goes in dots here, whereas PPLA gets the raw value in four digits.
        if (MargemEsquerda > 0)
            linha("R" + N(pontos(MargemEsquerda)) + ",0");
        break;
    }
    case Linguagem::ZPLII: {
        linha("^XA");
        static const char* const paginas[] = {nullptr, "^CI0", "^CI13", nullptr, nullptr, "^CI31", "^CI27"};
        // Pages 3 and 4 have no command in the table, so the null check skips the line for them.
        if (PaginaDeCodigo > 0 && PaginaDeCodigo <= 6 && paginas[PaginaDeCodigo])
            linha(paginas[PaginaDeCodigo]);
        linha(LimparMemoria ? "^MCY" : "^MCN");
        if (Velocidade >= 0)
            linha("^PR" + N(Velocidade));
        linha("~SD" + Z(Temperatura, 2));
        if (Origem == 1 || Origem == 2)
            linha(Origem == 1 ? "^PON" : "^POI");
        if (BackFeed != 1)
            linha("^XB");
        // Written even for a margin of 0, as "^LH0,0", so that a label home set earlier doesn't
        // remain in force.
        linha("^LH" + N(pontos(MargemEsquerda)) + ",0");
        break;
    }
    default: break;
    }
}

void LabelPrinter::ImprimirTexto(int orientacao, int fonte, int multH, int multV, int vertical, int horizontal,
                                 const QString& texto, int subFonte, bool reverso)
{
    // The number becomes a font name, so both overloads share one path; the numeric languages turn
    // it back with toInt.
    ImprimirTexto(orientacao, QString::number(fonte), multH, multV, vertical, horizontal, texto, subFonte, reverso);
}

void LabelPrinter::ImprimirTexto(int orientacao, const QString& fonte, int multH, int multV, int vertical,
                                 int horizontal, const QString& texto, int subFonte, bool reverso)
{
    const int rot = std::clamp(orientacao, 0, 3);
    switch (linguagem()) {
    case Linguagem::PPLA: {
        // A font name that isn't a number gives 0 here, and so font '0'.
        const char f = Caractere(fonte.toInt());
        if (reverso)
            linha("A5");
        // Fixed-width fields with no separators, so each must have exactly its number of digits; Z
        // drops the sign and any higher figures. Font 2, multipliers 1, vertical 50, horizontal
        // 100 and "ABC" give "121100000500100ABC".
        linha(N(rot + 1) + f + Caractere(std::max(1, multH)) + Caractere(std::max(1, multV)) + Z(subFonte, 3)
              + Z(vertical, 4) + Z(horizontal, 4) + dado(texto));
        // Switches back, or the following elements would be reversed too.
        if (reverso)
            linha("A1");
        break;
    }
    case Linguagem::PPLB:
    case Linguagem::EPLII: {
        // Orientation 1 means 270° and 3 means 90°, while these languages count quarter turns
        // clockwise, so 1 and 3 change places.
        static const int giro[] = {0, 3, 2, 1};
        QByteArray d = dado(texto);
        // The text stands between quotes. Backslashes are doubled first; in the other order the
        // one added before a quote would be doubled too, and the quote would end the text.
        d.replace('\\', "\\\\").replace('"', "\\\"");
        linha("A" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + ',' + N(giro[rot]) + ',' + N(fonte.toInt())
              + ',' + N(std::max(1, multH)) + ',' + N(std::max(1, multV)) + ',' + (reverso ? 'R' : 'N') + ",\"" + d
              + '"');
        break;
    }
    case Linguagem::ZPLII: {
        static const char giro[] = {'N', 'B', 'I', 'R'};
        // ZPL II fonts have one-character names, so only the first character is kept; an empty
        // name falls back to "0".
        const QByteArray f = fonte.trimmed().isEmpty() ? QByteArray("0") : dado(fonte.trimmed().left(1));
        QByteArray d = dado(texto);
        // ^FH lets "_" plus two hex digits stand for a byte, so "^" and "~" can't start a command.
        // The underscore must go first, since the other replacements insert underscores: "_^"
        // becomes "_5F_5E".
        d.replace('_', "_5F").replace('^', "_5E").replace('~', "_7E");
        // Height comes before width, ten dots per multiplier step: multH 2 and multV 3 give
        // ",30,20".
        linha("^FO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + "^A" + f + giro[rot] + ','
              + N(10 * std::max(1, multV)) + ',' + N(10 * std::max(1, multH)) + (reverso ? "^FR" : "") + "^FH^FD" + d
              + "^FS");
        break;
    }
    default: break;
    }
}

void LabelPrinter::ImprimirBarras(int orientacao, int tipoBarras, int larguraLarga, int larguraFina, int vertical,
                                  int horizontal, const QString& texto, int altura, int exibeCodigo)
{
    const int rot = std::clamp(orientacao, 0, 3);
    // The type indexes a table of eleven entries in each language; the tables must keep the same
    // order, and a new type needs an entry in all three and a wider range here.
    const int tipo = std::clamp(tipoBarras, 0, 10);
    const QByteArray d = dado(texto);
    switch (linguagem()) {
    case Linguagem::PPLA: {
        static const char letras[] = {'F', 'G', 'J', 'D', 'E', 'A', 'C', 'B', 'I', 'K', 'O'};
        // Upper case prints the text under the bars, lower case leaves it out.
        const char letra = exibeCodigo == 2 ? static_cast<char>(letras[tipo] - 'A' + 'a') : letras[tipo];
        linha(N(rot + 1) + letra + Caractere(larguraLarga) + Caractere(larguraFina) + Z(altura, 3) + Z(vertical, 4)
              + Z(horizontal, 4) + d);
        break;
    }
    case Linguagem::PPLB:
    case Linguagem::EPLII: {
        static const int giro[] = {0, 3, 2, 1};
        static const char* const tipos[] = {"E30", "E80", "2", "2", "1", "3", "9", "UA0", "K", "M", "1"};
        QByteArray q = d;
        q.replace('\\', "\\\\").replace('"', "\\\"");
        // The narrow width comes before the wide one, the reverse of the PPLA line. Both are sent
        // as given; position and height are turned into dots.
        linha("B" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + ',' + N(giro[rot]) + ',' + tipos[tipo] + ','
              + N(larguraFina) + ',' + N(larguraLarga) + ',' + N(pontos(altura)) + ',' + (exibeCodigo == 2 ? 'N' : 'B')
              + ",\"" + q + '"');
        break;
    }
    case Linguagem::ZPLII: {
        static const char giro[] = {'N', 'B', 'I', 'R'};
        static const char* const tipos[] = {"^BE", "^B8", "^BJ", "^B2", "^BC", "^B3",
                                            "^BA", "^BU", "^BK", "^BM", "^B1"};
        // Code 39, Codabar, MSI and Code 11 take a check-digit flag first.
        const bool comVerificador = tipo == 5 || tipo == 8 || tipo == 9 || tipo == 10;
        // ZPL II takes the wide bars as a ratio to the narrow ones, from 2.0 to 3.0: widths 5 and
        // 2 give 2.5, while 8 and 2 give 4 and are held at 3.0. A narrow width of 0 or less also
        // uses 3.0, which avoids the division.
        const double razao = larguraFina > 0 ? std::clamp(double(larguraLarga) / larguraFina, 2.0, 3.0) : 3.0;
        QByteArray q = d;
        q.replace('_', "_5F").replace('^', "_5E").replace('~', "_7E");
        // exibeCodigo 0 and 1 both give 'Y' here; only 2 hides the text.
        linha("^FO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + "^BY" + N(std::max(1, larguraFina)) + ','
              + QByteArray::number(razao, 'f', 1) + ',' + N(pontos(altura)) + tipos[tipo] + giro[rot]
              + (comVerificador ? ",N," : ",") + N(pontos(altura)) + ',' + (exibeCodigo == 2 ? 'N' : 'Y') + ",N"
              + "^FH^FD" + q + "^FS");
        break;
    }
    default: break;
    }
}

void LabelPrinter::ImprimirCaixa(int vertical, int horizontal, int largura, int altura, int espessuraVertical,
                                 int espessuraHorizontal, int canto)
{
    switch (linguagem()) {
    case Linguagem::PPLA:
        // PPLA keeps the two thicknesses apart; the other languages have a single one and get the
        // larger.
        linha("1X11000" + Z(vertical, 4) + Z(horizontal, 4) + 'B' + Z(largura, 4) + Z(altura, 4)
              + Z(espessuraHorizontal, 3) + Z(espessuraVertical, 3));
        break;
    case Linguagem::PPLB:
    case Linguagem::EPLII: {
        const int x = pontos(horizontal), y = pontos(vertical);
        // These languages take the opposite corner instead of a size. At 203 dpi, 10 mm from the
        // left and 50 mm wide is 80 + 400, so the right edge is at 480. The thickness is at least
        // 1 dot, so a thin line doesn't round away to nothing.
        linha("X" + N(x) + ',' + N(y) + ',' + N(std::max(1, pontos(std::max(espessuraVertical, espessuraHorizontal))))
              + ',' + N(x + pontos(largura)) + ',' + N(y + pontos(altura)));
        break;
    }
    case Linguagem::ZPLII:
        // Only this language uses `canto`, the corner rounding, limited to 0 to 8.
        linha("^FO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + "^GB" + N(pontos(largura)) + ','
              + N(pontos(altura)) + ',' + N(std::max(1, pontos(std::max(espessuraVertical, espessuraHorizontal))))
              + ",B," + N(std::clamp(canto, 0, 8)) + "^FS");
        break;
    default: break;
    }
}

void LabelPrinter::ImprimirLinha(int vertical, int horizontal, int largura, int altura)
{
    switch (linguagem()) {
    case Linguagem::PPLA:
        linha("1X11000" + Z(vertical, 4) + Z(horizontal, 4) + 'L' + Z(largura, 4) + Z(altura, 3));
        break;
    case Linguagem::PPLB:
    case Linguagem::EPLII:
        linha("LO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + ',' + N(pontos(largura)) + ','
              + N(std::max(1, pontos(altura))));
        break;
    case Linguagem::ZPLII: {
        // The line is a box whose border is as thick as the box is high, which fills it: 1 mm at
        // 203 dpi gives 8 dots, sent as both height and border. The minimum of 1 keeps a thin line
        // visible.
        const int h = std::max(1, pontos(altura));
        linha("^FO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + "^GB" + N(pontos(largura)) + ',' + N(h) + ','
              + N(h) + "^FS");
        break;
    }
    default: break;
    }
}

void LabelPrinter::ImprimirQRCode(int vertical, int horizontal, const QString& texto, int larguraModulo, int errorLevel,
                                  int tipo)
{
    const QByteArray d = dado(texto);
    // Model and module size are brought into range instead of being refused, so an odd value still
    // gives a symbol.
    const int modelo = std::clamp(tipo, 1, 2);
    const int modulo = std::clamp(larguraModulo, 1, 10);
    switch (linguagem()) {
    case Linguagem::PPLA:
        linha("1W1D" + N(modulo) + N(modulo) + "000" + Z(vertical, 4) + Z(horizontal, 4) + N(modelo)
              + NivelQR(errorLevel) + "A," + d);
        break;
    case Linguagem::PPLB:
    case Linguagem::EPLII: {
        QByteArray q = d;
        q.replace('\\', "\\\\").replace('"', "\\\"");
        linha("b" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + ",Q,m" + N(modelo) + ",s" + N(modulo) + ",e"
              + NivelQR(errorLevel) + ",\"" + q + '"');
        break;
    }
    case Linguagem::ZPLII: {
        QByteArray q = d;
        q.replace('_', "_5F").replace('^', "_5E").replace('~', "_7E");
        // In ZPL II the error level travels inside the field data, before the text: level 0 and
        // "abc" give "LA,abc", where "A" selects automatic input mode.
        linha("^FO" + N(pontos(horizontal)) + ',' + N(pontos(vertical)) + "^BQN," + N(modelo) + ',' + N(modulo)
              + "^FH^FD" + NivelQR(errorLevel) + "A," + q + "^FS");
        break;
    }
    default: break;
    }
}

// Sets the counts and locks the label; no command is written yet, since Imprimir may still
// multiply the copies. Further elements throw until another label is opened.
void LabelPrinter::FinalizarEtiqueta(int copias, int avanco)
{
    Etiqueta& e = aberta();
    e.copias = std::max(1, copias);
    e.avanco = std::max(0, avanco);
    e.fechada = true;
}

QByteArray LabelPrinter::fechamento(const Etiqueta& e, int copias) const
{
    // The two counts multiply: a label closed with 2 copies and printed with 3 comes out 6 times,
    // "Q0006" in PPLA. The label's own feed is added once, after all its copies.
    const int n = e.copias * std::max(1, copias);
    QByteArray out;
    switch (linguagem()) {
    case Linguagem::PPLA: out = "Q" + Z(n, 4) + kFimDeLinha + "E" + kFimDeLinha; break;
    case Linguagem::PPLB:
    case Linguagem::EPLII: out = "P" + N(n) + kFimDeLinha; break;
    case Linguagem::ZPLII: out = "^PQ" + N(n) + kFimDeLinha + "^XZ" + kFimDeLinha; break;
    default: break;
    }
    return out + alimentacao(e.avanco);
}

// Blank labels fed after printing.
QByteArray LabelPrinter::alimentacao(int etiquetas) const
{
    QByteArray out;
    // A count of zero or less feeds nothing.
    for (int i = 0; i < etiquetas; ++i) {
        switch (linguagem()) {
        case Linguagem::PPLA: out += QByteArray(1, kStx) + 'F' + kFimDeLinha; break;
        case Linguagem::PPLB:
        // With no feed command used here, clearing the image and printing one copy yields a blank
        // label.
        case Linguagem::EPLII: out += "N" + kFimDeLinha + "P1" + kFimDeLinha; break;
        case Linguagem::ZPLII: out += "~PH" + kFimDeLinha; break;
        default: break;
        }
    }
    return out;
}

// Joins the closed labels in the order they were opened and skips those still open. It changes
// nothing, so it can be called before Imprimir to inspect the stream.
QByteArray LabelPrinter::Buffer(int copias, int avanco) const
{
    QByteArray out;
    for (const Etiqueta& e : etiquetas_)
        if (e.fechada)
            out += e.corpo + fechamento(e, copias);
    return out + alimentacao(avanco);
}

void LabelPrinter::Imprimir(int copias, int avanco)
{
    if (!ativo_)
        throw ErroEtiquetadora{QStringLiteral("Etiquetadora não ativada")};
    const QByteArray dados = Buffer(copias, avanco);
    QFile f(Porta);
    // A write that takes fewer bytes than the whole stream counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
        throw ErroEtiquetadora{QStringLiteral("Não foi possível escrever na porta da etiquetadora ") + Porta + u':'
                               + u' ' + f.errorString()};
    // Reached only when nothing has thrown: after a failure the labels are still there and
    // Imprimir can be called again. Labels left open are dropped here as well, and the printer
    // stays active.
    etiquetas_.clear();
}

} // namespace qvlabel
