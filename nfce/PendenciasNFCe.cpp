#include "nfce/PendenciasNFCe.h"

#include "nfce/GanchosDaNFCe.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/NetworkProbes.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/uaviso.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/GravacaoNFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/TabelaNFCe.h"
#include "nfce/TelaNFCe.h"
#include "payments/udmfiscal.h"

#include <QRegularExpression>
#include <QSet>

#include <exception>

using namespace qvfiscal;

namespace {

// One send of the loaded note, synchronous; a note the authority does not
// authorize raises.
int EnvioDireto()
{
    TQvNFe& nfce = dmfiscal().nfce();
    nfce.Enviar(nfce.NotasFiscais().Items(0).NFe().Ide.cNF, false, true, false);
    return 0;
}

EnvioNFCeCarregada envioInstalado;

int EnviaNotaCarregada() { return envioInstalado ? envioInstalado() : EnvioDireto(); }

// The authority answered that it already has the note.
bool Duplicidade(TQvNFe& nfce)
{
    TWebServices& ws = nfce.WebServices();
    const int nota = nfce.NotasFiscais().Count() > 0 ? nfce.NotasFiscais().Items(0).NFe().procNFe.cStat : 0;
    return nota == 204 || ws.Enviar().cStat == 204 || ws.Retorno().cStat == 204;
}

// The authority refused the offline note because its number stands under
// another key: a normal note whose answer was lost, kept when the offline
// one replaced it. Authorized, it is the sale's note and the row takes it
// (its file, key and protocol); else the row stays as it was.
bool AdotaNotaNormal(TQvNFe& nfce)
{
    TWebServices& ws = nfce.WebServices();
    if (ws.Enviar().cStat != kDuplicidadeOutraChave)
        return false;
    static const QRegularExpression chaveNoMotivo(QStringLiteral("chNFe:\\s*(\\d{44})"));
    const QRegularExpressionMatch m = chaveNoMotivo.match(QString::fromStdString(ws.Enviar().xMotivo));
    const QString arquivo = m.hasMatch() ? ArquivoDaNotaNormal(m.captured(1).toStdString()) : QString();
    const int nota = TabelaNFCe().FieldByName(QStringLiteral("nfce_numero")).AsInteger();
    if (arquivo.isEmpty() || LeTextoServidor(PastaXMLNFCe(), arquivo).isEmpty()) {
        GravaLogDiario(QStringLiteral("NFCE NRo.%1 RECUSADA: O NUMERO JA TEM OUTRA CHAVE E A NOTA NORMAL NAO FOI "
                                      "GUARDADA %2")
                           .arg(nota)
                           .arg(QString::fromStdString(ws.Enviar().xMotivo)));
        return false;
    }
    const QString contingencia = TabelaNFCe().FieldByName(QStringLiteral("arquivo_XML_Antes_de_Enviar")).AsString();
    AtualizarNFCeAtual({{QStringLiteral("arquivo_XML_Antes_de_Enviar"), arquivo},
                        {QStringLiteral("NFCE_Emitida_em_Contingencia"), false}});
    if (ConsultarNFCe(false, false) == 100) {
        GravaLogDiario(QStringLiteral("NFCE NRo.%1 AUTORIZADA COM A CHAVE NORMAL %2").arg(nota).arg(m.captured(1)));
        return true;
    }
    AtualizarNFCeAtual({{QStringLiteral("arquivo_XML_Antes_de_Enviar"), contingencia},
                        {QStringLiteral("NFCE_Emitida_em_Contingencia"), true}});
    return false;
}

// Places `tblnfce` on the row again (false when the row no longer shows).
bool PosicionaNFCe(int numero) { return TabelaNFCe().Locate(QStringLiteral("numero"), numero); }

// An authorized note that the row had not recorded: kept with its sale's
// marks when the sale stands, else marked to be cancelled (committed
// first, so a cancellation that fails or is never answered leaves the row
// for the next pass) and cancelled with the shop's reason.
void CancelaSemVenda()
{
    if (MarcarVendaDaNFCe()) {
        if (CampoNFCe("NFCE_A_Cancelar"))
            AtualizarNFCeAtual({{QStringLiteral("NFCE_A_Cancelar"), false}});
        return;
    }
    if (!CampoNFCe("NFCE_A_Cancelar"))
        AtualizarNFCeAtual({{QStringLiteral("NFCE_A_Cancelar"), true}});
    CancelarNFCe(ConfignfSettings(dm().dbdados).get(ConfignfField::NFCE_Motivo_Cancelamento), false);
}

} // namespace

bool MarcarVendaDaNFCe()
{
    DataSet& t = TabelaNFCe();
    const int venda = t.FieldByName(QStringLiteral("NFCE_Numero_da_Venda")).AsInteger();
    Database& banco = dm().dbdados;
    if (venda <= 0 || banco.Select(QStringLiteral("select numero from cupom where numero=?"), {venda}).rows.empty())
        return false;
    const int nota = t.FieldByName(QStringLiteral("nfce_numero")).AsInteger();
    const qint64 numero = t.FieldByName(QStringLiteral("numero")).Value().toLongLong();
    // The kept note's items and payments, as the issuing books them: from
    // the note the query loaded (else its authorized file), once.
    QStringList linhas;
    if (banco.SelectValue(QStringLiteral("select count(*) from nfce1 where numero=?"), {numero}).toInt() == 0) {
        TNotasFiscais& notas = dmfiscal().nfce().NotasFiscais();
        const bool carregada = notas.Count() > 0 && notas.Items(0).NFe().Ide.nNF == nota;
        if (carregada || CarregarNotaDaLinha("arquivo_XML_Enviado"))
            linhas = LinhasItensEPagamentosNFCe(notas.Items(0).NFe(), numero);
    }
    Transaction tx(banco);
    banco.Exec(QStringLiteral("update cupom set tem_nfce=?,nfce_numero=? where numero=?"), {true, nota, venda});
    banco.Exec(QStringLiteral("update pdv1 set Emitido_NFCe=? where cupom_numero=?"), {true, venda});
    for (const QString& linha : linhas)
        banco.Exec(linha);
    tx.commit();
    return true;
}

void InstalarEnvioContingenciaNFCe(EnvioNFCeCarregada envio) { envioInstalado = std::move(envio); }

ListaDeGanchos GanchosDasPendenciasNFCe()
{
    return {{QStringLiteral("InstalarEnvioContingenciaNFCe"), bool(envioInstalado)}};
}

bool ReenviarContingenciaNFCe()
{
    if (!TemInternet())
        return false;
    ConfigurarNFCe();
    if (!CarregarNotaDaLinha("arquivo_XML_Antes_de_Enviar"))
        return false;
    TQvNFe& nfce = dmfiscal().nfce();
    try {
        {
            TituloNFCeGuardado titulo;
            titulo.alerta();
            titulo.legenda(QStringLiteral("TRANSMITINDO CONTINGÊNCIA NFCe..."));
            EnviaNotaCarregada();
        }
        const NotaFiscal& nota = nfce.NotasFiscais().Items(0);
        const TProcNFe& prot = nota.NFe().procNFe;
        if ((prot.cStat == 100 || prot.cStat == 150) && !prot.nProt.empty()) {
            const QString arquivo = ArquivoDaChave(prot.chNFe);
            if (!arquivo.isEmpty()
                && GravaTextoServidor(QString::fromStdString(nota.XMLOriginal()), PastaXMLNFCe(), arquivo))
                AtualizarNFCeAtual({{QStringLiteral("NFCe_Transmitida"), true},
                                    {QStringLiteral("NFCE_protocolo"), QString::fromStdString(prot.nProt)},
                                    {QStringLiteral("arquivo_XML_Enviado"), arquivo},
                                    {QStringLiteral("NFCE_Chave"), QString::fromStdString(prot.chNFe)}});
        } else if (Duplicidade(nfce)) {
            ConsultarNFCe(false, false);
        } else {
            AdotaNotaNormal(nfce);
        }
        return true;
    } catch (const std::exception&) {
        if (Duplicidade(nfce))
            ConsultarNFCe(false, false);
        else
            AdotaNotaNormal(nfce);
        if (Tfrmaviso* aviso = Tfrmaviso::instancia())
            aviso->close();
        return false;
    }
}

void ResolverPendenciaNFCe(bool exibir)
{
    const int numero = NumeroNFCeAtual();
    if (NFCeACancelar()) {
        // Its cancellation failed or was never answered: asked for again
        // (the sale may stand by now), then the authority's view.
        CancelaSemVenda();
        if (PosicionaNFCe(numero))
            ConsultarNFCe(exibir, false);
        return;
    }
    if (!NFCePendente())
        return;
    if (CampoNFCe("NFCE_Emitida_em_Contingencia")) {
        ReenviarContingenciaNFCe();
    } else {
        const bool assinada =
            !TabelaNFCe().FieldByName(QStringLiteral("arquivo_XML_Antes_de_Enviar")).AsString().trimmed().isEmpty();
        const int cStat = ConsultarNFCe(exibir, false);
        if (CampoNFCe("NFCe_Transmitida")) {
            if (!CampoNFCe("nfce_cancelada"))
                CancelaSemVenda();
        } else if (cStat == 217 || !assinada) {
            // Only a number the authority does not know (or that never had a
            // signed note) is voided: after any other answer the note may
            // still be authorized, and the next pass asks again.
            InutilizarNumeroPendenteNFCe(TabelaNFCe().FieldByName(QStringLiteral("nfce_numero")).AsInteger());
        }
    }
    if (!PosicionaNFCe(numero))
        return;
    const bool transmitida = CampoNFCe("NFCe_Transmitida");
    ConsultarNFCe(exibir, false);
    // A first query that failed leaves the authorization to this one; no
    // later pass looks at a transmitted row again, so the note of a sale
    // that does not stand is cancelled here.
    if (!transmitida && CampoNFCe("NFCe_Transmitida") && !CampoNFCe("nfce_cancelada")
        && !CampoNFCe("NFCE_Emitida_em_Contingencia"))
        CancelaSemVenda();
}

void ResolverPendenciasNFCe()
{
    Tdm& d = dm();
    DataSet& t = TabelaNFCe();
    // The table is left closed and unfiltered however the pass ends.
    struct Fim {
        DataSet& t;
        ~Fim()
        {
            t.Close();
            t.SetFilter(QString());
            t.SetFiltered(false);
        }
    } fim{t};
    // The numbering's gaps are looked for among the notes of the last days,
    // from the lowest number they hold now: an old note voided meanwhile
    // comes back as a row of today, and must not widen the pass to the
    // numbers below it.
    const QDate hoje = Clock::today();
    const QDate inicio = hoje.addDays(-4);
    const QVariant menor = d.dbdados.SelectValue(
        QStringLiteral("select min(nfce_numero) from nfce where nfce_data_emissao>=? and nfce_data_emissao<=?"),
        {inicio, hoje});
    // Every pending row, whatever its age, oldest first: a note left
    // untransmitted for days is the one that most needs settling. Each is
    // shown alone while it is resolved, so the table never reads the shop's
    // whole history.
    const RowSet pendentes = d.dbdados.Select(
        QStringLiteral("select numero from nfce where coalesce(NFCe_Transmitida,false)=false and "
                       "coalesce(nfce_cancelada,false)=false and coalesce(NFCE_Numero_Inutilizado,false)=false and "
                       "coalesce(NFCE_Com_Erro,false)=false order by (nfce_data_emissao is not null),"
                       "nfce_data_emissao,nfce_hora_emissao,nfce_numero,numero"));
    // A row resolved here is not asked for again by the pass over the last
    // days below: a cancellation that just failed waits for the next sweep.
    QSet<int> resolvidas;
    for (const Row& linha : pendentes.rows) {
        t.Close();
        t.SetFilter(QStringLiteral("numero=?"), {linha.value(0)});
        t.SetFiltered(true);
        t.Open();
        d.Tabela(QStringLiteral("tblnfce1")).Open();
        d.Tabela(QStringLiteral("tblnfce2")).Open();
        if (t.IsEmpty() || !NFCePendente() || !NFCeAntiga(EmissaoNFCeAtual()))
            continue;
        resolvidas.insert(NumeroNFCeAtual());
        ResolverPendenciaNFCe(false);
    }
    t.Close();
    if (menor.isNull())
        return;
    t.SetFilter(QStringLiteral("nfce_data_emissao>=? and nfce_data_emissao<=? and nfce_numero>=?"),
                {inicio, hoje, menor});
    t.SetFiltered(true);
    t.Open();
    d.Tabela(QStringLiteral("tblnfce1")).Open();
    d.Tabela(QStringLiteral("tblnfce2")).Open();
    // The notes of the last days whose sales were undone, left to the sweep,
    // are cancelled (the pending ones were resolved above).
    const QString motivo = ConfignfSettings(dm().dbdados).get(ConfignfField::NFCE_Motivo_Cancelamento);
    for (t.First(); !t.Eof(); t.Next()) {
        if (!NFCeDeVendaDesfeita() && !NFCeACancelar())
            continue;
        const int numero = NumeroNFCeAtual();
        if (resolvidas.contains(numero))
            continue;
        // A note found authorized without its sale asks again whether the
        // sale stands before it is cancelled.
        if (NFCeACancelar())
            CancelaSemVenda();
        else
            CancelarNFCe(motivo, false);
        if (!PosicionaNFCe(numero))
            break;
    }
    InutilizarVacanciasNFCe();
}

bool NFCeDeVendaDesfeita()
{
    if (!CampoNFCe("NFCe_Nota_Para_Estornar") || !CampoNFCe("NFCe_Transmitida") || CampoNFCe("nfce_cancelada")
        || CampoNFCe("NFCE_Numero_Inutilizado") || CampoNFCe("NFCE_Cancelamento_Recusado"))
        return false;
    // A note without a sale (one read from a file) is never the sweep's to
    // cancel; the mark alone is also written by queries.
    const int venda = TabelaNFCe().FieldByName(QStringLiteral("NFCE_Numero_da_Venda")).AsInteger();
    if (venda <= 0)
        return false;
    const RowSet v = dm().dbdados.Select(QStringLiteral("select venda_estornada from cupom where numero=?"), {venda});
    return v.rows.empty() || v.rows.front().value(0).toBool();
}

bool CancelarNFCeDaVendaDesfeita(int venda, int nfce_numero)
{
    DataSet& t = TabelaNFCe();
    struct Fim {
        DataSet& t;
        ~Fim()
        {
            t.Close();
            t.SetFilter(QString());
            t.SetFiltered(false);
        }
    } fim{t};
    t.Close();
    t.SetFilter(QStringLiteral("nfce_numero=? and NFCE_Numero_da_Venda=?"), {nfce_numero, venda});
    t.SetFiltered(true);
    t.Open();
    if (t.IsEmpty() || !NFCeDeVendaDesfeita())
        return false;
    return CancelarNFCe(ConfignfSettings(dm().dbdados).get(ConfignfField::NFCE_Motivo_Cancelamento), true);
}

void ExaminarUltimaNFCe()
{
    DataSet& t = TabelaNFCe();
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.SetIndexFieldNames(QStringLiteral("nfce_numero"));
    t.Open();
    t.Last();
    if (t.IsEmpty() || !NFCeAntiga(EmissaoNFCeAtual()))
        return;
    if (CampoNFCe("NFCE_Emitida_em_Contingencia") && !CampoNFCe("NFCe_Transmitida")
        && !CampoNFCe("NFCE_Numero_Inutilizado"))
        ReenviarContingenciaNFCe();
    if (CampoNFCe("NFCe_Transmitida") || CampoNFCe("NFCE_Emitida_em_Contingencia")
        || CampoNFCe("NFCE_Numero_Inutilizado") || CampoNFCe("nfce_cancelada"))
        return;
    ConsultarNFCe(false, false);
    if (!CampoNFCe("NFCe_Transmitida") || CampoNFCe("nfce_cancelada"))
        return;
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Validar_NFCe_ao_Consultar))
        MarcarVendaDaNFCe();
    else
        CancelaSemVenda();
}
