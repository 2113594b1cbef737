/*
 * Builds the dialog that edits one element of a label layout and writes it to the row set returned
 * by PaginaEtiquetas::tbletiq1(). The caller sets novo and numero, then Exibir fills the controls
 * through FormActivate and runs the window modally. A static table of numeric columns drives
 * creation, defaults, loading and saving of those fields, so the four steps cannot drift apart.
 * AjustarPaineis shows the groups that fit the chosen type and data source, calling montarCampos
 * when the source needs another field list. Salvar writes the controls back in one transaction and
 * closes the window if that succeeds.
 */
#include "labels/uedtitemetq.h"

#include "core/DataSet.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "labels/PaginaEtiquetas.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "settings/SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The values index the parallel arrays paineis, grades and colunas in criaPaineis, so their order
// must match the order of those arrays.
enum Painel { Principal, Texto, Barras, Caixa, QR };

// The numeric columns of an element: its control, caption, panel and the
// value of a new element.
struct Numerico {
    // A pointer to member, so that one static table can serve each dialog instance: this->*n.campo
    // reaches the control of the current one.
    QLineEdit* Tfrmedtitemetq::*campo;
    const char* nome;
    const char* coluna;
    const char* legenda;
    Painel painel;
    const char* padrao;
};

// To add a numeric column, declare its QLineEdit member and add a row here; criaPaineis creates
// the box, FormActivate fills it and Salvar stores it by walking this table. Row order is also the
// left-to-right order within a panel: Horizontal takes column 0 of the main grid and Vertical
// column 1.
const Numerico kNumericos[] = {
    {&Tfrmedtitemetq::edtetq_px, "edtetq_px", "Horizontal", "Pos. horizontal (X)", Principal, "0"},
    {&Tfrmedtitemetq::edtetq_py, "edtetq_py", "Vertical", "Pos. vertical (Y)", Principal, "0"},
    {&Tfrmedtitemetq::edtmultiplicadorh, "edtmultiplicadorh", "MultiplicadorH", "Multiplicador Horizontal", Texto, "1"},
    {&Tfrmedtitemetq::edtmultiplicadorv, "edtmultiplicadorv", "MultiplicadorV", "Multiplicador Vertical", Texto, "2"},
    {&Tfrmedtitemetq::edtsubfonte, "edtsubfonte", "SubFonte", "Sub Fonte", Texto, "0"},
    {&Tfrmedtitemetq::edtpinicio, "edtpinicio", "dado_pinicio", "Começar na posição", Texto, "0"},
    {&Tfrmedtitemetq::edtpfim, "edtpfim", "dado_pfim", "Terminar  na posição", Texto, "0"},
    {&Tfrmedtitemetq::edtlargurabarralarga, "edtlargurabarralarga", "LarguraBarraLarga", "Largura barra larga", Barras,
     "4"},
    {&Tfrmedtitemetq::edtlargurabarrafina, "edtlargurabarrafina", "LarguraBarraFina", "Largura barra fina", Barras,
     "3"},
    {&Tfrmedtitemetq::edtalturacodbarras, "edtalturacodbarras", "AlturaCodBarras", "Altura", Barras, "90"},
    {&Tfrmedtitemetq::edtlargura, "edtlargura", "Largura", "Largura", Caixa, "10"},
    {&Tfrmedtitemetq::edtaltura, "edtaltura", "Altura", "Altura", Caixa, "10"},
    {&Tfrmedtitemetq::edtespessuravertical, "edtespessuravertical", "EspessuraVertical", "Espessura Vertical", Caixa,
     "1"},
    {&Tfrmedtitemetq::edtespessurahorizontal, "edtespessurahorizontal", "EspessuraHorizontal", "Espessura Horizontal",
     Caixa, "1"},
    {&Tfrmedtitemetq::edtlarguramodulo, "edtlarguramodulo", "LarguraModulo", "Largura Modulo", QR, "1"},
    {&Tfrmedtitemetq::edterrorlevel, "edterrorlevel", "ErrorLevel", "Error Level", QR, "1"},
    {&Tfrmedtitemetq::edttipo, "edttipo", "Tipo", "Tipo", QR, "0"},
};

// The lists stored by item index.
struct Lista {
    const char* coluna;
    QWidget* Tfrmedtitemetq::*controle;
};

// Reads a whole number and gives 0 for whatever does not convert: empty text, letters, or a value
// beyond the int range. " 12 " gives 12, "" gives 0 and "99999999999" gives 0, so a blank box is
// stored as zero.
int inteiro(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A button of the dialog's own: in the focus chain and answering ENTER.
QPushButton* dialogButton(QWidget* pai, const char* nome, const QString& legenda)
{
    QPushButton* b = ui::button(pai, nome, legenda, ui::Focus::Taken);
    b->setAutoDefault(true);
    return b;
}

// A titled panel becomes a group box with a frame, an untitled one a plain widget; both are
// handled as QWidget, since callers just fill, show or hide them.
QWidget* painel(QWidget* pai, const char* nome, const QString& titulo = QString())
{
    auto* p = titulo.isEmpty() ? new QWidget(pai) : new QGroupBox(titulo, pai);
    p->setObjectName(QString::fromLatin1(nome));
    return p;
}

} // namespace

Tfrmedtitemetq::Tfrmedtitemetq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrmedtitemetq"));
    setWindowTitle(QString::fromUtf8("Edição de ítem da etiqueta"));
    auto* v = new QVBoxLayout(this);
    lbtitulo = ui::boldLabel(this, QStringLiteral("Edição de componente da etiqueta"), "lbtitulo");
    QFont f = lbtitulo->font();
    f.setPointSize(f.pointSize() + 4);
    lbtitulo->setFont(f);
    v->addWidget(lbtitulo);
    // ENTER saves from the fields that leave it to the window, and presses
    // either button while it has the focus.
    btsalvar = dialogButton(this, "btsalvar", QStringLiteral("&Salvar"));
    // Created before the fields although it is laid out last, because criaPaineis hands it to
    // EditKeys::install for each numeric box and for the mask.
    btvolta = dialogButton(this, "btvolta", QStringLiteral("ESC - Cancelar"));
    // The three builders add their parts to v in the order they appear on screen, and ligaSinais
    // comes last because it dereferences the controls they create.
    criaTipoEOrientacao(v);
    criaPaineis(v);
    criaOrigemDoDado(v);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(btsalvar);
    b->addWidget(btvolta);
    v->addLayout(b);
    ligaSinais();
}

// "Tipo de componente" and "Orientação".
void Tfrmedtitemetq::criaTipoEOrientacao(QVBoxLayout* v)
{
    rgtipocomponente = new RadioGroup(QStringLiteral("Tipo de componente"),
                                      {QStringLiteral("Linha de texto"), QString::fromUtf8("Código de barras"),
                                       QString::fromUtf8("Retângulo"), QString::fromUtf8("Linha de traçado"),
                                       QStringLiteral("QRCode")},
                                      this, 5);
    rgtipocomponente->setObjectName(QStringLiteral("rgtipocomponente"));
    v->addWidget(rgtipocomponente);
    rgorientacao = new RadioGroup(QString::fromUtf8("Orientação"),
                                  {QStringLiteral("Normal"), QStringLiteral("270 Graus"), QStringLiteral("180 Graus"),
                                   QStringLiteral("90 Graus")},
                                  this, 4);
    rgorientacao->setObjectName(QStringLiteral("rgorientacao"));
    v->addWidget(rgorientacao);
}

// The component's common fields and the group of each kind: text, barcode,
// rectangle or line, QR code.
void Tfrmedtitemetq::criaPaineis(QVBoxLayout* v)
{
    auto* principal = new QGridLayout;
    v->addLayout(principal);
    pntexto = painel(this, "pntexto", QStringLiteral("Texto"));
    pnbarras = painel(this, "pnbarras", QString::fromUtf8("Código de barras"));
    pncaixa = painel(this, "pncaixa", QString::fromUtf8("Retângulo / Linha"));
    pnqrcode = painel(this, "pnqrcode", QStringLiteral("QRCode"));
    // Both arrays are indexed by Painel. Entry 0 is the dialog itself, whose grid is nested in v;
    // the other grids are installed directly on their group boxes.
    QWidget* paineis[] = {this, pntexto, pnbarras, pncaixa, pnqrcode};
    QGridLayout* grades[] = {principal, new QGridLayout(pntexto), new QGridLayout(pnbarras), new QGridLayout(pncaixa),
                             new QGridLayout(pnqrcode)};
    // The next free column of each grid, advanced by colocar.
    int colunas[5] = {};
    EditKeys::Options setas;
    setas.arrows = true;
    // One validator, owned by the dialog, serves all the numeric boxes. It accepts digits alone,
    // so no sign or decimal point can be typed, while an empty box still passes and is read as 0
    // by inteiro. Text set from code is not checked by it.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Puts the caption in row 0 and the control below it in row 1, then moves that panel on by one
    // column. After the table has placed X and Y in columns 0 and 1 of the main grid, the data
    // source lands in column 2 and the mask in column 3.
    auto colocar = [&](Painel p, const QString& legenda, QWidget* w) {
        grades[p]->addWidget(ui::label(paineis[p], legenda), 0, colunas[p]);
        grades[p]->addWidget(w, 1, colunas[p]++);
    };
    for (const Numerico& n : kNumericos) {
        QLineEdit* e = ui::textField(paineis[n.painel], n.nome, {.alignRight = true});
        e->setValidator(digitos);
        EditKeys::install(e, btvolta, setas);
        this->*n.campo = e;
        colocar(n.painel, QString::fromUtf8(n.legenda), e);
    }
    // The item index is what dado_fonte stores and what montarCampos searches etiq2 by, so entries
    // must not be reordered; index 0 means literal text and has no field list.
    cbfonte_de_dados = ui::choiceBox(this, "cbfonte_de_dados",
                                     {QStringLiteral("Texto Literal"), QStringLiteral("Cadastro de produtos"),
                                      QStringLiteral("Cadastro de Clientes"), QStringLiteral("Dados da empresa"),
                                      QString::fromUtf8("Promoções")});
    colocar(Principal, QStringLiteral("Fonte do dado"), cbfonte_de_dados);
    edtmascara = ui::textField(this, "edtmascara", {.maxLength = 30});
    EditKeys::install(edtmascara, btvolta, setas);
    colocar(Principal, QString::fromUtf8("Máscara"), edtmascara);

    edtfonte = ui::textField(pntexto, "edtfonte", {.maxLength = 10});
    colocar(Texto, QStringLiteral("Fonte"), edtfonte);
    cbimprimirreverso = ui::checkBox(pntexto, "cbimprimirreverso", QStringLiteral("Imprimir reverso - Negativo"));
    // Placed by hand in row 2, below the caption and control rows, across the first three columns,
    // so it does not use up a column of its own.
    grades[Texto]->addWidget(cbimprimirreverso, 2, 0, 1, 3);

    // Stored by position in TipoBarras, as the next list is in ExibeCodigo; inserting an entry in
    // the middle would change the meaning of rows already saved.
    cbtipocodigobarras = ui::choiceBox(pnbarras, "cbtipocodigobarras",
                                       {QStringLiteral("EAN13"), QStringLiteral("EAN8"), QStringLiteral("STANDARD"),
                                        QStringLiteral("INTERLEAVED"), QStringLiteral("CODE128"),
                                        QStringLiteral("CODE39"), QStringLiteral("CODE93"), QStringLiteral("UPCA"),
                                        QStringLiteral("CODABAR"), QStringLiteral("MSI"), QStringLiteral("ODE11")});
    colocar(Barras, QString::fromUtf8("Tipo de código de barras"), cbtipocodigobarras);
    cbimpressaocodigobarras = ui::choiceBox(pnbarras, "cbimpressaocodigobarras",
                                            {QStringLiteral("Padrao"), QStringLiteral("SIM"), QStringLiteral("NAO")});
    colocar(Barras, QStringLiteral("Impr.texto cod.barras"), cbimpressaocodigobarras);

    auto* tipos = new QHBoxLayout;
    for (QWidget* p : {pntexto, pnbarras, pncaixa, pnqrcode})
        tipos->addWidget(p);
    v->addLayout(tipos);
}

// The literal text or the database field the component prints.
void Tfrmedtitemetq::criaOrigemDoDado(QVBoxLayout* v)
{
    pnliteral = painel(this, "pnliteral");
    auto* ll = new QHBoxLayout(pnliteral);
    ll->addWidget(ui::label(pnliteral, QStringLiteral("Texto literal")));
    edtliteral = ui::textField(pnliteral, "edtliteral", {.maxLength = 30});
    ll->addWidget(edtliteral, 1);
    pncampo = painel(this, "pncampo");
    auto* cl = new QHBoxLayout(pncampo);
    cl->addWidget(ui::label(pncampo, QStringLiteral("Campo do BD")));
    cbcampodados = ui::choiceBox(pncampo, "cbcampodados", {});
    cl->addWidget(cbcampodados, 1);
    v->addWidget(pnliteral);
    v->addWidget(pncampo);
    // The literal, the font and the mask are typed in capitals.
    for (QLineEdit* e : {edtliteral, edtfonte, edtmascara})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText moves the cursor to the end, so the position is kept and put back; otherwise
            // typing in the middle of a word would jump. textEdited is emitted for user edits and
            // not for setText, so the handler does not call itself.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
}

void Tfrmedtitemetq::ligaSinais()
{
    // clicked comes from the user's choice and not from a button being checked in code, which is
    // why FormActivate calls AjustarPaineis itself after loading.
    for (QRadioButton* r : rgtipocomponente->findChildren<QRadioButton*>())
        connect(r, &QRadioButton::clicked, this, [this] { AjustarPaineis(); });
    // Unlike clicked, this signal also fires when the index is changed from code, so FormActivate
    // blocks it while it loads.
    connect(cbfonte_de_dados, &QComboBox::currentIndexChanged, this, [this] { AjustarPaineis(); });
    connect(btsalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the field list with the etiq2 rows of one data source and records that source in
// fonteAtual_, so AjustarPaineis can skip the query while it stays the same. Each entry starts
// with the code at width 3, the prefix that FormActivate compares and Salvar turns back into a
// number.
void Tfrmedtitemetq::montarCampos(int fonte)
{
    const int posicao = cbcampodados->currentIndex();
    cbcampodados->clear();
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select codigo, descricao from etiq2 where dado_fonte=? order by codigo"), {fonte});
    for (const Row& r : rs.rows)
        cbcampodados->addItem(ZerosAEsquerda(r.value(0).toInt(), 3) + QLatin1Char(' ') + r.value(1).toString());
    // Keeps the same position in the new list where it can. Position 5 in a list of 3 becomes 2,
    // no selection (-1) becomes 0, and an empty list gives -1, meaning nothing selected.
    cbcampodados->setCurrentIndex(std::min(std::max(posicao, 0), cbcampodados->count() - 1));
    fonteAtual_ = fonte;
}

void Tfrmedtitemetq::AjustarPaineis()
{
    // No chosen type (-1) is treated as 0, the text line, so one kind of panel is shown in that
    // case too.
    const int tipo = std::max(0, rgtipocomponente->itemIndex());
    pntexto->setVisible(tipo == 0);
    pnbarras->setVisible(tipo == 1);
    // Rectangle (2) and ruled line (3) share the same size and thickness fields.
    pncaixa->setVisible(tipo == 2 || tipo == 3);
    pnqrcode->setVisible(tipo == 4);
    const int fonte = cbfonte_de_dados->currentIndex();
    const bool literal = fonte <= 0;
    // The list is loaded on the first need and again when the source changes. Switching to literal
    // and back to the same source keeps the list and its selection.
    if (!literal && fonte != fonteAtual_)
        montarCampos(fonte);
    pnliteral->setVisible(literal);
    pncampo->setVisible(!literal);
}

void Tfrmedtitemetq::FormActivate()
{
    // Held until the method returns, so setting the source does not trigger AjustarPaineis halfway
    // through loading, while other controls still show old values. The explicit call at the end
    // does that work once.
    const QSignalBlocker bloqueio(cbfonte_de_dados);
    if (novo) {
        rgtipocomponente->setItemIndex(0);
        rgorientacao->setItemIndex(0);
        for (const Numerico& n : kNumericos)
            (this->*n.campo)->setText(QString::fromLatin1(n.padrao));
        cbimprimirreverso->setChecked(true);
        cbtipocodigobarras->setCurrentIndex(0);
        cbimpressaocodigobarras->setCurrentIndex(0);
        cbfonte_de_dados->setCurrentIndex(0);
        edtliteral->clear();
        edtmascara->clear();
        edtfonte->setText(QStringLiteral("1"));
    } else {
        DataSet& t = PaginaEtiquetas::tbletiq1();
        auto texto = [&t](const char* coluna) { return t.FieldByName(QString::fromLatin1(coluna)).AsString(); };
        // Indexes go through inteiro, so an empty column selects the first option.
        rgtipocomponente->setItemIndex(inteiro(texto("operacao")));
        rgorientacao->setItemIndex(inteiro(texto("Orientacao")));
        cbtipocodigobarras->setCurrentIndex(inteiro(texto("TipoBarras")));
        cbimpressaocodigobarras->setCurrentIndex(inteiro(texto("ExibeCodigo")));
        cbfonte_de_dados->setCurrentIndex(inteiro(texto("dado_fonte")));
        for (const Numerico& n : kNumericos)
            (this->*n.campo)->setText(texto(n.coluna));
        cbimprimirreverso->setChecked(TextoParaBooleano(texto("ImprimirReverso")));
        edtliteral->setText(texto("dado_literal"));
        edtmascara->setText(texto("dado_mascara"));
        edtfonte->setText(texto("fonte"));
        // Must follow the setting of the source and come before the search below, which needs the
        // list of that source. It also sets fonteAtual_, so the final AjustarPaineis does not
        // query again.
        montarCampos(cbfonte_de_dados->currentIndex());
        // The stored number is brought to the same three-character form as the entries: field 7 is
        // searched as "007". If no entry matches, the position left by montarCampos stands.
        const QString campo = ZerosAEsquerda(inteiro(texto("dado_campo")), 3);
        for (int i = 0; i < cbcampodados->count(); ++i)
            if (cbcampodados->itemText(i).left(3) == campo)
                cbcampodados->setCurrentIndex(i);
    }
    AjustarPaineis();
    edtetq_px->setFocus();
}

// Gives true when the row was written, and then the window is accepted. On failure it stays open
// with what was typed, so the user can correct it and save again.
bool Tfrmedtitemetq::Salvar()
{
    DataSet& t = PaginaEtiquetas::tbletiq1();
    const bool ok = ExecutarGravacao([&] {
        if (!t.Active())
            t.Open();
        Transaction tx(dm().dbdados);
        if (novo) {
            t.Append();
            // The link to the label model is set on new rows alone; editing leaves an existing
            // element in the model it belongs to.
            t.FieldByName(QStringLiteral("numero")).SetValue(numero);
        } else
            t.Edit();
        try {
            auto valor = [&t](const char* coluna, const QVariant& v) {
                t.FieldByName(QString::fromLatin1(coluna)).SetValue(v);
            };
            // The max turns "nothing selected" (-1) into option 0, so no negative index reaches
            // the table.
            valor("operacao", std::max(0, rgtipocomponente->itemIndex()));
            valor("Orientacao", std::max(0, rgorientacao->itemIndex()));
            valor("TipoBarras", std::max(0, cbtipocodigobarras->currentIndex()));
            valor("ExibeCodigo", std::max(0, cbimpressaocodigobarras->currentIndex()));
            valor("dado_fonte", std::max(0, cbfonte_de_dados->currentIndex()));
            // Every panel is written, the hidden ones too.
            for (const Numerico& n : kNumericos)
                valor(n.coluna, inteiro((this->*n.campo)->text()));
            valor("fonte", edtfonte->text());
            valor("dado_literal", edtliteral->text());
            valor("dado_mascara", edtmascara->text());
            valor("ImprimirReverso", cbimprimirreverso->isChecked());
            // The code is cut from the front of the entry's text: "012 ..." stores 12. With an
            // empty list the text is empty and 0 is stored. It is written for literal elements as
            // well.
            valor("dado_campo", inteiro(cbcampodados->currentText().left(3)));
            t.Post();
        } catch (...) {
            // Drops the pending append or edit so the shared cursor is not left in the middle of a
            // change, then passes the exception on to ExecutarGravacao.
            t.Cancel();
            throw;
        }
        // Reached after Post has succeeded; any exception before it skips the commit.
        tx.commit();
    });
    if (ok)
        accept();
    return ok;
}

// Set novo, and numero for a new element, before calling, since FormActivate reads novo to choose
// between defaults and the current row. It runs at each call, so a reused window is loaded afresh.
// The result is that of the modal loop.
int Tfrmedtitemetq::Exibir(Tfrmedtitemetq& janela)
{
    janela.FormActivate();
    return ModalDialogs::exec(janela, {janela.windowTitle()});
}
