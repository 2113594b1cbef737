/*
 * Builds a dialog that sends a CNPJ and the typed captcha to the registry backend and lays the
 * answer out in read-only edits. Showing the dialog runs NovaCaptcha, ButBuscarClick does the
 * lookup and fills the edits, and btconfirmarClick accepts once a company name is present. The
 * edits themselves are the result: the caller reads them from the dialog object, so the cancel
 * button empties them before it closes. The backend is fetched again at each use and may be null,
 * in which case the dialog still opens but has nothing to ask.
 */
#include "clients/ui/uconsultacnpjcaptcha.h"

#include "clients/ui/CamposCliente.h"
#include "core/DocumentChecks.h"
#include "core/ui/Alerts.h"
#include "core/ui/OkCancelButtons.h"
#include "platform/cnpjregistry/ConsultaCNPJ.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmconsultacnpjcaptcha::Tfrmconsultacnpjcaptcha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmconsultacnpjcaptcha"));
    setWindowTitle(QStringLiteral("Consulta CNPJ"));
    edtcnpj = CampoCliente(this, "edtcnpj", 0, Caixa::Livre);
    // The mask fixes the punctuated form with fourteen digit places, so the text handed to the
    // lookup carries dots, slash and dash.
    edtcnpj->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    edtcaptcha = CampoCliente(this, "edtcaptcha", 0, Caixa::Maiusculas);
    Imagem = new QLabel(this);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    // The picture is stretched to the fixed 240 x 70 whatever its own size, so a new captcha
    // doesn't move the layout. Word wrap serves the text that NovaCaptcha puts here when there is
    // no backend.
    Imagem->setScaledContents(true);
    Imagem->setFixedSize(240, 70);
    Imagem->setFrameShape(QFrame::Box);
    Imagem->setAlignment(Qt::AlignCenter);
    Imagem->setWordWrap(true);

    const auto resultado = [this](const char* nome) {
        QLineEdit* e = CampoCliente(this, nome, 0, Caixa::Livre);
        e->setReadOnly(true);
        return e;
    };
    EditTipo = resultado("EditTipo");
    EditRazaoSocial = resultado("EditRazaoSocial");
    EditPorte = resultado("EditPorte");
    EditAbertura = resultado("EditAbertura");
    EditFantasia = resultado("EditFantasia");
    EditEndereco = resultado("EditEndereco");
    EditNumero = resultado("EditNumero");
    EditComplemento = resultado("EditComplemento");
    EditBairro = resultado("EditBairro");
    EditCidade = resultado("EditCidade");
    EditUF = resultado("EditUF");
    EditCEP = resultado("EditCEP");
    EditSituacao = resultado("EditSituacao");
    EditCNAE1 = resultado("EditCNAE1");
    EditEmail = resultado("EditEmail");
    EditTelefone = resultado("EditTelefone");
    ListCNAE2 = new QListWidget(this);
    ListCNAE2->setObjectName(QStringLiteral("ListCNAE2"));
    // Without focus the list stays out of the Tab order.
    ListCNAE2->setFocusPolicy(Qt::NoFocus);
    ButBuscar = ui::button(this, "ButBuscar", QStringLiteral("Consultar"), ui::Focus::Taken);
    btnovacaptcha = ui::button(this, "btnovacaptcha", QStringLiteral("Nova CAPTCHA"), ui::Focus::Taken);

    auto* entrada = new QGridLayout;
    entrada->addWidget(new QLabel(QStringLiteral("Digite o CNPJ:"), this), 0, 0);
    entrada->addWidget(edtcnpj, 1, 0);
    entrada->addWidget(Imagem, 0, 1, 3, 1);
    entrada->addWidget(btnovacaptcha, 3, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Digite o Captcha"), this), 0, 2);
    entrada->addWidget(edtcaptcha, 1, 2);
    entrada->addWidget(ButBuscar, 2, 2);

    auto* g = new QGridLayout;
    int linha = 0;
    // Puts a caption at row `linha` and its widget one row below, which is why `linha` grows by 2
    // after each group. It is captured by reference, so later calls follow it: "Porte" is placed
    // with `linha` at 2, its caption in row 2 and its edit in row 3. The grid is four columns
    // wide, so the spans of a group add up to 4.
    const auto campo = [&](const QString& rotulo, QWidget* w, int coluna, int largura = 1) {
        g->addWidget(new QLabel(rotulo, this), linha, coluna, 1, largura);
        g->addWidget(w, linha + 1, coluna, 1, largura);
    };
    campo(QStringLiteral("Tipo de Empresa"), EditTipo, 0);
    campo(QString::fromUtf8("Razão Social"), EditRazaoSocial, 1, 3);
    linha += 2;
    campo(QStringLiteral("Porte"), EditPorte, 0);
    campo(QStringLiteral("Abertura"), EditAbertura, 1);
    campo(QStringLiteral("Fantasia"), EditFantasia, 2, 2);
    linha += 2;
    campo(QString::fromUtf8("Endereço:"), EditEndereco, 0, 2);
    campo(QString::fromUtf8("Número"), EditNumero, 2);
    campo(QStringLiteral("Complemento"), EditComplemento, 3);
    linha += 2;
    campo(QStringLiteral("Bairro"), EditBairro, 0);
    campo(QStringLiteral("Cidade"), EditCidade, 1);
    campo(QStringLiteral("UF"), EditUF, 2);
    campo(QStringLiteral("CEP"), EditCEP, 3);
    linha += 2;
    campo(QString::fromUtf8("Situação"), EditSituacao, 0);
    campo(QStringLiteral("CNAE Principal"), EditCNAE1, 1, 3);
    linha += 2;
    campo(QString::fromUtf8("Endereço Eletrônico"), EditEmail, 0, 2);
    campo(QStringLiteral("Telefone"), EditTelefone, 2, 2);
    linha += 2;
    campo(QString::fromUtf8("CNAE Secundário(s)"), ListCNAE2, 0, 4);

    // The constructor sets these two buttons nowhere else, so this row has to be built before the
    // connects below use them.
    QHBoxLayout* botoes = keyButtonRow(*this, {{btconfirmar, "btconfirmar", QStringLiteral("Confirmar")},
                                               {btcancelar, "btcancelar", QStringLiteral("ESC - Cancelar")}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entrada);
    layout->addLayout(g);
    layout->addLayout(botoes);
    resize(780, 620);

    for (QLineEdit* e : {edtcnpj, edtcaptcha})
        e->installEventFilter(this);
    connect(ButBuscar, &QPushButton::clicked, this, &Tfrmconsultacnpjcaptcha::ButBuscarClick);
    connect(btnovacaptcha, &QPushButton::clicked, this, &Tfrmconsultacnpjcaptcha::NovaCaptcha);
    connect(btconfirmar, &QPushButton::clicked, this, &Tfrmconsultacnpjcaptcha::btconfirmarClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmconsultacnpjcaptcha::btcancelarClick);
}

// Gives btcancelarClick the edits to empty. A result edit added to the dialog must be listed here
// too, or it keeps its text after a cancel; ListCNAE2 is no line edit and is cleared separately.
QList<QLineEdit*> Tfrmconsultacnpjcaptcha::resultados() const
{
    return {EditTipo,     EditRazaoSocial, EditPorte,  EditAbertura, EditFantasia, EditEndereco,
            EditNumero,   EditComplemento, EditBairro, EditCidade,   EditUF,       EditCEP,
            EditSituacao, EditCNAE1,       EditEmail,  EditTelefone};
}

void Tfrmconsultacnpjcaptcha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    NovaCaptcha();
}

// Runs on showing and from its button. With no backend the label shows a text in place of the
// picture, and the fields are still prepared as usual.
void Tfrmconsultacnpjcaptcha::NovaCaptcha()
{
    qvcnpj::TQvConsultaCNPJ* registro = qvcnpj::consultaCNPJ();
    if (!registro) {
        Imagem->setPixmap(QPixmap());
        Imagem->setText(QString::fromUtf8("Consulta à Receita Federal indisponível"));
    } else {
        try {
            QPixmap figura;
            figura.loadFromData(registro->captcha(), "PNG");
            // Setting a pixmap replaces a text the label may have shown earlier.
            Imagem->setPixmap(figura);
        } catch (const std::exception& e) {
            MostraAlerta(QString::fromUtf8(e.what()), 0);
            // Leaving here keeps the previous picture and what was typed, as no new captcha
            // arrived.
            return;
        }
    }
    edtcaptcha->clear();
    // With the number selected, typing replaces a preset CNPJ, while Enter accepts it and moves on
    // to the captcha.
    edtcnpj->selectAll();
    edtcnpj->setFocus();
}

// Checks the backend first, then the input, then asks. The edits are written after a company has
// come back, so a refused or failed lookup leaves them as they were.
void Tfrmconsultacnpjcaptcha::ButBuscarClick()
{
    qvcnpj::TQvConsultaCNPJ* registro = qvcnpj::consultaCNPJ();
    if (!registro) {
        AvisoCliente(QString::fromUtf8("A consulta de CNPJ na Receita Federal não está disponível nesta instalação !"));
        return;
    }
    // The mask keeps its punctuation in an empty field: emptiness is told
    // by the figures.
    const QString cnpj = edtcnpj->text();
    // An empty masked field reads "../-", which has no figures. Failing one of the three tests
    // ends the click without a notice and without a request.
    if (SomenteNumeros(cnpj).isEmpty() || !DocumentoValido(cnpj) || edtcaptcha->text().isEmpty())
        return;
    std::optional<qvcnpj::EmpresaReceita> empresa;
    try {
        empresa = registro->consulta(cnpj, edtcaptcha->text());
    } catch (const std::exception& e) {
        MostraAlerta(QString::fromUtf8(e.what()), 0);
        return;
    }
    // An empty answer is not an error: a failure arrives as an exception with its own message,
    // while this case ends silently.
    if (!empresa)
        return;
    EditTipo->setText(empresa->EmpresaTipo);
    EditRazaoSocial->setText(empresa->RazaoSocial);
    EditPorte->setText(empresa->Porte);
    // An invalid opening date gives an empty edit; 5 March 2020 is shown as 05/03/2020.
    EditAbertura->setText(empresa->Abertura.isValid() ? empresa->Abertura.toString(QStringLiteral("dd/MM/yyyy"))
                                                      : QString());
    EditFantasia->setText(empresa->Fantasia);
    EditEndereco->setText(empresa->Endereco);
    EditNumero->setText(empresa->Numero);
    EditComplemento->setText(empresa->Complemento);
    EditBairro->setText(empresa->Bairro);
    EditCidade->setText(empresa->Cidade);
    EditUF->setText(empresa->UF);
    EditCEP->setText(empresa->CEP);
    EditSituacao->setText(empresa->Situacao);
    EditCNAE1->setText(empresa->CNAE1);
    EditEmail->setText(empresa->EndEletronico);
    EditTelefone->setText(empresa->Telefone);
    // addItems appends, so the activities of an earlier lookup have to go first.
    ListCNAE2->clear();
    ListCNAE2->addItems(empresa->CNAE2);
}

// The company name stands for a finished lookup: while it is empty the dialog stays open with a
// notice.
void Tfrmconsultacnpjcaptcha::btconfirmarClick()
{
    if (EditRazaoSocial->text().isEmpty()) {
        AvisoCliente(QString::fromUtf8("Não foi realizada nenhuma consulta !"));
        return;
    }
    accept();
}

// Empties the results before reject, so that a caller looking at the edits after the dialog closed
// finds no company. Both Escape handlers below come here for that reason.
void Tfrmconsultacnpjcaptcha::btcancelarClick()
{
    for (QLineEdit* e : resultados())
        e->clear();
    ListCNAE2->clear();
    reject();
}

// Enter in the CNPJ moves to the captcha and Enter in the captcha starts the lookup. Returning
// true stops the key there, so it doesn't go on to the dialog and press a default button; false
// leaves other keys to the edit itself.
bool Tfrmconsultacnpjcaptcha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != edtcnpj && watched != edtcaptcha))
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == edtcnpj)
            edtcaptcha->setFocus();
        else
            ButBuscarClick();
        return true;
    case Qt::Key_Escape: btcancelarClick(); return true;
    default: return false;
    }
}

// Catches Escape when the focus is outside the two filtered edits. QDialog's own handling would
// reject directly and leave the results filled.
void Tfrmconsultacnpjcaptcha::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        btcancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
