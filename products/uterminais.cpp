/*
 * Exports the product list to a text file for price-check terminals and remembers the chosen
 * layout and target path in a small settings file. The dialog fills itself from the stored
 * settings, and its export button stores them again before it writes the list, so the choice is
 * kept even if writing the list fails. Each exported row goes through the line formatter into one
 * byte buffer, which reaches the disk in a single write. Errors travel as exceptions up to the
 * button's handler, which shows them and leaves the dialog open.
 */
#include "products/uterminais.h"

#include "core/DataPacket.h"
#include "core/DataSet.h"
#include "core/EInOutError.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "platform/sound/Sound.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <exception>

namespace {

const QString kArquivo = QStringLiteral("terminalc.xml");

// Cuts or pads to exactly the width, so one column never shifts the next: at width 2, "UNID" gives
// "UN" and "K" gives "K" and a blank.
QString ajustado(const QString& t, int largura) { return t.left(largura).leftJustified(largura, u' '); }

} // namespace

ConfigTerminal LerConfigTerminal()
{
    // Only the first row counts; no packet, or one without rows, falls through to the defaults
    // below.
    const std::optional<DataPacket> p = LerDataPacket(ProgramFolder::file(kArquivo));
    if (p && !p->linhas.isEmpty()) {
        const QMap<QString, QString>& r = p->linhas.front();
        // A missing or non-numeric `modelo` reads as 0, because toInt gives 0 on failure.
        return {r.value(QStringLiteral("modelo")).toInt(), r.value(QStringLiteral("pasta"))};
    }
    const QString pasta = ProgramFolder::file(QStringLiteral("terminal"));
    QDir().mkpath(pasta);
    return {0, QDir(pasta).filePath(QStringLiteral("itens.txt"))};
}

void GravarConfigTerminal(const ConfigTerminal& c)
{
    DataPacket p;
    // The 100 of `pasta` matches the longest text the dialog's path field accepts.
    p.campos = {{QStringLiteral("modelo"), QStringLiteral("i4"), 0},
                {QStringLiteral("pasta"), QStringLiteral("string"), 100}};
    p.linhas = {{{QStringLiteral("modelo"), QString::number(c.modelo)}, {QStringLiteral("pasta"), c.pasta}}};
    GravarDataPacket(p, ProgramFolder::file(kArquivo));
}

QString LinhaTerminal(int modelo, const QString& barra, const QString& descricao, const QString& un, double venda)
{
    const QString preco = FormataNumero(venda, 3).trimmed();
    // Product 789, "Arroz", "UN" at 5.5 gives "789|Arroz UN|5,500|": description and unit share
    // one field.
    if (modelo == 1)
        return barra.trimmed() + u'|' + descricao.trimmed() + u' ' + un + u'|' + preco + u'|';
    // 13 + 18 + 2 + 8 = 41 characters without separators: fields are told apart by position alone.
    return ajustado(barra, 13) + ajustado(descricao, 18) + ajustado(un, 2) + ajustado(preco, 8);
}

int ExportaTerminal(DataSet& produtos, const ConfigTerminal& c)
{
    // The result is not tested here: if the folder cannot be made, the open below fails and
    // throws.
    QDir().mkpath(QFileInfo(c.pasta).absolutePath());
    QByteArray bytes;
    int linhas = 0;
    const QStringList campos = produtos.FieldNames();
    // Positions are looked up once, before the loop; a column the data set lacks gives -1.
    const auto coluna = [&campos](const char* nome) { return static_cast<int>(campos.indexOf(QLatin1String(nome))); };
    // `ativo` reads against its name: true marks a deactivated product, as the filter in the loop
    // shows.
    const int barra = coluna("barra"), descricao = coluna("descricao"), un = coluna("un"), venda = coluna("venda"),
              ativo = coluna("ativo"), qtde = coluna("qtde");
    // An absent column reads as an empty value: without `ativo` no row counts as deactivated,
    // without `venda` the price is 0.
    const auto valor = [&produtos](int r, int c) { return c < 0 ? QVariant() : produtos.ValueAt(r, c); };
    for (int r = 0; r < produtos.RecordCount(); ++r) {
        const QString b = valor(r, barra).toString();
        // The fixed layout holds 13 characters, and a longer code would be cut into a different
        // one. The rule applies to both layouts, and blanks count because the text is not trimmed
        // yet.
        if (b.size() > 13)
            continue;
        // A deactivated product is still sold while it has stock.
        if (valor(r, ativo).toBool() && !(valor(r, qtde).toDouble() > 0))
            continue;
        bytes += encodeWindows1252(LinhaTerminal(c.modelo, b, valor(r, descricao).toString(), valor(r, un).toString(),
                                                 valor(r, venda).toDouble()))
                 + "\r\n";
        ++linhas;
    }
    // Opened only after all lines are built, so an error while reading rows leaves an existing
    // file untouched. A short write counts as a failure, like a failed open.
    QFile f(c.pasta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(c.pasta, f.errorString()));
    return linhas;
}

Tfrmterminais::Tfrmterminais(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmterminais", QStringLiteral("Exportação da lista de produtos"),
                QStringLiteral("EXPORTAR P/TERMINAIS DE CONSULTA"), QSize(700, 330));
    rgmodelo =
        new RadioGroup(QStringLiteral("Tipo de Terminal de Consulta"),
                       {QStringLiteral("F2 - ELGIN TT-300 VADER"), QStringLiteral("F3 - GERTEC BUSCA PRECO")}, this, 2);
    rgmodelo->setObjectName(QStringLiteral("rgmodelo"));
    rgmodelo->setGeometry(16, 46, 668, 60);
    // The group takes no focus, so the path field keeps the keyboard and its event filter handles
    // F2 and F3.
    rgmodelo->setFocusPolicy(Qt::NoFocus);
    edtpasta = ui::captionedField(this, "edtpasta", QStringLiteral("Pasta onde o arquivo será gerado"),
                                  {16, 116, 620, 46}, {.maxLength = 100}, 8);
    btpasta = CriaBotao(this, "btpasta", QStringLiteral("..."), {642, 134, 42, 28});
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(16, 196, 668, 22);
    barra->setValue(0);
    auto* andamento = new QLabel(QStringLiteral("Andamento do processo"), this);
    andamento->setGeometry(16, 176, 300, 18);
    btexportar = CriaBotao(this, "btexportar", QStringLiteral("&Exportar"), {16, 270, 180, 42});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {504, 270, 180, 42});
    EditKeys::install(edtpasta, btvoltar);
    // Qt asks the filter installed last first, so this class sees its keys ahead of filters set on
    // the field earlier.
    edtpasta->installEventFilter(this);
    connect(btpasta, &QPushButton::clicked, this, [this] { btpastaClick(); });
    connect(btexportar, &QPushButton::clicked, this, [this] { btexportarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    FormActivate();
}

void Tfrmterminais::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtpasta->setFocus();
}

void Tfrmterminais::FormActivate()
{
    const ConfigTerminal c = LerConfigTerminal();
    // Any stored model but 1 selects the first option, the same rule the export applies in
    // reverse.
    rgmodelo->setItemIndex(c.modelo == 1 ? 1 : 0);
    edtpasta->setText(c.pasta);
}

void Tfrmterminais::btpastaClick()
{
    // A folder chosen names the file "itens.txt" in it.
    const QString atual = QFileInfo(edtpasta->text()).absolutePath();
    // An empty answer or the same folder changes nothing, which keeps a file name typed by hand.
    // From C:/a/lista.txt, choosing C:/b gives C:/b/itens.txt.
    const QString pasta = SelecionaPasta(atual);
    if (!pasta.isEmpty() && pasta != atual)
        edtpasta->setText(QDir(pasta).filePath(QStringLiteral("itens.txt")));
}

bool Tfrmterminais::btexportarClick()
{
    const ConfigTerminal c{rgmodelo->itemIndex() == 1 ? 1 : 0, edtpasta->text().trimmed()};
    DataSet& produtos = tblprod();
    try {
        GravarConfigTerminal(c);
        // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
        barra->setRange(0, std::max(1, produtos.RecordCount()));
        barra->setValue(0);
        ExportaTerminal(produtos, c);
        barra->setValue(barra->maximum());
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    currentSound().beep();
    MostraAlerta(QStringLiteral("Arquivo %1 Gerado com sucesso !").arg(c.pasta), 0);
    accept();
    return true;
}

bool Tfrmterminais::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtpasta && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The key is consumed even when the export fails, so it does not go on to the dialog's
            // own ENTER handling.
            btexportarClick();
            return true;
        }
        if (k == Qt::Key_F2 || k == Qt::Key_F3) {
            rgmodelo->setItemIndex(k == Qt::Key_F2 ? 0 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ExportarTerminais()
{
    Tfrmterminais form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
