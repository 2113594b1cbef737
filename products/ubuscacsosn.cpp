/*
 * A modal picker over fixed lists of tax codes, where the answer is the leading digits of the
 * chosen line. `tipo` has to be set before the dialog is shown, because showEvent runs
 * FormActivate, which chooses the list, the heading and the number of digits together. btokClick
 * then cuts that many characters from the current row, while btvoltarClick leaves the code empty.
 * BuscarCSOSN goes through these steps on a form of its own and returns the code.
 */
#include "products/ubuscacsosn.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"

#include <QLabel>
#include <QListWidget>

namespace {

// NOLINTBEGIN(bugprone-suspicious-missing-comma): long descriptions in these lists are split over two lines
const QStringList& cstIcms()
{
    // Each entry has to start with its two digits, since btokClick returns the first `algarismos_`
    // characters: "10 - Tributada e com..." gives "10". The list is built on the first call and
    // shared afterwards.
    static const QStringList l{
        "00 - Tributada integralmente",
        "10 - Tributada e com cobrança do ICMS por substituição tributária",
        "20 - Com redução de base de cálculo",
        "30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária",
        "40 - Isenta",
        "41 - Não tributada",
        "50 - Suspensão",
        "51 - Diferimento",
        "60 - ICMS cobrado anteriormente por substituição tributária",
        "70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária",
        "90 - Outras",
    };
    return l;
}

const QStringList& csosn()
{
    // These codes have three digits, which is why FormActivate raises `algarismos_` to 3 for this
    // list alone; with 2, the entries 101, 102 and 103 would all come back as "10". Literals with
    // no comma between them join into one entry, so the two lines of 201 make a single row.
    static const QStringList l{
        "101 - Tributada pelo Simples Nacional com permissão de crédito",
        "102 - Tributada pelo Simples Nacional sem permissão de crédito",
        "103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta",
        "201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
        "tributária",
        "202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
        "tributária",
        "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
        "substituição tributária",
        "300 - Imune",
        "400 - Não tributada pelo Simples Nacional",
        "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação",
        "900 - Outros",
    };
    return l;
}

const QStringList& cstPisCofins()
{
    // A comma left out at the end of an entry would still compile and merge two codes into one
    // row, hiding the second, and the lint check for that is switched off around these lists. Keep
    // the comma after each complete entry, not after the first half of a split one.
    static const QStringList l{
        "01 - Operação Tributável com Alíquota Básica",
        "02 - Operação Tributável com Alíquota Diferenciada",
        "03 - Operação Tributável com Alíquota por Unidade de Medida de Produto",
        "04 - Operação Tributável Monofásica - Revenda a Alíquota Zero",
        "05 - Operação Tributável por Substituição Tributária",
        "06 - Operação Tributável a Alíquota Zero",
        "07 - Operação Isenta da Contribuição",
        "08 - Operação sem Incidência da Contribuição",
        "09 - Operação com Suspensão da Contribuição",
        "49 - Outras Operações de Saída",
        "50 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
        "51 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno",
        "52 - Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação",
        "53 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno",
        "54 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
        "55 - Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação",
        "56 - Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e "
        "de Exportação",
        "60 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado "
        "Interno",
        "61 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
        "Interno",
        "62 - Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação",
        "63 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
        "Interno",
        "64 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
        "Exportação",
        "65 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
        "Exportação",
        "66 - Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
        "Interno e de Exportação",
        "67 - Crédito Presumido - Outras Operações",
        "70 - Operação de Aquisição sem Direito a Crédito",
        "71 - Operação de Aquisição com Isenção",
        "72 - Operação de Aquisição com Suspensão",
        "73 - Operação de Aquisição a Alíquota Zero",
        "74 - Operação de Aquisição sem Incidência da Contribuição",
        "75 - Operação de Aquisição por Substituição Tributária",
        "98 - Outras Operações de Entrada",
        "99 - Outras Operações",
    };
    return l;
}

const QStringList& cstIpi()
{
    // The order matters beyond display: the first entry is the one FormActivate makes current, so
    // confirming at once answers "00".
    static const QStringList l{
        "00 - Entrada com recuperação de crédito",
        "01 - Entrada tributada com alíquota zero",
        "02 - Entrada isenta",
        "03 - Entrada não-tributada",
        "04 - Entrada imune",
        "05 - Entrada com suspensão",
        "49 - Outras entradas",
        "50 - Saída tributada",
        "51 - Saída tributada com alíquota zero",
        "52 - Saída isenta",
        "53 - Saída não-tributada",
        "54 - Saída imune",
        "55 - Saída com suspensão",
        "99 - Outras saídas",
    };
    return l;
}
// NOLINTEND(bugprone-suspicious-missing-comma)

} // namespace

// The list stays empty here because `tipo` still has its default 0 while the constructor runs; the
// caller sets it on the finished object, and FormActivate fills the list from it at show time.
Tfrmbuscacsosn::Tfrmbuscacsosn(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscacsosn"), QStringLiteral("Consulta de COSOSN"), QString(), false,
                      QSize(760, 520))
{
    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setGeometry(corpo());
    // A double click makes its row current first, so btokClick can read the current item without
    // being told which one was clicked.
    connect(lista, &QListWidget::itemDoubleClicked, this, [this] { btokClick(); });
}

// There is no first-time guard, so each show event refills the list, drops an earlier answer and
// goes back to the first row. The filling comes before the focus and the base handler, so the list
// is complete when it appears.
void Tfrmbuscacsosn::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    lista->setFocus();
    QDialog::showEvent(event);
}

// Values of `tipo` other than 1 and 2 end in the ICMS branches, and only there is `modalidade`
// read, at each activation, so a changed setting takes effect the next time the form is shown.
void Tfrmbuscacsosn::FormActivate()
{
    csosn_codigo.clear();
    lista->clear();
    // Set back to 2 before the choice because only the CSOSN branch changes it. A form shown again
    // with another `tipo` would otherwise keep 3 and cut "01 - Operação..." to "01 " with a
    // trailing space.
    algarismos_ = 2;
    if (tipo == 1) {
        lbtitulo->setText(QStringLiteral("SELECIONAR CST de PIS e COFINS"));
        lista->addItems(cstPisCofins());
    } else if (tipo == 2) {
        lbtitulo->setText(QStringLiteral("SELECIONAR CST de IPI"));
        lista->addItems(cstIpi());
    } else if (ConfignfSettings(dm().dbdados).get(ConfignfField::modalidade) != 0) {
        lbtitulo->setText(QStringLiteral("SELECIONAR CST de ICMS"));
        lista->addItems(cstIcms());
    } else {
        lbtitulo->setText(QStringLiteral("SELECIONAR CSOSN de ICMS"));
        lista->addItems(csosn());
        algarismos_ = 3;
    }
    // Has to follow the filling, as a cleared list has no current item. It gives btokClick a row
    // to read even when the operator confirms without moving.
    lista->setCurrentRow(0);
}

void Tfrmbuscacsosn::btokClick()
{
    QListWidgetItem* item = lista->currentItem();
    // With 2 digits "49 - Outras entradas" gives "49"; with 3, "500 - ICMS cobrado..." gives
    // "500". No current item gives an empty code, and the dialog is still accepted.
    csosn_codigo = item ? item->text().left(algarismos_) : QString();
    accept();
}

// Clears the code because callers of BuscarCSOSN see only the string, not whether the dialog was
// accepted or rejected.
void Tfrmbuscacsosn::btvoltarClick()
{
    csosn_codigo.clear();
    reject();
}

QString BuscarCSOSN(int tipo)
{
    Tfrmbuscacsosn form(ModalDialogs::mainWindow());
    // Must come before exec, since showing the form is what reads `tipo`.
    form.tipo = tipo;
    ModalDialogs::exec(form, {form.windowTitle()});
    // The dialog's result is not looked at: FormActivate emptied the code, so it is non-empty only
    // if btokClick filled it.
    return form.csosn_codigo;
}
