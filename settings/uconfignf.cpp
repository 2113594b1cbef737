/*
 * Builds the dialog for the advanced transmission settings and ties its controls to the stored
 * values through a SettingsBinder. The constructor lays out the buttons and then the groups of
 * fields on one grid, binds the fields and loads them. Loading reads the record into conf_ and
 * lets the binder fill the controls; saving goes the other way through the same bindings. Nearly
 * all fields belong to the ConfNf record, but the TLS choice lives in the Path store, which is why
 * restoring the defaults treats it separately.
 */
#include "settings/uconfignf.h"

#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "settings/SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmconfignf::Tfrmconfignf(QWidget* parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmconfignf"));
    setWindowTitle(QString::fromUtf8("Configurações avançadas para a transmissão das notas fiscais"));
    headline(QString::fromUtf8("CONFIGURAÇÕES AVANÇADAS DE TRANSMISSÃO"), Headline::Text, 14);
    montaBotoes(); // first: the fields' ESC presses btvolta
    // The grid has to exist before the monta calls, which add rows to it; ligaCampos needs the
    // controls they create, and Carregar needs the bindings.
    grade_ = new QGridLayout;
    body()->addLayout(grade_);
    montaTentativas();
    montaBibliotecas();
    montaRetentativas();
    ligaCampos();
    Carregar();
}

void Tfrmconfignf::montaBotoes()
{
    btsalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalvar->setObjectName(QStringLiteral("btsalvar"));
    btvolta = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    btdefault = new QPushButton(QStringLiteral("Definir Default"), this);
    btdefault->setObjectName(QStringLiteral("btdefault"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btdefault);
    botoes->addStretch(1);
    botoes->addWidget(btsalvar);
    botoes->addWidget(btvolta);
    footer(botoes);
    // The dialog closes only when Salvar returns true. After a refusal it stays open with the
    // typed values still in place.
    connect(btsalvar, &QPushButton::clicked, this, [this] {
        if (Salvar())
            accept();
    });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    connect(btdefault, &QPushButton::clicked, this, [this] { DefinirDefault(); });
}

void Tfrmconfignf::teclas(QWidget* controle)
{
    EditKeys::Options opcoes;
    opcoes.arrows = true;
    EditKeys::install(controle, btvolta, opcoes);
}

// Caption and field share a row because linha_ advances only with the second addWidget. The first
// call puts the caption at row 0, column 0 and the field at row 0, column 1, and leaves linha_ at
// 1 for the check box that follows.
QLineEdit* Tfrmconfignf::edit(const char* nome, const QString& caption)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    grade_->addWidget(new QLabel(caption, this), linha_, 0);
    grade_->addWidget(e, linha_++, 1);
    teclas(e);
    return e;
}

QComboBox* Tfrmconfignf::lista(const char* nome, const QString& caption, const QStringList& itens)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    grade_->addWidget(new QLabel(caption, this), linha_, 0);
    grade_->addWidget(c, linha_++, 1);
    teclas(c);
    return c;
}

// Spans both columns and takes a row of its own. It gets no keys, since a label is not a stop in
// the field order.
void Tfrmconfignf::nota(const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, this);
    l->setObjectName(QLatin1String(nome));
    l->setWordWrap(true);
    grade_->addWidget(l, linha_++, 0, 1, 2);
}

void Tfrmconfignf::montaTentativas()
{
    edtaguardaconsultaret = edit("edtaguardaconsultaret", QStringLiteral("AguardarConsultaRet"));
    cbajustaaguardaconsultaret = new QCheckBox(QStringLiteral("AjustaAguardaConsultaRet"), this);
    cbajustaaguardaconsultaret->setObjectName(QStringLiteral("cbajustaaguardaconsultaret"));
    teclas(cbajustaaguardaconsultaret);
    grade_->addWidget(cbajustaaguardaconsultaret, linha_++, 1);
    edtintervalotentativas = edit("edtintervalotentativas", QStringLiteral("IntervaloTentativas"));
    edttentativas = edit("edttentativas", QStringLiteral("Tentativas"));
    edttimeout = edit("edttimeout", QStringLiteral("TimeOut"));
}

void Tfrmconfignf::montaBibliotecas()
{
    // The list is bound as an item position, as are the three below, so inserting or reordering
    // items would make a value already stored show a different choice. New items belong at the
    // end.
    cbSSLCryptLib = lista("cbSSLCryptLib", QStringLiteral("SSLCryptLib"),
                          {QStringLiteral("cryNone"), QStringLiteral("cryOpenSSL"), QStringLiteral("cryCapicom"),
                           QStringLiteral("cryWinCrypt")});
    cbSSLHttpLib = lista("cbSSLHttpLib", QStringLiteral("SSLHttpLib"),
                         {QStringLiteral("httpNone"), QStringLiteral("httpWinINet"), QStringLiteral("httpWinHttp"),
                          QStringLiteral("httpOpenSSL"), QStringLiteral("httpIndy")});
    cbSSLLib = lista("cbSSLLib", QStringLiteral("SSLLib"),
                     {QStringLiteral("libNone"), QStringLiteral("libOpenSSL"), QStringLiteral("libCapicom"),
                      QStringLiteral("libCapicomSoap"), QStringLiteral("libWinCrypt"), QStringLiteral("libCustom")});
    cbSSLXmlSignLib = lista("cbSSLXmlSignLib", QStringLiteral("SSLXmlSignLib"),
                            {QStringLiteral("xsNone"), QStringLiteral("xsXmlSec"), QStringLiteral("xsMsXml"),
                             QStringLiteral("xsMsXmlCapicom"), QStringLiteral("xsLibXml2")});
    nota("lbbibliotecas", QString::fromUtf8("Neste sistema as escolhas de bibliotecas ficam guardadas, mas a "
                                            "transmissão usa sempre OpenSSL, libcurl e libxml2."));
}

void Tfrmconfignf::montaRetentativas()
{
    edtqtde = edit("edtqtde", QString::fromUtf8("Número de retentativas"));
    cbtls = lista("cbtls", QStringLiteral("Protocolo TLS"), ItensProtocoloTLS());
    nota("lbtls", QString::fromUtf8("Protocolos anteriores ao TLS 1.2 podem ser escolhidos, mas a transmissão "
                                    "nunca usa menos que TLS 1.2."));
}

void Tfrmconfignf::ligaCampos()
{
    using S = SettingsStore;
    using K = BindKind;
    // The binder works on conf_ through this pointer, so Carregar must assign into the same object
    // rather than use another one. The bindings below rely on it for every ConfNf field.
    binder_.setConfNf(&conf_, ArquivoConfNf());
    binder_.bind(edtaguardaconsultaret, S::ConfNf, QStringLiteral("AguardarConsultaRet"), K::IntegerOrZero,
                 QStringLiteral("AguardarConsultaRet"));
    binder_.bind(cbajustaaguardaconsultaret, S::ConfNf, QStringLiteral("AjustaAguardaConsultaRet"), K::Boolean);
    binder_.bind(edtintervalotentativas, S::ConfNf, QStringLiteral("IntervaloTentativas"), K::IntegerOrZero,
                 QStringLiteral("IntervaloTentativas"));
    binder_.bind(edttentativas, S::ConfNf, QStringLiteral("Tentativas"), K::IntegerOrZero,
                 QStringLiteral("Tentativas"));
    binder_.bind(edttimeout, S::ConfNf, QStringLiteral("TimeOut"), K::IntegerOrZero, QStringLiteral("TimeOut"));
    binder_.bind(cbSSLCryptLib, S::ConfNf, QStringLiteral("SSLCryptLib"), K::ZeroTextIndex);
    binder_.bind(cbSSLHttpLib, S::ConfNf, QStringLiteral("SSLHttpLib"), K::ZeroTextIndex);
    binder_.bind(cbSSLLib, S::ConfNf, QStringLiteral("SSLLib"), K::ZeroTextIndex);
    binder_.bind(cbSSLXmlSignLib, S::ConfNf, QStringLiteral("SSLXmlSignLib"), K::ZeroTextIndex);
    binder_.bind(edtqtde, S::ConfNf, QStringLiteral("retentativas"), K::IntegerOrZero,
                 QString::fromUtf8("Número de retentativas"));
    // A stored -1 (never chosen) shows item 0.
    binder_.bind(cbtls, S::Path, QStringLiteral("NFCE_NFE_TLS_Protocolo"), K::ZeroTextIndex);
}

void Tfrmconfignf::Abrir()
{
    Tfrmconfignf dialogo(ModalDialogs::mainWindow());
    ModalDialogs::exec(dialogo, {dialogo.windowTitle()});
}

// The record is read again before the binder loads; in the opposite order the controls would show
// the previous contents of conf_. Unsaved edits in the fields are replaced.
void Tfrmconfignf::Carregar()
{
    conf_ = LerConfNf();
    binder_.load();
}

// ExecutarGravacao shows a refusal or failure itself and turns it into false, so the caller needs
// no message of its own.
bool Tfrmconfignf::Salvar()
{
    return ExecutarGravacao([this] { binder_.save(); });
}

// The defaults go to the file at once, so leaving with Cancel afterwards does not bring the old
// values back. Other edits not yet saved are lost in the reload.
void Tfrmconfignf::DefinirDefault()
{
    if (!MostraAlerta(QString::fromUtf8("Carregar o padrão de transmissão da NFe ?!"), 1))
        return;
    // Carregar resets the TLS list to its stored value, so the choice on screen is kept here and
    // put back afterwards. With item 0 stored and item 1 chosen but not saved, the reload shows 0
    // and the last line returns to 1, which still needs Salvar to be stored.
    const int tls = cbtls->currentIndex();
    // If the write fails, the message has been shown and the fields keep what the operator typed.
    if (!ExecutarGravacao([] { GravarConfNf(ConfNf()); }))
        return;
    Carregar();
    cbtls->setCurrentIndex(tls);
}
