/*
 * Dialog that looks up a company by CNPJ and UF through the NF-e taxpayer query and shows the
 * first record returned. The NF-e component comes from a function installed once for all
 * instances, and each query calls it again. Enter or the button leads to btconsultarClick, which
 * checks the input and then hands over to consulta to send the request and fill the result fields.
 * Confirming needs a name in those fields, while cancelling empties them, so the text left in them
 * is the dialog's answer.
 */
#include "clients/ui/ubuscacnpjsefaz.h"

#include "clients/ui/CamposCliente.h"
#include "core/DocumentChecks.h"
#include "core/FileRoutines.h"
#include "core/ui/EsperaSemTravar.h"
#include "core/ui/OkCancelButtons.h"
#include "fiscal/services/NFeConsultaCadastro.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/kit/Fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Built on first use, so the function can be installed during start-up whatever the order in which
// other static objects are initialised.
Tfrmbuscacnpjsefaz::ComponenteNFe& componente()
{
    static Tfrmbuscacnpjsefaz::ComponenteNFe c;
    return c;
}

// fromStdString decodes the bytes as UTF-8.
QString texto(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// Replaces whatever was installed before. An empty function puts the dialog back in the state
// where consulta reports a failed query.
void Tfrmbuscacnpjsefaz::InstalarComponenteNFe(ComponenteNFe c) { componente() = std::move(c); }

Tfrmbuscacnpjsefaz::Tfrmbuscacnpjsefaz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscacnpjsefaz"));
    setWindowTitle(QStringLiteral("Consulta CNPJ na SEFAZ"));
    edtcnpj = CampoCliente(this, "edtcnpj", 20, Caixa::Livre);
    edtuf = CampoCliente(this, "edtuf", 2, Caixa::Maiusculas);
    edtnome = ui::textField(this, "edtnome", {.access = ui::Access::Shown});
    edtfantasia = ui::textField(this, "edtfantasia", {.access = ui::Access::Shown});
    edtcep = ui::textField(this, "edtcep", {.access = ui::Access::Shown});
    edtendereco = ui::textField(this, "edtendereco", {.access = ui::Access::Shown});
    edtnumero = ui::textField(this, "edtnumero", {.access = ui::Access::Shown});
    edtcomplemento = ui::textField(this, "edtcomplemento", {.access = ui::Access::Shown});
    edtbairro = ui::textField(this, "edtbairro", {.access = ui::Access::Shown});
    edtcidade = ui::textField(this, "edtcidade", {.access = ui::Access::Shown});
    edtie = ui::textField(this, "edtie", {.access = ui::Access::Shown});
    btconsultar = ui::button(this, "btconsultar", QStringLiteral("Consultar"), ui::Focus::Taken);

    auto* g = new QGridLayout;
    int linha = 0;
    // Puts the label on row `linha` and the field on the row below. `linha` is captured by
    // reference, so each `linha += 2` moves the next calls down one label and field pair: CNPJ
    // uses rows 0 and 1, Nome rows 2 and 3.
    const auto rotulo = [&](const QString& t, QWidget* w, int coluna, int largura = 1) {
        g->addWidget(new QLabel(t, this), linha, coluna);
        g->addWidget(w, linha + 1, coluna, 1, largura);
    };
    rotulo(QStringLiteral("CNPJ"), edtcnpj, 0, 2);
    rotulo(QStringLiteral("UF"), edtuf, 2);
    // One row below the labels, to stand level with the CNPJ and UF fields.
    g->addWidget(btconsultar, linha + 1, 3);
    linha += 2;
    rotulo(QStringLiteral("Nome"), edtnome, 0, 4);
    linha += 2;
    rotulo(QStringLiteral("Nome fantasia / Apelido"), edtfantasia, 0, 2);
    rotulo(QStringLiteral("RG/Insc.Estadual"), edtie, 2, 2);
    linha += 2;
    rotulo(QStringLiteral("CEP"), edtcep, 0);
    rotulo(QString::fromUtf8("Endereço"), edtendereco, 1, 2);
    rotulo(QString::fromUtf8("Número"), edtnumero, 3);
    linha += 2;
    rotulo(QStringLiteral("Complemento"), edtcomplemento, 0);
    rotulo(QStringLiteral("Bairro"), edtbairro, 1);
    rotulo(QStringLiteral("Cidade"), edtcidade, 2, 2);
    // Must come before the connects below, which use both button pointers.
    QHBoxLayout* botoes = keyButtonRow(*this, {{btconfirmar, "btconfirmar", QStringLiteral("Confirmar")},
                                               {btcancelar, "btcancelar", QStringLiteral("ESC - Cancelar")}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(720, 360);

    for (QLineEdit* e : {edtcnpj, edtuf})
        e->installEventFilter(this);
    connect(btconsultar, &QPushButton::clicked, this, &Tfrmbuscacnpjsefaz::btconsultarClick);
    connect(btconfirmar, &QPushButton::clicked, this, &Tfrmbuscacnpjsefaz::btconfirmarClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmbuscacnpjsefaz::btcancelarClick);
}

// Sees keys for the two input fields before they do; returning true swallows the key. Enter moves
// from CNPJ to UF, and from UF starts the query. In the CNPJ field a typed "." is dropped and "7"
// goes through, while Backspace passes because its text is not printable.
bool Tfrmbuscacnpjsefaz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != edtcnpj && watched != edtuf))
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == edtcnpj)
            edtuf->setFocus();
        else
            btconsultarClick();
        // Swallowed so that Enter does not also reach the dialog, where QDialog would click its
        // default button.
        return true;
    case Qt::Key_Escape: btcancelarClick(); return true;
    default: break;
    }
    // The CNPJ takes figures only (and Backspace, and the editing keys).
    if (watched == edtcnpj && k->text().size() == 1 && k->text().at(0).isPrint() && !k->text().at(0).isDigit())
        return true;
    return false;
}

void Tfrmbuscacnpjsefaz::keyPressEvent(QKeyEvent* event)
{
    // Covers Escape when the focus is outside the two filtered fields. QDialog's own handling
    // would call reject() directly and leave the results filled.
    if (event->key() == Qt::Key_Escape) {
        btcancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrmbuscacnpjsefaz::btconsultarClick()
{
    // An empty field and a bad CNPJ get different notices: with no UF the operator is told data is
    // missing, even if the CNPJ is also wrong. Either way the CNPJ is selected, ready to be
    // retyped.
    const bool preenchidos = !edtcnpj->text().isEmpty() && !edtuf->text().isEmpty();
    if (preenchidos && DocumentoValido(edtcnpj->text())) {
        consulta();
        return;
    }
    AvisoCliente(preenchidos ? QString::fromUtf8("O CNPJ digitado é inválido !")
                             : QStringLiteral("Falta dados para efetuar a consulta !"));
    edtcnpj->selectAll();
    edtcnpj->setFocus();
}

void Tfrmbuscacnpjsefaz::consulta()
{
    try {
        // Tests whether a function was installed, not what it returns. Throwing here sends a
        // missing set-up down the same path as a failed request.
        if (!componente())
            throw std::runtime_error("O componente da NF-e não está configurado para consultas.");
        qvfiscal::TNFeConsultaCadastro& cad = componente()().WebServices().ConsultaCadastro();
        cad.UF = edtuf->text().toStdString();
        // The field can hold pasted punctuation, since the key filter checks typed characters
        // only.
        cad.SetCNPJ(SomenteNumeros(edtcnpj->text()).toStdString());
        // The reply is read on the next line and the lambda holds `cad` by reference, so Executar
        // must have finished when this returns.
        EsperaSemTravar([&cad] { cad.Executar(); });
        const qvfiscal::TInfCadCollection& itens = cad.RetConsCad().InfCad;
        if (itens.Count() == 0)
            return;
        // Further records in the reply are ignored.
        const qvfiscal::TInfCadCollectionItem& i = itens[0];
        edtie->setText(texto(i.IE));
        edtnome->setText(texto(i.xNome));
        edtfantasia->setText(texto(i.xFant));
        edtcep->setText(texto(i.CEP));
        edtendereco->setText(texto(i.xLgr));
        edtnumero->setText(texto(i.nro));
        edtcomplemento->setText(texto(i.xCpl));
        edtbairro->setText(texto(i.xBairro));
        edtcidade->setText(texto(i.xMun));
    } catch (const std::exception& e) {
        // Without this, a failure after a good query would leave the earlier company on screen and
        // btconfirmarClick would accept it.
        limpaResultados();
        try {
            // The reason goes to this file only; the notice below does not show it.
            GravaArquivoTexto(QString::fromUtf8(e.what()), QStringLiteral("erronabuscapelocnpj.txt"));
        } catch (const std::exception&) {
            // The notice still tells the operator the query failed.
        }
        AvisoCliente(QString::fromUtf8("Consulta não realizada !"));
    }
}

// Must cover every field that consulta fills. CNPJ and UF are left alone so the operator can
// correct them and try again after a failure.
void Tfrmbuscacnpjsefaz::limpaResultados()
{
    for (QLineEdit* e :
         {edtnome, edtfantasia, edtcep, edtendereco, edtnumero, edtcomplemento, edtbairro, edtcidade, edtie})
        e->clear();
}

void Tfrmbuscacnpjsefaz::btconfirmarClick()
{
    // The name stands for a completed query, so a record that came back without one cannot be
    // confirmed either.
    if (edtnome->text().isEmpty()) {
        AvisoCliente(QString::fromUtf8("Não foi realizada nenhuma consulta !"));
        edtcnpj->setFocus();
        return;
    }
    accept();
}

void Tfrmbuscacnpjsefaz::btcancelarClick()
{
    // Cleared before closing, so a caller that reads the fields after a cancel finds no company
    // data. The typed CNPJ stays.
    limpaResultados();
    edtuf->clear();
    reject();
}
