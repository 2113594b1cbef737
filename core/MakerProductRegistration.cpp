/*
 * Turns a scanned barcode into a row of `produtos`: the barcode is checked, the maker's service is
 * asked, the user may pick a description, then the row is inserted and looked up for the sale. The
 * network wait and the picker come before the transaction opens, so it is not held during either.
 */
#include "core/MakerProductRegistration.h"

#include "core/DocumentChecks.h"
#include "core/MakerScreens.h"
#include "core/MakerWebServices.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "core/SchemaManifest.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"

namespace {

// The text cut to the column's length in `produtos`.
QString cabe(const char* coluna, const QString& texto) { return CabeNaColuna("produtos", coluna, texto); }

// The code when it is exactly `figuras` figures, otherwise empty.
QString soComFiguras(const QString& codigo, int figuras)
{
    // Outer blanks do not count: with 8 figures asked, " 22021000 " passes as 22021000, while
    // 2202.10.00 has ten characters and gives empty.
    const QString t = codigo.trimmed();
    return t.size() == figuras && SoDigitos(t) ? t : QString();
}

} // namespace

QString EscolheDescricao(const QStringList& lista, const QString& padrao)
{
    const QString linha = MakerScreens::pickDescription(lista, 0);
    return linha.isEmpty() ? padrao : linha;
}

bool CadastraProdutoPelaBarra(const QString& barra, const MakerWebServices& servicos)
{
    // Figures only, because the query drops other characters while the reply's barcode is compared
    // with `barra` as given.
    if (barra.isEmpty() || !CodigoBarrasValido(barra) || barra != SomenteNumeros(barra))
        return false;
    TCadastro_prod p = servicos.ConsultaProdutoPelaBarra(barra);
    if (!p.descricoes.isEmpty())
        p.descricao = EscolheDescricao(p.descricoes, p.descricao);
    if (!p.definido || p.descricao.isEmpty() || p.barra.trimmed() != barra)
        return false;

    Database& db = dm().dbdados;
    Transaction tx(db);
    db.Exec(QStringLiteral("insert into produtos (descricao,un,barra,marca,ref,origem,ncm,cest,Tipo_Produto) "
                           "values (?,?,?,?,?,0,?,?,0)"),
            {cabe("descricao", RemoveAcentos(p.descricao)), cabe("un", RemoveAcentos(p.un)), barra,
             cabe("marca", RemoveAcentos(p.marca)), cabe("ref", RemoveAcentos(p.ref)), soComFiguras(p.ncm, 8),
             soComFiguras(p.cest, 7)});
    // Committed before the lookup, so a false from the last line does not undo the insert: the
    // product stays registered.
    tx.commit();
    return LocalizaProdutoVendaPelaBarra(barra);
}

bool CadastraProdutoPelaBarra(const QString& barra)
{
    return CadastraProdutoPelaBarra(barra, MakerWebServices(MakerSettings::doPrograma()));
}
