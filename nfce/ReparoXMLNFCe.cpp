/*
 * Brings `nfce` rows and XML files back in step, in both directions. A note's file can rebuild the
 * items of the current row, a single file or a whole folder can be imported as new rows, and file
 * names kept in `nfce3` can be copied to `nfce`. Rebuilding and importing both load the XML
 * through CarregaNota into the NF-e component's one shared collection, so a loaded note lasts only
 * until the next load. An import passes its checks on the note and its signer before the first
 * database write, and the database changes of each operation go in one transaction.
 */
#include "nfce/ReparoXMLNFCe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/ProductLookups.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "payments/udmfiscal.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// An NFC-e of the largest item count is far below this.
constexpr qint64 kMaiorArquivoNFCe = 8 * 1024 * 1024;

QString Q(const std::string& s) { return QString::fromStdString(s); }
double V(const qvfiscal::Currency& c) { return c.toDouble(); }

DataSet& tblnfce() { return dm().Tabela(QStringLiteral("tblnfce"), dm().dbdados, QStringLiteral("nfce")); }

// The NF-e component's collection with the text loaded; the note or null.
qvfiscal::NotaFiscal* CarregaNota(const std::string& xml)
{
    // The collection is emptied first, so that Items(0) is the note of this text and not one left
    // from before. The returned pointer belongs to the collection: the next call here ends it.
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    notas.Clear();
    if (xml.empty() || !notas.LoadFromString(xml) || notas.Count() == 0)
        return nullptr;
    return &notas.Items(0);
}

// The lowest code among clients that share the document, or null when there is none. An empty
// document gives null without a query, so clients registered without a document are not matched to
// it.
QVariant CodigoDoCliente(const QString& cnpj)
{
    if (cnpj.isEmpty())
        return {};
    return dm().dbdados.SelectValue(QStringLiteral("select min(codigo) from cliente where cnpj=?"), {cnpj});
}

// "SEM GTIN" is what notes carry; "SEM GETIN" was written by older programs.
bool SemCodigoDeBarras(const QString& barra)
{
    // Compared trimmed and in capitals, so " sem gtin " also counts as no barcode.
    const QString b = barra.trimmed().toUpper();
    return b.isEmpty() || b == QLatin1String("SEM GTIN") || b == QLatin1String("SEM GETIN");
}

// Null when no product matches, which CadastraProdutosDaNota takes as the order to create one.
QVariant ProdutoPorBarraOuReferencia(const qvfiscal::TProd& prod)
{
    Database& db = dm().dbdados;
    const QString barra = Q(prod.cEAN).trimmed();
    // A real barcode decides alone: when no product has it the answer is null, and the product
    // code is not tried, since another product may use the same reference.
    if (!SemCodigoDeBarras(barra))
        return db.SelectValue(QStringLiteral("select min(codigo) from produtos where barra=? and apagado<>true"),
                              {barra});
    // Without a barcode the note's product code is tried as a barcode first and as a reference
    // after that.
    const QString cProd = Q(prod.cProd).trimmed();
    const QVariant porBarra =
        db.SelectValue(QStringLiteral("select min(codigo) from produtos where barra=? and apagado<>true"), {cProd});
    if (!porBarra.isNull())
        return porBarra;
    return db.SelectValue(QStringLiteral("select min(codigo) from produtos where ref=? and apagado<>true"), {cProd});
}

void InsereItem(int numero, const qvfiscal::TDetCollectionItem& det, bool regimeNormal)
{
    const qvfiscal::TProd& p = det.Prod;
    const qvfiscal::TImposto& i = det.Imposto;
    // An item carries its ICMS situation either as CST or as CSOSN, according to the issuer's
    // regime; both go to the one column `cst_csosn`.
    const QString cst =
        regimeNormal ? Q(qvfiscal::CSTIcmsParaTexto(i.ICMS.CST)) : Q(qvfiscal::CSOSNIcmsParaTexto(i.ICMS.CSOSN));
    // Values are bound by position: a new column needs its mark and its value at the same place in
    // all three lists.
    dm().dbdados.Exec(
        QStringLiteral("insert into nfce1 (numero,cfop,codigo,ref,descricao,un,barra,cst_csosn,ncm,cst_pis,cst_cofins,"
                       "qtde,valor_bruto_unitario,desconto_valor,valor_liquido_unitario,aliquota_icms,aliquota_pis,"
                       "aliquota_cofins,valor_base_icms,valor_icms,valor_liquido_total) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        SqlParams{numero,
                  Q(p.CFOP),
                  CodigoPelaReferencia(Q(p.cProd)),
                  Q(p.cProd),
                  Q(p.xProd),
                  Q(p.uCom),
                  Q(p.cEAN),
                  cst,
                  Q(p.NCM),
                  Q(qvfiscal::CSTPisParaTexto(i.PIS.CST)),
                  Q(qvfiscal::CSTCofinsParaTexto(i.COFINS.CST)),
                  V(p.qCom),
                  p.vUnCom,
                  V(p.vDesc),
                  p.vUnCom,
                  V(i.ICMS.pICMS),
                  V(i.PIS.pPIS),
                  V(i.COFINS.pCOFINS),
                  V(i.ICMS.vBC),
                  V(i.ICMS.vICMS),
                  V(p.vProd)});
}

// The client of the note's recipient, created when missing; 1 without one.
int ClienteDaNota(const qvfiscal::TDest& dest)
{
    // The code returned is stored in the new `nfce` row, so this runs before that row is inserted.
    const QString documento = Q(dest.CNPJCPF).trimmed();
    if (documento.isEmpty())
        return 1;
    // The document is searched as the note has it and then with CNPJ punctuation, because the
    // registry may hold either form. Without the second search a client typed with punctuation
    // would be registered twice.
    QVariant codigo = CodigoDoCliente(documento);
    if (codigo.isNull())
        codigo = CodigoDoCliente(FormataCNPJ(documento));
    if (!codigo.isNull())
        return codigo.toInt();
    const qvfiscal::TEnderDest& e = dest.EnderDest;
    // Every client's code comes from the counter, as the registry's and the
    // purchases' do: a code the engine picked would later be handed out
    // again by the counter.
    const int novo = ProximoCodigoCliente();
    // The document is stored as the note has it, so the first search above finds this client on
    // the recipient's next note.
    dm().dbdados.Exec(
        QStringLiteral("insert into cliente (codigo,nome,endereco,numero,complemento,bairro,referencia,cep,cidade,uf,"
                       "cnpj,ie,fone,email,email_nfe,datacadastro) values (?,?,?,?,?,?,'',?,?,?,?,?,?,?,?,?)"),
        SqlParams{novo, Q(dest.xNome), Q(e.xLgr), Q(e.nro), Q(e.xCpl), Q(e.xBairro), QString::number(e.CEP), Q(e.xMun),
                  Q(e.UF), documento, Q(dest.IE), Q(e.fone), Q(dest.Email), Q(dest.Email), Clock::today()});
    return novo;
}

// Registers the products the note names and the shop does not have; those found are left as they
// are, prices included.
void CadastraProdutosDaNota(const qvfiscal::TNFe& nfe)
{
    for (int n = 0; n < nfe.Det.Count(); ++n) {
        const qvfiscal::TDetCollectionItem& det = nfe.Det[n];
        if (!ProdutoPorBarraOuReferencia(det.Prod).isNull())
            continue;
        const qvfiscal::TProd& p = det.Prod;
        // The "SEM GTIN" text is not stored as a barcode, or unrelated products would share it.
        const QString barra = SemCodigoDeBarras(Q(p.cEAN)) ? QString() : Q(p.cEAN).trimmed();
        // The note tells only the selling price, so the cost starts at 0 and the unit price serves
        // as both sale price and minimum price: an item sold at 12.50 gets 12.50 in both.
        dm().dbdados.Exec(QStringLiteral("insert into produtos (ref,descricao,un,barra,origem,ncm,CEST,custo,venda,"
                                         "valor_minimo_de_venda) values (?,?,?,?,?,?,?,0,?,?)"),
                          SqlParams{Q(p.cProd), Q(p.xProd), Q(p.uCom), barra, static_cast<int>(det.Imposto.ICMS.orig),
                                    Q(p.NCM), Q(p.CEST), p.vUnCom, p.vUnCom});
    }
}

// A note of the shop whose signer could not be judged here: taken only when
// the authority, asked for its key through the NFC-e component set up with
// the shop's certificate, confirms it as it stands.
qvfiscal::TAutoriaNFe ConfirmadaNaSefaz(const std::string& xml)
{
    try {
        // The NFC-e component is used here, not the NF-e one: the caller still holds a reference
        // to the note in the other collection, and loading there would end it.
        ConfigurarNFCe();
        qvfiscal::TQvNFe& nfce = dmfiscal().nfce();
        if (!nfce.NotasFiscais().LoadFromString(xml) || nfce.NotasFiscais().Count() == 0)
            return {qvfiscal::TSituacaoAutoria::Recusada, "nenhuma nota no arquivo"};
        qvfiscal::TAutoriaNFe a = qvfiscal::ConfirmarAutoriaNaAutoridade(nfce, nfce.NotasFiscais().Items(0));
        nfce.NotasFiscais().Clear();
        return a;
    } catch (const std::exception& e) {
        // A failure to ask, such as no connection, becomes a result with its reason instead of an
        // exception, so the caller reports it like its other verdicts.
        return {qvfiscal::TSituacaoAutoria::NaoVerificada,
                std::string("a nota não pôde ser confirmada na SEFAZ: ") + e.what()};
    }
}

// Why a loaded note is not one to import; empty when it is.
QString MotivoParaIgnorar(const qvfiscal::TNFe& nfe)
{
    // The tests run from the plainest to the most specific and the first that fails gives the
    // reason, so a file of another model is reported as such and not as an invalid key.
    if (nfe.Ide.modelo != 65)
        return QStringLiteral("não é uma NFC-e (modelo %1)").arg(nfe.Ide.modelo);
    const qvfiscal::TProcNFe& prot = nfe.procNFe;
    // 100 is an authorized note and 150 one authorized after the deadline. Other states, such as a
    // cancelled note, must stop here because the import records the row as transmitted and not
    // cancelled.
    if ((prot.cStat != 100 && prot.cStat != 150) || prot.nProt.empty())
        return QStringLiteral("nota não autorizada (situação %1)").arg(prot.cStat);
    // Only digits are compared, so punctuation in the shop's settings does not matter. An empty
    // issuer is refused by itself, or it would match a shop whose CNPJ is not filled in.
    const QString emitente = SomenteNumeros(Q(nfe.Emit.CNPJCPF));
    const QString loja = SomenteNumeros(SistemaSettings(dm().dbdados).text(QStringLiteral("cnpj")));
    if (emitente.isEmpty() || emitente != loja)
        return QStringLiteral("emitida por outro CNPJ (%1)").arg(emitente);
    // The key is stored in the row and also names the file written by the import.
    if (!ChaveNFCeValida(prot.chNFe))
        return QStringLiteral("chave de acesso inválida");
    return {};
}

} // namespace

// Works on the current `tblnfce` row and replaces its items with those in the file that was sent.
// It returns false, with nothing changed, when there is no row, no file name or no note in the
// file.
bool RemontarItensNFCe()
{
    DataSet& nfce = tblnfce();
    if (!nfce.Active() || nfce.IsEmpty())
        return false;
    const QString arquivo = nfce.FieldByName(QStringLiteral("arquivo_XML_Enviado")).AsString().trimmed();
    if (arquivo.isEmpty())
        return false;
    // Loaded before the delete below, so a missing or unreadable file does not cost the row the
    // items it has.
    const qvfiscal::NotaFiscal* nota = CarregaNota(LeTextoServidor(PastaXMLNFCe(), arquivo).toStdString());
    if (!nota)
        return false;
    const qvfiscal::TNFe& nfe = nota->NFe();
    // The row's own key, which links `nfce1` to `nfce`; the fiscal number is nNF, stored in
    // `nfce_numero`.
    const int numero = nfce.FieldByName(QStringLiteral("numero")).AsInteger();
    const bool regimeNormal = ConfignfSettings(dm().dbdados).integer(QStringLiteral("modalidade")) != 0;

    Database& db = dm().dbdados;
    {
        // Deletion, header update and new items stand or fall together: an error at the third item
        // must not leave the note with two.
        Transaction tx(db);
        db.Exec(QStringLiteral("delete from nfce1 where numero=?"), {numero});
        // The client is searched by the punctuated document: 11 digits as a CPF, 14 as a CNPJ.
        // With another length the search text stays empty and the result is null.
        const QString documento = Q(nfe.Dest.CNPJCPF).trimmed();
        QString formatado;
        if (documento.size() == 11)
            formatado = FormataCPF(documento);
        else if (documento.size() == 14)
            formatado = FormataCNPJ(documento);
        const QVariant cliente = CodigoDoCliente(formatado);
        // When no client is found the row keeps the client code it had, and only the fiscal number
        // is updated.
        if (cliente.isNull())
            db.Exec(QStringLiteral("update nfce set nfce_numero=? where numero=?"), {nfe.Ide.nNF, numero});
        else
            db.Exec(QStringLiteral("update nfce set nfce_numero=?,destinatario_codigo=? where numero=?"),
                    {nfe.Ide.nNF, cliente.toInt(), numero});
        for (int n = 0; n < nfe.Det.Count(); ++n)
            InsereItem(numero, nfe.Det[n], regimeNormal);
        tx.commit();
    }
    // The changes went straight to the database, so the open data sets must be read again to show
    // them.
    nfce.Refresh();
    // The items data set may not exist or may be closed, and it is not opened just for this.
    if (dm().HasTabela(QStringLiteral("tblnfce1"))) {
        DataSet& itens = dm().Tabela(QStringLiteral("tblnfce1"));
        if (itens.Active())
            itens.Refresh();
    }
    return true;
}

// The checks go from cheap to costly: size, content, key, signature, and the authority only when
// the signature check could not decide. A refusal comes back in motivo; a database or file error
// is thrown to the caller.
ImportacaoNFCe ImportarXMLNFCe(const QString& arquivo)
{
    ImportacaoNFCe r;
    if (arquivo.trimmed().isEmpty()) {
        r.motivo = QStringLiteral("arquivo não informado");
        return r;
    }
    QFile f(arquivo);
    // The size first: a file no note could fill is never read into memory.
    if (f.size() > kMaiorArquivoNFCe) {
        r.motivo = QStringLiteral("arquivo grande demais para uma NFC-e (%1 bytes)").arg(f.size());
        return r;
    }
    // A file that cannot be opened gives an empty text and is reported below as having no note.
    const std::string texto = f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    qvfiscal::NotaFiscal* nota = CarregaNota(texto);
    if (!nota) {
        r.motivo = QStringLiteral("nenhuma nota no arquivo");
        return r;
    }
    const qvfiscal::TNFe& nfe = nota->NFe();
    r.motivo = MotivoParaIgnorar(nfe);
    if (!r.motivo.isEmpty())
        return r;
    // A protocol is only this note's when it names the note's own key, and
    // the note only the shop's when the shop signed it.
    if (Q(nfe.infNFe.ID) != QStringLiteral("NFe") + Q(nfe.procNFe.chNFe)) {
        r.motivo = QStringLiteral("a chave do protocolo não é a da nota");
        return r;
    }
    qvfiscal::TQvNFe& componente = dmfiscal().nfe();
    qvfiscal::TAutoriaNFe autoria = qvfiscal::VerificarAutoriaNFe(componente, *nota);
    // Only an undecided check goes to the authority. A refusal stands as it is, without a query.
    if (autoria.situacao == qvfiscal::TSituacaoAutoria::NaoVerificada)
        autoria = ConfirmadaNaSefaz(texto);
    if (!autoria.autentica()) {
        r.motivo = QString::fromStdString(autoria.motivo);
        return r;
    }

    Database& db = dm().dbdados;
    // Opened before the duplicate check, so that the check, the new client, the new products and
    // the note belong to one transaction.
    Transaction tx(db);
    // Number and series together identify a note within the shop: number 120 of series 1 does not
    // block number 120 of series 2.
    if (!db.SelectValue(QStringLiteral("select min(numero) from nfce where nfce_numero=? and serie=?"),
                        {nfe.Ide.nNF, nfe.Ide.serie})
             .isNull()) {
        r.resultado = ImportacaoNFCe::JaExistente;
        r.motivo = QStringLiteral("nota já cadastrada");
        return r;
    }
    const int cliente = ClienteDaNota(nfe.Dest);
    CadastraProdutosDaNota(nfe);

    const QString chave = Q(nfe.procNFe.chNFe);
    // Both names receive the same text, as the file holds only the authorized note: note 120 is
    // written as "nfce_120.xml" and again under its key.
    const QString antes = QStringLiteral("nfce_%1.xml").arg(nfe.Ide.nNF);
    const QString enviado = chave + QStringLiteral(".xml");
    const QDateTime emissao = FromModelDate(nfe.Ide.dEmi);
    const qvfiscal::TDest& d = nfe.Dest;
    const qvfiscal::TEnderDest& e = d.EnderDest;
    const qvfiscal::TICMSTot& t = nfe.Total.ICMSTot;
    // The fixed values say what the checks established: not cancelled and transmitted. No items go
    // to `nfce1` here; RemontarItensNFCe can build them later from the file named in
    // `arquivo_XML_Enviado`.
    db.Exec(QStringLiteral("insert into nfce (nfce_numero,nfce_data_emissao,nfce_hora_emissao,destinatario_codigo,"
                           "destinatario_nome,destinatario_cnpj_cpf,destinatario_ie,destinatario_endereco,"
                           "destinatario_numero,destinatario_complemento,destinatario_bairro,destinatario_ibge_cidade,"
                           "destinatario_cidade,destinatario_uf,destinatario_fone,destinatario_email,total_vl_prod,"
                           "total_vl_desconto,total_vl_arradondamento,total_vl_descontos,total_base_icms,total_vl_icms,"
                           "nfce_cancelada,NFCe_Transmitida,NFCE_protocolo,NFCE_Chave,serie,"
                           "arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,false,true,?,?,?,?,?)"),
            SqlParams{nfe.Ide.nNF, emissao.date(), emissao.time(),
                      cliente,     Q(d.xNome),     Q(d.CNPJCPF),
                      Q(d.IE),     Q(e.xLgr),      Q(e.nro),
                      Q(e.xCpl),   Q(e.xBairro),   QString::number(e.cMun),
                      Q(e.xMun),   Q(e.UF),        Q(e.fone),
                      Q(d.Email),  V(t.vProd),     V(t.vDesc),
                      V(t.vBC),    V(t.vICMS),     Q(nfe.procNFe.nProt),
                      chave,       nfe.Ide.serie,  antes,
                      enviado});
    const QString xml = Q(nota->XMLOriginal());
    // The folder is created here only when the program works on local files.
    if (!LanSettings::doPrograma().clienteServidor)
        QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFCe()));
    // The files are written before the commit: if one fails, the exception leaves before it, and
    // no committed row names a file that was not written.
    for (const QString& nome : {antes, enviado})
        if (!GravaTextoServidor(xml, PastaXMLNFCe(), nome))
            throw qvfiscal::EQvException(
                QStringLiteral("Não foi possível gravar o arquivo %1").arg(nome).toStdString());
    tx.commit();
    r.resultado = ImportacaoNFCe::Importada;
    return r;
}

// Gives one report line for each file, in name order without regard to case, such as "a.xml:
// importada" or "b.xml: nota já cadastrada".
QStringList ImportarPastaXMLNFCe(const QString& pasta, const std::function<void(int numero)>& andamento)
{
    QStringList relatorio;
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    int numero = 0;
    for (const QString& nome : arquivos) {
        // Called before the file is handled, counting from 1, so the screen shows the file in
        // progress. The callback may be empty.
        if (andamento)
            andamento(++numero);
        QString linha = nome + QStringLiteral(": ");
        // Each file has its own try, so an error in one becomes its report line and the rest of
        // the folder is still imported.
        try {
            const ImportacaoNFCe r = ImportarXMLNFCe(dir.filePath(nome));
            if (r.resultado == ImportacaoNFCe::Importada)
                linha += QStringLiteral("importada");
            else
                linha += r.motivo;
        } catch (const std::exception& erro) {
            linha += QStringLiteral("erro: ") + QString::fromUtf8(erro.what());
        }
        relatorio << linha;
    }
    return relatorio;
}

// Copies the file names kept in `nfce3` to the `nfce` rows with the same numero. It returns false
// when `nfce3` is empty and true once the pass has run, even if no row needed a change.
bool TransferirArquivosNFCe3()
{
    Database& db = dm().dbdados;
    if (db.SelectValue(QStringLiteral("select count(*) from nfce3")).toInt() == 0)
        return false;
    // The same column names are used to read `nfce3` and to write `nfce`.
    static const char* const kColunas[] = {"arquivo_XML_Antes_de_Enviar", "arquivo_XML_Enviado",
                                           "arquivo_XML_Cancelamento", "arquivo_XML_Inutilizacao"};
    DataSet& nfce = tblnfce();
    // The loop below moves the current row, so the position is kept and the controls are held
    // still until it is restored.
    const DataSet::Bookmark onde = nfce.GetBookmark();
    nfce.DisableControls();
    {
        Transaction tx(db);
        for (nfce.First(); !nfce.Eof(); nfce.Next()) {
            const int numero = nfce.FieldByName(QStringLiteral("numero")).AsInteger();
            const RowSet antigo = db.Select(QStringLiteral("select * from nfce3 where numero=?"), {numero});
            if (antigo.rows.empty())
                continue;
            for (const char* coluna : kColunas) {
                const QString c = QLatin1String(coluna);
                // A column that `nfce3` does not have gives a negative index and counts as empty.
                const int i = antigo.fieldIndex(c);
                const QString valor = i < 0 ? QString() : antigo.rows.front()[i].toString().trimmed();
                // Only blanks are filled: a name already in `nfce` wins over the old one, so
                // running this again does not overwrite later files.
                if (valor.isEmpty() || !nfce.FieldByName(c).AsString().trimmed().isEmpty())
                    continue;
                // A column name cannot be a bound parameter, so it is put into the text; it comes
                // only from kColunas. The value and the key are bound.
                db.Exec(QStringLiteral("update nfce set %1=? where numero=?").arg(c), {valor, numero});
            }
        }
        tx.commit();
    }
    // Read again before going back to the kept row, since the updates did not pass through the
    // data set.
    nfce.Refresh();
    nfce.GotoBookmark(onde);
    nfce.EnableControls();
    return true;
}
