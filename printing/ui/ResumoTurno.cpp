/*
 * Builds the cash shift report in memory and sends its pages to the preview or to a PDF. The
 * constructor runs Montar, which does the database reading first: text blocks with sums per form
 * and operation, then the movements and their payables. It then adds the bands from top to bottom
 * and attaches callbacks that fill in the page number and the movement lines. Those callbacks run
 * later, when Paginas lays the report out, and share the loaded movements and a current position.
 * Changes made in the database after construction therefore do not show.
 */
#include "printing/ui/ResumoTurno.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"
#include "printing/TerminalImpressao.h"

#include <QHash>

#include <memory>

using qvreport::Band;
using qvreport::BandKind;
using qvreport::Bloco;
using qvreport::kLarguraA4;
using qvreport::ReportItem;
using qvreport::Texto;
using qvreport::Traco;

namespace {

// The texts come from the shared vocabulary, so the queries can group and sort by the stored code
// and translate it only when a line is written.
QString Nome(const QVariant& tipo) { return TextoCodigo(VocabularyId::Pdv1TipoLancamento, tipo); }
// Takes the column at `entrada` minus the one right after it, so a query must select the money out
// directly behind the money in. With 150 in and 30 out the line shows the balance 120; a null sum
// counts as 0.
QString Saldo(const Row& r, int entrada)
{
    return FormataValor(r.at(entrada).toDouble() - r.at(entrada + 1).toDouble());
}

// A null date, such as the closing date of a shift still open, gives an empty text.
QString Data(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }
QString Hora(const QVariant& v) { return v.toTime().toString(QStringLiteral("HH:mm:ss")); }

// The shift's cash movements with the payable each one settled, if any.
struct Movimentos {
    RowSet linhas;
    QHash<QString, QString> descricaoCp; // by the movement's number as text
    // Stays -1 until the layout asks for the first record.
    int atual = -1;
    QString valor(const char* coluna) const
    {
        const int i = linhas.fieldIndex(QString::fromLatin1(coluna));
        return i < 0 || atual < 0 ? QString() : linhas.rows[atual].at(i).toString();
    }
};

// Both sides of the lookup go through this, so a movement number matches whatever numeric type its
// column has: 57 and 57.0 both become "57". Null becomes an empty key.
QString ChaveMovimento(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 0); }

} // namespace

Tqrresumoturno::Tqrresumoturno(int numero) : numero_(numero) { Montar(); }

void Tqrresumoturno::Montar()
{
    Database& banco = dm().dbdados;
    const SistemaSettings sistema(banco);
    const RowSet pdv = banco.Select(QStringLiteral("select * from pdv where numero=?"), {numero_});
    // Reads one column of the shift's row. An unknown shift or column gives a null value, so the
    // header shows empty texts and the total is formatted from 0 instead of reading a row that is
    // not there.
    const auto turno = [&](const char* coluna) {
        const int i = pdv.fieldIndex(QString::fromLatin1(coluna));
        return pdv.rows.empty() || i < 0 ? QVariant() : pdv.rows.front().at(i);
    };

    // The 20 signs under the first heading match the width given to AlinhaEsquerda below, and the
    // single space matches the gap between the headings. Change them together.
    formas = {QStringLiteral("    Forma / Moeda       Valor R$   "),
              QStringLiteral("==================== ==============")};
    for (const Row& r :
         banco
             .Select(QStringLiteral("select forma_pagamernto,sum(valor_entrada) entrada,sum(valor_saida) saida from "
                                    "pdv1  where numero=? group by forma_pagamernto order by forma_pagamernto"),
                     {numero_})
             .rows)
        formas << AlinhaEsquerda(r.at(0).toString(), 20) + u' ' + Saldo(r, 1);
    operacoes = {QStringLiteral("  Tipo de operação      Valor R$   "),
                 QStringLiteral("==================== ==============")};
    // Lines follow the order of the operation codes, not the alphabetical order of their names.
    for (const Row& r :
         banco
             .Select(QStringLiteral("select tipo_lancamento,sum(valor_entrada) entrada,sum(valor_saida) saida from "
                                    "pdv1 where numero=? group by tipo_lancamento order by tipo_lancamento"),
                     {numero_})
             .rows)
        operacoes << AlinhaEsquerda(Nome(r.at(0)), 20) + u' ' + Saldo(r, 1);
    resumo_formas_operacoes = {
        QStringLiteral("  Tipo de operação      Forma / Moeda       Entrada R$      Saída R$   "),
        QStringLiteral("==================== ==================== ============== ==============")};
    // The query gives the form first and the operation second, but the line prints the operation
    // first, hence at(1) before at(0). Money in and out stay in separate columns here, while the
    // two blocks above show the balance.
    for (const Row& r : banco
                            .Select(QStringLiteral("select forma_pagamernto,tipo_lancamento,sum(valor_entrada) entrada,"
                                                   "sum(valor_saida) saida from pdv1 where numero=? group by "
                                                   "tipo_lancamento,forma_pagamernto order by tipo_lancamento,"
                                                   "forma_pagamernto"),
                                    {numero_})
                            .rows)
        resumo_formas_operacoes << AlinhaEsquerda(Nome(r.at(1)), 20) + u' ' + AlinhaEsquerda(r.at(0).toString(), 20)
                                       + u' ' + FormataValor(r.at(2).toDouble()) + u' '
                                       + FormataValor(r.at(3).toDouble());

    // Shared ownership because two callbacks kept in report_ use it after Montar has returned: one
    // moves `atual`, the other reads the row it points to.
    auto mov = std::make_shared<Movimentos>();
    mov->linhas = banco.Select(QStringLiteral("select * from pdv1 where numero=? order by data, hora"), {numero_});
    // Keeps the first payable of a movement in the order of `numero`. If payables 10 and 12 both
    // name movement 57, the line shows the description of 10; without the contains test the insert
    // of 12 would replace it.
    for (const Row& r : banco
                            .Select(QStringLiteral("select movimentocaixa, descricao from cp where movimentocaixa in "
                                                   "(select movimento from pdv1 where numero=?) order by numero"),
                                    {numero_})
                            .rows)
        if (const QString k = ChaveMovimento(r.at(0)); !mov->descricaoCp.contains(k))
            mov->descricaoCp.insert(k, r.at(1).toString());

    report_.title = QStringLiteral("Resumo de terminal");
    report_.previewCaption = QStringLiteral("Resumo de terminal");
    report_.marginTopMm = report_.marginBottomMm = report_.marginLeftMm = report_.marginRightMm = 10;
    report_.defaultFont.pixelSize = 11;

    // Page header: the company, the title and the shift.
    Band& cab = report_.addBand(BandKind::PageHeader, 190, QStringLiteral("cabecalho"));
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)); };
    const QString endereco =
        ValorCalculado(QStringLiteral("sistema"), QStringLiteral("endereco_completo"), [&](const QString& coluna) {
            return sistema.value(coluna);
        }).toString();
    // The company fields go in by position. The header is drawn 480 wide, which leaves the right
    // side free for the page number at 610.
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), endereco, campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), campo("email")},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), 480);
    // Added without text, since the page number is known only during the layout. It ends at 610 +
    // 108 = 718, the same right edge as the date (500 + 218), the last column (592 + 126) and the
    // total (530 + 188).
    cab.add(Texto(QStringLiteral("pagina"), {610, 0, 108, 14}, QString(), 11, false, Qt::AlignRight | Qt::AlignTop));
    // The callback finds the item by its name "pagina" and holds `this`. The object must therefore
    // stay where it is until Paginas has run; a copy would still ask the first object for its page
    // number.
    cab.beforePrint = [this](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report_.pageNumber());
    };
    cab.add(Traco(96));
    cab.add(Texto(QStringLiteral("titulo"), {0, 102, kLarguraA4, 20},
                  QStringLiteral("R E S U M O   D E   T E R M I N A L"), 16, true, Qt::AlignHCenter | Qt::AlignTop));
    // The operator comes from the terminal state at the time the report is built, not from the
    // shift's row. The "Data" below is likewise today's date, while opening and closing come from
    // the shift.
    const EstadoTerminalImpressao terminal = TerminalImpressao::atual();
    const QString lboperador = QString::number(terminal.operador_codigo) + u' ' + terminal.operador_nome;
    cab.add(
        Texto(QStringLiteral("numero"), {0, 130, 200, 14}, QStringLiteral("Número.: ") + turno("numero").toString()));
    cab.add(Texto(QStringLiteral("nome_do_computador"), {200, 130, 300, 14},
                  QStringLiteral("Computador.: ") + turno("nome_do_computador").toString()));
    cab.add(Texto(QStringLiteral("data"), {500, 130, 218, 14},
                  QStringLiteral("Data.: ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))));
    cab.add(Texto(QStringLiteral("abertura"), {0, 146, 300, 14},
                  QStringLiteral("Abertura.: ") + Data(turno("data_abertura")) + QStringLiteral("  Hora.: ")
                      + Hora(turno("hora_abertura"))));
    cab.add(Texto(QStringLiteral("fechamento"), {300, 146, 300, 14},
                  QStringLiteral("Fechamento.: ") + Data(turno("data_fechamento")) + QStringLiteral("  Hora.: ")
                      + Hora(turno("hora_fechamento"))));
    cab.add(Texto(QStringLiteral("lboperador"), {0, 162, 500, 14}, QStringLiteral("Operador.: ") + lboperador));
    cab.add(Traco(184));

    // Title band: the three blocks.
    Band& titulo = report_.addBand(BandKind::Title, 70, QStringLiteral("detalhamento"));
    titulo.add(Texto(QStringLiteral("lbdetalhamento"), {0, 4, kLarguraA4, 16},
                     QStringLiteral("Detalhamento dos valores em caixa"), 13, true));
    ReportItem f = Bloco(QStringLiteral("formas"), {0, 24, 300, 14});
    f.text = formas.join(u'\n');
    titulo.add(f);
    // Stacked: each block pushes the ones below it down as it grows.
    ReportItem o = Bloco(QStringLiteral("operacoes"), {0, 44, 300, 14});
    o.text = operacoes.join(u'\n');
    titulo.add(o);
    const qreal y = 64;
    ReportItem r = Bloco(QStringLiteral("resumo_formas_operacoes"), {0, y, kLarguraA4, 14});
    r.text = resumo_formas_operacoes.join(u'\n');
    titulo.add(r);
    // Replaces the 70 given to addBand: 64 + 20 = 84, so the last block, 14 high from 64, ends at
    // 78 and fits before any block grows.
    titulo.height = y + 20;

    // Column header and one line per cash movement.
    Band& colunas = report_.addBand(BandKind::ColumnHeader, 20, QStringLiteral("colunas"));
    // One table drives headings and movement lines, so both stay aligned. `nome` is also the item
    // name that beforePrint looks up below, so a renamed entry must change there too.
    // "des_tipo_lcto" and "descricao" are filled from the vocabulary and the payables, not from a
    // column of that name. The gap between columns is mostly 2, as in 52 + 70 = 122 before 124,
    // but 10 after the right-aligned "Entrada" (182 + 70 = 252, next at 262), which keeps its
    // figures off the form's text.
    const struct {
        const char* nome;
        qreal x, w;
        const char* titulo;
        bool direita;
    } cols[] = {
        {"cupom_numero", 0, 50, "Cupom", false},
        {"data", 52, 70, "Data", false},
        {"hora", 124, 56, "Hora", false},
        {"valor_entrada", 182, 70, "Entrada", true},
        {"forma_pagamernto", 262, 150, "Forma", false},
        {"des_tipo_lcto", 414, 110, "Operação", false},
        {"valor_saida", 526, 60, "Saída", true},
        {"descricao", 592, 126, "Conta a pagar", false},
    };
    for (const auto& c : cols) {
        const Qt::Alignment a = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        // The prefix "h_" keeps the heading's name apart from the detail item of the same column.
        colunas.add(Texto(QStringLiteral("h_") + QLatin1String(c.nome), {c.x, 2, c.w, 14}, QString::fromUtf8(c.titulo),
                          11, true, a));
    }
    colunas.add(Traco(18));
    Band& det = report_.addBand(BandKind::Detail, 16, QStringLiteral("movimentos"));
    for (const auto& c : cols) {
        const Qt::Alignment a = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        det.add(Texto(QString::fromLatin1(c.nome), {c.x, 1, c.w, 14}, QString(), 11, false, a));
    }
    // Remembers the record asked for and tells whether it exists: with three movements, 0 to 2
    // give true and 3 gives false. `atual` then stays at 3, past the last row, which is why the
    // band's callback checks the range again.
    report_.onDataRecord = [mov](int index) {
        mov->atual = index;
        return index < static_cast<int>(mov->linhas.rows.size());
    };
    // Without movements the band is left out (the layer prints a detail once
    // when there is no record).
    det.beforePrint = [mov](Band& b, bool& imprimir) {
        if (mov->atual < 0 || mov->atual >= static_cast<int>(mov->linhas.rows.size())) {
            imprimir = false;
            return;
        }
        const Row& row = mov->linhas.rows[mov->atual];
        const auto v = [&](const char* c) { return row.at(mov->linhas.fieldIndex(QString::fromLatin1(c))); };
        b.item(QStringLiteral("cupom_numero")).text = v("cupom_numero").toString();
        b.item(QStringLiteral("data")).text = Data(v("data"));
        b.item(QStringLiteral("hora")).text = Hora(v("hora"));
        // Trimmed because the item itself aligns the amount to the right; the text blocks in the
        // title band use the untrimmed result.
        b.item(QStringLiteral("valor_entrada")).text = FormataValor(v("valor_entrada").toDouble()).trimmed();
        b.item(QStringLiteral("forma_pagamernto")).text = v("forma_pagamernto").toString();
        b.item(QStringLiteral("des_tipo_lcto")).text = Nome(v("tipo_lancamento"));
        b.item(QStringLiteral("valor_saida")).text = FormataValor(v("valor_saida").toDouble()).trimmed();
        // Only the payable this movement settled.
        b.item(QStringLiteral("descricao")).text = mov->descricaoCp.value(ChaveMovimento(v("movimento")));
    };

    // The bands above are finished before the next addBand, so no earlier band reference is used
    // after a new one is added. Keep that order when adding bands.
    Band& soma = report_.addBand(BandKind::Summary, 26, QStringLiteral("resumo"));
    soma.add(Traco(2));
    soma.add(Texto(QStringLiteral("lbtotal"), {400, 6, 130, 16}, QStringLiteral("Valor total R$"), 13, true));
    // The total is the one stored in the shift's row, not a sum of the movements printed above.
    soma.add(Texto(QStringLiteral("total"), {530, 6, 188, 16}, FormataValor(turno("total").toDouble()).trimmed(), 13,
                   true, Qt::AlignRight | Qt::AlignTop));
}

// The layout and its callbacks run here, on the rows loaded by the constructor.
qvreport::PageDocument Tqrresumoturno::Paginas() { return qvreport::ReportLayout::run(report_); }

void VisualizarResumoTurno(int numero)
{
    // The report object lives until the preview call returns, and it is laid out before the
    // preview receives the pages.
    Tqrresumoturno relatorio(numero);
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    qvreport::showOrPrint(relatorio.Paginas(), opcoes);
}

void SalvarResumoTurnoPDF(int numero, const QString& arquivo)
{
    Tqrresumoturno relatorio(numero);
    qvreport::writePdf(relatorio.Paginas(), arquivo);
}
