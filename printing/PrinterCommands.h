#pragma once
// The printer commands a document puts in its lines. Every routine takes a
// user-defined printer code `impressora` (`iescpos.codigo` as text; empty:
// `path.nfce_impressora_padrao`) and a model index `modelo` (text; empty:
// `path.NFCE_modelo_impressora_ESC_POS`). On a model other than "7" the
// answer is the driver's tag (and its widths); on "7" it is the command of
// the `iescpos` row, decoded, empty when the row does not exist.
#include <QString>

enum class ComandoImpressora {
    Inicializar, // </zera>, inicializar
    AbreGaveta, // </abre_gaveta>, gaveta
    Guilhotina, // </corte_total>, guilhotina
    AtivaNegrito, // <n>, ativa_negrito
    DesativaNegrito, // </n>, desativa_negrito
    AtivaComprimido, // <c>, ativa_comprimido
    DesativaComprimido, // </c>, desativa_comprimido
    AtivaExpandido, // <e>, ativa_expandido
    DesativaExpandido, // </e>, desativa_expandido
};

QString TagImpressora(ComandoImpressora comando, const QString& impressora = QString(),
                      const QString& modelo = QString());

inline QString TagInicializar(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::Inicializar, i, m);
}
inline QString TagAbreGaveta(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::AbreGaveta, i, m);
}
inline QString TagGuilhotina(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::Guilhotina, i, m);
}
inline QString TagAtivaNegrito(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::AtivaNegrito, i, m);
}
inline QString TagDesativaNegrito(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::DesativaNegrito, i, m);
}
inline QString TagAtivaComprimido(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::AtivaComprimido, i, m);
}
inline QString TagDesativaComprimido(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::DesativaComprimido, i, m);
}
inline QString TagAtivaExpandido(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::AtivaExpandido, i, m);
}
inline QString TagDesativaExpandido(const QString& i = {}, const QString& m = {})
{
    return TagImpressora(ComandoImpressora::DesativaExpandido, i, m);
}
// A text between the expanded-print tags.
inline QString Expandido(const QString& texto, const QString& i = {}, const QString& m = {})
{
    return TagAtivaExpandido(i, m) + texto + TagDesativaExpandido(i, m);
}

// Model "7": the `barras` command and the whole code; otherwise the driver's
// EAN-13 of the first 12 characters (the driver adds the check figure).
QString TagCodigoBarras(const QString& codigo, const QString& impressora = QString(),
                        const QString& modelo = QString());
// Always the driver's beep.
QString TagBeep();

// Characters per line: the driver's normal columns, or `iescpos.largura`
// (40 without the row).
int LarguraImpressora(const QString& impressora = QString(), const QString& modelo = QString());
// Expanded: the driver's, or `largura` / 2 (20 without the row).
int LarguraImpressoraExpandida(const QString& impressora = QString(), const QString& modelo = QString());
// Lines fed before a guide's cut: the driver's lines between receipts, or
// `iescpos.avanco` (8 without the row).
int AvancoImpressora(const QString& impressora = QString(), const QString& modelo = QString());

// A command text of decimal byte values separated by "#" ("27#64") as the
// command characters of a line (qvescpos::BytesCrus). Other characters are
// skipped without ending a number; a value above 255 gives no byte.
QString DecodificarComandoImpressora(const QString& texto);
