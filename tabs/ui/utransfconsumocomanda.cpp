/*
 * Moves consumption from one tab to another chosen by number. The constructor shows the source,
 * CarregarComandaDestino looks up the target, AjustarMesa decides whether its table can be edited,
 * and btsalvarClick passes everything to TransferirConsumo. The hidden edtnumero links these
 * steps: it holds the record number of the target found, and stays empty when there is none. The
 * event filter drives the same methods from the keyboard and from focus changes.
 */
#include "tabs/ui/utransfconsumocomanda.h"

#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/TecladoNumerico.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/TransferenciaConsumo.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Lays the pairs out side by side, caption in row 0 and widget in row 1. After the loop c is one
// past the last column (5 for five pairs), and stretching that empty column keeps the fields
// packed to the left.
QGridLayout* grupo(QGroupBox* caixa, std::initializer_list<std::pair<const char*, QWidget*>> campos)
{
    auto* l = new QGridLayout(caixa);
    int c = 0;
    for (const auto& [texto, w] : campos) {
        l->addWidget(ui::boldLabel(caixa, QString::fromUtf8(texto)), 0, c);
        l->addWidget(w, 1, c++);
    }
    l->setColumnStretch(c, 1);
    return l;
}

} // namespace

Tfrmtransfconsumocomanda::Tfrmtransfconsumocomanda(qint64 origem, bool juntar, QWidget* parent)
    : QDialog(parent), juntar_comandas(juntar), origem_(origem)
{
    setObjectName(QStringLiteral("frmtransfconsumocomanda"));
    setWindowTitle(QStringLiteral("Transferência de consumo entre comandas"));
    auto* original = new QGroupBox(QStringLiteral("Comanda Original"), this);
    edtbarraorigem =
        ui::textField(original, "edtbarraorigem", {.access = ui::Access::Shown, .width = 170, .points = 12});
    edtcomandaorigem =
        ui::textField(original, "edtcomandaorigem", {.access = ui::Access::Shown, .width = 110, .points = 12});
    edtmesaorigem = ui::textField(original, "edtmesaorigem", {.access = ui::Access::Shown, .width = 100, .points = 12});
    edtconsumoorigem =
        ui::textField(original, "edtconsumoorigem", {.access = ui::Access::Shown, .width = 120, .points = 12});
    edtconsumotransferir =
        ui::textField(original, "edtconsumotransferir", {.access = ui::Access::Shown, .width = 150, .points = 12});
    grupo(original, {{"Código de barras", edtbarraorigem},
                     {"Comanda Nr.", edtcomandaorigem},
                     {"Mesa Nr.", edtmesaorigem},
                     {"Consumo R$", edtconsumoorigem},
                     {"Consumo a transferir R$", edtconsumotransferir}});

    auto* destino = new QGroupBox(QStringLiteral("Comanda para transferir o consumo"), this);
    edtcomanda = ui::textField(destino, "edtcomanda", {.access = ui::Access::Typed, .width = 110, .points = 12});
    SoAlgarismos(edtcomanda, 7);
    btbusca = ui::button(destino, "btbusca", QStringLiteral("..."), ui::Focus::Kept, 34);
    btbusca->setFixedWidth(34);
    edtmesa = ui::textField(destino, "edtmesa", {.access = ui::Access::Typed, .width = 100, .points = 12});
    SoAlgarismos(edtmesa, 9);
    edtbarra = ui::textField(destino, "edtbarra", {.access = ui::Access::Shown, .width = 170, .points = 12});
    edtconsumonovacomanda =
        ui::textField(destino, "edtconsumonovacomanda", {.access = ui::Access::Shown, .width = 120, .points = 12});
    // Never shown: it carries the target's `numero` from the lookup to the save. Filling or
    // clearing it decides whether the save addresses an existing record.
    edtnumero = new QLineEdit(destino);
    edtnumero->setObjectName(QStringLiteral("edtnumero"));
    edtnumero->hide();
    auto* numero = new QWidget(destino);
    auto* ln = new QHBoxLayout(numero);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->addWidget(edtcomanda);
    ln->addWidget(btbusca);
    grupo(destino, {{"Comanda Nr.", numero},
                    {"Mesa Nr.", edtmesa},
                    {"Cód.Barras", edtbarra},
                    {"Consumo R$", edtconsumonovacomanda}});
    for (QLineEdit* e : {edtconsumoorigem, edtconsumotransferir, edtconsumonovacomanda})
        e->setAlignment(Qt::AlignRight);

    btsalvar = ui::button(this, "btsalvar", QStringLiteral("&Salvar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);
    teclado = new TecladoNumerico(this);
    connect(btbusca, &QPushButton::clicked, this, &Tfrmtransfconsumocomanda::CarregarComandaDestino);
    connect(btsalvar, &QPushButton::clicked, this, &Tfrmtransfconsumocomanda::btsalvarClick);
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {edtcomanda, edtmesa}) {
        EditKeys::install(e, btcancelar);
        e->installEventFilter(this); // after EditKeys: ENTER and leaving are seen here first
    }

    // Read once, when the dialog opens. Without a row the source fields stay blank and id2Origem_
    // stays empty, so the own-number test in CarregarComandaDestino cannot match.
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select id1,id2,id3,liquido from pre where numero=?"), {origem});
    if (!rs.rows.empty()) {
        const Row& r = rs.rows.front();
        edtbarraorigem->setText(r.value(0).toString());
        id2Origem_ = r.value(1).toString();
        edtcomandaorigem->setText(id2Origem_);
        edtmesaorigem->setText(r.value(2).toString());
        edtconsumoorigem->setText(DinheiroComanda(CentavosDaColuna(r.value(3))));
    }
    // This text is also what btsalvarClick sends as t.consumo, so the save carries the total as it
    // was shown when the dialog opened.
    edtconsumotransferir->setText(DinheiroComanda(TotalSelecionadoComanda(origem)));
    edtconsumonovacomanda->setText(DinheiroComanda(0));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvar);
    botoes->addWidget(btcancelar);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(original);
    esquerda->addWidget(destino);
    esquerda->addStretch();
    esquerda->addLayout(botoes);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addWidget(teclado);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TituloComanda(this, QStringLiteral("TRANSFERÊNCIA DE CONSUMO DE COMANDA")));
    l->addLayout(corpo, 1);
    resize(1100, 420);
    edtcomanda->setFocus();
}

// Drops the previous target, searches for the typed number and shows what it finds. When nothing
// is found edtnumero stays empty and the table box is left open for typing.
void Tfrmtransfconsumocomanda::CarregarComandaDestino()
{
    const QString digitado = edtcomanda->text();
    // Returns before procurada_ changes. The emptied box then differs from the last number looked
    // up, if there was one, and leaving it runs this method again with empty text, which clears
    // the old target.
    if (!digitado.isEmpty() && digitado == id2Origem_) {
        AvisoComanda(
            QStringLiteral("A comanda solicitada é a mesma selecionada para destino do consumo a transferir !"));
        edtcomanda->clear();
        return;
    }
    // Must be set before the focus moves to edtmesa below: that move raises FocusOut on
    // edtcomanda, and eventFilter searches again whenever the text differs from procurada_.
    procurada_ = digitado;
    // The old target goes before the new search. Were edtnumero kept when nothing is found, a save
    // would still send the earlier record as its destination.
    edtnumero->clear();
    edtbarra->clear();
    edtmesa->clear();
    edtmesa->setReadOnly(false);
    edtconsumonovacomanda->setText(DinheiroComanda(0));
    if (digitado.isEmpty())
        return;
    const qint64 destino = ProcurarComandaDestino(digitado, origem_);
    if (destino != 0) {
        const RowSet rs =
            dm().dbdados.Select(QStringLiteral("select id1,id2,id3,liquido from pre where numero=?"), {destino});
        const Row& r = rs.rows.front();
        edtnumero->setText(QString::number(destino));
        edtconsumonovacomanda->setText(DinheiroComanda(CentavosDaColuna(r.value(3))));
        edtbarra->setText(r.value(0).toString());
        edtcomanda->setText(r.value(1).toString());
        edtmesa->setText(r.value(2).toString());
    }
    // Has to follow the filling of the fields, because it judges by the contents of edtnumero and
    // edtmesa.
    AjustarMesa();
    edtmesa->setFocus();
}

void Tfrmtransfconsumocomanda::AjustarMesa()
{
    // The table is locked only if a target was found, it already has a table, and the setting does
    // not allow changing it. A found tab on table 5 with the setting off is locked; one without a
    // table, or a number with no record, stays editable.
    const bool fixa = !edtnumero->text().isEmpty() && !edtmesa->text().isEmpty()
                      && !PathSettings(dm().dblocal).get(PathField::COMANDA_Pode_Trocar_Mesa);
    edtmesa->setReadOnly(fixa);
}

// Returns true only when the transfer was done and the dialog accepted. Every other outcome leaves
// the dialog open with a chance to correct the input and save again.
bool Tfrmtransfconsumocomanda::btsalvarClick()
{
    // ENTER in edtmesa calls this method directly, so disabling btsalvar does not stop a second
    // save while one is running; this flag does.
    if (salvando_) {
        AvisoComanda(QStringLiteral("Tenha paciência. Sua solicitação está sendo processada !"));
        return false;
    }
    if (edtcomanda->text().isEmpty()) {
        edtcomanda->setFocus();
        return false;
    }
    salvando_ = true;
    btsalvar->setEnabled(false);
    // Each exit below that keeps the dialog open must call this, or every later attempt would be
    // answered with the "please wait" notice.
    const auto libera = [this] {
        salvando_ = false;
        btsalvar->setEnabled(true);
    };
    TransferenciaConsumo t;
    t.origem = origem_;
    t.comanda = edtcomanda->text();
    // Empty text converts to 0, which stands for no existing target; "381" becomes record 381.
    t.destino = edtnumero->text().toLongLong();
    t.mesa = edtmesa->text().trimmed();
    t.juntar = juntar_comandas;
    t.consumo = edtconsumotransferir->text();
    // Only a transfer into an existing tab is confirmed; with destino 0 the save goes on without a
    // question.
    if (t.destino != 0 && !PerguntaComanda(QStringLiteral("O consumo selecionado será transferido de comanda ?!"))) {
        libera();
        return false;
    }
    TransferenciaFeita r;
    try {
        r = TransferirConsumo(t);
    } catch (const std::exception& e) {
        libera();
        currentSound().beep();
        MostraAlerta2(QStringLiteral("O consumo não foi transferido !"), QString::fromUtf8(e.what()), std::nullopt, 0);
        return false;
    }
    switch (r.resultado) {
    // Returns without releasing the guard, since the dialog is closing. The other results break
    // out of the switch and reach libera().
    case ResultadoTransferencia::Feita: accept(); return true;
    case ResultadoTransferencia::MesaExigida:
        AvisoComanda(QStringLiteral("A identificação da mnesa é exigida !"));
        break;
    case ResultadoTransferencia::MesaEmUso: AvisoComanda(QStringLiteral("A mesa informada já está em uso !")); break;
    case ResultadoTransferencia::NaoPodeSerCriada:
        AvisoComanda(QStringLiteral("A comanda solicitada não pode ser criada !"));
        break;
    case ResultadoTransferencia::MesmaComanda:
        AvisoComanda(
            QStringLiteral("A comanda solicitada é a mesma selecionada para destino do consumo a transferir !"));
        break;
    case ResultadoTransferencia::DestinoFechado:
        AvisoComanda(QStringLiteral("A comanda de destino não está mais aberta !"));
        // Searches again by the same number, so that edtnumero stops pointing at the record just
        // reported as closed and the next save does not repeat it.
        CarregarComandaDestino();
        break;
    case ResultadoTransferencia::NadaMovido:
        AvisoComanda(QStringLiteral("Não foi selecionado consumo para realizar a transferência !"));
        break;
    }
    libera();
    return false;
}

// Handles ENTER in the two typed fields and the focus changes that keep the target in step with
// the text.
bool Tfrmtransfconsumocomanda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter && watched == edtcomanda) {
            CarregarComandaDestino();
            // Consuming the key keeps it from the field and from QDialog, whose own ENTER handling
            // could click a default button.
            return true;
        }
        if (enter && watched == edtmesa) {
            btsalvarClick();
            return true;
        }
    }
    // Searches only if the text changed since the last lookup: leaving with 12 after looking up 12
    // does nothing, leaving with 15 searches. The event is not consumed, because the field needs
    // its own focus handling.
    if (event->type() == QEvent::FocusOut && watched == edtcomanda && edtcomanda->text() != procurada_)
        CarregarComandaDestino();
    // Checked again on entry, so a setting changed since the lookup takes effect before typing.
    if (event->type() == QEvent::FocusIn && watched == edtmesa)
        AjustarMesa();
    return QDialog::eventFilter(watched, event);
}
