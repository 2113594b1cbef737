/*
 * Lays out sheets of graphic product labels from a model in the modetq table and lets the user
 * derive new models. FormActivate lists the models, EscolherModelo copies one model's geometry
 * into the edit boxes, and the print actions collect labels in tbletiquetas. Folha then turns that
 * list and the boxes, not the stored row, into the page document for the preview. The combo index
 * and the table's record number are tied throughout: index i is record i + 1. With abertura at 1
 * the caller supplies the labels and the product and quantity controls are disabled.
 */
#include "labels/uetiquetadoragrafica.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "labels/FolhasEtiquetas.h"
#include "platform/sound/Sound.h"
#include "pos/PrimeiraExecucao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order by codigo is part of the contract: the combo is filled in this order, and
// EscolherModelo and NovoModelo turn a combo index straight into a record number. Another order
// would load the wrong model.
DataSet& tblmodetq()
{
    DataSet& t = dm().Tabela(QStringLiteral("tblmodetq"), dm().dbdados, QStringLiteral("modetq"));
    t.SetIndexFieldNames(QStringLiteral("codigo"));
    return t;
}

const QString kSemModelo = QStringLiteral("Nenhum modelo de etiqueta selecionado!");

double numero(const QLineEdit* e) { return e->text().trimmed().toDouble(); }

} // namespace

Tfrmetiquetadoragrafica::Tfrmetiquetadoragrafica(QWidget* parent)
    : TelaEtiquetas(QStringLiteral("Tfrmetiquetadoragrafica"), parent)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbtitulo);
    auto* g = new QGridLayout;
    v->addLayout(g);
    int linha = camposProduto(g, 0);

    g->addWidget(new QLabel(QStringLiteral("Modelo de etiqueta"), this), linha, 0, 1, 2);
    cbetq_etiqueta = new QComboBox(this);
    cbetq_etiqueta->setObjectName(QStringLiteral("cbetq_etiqueta"));
    g->addWidget(cbetq_etiqueta, linha + 1, 0, 1, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Descrição"), this), linha, 2, 1, 2);
    edtdescricaomod = new QLineEdit(this);
    edtdescricaomod->setObjectName(QStringLiteral("edtdescricaomod"));
    edtdescricaomod->setMaxLength(20);
    g->addWidget(edtdescricaomod, linha + 1, 2, 1, 2);
    linha += 2;

    // Created ahead of the other buttons because teclasNumericas needs it for each numeric box
    // below.
    btimprimir = new QPushButton(QStringLiteral("&Imprimir etiqueta(s) do produto"), this);
    btimprimir->setObjectName(QStringLiteral("btimprimir"));
    // Holds the address of the member pointer, so the loop can create the box and store it in its
    // member in one pass.
    struct Numerico {
        QLineEdit** campo;
        const char* nome;
        const char* legenda;
        bool somenteLeitura;
    };
    const Numerico numericos[] = {
        {&edtmargem_esquerda, "edtmargem_esquerda", "Margem Esquerda Folha", false},
        {&edtmargem_superior, "edtmargem_superior", "Margem Superior Folha", false},
        {&edtdistancia_lateral, "edtdistancia_lateral", "Lateral", false},
        {&edtdistancia_vertical, "edtdistancia_vertical", "Vertical", false},
        {&edtqtde_colunas, "edtqtde_colunas", "Qtde Colunas", true},
        {&edtlargura, "edtlargura", "Largura", true},
        {&edtaltura, "edtaltura", "Altura", true},
    };
    g->addWidget(new QLabel(QString::fromUtf8("Distância entre etiquetas"), this), linha, 2, 1, 2, Qt::AlignHCenter);
    ++linha;
    // Four boxes to a row, each pair of grid rows holding captions and then fields. Box 5
    // (Largura) has i / 4 = 1 and i % 4 = 1, so its caption goes two rows down in column 1. The
    // first four therefore put Lateral and Vertical in columns 2 and 3, under the heading added
    // above. The bound 7 has to follow the length of the table.
    for (int i = 0; i < 7; ++i) {
        const Numerico& n = numericos[i];
        const int l = linha + (i / 4) * 2, c = i % 4;
        g->addWidget(new QLabel(QString::fromUtf8(n.legenda), this), l, c);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(n.nome));
        e->setAlignment(Qt::AlignRight);
        if (n.somenteLeitura)
            somenteLeitura(e);
        g->addWidget(e, l + 1, c);
        teclasNumericas(e, btimprimir);
        *n.campo = e;
    }
    teclasNumericas(edtqtde, btimprimir);

    bta4prod = new QPushButton(QStringLiteral("Imprimir 1 etiqueta por produto - Todo o cadastro"), this);
    bta4prod->setObjectName(QStringLiteral("bta4prod"));
    btwindows = new QPushButton(QStringLiteral("&Imprimir etiqueta(s) dos produtos Selecionados"), this);
    btwindows->setObjectName(QStringLiteral("btwindows"));
    btnedita = new QPushButton(QStringLiteral("Criar Novo Modelo Baseado no atual/ Editar"), this);
    btnedita->setObjectName(QStringLiteral("btnedita"));
    btnsalvamod = new QPushButton(QStringLiteral("Salvar Modelo"), this);
    btnsalvamod->setObjectName(QStringLiteral("btnsalvamod"));
    btvolta = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    auto* modelos = new QHBoxLayout;
    modelos->addWidget(btnedita);
    modelos->addWidget(btnsalvamod);
    v->addLayout(modelos);
    for (QPushButton* b : {btimprimir, bta4prod, btwindows})
        v->addWidget(b);
    v->addWidget(btvolta);
    // Nothing can be edited until a model is chosen; FormActivate enables this button early if the
    // table is empty.
    btnedita->setEnabled(false);
    btnsalvamod->setEnabled(false);
    edtdescricaomod->setEnabled(false);

    // activated is emitted for a choice by the user and not for setCurrentIndex, so EscolherModelo
    // can set the index itself without being called again.
    connect(cbetq_etiqueta, &QComboBox::activated, this, [this](int i) { EscolherModelo(i); });
    connect(btimprimir, &QPushButton::clicked, this, [this] { ImprimirProduto(); });
    connect(bta4prod, &QPushButton::clicked, this, [this] { ImprimirCadastro(); });
    connect(btwindows, &QPushButton::clicked, this, [this] { ImprimirSelecionados(); });
    connect(btnedita, &QPushButton::clicked, this, [this] { NovoModelo(); });
    connect(btnsalvamod, &QPushButton::clicked, this, [this] { SalvarModelo(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmetiquetadoragrafica::showEvent(QShowEvent* event)
{
    TelaEtiquetas::showEvent(event);
    // Runs after the show event has been handled, and does nothing if the opener has already
    // activated the form.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void Tfrmetiquetadoragrafica::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    DataSet& m = tblmodetq();
    // Closed and reopened so that the list is read again; NovoModelo relies on this after it has
    // created the first model.
    m.Close();
    m.Open();
    cbetq_etiqueta->clear();
    for (m.First(); !m.Eof(); m.Next())
        cbetq_etiqueta->addItem(m.FieldByName(QStringLiteral("descricao")).AsString());
    // Clears the selection the combo makes by itself on the first item, so that the user has to
    // pick a model before printing.
    cbetq_etiqueta->setCurrentIndex(-1);
    // With no model at all, a first one can still be made.
    btnedita->setEnabled(m.IsEmpty());
    // With 1 the labels come ready in tbletiquetas, so just the button for the selected products
    // stays usable and the focus goes to the model list.
    const bool venda = abertura == 1;
    btimprimir->setEnabled(!venda);
    bta4prod->setEnabled(!venda);
    edtqtde->setEnabled(!venda);
    btwindows->setEnabled(true);
    MostrarProduto(venda);
    if (!venda) {
        edtqtde->selectAll();
        edtqtde->setFocus();
    } else
        cbetq_etiqueta->setFocus();
}

// Moves the table to the chosen model and shows its values, replacing anything typed in the boxes.
// Indexes outside the table are ignored, -1 included. It also ends an edit in progress: saving and
// the description are locked again until NovoModelo opens them.
void Tfrmetiquetadoragrafica::EscolherModelo(int indice)
{
    DataSet& m = tblmodetq();
    if (indice < 0 || indice >= m.RecordCount())
        return;
    cbetq_etiqueta->setCurrentIndex(indice);
    m.SetRecNo(indice + 1);
    edtdescricaomod->setText(m.FieldByName(QStringLiteral("descricao")).AsString());
    carregarGeometria();
    btnedita->setEnabled(true);
    btnsalvamod->setEnabled(false);
    edtdescricaomod->setEnabled(false);
}

// Reads the table's current record, so callers must position it with SetRecNo first.
void Tfrmetiquetadoragrafica::carregarGeometria()
{
    DataSet& m = tblmodetq();
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edtmargem_esquerda, "margem_esquerda"},
        {edtmargem_superior, "margem_superior"},
        {edtdistancia_lateral, "distancia_lateral"},
        {edtdistancia_vertical, "distancia_vertical"},
        {edtqtde_colunas, "qtde_colunas"},
        {edtlargura, "largura"},
        {edtaltura, "altura"},
    };
    for (const auto& [e, coluna] : campos)
        e->setText(m.FieldByName(QString::fromLatin1(coluna)).AsString());
}

bool Tfrmetiquetadoragrafica::modeloEscolhido()
{
    if (cbetq_etiqueta->currentIndex() >= 0)
        return true;
    currentSound().beep();
    MostraAlerta(kSemModelo, 0);
    return false;
}

void Tfrmetiquetadoragrafica::imprimirFolha()
{
    // Folha builds the document from tbletiquetas here, before the list is emptied for the next
    // print.
    VisualizarFolhaEtiquetas(Folha());
    tbletiquetas.clear();
}

// Repeats the current product's label Quantidade() times. If the product gives no label, or the
// quantity is 0, the sheet is built from an empty list.
void Tfrmetiquetadoragrafica::ImprimirProduto()
{
    if (!modeloEscolhido())
        return;
    tbletiquetas.clear();
    DataSet& p = tblprod();
    if (p.Active() && !p.IsEmpty())
        if (const auto e = EtiquetaElegivel(p))
            for (int i = 0; i < Quantidade(); ++i)
                tbletiquetas << *e;
    imprimirFolha();
}

// Covers the whole product table, so the filter is lifted for the walk and put back after the
// preview. The quantity box is not used: each eligible product gets one label.
void Tfrmetiquetadoragrafica::ImprimirCadastro()
{
    if (!modeloEscolhido())
        return;
    tbletiquetas.clear();
    DataSet& p = tblprod();
    // Both are read before the filter is switched off, as they are needed to restore the user's
    // view of the products at the end.
    const QString filtro = p.Filter();
    const bool filtrado = p.Filtered();
    p.SetFiltered(false);
    if (!p.Active())
        p.Open();
    for (p.First(); !p.Eof(); p.Next())
        if (const auto e = EtiquetaElegivel(p))
            tbletiquetas << *e;
    imprimirFolha();
    p.SetFilter(filtro);
    p.SetFiltered(filtrado || !filtro.isEmpty());
}

void Tfrmetiquetadoragrafica::ImprimirSelecionados()
{
    if (!modeloEscolhido())
        return;
    // With abertura at 1 the list given by ExibirEtiquetadoraGrafica is used as it stands.
    // Otherwise it is built from the rows tblprod lists under its present filter, copies side by
    // side: 3 eligible products with quantity 2 give 6 labels in the order A A B B C C.
    if (abertura != 1) {
        tbletiquetas.clear();
        DataSet& p = tblprod();
        if (p.Active())
            for (p.First(); !p.Eof(); p.Next())
                if (const auto e = EtiquetaElegivel(p))
                    for (int i = 0; i < Quantidade(); ++i)
                        tbletiquetas << *e;
    }
    imprimirFolha();
}

// Starts a new model from the one selected: its geometry stays in the boxes for changes and the
// description is opened for a new name. Nothing is written until SalvarModelo.
void Tfrmetiquetadoragrafica::NovoModelo()
{
    DataSet& m = tblmodetq();
    // Without any model (an installation older than the first-run model)
    // the new one starts from "MANUAL", made now.
    if (m.IsEmpty() && CriarModeloEtiquetaManual(dm().dbdados)) {
        // Cleared so that FormActivate runs in full again and lists the model just created, which
        // is then selected as the starting point.
        ativado_ = false;
        FormActivate();
        EscolherModelo(0);
    }
    const int escolhido = cbetq_etiqueta->currentIndex();
    if (escolhido < 0 || m.IsEmpty())
        return;
    // Puts the combo on entry 0, which SalvarModelo requires, but the geometry must come from the
    // model the user had chosen. With entry 3 selected, the combo goes to 0, the table then moves
    // to record 4 and its values are loaded. The description box keeps the name of the first
    // model.
    EscolherModelo(0);
    m.SetRecNo(escolhido + 1);
    carregarGeometria();
    // Has to come after EscolherModelo, which disables both this box and the save button.
    edtdescricaomod->setEnabled(true);
    btnsalvamod->setEnabled(true);
    btnedita->setEnabled(false);
    edtdescricaomod->selectAll();
    edtdescricaomod->setFocus();
}

// Adds a new row and never changes an existing model. It returns false, leaving the window open,
// when the combo has left entry 0 or the description is still the reserved name; after a
// successful save the window closes.
bool Tfrmetiquetadoragrafica::SalvarModelo()
{
    if (cbetq_etiqueta->currentIndex() != 0)
        return false;
    // Compared without outer spaces or case, so " manual " is refused as well. This makes the user
    // name the copy instead of adding a second MANUAL.
    if (edtdescricaomod->text().trimmed().toUpper() == QLatin1String("MANUAL")) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Mude a descrição do modelo!"), 0);
        edtdescricaomod->selectAll();
        edtdescricaomod->setFocus();
        return false;
    }
    DataSet& m = tblmodetq();
    {
        // The inner block ends the transaction before the window is accepted.
        Transaction tx(dm().dbdados);
        m.Append();
        m.FieldByName(QStringLiteral("descricao")).SetValue(edtdescricaomod->text());
        const std::pair<QLineEdit*, const char*> campos[] = {
            {edtmargem_esquerda, "margem_esquerda"},
            {edtmargem_superior, "margem_superior"},
            {edtdistancia_lateral, "distancia_lateral"},
            {edtdistancia_vertical, "distancia_vertical"},
            {edtqtde_colunas, "qtde_colunas"},
            {edtlargura, "largura"},
            {edtaltura, "altura"},
        };
        // Values are stored as whole numbers, and an empty box is stored as 0.
        for (const auto& [e, coluna] : campos)
            m.FieldByName(QString::fromLatin1(coluna)).SetValue(e->text().trimmed().toInt());
        m.Post();
        tx.commit();
    }
    accept();
    return true;
}

// Chooses between two sheet builders. The second model in codigo order (index 1), or an empty
// width, gives the small sheet, which takes columns, margins and lateral spacing but no label
// size. Any other case gives the scalable sheet with width and height. The choice rests on
// position, so a change in the order of the models changes which one prints small.
qvreport::PageDocument Tfrmetiquetadoragrafica::Folha() const
{
    if (cbetq_etiqueta->currentIndex() != 1 && !edtlargura->text().trimmed().isEmpty()) {
        FolhaEscalavel f;
        f.largura = numero(edtlargura);
        f.altura = numero(edtaltura);
        f.colunas = static_cast<int>(numero(edtqtde_colunas));
        f.margemEsquerdaMm = numero(edtmargem_esquerda);
        f.margemSuperiorMm = numero(edtmargem_superior);
        f.espacoColunasMm = numero(edtdistancia_lateral);
        // The band is the label plus the gap to the next row: a height of 30 with a vertical
        // distance of 5 gives 35.
        f.alturaBanda = numero(edtdistancia_vertical) + f.altura;
        return Tqretiqueta(tbletiquetas, SistemaSettings(dm().dbdados).value(QStringLiteral("fantasia")).toString(), f);
    }
    FolhaPequena f;
    f.colunas = static_cast<int>(numero(edtqtde_colunas));
    f.margemEsquerdaMm = numero(edtmargem_esquerda);
    f.margemSuperiorMm = numero(edtmargem_superior);
    f.espacoColunasMm = numero(edtdistancia_lateral);
    return Tqretiquetapqn(tbletiquetas, f);
}

// For callers that already hold the labels. Mode and list must be set before FormActivate, which
// enables the controls according to abertura and runs once.
void ExibirEtiquetadoraGrafica(const QList<EtiquetaProduto>& linhas)
{
    Tfrmetiquetadoragrafica form(ModalDialogs::mainWindow());
    form.abertura = 1;
    form.tbletiquetas = linhas;
    form.FormActivate();
    ModalDialogs::exec(form, {form.windowTitle()});
}

// Opens the screen on the products in tblprod, over the given parent or, with none, over the main
// window. It returns when the window closes.
void AbrirEtiquetadoraGrafica(QWidget* parent)
{
    Tfrmetiquetadoragrafica form(parent ? parent : ModalDialogs::mainWindow());
    form.FormActivate();
    ModalDialogs::exec(form, {form.windowTitle()});
}
