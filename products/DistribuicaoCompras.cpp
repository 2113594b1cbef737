/*
 * Fills the dfe table from the tax service's distribution answers and takes one note at a time
 * from summary to purchase. ConsultarDistribuicaoDFe adds the rows, ConfirmarOperacao or
 * DesconhecerOperacao sends the recipient's event, BaixarXMLPorChave fetches the XML, and
 * CarregarCompraDFe chains confirmation, download and import. Progress is kept in the row's flags,
 * and those for an event or a download are written only after the service has given the expected
 * answer. The NF-e component is shared, so each operation sets it up and empties its lists before
 * sending, and reads the answer before the next request.
 */
#include "products/DistribuicaoCompras.h"

#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/DocumentChecks.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "products/ImportacaoCompra.h"

#include <QDir>
#include <QFile>

// The distribution answer has a member named `emit`, which Qt defines away
// as its signal keyword; nothing here emits a signal.
#undef emit
#include "fiscal/services/DistribuicaoDFe.h"
#include "core/Utf8.h"
#include "core/ShopDatabase.h"

namespace {

using namespace qvfiscal;

QString QTexto(const std::string& s) { return QString::fromStdString(s); }

using bancoloja::banco;

// A zero time becomes a null of date-time type, so the column stays empty instead of holding the
// date model's day zero.
QVariant momento(TDateTime t)
{
    return t == 0 ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(FromModelDate(t));
}

struct Loja {
    int cUF = 0;
    std::string cnpj; // figures only
};

Loja loja()
{
    const SistemaSettings sistema(banco());
    return {UFParaCodigo(sistema.get(SistemaField::uf).toStdString()),
            SomenteNumeros(sistema.get(SistemaField::cnpj)).toStdString()};
}

// The NF-e component set up from the fiscal settings for production, its
// notes and events emptied.
TQvNFe& componenteEmProducao()
{
    // The settings are loaded first and then overridden; the other way round, ConfigurarNFe could
    // put back the settings' own environment. The lists are emptied because the component is
    // shared and enviaManifestacao reads event 0 as the one it has just added.
    ConfigurarNFe();
    TQvNFe& nfe = dmfiscal().nfe();
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    nfe.Configuracoes().WebServices().Ambiente = taProducao;
    nfe.Configuracoes().WebServices().Visualizar = false;
    return nfe;
}

struct LinhaDFe {
    bool existe = false;
    std::string chNFe;
    std::int64_t nsu = 0;
    bool manifestada = false, baixada = false, rejeitada = false;
};

// A missing row gives existe false, which the operations test before they send anything. An NSU
// that does not read as a number becomes 0.
LinhaDFe linha(int numero)
{
    const RowSet r = banco().Select(
        QStringLiteral("select chNFe,NSU,manifestada,baixada,rejeitada from dfe where numero=?"), {numero});
    LinhaDFe l;
    if (r.rows.empty())
        return l;
    const Row& v = r.rows.front();
    l.existe = true;
    l.chNFe = v.value(0).toString().trimmed().toStdString();
    l.nsu = v.value(1).toString().trimmed().toLongLong();
    l.manifestada = v.value(2).toBool();
    l.baixada = v.value(3).toBool();
    l.rejeitada = v.value(4).toBool();
    return l;
}

// One recipient's event of the row's note, sent with the row's NSU as the
// batch number; its status and reason.
TRetorno_SEFAZ enviaManifestacao(TQvNFe& nfe, const LinhaDFe& l, TQvTipoEvento tipo)
{
    TInfEvento& ev = nfe.EventoNFe().Evento.New().InfEvento;
    ev.nSeqEvento = 1;
    ev.SetcOrgao(91); // the national environment
    ev.chNFe = l.chNFe;
    ev.CNPJ = loja().cnpj;
    ev.tpEvento = tipo;
    nfe.EnviarEvento(l.nsu);
    const TRetInfEvento& r = nfe.EventoNFe().Evento[0].RetInfEvento;
    return {r.cStat, QTexto(r.xMotivo), QString()};
}

// The column list goes into the SQL as text, so only fixed assignments written in the code belong
// here. Each call commits on its own, which keeps the flag even if a later step fails.
void marca(int numero, const char* colunas)
{
    Transaction tx(banco());
    banco().Exec(QStringLiteral("update dfe set %1 where numero=?").arg(QLatin1String(colunas)), {numero});
    tx.commit();
}

bool confirmada(int cStat) { return cStat == 135 || cStat == 573; }

} // namespace

DataSet& tbldfe()
{
    DataSet& t = dm().Tabela(QStringLiteral("tbldfe"), banco(), QStringLiteral("dfe"));
    if (!t.property("qv_exibicao").toBool()) {
        LigaExibicao(t, QStringLiteral("dfe"));
        t.setProperty("qv_exibicao", true);
    }
    return t;
}

void FiltrarDFe(DataSet& dfe, const QDate& d1, const QDate& d2, SituacaoDFe situacao)
{
    // The whole last day: a note issued on it at noon is in the period.
    QString filtro = QStringLiteral("dhemi>=? and dhemi<?");
    // The situations overlap: a rejected note not yet downloaded shows under both Pendentes and
    // Rejeitadas.
    switch (situacao) {
    case SituacaoDFe::Pendentes: filtro += QStringLiteral(" and baixada<>true"); break;
    case SituacaoDFe::Baixadas: filtro += QStringLiteral(" and baixada=true"); break;
    case SituacaoDFe::Rejeitadas: filtro += QStringLiteral(" and rejeitada=true"); break;
    case SituacaoDFe::Todas: break;
    }
    filtro += QStringLiteral(" and arquivada<>true");
    // With d1 and d2 both 10 March the bounds are 10 March 00:00 and 11 March 00:00, the second
    // excluded. Their order must follow the two placeholders. Closing and opening afterwards runs
    // the list again under the new filter and index.
    dfe.SetFilter(filtro, {QDateTime(d1, QTime(0, 0)), QDateTime(d2.addDays(1), QTime(0, 0))});
    dfe.SetFiltered(true);
    dfe.SetIndexName(QStringLiteral("emissao"));
    dfe.Close();
    dfe.Open();
}

ConsultaDFe ConsultarDistribuicaoDFe()
{
    TQvNFe& nfe = componenteEmProducao();
    const Loja l = loja();
    const QString ultimo = SistemaSettings(banco()).get(SistemaField::dfe_Ultimo_NSU).trimmed();
    nfe.DistribuicaoDFe(l.cUF, l.cnpj, ultimo.toStdString(), "", "");
    TRetDistDFeInt& r = nfe.WebServices().DistribuicaoDFe().retDistDFeInt();
    ConsultaDFe c{r.cStat, QTexto(r.xMotivo), 0};
    if (r.cStat != 137 && r.cStat != 138)
        return c;
    Database& db = banco();
    Transaction tx(db);
    // The new starting point and the rows share a transaction. If the stored value is 100 and the
    // answer ends at 150, keeping 150 without its rows would make the next request start past
    // them.
    db.Exec(QStringLiteral("update sistema set dfe_Ultimo_NSU=?"), {QTexto(r.ultNSU)});
    for (int i = 0; i < r.docZip.Count(); ++i) {
        const TdocZipCollectionItem& d = r.docZip[i];
        const TresDFe& s = d.resDFe;
        // Only summaries of notes issued to the shop that were authorized.
        // Every flag is written, so the row's situation reads as it is.
        if (d.schema != schresNFe || s.tpNF != tnSaida || s.nProt.empty() || s.chDFe.empty())
            continue;
        // The affected count is 1 for a new row and 0 for one already listed, so novas counts real
        // additions. Doing nothing on a conflict also keeps the flags of a known note, including
        // one that was ignored.
        c.novas += db.Exec(QStringLiteral("insert into dfe (dhResp,ultNSU,maxNSU,NSU,chNFe,CNPJ,xNome,IE,dhEmi,vNF,"
                                          "dhRecbto,nProt,manifestada,baixada,marcada,rejeitada,arquivada) values "
                                          "(?,?,?,?,?,?,?,?,?,?,?,?,false,false,false,false,false) on conflict do "
                                          "nothing"),
                           {momento(r.dhResp), QTexto(r.ultNSU), QTexto(r.maxNSU), QTexto(d.NSU), QTexto(s.chDFe),
                            QTexto(s.CNPJCPF), CabeNaColuna("dfe", "xNome", QTexto(s.xNome)), QTexto(s.IE),
                            momento(s.dhEmi), s.vNF.toDouble(), momento(s.dhRecbto), QTexto(s.nProt)});
    }
    tx.commit();
    return c;
}

TRetorno_SEFAZ ConfirmarOperacao(int numero)
{
    const LinhaDFe l = linha(numero);
    if (!l.existe)
        return {};
    TQvNFe& nfe = componenteEmProducao();
    nfe.Configuracoes().WebServices().SetUF(SistemaSettings(banco()).get(SistemaField::uf).toStdString());
    const TRetorno_SEFAZ r = enviaManifestacao(nfe, l, teManifDestConfirmacao);
    if (confirmada(r.cStat))
        marca(numero, "manifestada=true,rejeitada=false");
    return r;
}

TRetorno_SEFAZ DesconhecerOperacao(int numero)
{
    const LinhaDFe l = linha(numero);
    if (!l.existe)
        return {};
    // The fiscal settings' certificate, CSC, state and environment, then
    // what this event asks for on its own.
    ConfigurarNFe();
    TQvNFe& nfe = dmfiscal().nfe();
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    TConfiguracoesNFe& cfg = nfe.Configuracoes();
    const std::string dfe = ProgramFolder::file(QStringLiteral("dfe")).toStdString();
    QDir().mkpath(QString::fromStdString(dfe));
    cfg.Geral().FormaEmissao = teNormal;
    cfg.Geral().VersaoDF = ve310;
    cfg.Geral().SetModeloDF(moNFe);
    cfg.Arquivos().PathEvento = cfg.Arquivos().PathNFe = cfg.Arquivos().PathInu = dfe;
    cfg.Arquivos().DownloadDFe.PathDownload = dfe;
    cfg.WebServices().Visualizar = false;
    const TRetorno_SEFAZ r = enviaManifestacao(nfe, l, teManifDestDesconhecimento);
    if (r.cStat == 135)
        marca(numero, "manifestada=true,rejeitada=true");
    return r;
}

TRetorno_SEFAZ BaixarXMLPorChave(int numero)
{
    const LinhaDFe l = linha(numero);
    if (!l.existe)
        return {};
    TQvNFe& nfe = componenteEmProducao();
    const Loja loja_ = loja();
    TRetDistDFeInt* r = nullptr;
    // The loop stops at the first answer with a document. The pointer leads into the component, so
    // it shows the last answer received, and it is set because the loop runs at least once.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        nfe.DistribuicaoDFePorChaveNFe(loja_.cUF, loja_.cnpj, l.chNFe);
        r = &nfe.WebServices().DistribuicaoDFe().retDistDFeInt();
        if (r->docZip.Count() > 0)
            break;
    }
    if (r->docZip.Count() == 0)
        return {r->cStat, QTexto(r->xMotivo), QTexto(r->XmlRetorno)};
    const TdocZipCollectionItem& d = r->docZip[0];
    // A document without a protocol number is not taken as authorized: the row is not marked and
    // the caller gets a default answer instead of 140.
    if (d.resDFe.nProt.empty())
        return {};
    // The row counts as downloaded before any import is tried. If the import is then refused, a
    // silent run skips the row from then on, while a manual one asks whether to download it again.
    marca(numero, "baixada=true");
    return {140, QString(), QTexto(d.XML)};
}

bool CarregarCompraDFe(int numero, bool silencioso, const std::function<void(const QString&, bool)>& titulo)
{
    // The callback may be left out, and calling an empty std::function throws.
    const auto mostra = [&](const QString& t, bool vermelho) {
        if (titulo)
            titulo(t, vermelho);
    };
    const auto falha = [&](const TRetorno_SEFAZ& r) {
        if (silencioso)
            return;
        currentSound().beep();
        MostraAlerta2(S("Não foi possível baixar o XML do site do SEFAZ !"),
                      QString::number(r.cStat) + u' ' + r.xMotivo, std::nullopt, 0);
    };
    const LinhaDFe l = linha(numero);
    if (!l.existe || (silencioso && (l.rejeitada || l.baixada)))
        return false;
    mostra(S("Manifestando o documento."), true);
    bool importada = false;
    // A row already manifested sends no second event; the made-up 135 lets it pass the test below.
    const TRetorno_SEFAZ manifesto =
        l.manifestada ? TRetorno_SEFAZ{135, QString(), QString()} : ConfirmarOperacao(numero);
    // The row is read again because l predates the confirmation, which clears rejeitada. A row
    // declared unknown has both manifestada and rejeitada set, so it skips the confirmation and
    // stops here.
    if (linha(numero).rejeitada) {
        if (!silencioso) {
            currentSound().beep();
            MostraAlerta(S("A nota selecionada foi rejeitada na base do SEFAZ !"), 0);
        }
    } else if (!confirmada(manifesto.cStat)) {
        falha(manifesto);
    } else {
        bool baixar = true;
        if (l.baixada && !silencioso) {
            currentSound().beep();
            baixar = MostraAlerta(S("O XML desta NFe já foi baixado. Baixar novamente ?!"), 1);
        }
        if (baixar) {
            mostra(S("Baixando o XML da NFe. Aguarde !!!"), true);
            const TRetorno_SEFAZ xml = BaixarXMLPorChave(numero);
            if (xml.cStat == 140) {
                const QString arquivo = ProgramFolder::file(QStringLiteral("temp/compra_nf.xml"));
                QDir().mkpath(ProgramFolder::file(QStringLiteral("temp")));
                QFile f(arquivo);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    f.write(xml.XML.toUtf8());
                    f.close();
                    // An import that throws must not leave the temporary file or the working title
                    // behind, so both are dealt with before the exception goes on to the caller.
                    try {
                        const ImportacaoCompra r = ImportarCompraNFe(arquivo, silencioso);
                        importada = r.resultado == ResultadoImportacao::Importada;
                        if (r.resultado == ResultadoImportacao::Recusada && !silencioso) {
                            currentSound().beep();
                            MostraAlerta2(S("A NF-e baixada não foi importada !"), r.motivo, std::nullopt, 0);
                        }
                    } catch (...) {
                        QFile::remove(arquivo);
                        mostra(QString(), false);
                        throw;
                    }
                    QFile::remove(arquivo);
                }
            } else {
                falha(xml);
            }
        }
    }
    mostra(QString(), false);
    return importada;
}

bool IgnorarDFe(int numero)
{
    Transaction tx(banco());
    // The row is flagged, not deleted: without it, ConsultarDistribuicaoDFe would insert the note
    // anew if the service listed it again.
    const bool feito = banco().Exec(QStringLiteral("update dfe set arquivada=true where numero=?"), {numero}) == 1;
    tx.commit();
    return feito;
}
