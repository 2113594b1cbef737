/*
 * Edits the tab and table rules, the number of tables and the two quote lines. The check boxes are
 * bound to the Path store and the quote lines to Confignf. The number of tables has no binding: it
 * is read and changed directly in dm().dbdados, so Carregar and Salvar handle it next to the
 * binder. Salvar puts both kinds of write in one gravar and afterwards tells the user which tables
 * could not be removed.
 */
#include "settings/PaginaComandas.h"

#include "core/MesasDaLoja.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Upper end of the spin box range; QSpinBox clamps values to its range, so Salvar reads a number
// from 0 to 999.
constexpr int kMaximoMesas = 999;

// Up in the second quote line clicks the save button.
class SobeSalva : public QObject {
public:
    // The line edit becomes the filter's parent and deletes it. The button is only referred to,
    // not owned.
    SobeSalva(QLineEdit* e, QPushButton* salvar) : QObject(e), salvar_(salvar) {}

protected:
    // The type is tested before the cast, since other events are not QKeyEvent objects. Only the
    // press counts, so releasing the key does not save again. Returning true consumes the key,
    // while other events continue to the field. click() takes the same path as the mouse and does
    // nothing on a disabled button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
            salvar_->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* salvar_;
};

} // namespace

PaginaComandas::PaginaComandas(Tfrmconfigdados& form) : SettingsPage(form, S("tscomandas"))
{
    // The bar is made before the fields because the filter on the second quote line needs
    // btsalvar. It is added to the layout at the end.
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    auto* comandas = new QGroupBox(S("Comandas"), this);
    auto* cv = new QVBoxLayout(comandas);
    // Creates one check box and adds it to the group at once, so the order of the calls below is
    // the order on screen.
    auto marca = [&](const char* nome, const char* texto) {
        QCheckBox* cb = caixa(comandas, nome, S(texto));
        cv->addWidget(cb);
        return cb;
    };
    cbcomanda_Aglutinar_Comandas =
        marca("cbcomanda_Aglutinar_Comandas", "Permitir carregar mais de uma comanda para fechar venda");
    cbcomanda_comandas_por_mesa =
        marca("cbcomanda_comandas_por_mesa", "Permitir associar mais de uma comanda por mesa");
    cbcomanda_obrigatorio_mesa = marca("cbcomanda_obrigatorio_mesa", "Exigir uso de mesa");
    cbcomanda_pode_trocar_mesa =
        marca("cbcomanda_pode_trocar_mesa", "Permitir que o garçom troque a mesa da comanda quando lançar pedido");
    cbcomanda_usar_digito_comanda =
        marca("cbcomanda_usar_digito_comanda",
              "Usar dígito verificador da comanda para asegurar o correto lançamento do pedido");
    // The shop's tables, numbered from 1: what the table map shows.
    auto* mesas = new QHBoxLayout;
    edtqtde_mesas = new QSpinBox(comandas);
    edtqtde_mesas->setObjectName(S("edtqtde_mesas"));
    edtqtde_mesas->setRange(0, kMaximoMesas);
    teclas(edtqtde_mesas);
    auto* rotulo = new QLabel(S("Quantidade de mesas"), comandas);
    rotulo->setBuddy(edtqtde_mesas);
    mesas->addWidget(rotulo);
    mesas->addWidget(edtqtde_mesas);
    mesas->addStretch(1);
    cv->addLayout(mesas);
    v->addWidget(comandas);
    auto* orcamento = new QGroupBox(S("Orçamentos"), this);
    auto* og = new QGridLayout(orcamento);
    // The column holds 60 characters.
    edtobs1_orcamento = campo(og, "edtobs1_orcamento", S("Texto para ser impreso no orçamento"), 0, 0, 1, 60);
    // This second line has no caption of its own and is built without campo, so its object name,
    // 60-character limit and key handling are set by hand. Keep the limit equal to that of the
    // first line.
    edtobs2_orcamento = new QLineEdit(orcamento);
    edtobs2_orcamento->setObjectName(S("edtobs2_orcamento"));
    edtobs2_orcamento->setMaxLength(60);
    teclas(edtobs2_orcamento);
    // Qt calls the most recently installed event filter first, so this one sees Up before any
    // filter installed on the field earlier. Keep it after teclas.
    edtobs2_orcamento->installEventFilter(new SobeSalva(edtobs2_orcamento, btsalvar));
    og->addWidget(edtobs2_orcamento, 2, 0);
    v->addWidget(orcamento);
    v->addStretch(1);
    v->addWidget(barra);

    using St = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(cbcomanda_Aglutinar_Comandas, St::Path, S("Juntar_Comandas_ao_Carregar"), K::Boolean);
    b.bind(cbcomanda_comandas_por_mesa, St::Path, S("COMANDA_Comandas_por_Mesa"), K::Boolean);
    b.bind(cbcomanda_obrigatorio_mesa, St::Path, S("COMANDA_Exigir_Mesa"), K::Boolean);
    b.bind(cbcomanda_pode_trocar_mesa, St::Path, S("COMANDA_Pode_Trocar_Mesa"), K::Boolean);
    b.bind(cbcomanda_usar_digito_comanda, St::Path, S("COMANDA_Uar_Digito_Verificado"), K::Boolean);
    b.bind(edtobs1_orcamento, St::Confignf, S("orcamento_linha1"), K::Text);
    b.bind(edtobs2_orcamento, St::Confignf, S("orcamento_linha2"), K::Text);
}

// The table count is read from the database on each load, because binder().load() does not cover
// it.
void PaginaComandas::Carregar()
{
    binder().load();
    edtqtde_mesas->setValue(QuantidadeMesas(dm().dbdados));
    cbcomanda_Aglutinar_Comandas->setFocus();
}

bool PaginaComandas::Salvar()
{
    QList<int> ocupadas;
    const bool ok = gravar([&] {
        binder().save();
        // The count is compared with the database at the time of saving, not with the number shown
        // when the page was loaded. An equal count leaves the tables untouched.
        if (edtqtde_mesas->value() != QuantidadeMesas(dm().dbdados))
            ocupadas = DefinirQuantidadeMesas(dm().dbdados, edtqtde_mesas->value());
    });
    // A table still in use does not make the save fail: the result stays true and the user is just
    // informed, once gravar has finished. Going from 20 to 15 tables with 17 and 19 in use would
    // list "17, 19" in the message.
    if (ok && !ocupadas.isEmpty()) {
        QStringList numeros;
        for (const int m : ocupadas)
            numeros << QString::number(m);
        MostraAlerta(S("As mesas %1 estão em consumo e continuam cadastradas.").arg(numeros.join(S(", "))), 0);
    }
    return ok;
}
