/*
 * Runs the dialog that voids document numbers. MostrarInutilizacao fills the model, the range flag
 * and the first number, and the first show event then completes the remaining fields, so the
 * caller's values must be in place before the dialog opens. btokClick checks the fields, asks the
 * operator to confirm and hands the number, or each number of a range in turn, to the routine of
 * the model. The flag inutilizacaoemmassa is shared by both ends: it decides which fields are
 * visible and, for model 65, whether one number or a range is voided.
 */
#include "nfe55/ui/uanular.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfe55/InutilizacaoNFe.h"
#include "platform/sound/Sound.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Builds one edit with a length limit and, on request, digits only. The edit owns its validator,
// so both go away together.
QLineEdit* campo(QWidget* pai, const char* nome, int tamanho, bool algarismos)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    // The pattern also accepts an empty text, so the validator keeps letters out but leaves the
    // check for missing values to btokClick.
    if (algarismos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

} // namespace

Tfrmanular::Tfrmanular(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmanular"));
    setWindowTitle(QStringLiteral("Inutilização de numeração"));
    lbtitulo = ui::titleBar(this, QStringLiteral("Inutilização de numeração de NFe"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    edtmotivo = campo(this, "edtmotivo", 50, false);
    edtano = campo(this, "edtano", 4, true);
    edtmodelo = campo(this, "edtmodelo", 2, true);
    edtserie = campo(this, "edtserie", 2, true);
    edtnumeroi = campo(this, "edtnumeroi", 10, true);
    edtultimonro = campo(this, "edtultimonro", 10, true);
    lbnumero = new QLabel(QStringLiteral("Número"), this);
    lbultimonro = new QLabel(QStringLiteral("Inutilizar até o Número"), this);
    btok = new QPushButton(QStringLiteral("&Inutilizar"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btvolta = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    for (QPushButton* b : {btok, btvolta}) {
        // In a QDialog an auto-default button is pressed by Enter from any edit. Turning that off
        // keeps Enter in a field from starting a voiding.
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for typing only, so the setText here does not call this handler again.
    // setText moves the cursor to the end, hence the saved position: typing "x" between A and B
    // leaves "AXB" with the cursor after the X, not after the B.
    connect(edtmotivo, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edtmotivo->cursorPosition();
        edtmotivo->setText(t.toUpper());
        edtmotivo->setCursorPosition(cursor);
    });
    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : {edtmotivo, edtano, edtmodelo, edtserie, edtnumeroi, edtultimonro}) {
        // One options object serves all six edits, so `dropped` is set anew on each pass;
        // otherwise the quote rule of the justification would carry over to the others.
        teclas.dropped = e == edtmotivo ? QStringLiteral("\"") : QString();
        EditKeys::install(e, btvolta, teclas);
    }
    // The range's fields start hidden because the mode is not known yet; FormActivate decides from
    // the flag the caller sets after construction.
    lbultimonro->setVisible(false);
    edtultimonro->setVisible(false);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Justificativa da inutilização"), this), 0, 0);
    grade->addWidget(edtmotivo, 0, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Ano"), this), 1, 0);
    grade->addWidget(edtano, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Modelo"), this), 1, 2);
    grade->addWidget(edtmodelo, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Série"), this), 2, 0);
    grade->addWidget(edtserie, 2, 1);
    grade->addWidget(lbnumero, 3, 0);
    grade->addWidget(edtnumeroi, 3, 1);
    grade->addWidget(lbultimonro, 3, 2);
    grade->addWidget(edtultimonro, 3, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btok);
    botoes->addStretch();
    botoes->addWidget(btvolta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    resize(620, 260);
}

void Tfrmanular::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmanular::FormActivate()
{
    // Presets are applied on the first showing only. A dialog can get further show events, and
    // repeating this would overwrite a year or series the operator has typed.
    if (ativado_)
        return;
    ativado_ = true;
    edtano->setText(QString::number(Clock::today().year()));
    // An empty model means 55 and also turns range mode off, so this has to come before the
    // visibility lines below. A call with an empty model and the range flag true opens with 55 and
    // a single number field.
    if (edtmodelo->text().isEmpty()) {
        edtmodelo->setText(QStringLiteral("55"));
        inutilizacaoemmassa = false;
    }
    lbultimonro->setVisible(inutilizacaoemmassa);
    edtultimonro->setVisible(inutilizacaoemmassa);
    lbnumero->setText(inutilizacaoemmassa ? QStringLiteral("Inutilizar a partir do Número") : QStringLiteral("Número"));
    edtserie->setText(QStringLiteral("1"));
    edtmotivo->setFocus();
}

bool Tfrmanular::btokClick()
{
    const QString justificativa = edtmotivo->text();
    // The justification needs at least 16 characters: 15 still fails the test, and the edit stops
    // at 50. Spaces count towards the length.
    if (edtnumeroi->text().isEmpty() || edtano->text().isEmpty() || edtmodelo->text().isEmpty()
        || edtserie->text().isEmpty() || justificativa.size() <= 15) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Falta dados para realizar a operação !!"), 0);
        return false;
    }
    const int serie = edtserie->text().toInt();
    const int numero = edtnumeroi->text().toInt();
    const QString modelo = edtmodelo->text();
    // A voided number can never be used again: the operator confirms what
    // goes to the authority.
    const bool faixa = modelo == QStringLiteral("65") && inutilizacaoemmassa;
    // The text starts with its own article because the question below supplies only a "d" before
    // it: "d" and "o número 10" read "do número 10", while a range reads "dos números 10 a 12".
    const QString numeros = faixa ? QStringLiteral("os números %1 a %2").arg(numero).arg(edtultimonro->text())
                                  : QStringLiteral("o número %1").arg(numero);
    currentSound().beep();
    if (!MostraAlerta(QStringLiteral("Confirma a inutilização d%1 da série %2 do modelo %3 ?!")
                          .arg(numeros, QString::number(serie), modelo),
                      1))
        return false;
    if (modelo == QStringLiteral("65")) {
        if (inutilizacaoemmassa) {
            // An empty last number voids nothing.
            const int ultimo = static_cast<int>(TextoParaValor(edtultimonro->text()));
            // Both ends belong to the range: 10 to 12 calls the routine for 10, 11 and 12. A last
            // number below the first gives no pass at all.
            for (int n = numero; n <= ultimo; ++n)
                InutilizarNumeroNFCe(serie, n, justificativa);
        } else {
            InutilizarNumeroNFCe(serie, numero, justificativa);
        }
    } else if (modelo == QStringLiteral("55")) {
        InutilizarNumeroNFe(serie, numero, justificativa);
    }
    accept();
    return true;
}

// The form lives on the stack for the length of the modal run. Its fields are filled before exec
// because showing it runs FormActivate, which reads the model and the range flag.
void MostrarInutilizacao(const QString& modelo, bool inutilizacaoemmassa, const QString& numero)
{
    Tfrmanular form(ModalDialogs::mainWindow());
    form.edtmodelo->setText(modelo);
    form.inutilizacaoemmassa = inutilizacaoemmassa;
    form.edtnumeroi->setText(numero);
    ModalDialogs::exec(form, {form.windowTitle()});
}
