/*
 * Collects a period's XML files in work folders, zips each folder, adds the PDF list and then
 * saves or mails the result. Exportar drives everything in a fixed order: the copy methods fill
 * the folders that the zip step reads, and the attachments it gathers serve both the saved copies
 * and the mail. Names that could not be copied pile up in `ignorados_` and are reported at the end
 * rather than stopping the run, while failures to create folders or write copies raise.
 */
#include "nfce/ExportacaoContabilidade.h"

#include "core/Backup.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/EInOutError.h"
#include "core/EnviaEmail.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "nfce/uqrlistanfce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace {

const QString kXmlNFCe = QStringLiteral("\\xml\\nfce");
const QString kXmlNFe = QStringLiteral("\\xml\\nfe");
const QString kXmlCompras = QStringLiteral("\\xml\\compras");

// The export holds the shop's notes: its folders and files are the owner's
// only, as the rest of the shop's data.
void criaPasta(const QString& pasta)
{
    if (!PrivateFiles::makeFolder(pasta))
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
}

QString texto(const Row& r, int coluna) { return r.at(coluna).toString().trimmed(); }

// The smallest and the largest of a column over a period, as bound values;
// none when the period has no row.
std::optional<QPair<QVariant, QVariant>> faixa(const QString& sql, const QDate& inicio, const QDate& fim)
{
    // An aggregate over no rows still returns one row, holding nulls, so the null test is what
    // detects an empty period.
    const RowSet r = dm().dbdados.Select(sql, {inicio, fim});
    if (r.rows.empty() || r.rows.front().at(0).isNull())
        return std::nullopt;
    return qMakePair(r.rows.front().at(0), r.rows.front().at(1));
}

// The folder the results are copied into: CONTAB_Pasta_Arquivos (a relative
// one belongs to the program folder), else arquivos_contab, then contab_YYYY-MM.
QString pastaDasCopias(const QDate& inicio)
{
    // Backslashes become slashes before the path is tested and joined. A setting of "contas" with
    // a start in March 2024 ends as "contas/contab_2024-03" under the program folder.
    QString base = PathSettings(dm().dblocal).get(PathField::CONTAB_Pasta_Arquivos).trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (base.isEmpty())
        base = ProgramFolder::file(QStringLiteral("arquivos_contab"));
    else if (!QDir::isAbsolutePath(base))
        base = ProgramFolder::file(base);
    return QDir::cleanPath(base) + QStringLiteral("/contab_") + inicio.toString(QStringLiteral("yyyy-MM"));
}

// Zips the *.xml files of a work folder into the volumes of `nome`. Volumes
// of that name left by an earlier run go first, so that none of them is
// taken for this run's.
QStringList volumes(const QString& pasta, const QString& nome)
{
    ApagaArquivosMascara(pasta, nome + QStringLiteral("_*.zip"));
    QStringList arquivos;
    for (const QString& a : ListaArquivos(pasta + QStringLiteral("/*.xml")))
        arquivos << pasta + u'/' + a;
    return CompactaEmVolumes(pasta, nome, arquivos);
}

} // namespace

QPair<QDate, QDate> PeriodoDoMes(int ano, int mes)
{
    // For 2024 and 2 this gives 1 to 29 February 2024; both ends belong to the period, as the
    // queries compare with >= and <=.
    return {QDate(ano, mes, 1), QDate(ano, mes, DiasDoMes(ano, mes))};
}

bool NomeDeArquivoSimples(const QString& nome)
{
    if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        return false;
    // Control characters are refused along with the separators. Dots inside a name are fine:
    // "a..b.xml" passes, since only the whole names "." and ".." are turned away.
    for (const QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}

void ExportacaoContabilidade::passo(const QString& texto)
{
    // Calling an empty std::function would throw, so an export without a listener simply runs
    // silently.
    if (aoPasso)
        aoPasso(texto);
}

void ExportacaoContabilidade::copia(const QString& origem, const QString& arquivo, const QString& destino,
                                    const QString& nomeDestino)
{
    // The name comes from a database row and is joined to both the source and the target folder; a
    // folder part in it could lead outside either one.
    if (!NomeDeArquivoSimples(arquivo)) {
        ignorados_ << arquivo;
        return;
    }
    // A missing file and an empty one look the same here: both come back as empty text and are
    // listed as ignored, and the export goes on.
    const QString conteudo = LeTextoServidor(PastaDados() + origem, arquivo);
    if (conteudo.isEmpty()) {
        ignorados_ << arquivo;
        return;
    }
    const QString alvo = destino + u'/' + (nomeDestino.isEmpty() ? arquivo : nomeDestino);
    QFile f(alvo);
    const QByteArray bytes = conteudo.toUtf8();
    // A short write counts as a failure too. Unlike an unreadable source, it stops the export,
    // because a truncated XML would otherwise end up in the zip.
    if (!PrivateFiles::open(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw EInOutError::writing(alvo, f.errorString());
}

void ExportacaoContabilidade::copiaNFCe(const QString& vendas)
{
    QString sql = QStringLiteral("select arquivo_XML_Enviado,arquivo_XML_Cancelamento from nfce where "
                                 "nfce_data_emissao>=? and nfce_data_emissao<=?");
    // With cancellations included there is no status condition at all, so each row of the period
    // with a file name counts. Without them only notes transmitted, not cancelled and not voided
    // remain.
    if (!incluirCancelamentos)
        sql += QStringLiteral(" and nfce_cancelada<>true and NFCe_Transmitida=true and NFCE_Numero_Inutilizado<>true");
    const RowSet notas = dm().dbdados.Select(sql + QStringLiteral(" order by nfce_numero"), {inicio, fim});
    // Column 0 is the sent XML and column 1 the cancellation; each is copied on its own, so a row
    // may give two files, one or none.
    for (const Row& r : notas.rows)
        for (int c : {0, 1})
            if (!texto(r, c).isEmpty())
                copia(kXmlNFCe, texto(r, c), vendas);
    if (!incluirInutilizacoes)
        return;
    // The voided numbers between the lowest and the highest number of the
    // period, whatever the date of their rows.
    const auto numeros = faixa(QStringLiteral("select min(nfce_numero),max(nfce_numero) from nfce where "
                                              "nfce_data_emissao>=? and nfce_data_emissao<=?"),
                               inicio, fim);
    if (!numeros)
        return;
    // With notes 100 to 180 in the period, a voided 150 is taken and a voided 181 is not.
    const RowSet inutilizadas =
        dm().dbdados.Select(QStringLiteral("select arquivo_XML_Inutilizacao from nfce where nfce_numero>=? and "
                                           "nfce_numero<=? and NFCE_Numero_Inutilizado=true order by nfce_numero"),
                            {numeros->first, numeros->second});
    for (const Row& r : inutilizadas.rows)
        if (!texto(r, 0).isEmpty())
            copia(kXmlNFCe, texto(r, 0), vendas);
}

void ExportacaoContabilidade::copiaNFe(const QString& pastaNFe, const QString& temp)
{
    QString sql = QStringLiteral("select cNF,Arquivo_XML_Enviado,Arquivo_XML_Cancelamento from nfe where dEmi>=? and "
                                 "dEmi<=?");
    if (!incluirCancelamentos)
        sql += QStringLiteral(" and cancelada<>true and enviada=true and inutilizada<>true");
    const RowSet notas = dm().dbdados.Select(sql + QStringLiteral(" order by nNF"), {inicio, fim});
    for (const Row& r : notas.rows) {
        // Without a sent XML the whole row is passed over, its cancellation included, which
        // differs from the NFC-e above.
        if (texto(r, 1).isEmpty())
            continue;
        // The copy is renamed after cNF: a row with cNF 123 becomes "NFe-123.xml" whatever its
        // stored name.
        copia(kXmlNFe, texto(r, 1), pastaNFe, QStringLiteral("NFe-") + texto(r, 0) + QStringLiteral(".xml"));
        if (!texto(r, 2).isEmpty())
            copia(kXmlNFe, texto(r, 2), temp);
    }
    if (!incluirInutilizacoes)
        return;
    const auto numeros =
        faixa(QStringLiteral("select min(nNF),max(nNF) from nfe where dEmi>=? and dEmi<=?"), inicio, fim);
    if (!numeros)
        return;
    const RowSet inutilizadas = dm().dbdados.Select(
        QStringLiteral("select Arquivo_XML_Inutilizacao from nfe where nNF>=? and nNF<=? and inutilizada=true "
                       "order by nNF"),
        {numeros->first, numeros->second});
    for (const Row& r : inutilizadas.rows)
        if (!texto(r, 0).isEmpty())
            copia(kXmlNFe, texto(r, 0), temp);
}

void ExportacaoContabilidade::copiaCompras(const QString& compras)
{
    // Purchases are chosen by issue date alone; neither of the two include options affects them.
    const RowSet linhas = dm().dbdados.Select(
        QStringLiteral("select Arquivo_XML from compra where emissao>=? and emissao<=? order by numero"),
        {inicio, fim});
    for (const Row& r : linhas.rows)
        if (!texto(r, 0).isEmpty())
            copia(kXmlCompras, texto(r, 0), compras);
}

QString ExportacaoContabilidade::sufixo() const
{
    // Only the start date names the month, so a period from 15 March to 10 April 2024 is still
    // marked "2024-03". The CNPJ is reduced to its digits, keeping its punctuation out of the file
    // names.
    return inicio.toString(QStringLiteral("yyyy-MM")) + u'_'
           + SomenteNumeros(SistemaSettings(dm().dbdados).get(SistemaField::cnpj));
}

ResultadoExportacao ExportacaoContabilidade::Exportar(bool salvar, bool enviar)
{
    // The object can be run again, so the list must not carry names over from the previous run.
    ignorados_.clear();
    ResultadoExportacao r;
    const QString base = ProgramFolder::file(QStringLiteral("xml_temp"));
    const QString vendas = base + QStringLiteral("/vendas");
    const QString nfe = base + QStringLiteral("/NFe");
    const QString compras = base + QStringLiteral("/compras");
    const QString temp = ProgramFolder::file(QStringLiteral("temp"));
    for (const QString& p : {base, vendas, nfe, compras, temp})
        criaPasta(p);
    // The zip step takes whatever *.xml it finds in these folders; files left from another period
    // would be packed with this one's.
    for (const QString& p : {vendas, nfe, compras})
        ApagaArquivosMascara(p, QStringLiteral("*.xml"));

    passo(kPassoCFOP);
    // Kept in the member because the PDF, made after the zips, needs it.
    qrrelcont = ConsultaResumoCFOP(inicio, fim, true);

    passo(kPassoVendas);
    copiaNFCe(vendas);
    copiaNFe(nfe, temp);

    passo(kPassoCompras);
    copiaCompras(compras);

    passo(kPassoZip);
    // These must follow the copies, since each call lists its folder as it stands now. Their order
    // is also the order of the attachments.
    r.anexos << volumes(vendas, QStringLiteral("XML_NFCe_") + sufixo());
    r.anexos << volumes(nfe, QStringLiteral("XML_NFe_") + sufixo());
    r.anexos << volumes(compras, QStringLiteral("XML_Compras_") + sufixo());

    const QString pdf = base + QStringLiteral("/REL_NFCe_") + sufixo() + QStringLiteral(".pdf");
    // A report that could not be made does not stop the export: `r.pdf` stays empty and the zips
    // go out without it.
    if (GerarRelatorioNFCePDF(pdf, inicio, fim, qrrelcont)) {
        QFile::setPermissions(pdf, PrivateFiles::kFile);
        r.pdf = pdf;
    }

    passo(kPassoAnexos);
    if (!r.pdf.isEmpty())
        r.anexos << r.pdf;

    // Taken after the last copy, so the result holds the names from all three kinds of files. The
    // log folder is created before the first line is written, and each name gets its own line.
    r.ignorados = ignorados_;
    if (!r.ignorados.isEmpty()) {
        QDir().mkpath(ProgramFolder::file(QStringLiteral("qvd_log")));
        for (const QString& nome : r.ignorados)
            GravaLogDiario(QStringLiteral("ARQUIVO XML NAO INCLUIDO NA EXPORTACAO P/CONTABILIDADE: ") + nome);
    }

    if (salvar) {
        r.pasta = pastaDasCopias(inicio);
        criaPasta(r.pasta);
        for (const QString& a : r.anexos) {
            const QString alvo = r.pasta + u'/' + QFileInfo(a).fileName();
            // QFile::copy refuses to overwrite, so a second export of the same month would fail
            // without this removal.
            QFile::remove(alvo);
            if (!QFile::copy(a, alvo))
                throw EInOutError(QStringLiteral("Não foi possível copiar %1 para %2").arg(a, r.pasta));
            QFile::setPermissions(alvo, PrivateFiles::kFile);
        }
    }

    // Last on purpose: when the mail fails, the zips and any saved copies are already in place and
    // the result still reaches the caller.
    if (enviar)
        enviaEmail(r);
    return r;
}

void ExportacaoContabilidade::enviaEmail(ResultadoExportacao& r)
{
    // A blank address is an outcome to report, not an error, and is settled before the sending
    // caption is shown.
    if (destinatario.trimmed().isEmpty()) {
        r.email = EmailContabilidade::SemDestinatario;
        return;
    }
    passo(kPassoEnvio);
    const SistemaSettings sistema(dm().dbdados);
    const QString razao = sistema.get(SistemaField::razao).trimmed();
    QStringList corpo{
        QStringLiteral("Em anexo arquivos XML das compras e vendas do periodo de:") + FormataDataCurta(inicio)
            + QStringLiteral(" a ") + FormataDataCurta(fim),
        QStringLiteral("CNPJ:") + sistema.get(SistemaField::cnpj).trimmed() + QStringLiteral(" Insc.Est.:")
            + sistema.get(SistemaField::ie).trimmed(),
        sistema.get(SistemaField::fantasia).trimmed(),
        razao,
    };
    // A false answer and an exception both end as Falhou, but only the exception leaves a text in
    // `erroEmail`. Neither escapes, so the caller keeps the rest of the result.
    try {
        if (!EnviaEmail(razao + QStringLiteral(" - XMLs de compra e venda"), destinatario.trimmed(), r.anexos, corpo)) {
            r.email = EmailContabilidade::Falhou;
            return;
        }
    } catch (const std::exception& e) {
        r.email = EmailContabilidade::Falhou;
        r.erroEmail = QString::fromStdString(e.what());
        return;
    }
    // Read once, so that date and time come from the same instant; two readings around midnight
    // could pair one day with the other's hour.
    const QDateTime agora = Clock::now();
    const QString usuario = ConfignfSettings(dm().dbdados).get(ConfignfField::smtp_user).trimmed();
    // Reached only after a successful send, and outside the try: a database error here raises
    // instead of being reported as a mail failure.
    Transaction tx(dm().dbdados);
    // The stored address is cut to 100 characters and the remark to 150; the mail itself went to
    // the full address.
    dm().dbdados.Exec(QStringLiteral("insert into fechamentos (data,hora,dti,dtf,email_contador,obs) "
                                     "values (?,?,?,?,?,?)"),
                      {agora.date(), agora.time(), inicio, fim, destinatario.trimmed().left(100),
                       (QStringLiteral("ENVIADO POR ") + usuario).left(150)});
    tx.commit();
    // Set only after the commit, so Enviado means both sent and recorded.
    r.email = EmailContabilidade::Enviado;
}
