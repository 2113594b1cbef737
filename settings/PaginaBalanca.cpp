/*
 * Builds and runs the scale tab: the label mask, the checkout scale's connection and three product
 * groups served by one set of routines. The widgets are created first and only then connected and
 * bound, since both steps use their pointers. Loading fills the bound fields and then looks up the
 * reference and description of each product, because only its code is stored. A search or the
 * picker moves the shared product table, and the group is then filled from the row it stands on.
 * Saving checks the values, creates the DIVERSOS product when none is set, and writes through the
 * binder.
 */
#include "settings/PaginaBalanca.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/VerificacoesIniciais.h"
#include "settings/uconfigdados.h"
#include "settings/uinfosadcimpressaoappbalanca.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only the two automatic weighing groups show this, both for a product without a scale code and
// for a search that finds nothing.
const QString kSemCodigoBalanca = S("Necessário que o produto tenha código de balança!");

} // namespace

PaginaBalanca::PaginaBalanca(Tfrmconfigdados& form) : SettingsPage(form, S("tsbalanca"))
{
    // The bar is made first because a button is added to it below, but it joins the layout last
    // and so sits at the bottom.
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    v->setSpacing(2);

    montaEtiqueta(v);
    montaProduto(v, S("Produto a ser vendido quando não cadastrado na balança (DIVERSOS)"), "edtcodigo_diversos",
                 "edtref_diversos", "edtdesc_diversos", "btdiversos", &edtcodigo_diversos, &edtref_diversos,
                 &edtdesc_diversos, &btdiversos);

    montaCheckout(v);
    montaProduto(v, S("Produto a ser usado no Aplicativo de pesagens Automáticas"), "edtcodprod_pesagensauto",
                 "edtrefprod_pesagensauto", "edtdescprod_pesagensauto", "btpesagensauto", &edtcodprod_pesagensauto,
                 &edtrefprod_pesagensauto, &edtdescprod_pesagensauto, &btpesagensauto);
    montaProduto(v, S("Produto a ser usado no App de pesagens Auto quando ultrapassado valor (buffet livre)"),
                 "edtcodprod_buffetlivre", "edtrefprod_buffetlivre", "edtdescprod_buffetlivre", "btbuffetlivre",
                 &edtcodprod_buffetlivre, &edtrefprod_buffetlivre, &edtdescprod_buffetlivre, &btbuffetlivre,
                 S("Necessário que o produto Tenha Código de Balança para fazer o código de barras!"));
    // The stretch takes the spare height, so the groups stay together at the top.
    v->addStretch(1);
    bteditarapp = new QPushButton(S("Editar impressão do APP de pesagens"), barra);
    bteditarapp->setObjectName(S("bteditarapp"));
    bteditarapp->setMinimumHeight(34);
    // The cast relies on the bar having a box layout. Index 0 puts this button ahead of those the
    // bar already holds.
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(0, bteditarapp);
    v->addWidget(barra);

    // Both calls need every widget above to exist: the member pointers get their values only in
    // the `monta` routines.
    ligaBotoes();
    ligaCampos();
}

// Builds one product group and hands its widgets back through the last pointer arguments, so one
// routine can fill three different sets of members. Those four pointers must be valid, as they are
// written without a test. Code and description are read-only and take no focus, since they only
// follow the product found by reference or picker.
void PaginaBalanca::montaProduto(QVBoxLayout* v, const QString& titulo, const char* codigo, const char* ref,
                                 const char* desc, const char* botaoNome, QLineEdit** c, QLineEdit** r, QLineEdit** d,
                                 QPushButton** b, const QString& dica)
{
    auto* box = new QGroupBox(titulo, this);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(1);
    *c = campo(g, codigo, S("Código"), 0, 0);
    (*c)->setReadOnly(true);
    (*c)->setFocusPolicy(Qt::NoFocus);
    (*c)->setMaximumWidth(90);
    *r = campo(g, ref, S("Referência"), 0, 1, 1, 20, kAspas);
    (*r)->setMaximumWidth(160);
    *b = reticencias(box, botaoNome);
    // Row 1 is the row of the fields: captions stand in row 0 and the optional hint in row 2.
    g->addWidget(*b, 1, 2);
    *d = campo(g, desc, S("Descrição"), 0, 3);
    (*d)->setReadOnly(true);
    (*d)->setFocusPolicy(Qt::NoFocus);
    // The description gets the spare width; code and reference have a maximum width.
    g->setColumnStretch(3, 1);
    if (!dica.isEmpty())
        g->addWidget(new QLabel(dica, box), 2, 0, 1, 4);
    v->addWidget(box);
}

void PaginaBalanca::montaEtiqueta(QVBoxLayout* v)
{
    auto* etiqueta = new QGroupBox(S("Etiqueta da balança"), this);
    auto* eg = new QGridLayout(etiqueta);
    eg->setVerticalSpacing(1);
    edtmascara = campo(eg, "edtmascara", S("Máscara da pesagem - Etiqueta da balança"), 0, 0, 2, 30);
    // A starting text of 2 + 4 + 6 + 2 = 14 characters, within the field's limit of 30. The field
    // is bound, so Carregar replaces it with the stored mask.
    edtmascara->setText(S("20CCCCTTTTTTDV"));
    maiusculas(edtmascara);
    auto* ajuda = new QLabel(S("C - Código do produto cadastrado na balança\nT - Total do valor do produto.\n"
                               "P - Peso do produto\nDV - Dígito Verificador"),
                             etiqueta);
    // The help spans three rows beside the mask, so its four lines of text do not stretch the
    // field's own row.
    eg->addWidget(ajuda, 0, 2, 3, 2);
    v->addWidget(etiqueta);
}

void PaginaBalanca::montaCheckout(QVBoxLayout* v)
{
    auto* checkout = new QGroupBox(S("Balança do checkout"), this);
    auto* cg = new QGridLayout(checkout);
    cg->setVerticalSpacing(1);
    // Makes one column of the group, caption above list. Apart from the speed, these lists are
    // bound by index, so moving an item or inserting one in the middle would change what an
    // already stored value selects. Add new items at the end.
    auto lista = [&](const char* nome, const QString& caption, const QStringList& itens, int coluna) {
        auto* c = new QComboBox(checkout);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        cg->addWidget(new QLabel(caption, checkout), 0, coluna);
        cg->addWidget(c, 1, coluna);
        teclas(c);
        return c;
    };
    edtporta_balanca = campo(cg, "edtporta_balanca", S("Porta"), 0, 0, 1, 20);
    cbmodelobalanca = lista("cbmodelobalanca", S("Modelo da balança"),
                            {S("Nenhum"), S("Filizola"), S("Toledo"), S("Toledo2090"), S("Toledo2180"), S("Urano"),
                             S("LucasTec"), S("Magna"), S("Digitron"), S("Magellan"), S("UranoPOP"), S("Lider"),
                             S("Rinnert"), S("Muller"), S("Saturno"), S("AFTS"), S("Generica"), S("Libratek")},
                            1);
    // The speed is stored as the number shown and not as a position, so a new one may go anywhere
    // in the list.
    cbbaudbalanca = lista(
        "cbbaudbalanca", S("Velocidade (BAUD)"),
        {S("2400"), S("4800"), S("9600"), S("14400"), S("19200"), S("38400"), S("56000"), S("57600"), S("115200")}, 2);
    cbdatabits = lista("cbdatabits", S("Data Bits"), {S("5"), S("6"), S("7"), S("8")}, 3);
    cbparidade = lista("cbparidade", S("Parity"), {S("none"), S("odd"), S("even"), S("mark"), S("space")}, 4);
    cbstopbits = lista("cbstopbits", S("Stop Bits"), {S("s1"), S("s1,5"), S("s2")}, 5);
    cbhand = lista("cbhand", S("Handshaking"), {S("Nenhum"), S("XON/XOFF"), S("RTS/CTS"), S("DTR/DSR")}, 6);
    edtintervalo = campo(cg, "edtintervalo", S("Intervalo de leitura(ms)"), 0, 7, 1, 20);
    soDigitos(edtintervalo);
    cbcontinuo = new QCheckBox(
        S("Ativar a leitura contínua da balança - Será ativada/desativada pelo usuário com com F8"), checkout);
    cbcontinuo->setObjectName(S("cbcontinuo"));
    cbpesarprodutoautomatico =
        new QCheckBox(S("Acionar a balança automaticamente quando o produto selecionado for de pesagem"), checkout);
    cbpesarprodutoautomatico->setObjectName(S("cbpesarprodutoautomatico"));
    for (QCheckBox* c : {cbcontinuo, cbpesarprodutoautomatico})
        teclas(c);
    cg->addWidget(cbcontinuo, 2, 0, 1, 8);
    cg->addWidget(cbpesarprodutoautomatico, 3, 0, 1, 8);
    edtpastapesagem = campo(cg, "edtpastapesagem", S("Pasta para carregar arquivos de pesagem externa"), 4, 0, 6, 100);
    btpastapesagem = reticencias(checkout, "btpastapesagem");
    // The folder field covers columns 0 to 5 below its caption in row 4, so its button goes in row
    // 5, column 6.
    cg->addWidget(btpastapesagem, 5, 6);
    v->addWidget(checkout);
}

void PaginaBalanca::ligaBotoes()
{
    // One table serves the three groups. A further group would need an entry here, a case in
    // `campos` and a place in the loop of Carregar.
    const std::pair<Grupo, QPushButton*> botoesGrupo[] = {
        {Diversos, btdiversos}, {PesagemAuto, btpesagensauto}, {BuffetLivre, btbuffetlivre}};
    for (const auto& [g, b] : botoesGrupo) {
        // `g = g` copies the group into the lambda. The click comes long after the loop has ended,
        // and before C++20 a structured binding cannot be captured by its plain name.
        connect(b, &QPushButton::clicked, this, [this, g = g] { EscolherProduto(g); });
        aoEnter(campos(g).ref, [this, g = g] { BuscarProduto(g); });
    }
    connect(btpastapesagem, &QPushButton::clicked, this,
            [this] { edtpastapesagem->setText(SelecionaPasta(edtpastapesagem->text())); });
    connect(bteditarapp, &QPushButton::clicked, this, [this] { EditarImpressaoApp(); });
}

void PaginaBalanca::ligaCampos()
{
    // Written by the save's own steps: the mask and the DIVERSOS product in
    // one transaction, then the workstation's columns.
    using St = SettingsStore;
    using K = BindKind;
    // Of each product only the code is bound; reference and description are display fields that
    // `mostrarProduto` and `usarProduto` fill.
    SettingsBinder& b = binder();
    b.bind(edtmascara, St::Sistema, S("balanca_mascara_leitura"), K::UpperText);
    b.bind(edtcodigo_diversos, St::Confignf, S("codigo_diversos_na_balanca"), K::Integer);
    b.bind(edtporta_balanca, St::Path, S("NFCE_Balanca_Checkout_porta"), K::Text);
    b.bind(cbmodelobalanca, St::Path, S("NFCE_Balanca_Checkout_modelo"), K::ZeroTextIndex);
    // Loads and stores the speed by its text: a stored 9600 selects the item "9600", and that item
    // is written back as the number 9600. A value that is not in the list leaves the selection
    // alone, which in a new tab is the first item, 2400.
    b.bindCustom(
        cbbaudbalanca, St::Path, S("NFCE_Balanca_Checkout_porta_Baud"),
        [](QWidget* w, const QVariant&, const QString& t) {
            auto* c = static_cast<QComboBox*>(w);
            if (const int i = c->findText(t.trimmed()); i >= 0)
                c->setCurrentIndex(i);
        },
        [](QWidget* w) -> QVariant { return static_cast<QComboBox*>(w)->currentText().toInt(); });
    b.bind(cbdatabits, St::Path, S("NFCE_Balanca_Checkout_Data_bits"), K::ZeroTextIndex);
    b.bind(cbparidade, St::Path, S("NFCE_Balanca_Checkout_Paridade"), K::ZeroTextIndex);
    b.bind(cbstopbits, St::Path, S("NFCE_Balanca_Checkout_Stop_bits"), K::ZeroTextIndex);
    b.bind(cbhand, St::Path, S("NFCE_Balanca_Checkout_Handshack"), K::ZeroTextIndex);
    b.bind(edtintervalo, St::Path, S("NFCE_Balanca_Checkout_intervalo"), K::IntegerOrZero,
           S("Intervalo de leitura(ms)"));
    b.bind(cbcontinuo, St::Path, S("NFCE_Balanca_Checkout_Continuo"), K::Boolean);
    b.bind(cbpesarprodutoautomatico, St::Path, S("Balanca_checkout_pesar_automatico"), K::Boolean);
    b.bind(edtpastapesagem, St::Path, S("PESAGEM_Pasta_Carregar_TXT"), K::Text);
    // For these two codes 0 stands for no product: `mostrarProduto` shows it as an empty group.
    b.bind(edtcodprod_pesagensauto, St::Path, S("Balanca_auto_codProd"), K::IntegerOrZero);
    b.bind(edtcodprod_buffetlivre, St::Path, S("Balanca_auto_codProdLivre"), K::IntegerOrZero);
}

PaginaBalanca::Campos PaginaBalanca::campos(Grupo g) const
{
    switch (g) {
    case Diversos: return {edtcodigo_diversos, edtref_diversos, edtdesc_diversos};
    case PesagemAuto: return {edtcodprod_pesagensauto, edtrefprod_pesagensauto, edtdescprod_pesagensauto};
    // Leaves the switch for the return below it, so the function gives a value on every path
    // without a default case.
    case BuffetLivre: break;
    }
    return {edtcodprod_buffetlivre, edtrefprod_buffetlivre, edtdescprod_buffetlivre};
}

// Shows a stored code by querying the database directly, so the shared product table keeps its
// current row. An empty code or "0" clears the three fields, which is also how EscolherProduto
// empties a group.
void PaginaBalanca::mostrarProduto(Grupo g, const QString& codigo)
{
    const Campos c = campos(g);
    const QString t = codigo.trimmed();
    if (t.isEmpty() || t == S("0")) {
        c.codigo->clear();
        c.ref->clear();
        c.desc->clear();
        return;
    }
    const RowSet r = dm().dbdados.Select(S("select ref,descricao from produtos where codigo=?"), {CodigoDoTexto(t)});
    c.codigo->setText(t);
    // A code whose product is not found stays in its field with reference and description blank,
    // so the next save does not lose it.
    c.ref->setText(r.rows.empty() ? QString() : r.rows.front()[0].toString());
    c.desc->setText(r.rows.empty() ? QString() : r.rows.front()[1].toString());
}

void PaginaBalanca::Carregar()
{
    // Must come first: it puts the stored codes into the fields the loop below reads.
    binder().load();
    for (Grupo g : {Diversos, PesagemAuto, BuffetLivre})
        mostrarProduto(g, campos(g).codigo->text());
    edtporta_balanca->selectAll();
    edtporta_balanca->setFocus();
}

bool PaginaBalanca::usarProduto(Grupo g)
{
    DataSet& p = tblprod();
    // Tested before any field changes, so a refused product leaves the group as it was. DIVERSOS
    // is exempt and takes a product without a scale code.
    if (g != Diversos && p.FieldByName(S("codigo_balanca")).AsString().trimmed().isEmpty())
        return recusar(kSemCodigoBalanca);
    const Campos c = campos(g);
    c.codigo->setText(p.FieldByName(S("codigo")).AsString());
    c.ref->setText(p.FieldByName(S("ref")).AsString());
    c.desc->setText(p.FieldByName(S("descricao")).AsString());
    return true;
}

void PaginaBalanca::BuscarProduto(Grupo g)
{
    const QString texto = campos(g).ref->text().trimmed();
    if (texto.isEmpty()) {
        EscolherProduto(g);
        return;
    }
    // A product that is found but lacks a scale code is refused inside `usarProduto`, so the
    // operator gets the message once on either path. For DIVERSOS an unsuccessful search changes
    // no field.
    if (LocalizaProduto(texto))
        usarProduto(g);
    else if (g != Diversos)
        recusar(kSemCodigoBalanca);
}

void PaginaBalanca::EscolherProduto(Grupo g)
{
    // The filter leaves deactivated products out, since `ativo` true marks those. On true the
    // product table must stand on the chosen row, because `usarProduto` reads it from there.
    if (productServices().SearchProducts(S("ativo<>true"))) {
        usarProduto(g);
        return;
    }
    // A cancelled picker clears an automatic-weighing group.
    if (g != Diversos)
        mostrarProduto(g, QString());
}

bool PaginaBalanca::Salvar()
{
    return gravar([this] {
        // Values are checked before anything is written.
        (void)binder().collect();
        // Runs after the check, so a refused value creates no product, and before the save, which
        // reads the new code from the field. `mostrarProduto` also fills in reference and
        // description, so the operator sees which product was made.
        if (edtcodigo_diversos->text().trimmed().isEmpty())
            mostrarProduto(Diversos, QString::number(CriarProdutoPesagem(dm().dbdados)));
        binder().save();
    });
}

void PaginaBalanca::EditarImpressaoApp()
{
    // The editor lives on the stack and ends with this call; nothing of it is copied back into the
    // tab's fields.
    Tfrminfosadcimpressaoappbalanca editor(ModalDialogs::mainWindow());
    ModalDialogs::exec(editor, {editor.windowTitle()});
}
