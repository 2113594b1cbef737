/*
 * Builds the common part of a note-list window: title, period, status and order choices, customer
 * search, two grids and the file boxes. The constructor creates the controls; the grids must then
 * be given to preparaGrades before montaJanela places them. Current-row helpers read the data set
 * `notas_`, which nothing here opens. One event filter serves grids and fields, repairing dates
 * when a filter field loses focus and routing key presses to the list or field handlers.
 */
#include "nfce/GerenciadorDeNotas.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ui/EditKeys.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// `ordens_` keeps the number of order captions, used both as the group's column count and as its
// share of the width in montaJanela.
GerenciadorDeNotas::GerenciadorDeNotas(QWidget* parent, const QString& titulo, const QStringList& ordens,
                                       int ordemInicial)
    : QDialog(parent), ordens_(int(ordens.size()))
{
    lbtitulo = ui::titleBar(this, titulo, ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    edtdti = ui::dateField(this, "edtdti");
    edtdtf = ui::dateField(this, "edtdtf");
    rgstatus = new RadioGroup(QStringLiteral("Situação"),
                              {QStringLiteral("Canceladas"), QStringLiteral("Enviadas"), QStringLiteral("Não enviadas"),
                               QStringLiteral("Todas")},
                              this, 4);
    rgstatus->setObjectName(QStringLiteral("rgstatus"));
    // Indexes start at 0, so 3 is "Todas".
    setStatus(3);
    rgordem = new RadioGroup(QStringLiteral("Ordenação"), ordens, this, ordens_);
    rgordem->setObjectName(QStringLiteral("rgordem"));
    setOrdem(ordemInicial);
    edtcodigo = ui::textField(this, "edtcodigo", {.width = 90, .maxLength = 20});
    edtnome = caixa("edtnome");
    btbuscacli = botao("btbuscacli", QStringLiteral("..."));
    edtxmlantes = caixa("edtxmlantes", true);
    edtxmlenviado = caixa("edtxmlenviado", true);
    connect(btbuscacli, &QPushButton::clicked, this, &GerenciadorDeNotas::btbuscacliClick);
}

QPushButton* GerenciadorDeNotas::botao(const char* nome, const QString& legenda, const QString& dica)
{
    QPushButton* b = ui::button(this, nome, legenda, ui::Focus::Taken, 28);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    // The caption itself marks a small search button: exactly "..." limits the width to 36 pixels.
    if (legenda == QStringLiteral("..."))
        b->setMaximumWidth(36);
    return b;
}

QLineEdit* GerenciadorDeNotas::caixa(const char* nome, bool somenteLeitura)
{
    return ui::textField(this, nome, {.access = somenteLeitura ? ui::Access::Shown : ui::Access::Typed});
}

QLabel* GerenciadorDeNotas::rotulo(const char* texto) { return ui::label(this, QString::fromUtf8(texto)); }

void GerenciadorDeNotas::titulo(const QString& texto, ui::Tone tom)
{
    lbtitulo->setText(texto);
    ui::setTone(*lbtitulo, tom);
}

// No choice, a negative index, reads as 3, which is "Todas", so callers always get a usable
// status.
int GerenciadorDeNotas::status() const { return rgstatus->itemIndex() < 0 ? 3 : rgstatus->itemIndex(); }
void GerenciadorDeNotas::setStatus(int indice) { rgstatus->setItemIndex(indice); }
// Here no choice falls back to the first order.
int GerenciadorDeNotas::ordem() const { return std::max(rgordem->itemIndex(), 0); }
void GerenciadorDeNotas::setOrdem(int indice) { rgordem->setItemIndex(indice); }

// Each end is checked on its own: a valid start is kept even when the end has to be replaced by
// the month's last day. Since inicio() and fim() parse the boxes' text as it stands, run this
// before relying on them.
void GerenciadorDeNotas::validarDatas()
{
    if (!DataValida(edtdti->text()))
        edtdti->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtf->text()))
        edtdtf->setText(UltimoDiaDoMes());
}

QDate GerenciadorDeNotas::inicio() const { return TextoParaData(edtdti->text()); }
QDate GerenciadorDeNotas::fim() const { return TextoParaData(edtdtf->text()); }

void GerenciadorDeNotas::btbuscacliClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    // The order matters: the code is dereferenced only once it is known to exist. When the search
    // is abandoned or the customer is not found, both boxes keep what they had.
    if (!escolhido.codigo || !LocalizaCliente(*escolhido.codigo))
        return;
    edtcodigo->setText(QString::number(*escolhido.codigo));
    // The name is read from the record tblcli() stands on, so this must follow LocalizaCliente.
    edtnome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
}

// ---------------------------------------------------------------- layout

void GerenciadorDeNotas::preparaGrades(QTableView* lista, QTableView* itens)
{
    // Remembered for two later uses: montaJanela places them and eventFilter recognises their keys
    // by comparing pointers.
    lista_ = lista;
    gradeItens_ = itens;
    for (QTableView* g : {lista, itens}) {
        g->installEventFilter(this);
        g->horizontalHeader()->setSectionsMovable(true);
    }
}

void GerenciadorDeNotas::preparaCamposDoFiltro(std::initializer_list<QLineEdit*> campos)
{
    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : campos) {
        EditKeys::install(e, nullptr, teclas);
        observaTeclas(e); // after EditKeys, so the screen sees the keys first
        // Being in this list is what makes a field's loss of focus repair the dates. Fields passed
        // to observaTeclas alone get only the key handling.
        camposDoFiltro_ << e;
    }
}

void GerenciadorDeNotas::observaTeclas(QLineEdit* campo) { campo->installEventFilter(this); }

QHBoxLayout* GerenciadorDeNotas::totais(std::initializer_list<std::pair<const char*, QLineEdit*>> rotulos)
{
    auto* l = new QHBoxLayout;
    // The leading stretch takes the spare width and pushes the totals to the right.
    l->addStretch();
    for (const auto& [texto, e] : rotulos) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(120);
        l->addWidget(rotulo(texto));
        l->addWidget(e);
    }
    return l;
}

QHBoxLayout* GerenciadorDeNotas::linhaDeBotoes(std::initializer_list<QWidget*> botoes, QWidget* fim)
{
    auto* l = new QHBoxLayout;
    for (QWidget* w : botoes)
        l->addWidget(w);
    // `fim` is optional; when given, the stretch before it sets it apart at the right edge.
    if (fim) {
        l->addStretch();
        l->addWidget(fim);
    }
    return l;
}

void GerenciadorDeNotas::montaJanela(QLayout* filtro, QLayout* totais, QLayout* arquivos,
                                     std::initializer_list<QLayout*> botoes)
{
    // The choices side by side, each as wide as its number of captions.
    auto* escolhas = new QHBoxLayout;
    // With two order captions the groups share the width 4 to 2.
    escolhas->addWidget(rgstatus, 4);
    escolhas->addWidget(rgordem, ordens_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(filtro);
    layout->addLayout(escolhas);
    // Spare height is split 3 to 2 between the notes and their items.
    layout->addWidget(lista_, 3);
    layout->addLayout(totais);
    layout->addWidget(gradeItens_, 2);
    layout->addLayout(arquivos);
    for (QLayout* l : botoes)
        layout->addLayout(l);
}

// ---------------------------------------------------------------- current row

bool GerenciadorDeNotas::semLinha() const
{
    // Checked from left to right, so the field is read only on an open data set with rows. A row
    // whose number is null counts as no row.
    return !notas_->Active() || notas_->IsEmpty() || notas_->FieldByName(QStringLiteral("numero")).IsNull();
}

int GerenciadorDeNotas::numeroAtual() const
{
    // 0 stands for no current row.
    return semLinha() ? 0 : notas_->FieldByName(QStringLiteral("numero")).AsInteger();
}

QString GerenciadorDeNotas::campo(const char* nome) const
{
    // Without a row the answer is an empty string, the same as for a blank field.
    return semLinha() ? QString() : notas_->FieldByName(QLatin1String(nome)).AsString().trimmed();
}

void GerenciadorDeNotas::paraCadaLinha(const std::function<void()>& acao)
{
    for (notas_->First(); !notas_->Eof(); notas_->Next()) {
        // Noted before the action, which may move the cursor. With notes 10, 11 and 12, if the
        // action on 11 leaves the list on 10, Locate returns to 11 and Next goes on to 12 instead
        // of repeating 11.
        const int numero = numeroAtual();
        acao();
        // The operation may have read the list again: carry on after its row.
        if (numeroAtual() != numero)
            notas_->Locate(QStringLiteral("numero"), numero);
    }
}

void GerenciadorDeNotas::mostraArquivos()
{
    // With no current row both boxes are cleared, so no file name of an earlier note lingers.
    edtxmlantes->setText(campo("arquivo_XML_Antes_de_Enviar"));
    edtxmlenviado->setText(campo("arquivo_XML_Enviado"));
}

// ---------------------------------------------------------------- events

void GerenciadorDeNotas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show event, not just the first, so FormActivate has to bear being repeated.
    FormActivate();
}

void GerenciadorDeNotas::closeEvent(QCloseEvent* event)
{
    // Comes before the base class handles the event, so the form's own closing work is done first.
    FormClose();
    QDialog::closeEvent(event);
}

bool GerenciadorDeNotas::campoDoFiltro(const QObject* o) const
{
    // Only addresses are compared, so any watched object can be passed without a cast.
    return std::any_of(camposDoFiltro_.cbegin(), camposDoFiltro_.cend(), [o](const QLineEdit* e) { return e == o; });
}

bool GerenciadorDeNotas::eventFilter(QObject* watched, QEvent* event)
{
    // The focus event is not consumed: after the dates are repaired it still goes on to the base
    // class.
    if (event->type() == QEvent::FocusOut && campoDoFiltro(watched))
        validarDatas();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& tecla = *static_cast<QKeyEvent*>(event);
    // The handler's answer is final for the grids: true swallows the key, false lets the grid act
    // on it.
    if (watched == lista_ || watched == gradeItens_)
        return teclaNaLista(tecla);
    // True from the field handler stops the key here; otherwise it continues to the base class and
    // then to the field.
    if (auto* w = qobject_cast<QWidget*>(watched); w && teclaNoCampo(w, tecla))
        return true;
    return QDialog::eventFilter(watched, event);
}
