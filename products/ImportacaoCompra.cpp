/*
 * Turns the XML of a supplier's NF-e into a purchase and then ties its items to products of the
 * catalogue. ImportarCompraNFe checks the file, the signer, the addressee and any earlier import,
 * takes its counters, and writes header, items, instalments and barcode matches in one
 * transaction. The remaining functions work on a stored purchase: they look for items without a
 * product, read each through lerItem, and either find an existing product or register a new one.
 * An item counts as unassociated while its `codigo` is null or 0, which is the state these steps
 * share.
 */
#include "products/ImportacaoCompra.h"

#include "clients/ClientId.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/LookupTables.h"
#include "core/MakerWebServices.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/SchemaManifest.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/base/XmlLimites.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "products/CodigosInternos.h"
#include "products/CompraNFe.h"
#include "core/Utf8.h"
#include "core/ShopDatabase.h"

#include <QFile>

#include <cmath>

namespace {

using bancoloja::banco;

// The 1 asks for an answer, which is returned as yes or no; plain notices pass 0 and ignore the
// result.
bool perguntaImportacao(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

// An invalid date is bound as a null that still carries the date type.
QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

QString cabe(const char* tabela, const char* coluna, const QString& texto)
{
    return CabeNaColuna(tabela, coluna, texto);
}

// What the association steps read of an item.
struct ItemDaCompra {
    // Stays false when the purchase has no such item; callers test it before trusting the zeros
    // below.
    bool existe = false;
    // A null product reads as 0, the same as "no product"; the supplier is 0 when the purchase
    // header is missing.
    int numero = 0, item = 0, codigo = 0, fornecedor = 0;
    QString refnfe, descricaonfe, unnfe, barranfe, ncmnfe, cest;
    double custo = 0, vBCSTRet = 0, vICMSSTRet = 0, pST = 0;
    // "SEM GTIN" is what an NF-e carries for goods without a barcode. The comparison is exact,
    // which works because lerItem trims the field; whether the digits form a valid code is left to
    // CodigoBarrasValido.
    bool temGtin() const { return !barranfe.isEmpty() && barranfe != QLatin1String("SEM GTIN"); }
};

ItemDaCompra lerItem(int numero, int item)
{
    const RowSet r = banco().Select(
        QStringLiteral("select i.codigo,i.refnfe,i.descricaonfe,i.unnfe,i.barranfe,i.ncmnfe,i.CEST,i.custo,i.vBCSTRet,"
                       "i.vICMSSTRet,i.pST,c.CODIGO_FORNECEDOR from compra1 i left join compra c on c.numero=i.numero "
                       "where i.numero=? and i.item=?"),
        {numero, item});
    ItemDaCompra it;
    if (r.rows.empty())
        return it;
    const Row& v = r.rows.front();
    it.existe = true;
    it.numero = numero;
    it.item = item;
    it.codigo = v.value(0).toInt();
    it.refnfe = v.value(1).toString();
    it.descricaonfe = v.value(2).toString();
    it.unnfe = v.value(3).toString();
    it.barranfe = v.value(4).toString().trimmed();
    it.ncmnfe = v.value(5).toString();
    it.cest = v.value(6).toString();
    it.custo = v.value(7).toDouble();
    it.vBCSTRet = v.value(8).toDouble();
    it.vICMSSTRet = v.value(9).toDouble();
    it.pST = v.value(10).toDouble();
    it.fornecedor = v.value(11).toInt();
    return it;
}

// The items of the purchase without a product, in item order.
QList<int> itensSemProduto(int numero)
{
    // The list is complete before the caller starts, so giving products to items during the loop
    // does not disturb it.
    QList<int> itens;
    for (const Row& r : banco()
                            .Select(QStringLiteral("select item from compra1 where numero=? and (codigo is null or "
                                                   "codigo=0) order by item"),
                                    {numero})
                            .rows)
        itens << r.value(0).toInt();
    return itens;
}

bool produtoAtivo(int codigo)
{
    // Code 0 is answered without a query, so callers can pass a null result turned to int. A null
    // `apagado` counts as not deleted.
    return codigo != 0
           && !banco()
                   .SelectValue(QStringLiteral("select codigo from produtos where codigo=? and "
                                               "coalesce(apagado,false)=false"),
                                {codigo})
                   .isNull();
}

// The retained-ST data of the item, on a tax row of the product made when
// missing. Inside the caller's transaction.
void gravaRetido(Database& db, int produto, const ItemDaCompra& it)
{
    // The row is made first because the update below would change nothing without it; an existing
    // row keeps its other tax columns.
    if (db.SelectValue(QStringLiteral("select codigo from prod6 where codigo=?"), {produto}).isNull())
        db.Exec(QStringLiteral("insert into prod6 (codigo) values (?)"), {produto});
    // The product's earlier figures are overwritten, so the last purchase written decides. Callers
    // come here only with a retained base above 0, which keeps a note without such data from
    // wiping them.
    db.Exec(QStringLiteral("update prod6 set vBCSTRet=?,vICMSSTRet=?,pST=? where codigo=?"),
            {it.vBCSTRet, it.vICMSSTRet, it.pST, produto});
}

// The barcode matches of a purchase being imported: an item whose GTIN is
// exactly the barcode of a product that is not deleted takes that product
// and its price, and fills the product's empty NCM and CEST and its
// retained-ST data. Inside the import's transaction.
void associaPelaBarra(Database& db, int numero)
{
    const RowSet itens = db.Select(QStringLiteral("select item from compra1 where numero=? order by item"), {numero});
    for (const Row& r : itens.rows) {
        // lerItem reads through banco(), the same database the import works on, so it sees the
        // items inserted but not yet committed.
        const ItemDaCompra it = lerItem(numero, r.value(0).toInt());
        if (!it.temGtin())
            continue;
        // When several products share the barcode, the one with the lowest code is taken.
        const RowSet p = db.Select(QStringLiteral("select codigo,venda,cest,ncm from produtos where barra=? and "
                                                  "coalesce(apagado,false)=false order by codigo limit 1"),
                                   {it.barranfe});
        if (p.rows.empty())
            continue;
        const Row& prod = p.rows.front();
        const int codigo = prod.value(0).toInt();
        // The price is copied at this moment; a later change of the product's price reaches the
        // item only through AtualizarPrecoItemCompra.
        db.Exec(QStringLiteral("update compra1 set codigo=?,vl_venda=? where numero=? and item=?"),
                {codigo, prod.value(1).toDouble(), numero, it.item});
        // Only an empty field is filled: what the shop has registered wins over the note.
        if (!it.cest.isEmpty() && prod.value(2).toString().trimmed().isEmpty())
            db.Exec(QStringLiteral("update produtos set cest=? where codigo=?"), {it.cest, codigo});
        if (!it.ncmnfe.isEmpty() && prod.value(3).toString().trimmed().isEmpty())
            db.Exec(QStringLiteral("update produtos set ncm=? where codigo=?"), {it.ncmnfe, codigo});
        if (it.vBCSTRet > 0)
            gravaRetido(db, codigo, it);
    }
}

// The code of a new product: the barcode counter's number when it is above
// every code in use, else the engine's next one (as the product editor
// does). Inside the caller's transaction; the insert's columns and values
// come without the code, which is returned.
int insereComCodigo(Database& db, int contador, const QString& colunas, const QString& marcas, QVariantList valores)
{
    // Deleted products count too, since their rows still hold their codes.
    const QVariant maximo = db.SelectValue(QStringLiteral("select max(codigo) from produtos"));
    // With 500 as the highest code, a counter of 612 gives product 612, while 480 could already be
    // in use and leaves the choice to the engine. An empty table takes the counter as it is.
    if (maximo.isNull() || contador > maximo.toInt()) {
        // The code goes to the front because the insert below names `codigo` before the caller's
        // columns; the caller's columns, marks and values must agree in order.
        valores.prepend(contador);
        db.Exec(QStringLiteral("insert into produtos (codigo,%1) values (?,%2)").arg(colunas, marcas),
                SqlParams(valores));
        return contador;
    }
    return db
        .SelectValue(QStringLiteral("insert into produtos (%1) values (%2) returning codigo").arg(colunas, marcas),
                     SqlParams(valores))
        .toInt();
}

// A new product of the catalogue from the item: stock and price 0.
int insereProduto(Database& db, int contador, const ItemDaCompra& it, const QString& barra, const QString& ncm,
                  const QString& cest)
{
    // Nine columns but seven marks: `venda` and `qtde` are the literal zeros at the end, so the
    // list holds seven values, down to the cost.
    const int codigo =
        insereComCodigo(db, contador, QStringLiteral("ref,descricao,un,barra,ncm,cest,custo,venda,qtde"),
                        QStringLiteral("?,?,?,?,?,?,?,0,0"),
                        QVariantList{cabe("produtos", "ref", it.refnfe), cabe("produtos", "descricao", it.descricaonfe),
                                     cabe("produtos", "un", it.unnfe), barra, ncm, cest, it.custo});
    if (it.vBCSTRet > 0)
        gravaRetido(db, codigo, it);
    return codigo;
}

void defineProduto(Database& db, int numero, int item, int codigo)
{
    // Sets only the product. The item's `vl_venda` is untouched, unlike in the barcode and history
    // matches, which copy the price in the same update.
    db.Exec(QStringLiteral("update compra1 set codigo=? where numero=? and item=?"), {codigo, numero, item});
}

int fornecedorDaNota(const FornecedorCompraNFe& f, int& novo)
{
    // Doubles as a flag: it stays 0 for a known supplier, and any other value tells the import
    // that the supplier must still be inserted under that code.
    novo = 0;
    // A successful search leaves `tblcli` on the supplier found, so its code is read from there.
    if (LocalizaClientePorCNPJ(f.cnpj))
        return tblcli().FieldByName(QStringLiteral("codigo")).AsInteger();
    novo = ProximoCodigoCliente();
    return novo;
}

void insereFornecedor(Database& db, int codigo, const FornecedorCompraNFe& f)
{
    const auto c = [](const char* coluna, const QString& v) { return cabe("cliente", coluna, v); };
    // The two literals at the end register the company as a supplier and not as a customer.
    db.Exec(QStringLiteral("insert into cliente (codigo,nome,endereco,numero,complemento,bairro,cep,cidade,uf,fone,"
                           "cnpj,ie,fantasia,datacadastro,id,cliente,fornecedor) values "
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,false,true)"),
            {codigo, c("nome", f.nome), c("endereco", f.endereco), c("numero", f.numero),
             c("complemento", f.complemento), c("bairro", f.bairro), c("cep", f.cep), c("cidade", f.cidade),
             c("uf", f.uf), c("fone", f.fone), c("cnpj", f.cnpj), c("ie", f.ie), c("fantasia", f.fantasia),
             Clock::today(), IdCliente(codigo, Clock::now())});
}

// A note whose signer could not be judged here is taken only when the
// authority, asked for its key, confirms it as it stands; the component is
// set up for the query with the shop's certificate.
CompraNFe confirmadaNaSefaz(qvfiscal::TQvNFe& nfe, const std::string& texto)
{
    CompraNFe c;
    try {
        // Comes before the second reading, so that the signer is judged again with the component
        // set up. If that settles it either way, the note returns without a query.
        ConfigurarNFe();
        c = LerCompraNFe(nfe, texto);
        if (c.recusa != RecusaCompraNFe::NaoVerificada)
            return c;
        // Asks about the first note in the component, the one just read; the import cleared the
        // component beforehand.
        const qvfiscal::TAutoriaNFe a = qvfiscal::ConfirmarAutoriaNaAutoridade(nfe, nfe.NotasFiscais().Items(0));
        c.recusa = a.autentica() ? RecusaCompraNFe::Nenhuma : RecusaCompraNFe::NaoAutorizada;
        c.motivo = QString::fromStdString(a.motivo);
    } catch (const std::exception& e) {
        // A failed setup or query must not let the note through, so it keeps the unverified
        // refusal, with the error as its reason.
        c.recusa = RecusaCompraNFe::NaoVerificada;
        c.motivo = S("a nota não pôde ser confirmada na SEFAZ: ") + QString::fromUtf8(e.what());
    }
    return c;
}

bool destinadaALoja(const CompraNFe& c)
{
    // Both numbers go through SomenteNumeros before they are compared. A shop without a registered
    // CNPJ matches no note, so the import then asks about each one.
    const QString loja = SomenteNumeros(SistemaSettings(banco()).value(QStringLiteral("cnpj")).toString());
    return !loja.isEmpty() && SomenteNumeros(c.destinatario) == loja;
}

} // namespace

QString PastaXmlCompras() { return PastaDados() + QStringLiteral("\\xml\\compras"); }

ImportacaoCompra ImportarCompraNFe(const QString& arquivo, bool silencioso)
{
    // In silent mode each question is answered "no" without being shown: a note for another
    // company ends as Declinada, and a purchase loaded but not yet posted ends as Mantida.
    const auto pergunta = [silencioso](const QString& texto) { return !silencioso && ::perguntaImportacao(texto); };
    const auto lancada = [silencioso] {
        if (silencioso)
            return;
        currentSound().beep();
        MostraAlerta(S("A compra já foi carregada e lançada !"), 0);
    };
    ImportacaoCompra r;
    qvfiscal::TQvNFe& nfe = dmfiscal().nfe();
    // The component is shared, so notes and events of an earlier use are dropped first, even if
    // the file then turns out to be missing.
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.exists())
        return r;
    // The size first: a file no note could fill is never read into memory.
    if (const std::string excedido = qvfiscal::LimiteTamanhoXmlExcedido(static_cast<std::size_t>(f.size()));
        !excedido.empty()) {
        r.motivo = QString::fromStdString(excedido);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly))
        return r;
    // The same bytes serve for the reading, the confirmation and the stored XML, so what is
    // archived is what was checked.
    const QByteArray bytes = f.readAll();
    CompraNFe c = LerCompraNFe(nfe, bytes.toStdString());
    // Set before the confirmation, so that the caller can tell a refused note from a file that is
    // no note at all.
    r.nota = c.recusa != RecusaCompraNFe::NaoENota;
    if (c.recusa == RecusaCompraNFe::NaoVerificada)
        c = confirmadaNaSefaz(nfe, bytes.toStdString());
    if (!c.aceita()) {
        r.motivo = c.motivo;
        return r;
    }
    if (!destinadaALoja(c) && !pergunta(S("Esta NF-e não é destinada a esta empresa. Importar mesmo assim ?!"))) {
        r.resultado = ResultadoImportacao::Declinada;
        return r;
    }

    Database& db = banco();
    int substituir = 0;
    const RowSet anterior =
        db.Select(QStringLiteral("select numero,status from compra where chave=? order by numero"), {c.chave});
    if (!anterior.rows.empty()) {
        const int numero = anterior.rows.front().value(0).toInt();
        // Status "A" marks a purchase loaded but not yet posted, the only kind that may be
        // replaced; any other status ends the import.
        if (anterior.rows.front().value(1).toString() != QLatin1String("A")) {
            lancada();
            r.resultado = ResultadoImportacao::JaLancada;
            return r;
        }
        if (!pergunta(S("A compra já foi carregada mas não foi baixada. Deseja substituir ?!"))) {
            r.resultado = ResultadoImportacao::Mantida;
            r.numero = numero;
            return r;
        }
        substituir = numero;
    }

    // Counters first, each in its own small transaction.
    const int numero = ProximaCompra();
    const double movimento = std::trunc(ProximoMovimento());
    int novoFornecedor = 0;
    const int fornecedor = fornecedorDaNota(c.fornecedor, novoFornecedor);
    QList<double> movimentosParcelas;
    // One cash movement per instalment, taken ahead and paired by position further down: three
    // instalments take three numbers. Numbers drawn for an import that is later undone are simply
    // not used.
    for (std::size_t i = 0; i < c.parcelas.size(); ++i)
        movimentosParcelas << std::trunc(ProximoMovimento());

    Transaction tx(db);
    if (substituir != 0) {
        // The status is tested again inside the delete, because another workstation may have
        // posted the purchase while the operator was answering. A count other than 1 means it is
        // no longer there in status "A", so nothing is replaced. The header goes first for that
        // reason; its items and instalments follow only when the delete took effect.
        if (db.Exec(QStringLiteral("delete from compra where numero=? and status='A'"), {substituir}) != 1) {
            tx.rollback();
            lancada();
            r.resultado = ResultadoImportacao::JaLancada;
            return r;
        }
        db.Exec(QStringLiteral("delete from compra1 where numero=?"), {substituir});
        db.Exec(QStringLiteral("delete from compra2 where numero=?"), {substituir});
    }
    // Inside the transaction, so a new supplier is kept only together with its purchase.
    if (novoFornecedor != 0)
        insereFornecedor(db, novoFornecedor, c.fornecedor);
    // Another workstation that has just imported the key keeps its purchase.
    const int cabecalho =
        db.Exec(QStringLiteral("insert into compra (numero,emissao,documento,chave,ICMS_VlNF,status,data,movimento,"
                               "Arquivo_XML,CNPJ_DO_DESTINATARIO,CODIGO_FORNECEDOR) values (?,?,?,?,?,'A',?,?,?,?,?) "
                               "on conflict do nothing"),
                {numero, dataOuNulo(c.emissao), cabe("compra", "documento", c.documento), c.chave, c.vNF,
                 Clock::today(), movimento, c.chave + QStringLiteral(".xml"),
                 cabe("compra", "CNPJ_DO_DESTINATARIO", c.destinatario), fornecedor});
    // The insert skips a conflicting row instead of failing, so 0 here means that the purchase
    // already exists. The rollback also takes back the new supplier and the deletion of the
    // replaced purchase.
    if (cabecalho != 1) {
        tx.rollback();
        r.resultado = ResultadoImportacao::Mantida;
        // Read after the rollback, to hand back the number of the purchase that stayed.
        r.numero = db.SelectValue(QStringLiteral("select numero from compra where chave=?"), {c.chave}).toInt();
        return r;
    }
    for (const ItemCompraNFe& i : c.itens) {
        // Barcode and unit come from the taxable fields, cEANTrib and uTrib, and these are what
        // the association steps use; cEAN and uCom are kept beside them. The quantity qCom is
        // stored twice, as `qtde` and as `qCom`. The item's selling price is not set here but by
        // the association.
        const auto t = [](const char* coluna, const QString& v) { return cabe("compra1", coluna, v); };
        // The item number is the engine's: items are keyed by it across
        // purchases, and note order is kept by inserting in that order.
        db.Exec(QStringLiteral("insert into compra1 (numero,qtde,custo,refnfe,descricaonfe,ncmnfe,cest,unnfe,barranfe,"
                               "data_compra,cfop,calcular_custo_medio,vBCSTRet,vICMSSTRet,pST,cEAN,uCom,qCom,vUnCom,"
                               "vFrete,vSeg,vICMSST,vIPI,vOutro,vDesc) values "
                               "(?,?,?,?,?,?,?,?,?,?,?,false,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {numero,
                 i.qCom,
                 i.custo,
                 t("refnfe", i.cProd),
                 t("descricaonfe", i.xProd),
                 t("ncmnfe", i.NCM),
                 t("CEST", i.CEST),
                 t("unnfe", i.uTrib),
                 t("barranfe", i.cEANTrib),
                 dataOuNulo(c.emissao),
                 t("cfop", i.CFOP),
                 i.vBCSTRet,
                 i.vICMSSTRet,
                 i.pST,
                 t("cEAN", i.cEAN),
                 t("uCom", i.uCom),
                 i.qCom,
                 i.vUnCom,
                 i.vFrete,
                 i.vSeg,
                 i.vICMSST,
                 i.vIPI,
                 i.vOutro,
                 i.vDesc});
    }
    for (std::size_t i = 0; i < c.parcelas.size(); ++i) {
        const ParcelaCompraNFe& p = c.parcelas[i];
        // `movimento` is the purchase's own and the same on all its instalments, while
        // `movimentocaixa` is different for each.
        db.Exec(QStringLiteral("insert into compra2 (numero,dup,venc,valor,movimento,movimentocaixa) values "
                               "(?,?,?,?,?,?)"),
                {numero, cabe("compra2", "dup", p.nDup), dataOuNulo(p.dVenc), p.vDup, movimento,
                 movimentosParcelas[static_cast<int>(i)]});
    }
    // Needs the items already inserted, as it reads them back, and comes before the commit so that
    // the purchase appears with its matches made.
    associaPelaBarra(db, numero);
    tx.commit();
    // Stored once the purchase is committed, under the name already written in `Arquivo_XML`; the
    // two must stay alike for the file to be found. Nothing here undoes the purchase if the
    // storing fails.
    GravaTextoServidor(QString::fromUtf8(bytes), PastaXmlCompras(), c.chave + QStringLiteral(".xml"));
    LiberaMemoria();
    r.resultado = ResultadoImportacao::Importada;
    r.numero = numero;
    // The notice is returned in silent mode too, where nobody sees it on screen.
    r.aviso = c.aviso;
    if (!silencioso && !c.aviso.isEmpty()) {
        currentSound().beep();
        MostraAlerta(c.aviso, 0);
    }
    return r;
}

bool ImportarXMLCompra(const QString& arquivo)
{
    const ResultadoImportacao r = ImportarCompraNFe(arquivo).resultado;
    // A purchase that was kept counts as success, because the note is in the system; one already
    // posted or declined does not.
    return r == ResultadoImportacao::Importada || r == ResultadoImportacao::Mantida;
}

int ProdutoPeloHistorico(int fornecedor, const QString& referencia)
{
    // The supplier's last earlier item with that reference decides, even
    // when its product is gone and an older item's still exists.
    const QVariant codigo = banco().SelectValue(
        QStringLiteral("select compra1.codigo from compra1,compra where compra.numero=compra1.numero "
                       "and compra1.codigo is not null and compra1.refnfe=? and "
                       "compra.CODIGO_FORNECEDOR=? order by compra.numero desc,compra1.item desc "
                       "limit 1"),
        {referencia, fornecedor});
    // No match gives a null, which becomes 0 and is refused by produtoAtivo. The query does not
    // leave out the purchase at hand, so an item linked there already decides for others with the
    // same reference.
    return produtoAtivo(codigo.toInt()) ? codigo.toInt() : 0;
}

double PrecoVendaProduto(int codigo)
{
    // A missing product or an empty price gives 0.
    return banco().SelectValue(QStringLiteral("select venda from produtos where codigo=?"), {codigo}).toDouble();
}

int AssociarPorHistorico(int numero)
{
    int feitos = 0;
    for (const int item : itensSemProduto(numero)) {
        const ItemDaCompra it = lerItem(numero, item);
        const int codigo = ProdutoPeloHistorico(it.fornecedor, it.refnfe);
        if (codigo == 0)
            continue;
        // One transaction per item: matches already made stay when a later item fails.
        Transaction tx(banco());
        banco().Exec(QStringLiteral("update compra1 set codigo=?,vl_venda=? where numero=? and item=?"),
                     {codigo, PrecoVendaProduto(codigo), numero, item});
        tx.commit();
        ++feitos;
    }
    return feitos;
}

bool CadastrarItemPelaConsulta(int numero, int item)
{
    const ItemDaCompra it = lerItem(numero, item);
    if (!it.existe || it.codigo != 0 || !CodigoBarrasValido(it.barranfe))
        return false;
    // Asked before the counter and the transaction, so a barcode the service does not know uses up
    // no number, and no transaction stays open during the wait.
    const TCadastro_prod p = ConsultaProdutoPelaBarra(it.barranfe);
    if (!p.definido)
        return false;
    const int contador = ProximoCodigoBarras();
    // The service's NCM, CEST and barcode come before the note's, which fill in only where the
    // answer is blank.
    const QString ncm = p.ncm.trimmed().isEmpty() ? it.ncmnfe : p.ncm.trimmed();
    const QString cest = p.cest.trimmed().isEmpty() ? it.cest : p.cest.trimmed();
    const QString barra = p.barra.trimmed().isEmpty() ? it.barranfe : RemoveAcentos(p.barra.trimmed());
    Database& db = banco();
    Transaction tx(db);
    // Ten values for twelve columns: `venda` and `qtde` are literal zeros between the cost and the
    // NCM.
    const int codigo = insereComCodigo(
        db, contador,
        QStringLiteral("descricao,un,barra,marca,ref,linha,custo,venda,qtde,ncm,cest,data_hora_ultima_alteracao"),
        QStringLiteral("?,?,?,?,?,?,?,0,0,?,?,?"),
        QVariantList{cabe("produtos", "descricao", RemoveAcentos(p.descricao)),
                     cabe("produtos", "un", RemoveAcentos(p.un)), cabe("produtos", "barra", barra),
                     cabe("produtos", "marca", RemoveAcentos(p.marca)), cabe("produtos", "ref", p.ref),
                     cabe("produtos", "linha", RemoveAcentos(p.grupo)), it.custo, cabe("produtos", "ncm", ncm),
                     cabe("produtos", "cest", cest), Clock::now()});
    if (it.vBCSTRet > 0)
        gravaRetido(db, codigo, it);
    defineProduto(db, numero, item, codigo);
    tx.commit();
    return true;
}

int ConsultarItensCompra(int numero)
{
    int feitos = 0;
    // Items the service does not know stay without a product and are asked for again on the next
    // call.
    for (const int item : itensSemProduto(numero))
        feitos += CadastrarItemPelaConsulta(numero, item) ? 1 : 0;
    return feitos;
}

bool CadastrarItemPelaBarra(int numero, int item)
{
    const ItemDaCompra it = lerItem(numero, item);
    if (!it.existe || it.codigo != 0 || !CodigoBarrasValido(it.barranfe))
        return false;
    // A barcode some product has, even a deleted one, is never registered twice.
    if (!banco().SelectValue(QStringLiteral("select codigo from produtos where barra=?"), {it.barranfe}).isNull())
        return false;
    // Drawn after the checks, so a refused item uses up no number.
    const int contador = ProximoCodigoBarras();
    Database& db = banco();
    Transaction tx(db);
    const int codigo = insereProduto(db, contador, it, it.barranfe, it.ncmnfe, it.cest);
    defineProduto(db, numero, item, codigo);
    tx.commit();
    return true;
}

int CadastrarItemCompra(int numero, int item)
{
    // Returns 0 only for an item that is missing or already has a product; otherwise the result is
    // the code found or created.
    const ItemDaCompra it = lerItem(numero, item);
    if (!it.existe || it.codigo != 0)
        return 0;
    int codigo = 0;
    if (it.temGtin()) {
        // A successful search leaves `tblprod` on the product, as with the supplier. An item with
        // a GTIN is looked up by barcode alone and never by the supplier's reference.
        if (LocalizaProdutoPelaBarra(it.barranfe))
            codigo = tblprod().FieldByName(QStringLiteral("codigo")).AsInteger();
    } else {
        // The product the supplier's reference had in its latest earlier
        // purchase, when that product is still there.
        const QVariant v = banco().SelectValue(
            QStringLiteral("select compra1.codigo from compra1 inner join compra on compra.numero=compra1.numero "
                           "where compra1.refnfe=? and compra.CODIGO_FORNECEDOR=? and compra.numero<>? order by "
                           "compra.data desc,compra.numero desc,compra1.item desc limit 1"),
            {it.refnfe, it.fornecedor, numero});
        // The latest purchase decides here even when its item has no product: the null becomes 0,
        // and a new product is registered below.
        if (produtoAtivo(v.toInt()))
            codigo = v.toInt();
    }
    Database& db = banco();
    if (codigo != 0) {
        Transaction tx(db);
        defineProduto(db, numero, item, codigo);
        tx.commit();
        return codigo;
    }
    const int contador = ProximoCodigoBarras();
    // Without a valid barcode the product gets an internal one, built from the moment and the
    // counter. The product's own code may still differ from the counter, as insereComCodigo
    // decides.
    const QString barra = CodigoBarrasValido(it.barranfe) ? it.barranfe : CodigoBarrasInterno(Clock::now(), contador);
    // An NCM missing from the shop's table is left out together with the CEST, so the product
    // starts with both empty.
    const bool ncmConhecido = NCMCadastrado(it.ncmnfe);
    Transaction tx(db);
    codigo = insereProduto(db, contador, it, barra, ncmConhecido ? it.ncmnfe : QString(),
                           ncmConhecido ? it.cest : QString());
    defineProduto(db, numero, item, codigo);
    tx.commit();
    return codigo;
}

int CadastrarItensCompra(int numero, const std::function<void(const QString&)>& progresso)
{
    int feitos = 0;
    for (const int item : itensSemProduto(numero)) {
        const ItemDaCompra it = lerItem(numero, item);
        // Called before the work on each item, whether or not it ends up registered; an empty
        // function is allowed.
        if (progresso)
            progresso(it.descricaonfe);
        // A valid barcode goes only to new registration: if some product already has it, the item
        // stays unassociated and is not counted. The other items may also be tied to an existing
        // product by CadastrarItemCompra.
        if (CodigoBarrasValido(it.barranfe)) {
            feitos += CadastrarItemPelaBarra(numero, item) ? 1 : 0;
            continue;
        }
        feitos += CadastrarItemCompra(numero, item) != 0 ? 1 : 0;
    }
    return feitos;
}

int CadastrarTodosItensCompra(int numero)
{
    int feitos = 0;
    for (const int item : itensSemProduto(numero))
        feitos += CadastrarItemCompra(numero, item) != 0 ? 1 : 0;
    return feitos;
}

bool AssociarItemCompra(int numero, int item, int codigo)
{
    if (!produtoAtivo(codigo))
        return false;
    Transaction tx(banco());
    // The item's price stays as it was; AtualizarPrecoItemCompra brings in the new product's.
    defineProduto(banco(), numero, item, codigo);
    tx.commit();
    return true;
}

void DesassociarItemCompra(int numero, int item)
{
    Transaction tx(banco());
    // Null puts the item back among those itensSemProduto finds; its `vl_venda` is kept.
    banco().Exec(QStringLiteral("update compra1 set codigo=null where numero=? and item=?"), {numero, item});
    tx.commit();
}

int DesassociarTodosItensCompra(int numero)
{
    int feitos = 0;
    for (const Row& r :
         banco()
             .Select(QStringLiteral("select item from compra1 where numero=? and codigo<>0 order by item"), {numero})
             .rows) {
        DesassociarItemCompra(numero, r.value(0).toInt());
        ++feitos;
    }
    return feitos;
}

void AtualizarPrecoItemCompra(int numero, int item)
{
    Transaction tx(banco());
    // The subquery finds nothing for an item without a product, and its price then becomes null
    // rather than 0.
    banco().Exec(QStringLiteral("update compra1 set vl_venda=(select venda from produtos where produtos.codigo="
                                "compra1.codigo) where numero=? and item=?"),
                 {numero, item});
    tx.commit();
}
