/*
 * Builds the page report of one recorded sale and sends its pages to a PDF file, the preview, the
 * printer or a mail message. The constructor gathers the payment lines, then adds the bands from
 * the page header down to the summary, with their texts already filled in from queries. The item
 * band is different: its boxes stay empty until the layout runs, when two closures sharing one
 * open dataset move to each item and fill them. The functions at the end build such a report and
 * choose where the pages go.
 */
#include "core/ui/CupomPedido.h"

#include "core/DataSet.h"
#include "core/Database.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <memory>

using qvreport::Band;
using qvreport::BandKind;
using qvreport::kLarguraA4;
using qvreport::Texto;
using qvreport::Traco;

namespace {

// One row of a query by column name.
struct Registro {
    RowSet linhas;
    QVariant valor(const char* coluna) const
    {
        // An empty result or a column that is not found gives a null value, so a missing row
        // prints as blank text.
        const int i = linhas.fieldIndex(QString::fromLatin1(coluna));
        return linhas.rows.empty() || i < 0 ? QVariant() : linhas.rows.front().at(i);
    }
    QString texto(const char* coluna) const { return valor(coluna).toString().trimmed(); }
};

// The SQL must have a single placeholder, which takes `chave`.
Registro Consulta(const QString& sql, int chave) { return {dm().dbdados.Select(sql, {chave})}; }

// The item columns: title, field of `cupom1` (as the display shows it), box.
struct Coluna {
    const char* campo;
    const char* titulo;
    qreal x, w;
    bool direita;
};
// Each box starts 4 after the end of the one before it: 84 + 250 + 4 = 338. The last ends at 654 +
// 64 = 718, the right edge that the date and the totals also keep, so widening a column means
// moving those after it.
constexpr Coluna kColunas[] = {
    {"ref", "Referência", 0, 80, false},
    {"descricao", "Descrição do Produto", 84, 250, false},
    {"un", "UN", 338, 30, false},
    {"marca", "Marca / Fabricante", 372, 110, false},
    {"qtde", "Qtde", 486, 50, true},
    {"valor_bruto_unitario", "Preço", 540, 62, true},
    {"descontos_geral_percentual", "Desc. %", 606, 44, true},
    {"valor_liquido_total", "Total", 654, 64, true},
};

} // namespace

QStringList LinhasPagamentoPedido(int numero)
{
    QStringList linhas;
    double troco = 0;
    const RowSet pagamentos = dm().dbdados.Select(
        QStringLiteral("select forma, valor, vl_pgto from cupom2 where numero=? order by qv_id"), {numero});
    for (const Row& r : pagamentos.rows) {
        // The line shows the amount handed over, not the amount due. For 80 due and 100 handed
        // over it prints 100 and adds 20 to the change; a payment with nothing in excess adds
        // none, and the change of all payments is printed as one sum.
        const double valor = r.at(1).toDouble(), entregue = r.at(2).toDouble();
        linhas << AlinhaEsquerda(r.at(0).toString(), 20) + u' ' + FormataValor(entregue);
        if (valor < entregue)
            troco += entregue - valor;
    }
    if (troco > 0)
        linhas << QStringLiteral("             TROCO = ") + FormataValor(troco);
    return linhas;
}

Tqrcupomv::Tqrcupomv(int numero) : numero_(numero)
{
    report_.title = QStringLiteral("Pedido ") + QString::number(numero);
    report_.previewCaption = report_.title;
    report_.marginTopMm = report_.marginBottomMm = report_.marginLeftMm = report_.marginRightMm = 10;
    report_.defaultFont.pixelSize = 11;
    // Must come before Resumo, which joins these lines into the summary band.
    obs = LinhasPagamentoPedido(numero);
    Cabecalho();
    Venda();
    Itens();
    Resumo();
}

void Tqrcupomv::Cabecalho()
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* coluna) { return sistema.text(QString::fromLatin1(coluna)).trimmed(); };
    Band& cab = report_.addBand(BandKind::PageHeader, 100, QStringLiteral("cabecalho"));
    // The number is appended only when filled in, so that an address without one does not end in a
    // comma.
    QString endereco = campo("endereco");
    if (!campo("nro").isEmpty())
        endereco += QStringLiteral(", ") + campo("nro");
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), endereco, campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), campo("email")},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), 598);
    cab.add(Traco(96));
}

void Tqrcupomv::Venda()
{
    // The left join keeps the sale when its client has no row in `cliente`; the name, telephone
    // and e-mail are then blank.
    const Registro venda =
        Consulta(QStringLiteral("select c.numero, c.data, c.hora, c.codigo, c.endereco_entrega, l.nome, l.fone, "
                                "l.email from cupom c left join cliente l on l.codigo=c.codigo where c.numero=?"),
                 numero_);
    const Registro notas = Consulta(
        QStringLiteral("select obs1_venda, obs2_venda, obs3_venda, obs4_venda from cupom6 where numero=?"), numero_);
    Band& t = report_.addBand(BandKind::Title, 60, QStringLiteral("venda"));
    t.add(Texto(QStringLiteral("numero"), {0, 4, 240, 16}, QStringLiteral("Pedido Nº: ") + venda.texto("numero"), 13,
                true));
    t.add(Texto(QStringLiteral("data"), {400, 4, 318, 16},
                QStringLiteral("Data: ") + venda.valor("data").toDate().toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral("   Hora: ") + venda.valor("hora").toTime().toString(QStringLiteral("HH:mm:ss")),
                11, false, Qt::AlignRight | Qt::AlignTop));
    t.add(Texto(QStringLiteral("cliente"), {0, 24, kLarguraA4, 14},
                QStringLiteral("Cliente: ") + venda.texto("codigo") + QStringLiteral(" - ") + venda.texto("nome")));
    t.add(Texto(QStringLiteral("contato"), {0, 40, kLarguraA4, 14},
                QStringLiteral("Telefone: ") + venda.texto("fone") + QStringLiteral("   E-Mail: ")
                    + venda.texto("email")));
    // Top of the next optional line, each taking 16. With a delivery address and two notes it goes
    // from 56 to 104 and the band becomes 108 high; with none of them the band keeps its 60.
    qreal y = 56;
    // Null reads as 0, so a sale without a delivery address skips the lookup and the line.
    const int entrega = venda.valor("endereco_entrega").toInt();
    if (entrega > 0) {
        const Registro e = Consulta(QStringLiteral("select * from cli2 where indice=?"), entrega);
        QString texto = e.texto("endereco") + QStringLiteral(", ") + e.texto("numero");
        if (!e.texto("complemento").isEmpty())
            texto += u' ' + e.texto("complemento");
        texto += QStringLiteral(" - ") + e.texto("bairro") + QStringLiteral(" - ") + e.texto("cidade");
        if (!e.texto("uf").isEmpty())
            texto += u'/' + e.texto("uf");
        t.add(Texto(QStringLiteral("entrega"), {0, y, kLarguraA4, 14}, QStringLiteral("Entrega: ") + texto));
        y += 16;
    }
    int n = 0;
    for (const char* c : {"obs1_venda", "obs2_venda", "obs3_venda", "obs4_venda"}) {
        // Counted before the blank test, so an item's name keeps the number of its column: with
        // the second note blank, the third is still "obs3".
        ++n;
        if (notas.texto(c).isEmpty())
            continue;
        t.add(Texto(QStringLiteral("obs%1").arg(n), {0, y, kLarguraA4, 14}, notas.texto(c)));
        y += 16;
    }
    t.height = y + 4;
}

void Tqrcupomv::Itens()
{
    Band& titulos = report_.addBand(BandKind::ColumnHeader, 22, QStringLiteral("colunas"));
    titulos.add(Traco(0));
    // The prefix keeps the heading items' names apart from the detail items, which are named after
    // the fields alone.
    for (const Coluna& c : kColunas)
        titulos.add(Texto(QStringLiteral("h_") + QLatin1String(c.campo), {c.x, 4, c.w, 14}, QString::fromUtf8(c.titulo),
                          11, true, (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    titulos.add(Traco(20));

    // The items as the display vocabulary shows them: the product's
    // reference, description, unit and brand, the discount in percent and
    // the net total computed from the stored line.
    auto itens = std::make_shared<DataSet>();
    itens->SetDatabase(&dm().dbdados);
    itens->SetSQL(QStringLiteral("select * from cupom1 where numero=:numero order by qv_id"));
    itens->SetParam(QStringLiteral("numero"), numero_);
    itens->Open();
    LigaExibicao(*itens, QStringLiteral("cupom1"));
    Band& det = report_.addBand(BandKind::Detail, 16, QStringLiteral("itens"));
    // Created without text: the item names are the keys by which beforePrint finds each box and
    // the field that fills it.
    for (const Coluna& c : kColunas)
        det.add(Texto(QString::fromLatin1(c.campo), {c.x, 1, c.w, 14}, QString(), 11, false,
                      (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    // Turns the layout's 0-based index into the dataset's 1-based record number: with three items,
    // 0 to 2 select records 1 to 3 and index 3 returns false. Both closures hold the shared
    // pointer by value, which keeps the dataset alive after this method returns.
    report_.onDataRecord = [itens](int index) {
        if (index >= itens->RecordCount())
            return false;
        itens->SetRecNo(index + 1);
        return true;
    };
    det.beforePrint = [itens](Band& b, bool& imprimir) {
        // A sale without items has no current record to read, so the band is suppressed before any
        // field is touched.
        if (itens->IsEmpty()) {
            imprimir = false;
            return;
        }
        for (const Coluna& c : kColunas)
            b.item(QString::fromLatin1(c.campo)).text =
                itens->FieldByName(QString::fromLatin1(c.campo)).DisplayText().trimmed();
        // Must follow the loop, which has just put the field's display text in this same box; the
        // quantity is formatted from its numeric value instead.
        b.item(QStringLiteral("qtde")).text = FormataNumero(itens->FieldByName(QStringLiteral("qtde")).AsFloat(), 3);
    };
}

void Tqrcupomv::Resumo()
{
    // The totals are those stored with the sale, not a sum of the item lines printed above. A null
    // amount prints as zero.
    const Registro venda =
        Consulta(QStringLiteral("select produtos, desconto, total from cupom where numero=?"), numero_);
    Band& soma = report_.addBand(BandKind::Summary, 80, QStringLiteral("resumo"));
    soma.add(Traco(2));
    const struct {
        const char* nome;
        const char* titulo;
        const char* campo;
    } totais[] = {
        {"produtos", "Valor bruto R$", "produtos"},
        {"desconto", "Desconto em itens R$", "desconto"},
        {"total", "Total R$", "total"},
    };
    // The three rows start at 8, 28 and 48, so the last box ends at 64, within the band's 80.
    qreal y = 8;
    for (const auto& t : totais) {
        soma.add(Texto(QStringLiteral("lb") + QLatin1String(t.nome), {470, y, 150, 16}, QString::fromUtf8(t.titulo), 12,
                       true));
        soma.add(Texto(QString::fromLatin1(t.nome), {620, y, 98, 16},
                       FormataValor(venda.valor(t.campo).toDouble()).trimmed(), 12, true,
                       Qt::AlignRight | Qt::AlignTop));
        y += 20;
    }
    // The payment lines share the height of the totals: this block ends at 450 and the totals'
    // labels begin at 470.
    soma.add(qvreport::Bloco(QStringLiteral("obs"), {0, 8, 450, 14}, obs.join(u'\n'), 11));
}

// The layout runs here, not in the constructor, and again on each call; the item closures do their
// work during it.
qvreport::PageDocument Tqrcupomv::Paginas() { return qvreport::ReportLayout::run(report_); }

void SalvarCupomPedidoPDF(int numero, const QString& pdf)
{
    Tqrcupomv relatorio(numero);
    qvreport::writePdf(relatorio.Paginas(), pdf);
}

void ImprimeCupomPedido(int numero, const QString& pdf)
{
    Tqrcupomv relatorio(numero);
    if (pdf.isEmpty()) {
        qvreport::PrintOptions opcoes;
        opcoes.preview = PathSettings(dm().dblocal).get(PathField::nfce_preview);
        qvreport::showOrPrint(relatorio.Paginas(), opcoes);
        return;
    }
    // Written before the composer is built, because the composer receives only the file's path.
    qvreport::writePdf(relatorio.Paginas(), pdf);
    // The file goes whatever becomes of the mail.
    const auto apaga = qScopeGuard([&pdf] { QFile::remove(pdf); });
    const SistemaSettings sistema(dm().dbdados);
    // Declared after the guard, so it is destroyed first: the attachment is deleted only once the
    // composer is gone, also when an exception leaves this function.
    Tfrmemailnfce composer(ModalDialogs::mainWindow());
    composer.arquivos_anexo = QStringList{pdf};
    composer.assunto = QStringLiteral("PEDIDO - ") + sistema.text(QStringLiteral("cnpj")).trimmed() + u' '
                       + sistema.text(QStringLiteral("razao")).trimmed();
    // The composer opens with no client and no address, even when the sale has a client with an
    // e-mail.
    composer.cliente.clear();
    composer.edtemail->clear();
    composer.tipo_de_email = 3;
    composer.painel->setText(QStringLiteral("ENVIAR EMAIL DE PEDIDO"));
    ModalDialogs::exec(composer, {composer.windowTitle(), composer.assunto});
}
