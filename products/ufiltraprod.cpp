/*
 * Builds a filter for the product list from the dialog's fields and applies it to the shared
 * `tblprod`. The text fields, the two option groups and the stock box are only read when "Aplicar"
 * is pressed; filtro() turns them into one condition and filtra() reopens the table with it.
 * "Desfiltrar" goes through filtra() too, but with the base condition alone. Since the filter is
 * set on the table and not on the dialog, it stays in force after the dialog closes.
 */
#include "products/ufiltraprod.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/SqlLiteral.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/ubuscalinhas.h"
#include "core/ui/kit/Fields.h"
#include "core/TextRoutines.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Part of each filter set here, so that products marked as deleted stay hidden even after
// "Desfiltrar".
const QString kBase = QStringLiteral("apagado<>true");

// " and <coluna> like '%<texto>%'" for a typed text, nothing for none.
QString contem(const char* coluna, const QLineEdit* e)
{
    // Trimmed before the test, so a field holding only spaces adds no condition.
    const QString t = TextoDigitadoNaBusca(e->text()).trimmed();
    if (t.isEmpty())
        return QString();
    // The filter is plain text without parameters, so the typed value must be turned into a quoted
    // literal. Both markers are filled by one arg() call: a typed 10 becomes %10%, and its "%10"
    // isn't mistaken for another marker.
    return QStringLiteral(" and %1 like %2").arg(QLatin1String(coluna), SqlLiteral::text(u'%' + t + u'%'));
}

} // namespace

Tfrmfiltraprod::Tfrmfiltraprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmfiltraprod", QStringLiteral("Filtragem de produtos"),
                QStringLiteral("Filtragem de Produtos"), QSize(640, 470));
    edtref = ui::captionedField(this, "edtref", QStringLiteral("Referência"), {16, 48, 200, 46}, {.maxLength = 20}, 8);
    edtdescricao =
        ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição"), {16, 98, 440, 46}, {.maxLength = 60}, 8);
    edtun = ui::captionedField(this, "edtun", QStringLiteral("UN"), {466, 98, 60, 46}, {.maxLength = 2}, 8);
    edtmarca =
        ui::captionedField(this, "edtmarca", QStringLiteral("Fábrica/Marca"), {16, 148, 260, 46}, {.maxLength = 30}, 8);
    edtlinha = ui::captionedField(this, "edtlinha", QStringLiteral("Grupo de produtos"), {286, 148, 200, 46},
                                  {.maxLength = 20}, 8);
    btbuscalinha = CriaBotao(this, "btbuscalinha", QStringLiteral("..."), {490, 166, 34, 28},
                             QStringLiteral("Procurar por linhas já cadastradas"));
    edtncm = ui::captionedField(this, "edtncm", QStringLiteral("NCM"), {16, 198, 120, 46}, {.maxLength = 8}, 8);
    // The order of the options matters: filtro() and the shortcut keys use the index, with 0 for
    // sent, 1 for not sent and 2 for all.
    rgbalanca = new RadioGroup(QStringLiteral("Balança"),
                               {QStringLiteral("F2 - Enviado p/balança"), QStringLiteral("F3 - Não enviado p/balança"),
                                QStringLiteral("F11 - Todos")},
                               this);
    rgbalanca->setObjectName(QStringLiteral("rgbalanca"));
    rgbalanca->setGeometry(16, 252, 250, 100);
    rgbalanca->setItemIndex(2);
    // Here "all" comes first: 0 adds no condition, 1 asks for products without a CEST and 2 for
    // those with one.
    rgcest = new RadioGroup(QStringLiteral("CEST"),
                            {QStringLiteral("Todos"), QStringLiteral("Somente produtos SEM CEST"),
                             QStringLiteral("Somente produtos COM CEST")},
                            this);
    rgcest->setObjectName(QStringLiteral("rgcest"));
    rgcest->setGeometry(280, 252, 250, 100);
    rgcest->setItemIndex(0);
    cbestoque = new QCheckBox(QStringLiteral("F5 - Ocultar produtos sem estoque"), this);
    cbestoque->setObjectName(QStringLiteral("cbestoque"));
    cbestoque->setGeometry(16, 362, 320, 26);
    // These controls never take the keyboard focus, so it stays in the text fields, where the
    // event filter catches the shortcuts.
    for (QWidget* w : std::initializer_list<QWidget*>{rgbalanca, rgcest, cbestoque})
        w->setFocusPolicy(Qt::NoFocus);
    btok = CriaBotao(this, "btok", QStringLiteral("&Aplicar"), {16, 414, 150, 42});
    btdesfiltra = CriaBotao(this, "btdesfiltra", QStringLiteral("F11 - Desfiltrar"), {316, 414, 150, 42});
    btvolta = CriaBotao(this, "btvolta", QStringLiteral("ESC - Voltar"), {474, 414, 150, 42});

    EditKeys::Options opcoes;
    opcoes.arrows = true;
    opcoes.dropped = QStringLiteral("\"");
    const QList<QLineEdit*> campos{edtref, edtdescricao, edtun, edtmarca, edtlinha, edtncm};
    QWidget* anterior = nullptr;
    for (QLineEdit* e : campos) {
        FiltroTeclas::maiusculas(e);
        if (e == edtlinha) {
            EditKeys::Options grupo; // the group: no arrows and no shortcut keys
            grupo.dropped = opcoes.dropped;
            EditKeys::install(e, btvolta, grupo);
        } else {
            EditKeys::install(e, btvolta, opcoes);
            e->installEventFilter(this); // after EditKeys: this filter sees the keys first
        }
        if (anterior)
            setTabOrder(anterior, e);
        anterior = e;
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btdesfiltra, &QPushButton::clicked, this, [this] { btdesfiltraClick(); });
    connect(btvolta, &QPushButton::clicked, this, [this] { btvoltaClick(); });
    connect(btbuscalinha, &QPushButton::clicked, this, [this] { btbuscalinhaClick(); });
}

// The shortcuts only change the controls; the table is untouched until a button applies the
// choice. Each is consumed here, and other keys go on to EditKeys and the field.
bool Tfrmfiltraprod::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F2: rgbalanca->setItemIndex(0); return true;
        case Qt::Key_F3: rgbalanca->setItemIndex(1); return true;
        case Qt::Key_F11: rgbalanca->setItemIndex(2); return true;
        case Qt::Key_F5: cbestoque->setChecked(!cbestoque->isChecked()); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each piece begins with " and ", so pieces can be joined in any number after the base condition.
// With products sent to the scale and the stock box checked, the result is "apagado<>true and
// codigo>0 and balanca=true and qtde>0". Nothing chosen gives the base condition alone.
QString Tfrmfiltraprod::filtro() const
{
    QString pecas = contem("ref", edtref) + contem("descricao", edtdescricao) + contem("un", edtun)
                    + contem("marca", edtmarca) + contem("linha", edtlinha);
    if (rgbalanca->itemIndex() == 0)
        pecas += QStringLiteral(" and balanca=true");
    else if (rgbalanca->itemIndex() == 1)
        pecas += QStringLiteral(" and balanca<>true");
    if (cbestoque->isChecked())
        pecas += QStringLiteral(" and qtde>0");
    // Compared for equality, unlike the text fields above, which match anywhere in the column: the
    // first digits of an NCM don't find the longer codes.
    if (const QString ncm = TextoDigitadoNaBusca(edtncm->text()).trimmed(); !ncm.isEmpty())
        pecas += QStringLiteral(" and ncm=") + SqlLiteral::text(ncm);
    // A CEST cleared on the editor is stored empty: empty counts as none.
    if (rgcest->itemIndex() == 1)
        pecas += QStringLiteral(" and coalesce(cest,'')=''");
    else if (rgcest->itemIndex() == 2)
        pecas += QStringLiteral(" and coalesce(cest,'')<>''");
    // "codigo>0" is added only when at least one piece was chosen, so an empty form and
    // "Desfiltrar" give exactly the same filter.
    return pecas.isEmpty() ? kBase : kBase + QStringLiteral(" and codigo>0") + pecas;
}

// Closes the table before changing its filter, so that the Open reads the rows under the new
// condition. The list's previous position isn't kept.
void Tfrmfiltraprod::filtra(const QString& filtro)
{
    DataSet& t = tblprod();
    t.Close();
    t.SetFilter(filtro);
    t.SetFiltered(true);
    t.Open();
}

void Tfrmfiltraprod::btokClick()
{
    filtra(filtro());
    accept();
}

void Tfrmfiltraprod::btdesfiltraClick()
{
    // Ignores what the fields hold; they need not be cleared first.
    filtra(kBase);
    accept();
}

// Leaves `tblprod` with the filter it had when the dialog opened.
void Tfrmfiltraprod::btvoltaClick() { reject(); }

QString Tfrmfiltraprod::SelecionaLinha() { return EscolherLinha(); }

// Replaces the group text with whatever the selection returns, an empty text included.
void Tfrmfiltraprod::btbuscalinhaClick() { edtlinha->setText(SelecionaLinha()); }

// A new form each time: the fields start blank and the groups on "all", even if `tblprod` still
// carries an earlier filter.
void FiltrarProdutos()
{
    Tfrmfiltraprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
