/*
 * Builds and runs the dialog that edits one product line of a fiscal note, from choosing the
 * product to writing the row. Opening either blanks the form or loads the current row of the items
 * table; choosing a product then fills the fields in layers, from the catalogue, the note's
 * operation model and the settings. The text boxes are the working data: leaving one of them
 * gathers them into an input record, runs the shared tax computation and writes the result back
 * into the form. Saving repeats that computation, posts the row and leaves the form blank for
 * another item. The lists of fields gathered while the form is built drive clearing, loading and
 * saving, so the sections must exist before the keys are installed and before anything is loaded.
 */
#include "nfe55/ui/uedtprod.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/DataSet.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "nfe55/CalculoItemNFe.h"
#include "nfe55/ItemTax.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/ui/CamposNFe.h"
#include "platform/sound/Sound.h"
#include "products/CamposFiscais.h"
#include "products/ubuscaanp.h"
#include "products/ubuscacfop.h"
#include "products/ubuscacsosn.h"
#include "products/ubuscaprod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace telanfe;

namespace {

// A column that yields no flag at all counts as false, so an unset flag behaves like an unticked
// one.
bool Verdadeiro(const QVariant& v) { return FlagDoCampo(v).value_or(false); }
// The leading zero turns blank text into "0", and since toInt reads base 10 it changes nothing
// else: "12" becomes "012" and gives 12. Text that is not a plain number gives 0.
int InteiroDe(const QString& t) { return (QStringLiteral("0") + t.trimmed()).toInt(); }
double Valor(const QLineEdit* e) { return TextoParaValor(e->text()); }
bool Vazio(const QLineEdit* e) { return e->text().trimmed().isEmpty(); }
QString Tres(double v) { return FormataNumero(v, 3); }
QString Cinco(double v) { return FormataNumero(v, 5); }
// A rate of the reform: 2 decimals at least, up to 4 when it has them.
QString TaxaReforma(double v)
{
    // Starts from four decimals and drops at most two trailing zeros: 0.1 goes from "0,1000" to
    // "0,10", 0.125 from "0,1250" to "0,125", and 0.1234 stays whole.
    QString t = FormataNumero(v, 4);
    // The limit of two rounds keeps the first two decimals: without it "0,0000" would be eaten
    // back to the comma.
    for (int i = 0; i < 2 && t.endsWith(u'0'); ++i)
        t.chop(1);
    return t;
}

// The document's columns the form reads.
struct DadosDocumento {
    QString uf, ufEmitente;
    int tpNF = 0;
    int operacao = 0;
    // Compares the two states after trimming, so padding in a column does not make a sale
    // interstate. Two blanks count as the same state; one blank against a filled one counts as
    // interstate.
    bool interestadual() const { return uf.trimmed() != ufEmitente.trimmed(); }
};

// Reads the database on each call and keeps nothing, so the callers see the note's columns as they
// stand when a product is taken or a code is searched, not as they were when the form opened.
DadosDocumento LerDocumento(int numero)
{
    const Leitura n = Ler(QStringLiteral("select uf,tpNF,codigo_operacao from nfe where numero=?"), {numero});
    const LinhaLida l = n.primeira();
    DadosDocumento d;
    d.uf = l.texto("uf");
    // The issuer's state comes from the first row of sistema, with no condition: the query does
    // not depend on the note.
    d.ufEmitente = Ler(QStringLiteral("select uf from sistema")).primeira().texto("uf");
    d.tpNF = CodigoNFe(l.valor("tpNF"));
    d.operacao = l.inteiro("codigo_operacao");
    return d;
}

// A value the form fills (the operator reads it but does not type or stop
// in it), in bold on a pale background so it stands apart from what is typed.
QLineEdit* campoCalculado(QWidget* pai, const char* nome)
{
    QLineEdit* e = edit(pai, nome, 0, DigitacaoNFe::Numerais);
    // Read-only is also the mark instalaTeclas goes by: it leaves such fields out of campos_, so
    // they get neither the key handling nor the recalculation on exit.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #eef3fb; color: black; font-weight: bold }"));
    return e;
}

QLabel* rotulo(const QString& texto)
{
    // Created without a parent: the grid layout it is added to gives it one, and with that its
    // owner.
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    return l;
}

} // namespace

Tfrmedtprod::Tfrmedtprod(int numero_, QWidget* parent) : QDialog(parent), numero(numero_)
{
    setObjectName(QStringLiteral("frmedtprod"));
    setWindowTitle(QStringLiteral("Edição de produtos"));
    QLabel* titulo = ui::titleBar(this, QStringLiteral("Edição de produto da NF"), ui::TitleSize::Large, "lbtitulo");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(titulo);
    // The four sections create the widgets that the connections below and instalaTeclas use, so
    // they come before both. The order of the calls is also the order on the screen, from top to
    // bottom.
    layout->addWidget(criaProduto());
    layout->addWidget(criaImpostos());
    layout->addWidget(criaComplementos());
    layout->addWidget(criaReforma());
    btsalvaprod = ui::button(this, "btsalvaprod", QStringLiteral("&Salvar"), ui::Focus::Taken, 30);
    btvolta = ui::button(this, "btvolta", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    for (QPushButton* b : {btsalvaprod, btvolta}) {
        // A click on these buttons leaves the focus in the field being typed, so that field sends
        // no FocusOut. For this reason btsalvaprodClick checks and computes on its own instead of
        // counting on the exit of the field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(160);
    }
    connect(btsalvaprod, &QPushButton::clicked, this, &Tfrmedtprod::btsalvaprodClick);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btsalvaprod);
    botoes->addWidget(btvolta);
    layout->addLayout(botoes);
    layout->addStretch(1);

    connect(btbusca, &QPushButton::clicked, this, &Tfrmedtprod::btbuscaClick);
    connect(btbuscacfop, &QPushButton::clicked, this, &Tfrmedtprod::btbuscacfopClick);
    // The button works by writing "0", the text edtanpEnter takes as a request to open the search.
    // Whatever code was in the field is gone, even when the search ends without a choice.
    connect(btbuscaanp, &QPushButton::clicked, this, [this] {
        edtanp->setText(QStringLiteral("0"));
        edtanpEnter();
    });
    connect(btbuscacst, &QPushButton::clicked, this, &Tfrmedtprod::btbuscacstClick);
    connect(btbuscacstipi, &QPushButton::clicked, this, &Tfrmedtprod::btbuscacstipiClick);
    connect(btbuscacstpis_cofins, &QPushButton::clicked, this, &Tfrmedtprod::btbuscacstpis_cofinsClick);
    connect(btbuscacbenef, &QPushButton::clicked, this, &Tfrmedtprod::btbuscacbenefClick);
    // Uses clicked and not toggled: only the operator's click recomputes. The setChecked in
    // carregaItem does not emit clicked, so loading does not start a computation on a half-filled
    // form.
    connect(cbipi, &QCheckBox::clicked, this, &Tfrmedtprod::Calcular);
    // Comes after the sections because it finds the edits by searching the dialog's children; an
    // edit created later would have no keys, no exit check and no recalculation.
    instalaTeclas();
    resize(1340, 700); // with its frame, inside a 1366 x 768 screen
}

QWidget* Tfrmedtprod::criaProduto()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(1);
    // These short forms fix the kind of typing each field accepts; calculado makes fields the form
    // fills by itself.
    const auto texto = [&](const char* nome, int tamanho) { return edit(w, nome, tamanho, DigitacaoNFe::Texto); };
    const auto numeral = [&](const char* nome, int tamanho) { return edit(w, nome, tamanho, DigitacaoNFe::Numerais); };
    const auto valor = [&](const char* nome) { return edit(w, nome, 0, DigitacaoNFe::Valor); };
    const auto calculado = [&](const char* nome) { return campoCalculado(w, nome); };

    edtref = edit(w, "edtref", 20, DigitacaoNFe::Cidade);
    btbusca = reticencias(w, "btbusca");
    edtcodigo = calculado("edtcodigo");
    edtdescricao = texto("edtdescricao", 80);
    edtun = texto("edtun", 2);
    edtbarras = texto("edtbarras", 20);
    rotulado(g, 0, 0, QStringLiteral("Produto"), caixaLayout(comBotao(edtref, btbusca)), 2);
    rotulado(g, 0, 2, QStringLiteral("Código"), edtcodigo);
    rotulado(g, 0, 3, QStringLiteral("Descrição do Produto"), edtdescricao, 4);
    rotulado(g, 0, 7, QStringLiteral("UN"), edtun);
    rotulado(g, 0, 8, QStringLiteral("Código de barras"), edtbarras, 2);

    edtqtde = valor("edtqtde");
    edtvalor = valor("edtvalor");
    edttotal = calculado("edttotal");
    edtdescontop = valor("edtdescontop");
    edtvldesconto = calculado("edtvldesconto");
    edtliquido = calculado("edtliquido");
    edtobs = texto("edtobs", 180);
    rotulado(g, 2, 0, QStringLiteral("Qtde"), edtqtde);
    rotulado(g, 2, 1, QStringLiteral("Valor R$"), edtvalor);
    rotulado(g, 2, 2, QStringLiteral("Total R$"), edttotal);
    rotulado(g, 2, 3, QStringLiteral("Desconto %"), edtdescontop);
    rotulado(g, 2, 4, QStringLiteral("Desconto R$"), edtvldesconto);
    rotulado(g, 2, 5, QStringLiteral("Líquido R$"), edtliquido);
    rotulado(g, 2, 6, QStringLiteral("Informações adicionais do produto"), edtobs, 4);

    // Three characters are enough here because btbuscacfopClick keeps only the last three of the
    // code found.
    edtcfop = numeral("edtcfop", 3);
    btbuscacfop = reticencias(w, "btbuscacfop");
    edtcf = numeral("edtcf", 8);
    edtcest = texto("edtcest", 20);
    edtanp = numeral("edtanp", 0);
    btbuscaanp = reticencias(w, "btbuscaanp");
    edtcst = texto("edtcst", 3);
    btbuscacst = reticencias(w, "btbuscacst");
    edtcstipi = numeral("edtcstipi", 2);
    btbuscacstipi = reticencias(w, "btbuscacstipi");
    edtcstpis = numeral("edtcstpis", 2);
    btbuscacstpis_cofins = reticencias(w, "btbuscacstpis_cofins");
    rotulado(g, 4, 0, QStringLiteral("CFOP"), caixaLayout(comBotao(edtcfop, btbuscacfop)));
    rotulado(g, 4, 1, QStringLiteral("F7 - NCM / SH"), edtcf);
    rotulado(g, 4, 2, QStringLiteral("CEST"), edtcest);
    rotulado(g, 4, 3, QStringLiteral("Código ANP"), caixaLayout(comBotao(edtanp, btbuscaanp)));
    rotulado(g, 4, 4, QStringLiteral("CST/CSOSN"), caixaLayout(comBotao(edtcst, btbuscacst)));
    rotulado(g, 4, 5, QStringLiteral("CST IPI"), caixaLayout(comBotao(edtcstipi, btbuscacstipi)));
    rotulado(g, 4, 6, QStringLiteral("CST PIS / COFINS"), caixaLayout(comBotao(edtcstpis, btbuscacstpis_cofins)));

    // The position of an item in the list is the code that is stored: saving writes currentIndex
    // and loading selects by it. Inserting or reordering items would change the meaning of rows
    // already saved.
    const auto combo = [&](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(w);
        c->setObjectName(QLatin1String(nome));
        c->addItems(itens);
        c->setMinimumContentsLength(12);
        // Sizes the box by the minimum length set above instead of its longest item, so a long
        // text does not widen its column of the grid.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    cborigem = combo("cborigem", TextosOrigemMercadoria());
    rotulado(g, 4, 7, QStringLiteral("Orígem do produto"), cborigem, 3);
    cbmodalidade = combo("cbmodalidade", {QStringLiteral("0 - Valor agregado"), QStringLiteral("1 - Preço Tabelado"),
                                          QStringLiteral("2 - Pauta"), QStringLiteral("3 - Valor da operação")});
    // Six items, codes 0 to 5; carregaItem passes 5 as the highest accepted code, so a change in
    // the list must be made there too.
    cbmodbcst = combo("cbmodbcst", {QStringLiteral("0 - Preco Tabelado"), QStringLiteral("1 - Lista Negativa"),
                                    QStringLiteral("2 - Lista Positiva"), QStringLiteral("3 - Lista Neutra"),
                                    QStringLiteral("4 - Margem de Valor Agregado"), QStringLiteral("5 - Pauta")});
    edtibpt_interno = calculado("edtibpt_interno");
    edtvltrib = calculado("edtvltrib");
    // FormActivate decides by a setting whether this box is shown and enabled.
    cb_semPag = ui::checkBox(w, "cb_semPag", QStringLiteral("Sem Pagamento"));
    rotulado(g, 6, 0, QStringLiteral("Modalidade do cálculo do ICMS"), cbmodalidade, 2);
    rotulado(g, 6, 2, QStringLiteral("Modalidade do cálculo do ICMS ST"), cbmodbcst, 2);
    rotulado(g, 6, 4, QStringLiteral("Percentual aproximado dos tributos %"), edtibpt_interno, 2);
    rotulado(g, 6, 6, QStringLiteral("R$"), edtvltrib);
    g->addWidget(cb_semPag, 7, 7, 1, 2);
    // Equal stretch on the ten columns keeps the fields of the different rows lined up, whatever
    // their captions.
    for (int c = 0; c < 10; ++c)
        g->setColumnStretch(c, 1);
    return w;
}

QWidget* Tfrmedtprod::criaImpostos()
{
    auto* box = new QGroupBox(QStringLiteral("Impostos"), this);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(1);
    const auto valor = [&](const char* nome) { return edit(box, nome, 0, DigitacaoNFe::Valor); };
    const auto calculado = [&](const char* nome) { return campoCalculado(box, nome); };
    // Caption on one row, field on the next, which is why the rows of this section go 0, 2, 4, 6.
    const auto par = [&](int linha, int coluna, const QString& legenda, QWidget* campo) {
        g->addWidget(rotulo(legenda), linha, coluna);
        g->addWidget(campo, linha + 1, coluna);
    };

    edtipi = valor("edtipi");
    edtvlipi = calculado("edtvlipi");
    cbipi = ui::checkBox(box, "cbipi", QStringLiteral("Incluir o IPI na base do ICMS"));
    edticms_aliquota = valor("edticms_aliquota");
    edtcredsn = valor("edtcredsn");
    edtreducao = valor("edtreducao");
    edtbcicms = calculado("edtbcicms");
    edtvlicms = calculado("edtvlicms");
    edtdiferimento = valor("edtdiferimento");
    par(0, 0, QStringLiteral("IPI %"), edtipi);
    par(0, 1, QStringLiteral("R$"), edtvlipi);
    g->addWidget(cbipi, 1, 2, 1, 2);
    par(0, 4, QStringLiteral("ICMS %"), edticms_aliquota);
    // The Simples credit the buyer may take (CSOSN 101 and 201), beside the
    // own rate the ST of CSOSN 201 takes off.
    par(0, 5, QStringLiteral("Crédito SN %"), edtcredsn);
    par(0, 6, QStringLiteral("Redução de base %"), edtreducao);
    par(0, 7, QStringLiteral("Base de calc.ICMS R$"), edtbcicms);
    par(0, 8, QStringLiteral("R$"), edtvlicms);
    par(0, 9, QStringLiteral("Diferimento de ICMS %"), edtdiferimento);

    edticmsdestinatario = valor("edticmsdestinatario");
    edtvlicmsdestinatario = calculado("edtvlicmsdestinatario");
    edtdiferencaicms = calculado("edtdiferencaicms");
    edtmva = valor("edtmva");
    edtreducaost = valor("edtreducaost");
    edtbcst = calculado("edtbcst");
    edtvlicmsst = calculado("edtvlicmsst");
    edttotalprod = calculado("edttotalprod");
    par(2, 0, QStringLiteral("ICMS do destinatario %"), edticmsdestinatario);
    par(2, 1, QStringLiteral("R$"), edtvlicmsdestinatario);
    par(2, 2, QStringLiteral("Diferença de ICMS R$"), edtdiferencaicms);
    par(2, 4, QStringLiteral("MVA ST %"), edtmva);
    par(2, 5, QStringLiteral("Redução de base ST %"), edtreducaost);
    par(2, 6, QStringLiteral("BC ST R$"), edtbcst);
    par(2, 7, QStringLiteral("ICMS ST R$"), edtvlicmsst);
    par(2, 9, QStringLiteral("Total R$"), edttotalprod);

    edtfcp = valor("edtfcp");
    edtvlfcp = calculado("edtvlfcp");
    edticmsinterdestino = valor("edticmsinterdestino");
    edtvlicmsinterdestino = calculado("edtvlicmsinterdestino");
    // The origin's share is not typed: the operator gives only the destination's percentage, and
    // this one comes back from the computation in mostraResultado.
    edticmsinterorigem = calculado("edticmsinterorigem");
    edtvlicmsinterorigem = calculado("edtvlicmsinterorigem");
    // The long captions of the sharing over two columns, so they read whole.
    const auto largo = [&](int linha, int coluna, const QString& legenda, QWidget* campo) {
        g->addWidget(rotulo(legenda), linha, coluna, 1, 2);
        g->addWidget(campo, linha + 1, coluna);
    };
    par(4, 0, QStringLiteral("Fundo de Combate a Pobreza - FCP %"), edtfcp);
    par(4, 1, QStringLiteral("R$"), edtvlfcp);
    largo(4, 2, QStringLiteral("Sistema de partilha - ICMS para a unidade de destino %"), edticmsinterdestino);
    par(4, 4, QStringLiteral("R$"), edtvlicmsinterdestino);
    largo(4, 5, QStringLiteral("Sistema de partilha - ICMS para a unidade de orígem %"), edticmsinterorigem);
    par(4, 7, QStringLiteral("R$"), edtvlicmsinterorigem);

    edtaliqpis = valor("edtaliqpis");
    edtvlpis = calculado("edtvlpis");
    edtaliqcofins = valor("edtaliqcofins");
    edtvlcofins = calculado("edtvlcofins");
    // The three figures of the ST already withheld are typed, the amount included. They do not
    // enter entrada; the form only formats them and stores them.
    edtbcicmsstretido = valor("edtbcicmsstretido");
    edtaliqicmsstretido = valor("edtaliqicmsstretido");
    edtvlicmsstretido = valor("edtvlicmsstretido");
    par(6, 0, QStringLiteral("PIS %"), edtaliqpis);
    par(6, 1, QStringLiteral("R$"), edtvlpis);
    par(6, 2, QStringLiteral("COFINS %"), edtaliqcofins);
    par(6, 3, QStringLiteral("R$"), edtvlcofins);
    par(6, 4, QStringLiteral("Base de cálculo do ICMS ST Retido R$"), edtbcicmsstretido);
    par(6, 5, QStringLiteral("Alíquota do ICMS ST Retido %"), edtaliqicmsstretido);
    par(6, 6, QStringLiteral("Valor do ICMS ST Retido R$"), edtvlicmsstretido);
    for (int c = 0; c < 10; ++c)
        g->setColumnStretch(c, 1);
    return box;
}

QWidget* Tfrmedtprod::criaComplementos()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(1);
    const auto texto = [&](const char* nome) { return edit(w, nome, 20, DigitacaoNFe::Texto); };
    edtxped = texto("edtxped");
    edtnItemPed = texto("edtnItemPed");
    edtnFCI = texto("edtnFCI");
    edtcBenef = texto("edtcBenef");
    btbuscacbenef = reticencias(w, "btbuscacbenef");
    listacbenef = new QListWidget(w);
    listacbenef->setObjectName(QStringLiteral("listacbenef"));
    listacbenef->setMaximumHeight(60);
    // Stays out of sight until btbuscacbenefClick has more than one code to show.
    listacbenef->hide();
    rotulado(g, 0, 0, QStringLiteral("Número do pedido - OC"), edtxped);
    rotulado(g, 0, 1, QStringLiteral("Nro. do ítem do pedido -  OC"), edtnItemPed);
    rotulado(g, 0, 2, QStringLiteral("FCI (Ficha de conteúdo de importação)"), edtnFCI, 2);
    rotulado(g, 0, 4, QStringLiteral("Código de Benefício Fiscal"), caixaLayout(comBotao(edtcBenef, btbuscacbenef)), 2);
    g->addWidget(listacbenef, 0, 6, 2, 4);
    for (int c = 0; c < 10; ++c)
        g->setColumnStretch(c, 1);
    return w;
}

// Each field is registered together with its column name, so clearing, loading, taking a product
// and saving go through the two lists and need no code of their own for a new field.
QWidget* Tfrmedtprod::criaReforma()
{
    gbreforma = new QGroupBox(QStringLiteral("Reforma Tributária"), this);
    gbreforma->setObjectName(QStringLiteral("gbreforma"));
    auto* g = new QGridLayout(gbreforma);
    g->setVerticalSpacing(1);
    int n = 0;
    // The flag codigo decides both the typing and the list: codes are handled as text, values as
    // numbers. The pointer is taken by reference because the helper itself fills the member.
    const auto campo = [&](QLineEdit*& e, const char* nome, const QString& legenda, const char* coluna, bool codigo) {
        e = edit(gbreforma, nome, codigo ? 6 : 0, codigo ? DigitacaoNFe::Numerais : DigitacaoNFe::Valor);
        (codigo ? reformaCodigos_ : reformaValores_).emplace_back(e, coluna);
        // Twelve fields to a line, each line taking two grid rows. The thirteenth field has n =
        // 12, so its caption goes to row 2, column 0, and its box to row 3.
        g->addWidget(rotulo(legenda), (n / 12) * 2, n % 12);
        g->addWidget(e, (n / 12) * 2 + 1, n % 12);
        ++n;
    };
    // The column name is used both on the item row and on the product's prod9 row, so it must
    // exist in the two with the same spelling; only the two transferred credit fields are not read
    // from prod9. It can differ from the widget's name, as cclasstribis does.
    campo(edtcstis, "edtcstis", QStringLiteral("CST IS"), "cstis", true);
    campo(edtcclasstrib, "edtcclasstrib", QStringLiteral("C. Class Trib"), "cclasstribis", true);
    campo(edtaliqis, "edtaliqis", QStringLiteral("Alíq. IS %"), "aliqis", false);
    campo(edtaliqisespec, "edtaliqisespec", QStringLiteral("Alíq. IS Espec. %"), "aliqisespec", false);
    campo(edtcstcbs, "edtcstcbs", QStringLiteral("CST CBS"), "cstcbs", true);
    campo(edtcclasstribcbs, "edtcclasstribcbs", QStringLiteral("C. Class Trib CBS"), "cclasstribcbs", true);
    campo(edtaliqibsuf, "edtaliqibsuf", QStringLiteral("Alíq. IBS UF %"), "aliqibsuf", false);
    campo(edtaliqdifibsuf, "edtaliqdifibsuf", QStringLiteral("Alíq. Dif. IBS UF %"), "aliqdifibsuf", false);
    campo(edtvldevtribibsuf, "edtvldevtribibsuf", QStringLiteral("Vl. Dev. Trib. IBS UF R$"), "vldevtribibsuf", false);
    campo(edtaliqredibsuf, "edtaliqredibsuf", QStringLiteral("Alíq. Red. IBS UF %"), "aliqredibsuf", false);
    campo(edtaliqefetibsuf, "edtaliqefetibsuf", QStringLiteral("Alíq. Efet. IBS UF %"), "aliqefetibsuf", false);
    campo(edtaliqibsmun, "edtaliqibsmun", QStringLiteral("Alíq. IBS Mun. %"), "aliqibsmun", false);
    campo(edtaliqdifibsmun, "edtaliqdifibsmun", QStringLiteral("Alíq. Dif. IBS Mun. %"), "aliqdifibsmun", false);
    campo(edtvldevtribibsmun, "edtvldevtribibsmun", QStringLiteral("Vl. Dev. Trib. IBS Mun. %"), "vldevtribibsmun",
          false);
    campo(edtaliqredibsmun, "edtaliqredibsmun", QStringLiteral("Alíq. Red. IBS Mun. %"), "aliqredibsmun", false);
    campo(edtaliqefetibsmun, "edtaliqefetibsmun", QStringLiteral("Alíq. Efet. IBS Mun. %"), "aliqefetibsmun", false);
    campo(edtaliqcbs, "edtaliqcbs", QStringLiteral("Alíq. CBS %"), "aliqcbs", false);
    campo(edtaliqdifcbs, "edtaliqdifcbs", QStringLiteral("Alíq. Dif. CBS %"), "aliqdifcbs", false);
    campo(edtaliqredcbs, "edtaliqredcbs", QStringLiteral("Alíq. Red. CBS %"), "aliqredcbs", false);
    campo(edtaliqefetcbs, "edtaliqefetcbs", QStringLiteral("Alíq. Efet. CBS %"), "aliqefetcbs", false);
    campo(edtvldevtribcbs, "edtvldevtribcbs", QStringLiteral("Vl. Dev. Trib. CBS R$"), "vldevtribcbs", false);
    campo(edttransfcredvibs, "edttransfcredvibs", QStringLiteral("Transf. Cred. Vl. IBS"), "transfcredvibs", false);
    campo(edttransfcredvcbs, "edttransfcredvcbs", QStringLiteral("Transf. Cred. Vl. CBS"), "transfcredvcbs", false);
    for (int c = 0; c < 12; ++c)
        g->setColumnStretch(c, 1);
    return gbreforma;
}

void Tfrmedtprod::instalaTeclas()
{
    // Collects the editable edits of every section, nested ones included, because findChildren
    // searches the whole tree below the dialog.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!e->isReadOnly())
            campos_ << e;
    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : campos_)
        EditKeys::install(e, btvolta, teclas);
    for (QComboBox* c : {cborigem, cbmodalidade, cbmodbcst})
        EditKeys::install(c, btvolta, teclas);
    // After EditKeys: the special ENTERs and the field exits are seen here first.
    for (QLineEdit* e : campos_)
        e->installEventFilter(this);
    // Only the two calculation modes need the filter, to open their list on entry and to save on
    // ENTER. The origin box keeps just the behaviour EditKeys gives it.
    for (QComboBox* c : {cbmodalidade, cbmodbcst})
        c->installEventFilter(this);
    // LimparCampos sets this whole list to "0,00". A new amount or rate must be added here, or its
    // figure would pass from a saved item to the next one. The quantity and the two sharing
    // percentages stay out because they start from other values.
    valores_ = {edtvalor,
                edttotal,
                edtdescontop,
                edtvldesconto,
                edtliquido,
                edtibpt_interno,
                edtvltrib,
                edtipi,
                edtvlipi,
                edticms_aliquota,
                edtcredsn,
                edtreducao,
                edtbcicms,
                edtvlicms,
                edtdiferimento,
                edticmsdestinatario,
                edtvlicmsdestinatario,
                edtdiferencaicms,
                edtmva,
                edtreducaost,
                edtbcst,
                edtvlicmsst,
                edttotalprod,
                edtfcp,
                edtvlfcp,
                edtvlicmsinterdestino,
                edtvlicmsinterorigem,
                edtaliqpis,
                edtvlpis,
                edtaliqcofins,
                edtvlcofins,
                edtbcicmsstretido,
                edtaliqicmsstretido,
                edtvlicmsstretido};
    for (QLineEdit* e : valores_ + QList<QLineEdit*>{edtqtde, edticmsinterdestino, edticmsinterorigem})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Only quantity, unit price and discount have limits; any other field is accepted as it is. Used
// on the exit of a field and again at save, so both apply the same rule.
bool Tfrmedtprod::campoAceito(const QLineEdit* campo)
{
    // The limits themselves are accepted: zero passes for quantity and price, and a discount of 0
    // or 100 passes while 100,5 is refused.
    const double v = Valor(campo);
    QString recusa;
    if (campo == edtqtde && v < 0)
        recusa = QStringLiteral("A quantidade não pode ser negativa !");
    else if (campo == edtvalor && v < 0)
        recusa = QStringLiteral("O valor unitário não pode ser negativo !");
    else if (campo == edtdescontop && (v < 0 || v > 100))
        recusa = QStringLiteral("O desconto deve ficar entre 0 e 100 % !");
    if (recusa.isEmpty())
        return true;
    aviso(recusa);
    return false;
}

bool Tfrmedtprod::eventFilter(QObject* watched, QEvent* event)
{
    // Until ativado_ is set the form is still being filled, and a change of focus must not compute
    // from half-loaded fields.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched) && ativado_) {
        auto* campo = static_cast<QLineEdit*>(watched);
        // A figure no note may carry is refused where it was typed: the
        // operator stays in the field and nothing is computed from it.
        if (!campoAceito(campo)) {
            // The focus is still on its way to another widget at this point, so the return is
            // queued for the next turn of the event loop. Giving campo as context drops the call
            // if the field is destroyed first.
            QTimer::singleShot(0, campo, [campo] {
                campo->setFocus();
                campo->selectAll();
            });
            // The event goes on to the edit in both outcomes, since QLineEdit has its own work to
            // do when it loses the focus.
            return false;
        }
        // Runs on each exit, whether or not the text changed, and also puts the typed text into
        // its displayed format.
        Calcular();
        return false;
    }
    if (event->type() == QEvent::FocusIn && (watched == cbmodalidade || watched == cbmodbcst) && isVisible()) {
        auto* c = static_cast<QComboBox*>(watched);
        // Queued so that the list opens after the combo has finished handling the focus event.
        QMetaObject::invokeMethod(c, &QComboBox::showPopup, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // Return and the keypad's Enter are different keys in Qt; both count as ENTER here.
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    // ENTER looks the value up in the reference, NCM and ANP fields, and saves the item in the
    // notes field and the two mode boxes. Elsewhere it falls to the return false below and reaches
    // the EditKeys filter.
    if (watched == edtref)
        edtrefEnter();
    else if (watched == edtcf)
        edtcfEnter();
    else if (watched == edtanp)
        edtanpEnter();
    else if (watched == edtcfop)
        ; // ENTER does nothing in the CFOP
    else if (watched == edtobs || watched == cbmodalidade || watched == cbmodbcst)
        btsalvaprodClick();
    else
        return false;
    // The key stops here. Passed on, it would also reach the EditKeys filter, which could act on
    // it a second time.
    return true;
}

void Tfrmedtprod::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // EditarItemNFe has already activated the form when it is shown, so this loads it only when it
    // was opened in another way, and showing it again does not discard what was typed.
    if (!ativado_)
        FormActivate();
}

// ---------------------------------------------------------------- opening

void Tfrmedtprod::FormActivate()
{
    // Lowered during loading so that eventFilter ignores the field exits, and raised again as the
    // last step. Calling this method again therefore reloads the form cleanly from the start.
    ativado_ = false;
    PosicionarTabelaNFe(numero);
    const DadosDocumento doc = LerDocumento(numero);
    if (novo) {
        // Without the document's model the first one stands current.
        LocalizarOperacaoNFe(doc.operacao);
        // LimparCampos does not touch the two reform lists, so a new form gets its blank codes and
        // zero values here.
        for (const auto& [e, coluna] : reformaCodigos_)
            e->clear();
        for (const auto& [e, coluna] : reformaValores_)
            e->setText(QStringLiteral("0,00"));
        LimparCampos();
    } else {
        // No row is searched for: the item edited is the one current in the items table, which the
        // caller must have chosen.
        carregaItem();
    }
    const ConfignfSettings confignf(dm().dbdados);
    const bool semPag = confignf.get(ConfignfField::permite_prod_Sem_Pag);
    // Hiding the box does not untick it: the mark carregaItem loaded from the row is still written
    // back on save.
    cb_semPag->setVisible(semPag);
    cb_semPag->setEnabled(semPag);
    edtref->setFocus();
    ativado_ = true;
}

void Tfrmedtprod::LimparCampos()
{
    // The CFOP, NCM and CST are not cleared here; they keep the last item's text until
    // TomarProduto writes those of the next product.
    for (QLineEdit* e : {edtcodigo, edtref, edtdescricao, edtanp, edtobs})
        e->clear();
    edtun->setText(QStringLiteral("UN"));
    edtqtde->setText(QStringLiteral("1,00"));
    for (QLineEdit* e : valores_)
        e->setText(QStringLiteral("0,00"));
    // The starting shares. The origin's figure holds only until the first Calcular, which replaces
    // it with the one from the result.
    edticmsinterdestino->setText(QStringLiteral("100,00"));
    edticmsinterorigem->setText(QStringLiteral("20,00"));
    cb_semPag->setChecked(false);
    // Without this, the freight and expenses of an item just edited would enter the taxes of the
    // next new one.
    rateio_ = 0;
}

void Tfrmedtprod::carregaItem()
{
    // Everything below reads the row current in this table, and the steps only fill text boxes;
    // the computation at the end then reads those boxes, so it must come after them and after
    // rateio_.
    DataSet& itens = TabelaItensNFe();
    const auto txt = [&itens](const char* c) { return itens.FieldByName(QLatin1String(c)).AsString(); };
    const auto num = [&itens](const char* c) { return itens.FieldByName(QLatin1String(c)).AsFloat(); };
    // Hands over the raw value, for the columns where null must be told apart from zero.
    const auto val = [&itens](const char* c) { return itens.FieldByName(QLatin1String(c)).Value(); };
    // The same pairs of field and column appear in btsalvaprodClick. A field added to only one of
    // the two places would be shown but not stored, or stored but blank on reopening.
    const std::pair<QLineEdit*, const char*> textos[] = {
        {edtref, "ref"},        {edtcodigo, "codigo"},     {edtdescricao, "descricao"}, {edtun, "un"},
        {edtbarras, "barra"},   {edtobs, "informacoes"},   {edtcfop, "cfop"},           {edtcf, "ncm"},
        {edtanp, "codigo_anp"}, {edtcst, "csosn"},         {edtcstipi, "cstipi"},       {edtcstpis, "cst_pis_cofins"},
        {edtxped, "xPed"},      {edtnItemPed, "nItemPed"}, {edtnFCI, "nFCI"},           {edtcBenef, "cBenef"}};
    for (const auto& [e, c] : textos)
        e->setText(txt(c));
    // Quantity and discount are shown with three decimals and the price with five. Since the
    // computation reads the text back, any further decimals in the row do not take part in it.
    const double qtde = num("qtde"), valor = num("valor"), desconto = num("desconto");
    edtqtde->setText(Tres(qtde));
    edtvalor->setText(Cinco(valor));
    edtdescontop->setText(Tres(desconto));
    edttotal->setText(dinheiro(ValorBrutoTotalItemNFe(qtde, valor)));
    edtvldesconto->setText(dinheiro(ValorDescontoTotalItemNFe(qtde, valor, desconto)));
    edtliquido->setText(dinheiro(ValorLiquidoTotalItemNFe(qtde, valor, desconto)));
    edtvltrib->setText(dinheiro(TotalTributosItemNFe(qtde, valor, num("ibpt_aliq_tributos"))));
    // The rates loaded here feed the computation; the amounts among them are replaced by its
    // results at the end of this method.
    const std::pair<QLineEdit*, const char*> dinheiros[] = {{edtibpt_interno, "ibpt_aliq_tributos"},
                                                            {edtipi, "IPI_Aliquota"},
                                                            {edtvlipi, "VL_IPI"},
                                                            {edticms_aliquota, "ICMS_ALIQ"},
                                                            {edtreducao, "pRedBC"},
                                                            {edtbcicms, "ICMS_VBC"},
                                                            {edtvlicms, "ICMS_VL"},
                                                            {edtdiferimento, "pdif"},
                                                            {edticmsdestinatario, "ICMS_Destinatario_aliq"},
                                                            {edtvlicmsdestinatario, "ICMS_Vl_ICMS_Destinatario"},
                                                            {edtmva, "pMVAST"},
                                                            {edtbcst, "VL_BC_ICMS_ST"},
                                                            {edtvlicmsst, "VL_ICMS_ST"},
                                                            {edttotalprod, "TOTAL_Vl_Prod"},
                                                            {edtfcp, "FCP_Aliq"},
                                                            {edtvlfcp, "FCP_Vl"},
                                                            {edticmsinterdestino, "PARTILHA_Perc_Destino"},
                                                            {edtvlicmsinterdestino, "vICMSUFDest"},
                                                            {edticmsinterorigem, "PARTILHA_Perc_Origem"},
                                                            {edtvlicmsinterorigem, "vICMSUFRemet"},
                                                            {edtvlpis, "VL_PIS"},
                                                            {edtvlcofins, "VL_COFINS"},
                                                            {edtbcicmsstretido, "vBCSTRet"},
                                                            {edtaliqicmsstretido, "pST"},
                                                            {edtvlicmsstretido, "vICMSSTRet"}};
    for (const auto& [e, c] : dinheiros)
        e->setText(dinheiro(num(c)));
    // PIS and COFINS rates keep three decimals, unlike the rates formatted by dinheiro above;
    // mostraResultado does the same.
    edtaliqpis->setText(Tres(num("PIS_Aliquota")));
    edtaliqcofins->setText(Tres(num("COFINS_Aliquota")));
    // The raw column goes in together with the document's data, so the function can tell a rate
    // that was not stored from a stored zero.
    edtcredsn->setText(dinheiro(CreditoSNDoItem(val("pCredSN"), LerDocumentoDoCalculo(numero))));
    // The own reduction goes along as the second value, next to the raw ST column, which may be
    // null.
    edtreducaost->setText(dinheiro(ReducaoSTDoItem(val("pRedBCST"), num("pRedBC"))));
    // Only a shortfall counts: 70,00 of own ICMS against 180,00 at the destination shows 110,00,
    // while 180,00 against 70,00 shows 0,00 and not a negative figure.
    const double icms = num("ICMS_VL"), destino = num("ICMS_Vl_ICMS_Destinatario");
    edtdiferencaicms->setText(dinheiro(icms < destino ? destino - icms : 0));
    // The CEST comes from the product's record by its code, not from the item row, so the field
    // shows what the catalogue holds now. A blank code becomes 0 through InteiroDe.
    edtcest->setText(Ler(QStringLiteral("select CEST from produtos where codigo=?"), {InteiroDe(txt("codigo"))})
                         .primeira()
                         .texto("CEST"));
    // A mode not set, negative or unknown selects item 3.
    const auto modo = [&val](const char* c, int maximo) {
        const QVariant v = val(c);
        return v.isNull() || v.toInt() < 0 || v.toInt() > maximo ? 3 : v.toInt();
    };
    // The second argument is the last index of each list: 3 here, 5 for the ST.
    cbmodalidade->setCurrentIndex(modo("modalidade", 3));
    cbmodbcst->setCurrentIndex(modo("modalidade_ST", 5));
    // A code outside the list leaves the box with no selection, which btsalvaprodClick turns into
    // item 0.
    cborigem->setCurrentIndex(CodigoNFe(val("origem")));
    cbipi->setChecked(Verdadeiro(val("ICMS_Incluir_IPI_na_BC_ICMS")));
    cb_semPag->setChecked(Verdadeiro(val("naocobrar")));
    for (const auto& [e, c] : reformaCodigos_)
        e->setText(txt(c));
    for (const auto& [e, c] : reformaValores_)
        e->setText(TaxaReforma(num(c)));
    // The item's own freight and expense shares (a new item has none until
    // the totals share them out again after its save).
    rateio_ = ArredondaABNT(num("VL_Frete_Distribuido") + num("VL_Despesas_Distribuido"), 2);
    // The values shown are those the computation gives the row.
    Calcular();
}

// ---------------------------------------------------------------- product

void Tfrmedtprod::edtrefEnter()
{
    // Blank text opens the search; anything else is looked up directly. Both ways lead to
    // TomarProduto, which reads the product left current in the products table.
    const QString texto = edtref->text().trimmed();
    if (texto.isEmpty()) {
        btbuscaClick();
        return;
    }
    if (!LocalizaProduto(texto)) {
        aviso(QStringLiteral("O item solicitado não foi encontrado !"));
        edtref->setFocus();
        return;
    }
    TomarProduto();
}

void Tfrmedtprod::btbuscaClick()
{
    // When the search returns false nothing on the form changes.
    if (BuscarProduto())
        TomarProduto();
}

// Fills the form in layers, and the order is what decides which wins: first the catalogue, then
// the product's rows in prod6 and prod9, then the note's operation model, which may overwrite
// codes, and last the settings, for what is still blank.
void Tfrmedtprod::TomarProduto()
{
    DataSet& prod = tblprod();
    const auto campo = [&prod](const char* c) { return prod.FieldByName(QLatin1String(c)).AsString().trimmed(); };
    // This code is the key to prod6 and prod9, and edtcodigo carries it to the saved row.
    const int codigo = prod.FieldByName(QStringLiteral("codigo")).AsInteger();
    const ConfignfSettings confignf(dm().dbdados);
    edtcodigo->setText(QString::number(codigo));
    edtref->setText(campo("ref"));
    edtdescricao->setText(campo("descricao"));
    edtvalor->setText(Cinco(prod.FieldByName(QStringLiteral("venda")).AsFloat()));
    edtun->setText(campo("un").isEmpty() ? QStringLiteral("UN") : campo("un"));
    edtbarras->setText(campo("barra"));
    // The product's own NCM comes first, then the one in the settings, then eight zeros, so the
    // field does not end up blank; a blank NCM would stop the save.
    QString ncm = campo("ncm");
    if (ncm.isEmpty())
        ncm = confignf.get(ConfignfField::NCM_Padrao).trimmed();
    edtcf->setText(ncm.isEmpty() ? QStringLiteral("00000000") : ncm);
    edtcest->setText(campo("CEST"));

    const Leitura lida6 = Ler(QStringLiteral("select * from prod6 where codigo=?"), {codigo});
    const LinhaLida p6 = lida6.primeira();
    edtobs->setText(p6.texto("informacao_complementar"));
    edtcfop->setText(p6.texto("cfop").trimmed());
    edtanp->setText(p6.texto("ANP").trimmed());
    edtcst->setText(p6.texto("cst_icms").trimmed());
    edtcstpis->setText(p6.texto("cst_pis_cofins").trimmed());
    edtaliqpis->setText(Tres(p6.numero("pis")));
    edtaliqcofins->setText(Tres(p6.numero("cofins")));
    // One reduction in the catalogue: the ST base takes it too until the
    // operator types its own.
    edtreducao->setText(dinheiro(p6.numero("red_bc")));
    edtreducaost->setText(dinheiro(p6.numero("red_bc")));
    edticms_aliquota->setText(dinheiro(p6.numero("icms")));
    // The credit rate comes from the settings and not from the product, so each product starts
    // with the same one.
    edtcredsn->setText(dinheiro(confignf.get(ConfignfField::NFe_Aliquota_Aproveitamento_ICMS)));
    edtcBenef->setText(p6.texto("cBenef").trimmed());
    edtdiferimento->setText(dinheiro(p6.numero("pDif")));
    edtbcicmsstretido->setText(dinheiro(p6.numero("vBCSTRet")));
    edtaliqicmsstretido->setText(dinheiro(p6.numero("pST")));
    edtvlicmsstretido->setText(dinheiro(p6.numero("vICMSSTRet")));

    const Leitura lida9 = Ler(QStringLiteral("select * from prod9 where codigo=?"), {codigo});
    const LinhaLida p9 = lida9.primeira();
    for (const auto& [e, c] : reformaCodigos_)
        e->setText(p9.texto(c).trimmed());
    // The two transferred credit fields are skipped and keep what the form already shows.
    for (const auto& [e, c] : reformaValores_)
        if (e != edttransfcredvibs && e != edttransfcredvcbs)
            e->setText(TaxaReforma(p9.numero(c)));

    // Must run after the prod6 values, which it may overwrite, and before the blank CFOP is
    // handled, since a model with an empty column leaves the field blank. It gets the product's
    // own deferral to know whether the model may supply one.
    aplicaModelo(p6.numero("pDif"));

    // Only the CFOP is tested, yet CFOP and CST are replaced together, because the settings hold
    // them as matching pairs: one pair for products with a CEST, the other for those without.
    if (Vazio(edtcfop)) {
        const bool comCest = !Vazio(edtcest);
        edtcfop->setText(
            confignf.get(comCest ? ConfignfField::NFCe_CFOP_Com_ST : ConfignfField::NFCe_CFOP_Sem_ST).trimmed());
        edtcst->setText(
            confignf.get(comCest ? ConfignfField::NFCe_CSOSN_Com_ST : ConfignfField::NFCe_CSOSN_Sem_ST).trimmed());
    }
    // A quantity typed before choosing the product is kept; only zero becomes 1,00.
    if (!(Valor(edtqtde) != 0))
        edtqtde->setText(QStringLiteral("1,00"));
    // A plain first figure, such as 2 x 3,50 = 7,00, which stands until the next Calcular writes
    // the computed one.
    edttotal->setText(dinheiro(Valor(edtqtde) * Valor(edtvalor)));
    // Reached only when neither the form nor the operation model has supplied an IPI code.
    if (Vazio(edtcstipi))
        edtcstipi->setText(QStringLiteral("53"));
    // Code and rates are set together: when the product has no code, its prod6 rates are replaced
    // too, either by the three values of the settings or by code 07 with zero rates.
    if (Vazio(edtcstpis)) {
        const QString padrao = confignf.get(ConfignfField::PIS_COFINS_CST).trimmed();
        if (!padrao.isEmpty()) {
            edtcstpis->setText(padrao);
            edtaliqpis->setText(Tres(confignf.get(ConfignfField::PIS_Aliquota)));
            edtaliqcofins->setText(Tres(confignf.get(ConfignfField::COFINS_Aliquota)));
        } else {
            edtcstpis->setText(QStringLiteral("07"));
            edtaliqpis->setText(QStringLiteral("0,00"));
            edtaliqcofins->setText(QStringLiteral("0,00"));
        }
    }
    // The rate found for the NCM is used when it is above zero; otherwise the general national
    // rate of the settings takes its place.
    const double ibpt = AliquotaIBPT(edtcf->text().trimmed());
    edtibpt_interno->setText(dinheiro(ibpt > 0 ? ibpt : confignf.get(ConfignfField::tributos_nacionais)));
    // No Calcular is called here. Moving the focus makes the edit that had it send its FocusOut,
    // and eventFilter computes then; if the quantity already had the focus, the figures follow
    // when it is left or on save.
    edtqtde->setFocus();
}

// The document's operation model sets the codes (and may set the deferral)
// by destination and kind of product; nothing when the model is gone.
void Tfrmedtprod::aplicaModelo(double pDifProduto)
{
    const DadosDocumento doc = LerDocumento(numero);
    // Besides finding the model, this leaves it current in the operations table read below. When
    // it fails the product's own codes stay on the form.
    if (!LocalizarOperacaoNFe(doc.operacao))
        return;
    DataSet& op = TabelaOperacoesNFe();
    const auto m = [&op](const QString& c) { return op.FieldByName(c).AsString().trimmed(); };
    // The column name is put together from two conditions: with a CEST and an interstate
    // destination the CFOP is read from produtos_cfop_st_interestadual, without either from
    // produtos_cfop.
    const QString sufixo = doc.interestadual() ? QStringLiteral("_interestadual") : QString();
    const QString st = Vazio(edtcest) ? QString() : QStringLiteral("_st");
    edtcfop->setText(m(QStringLiteral("produtos_cfop") + st + sufixo));
    edtcst->setText(m(QStringLiteral("produtos_csosn") + st + sufixo));
    const double pDifModelo =
        op.FieldByName(doc.interestadual() ? QStringLiteral("produtospdifinterest") : QStringLiteral("produtospdif"))
            .AsFloat();
    // The product's own deferral has priority: with 0 in the product and 33,33 in the model the
    // field gets 33,33, while a product with 10,00 keeps it. The comparison with 0.01 treats
    // smaller values as none.
    if (pDifProduto < 0.01 && pDifModelo > 0.01)
        edtdiferimento->setText(dinheiro(pDifModelo));
    // An ANP code outranks the CEST: these columns replace the pair chosen above and have no _st
    // form, only the interstate one.
    if (!Vazio(edtanp)) {
        edtcfop->setText(m(QStringLiteral("produtos_cfop_ANP") + sufixo));
        edtcst->setText(m(QStringLiteral("produtos_csosn_ANP") + sufixo));
    }
    // Placed after the other choices so that it overrides them. It reads the plain columns
    // whatever the destination, the CEST or the ANP code, and sets the deferral even when the
    // model's is zero.
    if (Verdadeiro(op.FieldByName(QStringLiteral("produtosignorarprod6")).Value())) {
        edtdiferimento->setText(dinheiro(op.FieldByName(QStringLiteral("produtospdif")).AsFloat()));
        edtcfop->setText(m(QStringLiteral("produtos_cfop")));
        edtcst->setText(m(QStringLiteral("produtos_csosn")));
    }
    // Unlike the CFOP and CST, a blank column here leaves the IPI code already on the form.
    const QString ipi = m(QStringLiteral("produtos_cst_ipi"));
    if (!ipi.isEmpty())
        edtcstipi->setText(ipi);
}

// ---------------------------------------------------------------- other lookups

void Tfrmedtprod::btbuscacfopClick()
{
    const DadosDocumento doc = LerDocumento(numero);
    const bool entrada = doc.tpNF != 0;
    const QString inicio = doc.interestadual() ? (entrada ? QStringLiteral("2") : QStringLiteral("6"))
                                               : (entrada ? QStringLiteral("1") : QStringLiteral("5"));
    // The first % with its 1 is the place filled by arg, and only the last % is the SQL wildcard:
    // with inicio "6" the condition is codigo like '6%', codes that begin with 6.
    const std::optional<QString> cfop = BuscarCFOP(QStringLiteral("codigo like '%1%'").arg(inicio));
    // Only the last three characters go to the field, so "5102" becomes "102". A search closed
    // without a choice leaves the field alone.
    if (cfop && !cfop->trimmed().isEmpty())
        edtcfop->setText(UltimosCaracteres(cfop->trimmed(), 3));
}

void Tfrmedtprod::btbuscacstClick()
{
    // The number chooses the table offered: 0 for this field, 2 for the IPI code and 1 for the
    // PIS/COFINS code. In the three methods an empty answer means nothing was chosen and keeps the
    // current code.
    const QString codigo = BuscarCSOSN(0);
    if (!codigo.isEmpty())
        edtcst->setText(codigo);
}

void Tfrmedtprod::btbuscacstipiClick()
{
    const QString codigo = BuscarCSOSN(2);
    if (!codigo.isEmpty())
        edtcstipi->setText(codigo);
}

void Tfrmedtprod::btbuscacstpis_cofinsClick()
{
    const QString codigo = BuscarCSOSN(1);
    if (!codigo.isEmpty())
        edtcstpis->setText(codigo);
}

void Tfrmedtprod::edtcfEnter()
{
    // A new NCM may have a different approximate tax rate, so it is looked up again. The rate
    // found is shown as it comes, without the fallback to the general one that TomarProduto
    // applies.
    const QString ncm = edtcf->text().trimmed();
    if (!ncm.isEmpty())
        edtibpt_interno->setText(dinheiro(AliquotaIBPT(ncm)));
    edtanp->setFocus();
}

void Tfrmedtprod::edtanpEnter()
{
    // Three cases: blank goes straight on to the CST, "0" opens the search, and any other text
    // must exist in the anp table.
    const QString texto = edtanp->text().trimmed();
    if (texto.isEmpty()) {
        edtcst->setFocus();
        return;
    }
    std::optional<QString> codigo;
    if (texto == u"0") {
        codigo = BuscarANP();
    } else {
        const Leitura anp = Ler(QStringLiteral("select codigo from anp where codigo=?"), {texto});
        if (anp.primeira().existe())
            codigo = anp.primeira().texto("codigo").trimmed();
    }
    // Both the search and the direct lookup meet here, and the code as stored replaces the typed
    // text.
    if (codigo && !codigo->isEmpty()) {
        edtanp->setText(*codigo);
        edtcst->setFocus();
        return;
    }
    // Also reached when the search is closed without a choice, since codigo is then empty.
    // Clearing the field lets the next ENTER move on through the blank case.
    aviso(QStringLiteral("Ítem não encontrado !!"));
    edtanp->clear();
    edtanp->setFocus();
}

void Tfrmedtprod::btbuscacbenefClick()
{
    // The query goes by the product's bar code, so the answer depends on what edtbarras holds at
    // the moment.
    const QStringList linhas = ConsultaCBENEF(edtbarras->text().trimmed());
    if (linhas.isEmpty()) {
        aviso(QStringLiteral("Não foi encontrada ocorrências no servidor para este produto !"));
        return;
    }
    // Each line has the code before its first bar: "AB1|texto" puts "AB1" in the field.
    if (linhas.size() == 1) {
        edtcBenef->setText(linhas.front().section(u'|', 0, 0));
        return;
    }
    // Several codes: the list shows them; the operator types the one that fits.
    listacbenef->clear();
    listacbenef->addItems(linhas);
    listacbenef->show();
}

// ---------------------------------------------------------------- computation

void Tfrmedtprod::Calcular()
{
    // A blank CST is filled before the computation because entrada reads it from the form. The
    // presence of a CEST decides which default is taken, as in TomarProduto.
    if (Vazio(edtcst)) {
        const ConfignfSettings confignf(dm().dbdados);
        edtcst->setText(
            confignf.get(Vazio(edtcest) ? ConfignfField::NFCe_CSOSN_Sem_ST : ConfignfField::NFCe_CSOSN_Com_ST)
                .trimmed());
    }
    // One full round: form to input, input to result, result to form. Writing the texts does not
    // start another round, because the trigger is leaving a field and not a change of text.
    mostraResultado(calc(entrada()));
}

ItemTaxInput Tfrmedtprod::entrada() const
{
    // The rules that depend on the note are read afresh for each computation, while the rates and
    // quantities come from the text boxes. The reform fields and the withheld ST are not part of
    // the input.
    const DocumentoDoCalculo documento = LerDocumentoDoCalculo(numero);
    ItemTaxInput in;
    in.qtde = Valor(edtqtde);
    in.valor = Valor(edtvalor);
    in.descontoPerc = Valor(edtdescontop);
    in.ipiPerc = Valor(edtipi);
    in.cstIpi = edtcstipi->text();
    in.incluirIpi = cbipi->isChecked();
    in.icmsPerc = Valor(edticms_aliquota);
    in.creditoSNPerc = Valor(edtcredsn);
    in.reducaoPerc = Valor(edtreducao);
    in.reducaoSTPerc = Valor(edtreducaost);
    in.diferimentoPerc = Valor(edtdiferimento);
    in.destinoPerc = Valor(edticmsdestinatario);
    in.mvaPerc = Valor(edtmva);
    in.cst = edtcst->text();
    in.cstPisCofins = edtcstpis->text();
    in.pisPerc = Valor(edtaliqpis);
    in.cofinsPerc = Valor(edtaliqcofins);
    in.fcpPerc = Valor(edtfcp);
    in.partilhaDestinoPerc = Valor(edticmsinterdestino);
    in.tributosPerc = Valor(edtibpt_interno);
    // Freight and expense share of a loaded item, zero for a new one; the two flags after it tell
    // the computation whether it enters the ICMS base and the ST base.
    in.rateio = rateio_;
    in.rateioNaBaseIcms = documento.rateioNaBaseIcms;
    in.rateioNaBaseST = documento.rateioNaBaseST;
    in.simples = documento.simples;
    in.consumidorFinal = documento.consumidorFinal;
    in.consumidorOutraUF = documento.consumidorOutraUF;
    return in;
}

void Tfrmedtprod::mostraResultado(const ItemTaxResult& r)
{
    // These three show the result's values and not the typed text, so the operator sees the
    // figures actually used.
    edtqtde->setText(Tres(r.qtde));
    edtvalor->setText(Cinco(r.valor));
    edtdescontop->setText(Tres(r.descontoPerc));
    // Rates that the computation does not hand back are only reformatted from their own text,
    // "7,5" becoming "7,50". The following computation reads this shorter text, which matters at
    // save.
    for (QLineEdit* e : {edtipi, edtreducao, edtreducaost, edticms_aliquota, edtdiferimento, edticmsdestinatario,
                         edtmva, edtfcp, edtibpt_interno, edtbcicmsstretido, edtaliqicmsstretido, edtvlicmsstretido})
        e->setText(dinheiro(Valor(e)));
    edtaliqpis->setText(Tres(Valor(edtaliqpis)));
    edtaliqcofins->setText(Tres(Valor(edtaliqcofins)));
    // These percentages come from the result because the computation may settle on values other
    // than those typed, and the origin's share exists only there.
    for (const auto& [e, v] : {std::pair{edtcredsn, r.pCredSN}, std::pair{edticmsinterdestino, r.partilhaDestinoPerc},
                               std::pair{edticmsinterorigem, r.partilhaOrigemPerc}})
        e->setText(dinheiro(v));
    const std::pair<QLineEdit*, Currency> valores[] = {{edttotal, r.bruto},
                                                       {edtvldesconto, r.desconto},
                                                       {edtliquido, r.liquido},
                                                       {edtvltrib, r.tributos},
                                                       {edtvlipi, r.ipi},
                                                       {edtbcicms, r.baseIcms},
                                                       {edtvlicms, r.icms},
                                                       {edtvlicmsdestinatario, r.icmsDestino},
                                                       {edtdiferencaicms, r.diferenca},
                                                       {edtbcst, r.baseST},
                                                       {edtvlicmsst, r.icmsST},
                                                       {edttotalprod, r.totalItem},
                                                       {edtvlpis, r.pis},
                                                       {edtvlcofins, r.cofins},
                                                       {edtvlfcp, r.fcp},
                                                       {edtvlicmsinterdestino, r.partilhaDestino},
                                                       {edtvlicmsinterorigem, r.partilhaOrigem}};
    for (const auto& [e, v] : valores)
        e->setText(dinheiro(v));
}

// ---------------------------------------------------------------- save

bool Tfrmedtprod::btsalvaprodClick()
{
    // The four fields an item cannot be saved without. Text made only of spaces counts as blank.
    if (Vazio(edtcfop) || Vazio(edtqtde) || Vazio(edtcf) || Vazio(edtref)) {
        // One missing field is named at a time, in the order NCM, reference, CFOP; a blank
        // quantity gets just the general message.
        if (Vazio(edtcf)) {
            aviso(QStringLiteral("NCM não informada!!"));
            edtcf->setFocus();
        } else if (Vazio(edtref)) {
            aviso(QStringLiteral("Referência do produto não informada!!"));
            edtref->setFocus();
        } else if (Vazio(edtcfop)) {
            aviso(QStringLiteral("CFOP não informada!!"));
            edtcfop->setFocus();
        }
        aviso(QStringLiteral("Não é póssível salvar, falta dados !!"));
        edtref->setFocus();
        return false;
    }
    // Checked again because saving by the button or by ENTER does not take the focus out of the
    // field, so its exit check may not have run.
    for (QLineEdit* campo : {edtqtde, edtvalor, edtdescontop})
        if (!campoAceito(campo)) {
            campo->setFocus();
            return false;
        }
    // The typed values as the fields show them, and the values computed from
    // them as the totals' recomputation computes them.
    Calcular();
    // A second computation on purpose: Calcular read the text as typed and then shortened it. With
    // an ICMS of 7,128 typed, the field now shows 7,13, and this call computes from 7,13, so the
    // stored amounts agree with the stored rates.
    const ItemTaxResult calculado = calc(entrada());
    DataSet& itens = TabelaItensNFe();
    if (!itens.Active())
        itens.Open();
    const QList<std::pair<const char*, QLineEdit*>> textos{{"cfop", edtcfop},
                                                           {"ref", edtref},
                                                           {"barra", edtbarras},
                                                           {"descricao", edtdescricao},
                                                           {"un", edtun},
                                                           {"informacoes", edtobs},
                                                           {"csosn", edtcst},
                                                           {"ncm", edtcf},
                                                           {"cstipi", edtcstipi},
                                                           {"cst_pis_cofins", edtcstpis},
                                                           {"codigo_anp", edtanp},
                                                           {"xPed", edtxped},
                                                           {"nItemPed", edtnItemPed},
                                                           {"nFCI", edtnFCI},
                                                           {"cBenef", edtcBenef}};
    // Mostly what the operator typed, read back from the text and so with the decimals shown. The
    // computed amounts are written further down, directly from the result.
    const QList<std::pair<const char*, QLineEdit*>> numeros{{"qtde", edtqtde},
                                                            {"valor", edtvalor},
                                                            {"desconto", edtdescontop},
                                                            {"ibpt_aliq_tributos", edtibpt_interno},
                                                            {"ICMS_ALIQ", edticms_aliquota},
                                                            {"pdif", edtdiferimento},
                                                            {"pRedBC", edtreducao},
                                                            {"VL_PROD", edttotal},
                                                            {"IPI_Aliquota", edtipi},
                                                            {"PIS_Aliquota", edtaliqpis},
                                                            {"COFINS_Aliquota", edtaliqcofins},
                                                            {"pMVAST", edtmva},
                                                            {"ICMS_Destinatario_aliq", edticmsdestinatario},
                                                            {"FCP_Aliq", edtfcp},
                                                            {"vBCSTRet", edtbcicmsstretido},
                                                            {"pST", edtaliqicmsstretido},
                                                            {"vICMSSTRet", edtvlicmsstretido}};
    // Any failure between opening the row and posting it ends in the handler below, so a partly
    // filled row is not left open in the table.
    try {
        // A new row is tied to the note by its number; an existing one already has it and is
        // edited where the table stands.
        if (novo) {
            itens.Append();
            itens.FieldByName(QStringLiteral("numero")).SetAsInteger(numero);
        } else {
            itens.Edit();
        }
        const auto set = [&itens](const char* c, const QVariant& v) {
            itens.FieldByName(QLatin1String(c)).SetValue(v);
        };
        set("codigo", InteiroDe(edtcodigo->text()));
        for (const auto& [c, e] : textos)
            set(c, e->text());
        for (const auto& [c, e] : numeros)
            set(c, Valor(e));
        for (const auto& [e, c] : reformaCodigos_)
            set(c, e->text());
        for (const auto& [e, c] : reformaValores_)
            set(c, Valor(e));
        // Written after the form's fields, so a column present in both takes the computed value,
        // with the precision of the result and not that of the displayed text.
        for (const auto& [c, v] : ColunasCalculadasItemNFe(calculado))
            itens.FieldByName(c).SetValue(v);
        set("modalidade", cbmodalidade->currentIndex() < 0 ? 3 : cbmodalidade->currentIndex());
        set("modalidade_ST", cbmodbcst->currentIndex() < 0 ? 3 : cbmodbcst->currentIndex());
        // With nothing selected the origin falls to item 0, and the box is changed too so that the
        // screen shows what is stored.
        if (cborigem->currentIndex() < 0)
            cborigem->setCurrentIndex(0);
        set("origem", cborigem->currentIndex());
        itens.FieldByName(QStringLiteral("ICMS_Incluir_IPI_na_BC_ICMS")).SetAsBoolean(cbipi->isChecked());
        itens.FieldByName(QStringLiteral("naocobrar")).SetAsBoolean(cb_semPag->isChecked());
        itens.Post();
    } catch (const std::exception& e) {
        // Cancel only when an insertion or edit is open: the failure may have come before Append
        // or Edit took effect. The form keeps its contents, so the operator can correct them and
        // save again.
        if (itens.State() != DataSetState::Browse)
            itens.Cancel();
        aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // The form stays open and ready for another item, even when it was opened to edit one: the
    // next save appends a row instead of changing the one just saved.
    novo = true;
    LimparCampos();
    edtref->setFocus();
    return true;
}

// Runs the dialog from opening to closing and returns nothing. With novo false the item to edit
// must already be current in the items table.
void EditarItemNFe(int numero, bool novo)
{
    Tfrmedtprod form(numero, ModalDialogs::mainWindow());
    form.novo = novo;
    // Comes after novo is set, since it decides between a blank form and the current row, and
    // before the dialog is shown, so it appears already filled and showEvent does not load it
    // again.
    form.FormActivate();
    ModalDialogs::exec(form, {form.windowTitle()});
}
