/*
 * Draws the shop's tables as a map of coloured buttons and hands back the number of the one
 * picked. SelecionarMesa runs the form modally; each time it is shown, FormActivate reads `locais`
 * again, rebuilds the buttons and keeps the number and state of each table in mesas_. A click goes
 * to EscolherMesa, which decides by that kept state, not by a new query, and either accepts or
 * leaves the map open. mesa_selecionada is set just before accept() and stays 0 on the ways out
 * that pick nothing.
 */
#include "tabs/ui/umesas.h"

#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/RunColours.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"
#include "tabs/MapaMesas.h"
#include "tabs/ui/CoresMesa.h"

#include <QApplication>

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// A table's colours; a state outside the list in the inactive caption's.
std::pair<QColor, QColor> cores(int status)
{
    if (const auto c = CoresMesa(status))
        return *c;
    return {QApplication::palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 0, 128)};
}

// A table's button, out of the focus chain: the map reads ESC itself.
QPushButton* botaoMesa(QWidget* pai, const QString& texto, const std::pair<QColor, QColor>& cor, const QRect& onde)
{
    QPushButton* b = ui::button(pai, nullptr, texto);
    b->setGeometry(onde);
    ui::setColours(*b, cor.first, cor.second);
    // A child created while its parent is already visible stays hidden until it is shown, and the
    // map is filled from showEvent.
    b->show();
    return b;
}

} // namespace

Tfrmmesas::Tfrmmesas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmmesas"));
    setWindowTitle(QStringLiteral("Seleção do local/mesa"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    pnmesas = new QWidget(this);
    pnmesas->setObjectName(QStringLiteral("pnmesas"));
    const QScreen* tela = QApplication::primaryScreen();
    resize(tela ? tela->availableSize() : QSize(1366, 768));
}

void Tfrmmesas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmmesas::FormActivate()
{
    mesa_selecionada = 0;
    pnmesas->setGeometry(5, 3, width() - 6, height() - 10);
    // The old buttons go first: a second showing would otherwise stack new ones over them and
    // lista_botoes_mesas would hold both sets.
    qDeleteAll(lista_botoes_mesas);
    lista_botoes_mesas.clear();
    mesas_.clear();
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select local_mesa,status,descricao from locais order by local_mesa"));
    // The places depend on the panel's width, so the panel is sized before this. The list must
    // hold one place more than there are tables: with 12 tables the loop uses 0 to 11 and the
    // return button takes 12.
    const QList<QRect> posicoes = PosicoesMapaMesas(static_cast<int>(rs.rows.size()), pnmesas->width());
    int i = 0;
    for (const Row& r : rs.rows) {
        const Mesa m{r.value(0).toInt(), r.value(1).toInt()};
        mesas_ << m;
        QPushButton* b = botaoMesa(pnmesas,
                                   r.value(0).toString() + u'\n' + TextoCodigo(VocabularyId::LocaisStatus, m.status)
                                       + u'\n' + r.value(2).toString(),
                                   cores(m.status), posicoes.at(i++));
        b->setProperty("tag", m.numero);
        b->setObjectName(QStringLiteral("btmesa%1").arg(m.numero));
        connect(b, &QPushButton::clicked, this, [this, n = m.numero] { EscolherMesa(n); });
        lista_botoes_mesas << b;
    }
    QPushButton* voltar =
        botaoMesa(pnmesas, QStringLiteral("ESC - Voltar"), {QColor(Qt::red), QColor(Qt::yellow)}, posicoes.at(i));
    voltar->setObjectName(QStringLiteral("btvoltar"));
    voltar->setProperty("tag", 0);
    connect(voltar, &QPushButton::clicked, this, [this] {
        mesa_selecionada = 0;
        reject();
    });
    lista_botoes_mesas << voltar;
}

void Tfrmmesas::EscolherMesa(int mesa)
{
    // A number that is not in mesas_ is ignored and the map stays open.
    const auto m = std::find_if(mesas_.cbegin(), mesas_.cend(), [mesa](const Mesa& x) { return x.numero == mesa; });
    if (m == mesas_.cend())
        return;
    const auto escolhe = [this, mesa] {
        mesa_selecionada = mesa;
        accept();
    };
    // State 0 is picked without a question, 1 and 2 only after a yes; a no leaves the map open for
    // another choice.
    switch (m->status) {
    case 0: escolhe(); return;
    case 1:
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("A mesa está reservada. Continuar ?!"), 1))
            escolhe();
        return;
    case 2:
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("A mesa está ocupada. Adicionar comanda a esta mesa ?!"), 1))
            escolhe();
        return;
    default: currentSound().beep(); MostraAlerta(QStringLiteral("A mesa está sendo indisponível !"), 0);
    }
}

void Tfrmmesas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        mesa_selecionada = 0;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

int SelecionarMesa()
{
    Tfrmmesas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.mesa_selecionada;
}
