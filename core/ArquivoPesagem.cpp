#include "core/ArquivoPesagem.h"

#include "core/NumberText.h"

namespace {

// Where the value of `chave` lies: from after the key to the first "|" after
// it; nothing when either is missing.
struct Trecho {
    qsizetype chave = -1; // position of the key
    qsizetype fim = -1; // position of its "|"
    QString valor;
};

Trecho trechoDaChave(const QString& texto, const QString& chave)
{
    Trecho t;
    const qsizetype inicio = texto.indexOf(chave);
    if (inicio < 0)
        return t;
    const qsizetype barra = texto.indexOf(QLatin1Char('|'), inicio + chave.size());
    if (barra < 0)
        return t;
    t.chave = inicio;
    t.fim = barra;
    t.valor = texto.mid(inicio + chave.size(), barra - inicio - chave.size());
    return t;
}

} // namespace

LeituraPesagem LerTextoPesagem(const QString& texto)
{
    LeituraPesagem l;
    const Trecho qtde = trechoDaChave(texto, QStringLiteral("QTDE="));
    l.qtde = TextoParaValor(qtde.valor);
    QString resto = texto;
    if (qtde.chave >= 0)
        resto.remove(qtde.chave, qtde.fim - qtde.chave + 1);
    l.codigo = trechoDaChave(resto, QStringLiteral("CODIGO=")).valor.trimmed();
    // A weighing is a positive amount the sale's quantity can hold: anything
    // else (a negative, zero or runaway figure) is no weighing at all.
    constexpr double kMaiorPesagem = 99999.999;
    if (!(l.qtde > 0 && l.qtde <= kMaiorPesagem))
        return {};
    return l;
}
