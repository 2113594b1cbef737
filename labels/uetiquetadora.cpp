/*
 * Runs the screen that prints product labels, either on the label printer through a stored layout
 * or as A4 sheets shown in a preview. AbrirEtiquetadora positions the shared tblprod cursor on the
 * product, sets the origin and sources, and only then activates the form, which loads that
 * origin's saved printer and layout. The two label-printer actions check the layout, save the
 * configuration, check the printer and then call imprimir, which takes the product from the
 * cursor's current row. The A4 actions walk the same cursor but need neither layout nor printer,
 * and leave the window open.
 */
#include "labels/uetiquetadora.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/EInOutError.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/QvException.h"
#include "labels/ConfigEtiquetadora.h"
#include "labels/FolhasEtiquetas.h"
#include "labels/uetiquetadoragrafica.h"
#include "platform/sound/Sound.h"
#include "printing/TextPrinting.h"
#include "printing/ui/PrinterPickers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString texto(const char* s) { return QString::fromUtf8(s); }

} // namespace

Tfrmetiquetadora::Tfrmetiquetadora(QWidget* parent) : TelaEtiquetas(QStringLiteral("Tfrmetiquetadora"), parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbtitulo);
    auto* g = new QGridLayout;
    v->addLayout(g);
    const int linha = camposProduto(g, 0);
    g->addWidget(new QLabel(texto("Modelo de etiqueta"), this), linha, 0, 1, 2);
    cbetq_etiqueta = new QComboBox(this);
    cbetq_etiqueta->setObjectName(QStringLiteral("cbetq_etiqueta"));
    g->addWidget(cbetq_etiqueta, linha + 1, 0, 1, 2);
    g->addWidget(new QLabel(texto("Impressora de Etiquetas"), this), linha, 2, 1, 2);
    edtetq_impressora_nome = new QLineEdit(this);
    edtetq_impressora_nome->setObjectName(QStringLiteral("edtetq_impressora_nome"));
    somenteLeitura(edtetq_impressora_nome);
    g->addWidget(edtetq_impressora_nome, linha + 1, 2);
    btimpressora = new QPushButton(QStringLiteral("..."), this);
    btimpressora->setObjectName(QStringLiteral("btimpressora"));
    btimpressora->setFocusPolicy(Qt::NoFocus);
    btimpressora->setMaximumWidth(32);
    g->addWidget(btimpressora, linha + 1, 3);

    auto botao = [this, v](const char* nome, const char* legenda) {
        auto* b = new QPushButton(texto(legenda), this);
        b->setObjectName(QString::fromLatin1(nome));
        v->addWidget(b);
        return b;
    };
    btimprimir = botao("btimprimir", "&Imprimir etiqueta(s) -  Etiquetadora");
    btetqtudo = botao("btetqtudo", "&Imprimir 1 etiqueta p/produto todo cadastro - Etiquetadora");
    bta4prod = botao("bta4prod", "Imprimir 1 etiqueta por produto - Todo o cadstro - A4");
    btwindows = botao("btwindows", "Imprimir etiquetas gráficas para Gôndola - A4");
    btnetqgraficas = botao("btnetqgraficas", "Etiquetas Gráficas");
    btvolta = botao("btvolta", "ESC - Cancelar");
    // The quantity box, created by the base screen, is tied to the print button, so this call has
    // to wait until that button exists.
    teclasNumericas(edtqtde, btimprimir);

    connect(btimpressora, &QPushButton::clicked, this, [this] { EscolherImpressora(); });
    connect(btimprimir, &QPushButton::clicked, this, [this] { ImprimirEtiquetas(); });
    connect(btetqtudo, &QPushButton::clicked, this, [this] { ImprimirCadastro(); });
    connect(bta4prod, &QPushButton::clicked, this, [this] { ImprimirA4(); });
    connect(btwindows, &QPushButton::clicked, this, [this] { ImprimirGondola(); });
    connect(btnetqgraficas, &QPushButton::clicked, this, [this] { EtiquetasGraficas(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmetiquetadora::showEvent(QShowEvent* event)
{
    TelaEtiquetas::showEvent(event);
    // Deferred to the event loop, so activation runs after the show event has been handled. When
    // AbrirEtiquetadora has already activated the form, ativado_ makes this call do nothing, so
    // the user's choices are not reset.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void Tfrmetiquetadora::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    // Reads the file that belongs to origem_etiqueta, so the origin must be set before the first
    // activation; a later change would not be picked up.
    tbletiquetadora() = LerConfigEtiquetadora(origem_etiqueta);
    const ConfigEtiquetadora& c = tbletiquetadora();
    edtetq_impressora_nome->setText(c.etq_impressora_porta);
    // The layouts in table order; the one kept is found by its code, or by
    // its position when the file kept no code.
    cbetq_etiqueta->clear();
    const RowSet rs = dm().dbdados.Select(QStringLiteral("select codigo, descricao from etiquetas order by codigo"));
    // Stays -1 until a match is found. A saved code of 7 selects the row with codigo 7 wherever it
    // stands. With no saved code, a saved position of 3 selects index 2. If code 7 is saved but no
    // longer in the table, nothing is selected: the position is not tried, since it could point at
    // a different layout.
    int escolhido = -1;
    for (const Row& r : rs.rows) {
        const int codigo = r.value(0).toInt();
        if (c.etq_etiqueta_codigo > 0 && codigo == c.etq_etiqueta_codigo)
            escolhido = cbetq_etiqueta->count();
        // The code travels as the item's data, so LayoutEscolhido does not have to parse the
        // caption.
        cbetq_etiqueta->addItem(ZerosAEsquerda(codigo, 2) + QLatin1Char(' ') + r.value(1).toString(), codigo);
    }
    if (escolhido < 0 && c.etq_etiqueta_codigo <= 0 && c.etq_etiqueta_modelo >= 1
        && c.etq_etiqueta_modelo <= cbetq_etiqueta->count())
        escolhido = c.etq_etiqueta_modelo - 1;
    // Needed even for -1, because a QComboBox selects its first entry by itself when items are
    // added to an empty list.
    cbetq_etiqueta->setCurrentIndex(escolhido);
    MostrarProduto();
    edtqtde->setText(QStringLiteral("1"));
    edtqtde->selectAll();
    edtqtde->setFocus();
}

int Tfrmetiquetadora::LayoutEscolhido() const
{
    return cbetq_etiqueta->currentIndex() < 0 ? 0 : cbetq_etiqueta->currentData().toInt();
}

// An empty result leaves the present name in place. The new name stays on screen until one of the
// label-printer actions saves it.
void Tfrmetiquetadora::EscolherImpressora()
{
    const QString escolhida = BuscarImpressora(edtetq_impressora_nome->text());
    if (!escolhida.isEmpty())
        edtetq_impressora_nome->setText(escolhida);
}

// Stores the layout both as a one-based position and as its code, the two forms FormActivate can
// read back; index 2 is saved as position 3. A file error is reported here and gives false, which
// stops the print.
bool Tfrmetiquetadora::salvarConfiguracao()
{
    ConfigEtiquetadora c;
    c.etq_impressora_porta = edtetq_impressora_nome->text();
    c.etq_etiqueta_modelo = cbetq_etiqueta->currentIndex() + 1;
    c.etq_etiqueta_codigo = LayoutEscolhido();
    try {
        GravarConfigEtiquetadora(c, origem_etiqueta);
    } catch (const EInOutError& e) {
        currentSound().beep();
        MostraAlerta(QString::fromStdString(e.what()), 0);
        return false;
    }
    // Updated after the file was written, so a failed write leaves the configuration in memory as
    // it was.
    tbletiquetadora() = c;
    return true;
}

// Both callers run this after salvarConfiguracao, so the shared configuration already holds the
// printer name shown on screen.
bool Tfrmetiquetadora::impressoraEscolhida()
{
    if (EtiquetadoraDefinida())
        return true;
    // Told once, on the screen where the printer is chosen, rather than once
    // per label sent nowhere.
    currentSound().beep();
    MostraAlerta(kAvisoEtiquetaSemImpressora, 0);
    return false;
}

// Prints the given number of copies for the product under the cursor. It works on a copy of
// fontes, so the client and promotion set by the caller are kept and just the product changes from
// row to row. A print error is shown here and returned as false, so callers stop without a second
// message.
bool Tfrmetiquetadora::imprimir(int copias)
{
    DataSet& p = tblprod();
    FontesEtiqueta f = fontes;
    f.produto = p.FieldByName(QStringLiteral("codigo")).AsInteger();
    try {
        ImprimirEtiqueta(LayoutEscolhido(), f, copias);
    } catch (const qvfiscal::EQvException& e) {
        currentSound().beep();
        MostraAlerta(QString::fromStdString(e.Message()), 0);
        return false;
    }
    return true;
}

bool Tfrmetiquetadora::ImprimirEtiquetas()
{
    const int qtde = Quantidade();
    if (qtde <= 0) {
        currentSound().beep();
        MostraAlerta(texto("Informe a quantidade de etiquetas !"), 0);
        edtqtde->selectAll();
        edtqtde->setFocus();
        return false;
    }
    if (LayoutEscolhido() <= 0) {
        currentSound().beep();
        MostraAlerta(texto("Nenhum modelo de etiqueta selecionado!"), 0);
        return false;
    }
    DataSet& p = tblprod();
    // The order matters: the table must be open before it is asked whether it is empty, and the
    // configuration is saved before the printer is checked. A layout choice is therefore kept even
    // when no printer is set.
    if (!p.Active() || p.IsEmpty() || !salvarConfiguracao() || !impressoraEscolhida())
        return false;
    if (!imprimir(qtde))
        return false;
    GravaLogDiario(QStringLiteral("IMPRIMIR ETIQUETA - ") + edtqtde->text().trimmed() + QLatin1Char(' ')
                   + p.FieldByName(QStringLiteral("descricao")).AsString());
    accept();
    return true;
}

// Prints one label for each row tblprod lists, with any filter on it still in force. The first
// failure ends the run with the window open and without a log entry, and labels sent before it
// stay printed.
bool Tfrmetiquetadora::ImprimirCadastro()
{
    if (LayoutEscolhido() <= 0) {
        currentSound().beep();
        MostraAlerta(texto("Nenhum modelo de etiqueta selecionado!"), 0);
        return false;
    }
    if (!MostraAlerta(texto("Imprimir etiquetas do cadastro inteiro ?!"), 1))
        return false;
    if (!salvarConfiguracao() || !impressoraEscolhida())
        return false;
    DataSet& p = tblprod();
    // imprimir reads the current row, so moving the cursor is what selects the product. After a
    // full run the cursor is at the end and no longer on the product shown on screen.
    if (p.Active())
        for (p.First(); !p.Eof(); p.Next())
            if (!imprimir(1))
                return false;
    GravaLogDiario(QStringLiteral("IMPRIMIR ETIQUETA DE TODO O CADASTRO - ") + edtdescricao->text());
    accept();
    return true;
}

// Collects the listed products for which EtiquetaElegivel returns a label, skips the others, and
// gives the sheet the trade name read from sistema.
void Tfrmetiquetadora::ImprimirA4()
{
    QList<EtiquetaProduto> linhas;
    DataSet& p = tblprod();
    if (p.Active())
        for (p.First(); !p.Eof(); p.Next())
            if (const auto e = EtiquetaElegivel(p, true))
                linhas << *e;
    VisualizarFolhaEtiquetas(
        Tqretiqueta(linhas, dm().dbdados.SelectValue(QStringLiteral("select fantasia from sistema")).toString()));
}

void Tfrmetiquetadora::ImprimirGondola()
{
    QList<EtiquetaProduto> linhas;
    DataSet& p = tblprod();
    if (p.Active())
        for (p.First(); !p.Eof(); p.Next()) {
            const int codigo = p.FieldByName(QStringLiteral("codigo")).AsInteger();
            // Products that have rows in prod1 are left out of this sheet. The count is queried
            // once per listed product, so the time grows with the list.
            if (dm().dbdados.SelectValue(QStringLiteral("select count(*) from prod1 where codigo=?"), {codigo}).toInt()
                > 0)
                continue;
            // The label is filled here rather than by EtiquetaElegivel, so that function's
            // selection does not apply to this sheet.
            EtiquetaProduto e;
            e.barra = p.FieldByName(QStringLiteral("barra")).AsString();
            e.descricao = p.FieldByName(QStringLiteral("descricao")).AsString();
            e.preco = FormataValor(p.FieldByName(QStringLiteral("venda")).AsFloat()).trimmed();
            linhas << e;
        }
    VisualizarFolhaEtiquetas(Tqretiquetas(linhas));
}

void Tfrmetiquetadora::EtiquetasGraficas() { AbrirEtiquetadoraGrafica(this); }

// Opens tblprod if needed and returns without showing a window when the product is not found. The
// form lives on the stack and is destroyed after the modal loop ends.
void AbrirEtiquetadora(int produto, int origem, std::optional<int> promocao, int qtde)
{
    DataSet& p = tblprod();
    if (!p.Active())
        AbreTabela(p, QString(), QString());
    if (!LocalizaNaTabela(p, QStringLiteral("codigo"), produto))
        return;
    Tfrmetiquetadora form(ModalDialogs::mainWindow());
    // These three must be set before FormActivate, which reads the origin's settings once and then
    // ignores further calls, including the one from showEvent.
    form.origem_etiqueta = origem;
    form.qtde_etq = qtde;
    form.fontes.promocao = promocao;
    form.FormActivate();
    ModalDialogs::exec(form, {form.windowTitle()});
}
