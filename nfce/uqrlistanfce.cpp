/*
 * Turns rows of `nfce` into printable lines, lays them out on A4 pages and, for the PDF, adds the
 * sales by CFOP. LinhasListaNFCe converts the rows, the caller sets title, total and memo on a
 * Tqrlistanfce, and Paginas then builds a fresh report from them and runs the layout. Items are
 * found by name: the names in `kColunas` create the cells, and the callback of the detail band
 * uses the same names to fill them. GerarRelatorioNFCePDF goes through the whole path, taking the
 * total and the memo from a CFOP summary that the caller has already read.
 */
#include "nfce/uqrlistanfce.h"

#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <exception>
#include <string_view>

using qvreport::Band;
using qvreport::BandKind;
using qvreport::ReportItem;

namespace {

constexpr qreal kLargura = qvreport::kLarguraA4;

// The columns of a line: head, box, alignment.
struct Coluna {
    const char* nome;
    const char* titulo;
    qreal x, w;
    bool direita;
};
// Shared by the page header and the detail band, so a change of position moves a heading together
// with its cells. The last column ends at 614 + 104 = 718. The x and w of "valor" (426, 70) are
// repeated as plain numbers for the total in the summary and have to be changed along with it.
constexpr Coluna kColunas[] = {
    {"emissao", "Emitida em", 0, 118, false},    {"numero", "Número", 122, 58, true},
    {"chave", "Chave da NFCe", 190, 232, false}, {"valor", "Valor", 426, 70, true},
    {"cpfcnpj", "CPF / CNPJ", 506, 104, false},  {"situacao", "Situação", 614, 104, false},
};

// The item takes its name from the column, which is how the detail callback finds it again. The
// height follows the font: 10 px gives 14, so a detail cell placed at y = 1 ends at 15, inside its
// band of 16.
ReportItem Celula(const Coluna& c, qreal y, const QString& texto, qreal px, bool negrito)
{
    return qvreport::Texto(QString::fromLatin1(c.nome), {c.x, y, c.w, px + 4}, texto, px, negrito,
                           (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

QString Texto(const RowSet& linhas, const Row& r, const char* coluna)
{
    const int i = linhas.fieldIndex(QString::fromLatin1(coluna));
    return i < 0 ? QString() : r.at(i).toString().trimmed();
}

// Hands the value over untrimmed and untyped, so that the conversions and the status rule can
// still tell a null from a false or a zero. A column the rows lack comes back as an invalid
// QVariant.
QVariant Valor(const RowSet& linhas, const Row& r, const char* coluna)
{
    const int i = linhas.fieldIndex(QString::fromLatin1(coluna));
    return i < 0 ? QVariant() : r.at(i);
}

void Cabecalho(qvreport::Report& report)
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    // The full address is a calculated value and not a column: ValorCalculado gets a callback
    // through which it reads the settings columns it asks for.
    const QString endereco =
        ValorCalculado(QStringLiteral("sistema"), QStringLiteral("endereco_completo"), [&](const QString& coluna) {
            return sistema.value(coluna);
        }).toString();
    Band& cab = report.addBand(BandKind::PageHeader, 150, QStringLiteral("cabecalho"));
    cab.add(qvreport::Texto(QStringLiteral("fantasia"), {0, 0, 600, 18}, campo("fantasia"), 15, true));
    cab.add(qvreport::Texto(QStringLiteral("pagina"), {600, 0, kLargura - 600, 14}, QString(), 10, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("razao"), {0, 20, kLargura, 14}, campo("razao")));
    cab.add(
        qvreport::Texto(QStringLiteral("endereco"), {0, 35, kLargura, 14}, QStringLiteral("Endereço: ") + endereco));
    cab.add(qvreport::Texto(QStringLiteral("bairro"), {0, 50, kLargura, 14},
                            QStringLiteral("Bairro: ") + campo("bairro") + QStringLiteral("   Cidade: ")
                                + campo("cidade") + QStringLiteral("   UF: ") + campo("uf")));
    cab.add(qvreport::Texto(QStringLiteral("telefone"), {0, 65, kLargura, 14},
                            QStringLiteral("Fone(s): ") + campo("telefone") + QStringLiteral("   CNPJ: ")
                                + campo("cnpj") + QStringLiteral("   I.E.: ") + campo("ie")));
    cab.add(qvreport::Traco(84));
    // Created blank, because the title belongs to the list; Paginas looks up this item by name and
    // fills it, so both names must stay equal.
    cab.add(qvreport::Texto(QStringLiteral("titulo"), {0, 92, kLargura, 18}, QString(), 13, true,
                            Qt::AlignHCenter | Qt::AlignTop));
    cab.add(qvreport::Traco(118));
    for (const Coluna& c : kColunas) {
        ReportItem cabeca = Celula(c, 124, QString::fromUtf8(c.titulo), 10, true);
        // The prefix keeps a heading's name apart from the detail cell of the same column,
        // "h_valor" against "valor".
        cabeca.name = QStringLiteral("h_") + cabeca.name;
        cab.add(cabeca);
    }
    cab.add(qvreport::Traco(144));
    // The page number is known only while the pages are being laid out, so the text is set just
    // before each header prints. The callback holds a reference to the report, which therefore
    // must stay alive and in place until the layout has run.
    cab.beforePrint = [&report](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report.pageNumber());
    };
}

} // namespace

QList<LinhaListaNFCe> LinhasListaNFCe(const RowSet& nfce)
{
    QList<LinhaListaNFCe> linhas;
    for (const Row& r : nfce.rows) {
        LinhaListaNFCe l;
        l.emissao = Valor(nfce, r, "nfce_data_emissao").toDate();
        l.hora = Valor(nfce, r, "nfce_hora_emissao").toTime();
        l.numero = Texto(nfce, r, "nfce_numero");
        l.valor = CentavosDaColuna(Valor(nfce, r, "total_vl_prod"));
        l.chave = Texto(nfce, r, "NFCE_Chave");
        l.cpfCnpj = Texto(nfce, r, "destinatario_cnpj_cpf");
        // The status is worked out here from five columns of the row, so the query has to bring
        // all of them for the text to reflect the note's real state.
        l.situacao =
            StatusTransmissaoNFCe(Valor(nfce, r, "NFCE_Numero_Inutilizado"), Valor(nfce, r, "NFCe_Transmitida"),
                                  Valor(nfce, r, "nfce_cancelada"), Valor(nfce, r, "NFCE_Emitida_em_Contingencia"),
                                  Valor(nfce, r, "NFCE_Com_Erro"));
        linhas << l;
    }
    return linhas;
}

Tqrlistanfce::Tqrlistanfce(QList<LinhaListaNFCe> linhas) : linhas_(std::move(linhas)) {}

// Title, total and memo are copied into the items here, so they must be set before the call; a
// later change shows only in a new call. The report is local, and the callbacks that refer to it
// and to `linhas_` are used before the function returns.
qvreport::PageDocument Tqrlistanfce::Paginas()
{
    qvreport::Report report;
    report.title = titulo;
    report.previewCaption = titulo;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    report.defaultFont.pixelSize = 10;
    Cabecalho(report);
    report.band(QStringLiteral("cabecalho")).item(QStringLiteral("titulo")).text = titulo;

    Band& det = report.addBand(BandKind::Detail, 16, QStringLiteral("detalhe"));
    for (const Coluna& c : kColunas)
        det.add(Celula(c, 1, QString(), std::string_view(c.nome) == "chave" ? 9 : 10, false));
    const QList<LinhaListaNFCe>& linhas = linhas_;
    qvreport::DetalhePorLinha(report, det, linhas.size(), [&linhas](Band& b, qsizetype linha) {
        const LinhaListaNFCe& l = linhas.at(linha);
        // An invalid date or time formats as empty text, so a note lacking both prints just the
        // blank between them.
        b.item(QStringLiteral("emissao")).text =
            l.emissao.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + l.hora.toString(QStringLiteral("HH:mm:ss"));
        b.item(QStringLiteral("numero")).text = l.numero;
        b.item(QStringLiteral("valor")).text = FormataValor(l.valor).trimmed();
        b.item(QStringLiteral("chave")).text = l.chave;
        b.item(QStringLiteral("cpfcnpj")).text = l.cpfCnpj;
        b.item(QStringLiteral("situacao")).text = l.situacao;
    });

    Band& soma = report.addBand(BandKind::Summary, 40, QStringLiteral("resumo"));
    soma.add(qvreport::Traco(2));
    // The label ends at 306 + 110 = 416, 10 px before the total, which is right-aligned in the
    // same space as the "valor" column.
    soma.add(qvreport::Texto(QStringLiteral("lbtotal"), {426 - 120, 8, 110, 16}, QStringLiteral("Total R$"), 12, true,
                             Qt::AlignRight | Qt::AlignTop));
    soma.add(
        qvreport::Texto(QStringLiteral("total"), {426, 8, 70, 16}, total, 12, true, Qt::AlignRight | Qt::AlignTop));
    soma.add(qvreport::Bloco(QStringLiteral("memo"), {0, 30, 420, 14}, memo.join(u'\n'), 11));
    return qvreport::ReportLayout::run(report);
}

QString TituloListaNFCe(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Relação de NFCe emitidas de ") + inicio.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Modelo 65");
}

// Both ends of the period are included, and the two dates are bound in the order of the question
// marks. Each CFOP gives one row.
RowSet ConsultaResumoCFOP(const QDate& inicio, const QDate& fim, bool soTransmitidas)
{
    QString sql = QStringLiteral(
        "select nfce1.cfop,sum(nfce1.qtde*nfce1.valor_liquido_unitario) total,sum(nfce1.qtde) qtde from nfce1,nfce "
        "where nfce.nfce_data_emissao>=? and nfce.nfce_data_emissao<=? and nfce.numero=nfce1.numero");
    // The test for a positive quantity is part of this condition, so without `soTransmitidas`
    // lines of zero or negative quantity enter the sums too. In SQL a null compared with <> is not
    // true, so a note counts here only when its cancelled flag is stored as false.
    if (soTransmitidas)
        sql += QStringLiteral(" and nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true and nfce1.qtde>0");
    sql += QStringLiteral(" group by nfce1.cfop order by nfce1.cfop");
    return dm().dbdados.Select(sql, {inicio, fim});
}

QStringList CabecalhoResumoCFOP()
{
    return {QStringLiteral("CFOP    Qt.Venda R$     Total R$   "),
            QStringLiteral("====  ============== ==============")};
}

QString LinhaResumoCFOP(const QString& cfop, double qtde, Currency total)
{
    // The figures line up under the head for a CFOP of five characters: "5.102" and a blank fill 6
    // positions, as do the four signs and two blanks of the rule line.
    return cfop + u' ' + FormataValor(qtde) + u' ' + FormataValor(total);
}

bool GerarRelatorioNFCePDF(const QString& arquivo, const QDate& inicio, const QDate& fim, const RowSet& qrrelcont)
{
    try {
        QStringList resumo;
        // The printed total is the sum of the CFOP rows, not of the notes listed below. The two
        // agree in scope only if the caller ran ConsultaResumoCFOP for the same period with
        // `soTransmitidas`.
        Currency soma;
        // Without rows the memo stays empty, with no head lines either. With rows, the three
        // columns must be present, since their positions are used unchecked.
        if (!qrrelcont.rows.empty()) {
            resumo = CabecalhoResumoCFOP();
            const int cfop = qrrelcont.fieldIndex(QStringLiteral("cfop"));
            const int qtde = qrrelcont.fieldIndex(QStringLiteral("qtde"));
            const int total = qrrelcont.fieldIndex(QStringLiteral("total"));
            for (const Row& r : qrrelcont.rows) {
                const Currency valor = CentavosDaColuna(r.at(total));
                resumo << LinhaResumoCFOP(r.at(cfop).toString().trimmed(), r.at(qtde).toDouble(), valor);
                soma += valor;
            }
        }
        const RowSet notas = dm().dbdados.Select(
            QStringLiteral("select * from nfce where nfce_data_emissao>=? and nfce_data_emissao<=? and "
                           "NFCe_Transmitida=true and nfce_cancelada<>true order by nfce_data_emissao,"
                           "nfce_hora_emissao,nfce_numero"),
            {inicio, fim});
        Tqrlistanfce relatorio(LinhasListaNFCe(notas));
        relatorio.total = FormataValor(soma).trimmed();
        relatorio.titulo = TituloListaNFCe(inicio, fim);
        relatorio.memo = resumo;
        qvreport::writePdf(relatorio.Paginas(), arquivo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
