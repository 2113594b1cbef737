/*
 * Turns the files of the weighing folder into pre-sale entries. LerArquivosPesagem lists and sorts
 * the files, LerArquivoPesagem parses each one and prices it from produtos, and tem_produto
 * decides which entries reach the list.
 */
#include "pos/ArquivoPesagem.h"

#include "core/ArquivoPesagem.h"
#include "core/LookupTables.h"
#include "core/udm.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <vector>

TPreVendaTXT LerArquivoPesagem(const QString& arquivo)
{
    TPreVendaTXT e;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    // The weighing application writes in the Windows code page.
    const LeituraPesagem l = LerTextoPesagem(QString::fromLatin1(f.readAll()));
    e.codigo = l.codigo;
    e.qtde = l.qtde;
    // Set as soon as the file is read, before the product lookup. An entry with no code or an
    // unknown product therefore still reaches the list, without price or description.
    e.tem_produto = true;
    e.arquivo = arquivo;
    if (e.codigo.isEmpty())
        return e;
    const RowSet produto = dm().dbdados.Select(
        QStringLiteral("select venda,descricao,un from produtos where codigo=? and coalesce(apagado,false)<>true"),
        {CodigoDoTexto(e.codigo)});
    if (produto.rows.empty())
        return e;
    const Row& r = produto.rows.front();
    e.valor = r.value(0).toDouble();
    e.descricao = r.value(1).toString();
    e.un = r.value(2).toString();
    // The total is not rounded here: 1.25 at a price of 10 gives 12.5.
    e.total = e.valor * e.qtde;
    return e;
}

TListaPrevenda_TXT LerArquivosPesagem(const QString& pasta)
{
    TListaPrevenda_TXT lista;
    std::error_code erro;
    std::vector<std::filesystem::path> arquivos;
    // With the error code argument, a folder that cannot be opened gives an empty iteration
    // instead of an exception.
    for (const auto& entrada : std::filesystem::directory_iterator(pasta.toStdString(), erro))
        if (entrada.is_regular_file(erro))
            arquivos.push_back(entrada.path());
    // Directory iteration has no guaranteed order, so the paths are sorted to make the list
    // repeatable.
    std::sort(arquivos.begin(), arquivos.end());
    for (const auto& arquivo : arquivos) {
        const TPreVendaTXT e = LerArquivoPesagem(QString::fromStdString(arquivo.string()));
        if (e.tem_produto)
            lista << e;
    }
    return lista;
}
