/*
 * Changes the table of one tab, or removes it when the new number is left blank. The constructor
 * shows the tab's present data, and btsalvarClick checks the input, calls TrocarMesaComanda,
 * writes the change to the daily log and closes the dialog. ENTER in the new table field reaches
 * the same save through the event filter. The tab is identified throughout by numero_, not by the
 * texts on screen.
 */
#include "tabs/ui/utrocamesacomanda.h"

#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/TecladoNumerico.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmtrocamesacomanda::Tfrmtrocamesacomanda(qint64 numero, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setObjectName(QStringLiteral("frmtrocamesacomanda"));
    setWindowTitle(QStringLiteral("ALterar a mesa da comanda"));
    edtbarra = ui::textField(this, "edtbarra", {.access = ui::Access::Shown, .width = 180, .points = 12});
    edtcomanda = ui::textField(this, "edtcomanda", {.access = ui::Access::Shown, .width = 120, .points = 12});
    edtmesaatual = ui::textField(this, "edtmesaatual", {.access = ui::Access::Shown, .width = 120, .points = 12});
    edtvalor = ui::textField(this, "edtvalor", {.access = ui::Access::Shown, .width = 140, .points = 12});
    edtvalor->setAlignment(Qt::AlignRight);
    edtmesa = ui::textField(this, "edtmesa", {.access = ui::Access::Typed, .width = 120, .points = 12});
    SoAlgarismos(edtmesa, 9);
    btsalvar = ui::button(this, "btsalvar", QStringLiteral("&Salvar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);
    teclado = new TecladoNumerico(this);
    connect(btsalvar, &QPushButton::clicked, this, &Tfrmtrocamesacomanda::btsalvarClick);
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
    EditKeys::install(edtmesa, btcancelar);
    edtmesa->installEventFilter(this); // after EditKeys: ENTER saves

    // If the record has no row, the fields stay blank and the dialog still opens; the save then
    // depends on what TrocarMesaComanda answers for numero_.
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select id1,id2,id3,liquido from pre where numero=?"), {numero});
    if (!rs.rows.empty()) {
        const Row& r = rs.rows.front();
        edtbarra->setText(r.value(0).toString());
        edtcomanda->setText(r.value(1).toString());
        edtmesaatual->setText(r.value(2).toString());
        edtvalor->setText(DinheiroComanda(CentavosDaColuna(r.value(3))));
    }

    auto* campos = new QGridLayout;
    int linha = 0;
    // Only the first entry spells out its type: the list's element type is deduced from it and the
    // other braces are converted to it, so whichever entry comes first must name the pair type.
    for (const auto& [texto, e] : {std::pair<const char*, QLineEdit*>{"Código de barras", edtbarra},
                                   {"Comanda Nr.", edtcomanda},
                                   {"Mesa atual Nr. ", edtmesaatual},
                                   {"Valor R$", edtvalor},
                                   {"Nova Mesa Nr.", edtmesa}}) {
        campos->addWidget(ui::boldLabel(this, QString::fromUtf8(texto)), linha, 0);
        campos->addWidget(e, linha++, 1);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvar);
    botoes->addWidget(btcancelar);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(campos);
    corpo->addWidget(teclado);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TituloComanda(this, QStringLiteral("ALTERAR A MESA DA COMANDA")));
    l->addLayout(corpo, 1);
    l->addLayout(botoes);
    resize(700, 360);
    edtmesa->setFocus();
}

// Returns true only after the change was made and logged. Refusals and declined questions return
// false and leave the dialog open.
bool Tfrmtrocamesacomanda::btsalvarClick()
{
    const QString nova = edtmesa->text().trimmed();
    // The text was trimmed, so spaces alone count as blank. A blank table is refused when the
    // setting demands one; otherwise, once confirmed, the empty text goes on as the new value and
    // clears the table.
    if (nova.isEmpty()) {
        if (PathSettings(dm().dblocal).get(PathField::COMANDA_Exigir_Mesa)) {
            AvisoComanda(QStringLiteral("Falta a definição da mesa ! Identificação da mesa é obrigatória !"));
            edtmesa->setFocus();
            return false;
        }
        if (!PerguntaComanda(QStringLiteral("Deseja apagar a mesa da comanda selecionada ?!")))
            return false;
    }
    // The first call passes false, so an occupied table can come back as a question instead of a
    // change. If the operator agrees, the second call passes true, and its result replaces the
    // first in r, so the switch below judges the final outcome.
    TrocaMesa r = TrocarMesaComanda(numero_, nova, false);
    if (r == TrocaMesa::MesaOcupadaPergunta) {
        if (!PerguntaComanda(QStringLiteral("Já existem comandas na mesa selecionada. Continuar ?")))
            return false;
        r = TrocarMesaComanda(numero_, nova, true);
    }
    switch (r) {
    case TrocaMesa::Feita: break;
    case TrocaMesa::MesaOcupada:
        AvisoComanda(QStringLiteral("A mesa já está ocupada por outra comanda !"));
        return false;
    case TrocaMesa::MesaExigida:
        AvisoComanda(QStringLiteral("Falta a definição da mesa ! Identificação da mesa é obrigatória !"));
        return false;
    // Takes every result not named above, so anything but Feita ends without a log entry.
    default: AvisoComanda(QStringLiteral("Não existe comanda para operar !")); return false;
    }
    // Reached only after the change succeeded. The old table and the value are the texts loaded
    // when the dialog opened; when the table was removed, nothing follows the last "Nr.:".
    GravaLogDiario(QStringLiteral("TROCA DE MESA DA COMANDA: COMANDA Nr.") + edtcomanda->text() + QStringLiteral(" R$ ")
                   + edtvalor->text().trimmed() + QStringLiteral(" MESA Nr.:") + edtmesaatual->text()
                   + QStringLiteral(" PARA MESA Nr.:") + nova);
    accept();
    return true;
}

bool Tfrmtrocamesacomanda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtmesa && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btsalvarClick();
            // The key is consumed even when the save was refused, so QDialog does not act on the
            // same ENTER as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
