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

Tfrmconfignf::Tfrmconfignf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmconfignf"));
    setWindowTitle(QString::fromUtf8("Configurações avançadas para a transmissão das notas fiscais"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QString::fromUtf8("CONFIGURAÇÕES AVANÇADAS DE TRANSMISSÃO"), this);
    titulo->setObjectName(QStringLiteral("lbtitulo"));
    QFont f = titulo->font();
    f.setPointSize(14);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setStyleSheet(QStringLiteral("color: navy;"));
    v->addWidget(titulo);

    btsalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalvar->setObjectName(QStringLiteral("btsalvar"));
    btvolta = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    btdefault = new QPushButton(QStringLiteral("Definir Default"), this);
    btdefault->setObjectName(QStringLiteral("btdefault"));

    auto* g = new QGridLayout;
    v->addLayout(g);
    EditKeys::Options teclas;
    teclas.arrows = true;
    int row = 0;
    auto edit = [&](const char* nome, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(e, row++, 1);
        EditKeys::install(e, btvolta, teclas);
        return e;
    };
    auto lista = [&](const char* nome, const QString& caption, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(c, row++, 1);
        EditKeys::install(c, btvolta, teclas);
        return c;
    };
    edtaguardaconsultaret = edit("edtaguardaconsultaret", QStringLiteral("AguardarConsultaRet"));
    cbajustaaguardaconsultaret = new QCheckBox(QStringLiteral("AjustaAguardaConsultaRet"), this);
    cbajustaaguardaconsultaret->setObjectName(QStringLiteral("cbajustaaguardaconsultaret"));
    EditKeys::install(cbajustaaguardaconsultaret, btvolta, teclas);
    g->addWidget(cbajustaaguardaconsultaret, row++, 1);
    edtintervalotentativas = edit("edtintervalotentativas", QStringLiteral("IntervaloTentativas"));
    edttentativas = edit("edttentativas", QStringLiteral("Tentativas"));
    edttimeout = edit("edttimeout", QStringLiteral("TimeOut"));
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
    auto* libs = new QLabel(QString::fromUtf8("Neste sistema as escolhas de bibliotecas ficam guardadas, mas a "
                                              "transmissão usa sempre OpenSSL, libcurl e libxml2."),
                            this);
    libs->setObjectName(QStringLiteral("lbbibliotecas"));
    libs->setWordWrap(true);
    g->addWidget(libs, row++, 0, 1, 2);
    edtqtde = edit("edtqtde", QString::fromUtf8("Número de retentativas"));
    cbtls = lista("cbtls", QStringLiteral("Protocolo TLS"), ItensProtocoloTLS());
    auto* tls = new QLabel(QString::fromUtf8("Protocolos anteriores ao TLS 1.2 podem ser escolhidos, mas a transmissão "
                                             "nunca usa menos que TLS 1.2."),
                           this);
    tls->setObjectName(QStringLiteral("lbtls"));
    tls->setWordWrap(true);
    g->addWidget(tls, row++, 0, 1, 2);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btdefault);
    botoes->addStretch(1);
    botoes->addWidget(btsalvar);
    botoes->addWidget(btvolta);
    v->addLayout(botoes);

    connect(btsalvar, &QPushButton::clicked, this, [this] {
        if (Salvar())
            accept();
    });
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    connect(btdefault, &QPushButton::clicked, this, [this] { DefinirDefault(); });

    using S = SettingsStore;
    using K = BindKind;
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
    Carregar();
}

void Tfrmconfignf::Abrir()
{
    Tfrmconfignf dialogo(ModalDialogs::mainWindow());
    ModalDialogs::exec(dialogo, {dialogo.windowTitle()});
}

void Tfrmconfignf::Carregar()
{
    conf_ = LerConfNf();
    binder_.load();
}

bool Tfrmconfignf::Salvar()
{
    return ExecutarGravacao([this] { binder_.save(); });
}

void Tfrmconfignf::DefinirDefault()
{
    if (!MostraAlerta(QString::fromUtf8("Carregar o padrão de transmissão da NFe ?!"), 1))
        return;
    const int tls = cbtls->currentIndex();
    if (!ExecutarGravacao([] { GravarConfNf(ConfNf()); }))
        return;
    Carregar();
    cbtls->setCurrentIndex(tls);
}
