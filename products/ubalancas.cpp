/*
 * Exports the products sold by scale to a scale's load files, prints them as a table, and holds
 * the dialog that starts both. ExportaBalanca works in two stages: it walks the products, filling
 * in missing scale codes and gathering items at the price in force, then hands the whole list to
 * scaleLoadWriter. Products left without a usable code travel apart in semCodigo and are reported
 * at the end. The dialog takes folder and model from confbal.xml and writes them back after a
 * successful export. Export and table share one product query.
 */
#include "products/ubalancas.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataPacket.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"
#include "platform/sound/Sound.h"
#include "products/CabecalhoLoja.h"
#include "products/CodigosInternos.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <limits>

using qvreport::Band;
using qvreport::BandKind;

namespace {

const QString kArquivo = QStringLiteral("confbal.xml");

// The scale products, not deleted, by description.
RowSet produtosDaBalanca()
{
    // Callers read the row by index: 0 codigo, 1 codigo_balanca, 2 barra, 3 descricao, 4 un, 5
    // venda, 6 validade. A column added anywhere but at the end shifts the later ones without an
    // error. The coalesce keeps products whose apagado is null.
    return dm().dbdados.Select(
        QStringLiteral("select codigo,codigo_balanca,barra,descricao,un,venda,validade from produtos where "
                       "coalesce(apagado,false)=false and balanca=? order by descricao,codigo"),
        {true});
}

// The price the scale shows now: a running fixed-price promotion's (the
// product's first promotion row), else the catalogue's.
double precoAtual(int codigo, double venda, const QDateTime& agora)
{
    const RowSet p = dm().dbdados.Select(
        QStringLiteral("select tipo,dti,dtf,preco from prod7 where codigo=? order by numero"), {codigo});
    if (p.rows.empty())
        return venda;
    const Row& r = p.rows.front();
    // Later rows are not looked at, even when this one has expired. Both ends are exclusive, and a
    // null tipo reads as 0. With a catalogue price of 10 and a tipo 0 row at 8 that began
    // yesterday and ends tomorrow, the result is 8; after the end it is 10 again.
    if (r.value(0).toInt() == 0 && r.value(1).toDateTime() < agora && r.value(2).toDateTime() > agora)
        return r.value(3).toDouble();
    return venda;
}

// A scale code from a barcode: a whole number the scale takes (1 to
// 2147483647), 0 otherwise.
qint64 codigoDaBarra(const QString& barra)
{
    // 2147483647 passes, 2147483648 gives 0. The caller tests for 0 or less, so a negative number
    // counts as none too.
    const qint64 n = CodigoBalancaNormalizado(barra);
    return n <= std::numeric_limits<qint32>::max() ? n : 0;
}

qvreport::PageDocument tabela(const RowSet& produtos)
{
    qvreport::Report report;
    report.title = QStringLiteral("Tabela de produtos da balança");
    report.previewCaption = report.title;
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    Band& cab = report.addBand(BandKind::PageHeader, 140, QStringLiteral("cabecalho"));
    CabecalhoLoja(cab, 598);
    cab.add(qvreport::Texto(QStringLiteral("pagina"), {560, 0, 158, 28}, QString(), 9, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("titulo"), {0, 96, qvreport::kLarguraA4, 18}, report.title, 13, true,
                            Qt::AlignHCenter | Qt::AlignTop));
    // One table places both the headings and the detail cells, so they stay in line; the names are
    // also the keys the detail callback looks up.
    const struct {
        const char* nome;
        const char* titulo;
        qreal x, w;
        bool direita;
    } colunas[] = {{"codigo_balanca", "Código", 0, 70, true},
                   {"descricao", "Descrição do Produto", 80, 480, false},
                   {"un", "UN", 570, 40, false},
                   {"venda", "Preço", 618, 100, true}};
    for (const auto& c : colunas)
        cab.add(qvreport::Texto(QStringLiteral("h_") + QLatin1String(c.nome), {c.x, 122, c.w, 14},
                                QString::fromUtf8(c.titulo), 9, true,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    cab.add(qvreport::Traco(138));
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    // The page number is known only while a page is being made, hence the text set here. The
    // report is captured by reference, which holds because the layout runs before this function
    // returns.
    cab.beforePrint = [&report, hoje](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text =
            QStringLiteral("Data: ") + hoje + QStringLiteral("\nPágina: ") + QString::number(report.pageNumber());
    };
    Band& det = report.addBand(BandKind::Detail, 14, QStringLiteral("detalhe"));
    for (const auto& c : colunas)
        det.add(qvreport::Texto(QLatin1String(c.nome), {c.x, 0, c.w, 13}, QString(), 9, false,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    // The rows are captured by reference too and read while the layout goes through the lines, so
    // produtos must outlive that run.
    qvreport::DetalhePorLinha(report, det, static_cast<qsizetype>(produtos.rows.size()),
                              [&produtos](Band& b, qsizetype linha) {
                                  const Row& r = produtos.rows.at(static_cast<size_t>(linha));
                                  b.item(QStringLiteral("codigo_balanca")).text = r.value(1).toString().trimmed();
                                  b.item(QStringLiteral("descricao")).text = r.value(3).toString().trimmed();
                                  b.item(QStringLiteral("un")).text = r.value(4).toString().trimmed();
                                  b.item(QStringLiteral("venda")).text = FormataValor(r.value(5).toDouble()).trimmed();
                              });
    return qvreport::ReportLayout::run(report);
}

} // namespace

ConfigBalanca LerConfigBalanca()
{
    const std::optional<DataPacket> p = LerDataPacket(ProgramFolder::file(kArquivo));
    // Just the first row counts. A modelo that isn't a number reads as 0.
    if (p && !p->linhas.isEmpty()) {
        const QMap<QString, QString>& r = p->linhas.front();
        return {r.value(QStringLiteral("pasta")), r.value(QStringLiteral("modelo")).toInt()};
    }
    // With no packet or no row, the program's own folder and the first model serve as the start.
    return {ProgramFolder::path(), 0};
}

void GravarConfigBalanca(const ConfigBalanca& c)
{
    DataPacket p;
    p.campos = {{QStringLiteral("pasta"), QStringLiteral("string"), 100},
                {QStringLiteral("modelo"), QStringLiteral("i4"), 0}};
    p.linhas = {{{QStringLiteral("pasta"), c.pasta}, {QStringLiteral("modelo"), QString::number(c.modelo)}}};
    GravarDataPacket(p, ProgramFolder::file(kArquivo));
}

ExportacaoBalanca ExportaBalanca(ModeloCargaBalanca modelo, const QString& pasta)
{
    ExportacaoBalanca e;
    Database& banco = dm().dbdados;
    // One instant for the whole run, so every price is judged against the same moment however long
    // the loop takes.
    const QDateTime agora = Clock::now();
    for (const Row& r : produtosDaBalanca().rows) {
        const int codigo = r.value(0).toInt();
        qint64 balanca = CodigoBalancaNormalizado(r.value(1).toString());
        const QString barra = r.value(2).toString().trimmed();
        if (balanca <= 0) {
            // The scale code comes from the barcode; a manufacturer's GTIN
            // stays, anything else gets an internal barcode of the program.
            balanca = codigoDaBarra(barra);
            // An empty barcode, one that fails the check or one that begins with 50 doesn't count
            // as a GTIN and is replaced below. The scale code has to be read from the old barcode
            // before that happens.
            const bool gtin = !barra.isEmpty() && CodigoBarrasValido(barra) && !barra.startsWith(QLatin1String("50"));
            // Each product commits by itself, so codes given to earlier products stay even if a
            // later one, or the writing of the files, raises. The barcode and scale code of one
            // product are saved together or not at all.
            Transaction tx(banco);
            if (!gtin) {
                const QString nova = CodigoBarrasInterno(agora, ProximoCodigoBarras());
                banco.Exec(QStringLiteral("update produtos set barra=? where codigo=?"), {nova, codigo});
            }
            // Nothing is stored when the barcode gave no usable number; the product then lands in
            // semCodigo.
            if (balanca > 0)
                banco.Exec(QStringLiteral("update produtos set codigo_balanca=? where codigo=?"),
                           {QString::number(balanca), codigo});
            tx.commit();
        }
        // Lets the window repaint during a long loop; clicks and keys wait, so a second export
        // can't start from inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Skipping one product doesn't stop the run: the others still go into the files.
        if (balanca <= 0) {
            e.semCodigo << QStringLiteral("%1 %2").arg(codigo).arg(r.value(3).toString().trimmed());
            continue;
        }
        ItemCargaBalanca item;
        // The comparison is exact; any other text, kg in small letters included, means sale by
        // unit.
        item.Tipo =
            r.value(4).toString() == QLatin1String("KG") ? TipoVendaBalanca::tpvPeso : TipoVendaBalanca::tpvUnidade;
        item.Codigo = balanca;
        item.Descricao = r.value(3).toString();
        // The files carry whole cents: a price kept with more figures is
        // rounded as every amount is.
        item.ValorVenda = ArredondaABNT(precoAtual(codigo, r.value(5).toDouble(), agora), 2);
        item.Validade = r.value(6).toInt();
        e.itens.append(item);
    }
    // The writer gets the complete list in one call, after every product has been looked at; an
    // exception in the loop means it is not reached.
    e.arquivos = scaleLoadWriter().GerarArquivos(modelo, pasta, e.itens);
    return e;
}

Tfrmbalancas::Tfrmbalancas(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmbalancas", QStringLiteral("Exportar lista de produtos para gerenciador de balança"),
                QStringLiteral("Exportar produtos para balança"), QSize(700, 330));
    cbmodelo = new QComboBox(this);
    cbmodelo->setObjectName(QStringLiteral("cbmodelo"));
    for (int i = 0; i < kModelosCargaBalanca; ++i)
        cbmodelo->addItem(NomeModeloCargaBalanca(static_cast<ModeloCargaBalanca>(i)));
    auto* rotulo = new QLabel(QStringLiteral("Modelo de balança"), this);
    rotulo->setGeometry(16, 46, 300, 18);
    cbmodelo->setGeometry(16, 64, 300, 28);
    edtpasta = ui::captionedField(this, "edtpasta", QStringLiteral("Pasta"), {16, 106, 620, 46}, {.maxLength = 100}, 8);
    btpasta = CriaBotao(this, "btpasta", QStringLiteral("..."), {642, 124, 42, 28});
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(16, 190, 668, 22);
    barra->setValue(0);
    auto* andamento = new QLabel(QStringLiteral("Andamento do processo"), this);
    andamento->setGeometry(16, 170, 300, 18);
    btexportar = CriaBotao(this, "btexportar", QStringLiteral("&Exportar"), {16, 270, 180, 42});
    btimprimir = CriaBotao(this, "btimprimir", QStringLiteral("&Imprimir tabela"), {204, 270, 180, 42});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {504, 270, 180, 42});
    for (QWidget* w : std::initializer_list<QWidget*>{cbmodelo, edtpasta})
        w->installEventFilter(this);
    connect(btpasta, &QPushButton::clicked, this, [this] { btpastaClick(); });
    connect(btexportar, &QPushButton::clicked, this, [this] { btexportarClick(); });
    connect(btimprimir, &QPushButton::clicked, this, [this] { btimprimirClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Loaded at construction, so showing the window again keeps what the operator has chosen.
    FormActivate();
}

void Tfrmbalancas::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    cbmodelo->setFocus();
}

void Tfrmbalancas::FormActivate()
{
    const ConfigBalanca c = LerConfigBalanca();
    edtpasta->setText(c.pasta);
    // A stored model outside the list, such as -1, falls back to the first entry.
    cbmodelo->setCurrentIndex(c.modelo >= 0 && c.modelo < kModelosCargaBalanca ? c.modelo : 0);
}

void Tfrmbalancas::btpastaClick()
{
    const QString pasta = SelecionaPasta(edtpasta->text());
    // An empty answer keeps the folder already in the field.
    if (!pasta.isEmpty())
        edtpasta->setText(pasta);
}

bool Tfrmbalancas::btexportarClick()
{
    const int modelo = cbmodelo->currentIndex();
    if (modelo < 0) {
        Aviso(QStringLiteral("Selecione o modelo da balança !"));
        return false;
    }
    const QString pasta = edtpasta->text().trimmed();
    GravaLogDiario(QStringLiteral("EXPORTAÇÃO DO CADASTRO DE PRODUTOS PARA BALANÇA ") + cbmodelo->currentText()
                   + QStringLiteral(" ") + pasta);
    ExportacaoBalanca e;
    try {
        barra->setValue(0);
        e = ExportaBalanca(static_cast<ModeloCargaBalanca>(modelo), pasta);
        barra->setValue(barra->maximum());
        // Saved only after the files are out: a failed export leaves the earlier settings in
        // confbal.xml.
        GravarConfigBalanca({pasta, modelo});
    } catch (const ItensForaDoLeiaute& ex) {
        // Every product that does not fit, in a list that scrolls, and that
        // nothing was written.
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Produtos que não cabem no arquivo da balança %1:").arg(ex.modelo),
                      QStringLiteral("Nenhum arquivo foi gerado !"), ex.itens, 0);
        return false;
    } catch (const std::exception& ex) {
        Aviso(QString::fromUtf8(ex.what()));
        return false;
    }
    // Products left out are just a warning: the dialog still closes as accepted and the method
    // returns true.
    if (!e.semCodigo.isEmpty())
        MostraAlerta(QStringLiteral("Produtos sem código de balança, não exportados:\n") + e.semCodigo.join(u'\n'), 0);
    accept();
    return true;
}

void Tfrmbalancas::btimprimirClick()
{
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    qvreport::showOrPrint(tabela(produtosDaBalanca()), opcoes);
}

bool Tfrmbalancas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        // ENTER on the model starts the export; in the folder field it falls through to the
        // dialog's usual handling.
        if (watched == cbmodelo && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            btexportarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ExportarBalancas()
{
    Tfrmbalancas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
