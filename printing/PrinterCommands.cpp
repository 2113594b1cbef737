/*
 * Answers which characters switch a printer function on or off and how wide a line is. Each query
 * first asks ModeloCustom whether the model is "7". If not, the answer is a driver tag or a width
 * taken from ImpressoraTexto(); if so, LinhaIescpos loads the printer's row and its text is
 * decoded into raw bytes. Nothing is cached, so a changed setting takes effect on the next call,
 * at the cost of a lookup each time.
 */
#include "printing/PrinterCommands.h"

#include "core/Database.h"
#include "core/LookupTables.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/TextPrinting.h"

#include <optional>

namespace {

struct ComandoDoModelo {
    ComandoImpressora comando;
    const char* tag; // the driver's
    const char* coluna; // of iescpos
};

// Ties each command to its two forms. A new enumerator needs an entry here, because Comando falls
// back to the first one, which would send the initialise command instead.
constexpr ComandoDoModelo kComandos[] = {
    {ComandoImpressora::Inicializar, "</zera>", "inicializar"},
    {ComandoImpressora::AbreGaveta, "</abre_gaveta>", "gaveta"},
    {ComandoImpressora::Guilhotina, "</corte_total>", "guilhotina"},
    {ComandoImpressora::AtivaNegrito, "<n>", "ativa_negrito"},
    {ComandoImpressora::DesativaNegrito, "</n>", "desativa_negrito"},
    {ComandoImpressora::AtivaComprimido, "<c>", "ativa_comprimido"},
    {ComandoImpressora::DesativaComprimido, "</c>", "desativa_comprimido"},
    {ComandoImpressora::AtivaExpandido, "<e>", "ativa_expandido"},
    {ComandoImpressora::DesativaExpandido, "</e>", "desativa_expandido"},
};

const ComandoDoModelo& Comando(ComandoImpressora c)
{
    for (const ComandoDoModelo& k : kComandos)
        if (k.comando == c)
            return k;
    return kComandos[0];
}

// The setting replaces only a truly empty argument. Trimming comes later, so " 7 " counts as model
// 7, while a single space selects the driver's tags.
bool ModeloCustom(const QString& modelo)
{
    const QString m =
        modelo.isEmpty() ? PathSettings(dm().dblocal).get(PathField::NFCE_modelo_impressora_ESC_POS) : modelo;
    return m.trimmed() == QLatin1String("7");
}

// The `iescpos` row of the printer code, by column name.
class LinhaIescpos {
public:
    explicit LinhaIescpos(const QString& impressora)
    {
        const qlonglong codigo = impressora.isEmpty()
                                     ? PathSettings(dm().dblocal).get(PathField::nfce_impressora_padrao)
                                     : CodigoDoTexto(impressora);
        rows_ = dm().dblocal.Select(QStringLiteral("select * from iescpos where codigo=?"), {codigo});
    }
    bool existe() const { return !rows_.rows.empty(); }
    QVariant valor(const QString& coluna) const
    {
        const int i = rows_.fieldIndex(coluna);
        // existe() is tested before front(), which is undefined on an empty row set.
        return existe() && i >= 0 ? rows_.rows.front().at(i) : QVariant();
    }
    QString comando(const QString& coluna) const { return DecodificarComandoImpressora(valor(coluna).toString()); }
    // NULL or non-numeric text gives 0. The fallback widths and feed of the callers cover only a
    // missing row, not a blank column in an existing one.
    int inteiro(const QString& coluna) const { return valor(coluna).toString().trimmed().toInt(); }

private:
    RowSet rows_;
};

} // namespace

QString TagImpressora(ComandoImpressora comando, const QString& impressora, const QString& modelo)
{
    const ComandoDoModelo& c = Comando(comando);
    if (!ModeloCustom(modelo))
        return QString::fromLatin1(c.tag);
    return LinhaIescpos(impressora).comando(QString::fromLatin1(c.coluna));
}

QString TagCodigoBarras(const QString& codigo, const QString& impressora, const QString& modelo)
{
    if (!ModeloCustom(modelo))
        return QStringLiteral("<ean13>") + codigo.left(12) + QStringLiteral("</ean13>");
    const LinhaIescpos linha(impressora);
    // The stored command goes out as raw bytes while the code itself is literal text. Without the
    // row the result is empty, so the code is not printed either.
    return linha.existe() ? linha.comando(QStringLiteral("barras")) + qvescpos::TextoLiteral(codigo) : QString();
}

QString TagBeep() { return QStringLiteral("</beep>"); }

int LarguraImpressora(const QString& impressora, const QString& modelo)
{
    if (!ModeloCustom(modelo))
        return ImpressoraTexto().ColunasFonteNormal();
    const LinhaIescpos linha(impressora);
    return linha.existe() ? linha.inteiro(QStringLiteral("largura")) : 40;
}

int LarguraImpressoraExpandida(const QString& impressora, const QString& modelo)
{
    if (!ModeloCustom(modelo))
        return ImpressoraTexto().ColunasFonteExpandida();
    const LinhaIescpos linha(impressora);
    // Integer division rounds down: a largura of 41 gives 20.
    return linha.existe() ? linha.inteiro(QStringLiteral("largura")) / 2 : 20;
}

int AvancoImpressora(const QString& impressora, const QString& modelo)
{
    if (!ModeloCustom(modelo))
        return ImpressoraTexto().LinhasEntreCupons;
    const LinhaIescpos linha(impressora);
    return linha.existe() ? linha.inteiro(QStringLiteral("avanco")) : 8;
}

// Digits collect in numero until a "#" or the end of the text closes the number. For "27#300#64",
// 27 is stored, 300 is dropped and 64 is stored by the final call, giving two bytes.
QString DecodificarComandoImpressora(const QString& texto)
{
    QByteArray bytes;
    QString numero;
    auto fecha = [&] {
        // An empty number adds nothing, so "27##64" does not gain a zero byte.
        if (!numero.isEmpty()) {
            bool ok = false;
            const int v = numero.toInt(&ok);
            if (ok && v <= 255)
                bytes += static_cast<char>(v);
        }
        numero.clear();
    };
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9') {
            // Nine digits always fit an int, so toInt cannot overflow.
            if (numero.size() < 9)
                numero += c;
        } else if (c == u'#') {
            fecha();
        }
    }
    fecha();
    return qvescpos::BytesCrus(bytes);
}
