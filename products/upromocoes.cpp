/*
 * Lists the promotions of prod7 with their products and acts on the current one: editing,
 * deleting, labels, posters and a printed listing. Grid, actions and reports share one data set,
 * qrporomocoes, whose cursor is the selection, so the actions that reopen or walk it set its
 * position again. Buttons and the grid's keys lead to the same methods. Changes go to prod7, here
 * or through the editor Tfrmpromocao, and AbreQrPromocoes then reads the list again.
 */
#include "products/upromocoes.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/LanFiles.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/CabecalhoEmpresa.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportItems.h"
#include "platform/report/ReportLayout.h"
#include "pos/ServicosImpressao.h"
#include "products/CabecalhoLoja.h"
#include "products/ImagensProduto.h"
#include "products/JanelaProdutos.h"
#include "products/PickerFrame.h"
#include "products/upromocao.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <exception>

using qvreport::Band;
using qvreport::BandKind;

namespace {

// The inner join leaves out a promotion whose product isn't in produtos. The order by numero keeps
// the rows in the same sequence at each reopening, which btapagarClick relies on when it goes back
// to a record number.
const QString kSelect = QStringLiteral(
    "select prod7.*,produtos.descricao,produtos.un,produtos.ref,produtos.barra,produtos.marca,produtos.custo,"
    "produtos.venda,produtos.qtde from prod7 inner join produtos on produtos.codigo=prod7.codigo order by "
    "prod7.numero");

// Posters and listing all pass through here, so that each opens in the preview first.
void mostra(const qvreport::PageDocument& doc)
{
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    qvreport::showOrPrint(doc, opcoes);
}

// The product's first photograph, fetched into temp and read; the notices
// of a missing or unreadable file (the poster goes on without it).
QImage fotoDoProduto(int codigo)
{
    // Rows without a file name are skipped, and the order makes the choice repeatable: of b.jpg
    // and a.jpg, a.jpg is taken. A product with no photograph gives a null image and no notice.
    const QString arquivo =
        dm().dbdados
            .SelectValue(QStringLiteral("select arquivo from prod4 where codigo=? and coalesce(arquivo,'')<>'' "
                                        "order by arquivo"),
                         {codigo})
            .toString()
            .trimmed();
    if (arquivo.isEmpty())
        return {};
    return BaixaImagem(arquivo, QStringLiteral("Foto do produto inexistente ou corrompida !"));
}

// "Relação de Promoçoes", A4 landscape.
qvreport::PageDocument Listagem(DataSet& q)
{
    // campo ties three things together: the heading's name (with h_ before it), the detail item's
    // name and the field whose text fills it. A new column therefore needs a field of that name in
    // the data set.
    struct Coluna {
        const char* campo;
        const char* titulo;
        qreal x, w;
        bool direita;
    };
    // x and w are set by hand and must not overlap: marca starts at 476 and is 120 wide, so it
    // ends at 596, four before custo at 600.
    static constexpr Coluna kColunas[] = {
        {"desc_tipo", "Tipo de promoção", 0, 90, false},
        {"barra", "Cod.Barras", 94, 96, false},
        {"descricao", "Descrição do Produto", 194, 250, false},
        {"un", "UN", 448, 24, false},
        {"marca", "Marca / Fábrica", 476, 120, false},
        {"custo", "Custo R$", 600, 60, true},
        {"venda", "Preço R$", 664, 60, true},
        {"preco", "Promoção", 728, 60, true},
        {"dti", "Início", 794, 110, false},
        {"dtf", "Fim", 908, 110, false},
    };
    qvreport::Report report;
    report.title = QStringLiteral("Relação de Promoçoes");
    report.previewCaption = report.title;
    report.paperMm = QSizeF(297, 210);
    report.marginTopMm = report.marginBottomMm = report.marginLeftMm = report.marginRightMm = 10;
    // The 297 mm of the landscape sheet less a 10 mm margin on each side.
    const qreal largura = qvreport::mmToPx(277);
    Band& cab = report.addBand(BandKind::PageHeader, 140, QStringLiteral("cabecalho"));
    CabecalhoLoja(cab, largura - 120);
    cab.add(qvreport::Texto(QStringLiteral("pagina"), {largura - 200, 0, 200, 28}, QString(), 9, false,
                            Qt::AlignRight | Qt::AlignTop));
    cab.add(qvreport::Texto(QStringLiteral("titulo"), {0, 96, largura, 18}, report.title, 13, true,
                            Qt::AlignHCenter | Qt::AlignTop));
    for (const Coluna& c : kColunas)
        cab.add(qvreport::Texto(QStringLiteral("h_") + QLatin1String(c.campo), {c.x, 122, c.w, 14},
                                QString::fromUtf8(c.titulo), 9, true,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    cab.add(qvreport::Traco(138, largura));
    const QString emitido = AgoraImpresso();
    // The page number is known only while the pages are laid out, so it is written at each header,
    // whereas emitido is taken once and is the same on them all. report is captured by reference,
    // which holds because run is called before this function returns.
    cab.beforePrint = [&report, emitido](Band& b, bool&) {
        b.item(QStringLiteral("pagina")).text = QStringLiteral("Página: ") + QString::number(report.pageNumber())
                                                + QStringLiteral("\nEmitido em ") + emitido;
    };
    Band& det = report.addBand(BandKind::Detail, 14, QStringLiteral("detalhe"));
    for (const Coluna& c : kColunas)
        det.add(qvreport::Texto(QLatin1String(c.campo), {c.x, 0, c.w, 13}, QString(), 9, false,
                                (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    q.First();
    qvreport::DetalhePorLinha(report, det, q.RecordCount(), [&q](Band& b, qsizetype linha) {
        q.SetRecNo(static_cast<int>(linha) + 1);
        for (const Coluna& c : kColunas)
            b.item(QLatin1String(c.campo)).text = q.FieldByName(QLatin1String(c.campo)).DisplayText().trimmed();
    });
    return qvreport::ReportLayout::run(report);
}

} // namespace

const QString Tfrmpromocoes::kLayout = QStringLiteral("dbgridpromocoes.cnf");

// Hands the data set out without opening it, so a caller that can't be sure of an earlier
// AbreQrPromocoes must check Active() first, as Tfrmpromocao does.
DataSet& qrporomocoes() { return dm().Tabela(QStringLiteral("qrporomocoes"), dm().dbdados, QString()); }

DataSet& AbreQrPromocoes()
{
    DataSet& q = qrporomocoes();
    q.Close();
    q.SetSQL(kSelect);
    q.Open();
    // The display texts are attached once, after the first opening. The mark is kept on the data
    // set itself because this function runs again after each change and with each new window.
    if (!q.property("qv_exibicao").toBool()) {
        LigaExibicao(q, QStringLiteral("qrporomocoes"));
        q.setProperty("qv_exibicao", true);
    }
    return q;
}

// foto is left empty: only the full A4 poster shows a photograph, and btcartazClick fetches it, so
// the half sheet costs no download.
DadosCartaz DadosDoCartaz(DataSet& p)
{
    DadosCartaz d;
    d.descricao = TextoCampo(p, "descricao");
    d.marca = TextoCampo(p, "marca");
    d.ref = TextoCampo(p, "ref");
    d.barra = TextoCampo(p, "barra");
    d.preco = p.FieldByName(QStringLiteral("preco")).AsFloat();
    return d;
}

Tfrmpromocoes::Tfrmpromocoes(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmpromocoes", QStringLiteral("Relação de promoções"), QStringLiteral("Promoções"),
                QSize(1300, 700));
    dbgridpromocoes = new QTableView(this);
    dbgridpromocoes->setObjectName(QStringLiteral("dbgridpromocoes"));
    dbgridpromocoes->setGeometry(16, 44, 1080, 640);
    // Read once first, so that the grid finds the display columns (the kind's text).
    AbreQrPromocoes();
    MostraNaGrade(*dbgridpromocoes, qrporomocoes(),
                  {{"numero", "Nro."},
                   {"desc_tipo", "Tipo"},
                   {"dti", "Início"},
                   {"dtf", "Fim"},
                   {"barra", "Cod.Barras"},
                   {"descricao", "Descrição do produto"},
                   {"un", "UN"},
                   {"preco", "Preço R$"},
                   {"qtde_venda", "Qtde.Compra"},
                   {"ref", "Referência"},
                   {"marca", "Marca / Fábrica"},
                   {"custo", "Custo R$"},
                   {"venda", "Venda R$"},
                   {"qtde", "Estoque"}},
                  QStringLiteral("descricao"));
    CorAoFocar(dbgridpromocoes);
    dbgridpromocoes->installEventFilter(this);
    int y = 44;
    // Each button is 40 high and the step is 46, so they stand at 44, 90, 136 and so on to 366 for
    // the eighth; the order of the calls is the order on screen. acao is copied into the inner
    // lambda because the connection outlives the constructor.
    const auto botao = [this, &y](const char* nome, const QString& texto, void (Tfrmpromocoes::*acao)()) {
        QPushButton* b = CriaBotao(this, nome, texto, {1106, y, 178, 40});
        y += 46;
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        return b;
    };
    btalterar = botao("btalterar", QStringLiteral("ENTER - Alterar"), &Tfrmpromocoes::btalterarClick);
    btapagar = botao("btapagar", QStringLiteral("DEL - Apagar"), &Tfrmpromocoes::btapagarClick);
    btetiqueta = botao("btetiqueta", QStringLiteral("F2 - Etiqueta"), &Tfrmpromocoes::btetiquetaClick);
    btcartaz = botao("btcartaz", QStringLiteral("F3 - Cartaz A4"), &Tfrmpromocoes::btcartazClick);
    btcartazmeia = botao("btcartazmeia", QStringLiteral("F8 - Cartaz meio A4"), &Tfrmpromocoes::btcartazmeiaClick);
    btlistagem = botao("btlistagem", QStringLiteral("F5 - Listagem"), &Tfrmpromocoes::btlistagemClick);
    btarquivar = botao("btarquivar", QStringLiteral("F6 - Arquivar"), &Tfrmpromocoes::btarquivarClick);
    btarquivarinativas =
        botao("btarquivarinativas", QStringLiteral("F7 - Arquivar inativas"), &Tfrmpromocoes::btarquivarClick);
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {1106, 644, 178, 40});
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Applied last, since the columns must exist by then; with no file yet the grid keeps the
    // arrangement built above.
    if (QFile::exists(ProgramFolder::file(kLayout)))
        GridLayoutFile::apply(*dbgridpromocoes, GridLayoutFile::read(ProgramFolder::file(kLayout)));
}

// Saves the grid's layout however the window was closed. The grid still exists here, because Qt
// deletes child widgets in the base destructor, after this body.
Tfrmpromocoes::~Tfrmpromocoes()
{
    GridLayoutFile::write(ProgramFolder::file(kLayout), GridLayoutFile::capture(*dbgridpromocoes));
}

void Tfrmpromocoes::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
    dbgridpromocoes->setFocus();
}

// Runs at each show, so the list is fresh and starts at its first row. The widths are measured
// after the rows are loaded, because they depend on the texts.
void Tfrmpromocoes::FormActivate()
{
    AbreQrPromocoes().First();
    dbgridpromocoes->resizeColumnsToContents();
}

// The guard shared by the actions on one row: besides an open list with rows, the current row must
// have a codigo.
bool Tfrmpromocoes::temPromocao()
{
    DataSet& q = qrporomocoes();
    return q.Active() && !q.IsEmpty() && !q.FieldByName(QStringLiteral("codigo")).AsString().isEmpty();
}

void Tfrmpromocoes::btalterarClick()
{
    if (!temPromocao())
        return Aviso(QStringLiteral("Não existe promoção selecionada para alterar !"));
    DataSet& q = qrporomocoes();
    const int numero = q.FieldByName(QStringLiteral("numero")).AsInteger();
    // The editor's product panel shows the promotion's product.
    DataSet& prod = tblprod();
    // With tblprod closed the editor's panel stays empty, yet the save still reaches the right
    // row, since it updates by numero.
    if (prod.Active())
        prod.Locate(QStringLiteral("codigo"), q.FieldByName(QStringLiteral("codigo")).AsInteger());
    // Origem 1 makes the editor take its values from this list's current row, so the cursor must
    // not move before this call.
    EditarPromocao(false, numero, 1);
    // Reopening loses the position, so the row is found again by its number, whether the editor
    // saved or was cancelled.
    AbreQrPromocoes().Locate(QStringLiteral("numero"), numero);
}

void Tfrmpromocoes::btapagarClick()
{
    if (!temPromocao())
        return Aviso(QStringLiteral("Não existe item para excluir !"));
    if (!MostraAlerta(QStringLiteral("A promoção selecionada será excluída ?!"), 1))
        return;
    DataSet& q = qrporomocoes();
    // The row itself will be gone, so its position is kept instead: after deleting record 3 of 5,
    // the former record 4 is the third and becomes current.
    const int linha = q.RecNo();
    try {
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        banco.Exec(QStringLiteral("delete from prod7 where numero=?"),
                   {q.FieldByName(QStringLiteral("numero")).AsInteger()});
        tx.commit();
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
    }
    // Also runs when the delete failed, so the list shows what the table really holds.
    AbreQrPromocoes().SetRecNo(linha);
}

void Tfrmpromocoes::btetiquetaClick()
{
    if (!temPromocao())
        return;
    DataSet& q = qrporomocoes();
    // Labels cover the fixed price (0) and the wholesale price (1); the posters are narrower and
    // accept 0 alone.
    if (q.FieldByName(QStringLiteral("tipo")).AsInteger() > 1)
        return Aviso(QStringLiteral("Esta modalidade de promoção não foi implementado !"));
    const auto& etiqueta = servicosImpressao().EtiquetaPromocao;
    // The label printing is a function supplied from elsewhere; while none is set, the key does
    // nothing.
    if (!etiqueta)
        return;
    etiqueta(q.FieldByName(QStringLiteral("codigo")).AsInteger(), q.FieldByName(QStringLiteral("numero")).AsInteger());
}

// Both posters ask here first. They show one price and have no place for a minimum quantity, and
// only tipo 0 passes. An empty list is refused without a word, another kind with a notice naming
// it.
bool Tfrmpromocoes::posterPermitido()
{
    if (!temPromocao())
        return false;
    DataSet& q = qrporomocoes();
    if (q.FieldByName(QStringLiteral("tipo")).AsInteger() == 0)
        return true;
    Aviso(QStringLiteral("O cartaz desta modalidade de promoção (%1) não foi implementado !")
              .arg(q.FieldByName(QStringLiteral("desc_tipo")).DisplayText().trimmed()));
    return false;
}

void Tfrmpromocoes::btcartazClick()
{
    if (!posterPermitido())
        return;
    DataSet& q = qrporomocoes();
    DadosCartaz d = DadosDoCartaz(q);
    // The photograph is added before the poster is built from d; a null image doesn't stop the
    // poster.
    d.foto = fotoDoProduto(q.FieldByName(QStringLiteral("codigo")).AsInteger());
    Tqrcartaz_a4_retrato cartaz(d);
    mostra(cartaz.Paginas());
}

void Tfrmpromocoes::btcartazmeiaClick()
{
    if (!posterPermitido())
        return;
    Tqrcartaz_a4_retratomeia cartaz(DadosDoCartaz(qrporomocoes()));
    mostra(cartaz.Paginas());
}

void Tfrmpromocoes::btlistagemClick()
{
    DataSet& q = qrporomocoes();
    if (!q.Active())
        return;
    // Listagem walks the cursor the grid shows, so the operator's row is noted before and restored
    // after the preview.
    const int linha = q.RecNo();
    mostra(Listagem(q));
    q.SetRecNo(linha);
}

void Tfrmpromocoes::btarquivarClick() { Aviso(QStringLiteral("Este recurso não foi implementado ainda !")); }

// Sees the grid's keys before the grid does. Returning true keeps the table from acting on the
// same key as well; keys without a case, such as the arrows, go on and move the selection.
bool Tfrmpromocoes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dbgridpromocoes || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btalterarClick(); return true;
    case Qt::Key_Delete: btapagarClick(); return true;
    case Qt::Key_F2: btetiquetaClick(); return true;
    case Qt::Key_F3: btcartazClick(); return true;
    case Qt::Key_F8: btcartazmeiaClick(); return true;
    case Qt::Key_F5: btlistagemClick(); return true;
    case Qt::Key_F6:
    case Qt::Key_F7: btarquivarClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

// Each call builds a new window, and the column layout is written when form goes out of scope,
// after exec has returned.
void RelacaoPromocoes()
{
    Tfrmpromocoes form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
