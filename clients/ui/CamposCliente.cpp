/*
 * Supplies the client forms with shared pieces: edit fields that enforce a letter case, address
 * lookup and map, notices with a beep, and the save sequence. A form's save button runs the
 * callback given to LigaSalvarCancelar; SalvaDetalhe fits there, since it reports errors itself
 * and answers whether the form may close.
 */
#include "clients/ui/CamposCliente.h"

#include "clients/ClientRecord.h"
#include "clients/ClientTables.h"
#include "core/MakerWebServices.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "platform/desktop/Desktop.h"
#include "platform/sound/Sound.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QValidator>

namespace {

// Turns what is typed to the field's case; a digits-only field takes nothing else.
class ValidadorCaixa : public QValidator {
public:
    ValidadorCaixa(Caixa caixa, QObject* parent) : QValidator(parent), caixa_(caixa) {}
    State validate(QString& texto, int&) const override
    {
        // The text is changed in place, and QLineEdit takes over the changed text, so letters are
        // converted rather than refused.
        switch (caixa_) {
        case Caixa::Maiusculas: texto = texto.toUpper(); break;
        case Caixa::Minusculas: texto = texto.toLower(); break;
        // Returning Invalid makes the field reject the edit. Empty text passes, and isDigit
        // accepts decimal digits of other scripts besides 0 to 9.
        case Caixa::Digitos:
            for (QChar c : texto)
                if (!c.isDigit())
                    return Invalid;
            break;
        case Caixa::Livre: break;
        }
        return Acceptable;
    }

private:
    Caixa caixa_;
};

} // namespace

QLineEdit* CampoCliente(QWidget* parent, const char* nome, int limite, Caixa caixa)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    if (limite > 0)
        e->setMaxLength(limite);
    // The edit owns its validator, so both are destroyed together.
    if (caixa != Caixa::Livre)
        e->setValidator(new ValidadorCaixa(caixa, e));
    return e;
}

GradeColunas* ColunasEnderecos(QObject* parent)
{
    return new GradeColunas(&tblcli2(),
                            {{"endereco", "Endereco"},
                             {"numero", "Número"},
                             {"complemento", "Complemento"},
                             {"bairro", "Bairro"},
                             {"cep", "CEP"},
                             {"cidade", "Cidade"},
                             {"taxa", "Entrega R$"}},
                            parent);
}

void MostraNoMapa(const QStringList& partes, const QString& uf, const QString& vazio)
{
    const QString texto = TextoDoMapa(partes, uf);
    if (texto.isEmpty()) {
        AvisoCliente(vazio);
        return;
    }
    // The address arrives percent-encoded; fromEncoded keeps the escapes from being encoded a
    // second time.
    currentDesktop().openUrl(QUrl::fromEncoded(EnderecoDoMapa(texto).toLatin1()));
}

void AvisoCliente(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool PerguntaCliente(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

void ConsultaCEPNosCampos(const CamposEndereco& c)
{
    if (c.cep->text().isEmpty() || !CEPValido(c.cep->text()))
        return;
    TEndereco e;
    ConsultaCEP(c.cep->text(), c.uf->text(), e);
    // Without a result the form keeps what was typed.
    if (!e.definido)
        return;
    c.cep->setText(e.cep);
    c.endereco->setText(e.logradouro);
    c.numero->setText(e.numero);
    c.complemento->setText(e.complemento);
    c.bairro->setText(e.bairro);
    c.cidade->setText(e.cidade);
    c.uf->setText(e.uf);
}

void LigaSalvarCancelar(QDialog& form, QPushButton* salvar, QPushButton* cancelar, std::function<bool()> salva)
{
    // With the form as context, the connection ends when the form is destroyed, so the captured
    // reference does not outlive it. A false answer leaves the form open for correction.
    QObject::connect(salvar, &QPushButton::clicked, &form, [&form, salva = std::move(salva)] {
        if (salva())
            form.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &form, &QDialog::reject);
    ModalDialogs::centreOnMainWindow(form);
}

bool SalvaDetalhe(DataSet& detalhe, QWidget* campo, const std::function<int(int codigoCliente)>& salva)
{
    int indice = 0;
    try {
        // Needs tblcli positioned on the client being edited. The callback signals a refusal by
        // throwing a std::exception.
        indice = salva(tblcli().FieldByName(QStringLiteral("codigo")).AsInteger());
    } catch (const std::exception& e) {
        AvisoCliente(QString::fromUtf8(e.what()));
        campo->setFocus();
        return false;
    }
    // Reloading comes before Locate so that a row just inserted can be found. Errors from here on
    // are outside the try and reach the caller.
    detalhe.Active() ? detalhe.Refresh() : detalhe.Open();
    detalhe.Locate(QStringLiteral("indice"), indice);
    return true;
}
