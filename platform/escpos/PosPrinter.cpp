/*
 * Turns tagged text into printer bytes and writes them to the port file. Imprimir passes its text,
 * or the joined Buffer, to Converter, which runs it through a new Renderizador; the resulting
 * bytes are then written once per copy. Ativar has to come before any printing, while Converter
 * and the measuring methods work without an open port. Font flags, QR settings and page-region
 * values set by tags last for one conversion, so tags that depend on each other belong in the same
 * text.
 */
#include "platform/escpos/PosPrinter.h"

#include "platform/escpos/MonoBitmap.h"
#include "platform/escpos/RawText.h"
#include "platform/escpos/TextEncoder.h"
#include "platform/validator/CheckDigits.h"

#include <array>
#include <stdexcept>

namespace qvescpos {

namespace {

constexpr char kFimLinha[] = "\r\n";

// Alphanumeric capacity at level M of the QR versions 1 to 40.
constexpr std::array<int, 40> kCapacidadeAlfaNumM = {
    20,   38,   61,   90,   122,  154,  178,  221,  262,  311,  366,  419,  483,  528,
    600,  656,  734,  816,  909,  970,  1035, 1134, 1248, 1326, 1451, 1542, 1637, 1732,
    1839, 1994, 2113, 2238, 2369, 2506, 2632, 2780, 2894, 3054, 3220, 3391,
};

// The tag lists are made on first use: lists among the static objects would
// be built at the start of every program that links this library.

// Tags that stand alone.
const QStringList& tagsSimples()
{
    // Each entry ends in ">", so none is the start of another and their order does not matter. A
    // tag added here also needs a branch in simples(), or it is swallowed without effect.
    static const QStringList tags = {
        "</zera>",
        "</ce>",
        "</ae>",
        "</ad>",
        "</fn>",
        "<n>",
        "</n>",
        "<s>",
        "</s>",
        "<c>",
        "</c>",
        "<e>",
        "</e>",
        "<a>",
        "</a>",
        "</linha_simples>",
        "</linha_dupla>",
        "</lf>",
        "</pular_linhas>",
        "</corte_total>",
        "</corte_parcial>",
        "</corte>",
        "</abre_gaveta>",
        "</abre_gaveta2>",
        "</beep>",
        "</logo>",
        "<mp>",
        "</mp>",
        "</mp_configurar>",
    };
    return tags;
}
// Tags whose value lies between them and their end tag.
const QStringList& tagsComValor()
{
    // Bare names: tag() adds the brackets. The closing ">" is part of the match, so "qrcode" does
    // not catch "<qrcode_tipo>". A new name needs a branch in valor().
    static const QStringList tags = {
        "qrcode_tipo", "qrcode_error", "qrcode_largura", "qrcode",    "ean13",      "bmp",
        "mp_direcao",  "mp_esquerda",  "mp_topo",        "mp_altura", "mp_largura", "mp_espaco",
    };
    return tags;
}
// Tags that still mean something on plain text.
const QStringList& tagsDeTexto()
{
    // Keep in step with the tags that simples() handles before its plain-text return;
    // TagsNaoSuportadas reports the others.
    static const QStringList tags = {"</linha_simples>", "</linha_dupla>", "</lf>", "</pular_linhas>", "</corte>"};
    return tags;
}

// Keeps the low 8 bits of each value, so callers limit their numbers first.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (const int v : b)
        out += static_cast<char>(v);
    return out;
}

// A 16-bit number, low byte first: 300 becomes 0x2C 0x01. Higher bits are lost.
QByteArray dois(int v) { return bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// The argument of ESC t for a page, or -1 when no page command is to be sent.
int codigoPagina(PaginaCodigo p)
{
    switch (p) {
    case PaginaCodigo::Pc437: return 0;
    case PaginaCodigo::Pc850: return 2;
    case PaginaCodigo::Pc860: return 3;
    case PaginaCodigo::Pc852: return 18;
    case PaginaCodigo::Pc1252: return 16;
    case PaginaCodigo::Nenhuma:
    case PaginaCodigo::Utf8: break;
    }
    return -1;
}

// One text turned into bytes: the font state and the page-mode values that
// tags set on the way.
class Renderizador {
public:
    // Works on a copy of the printer's QR settings, so the qrcode_ tags leave PosPrinter::QRCode
    // as it was.
    Renderizador(const PosPrinter& p, bool tags, bool pagina) : p_(p), decodificar_(tags), codificar_(pagina)
    {
        qr_ = p.QRCode;
        texto_ = p.modelo() == Modelo::Texto;
    }

    // Collects plain characters until a "<", then lets tag() try to consume from there. "a<n>b"
    // gives the byte of "a", then 1B 45 01, then the byte of "b".
    QByteArray run(const QString& s)
    {
        QString pendente;
        auto descarregar = [&] {
            out_ += textoEmBytes(pendente);
            pendente.clear();
        };
        qsizetype i = 0;
        while (i < s.size()) {
            if (decodificar_ && s[i] == u'<') {
                // Tags append straight to out_, so the text before them has to go out first to
                // keep the order. When no tag matches, the "<" joins the text like any other
                // character.
                descarregar();
                if (const qsizetype n = tag(s, i); n > 0) {
                    i += n;
                    continue;
                }
            }
            pendente += s[i++];
        }
        descarregar();
        return out_;
    }

private:
    // Encodes text in stretches between raw command bytes. Control characters other than CR and LF
    // are dropped, tabs included.
    QByteArray textoEmBytes(const QString& s) const
    {
        QByteArray out;
        QString texto;
        auto flush = [&] {
            out += codificar_ ? CodificarTexto(texto, p_.paginaCodigo())
                              : CodificarTextoIconv(texto, NomeIconv(PaginaCodigo::Pc1252));
            texto.clear();
        };
        for (const QChar c : s) {
            if (EhByteCru(c)) {
                // The text so far must be encoded before the raw byte is added, or the command
                // would overtake it. On plain text the byte is dropped.
                flush();
                if (!texto_)
                    out += static_cast<char>(c.unicode() - kPrimeiroByteCru);
            } else if (c.unicode() == kMenorLiteral) {
                texto += u'<';
            } else if (c == u'\r' || c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F)) {
                texto += c;
            }
        }
        flush();
        return out;
    }

    // The length of the tag at `i` after acting on it; 0 when none starts there.
    qsizetype tag(const QString& s, qsizetype i)
    {
        // The value runs to the first matching end tag, and tags inside it are not decoded. For
        // "<ean13>789</ean13>" at 0, the end tag is found at 10 and the length is 10 + 8 = 18.
        for (const QString& nome : tagsComValor()) {
            const QString abre = u'<' + nome + u'>';
            if (!QStringView(s).mid(i).startsWith(abre))
                continue;
            const QString fecha = QStringLiteral("</") + nome + u'>';
            const qsizetype fim = s.indexOf(fecha, i + abre.size());
            // Without an end tag nothing is consumed, and the opening tag prints as text.
            if (fim < 0)
                return 0;
            valor(nome, s.mid(i + abre.size(), fim - i - abre.size()));
            return fim + fecha.size() - i;
        }
        for (const QString& t : tagsSimples())
            if (QStringView(s).mid(i).startsWith(t)) {
                simples(t);
                return t.size();
            }
        return 0;
    }

    // Text that is not a whole number gives the minimum, and numbers outside the range move to its
    // nearest end: for 1 to 16, "abc" gives 1 and "20" gives 16.
    int numero(const QString& v, int minimo, int maximo) const
    {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        return ok ? std::clamp(n, minimo, maximo) : minimo;
    }

    // Sends both bytes complete from the three flags, because each command replaces its earlier
    // value. After <e><a> the GS ! byte is 0x11; a following </e> makes it 0x01 and keeps the
    // double height.
    void fonte()
    {
        out_ += bytes({0x1B, 0x21, condensado_ ? 0x01 : 0x00});
        out_ += bytes({0x1D, 0x21, (expandido_ ? 0x10 : 0x00) | (alto_ ? 0x01 : 0x00)});
    }

    // As wide as the normal font's columns, even while a condensed or expanded font is on. It ends
    // its own line.
    void regua(QChar c) { out_ += QByteArray(p_.Colunas(), static_cast<char>(c.unicode())) + kFimLinha; }
    void avanco()
    {
        for (int n = 0; n < p_.LinhasEntreCupons; ++n)
            out_ += kFimLinha;
    }

    // The branches above the texto_ test serve all models; the ones below it send commands and do
    // nothing on plain text.
    void simples(const QString& t)
    {
        if (t == "</linha_simples>")
            return regua(u'-');
        if (t == "</linha_dupla>")
            return regua(u'=');
        if (t == "</lf>")
            return void(out_ += kFimLinha);
        if (t == "</pular_linhas>")
            return avanco();
        if (t == "</corte>") {
            // The feed goes first so that the last printed lines move on before the cut. With
            // LinhasEntreCupons at 3, three line ends precede the GS V.
            avanco();
            if (!texto_ && p_.CortaPapel)
                out_ += bytes({0x1D, 0x56, 0x00});
            return;
        }
        if (texto_)
            return;
        if (t == "</zera>") {
            // The reset has to lead: it would undo a code page or line spacing sent before it. The
            // font flags are cleared below to match the printer's state.
            out_ += bytes({0x1B, 0x40});
            if (codificar_)
                if (const int n = codigoPagina(p_.paginaCodigo()); n >= 0)
                    out_ += bytes({0x1B, 0x74, n});
            // The command carries the spacing in one byte, hence the limit of 255.
            if (p_.EspacoEntreLinhas > 0)
                out_ += bytes({0x1B, 0x33, std::min(p_.EspacoEntreLinhas, 255)});
            condensado_ = expandido_ = alto_ = false;
        } else if (t == "</ce>") {
            out_ += bytes({0x1B, 0x61, 1});
        } else if (t == "</ae>") {
            out_ += bytes({0x1B, 0x61, 0});
        } else if (t == "</ad>") {
            out_ += bytes({0x1B, 0x61, 2});
        } else if (t == "</fn>") {
            // Clear the flags before fonte(), which builds its bytes from them.
            condensado_ = expandido_ = alto_ = false;
            fonte();
            out_ += bytes({0x1B, 0x45, 0, 0x1B, 0x2D, 0});
        } else if (t == "<n>" || t == "</n>") {
            out_ += bytes({0x1B, 0x45, t == "<n>" ? 1 : 0});
        } else if (t == "<s>" || t == "</s>") {
            out_ += bytes({0x1B, 0x2D, t == "<s>" ? 1 : 0});
        } else if (t == "<c>" || t == "</c>") {
            condensado_ = t == "<c>";
            fonte();
        } else if (t == "<e>" || t == "</e>") {
            expandido_ = t == "<e>";
            fonte();
        } else if (t == "<a>" || t == "</a>") {
            alto_ = t == "<a>";
            fonte();
        } else if (t == "</corte_total>" || t == "</corte_parcial>") {
            // CortaPapel has no say here: these two tags cut whatever it holds, and without a
            // feed.
            out_ += bytes({0x1D, 0x56, t == "</corte_total>" ? 0 : 1});
        } else if (t == "</abre_gaveta>" || t == "</abre_gaveta2>") {
            out_ += bytes({0x1B, 0x70, t == "</abre_gaveta>" ? 0 : 1, 0x19, 0xFA});
        } else if (t == "</beep>") {
            out_ += bytes({0x1B, 0x42, 0x03, 0x02});
        } else if (t == "</logo>") {
            out_ += bytes({0x1C, 0x70, 0x01, 0x00});
        } else if (t == "<mp>") {
            out_ += bytes({0x1B, 0x4C});
        } else if (t == "</mp>") {
            out_ += bytes({0x0C});
        } else if (t == "</mp_configurar>") {
            // Sends the values gathered by the mp_ tags, which must therefore come earlier. They
            // are not reset, so a second region in the same text keeps what it does not set again.
            out_ += bytes({0x1B, 0x54, direcao_});
            // ESC W takes left, top, width, height, so the width goes before the height although
            // ConfigurarRegiaoModoPagina writes them the other way round.
            out_ += bytes({0x1B, 0x57}) + dois(esquerda_) + dois(topo_) + dois(largura_) + dois(altura_);
            if (espaco_ > 0)
                out_ += bytes({0x1B, 0x33, std::min(espaco_, 255)});
        }
    }

    // Setting tags just store a number for a later <qrcode> or </mp_configurar>; qrcode, ean13 and
    // bmp produce output at once. On plain text the value disappears together with its tag.
    void valor(const QString& nome, const QString& v)
    {
        if (texto_)
            return;
        if (nome == "qrcode_tipo")
            qr_.Tipo = numero(v, 1, 2);
        else if (nome == "qrcode_error")
            qr_.ErrorLevel = numero(v, 0, 3);
        else if (nome == "qrcode_largura")
            qr_.LarguraModulo = numero(v, 1, 16);
        else if (nome == "mp_direcao")
            direcao_ = numero(v, 0, 3);
        else if (nome == "mp_esquerda")
            esquerda_ = numero(v, 0, 65535);
        else if (nome == "mp_topo")
            topo_ = numero(v, 0, 65535);
        else if (nome == "mp_altura")
            altura_ = numero(v, 0, 65535);
        else if (nome == "mp_largura")
            largura_ = numero(v, 0, 65535);
        else if (nome == "mp_espaco")
            espaco_ = numero(v, 0, 255);
        else if (nome == "qrcode")
            qrcode(v);
        else if (nome == "ean13")
            ean13(v);
        else if (nome == "bmp")
            bitmap(v);
    }

    void qrcode(const QString& v)
    {
        // A "<" of data (TextoLiteral) is a "<" of the code's text too.
        QString texto = v;
        texto.replace(QChar(kMenorLiteral), QLatin1Char('<'));
        // The code's content is UTF-8, whatever the code page of the surrounding text.
        const QByteArray dados = texto.toUtf8();
        // Model, module width and error level are set first, then the data is stored, and the last
        // command prints what was stored.
        out_ += bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, qr_.Tipo == 1 ? 0x31 : 0x32, 0x00});
        out_ += bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, qr_.LarguraModulo});
        out_ += bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x30 + qr_.ErrorLevel});
        // The length counts the three bytes 31 50 30 as well as the data: 10 bytes of text give
        // 13, sent as 0D 00.
        out_ +=
            bytes({0x1D, 0x28, 0x6B}) + dois(static_cast<int>(dados.size()) + 3) + bytes({0x31, 0x50, 0x30}) + dados;
        out_ += bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
    }

    void ean13(const QString& v)
    {
        // Further characters are ignored and the check digit is worked out anew: 123456789012
        // becomes 1234567890128. The value is not trimmed, so a leading space makes it print as
        // text.
        const std::string doze = v.left(12).toStdString();
        if (doze.size() != 12 || !qvvalidator::allDigits(doze)) {
            out_ += textoEmBytes(v); // not a code: its text
            return;
        }
        const std::string codigo = doze + static_cast<char>('0' + qvvalidator::gtinCheckDigit(doze));
        out_ += bytes({0x1D, 0x48, 0x02, 0x1D, 0x6B, 0x43, 0x0D}) + QByteArray::fromStdString(codigo);
    }

    void bitmap(const QString& arquivo)
    {
        const std::optional<MonoBitmap> bmp = LerBitmapMonocromatico(arquivo.trimmed());
        // A file that cannot be used prints nothing and raises no error; ValidaLogoBmp tells
        // beforehand.
        if (!bmp)
            return;
        // The raster command wants the width in bytes and the height in dots: 384 dots across are
        // sent as 48. The rows of pontos already have its layout.
        out_ += bytes({0x1D, 0x76, 0x30, 0x00}) + dois(bmp->bytesPorLinha) + dois(bmp->altura) + bmp->pontos;
    }

    // A reference, so the renderer must not outlive the printer; Converter uses it as a temporary.
    const PosPrinter& p_;
    bool decodificar_;
    bool codificar_;
    bool texto_ = false;
    ConfigQRCode qr_;
    bool condensado_ = false, expandido_ = false, alto_ = false;
    int direcao_ = 0, esquerda_ = 0, topo_ = 0, altura_ = 0, largura_ = 0, espaco_ = 0;
    QByteArray out_;
};

} // namespace

PosPrinter::PosPrinter() = default;
PosPrinter::~PosPrinter() = default;

// Zero and negative settings both select 48.
int PosPrinter::ColunasFonteNormal() const { return colunas_ > 0 ? colunas_ : 48; }

int PosPrinter::ColunasFonteCondensada() const
{
    // Multiplies before dividing to lose less in the rounding: 42 columns give 168 / 3 = 56.
    return modelo_ == Modelo::Texto ? ColunasFonteNormal() : ColunasFonteNormal() * 4 / 3;
}

int PosPrinter::ColunasFonteExpandida() const
{
    return modelo_ == Modelo::Texto ? ColunasFonteNormal() : ColunasFonteNormal() / 2;
}

// Tags with a value are listed by their opening tag alone. The list is empty for the ESC/POS
// models.
QStringList PosPrinter::TagsNaoSuportadas() const
{
    if (modelo_ != Modelo::Texto)
        return {};
    QStringList out;
    for (const QString& t : tagsSimples())
        if (!tagsDeTexto().contains(t))
            out << t;
    for (const QString& t : tagsComValor())
        out << u'<' + t + u'>';
    return out;
}

void PosPrinter::Ativar()
{
    // Closing any earlier port first means that a failure below leaves the printer inactive.
    Desativar();
    if (Porta.isEmpty())
        throw std::runtime_error("Porta da impressora não definida");
    QFile::remove(Porta);
    auto f = std::make_unique<QFile>(Porta);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("Não foi possível abrir a porta " + Porta.toStdString() + ": "
                                 + f->errorString().toStdString());
    // Kept only once the file is open, so Ativo() is true just for a port that opened.
    arquivo_ = std::move(f);
}

// Can be called when nothing is open. QFile buffers its writes, so close the port before another
// program reads the file.
void PosPrinter::Desativar()
{
    if (arquivo_)
        arquivo_->close();
    arquivo_.reset();
}

bool PosPrinter::Ativo() const { return arquivo_ != nullptr; }

void PosPrinter::escrever(const QByteArray& dados)
{
    if (!arquivo_)
        throw std::runtime_error("Impressora não está ativa");
    // Catches a short write as well as the -1 that QFile returns on an error.
    if (arquivo_->write(dados) != dados.size())
        throw std::runtime_error("Erro ao gravar em " + Porta.toStdString() + ": "
                                 + arquivo_->errorString().toStdString());
}

QByteArray PosPrinter::Converter(const QString& texto, bool decodificarTags, bool codificarPagina) const
{
    return Renderizador(*this, decodificarTags, codificarPagina).run(texto);
}

void PosPrinter::Imprimir(const QString& texto, bool pulaLinha, bool decodificarTags, bool codificarPagina, int copias)
{
    QString documento = texto;
    // Entries "a" and "b" become "a", CR LF, "b", CR LF. The buffer is emptied before writing, so
    // it stays empty if escrever throws.
    if (documento.isEmpty() && !Buffer.isEmpty()) {
        documento = Buffer.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        Buffer.clear();
    }
    QByteArray dados = Converter(documento, decodificarTags, codificarPagina);
    if (pulaLinha)
        dados += kFimLinha;
    // Zero or negative copies still print one.
    for (int n = 0; n < std::max(copias, 1); ++n)
        escrever(dados);
}

// Any number but 2 opens the first drawer. It goes through Imprimir, so the port must be active;
// on plain text no bytes result.
void PosPrinter::AbrirGaveta(int gaveta) { Imprimir(gaveta == 2 ? "</abre_gaveta2>" : "</abre_gaveta>"); }

void PosPrinter::CortarPapel(bool parcial) { Imprimir(parcial ? "</corte_parcial>" : "</corte_total>"); }

bool PosPrinter::ValidaLogoBmp(const QString& arquivo) const { return LerBitmapMonocromatico(arquivo).has_value(); }

// Three lines at the default spacing take 3 x 62 = 186 dots.
int PosPrinter::CalcularAlturaTexto(int linhas) const
{
    return linhas * ((EspacoEntreLinhas > 0 ? EspacoEntreLinhas : 60) + 2);
}

int VersaoQRCodeAlfaNumM(int caracteres)
{
    // The capacities rise, so the first that fits is the smallest version: 100 characters exceed
    // 90 but fit in 122, which is version 5.
    for (int v = 0; v < static_cast<int>(kCapacidadeAlfaNumM.size()); ++v)
        if (caracteres <= kCapacidadeAlfaNumM[v])
            return v + 1;
    return 0;
}

int PosPrinter::CalcularAlturaQRCodeAlfaNumM(const QString& texto) const
{
    // Counts UTF-8 bytes, the form in which qrcode() sends the text, so an accented letter counts
    // as two.
    const int versao = VersaoQRCodeAlfaNumM(static_cast<int>(texto.toUtf8().size()));
    if (versao == 0)
        throw std::runtime_error("Texto longo demais para o QR Code");
    // A version has 17 + 4 x version modules a side: version 5 has 37, or 148 dots at width 4. The
    // width is the printer's setting, not one given by a <qrcode_largura> tag.
    return (17 + 4 * versao) * QRCode.LarguraModulo;
}

// Returns tags, not bytes: they take effect when printed with tag decoding on. Numbers out of
// range are limited there by numero().
QString PosPrinter::ConfigurarRegiaoModoPagina(int esquerda, int topo, int altura, int largura) const
{
    return QStringLiteral("<mp_direcao>0</mp_direcao><mp_esquerda>%1</mp_esquerda><mp_topo>%2</mp_topo>"
                          "<mp_altura>%3</mp_altura><mp_largura>%4</mp_largura><mp_espaco>%5</mp_espaco>"
                          "</mp_configurar>")
        .arg(esquerda)
        .arg(topo)
        .arg(altura)
        .arg(largura)
        .arg(EspacoEntreLinhas);
}

} // namespace qvescpos
