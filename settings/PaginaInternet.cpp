/*
 * Builds the settings tab for the SMTP account, the Payer login and the FTP server of the remote
 * approval. The constructor makes the fields and then ties each one to a column through the
 * binder. Carregar and Salvar just run that binding in one direction or the other. Two stores sit
 * behind it: Confignf holds the mail and Payer values, Path holds the CA file and the FTP ones.
 */
#include "settings/PaginaInternet.h"

#include "core/ui/FileDialogs.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PaginaInternet::PaginaInternet(Tfrmconfigdados& form) : SettingsPage(form, S("tsinternet"))
{
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    auto* email = new QGroupBox(S("Configuração do email"), this);
    auto* eg = new QGridLayout(email);
    // The lengths are the columns'.
    edtSmtpHost = campo(eg, "edtSmtpHost", S("Servidor SMTP"), 0, 0, 3, 40);
    edtSmtpPort = campo(eg, "edtSmtpPort", S("Porta"), 0, 3, 1, 10);
    edtSmtpUser = campo(eg, "edtSmtpUser", S("Email ( De )"), 2, 0, 3, 40);
    edtSmtpPass = campo(eg, "edtSmtpPass", S("Senha do email"), 2, 3, 1, 100);
    cbEmailSSL = new QCheckBox(S("Exige conexão segura (SSL)"), email);
    cbEmailSSL->setObjectName(S("cbEmailSSL"));
    cbtls = new QCheckBox(S("Auto TLS"), email);
    cbtls->setObjectName(S("cbtls"));
    // Both boxes are made by hand rather than through campo, so their key handling is attached
    // here.
    for (QCheckBox* c : {cbEmailSSL, cbtls})
        teclas(c);
    eg->addWidget(cbEmailSSL, 4, 0, 1, 2);
    eg->addWidget(cbtls, 4, 2, 1, 2);
    edtsmtpca = campo(eg, "edtsmtpca", S("Certificados de autoridade (PEM) aceitos para o servidor"), 5, 0, 3, 200);
    btsmtpca = reticencias(email, "btsmtpca");
    // The CA field was given row 5 and columns 0 to 2; the button goes one row lower in column 3,
    // level with the input and not its caption.
    eg->addWidget(btsmtpca, 6, 3, Qt::AlignLeft);
    v->addWidget(email);

    auto* payer = new QGroupBox(S("Configuração da conta Payer"), this);
    auto* pg = new QGridLayout(payer);
    edtpayerlogin = campo(pg, "edtpayerlogin", S("Login"), 0, 0, 1, 60);
    edtpayersenha = campo(pg, "edtpayersenha", S("Senha"), 0, 1, 1, 30);
    v->addWidget(payer);

    auto* aprovacao = new QGroupBox(S("Aprovação remota (FTP)"), this);
    auto* ag = new QGridLayout(aprovacao);
    edtaprovacaohost = campo(ag, "edtaprovacaohost", S("Servidor FTP"), 0, 0, 2, 100);
    edtaprovacaoporta = campo(ag, "edtaprovacaoporta", S("Porta"), 0, 2, 1, 5);
    // The port is bound as an Integer further down, so letters are kept out while typing.
    soDigitos(edtaprovacaoporta);
    edtaprovacaousuario = campo(ag, "edtaprovacaousuario", S("Usuário"), 2, 0, 1, 60);
    edtaprovacaosenha = campo(ag, "edtaprovacaosenha", S("Senha"), 2, 1, 1, 60);
    v->addWidget(aprovacao);
    v->addStretch(1);
    v->addWidget(barra);

    connect(btsmtpca, &QPushButton::clicked, this, [this] {
        // An empty result means no file was picked, and the path already in the field stays.
        const QString a = AbreArquivo();
        if (!a.isEmpty())
            edtsmtpca->setText(a);
    });

    using St = SettingsStore;
    using K = BindKind;
    // A field without a bind here would show on the tab but be neither loaded nor saved.
    SettingsBinder& b = binder();
    b.bind(edtSmtpHost, St::Confignf, S("smtp_host"), K::Text);
    // The SMTP port is stored as text, unlike the FTP port, which is an Integer and carries a
    // caption.
    b.bind(edtSmtpPort, St::Confignf, S("smtp_porta"), K::Text);
    b.bind(edtSmtpUser, St::Confignf, S("smtp_user"), K::Text);
    b.bind(edtSmtpPass, St::Confignf, S("smtp_senha"), K::Secret);
    b.bind(cbEmailSSL, St::Confignf, S("smtp_ssl"), K::Boolean);
    b.bind(cbtls, St::Confignf, S("smtp_tls"), K::Boolean);
    b.bind(edtpayerlogin, St::Confignf, S("PAYER_login"), K::Text);
    b.bind(edtpayersenha, St::Confignf, S("PAYER_Senha"), K::Secret);
    b.bind(edtsmtpca, St::Path, S("SMTP_Arquivo_CA"), K::Text);
    b.bind(edtaprovacaohost, St::Path, S("APROVACAO_FTP_Host"), K::Text);
    b.bind(edtaprovacaoporta, St::Path, S("APROVACAO_FTP_Porta"), K::Integer, S("Porta"));
    b.bind(edtaprovacaousuario, St::Path, S("APROVACAO_FTP_Usuario"), K::Text);
    b.bind(edtaprovacaosenha, St::Path, S("APROVACAO_FTP_Senha"), K::Secret);
}

void PaginaInternet::Carregar()
{
    binder().load();
    edtSmtpHost->selectAll();
    edtSmtpHost->setFocus();
}

bool PaginaInternet::Salvar()
{
    // The save runs inside gravar, whose result is handed back to the caller.
    return gravar([this] { binder().save(); });
}
