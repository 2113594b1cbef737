/*
 * Fills, checks and stores the tab of the company that issues the fiscal documents and of the
 * certificate that signs them. The constructor builds the edits in two groups and only then
 * connects the buttons and binds each edit to its column, so one `binder()` serves both the load
 * and the save. A load, either certificate button and a save pass through the same check, whose
 * result goes to one label. Saving runs in a fixed order: check the certificate, write the bound
 * fields, then send the stored company data to the registry. The city search and the city picker
 * share the `tblcidades()` data set and take its current row as the answer.
 */
#include "settings/PaginaEmitente.h"

#include "core/CertificateChecks.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/MakerWebServices.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/kit/Style.h"
#include "fiscal/services/AutoriaNFe.h"
#include "payments/udmfiscal.h"
#include "core/ui/FileDialogs.h"
#include "platform/sound/Sound.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

PaginaEmitente::PaginaEmitente(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsemitente"))
{
    // The bar is made before the groups but enters the layout last, after the stretch, so it stays
    // at the bottom however tall the window is.
    QWidget* barra = botoes();
    auto* v = new QVBoxLayout(this);

    montaDados(v);
    montaCertificado(v);
    v->addStretch(1);
    v->addWidget(barra);

    // Both calls use the pointers that `montaDados` and `montaCertificado` assign. Those pointers
    // have no initial value, so connecting or binding earlier would read garbage.
    ligaBotoes();
    ligaCampos();
}

// The numbers after each label are row, column, column span and text length. Each caption and edit
// pair takes two rows, which is why the rows advance 0, 2, 4, 6, 8. `sem` holds the characters
// refused in this tab's texts.
void PaginaEmitente::montaDados(QVBoxLayout* v)
{
    auto* dados = new QGroupBox(QStringLiteral("Dados do emitente"), this);
    auto* g = new QGridLayout(dados);
    const QString& sem = kAspas;
    edtfantasia = campo(g, "edtfantasia", QStringLiteral("Nome fantasia"), 0, 0, 3, 60, sem);
    edtrazao = campo(g, "edtrazao", QString::fromUtf8("Razão social"), 0, 3, 3, 100, sem);
    edtcnpj = campo(g, "edtcnpj", QStringLiteral("CNPJ"), 2, 0, 2, 20, sem);
    edtie = campo(g, "edtie", QStringLiteral("Insc. Estadual"), 2, 2, 2, 20, sem);
    edtcnpj_contador = campo(g, "edtcnpj_contador", QStringLiteral("CNPJ / CPF da contabilidade"), 2, 4, 2, 20, sem);
    edtendereco = campo(g, "edtendereco", QString::fromUtf8("Endereço"), 4, 0, 3, 60, sem);
    edtnro = campo(g, "edtnro", QStringLiteral("Numero"), 4, 3, 1, 6, sem);
    soDigitos(edtnro);
    edtcomplemento = campo(g, "edtcomplemento", QStringLiteral("Complemento"), 4, 4, 2, 15, sem);
    maiusculas(edtcomplemento);
    edtbairro = campo(g, "edtbairro", QStringLiteral("Bairro"), 6, 0, 2, 30, sem);
    edtcidade = campo(g, "edtcidade", QStringLiteral("Cidade"), 6, 2, 2, 30, sem);
    aoEnter(edtcidade, [this] { BuscarCidade(); });
    btcidade = reticencias(dados, "btcidade");
    // The city pair starts at row 6 and fills columns 2 and 3, so its button goes beside the edit
    // in row 7, column 4, and UF begins at column 5. Widening one of them means moving the others.
    g->addWidget(btcidade, 7, 4);
    edtuf = campo(g, "edtuf", QStringLiteral("UF"), 6, 5, 1, 2, sem);
    maiusculas(edtuf);
    edtcep = campo(g, "edtcep", QStringLiteral("CEP"), 8, 0, 1, 9, sem);
    edtfone = campo(g, "edtfone", QStringLiteral("Telefone"), 8, 1, 2, 0, sem);
    edtemail = campo(g, "edtemail", QStringLiteral("Email"), 8, 3, 3, 0, sem);
    v->addWidget(dados);
}

void PaginaEmitente::montaCertificado(QVBoxLayout* v)
{
    const QString& sem = kAspas;
    auto* cert = new QGroupBox(QStringLiteral("Certificado digital para assinar a NFCe"), this);
    auto* c = new QGridLayout(cert);
    edtserie_certificado_nfe =
        campo(c, "edtserie_certificado_nfe",
              QString::fromUtf8("Número de série / Pasta do Certificado digital para assinar NFCe"), 0, 0, 4, 0, sem);
    edtserie_certificado_nfe->setToolTip(
        QString::fromUtf8("Número de série, arquivo .pfx (A1) ou token/cartão A3: pkcs11:token=...;object=... "
                          "(a senha do certificado é o PIN)"));
    btarquivocertificado = reticencias(cert, "btarquivocertificado");
    c->addWidget(btarquivocertificado, 1, 4);
    btcertificado = botao(cert, "btcertificado", QStringLiteral("Selecionar certificado para assinar NFCe"));
    btcertificado->setMinimumHeight(0);
    c->addWidget(btcertificado, 1, 5);
    // Hidden until `mostrarCertificado` has something to say. It wraps and spans five columns
    // because it may carry a whole error sentence.
    lbcertificado = new QLabel(cert);
    lbcertificado->setObjectName(QStringLiteral("lbcertificado"));
    lbcertificado->setWordWrap(true);
    lbcertificado->hide();
    c->addWidget(lbcertificado, 2, 1, 1, 5);
    edtsenha = campo(c, "edtsenha", QStringLiteral("Senha."), 2, 0, 1, 20, sem);
    auto* ajuda =
        new QLabel(QString::fromUtf8("A senha do certificado é necessário para certificado A1 em arquivo. Se o "
                                     "certificado for A1 instalado no navegador não é necessário especificar "
                                     "a senha."),
                   cert);
    ajuda->setWordWrap(true);
    c->addWidget(ajuda, 3, 1, 1, 5);
    edttoken = campo(c, "edttoken", QString::fromUtf8("CSC (Codigo de Segurança do Contribuinte)"), 4, 0, 3, 50, sem);
    edtidtoken = campo(c, "edtidtoken", QStringLiteral("ID CSC"), 4, 3, 1, 6, sem);
    auto* lbmod = new QLabel(QStringLiteral("Modalidade"), cert);
    cbmodalidade = new QComboBox(cert);
    cbmodalidade->setObjectName(QStringLiteral("cbmodalidade"));
    // The position of the items matters: index 0 is "Simples", and `Salvar` falls back to it when
    // nothing is selected.
    cbmodalidade->addItems({QStringLiteral("Simples"), QStringLiteral("Geral")});
    teclas(cbmodalidade);
    c->addWidget(lbmod, 4, 4);
    c->addWidget(cbmodalidade, 5, 4);
    auto* memo = new QPlainTextEdit(cert);
    memo->setObjectName(QStringLiteral("memocsc"));
    memo->setReadOnly(true);
    // Without focus the explanatory text is skipped when the operator moves through the fields
    // with the keyboard.
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(
        QString::fromUtf8("CSC - Código de Segurança do Contribuinte - Fornecido pela SEFAZ. Contacte sua "
                          "contabilidade ou acesse o site da SEFAZ para\nobte-lo. ID CSC é o "
                          "identificador de 6 dígitos para o CSC."));
    memo->setMaximumHeight(48);
    c->addWidget(memo, 6, 0, 1, 6);
    // Stays hidden unless `CarregarEmitente` finds stored secrets it could not read.
    lbaviso_segredo = new QLabel(cert);
    lbaviso_segredo->setObjectName(QStringLiteral("lbaviso_segredo"));
    ui::setTone(*lbaviso_segredo, ui::Tone::Alert);
    lbaviso_segredo->setWordWrap(true);
    lbaviso_segredo->hide();
    c->addWidget(lbaviso_segredo, 7, 0, 1, 6);
    btregistrar = new QPushButton(QStringLiteral("Registrar bibliotecas"), cert);
    btregistrar->setObjectName(QStringLiteral("btregistrar"));
    btregistrar->setEnabled(false);
    auto* nota = new QLabel(QString::fromUtf8("(Neste sistema os certificados são arquivos PKCS#12 da pasta de "
                                              "certificados; não há bibliotecas a registrar.)"),
                            cert);
    nota->setObjectName(QStringLiteral("lbregistrar"));
    c->addWidget(btregistrar, 8, 0, 1, 2);
    c->addWidget(nota, 8, 2, 1, 4);
    v->addWidget(cert);
}

void PaginaEmitente::ligaBotoes()
{
    connect(btcidade, &QPushButton::clicked, this, [this] { btcidadeClick(); });
    connect(btcertificado, &QPushButton::clicked, this, [this] { btcertificadoClick(); });
    connect(btarquivocertificado, &QPushButton::clicked, this, [this] { btarquivocertificadoClick(); });
}

// Ties each edit to a column of `sistema` or `confignf`; `CarregarEmitente` and `Salvar` then go
// through the binder without naming fields. An edit added to the tab but not bound here is neither
// loaded nor stored.
void PaginaEmitente::ligaCampos()
{
    using S = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(edtfantasia, S::Sistema, QStringLiteral("fantasia"), K::Text);
    b.bind(edtrazao, S::Sistema, QStringLiteral("razao"), K::Text);
    b.bind(edtcnpj, S::Sistema, QStringLiteral("cnpj"), K::Text);
    b.bind(edtie, S::Sistema, QStringLiteral("ie"), K::Text);
    b.bind(edtendereco, S::Sistema, QStringLiteral("endereco"), K::Text);
    b.bind(edtnro, S::Sistema, QStringLiteral("nro"), K::Text);
    // Bound as upper case to agree with the `maiusculas` call on the same edit; UF is handled the
    // same way.
    b.bind(edtcomplemento, S::Sistema, QStringLiteral("complemento"), K::UpperText);
    b.bind(edtbairro, S::Sistema, QStringLiteral("bairro"), K::Text);
    b.bind(edtcidade, S::Sistema, QStringLiteral("cidade"), K::Text);
    b.bind(edtuf, S::Sistema, QStringLiteral("uf"), K::UpperText);
    b.bind(edtcep, S::Sistema, QStringLiteral("cep"), K::Text);
    b.bind(edtfone, S::Sistema, QStringLiteral("telefone"), K::Text);
    b.bind(edtcnpj_contador, S::Sistema, QStringLiteral("autXML_CNPJCPF"), K::Text);
    b.bind(edtemail, S::Sistema, QStringLiteral("email"), K::Text);
    b.bind(edtserie_certificado_nfe, S::Confignf, QStringLiteral("serie"), K::Text);
    // Bound as a secret, so a value that cannot be read is reported by `unreadableSecrets()`.
    // `ConferirCertificadoDigitado` looks for this very name, "senha", in that list, so the two
    // texts must change together.
    b.bind(edtsenha, S::Confignf, QStringLiteral("senha"), K::Secret);
    b.bind(edttoken, S::Confignf, QStringLiteral("nfce_token"), K::Secret);
    b.bind(edtidtoken, S::Confignf, QStringLiteral("nfce_id_token"), K::Text);
    b.bind(cbmodalidade, S::Confignf, QStringLiteral("modalidade"), K::ZeroTextIndex);
}

void PaginaEmitente::CarregarEmitente()
{
    binder().load();
    // Asked after the load, since it is the load that tries to read the secrets.
    const QStringList ilegiveis = binder().unreadableSecrets();
    lbaviso_segredo->setVisible(!ilegiveis.isEmpty());
    if (!ilegiveis.isEmpty())
        lbaviso_segredo->setText(
            QString::fromUtf8("A senha do certificado ou o CSC foram gravados com uma chave da loja que esta estação "
                              "não tem (arquivo qvloja.key): aparecem vazios e ficam como estão, a menos que sejam "
                              "digitados de novo."));
    // Comes last because the check works on the text of the edits, which the load has just filled.
    mostrarCertificado(ConferirCertificadoDigitado());
}

// Judges what is in the edits now, not what is stored, so a certificate can be tried before it is
// saved. The early return needs both conditions: once the operator types a new password the edit
// is no longer empty and the check runs in full.
CertificadoConferido PaginaEmitente::ConferirCertificadoDigitado()
{
    // A password this workstation cannot read leaves the certificate unjudged.
    if (edtsenha->text().isEmpty() && binder().unreadableSecrets().contains(QStringLiteral("senha")))
        return {};
    CertificateStoreAccess loja;
    loja.senha = edtsenha->text();
    // The fiscal module may not exist when the settings are open, so `dmfiscal()` is touched only
    // after `HasDmfiscal()` confirms it; otherwise the roots are requested with an empty string.
    const qvfiscal::TRaizesICPBrasil raizes =
        HasDmfiscal() ? qvfiscal::RaizesICPBrasil(dmfiscal().nfce()) : qvfiscal::RaizesICPBrasil(std::string());
    return ConferirCertificado(edtserie_certificado_nfe->text(), loja.senha, raizes, loja);
}

// Picks one message, the most serious first: the reason it could not be read, then the ICP-Brasil
// warning, then holder and validity. When none applies the text stays empty and the label is
// hidden, which also clears the message of an earlier certificate.
void PaginaEmitente::mostrarCertificado(const CertificadoConferido& c)
{
    QString texto;
    if (!c.lido())
        texto = c.erro;
    else if (c.foraDaIcpBrasil())
        texto = c.avisoIcpBrasil();
    else if (!c.titular.isEmpty())
        texto = QString::fromUtf8("Certificado de %1, válido até %2.")
                    .arg(c.titular, c.validade.toString(QStringLiteral("dd/MM/yyyy")));
    lbcertificado->setText(texto);
    // Navy needs both conditions, read and within ICP-Brasil. An unread certificate gets the alert
    // tone even when its error text is empty and the label does not show.
    ui::setTone(*lbcertificado, c.lido() && !c.foraDaIcpBrasil() ? ui::Tone::Navy : ui::Tone::Alert);
    lbcertificado->setVisible(!texto.isEmpty());
}

// Returns false, with the tab still open to correction, when the certificate is refused, the
// operator declines the warning or the write fails. The registry step cannot turn a completed save
// into a failure.
bool PaginaEmitente::Salvar()
{
    // A combo box with no selection has index -1; it is moved to 0 before the binder reads it.
    if (cbmodalidade->currentIndex() < 0)
        cbmodalidade->setCurrentIndex(0);
    // The certificate is what the notes are signed with: one that does not
    // open is refused; one out of ICP-Brasil is stored only when confirmed.
    const CertificadoConferido certificado = ConferirCertificadoDigitado();
    // The label is refreshed even when the save is about to be refused, so it agrees with the
    // message the operator gets.
    mostrarCertificado(certificado);
    if (!certificado.lido())
        return recusar(certificado.erro, edtserie_certificado_nfe);
    if (certificado.foraDaIcpBrasil()
        && !confirmar(certificado.avisoIcpBrasil() + QString::fromUtf8(" Gravar assim mesmo ?!"))) {
        edtserie_certificado_nfe->setFocus();
        return false;
    }
    if (!gravar([this] { binder().save(); }))
        return false;
    // Must follow the save, because `registrarParceiro` reads the company back from `sistema` and
    // would otherwise send the previous data. Its result is deliberately not tested: the fields
    // are already stored.
    gravar([this] { registrarParceiro(); });
    return true;
}

// Sends the stored company data to the registry and keeps the code it answers in `sistema.codigo`.
void PaginaEmitente::registrarParceiro()
{
    SistemaSettings sistema(dm().dbdados);
    TCadastro_cliente c;
    c.cnpj = sistema.get(SistemaField::cnpj);
    c.nome = sistema.get(SistemaField::razao);
    c.fantasia = sistema.get(SistemaField::fantasia);
    c.endereco = sistema.get(SistemaField::endereco);
    c.numero = sistema.get(SistemaField::nro);
    c.complemento = sistema.get(SistemaField::complemento);
    c.bairro = sistema.get(SistemaField::bairro);
    c.cidade = sistema.get(SistemaField::cidade);
    c.uf = sistema.get(SistemaField::uf);
    c.cep = sistema.get(SistemaField::cep);
    c.fone = sistema.get(SistemaField::telefone);
    c.ie = sistema.get(SistemaField::ie);
    const QString codigo = CadastraParceiro(c).trimmed();
    // The registry's failure answer and anything but a number keep the code
    // the company has.
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,9}$"));
    // "99999" is itself a well-formed number, so it needs its own test besides the pattern. The
    // limit of nine digits keeps `toInt` within range: 999999999 fits in a 32-bit integer, while
    // ten digits might not.
    if (codigo == QStringLiteral("99999") || !numero.match(codigo).hasMatch())
        return;
    // Opened only after the registry has answered, so no transaction is held during that call.
    Transaction tx(dm().dbdados);
    dm().dbdados.Exec(QStringLiteral("update sistema set codigo=?"), {codigo.toInt()});
    tx.commit();
}

// With text, the table is filtered by it: a single match is taken at once, several open the
// picker, none ends in the alert. With an empty field the picker opens directly. On failure the
// typed city and the UF stay untouched.
void PaginaEmitente::BuscarCidade()
{
    DataSet& cidades = tblcidades();
    const QString texto = edtcidade->text();
    if (!texto.trimmed().isEmpty()) {
        // RemoveAcentos leaves no quote in the filter.
        cidades.Close();
        cidades.SetIndexFieldNames(QStringLiteral("cidade"));
        // The trailing `*` asks for names that begin with the typed text, so a partial name is
        // enough.
        cidades.SetFilter(QStringLiteral("cidade='") + RemoveAcentos(texto).trimmed() + QStringLiteral("*'"));
        cidades.SetFiltered(true);
        cidades.Open();
        if (cidades.RecordCount() > 1)
            SettingsPickers::pickCity(cidades, QStringLiteral("cidade='") + RemoveAcentos(texto).trimmed()
                                                   + QStringLiteral("'"));
    } else {
        SettingsPickers::pickCity(cidades, QStringLiteral("cidade=''"));
    }
    // The picker returns nothing here; the choice is read from the row the data set stands on. The
    // tests for closed, empty and past the end come first because there would be no row to read.
    const QString cidade = cidades.Active() && !cidades.IsEmpty() && !cidades.Eof()
                               ? cidades.FieldByName(QStringLiteral("cidade")).AsString()
                               : QString();
    if (!cidade.isEmpty()) {
        edtcidade->setText(cidade);
        edtuf->setText(cidades.FieldByName(QStringLiteral("uf")).AsString());
        // Moves on to UF, just filled from the same row, so the operator can confirm the state
        // when cities share a name.
        edtuf->setFocus();
        return;
    }
    currentSound().beep();
    MostraAlerta(QString::fromUtf8("A cidade informada é inválida !"), 0);
}

// Keeps whatever filter the data set has, including one left by `BuscarCidade`. Unlike that search
// it stays silent when there is no row to take.
void PaginaEmitente::btcidadeClick()
{
    DataSet& cidades = tblcidades();
    if (!cidades.Active())
        cidades.Open();
    SettingsPickers::pickCity(cidades, cidades.Filter());
    if (cidades.Active() && !cidades.IsEmpty() && !cidades.Eof()) {
        const QString cidade = cidades.FieldByName(QStringLiteral("cidade")).AsString();
        if (!cidade.isEmpty()) {
            edtcidade->setText(cidade);
            edtuf->setText(cidades.FieldByName(QStringLiteral("uf")).AsString());
        }
    }
}

void PaginaEmitente::btcertificadoClick()
{
    CertificateStoreAccess loja;
    loja.senha = edtsenha->text();
    QString serie;
    // A failed selection and an empty answer both leave before `setText`, so the certificate
    // already in the field survives.
    if (!gravar([&] { serie = SelecionaCertificado(loja); }) || serie.isEmpty())
        return;
    edtserie_certificado_nfe->setText(serie);
    mostrarCertificado(ConferirCertificadoDigitado());
}

// Puts the chosen file's path in the same field that holds a serial number. The check runs at once
// with the password already in the tab.
void PaginaEmitente::btarquivocertificadoClick()
{
    const QString arquivo = AbreArquivo();
    if (arquivo.isEmpty())
        return;
    edtserie_certificado_nfe->setText(arquivo);
    mostrarCertificado(ConferirCertificadoDigitado());
    // A certificate in a file needs its own password, so that is the next thing to type; `Salvar`
    // checks again with it.
    edtsenha->setFocus();
}
