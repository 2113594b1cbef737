/*
 * Books the NFC-e held as note 0 of the fiscal component by turning it into SQL text and running
 * that text as one journal. GravarNFCe stores the XML first; that result, joined with the note
 * being authorized or in contingency, gives `definitiva`, which decides the flags, the items, the
 * payments and the sale marks. A small column builder writes the inserts and updates, so both
 * kinds share the same value functions. The note's own statement is also kept apart, because it is
 * run alone when the journal fails twice.
 */
#include "nfce/GravacaoNFCe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DisplayNames.h"
#include "core/JournalNames.h"
#include "core/LanFiles.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/SchemaManifest.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SafeText.h"
#include "nfce/EnvioXMLAutorizado.h"
#include "nfce/HoraFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"

#include <QStringList>

using namespace qvfiscal;

namespace {

QString V(const Currency& c) { return ValorParaSQL(c.toDouble()); }
QString V(double d) { return ValorParaSQL(d); }
QString I(qint64 i) { return SqlLiteral::integer(i); }
QString B(bool b) { return SqlLiteral::boolean(b); }

// "column=value" pairs or the two lists of an insert of one table. Texts
// are cut to the column's width, as the old tables cut them: a long payment
// description must not make the server refuse the whole journal.
class Colunas {
public:
    explicit Colunas(const char* tabela) : tabela_(tabela), esquema_(SchemaManifest::table(tabela)) {}
    // `valor` must already be finished SQL, since it goes into the statement as it stands. Name
    // and value are added together, which keeps both lists the same length, and the returned
    // reference lets the calls be chained.
    Colunas& operator()(const char* coluna, const QString& valor)
    {
        nomes_ << QLatin1String(coluna);
        valores_ << valor;
        return *this;
    }
    Colunas& texto(const char* coluna, const QString& valor)
    {
        // The cut is made before quoting, so it can never remove the closing quote. When the
        // schema does not know the table or the column, or gives no length, the text goes in
        // whole.
        const SchemaColumn* c = esquema_ ? esquema_->column(coluna) : nullptr;
        return (*this)(coluna, SqlLiteral::text(c && c->length > 0 ? valor.left(c->length) : valor));
    }
    Colunas& texto(const char* coluna, const std::string& valor)
    {
        return texto(coluna, QString::fromStdString(valor));
    }
    QString insert() const
    {
        // The three texts are put in by one call, in a single pass: a "%2" inside a product
        // description stays as it is instead of being taken for a placeholder. The update below
        // relies on the same.
        return QStringLiteral("insert into %1 (%2) values(%3);")
            .arg(QLatin1String(tabela_), nomes_.join(u','), valores_.join(u','));
    }
    // `onde` is inserted as given, so the caller must pass a finished condition, such as "numero="
    // followed by an integer literal.
    QString update(const QString& onde) const
    {
        QStringList pares;
        for (qsizetype i = 0; i < nomes_.size(); ++i)
            pares << nomes_[i] + u'=' + valores_[i];
        return QStringLiteral("update %1 set %2 where %3;").arg(QLatin1String(tabela_), pares.join(u','), onde);
    }

private:
    const char* tabela_;
    const SchemaTable* esquema_;
    QStringList nomes_, valores_;
};

NotaFiscal& NotaEmitida() { return dmfiscal().nfce().NotasFiscais().Items(0); }

// The protocol number is the only sign of authorization used here; a contingency note without one
// is issued but not authorized.
bool Autorizada(const TNFe& n) { return !n.procNFe.nProt.empty(); }
bool EmContingencia(const TNFe& n) { return n.Ide.tpEmis == teOffLine; }
bool ChaveDeArquivo(const TNFe& n) { return NomeNumericoValido(n.procNFe.chNFe, kTamanhoChave); }

QString ArquivoAntesDeEnviar(const TNFe& n) { return QStringLiteral("nfce_%1.xml").arg(n.Ide.nNF); }
// Empty unless the note has a protocol and its key can serve as a file name. ArquivoXMLDaNFCe then
// falls back to the name used before sending, and the update stores an empty sent-file name.
QString ArquivoEnviado(const TNFe& n)
{
    return Autorizada(n) && ChaveDeArquivo(n) ? QString::fromStdString(n.procNFe.chNFe) + QStringLiteral(".xml")
                                              : QString();
}

// The delivery manifest of the sale on the sales screen: null when none.
QString Romaneio()
{
    const QString texto = HasTerminalState() ? terminal().Numero_de_Romaneio : QString();
    if (texto.isEmpty())
        return QStringLiteral("null");
    // A manifest text that is not a whole number is stored as 0, not null: "12" gives 12, "12A"
    // gives 0.
    bool ok = false;
    const int numero = texto.toInt(&ok);
    return I(ok ? numero : 0);
}

// The values the first store and the later ones share, in the row's order.
void ValoresComuns(Colunas& c, const TNFe& n, int cliente)
{
    const TICMSTot& t = n.Total.ICMSTot;
    // Date and time must both come from the converted value, since the conversion can cross
    // midnight: 23:30 in a zone at -03:00 is 02:30 of the next day on a machine kept in UTC.
    const TDateTime emissao = HoraLocalDoDocumento(dmfiscal().nfce(), std::to_string(n.Ide.cUF), n.Ide.dEmi);
    c("nfce_data_emissao", SqlLiteral::date(emissao))("nfce_hora_emissao", SqlLiteral::time(emissao))(
        "destinatario_codigo", I(cliente))("total_vl_prod", V(t.vProd))("total_vl_desconto", V(t.vDesc));
}

void Totais(Colunas& c, const TNFe& n)
{
    const TICMSTot& t = n.Total.ICMSTot;
    // The PIS and COFINS bases hold the ICMS base, as the books always had.
    c("total_base_icms", V(t.vBC))("total_vl_icms", V(t.vICMS))("total_base_st", V(t.vBCST))("total_vl_st", V(t.vST))(
        "total_vl_seguro", V(t.vSeg))("total_vl_despesas", V(t.vOutro))("total_base_pis", V(t.vBC))(
        "total_vl_pis", V(t.vPIS))("total_base_cofins", V(t.vBC))("total_vl_cofins", V(t.vCOFINS));
}

// The row's state: authorized or in contingency only when the note's file is
// stored (`definitiva`); otherwise the row stays pending, as before a send.
void Situacao(Colunas& c, const TNFe& n, int venda, bool definitiva)
{
    c("NFCe_Transmitida", B(definitiva && Autorizada(n)))(
        "NFCE_Emitida_em_Contingencia", B(definitiva && EmContingencia(n)))("NFCE_Numero_da_Venda", I(venda));
    // Protocol and key are written whatever `definitiva` says, so a row left pending because its
    // file was not stored still shows what the authority answered.
    c.texto("NFCE_protocolo", n.procNFe.nProt).texto("NFCE_chave", n.procNFe.chNFe);
}

// The rounding and discount totals, the manifest and the series are set only by this first store;
// later updates leave them alone. For the manifest this matters, because GravarNFCe clears it from
// the terminal after the insert is built.
QString InsercaoDaNota(const TNFe& n, qint64 numero, int cliente, int venda, bool definitiva)
{
    Colunas c("nfce");
    c("numero", I(numero))("nfce_numero", I(n.Ide.nNF));
    ValoresComuns(c, n, cliente);
    c("total_vl_arradondamento", V(0.0))("total_vl_descontos", V(0.0));
    Totais(c, n);
    c.texto("arquivo_XML_Antes_de_Enviar", ArquivoAntesDeEnviar(n));
    Situacao(c, n, venda, definitiva);
    c("numero_romaneio_manifesto", Romaneio())("serie", I(n.Ide.serie));
    return c.insert();
}

// Used when the row already exists, for instance on the call after a send try. The sent-file name
// is rewritten each time, and is empty unless the note is final.
QString AtualizacaoDaNota(const TNFe& n, qint64 numero, int cliente, int venda, bool definitiva)
{
    Colunas c("nfce");
    ValoresComuns(c, n, cliente);
    Totais(c, n);
    c.texto("arquivo_XML_Antes_de_Enviar", ArquivoAntesDeEnviar(n))
        .texto("arquivo_XML_Enviado", definitiva ? ArquivoEnviado(n) : QString());
    Situacao(c, n, venda, definitiva);
    return c.update(QStringLiteral("numero=") + I(numero));
}

// A zero divisor gives 0, so that an item with no quantity or unit price does not put an infinite
// or undefined number into the SQL.
double Razao(double a, double b) { return b == 0 ? 0 : a / b; }

QString InsercaoDoItem(const TDetCollectionItem& det, qint64 numero, bool simples)
{
    const TProd& p = det.Prod;
    const TImposto& imp = det.Imposto;
    const QString ref = QString::fromStdString(p.cProd);
    Colunas c("nfce1");
    // The product code is looked up with the reference as the note carries it; accents are removed
    // only from the stored copy.
    c("numero", I(numero)).texto("cfop", p.CFOP)("codigo", I(CodigoPelaReferencia(ref)));
    c.texto("ref", RemoveAcentos(ref))
        .texto("descricao", RemoveAcentos(QString::fromStdString(p.xProd)))
        .texto("un", RemoveAcentos(QString::fromStdString(p.uCom)))
        .texto("barra", p.cEAN)
        .texto("cst_csosn", simples ? CSOSNIcmsParaTexto(imp.ICMS.CSOSN) : std::string())
        .texto("ncm", p.NCM)
        .texto("cst_pis", CSTPisParaTexto(imp.PIS.CST))
        .texto("cst_cofins", CSTCofinsParaTexto(imp.COFINS.CST));
    c("qtde", V(p.qCom))("valor_bruto_unitario", V(p.vUnCom))("desconto_percentual",
                                                              V(Razao(p.vDesc.toDouble(), p.vUnCom) * 100))(
        "desconto_valor", V(p.vDesc))("valor_liquido_unitario", V(Razao(p.vProd.toDouble(), p.qCom.toDouble())))(
        "aliquota_icms", V(imp.ICMS.pICMS))("aliquota_pis", V(imp.PIS.pPIS))("aliquota_cofins", V(imp.COFINS.pCOFINS));
    return c.insert();
}

QString InsercaoDoPagamento(const TpagCollectionItem& pag, qint64 numero)
{
    Colunas c("nfce2");
    c("numero", I(numero));
    // The payment type is stored as its description, not its code, without accents and cut to the
    // column's width.
    c.texto("forma", RemoveAcentos(DescricaoTipoPagamentoNFe(static_cast<int>(pag.tPag))));
    c("valor", V(pag.vPag));
    return c.insert();
}

// The journal failed twice: the note's own row is what keeps an issued note
// from being taken for a pending one, so it is written on its own.
void GravarSoANota(const TNFe& n, const QString& linhaDaNota, const QString& jornal, const QString& erro)
{
    QString falhaDaNota;
    // An error here is caught and kept, because the log entries and the operator's message below
    // must still be produced.
    try {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        banco.Exec(linhaDaNota);
        tx.commit();
    } catch (const std::exception& e) {
        falhaDaNota = QString::fromUtf8(e.what());
    }
    // The number is filled in first, then the error and the journal name in one pass, so a percent
    // sign with a digit in the error text is not replaced.
    GravaLogDiario(QStringLiteral("ERRO AO GRAVAR A NFCE NRo.%1 %2 (ARQUIVO %3)").arg(n.Ide.nNF).arg(erro, jornal));
    if (!falhaDaNota.isEmpty())
        GravaLogDiario(QStringLiteral("ERRO AO GRAVAR O REGISTRO DA NFCE NRo.%1 %2").arg(n.Ide.nNF).arg(falhaDaNota));
    QStringList detalhes{erro};
    if (!falhaDaNota.isEmpty())
        detalhes << falhaDaNota;
    detalhes << QStringLiteral("Arquivo: temp\\") + jornal;
    MostraAlerta2(QStringLiteral("A NFCe %1 foi emitida, mas não foi gravada por completo !").arg(n.Ide.nNF),
                  QStringLiteral("Informe o suporte sobre esta mensagem."), detalhes, 0);
}

// The second try repeats the same journal, which is sound because it runs as one transaction and a
// failed try leaves no half of the rows. `erro` ends up with the last failure.
void ExecutarJornal(const TNFe& n, const QString& linhaDaNota, const QString& jornal)
{
    QString erro;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            ExecutaScriptTransacao(jornal);
            return;
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    // For a note not yet issued a log line is enough, since its row would only have said that it
    // is pending.
    if (Autorizada(n) || EmContingencia(n))
        GravarSoANota(n, linhaDaNota, jornal, erro);
    else
        GravaLogDiario(QStringLiteral("ERRO AO GRAVAR A NFCE NRo.%1 %2 (ARQUIVO %3)").arg(n.Ide.nNF).arg(erro, jornal));
}

} // namespace

// These are plain inserts, and nothing here removes earlier rows of `numero`, so they are meant to
// be run once for each note. CRT is read once and decides for all items whether the CSOSN is
// written.
QStringList LinhasItensEPagamentosNFCe(const qvfiscal::TNFe& n, qint64 numero)
{
    QStringList linhas;
    const bool simples = n.Emit.CRT == crtSimplesNacional;
    for (int i = 0; i < n.Det.Count(); ++i)
        linhas << InsercaoDoItem(n.Det[i], numero, simples);
    for (int i = 0; i < n.pag.Count(); ++i)
        linhas << InsercaoDoPagamento(n.pag[i], numero);
    return linhas;
}

QString ArquivoXMLDaNFCe()
{
    const TNFe& n = NotaEmitida().NFe();
    const QString enviado = ArquivoEnviado(n);
    return enviado.isEmpty() ? ArquivoAntesDeEnviar(n) : enviado;
}

bool GravarNFCe(int venda)
{
    NotaFiscal& nota = NotaEmitida();
    const TNFe& n = nota.NFe();
    // The file first: a note is booked as issued only with its file stored.
    const QString arquivo = ArquivoXMLDaNFCe();
    const bool arquivado = GravaTextoServidor(QString::fromStdString(nota.XMLOriginal()), PastaXMLNFCe(), arquivo);
    // An issued note whose file was not stored has `emitida` true and `definitiva` false: it is
    // booked as pending, yet the operator is warned further down.
    const bool emitida = Autorizada(n) || EmContingencia(n);
    const bool definitiva = emitida && arquivado;
    if (!arquivado)
        GravaLogDiario(QStringLiteral("ARQUIVO XML DA NFCE NRo.%1 NÃO GRAVADO: %2\\%3")
                           .arg(n.Ide.nNF)
                           .arg(PastaXMLNFCe(), arquivo));
    const QString jornal = JournalNames::nfce(Clock::now());
    Database& banco = dm().dbdados;

    // A null result means that the number and series have no row yet, and selects insert over
    // update.
    const QVariant achado = banco.SelectValue(QStringLiteral("select numero from nfce where nfce_numero=? and serie=?"),
                                              {n.Ide.nNF, n.Ide.serie});
    // When the sale has no `cupom` row the value is null and the client becomes 0.
    const int cliente = banco.SelectValue(QStringLiteral("select codigo from cupom where numero=?"), {venda}).toInt();
    QString linhaDaNota;
    qint64 numero = 0;
    if (!achado.isNull()) {
        numero = achado.toLongLong();
        linhaDaNota = AtualizacaoDaNota(n, numero, cliente, venda, definitiva);
    } else {
        numero = static_cast<qint64>(ProximoMovimento());
        linhaDaNota = InsercaoDaNota(n, numero, cliente, venda, definitiva);
        // Cleared only after InsercaoDaNota has read it; clearing it earlier would store null.
        // This way the next note does not inherit the manifest.
        if (HasTerminalState())
            terminal().Numero_de_Romaneio.clear();
    }
    // The note's row comes first, ahead of the items and payments that refer to its `numero`.
    QStringList linhas{linhaDaNota};
    if (definitiva)
        linhas << LinhasItensEPagamentosNFCe(n, numero);

    if (definitiva) {
        linhas << QStringLiteral("update cupom set tem_nfce=true,nfce_numero=%1 where numero=%2;")
                      .arg(I(n.Ide.nNF), I(venda));
        linhas << QStringLiteral("update pdv1 set Emitido_NFCe=true where cupom_numero=%1;").arg(I(venda));
    }
    for (const QString& l : linhas)
        GravaLinhaTemp(l, jornal);
    // Database errors of the journal are handled inside, so the result returned below speaks of
    // the file alone: it is true even when the journal failed.
    ExecutarJornal(n, linhaDaNota, jornal);

    if (!arquivado) {
        // The operator hears of it now; an authorized note stays pending
        // until the sweep's query stores it.
        if (emitida) {
            currentSound().tone(1000, 500);
            MostraAlerta2(QStringLiteral("O arquivo XML da NFCe %1 não foi gravado !").arg(n.Ide.nNF),
                          QStringLiteral("A nota fica pendente até ser consultada na SEFAZ."),
                          QStringList{PastaXMLNFCe() + u'\\' + arquivo}, 0);
        }
        return false;
    }
    // The key is checked again because ArquivoEnviado would otherwise be empty and the path would
    // name only the folder. Contingency notes without a protocol are not uploaded.
    if (Autorizada(n) && ChaveDeArquivo(n))
        EnviarXMLAutorizadoAoFabricante(PastaXMLNFCe() + u'\\' + ArquivoEnviado(n));
    return true;
}
