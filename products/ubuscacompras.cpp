#include "products/ubuscacompras.h"

#include "core/DataSet.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "products/Compras.h"
#include "products/JanelaProdutos.h"
#include "products/ucompras.h"
#include "core/Utf8.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The first row whose display text of `campo` begins with `texto`; -1 when none.
int linhaQueComeca(DataSet& d, const char* campo, const QString& texto)
{
    const int c = static_cast<int>(d.FieldNames().indexOf(QLatin1String(campo)));
    if (c < 0)
        return -1;
    for (int r = 0; r < d.RecordCount(); ++r)
        if (d.DisplayTextAt(r, c).startsWith(texto))
            return r;
    return -1;
}

} // namespace

Tfrmbuscacompras::Tfrmbuscacompras(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmbuscacompras", S("Pesquisa compras"), S("Seleção de compra expressa"), QSize(1000, 640));
    auto* rotulo = new QLabel(S("Procurar por (F12 - Limpar )"), this);
    rotulo->setGeometry(16, 46, 300, 18);
    edtprocura = new QLineEdit(this);
    edtprocura->setObjectName(QStringLiteral("edtprocura"));
    edtprocura->setGeometry(16, 64, 400, 28);
    edtprocura->setReadOnly(true);
    edtprocura->setFocusPolicy(Qt::NoFocus);
    dbgridcompras = new QTableView(this);
    dbgridcompras->setObjectName(QStringLiteral("dbgridcompras"));
    dbgridcompras->setGeometry(16, 100, 968, 230);
    dbgriditens = new QTableView(this);
    dbgriditens->setObjectName(QStringLiteral("dbgriditens"));
    dbgriditens->setGeometry(16, 338, 968, 236);
    dbgriditens->setFocusPolicy(Qt::NoFocus);
    auto* compras = new GradeColunas(&tblcompra(), ColunasDasCompras(), this);
    compras->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Razão Social do Emitente", 220); };
    compras->mostraEm(*dbgridcompras);
    auto* itens = new GradeColunas(&tblcompra1(),
                                   {{"item", "Ítem"},
                                    {"ref", "Referência"},
                                    {"descricao", "Descrição"},
                                    {"un", "UN"},
                                    {"marca", "Marca / Fabricante"},
                                    {"qtde", "Qtde"},
                                    {"custo", "Custo R$"},
                                    {"margem", "Margem %"},
                                    {"venda", "Venda R$"}},
                                   this);
    itens->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 300); };
    itens->mostraEm(*dbgriditens);
    CorAoFocar(dbgridcompras);
    dbgridcompras->installEventFilter(this);
    btok = CriaBotao(this, "btok", S("ENTER - Ok"), {676, 586, 150, 42});
    btvoltar = CriaBotao(this, "btvoltar", S("ESC - Voltar"), {834, 586, 150, 42});
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscacompras::btokClick);
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmbuscacompras::btvoltarClick);
    connect(dbgridcompras, &QTableView::doubleClicked, this, &Tfrmbuscacompras::btokClick);
}

void Tfrmbuscacompras::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    dbgridcompras->setFocus();
}

void Tfrmbuscacompras::FormActivate()
{
    ativado_ = true;
    DataSet& c = tblcompra();
    c.Close();
    c.SetFilter(filtro.texto.isEmpty() ? QStringLiteral("status='B'")
                                       : filtro.texto + QStringLiteral(" and status='B'"),
                filtro.valores);
    c.SetFiltered(true);
    c.SetIndexFieldNames(QStringLiteral("emissao"));
    c.Open();
    c.Last();
}

void Tfrmbuscacompras::teclaDigitada(int tecla, const QString& texto)
{
    QString procura = edtprocura->text();
    if (tecla == Qt::Key_F12) {
        edtprocura->clear();
        return;
    }
    if (tecla == Qt::Key_Backspace) {
        procura.chop(1);
    } else if (texto.size() == 1 && texto.at(0).unicode() >= 32 && texto.at(0).unicode() <= 254) {
        procura += texto.toUpper();
    } else {
        return;
    }
    edtprocura->setText(procura);
    procurar();
}

void Tfrmbuscacompras::procurar()
{
    DataSet& c = tblcompra();
    while (!edtprocura->text().isEmpty()) {
        const QString texto = edtprocura->text();
        int linha = linhaQueComeca(c, "nome", texto);
        if (linha < 0)
            linha = linhaQueComeca(c, "fantasia", texto);
        if (linha >= 0) {
            c.SetRecNo(linha + 1);
            return;
        }
        Aviso(S("Nome ou fantasia não encontrado !!"));
        edtprocura->setText(texto.left(texto.size() - 1));
    }
}

void Tfrmbuscacompras::btokClick() { accept(); }

void Tfrmbuscacompras::btvoltarClick()
{
    DataSet& c = tblcompra();
    c.Close();
    c.SetFilter(QStringLiteral("numero<0"));
    c.SetFiltered(true);
    c.Open();
    reject();
}

bool Tfrmbuscacompras::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridcompras && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: btokClick(); return true;
        case Qt::Key_Escape: btvoltarClick(); return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return false;
        default: teclaDigitada(k->key(), k->text()); return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int BuscarCompra(const FiltroSQL& filtro)
{
    Tfrmbuscacompras form(ModalDialogs::mainWindow());
    form.filtro = filtro;
    ModalDialogs::exec(form, {form.windowTitle()});
    DataSet& c = tblcompra();
    return c.Active() && !c.IsEmpty() ? c.FieldByName(QStringLiteral("numero")).AsInteger() : 0;
}
