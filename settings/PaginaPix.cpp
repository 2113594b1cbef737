/*
 * Edits the PIX settings as a general sub-tab followed by one sub-tab for each payment provider,
 * the latter generated from the table in provedores(). Each sub-tab has its own binder on the path
 * row: showing a sub-tab loads that one alone, and Salvar writes only the one on screen. A
 * provider's position in the table is also its stored number and, plus one, its sub-tab and its
 * place in the cbpspatual list, so these orders must agree. After a save the stored provider
 * number is read again and handed to the fiscal module, if that exists.
 */
#include "settings/PaginaPix.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/FileDialogs.h"
#include "payments/udmfiscal.h"
#include "platform/pix/PixProvider.h"
#include "settings/uconfigdados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Decides in montarProvedor which widget a field gets and how it is bound. TipoChave is handled
// ahead of the switch because it is a list and not a line edit; a kind without a case of its own
// is bound as plain text.
enum class Tipo {
    Texto, // as typed
    Segredo, // masked, kept encrypted
    Arquivo, // a file name with its "..." picker
    Chave, // "Chave PIX": the key type follows it
    TipoChave, // "Tipo Chave": Pix_TipoChave
    Decimal, // a number typed with a comma
};

// One field of a provider's sub-tab: the widget's objectName, its label, the column of the path
// row and the kind. The caption may hold accents and is read as UTF-8; the name and the column are
// read as Latin-1, so they should stay plain ASCII.
struct Campo {
    const char* nome;
    const char* caption;
    const char* coluna;
    Tipo tipo;
};

// A provider's sub-tab: its fields in the order the save writes them.
struct Provedor {
    // Must begin with the five letters "tspix": montarProvedor cuts them off to name the address
    // fields.
    const char* nome; // objectName of the sub-tab
    const char* titulo;
    // The list follows the stored Pix_TipoChave after the key fills it
    // (otherwise it keeps the type detected from the key).
    bool tipoDoBanco;
    // Goes together with abaInerte: a text here creates both inner tabs, and an empty one puts the
    // fields straight on the sub-tab and leaves abaInerte unread.
    const char* abaInterna; // the inner tab holding the fields ("" for none)
    const char* abaInerte; // an inner tab without actions, shown disabled
    // The provider runs on the published PIX API: its addresses follow.
    const char* prefixoApi;
    // In each entry that has both, the Chave field stands before the TipoChave field, and they are
    // bound in this order. The type must come second, because filling the key changes the list and
    // would otherwise replace the stored type.
    std::vector<Campo> campos;
};

// clang-format off
const std::vector<Provedor>& provedores()
{
    // The position is the provider's number: entry 0 is sub-tab 1 and is stored as 0 in
    // pix_psp_atual. An entry inserted in the middle would shift the meaning of numbers already
    // stored, so a new one belongs at the end, here and in the cbpspatual list alike.
    static const std::vector<Provedor> p = {
        {"tspixshipay", "Shipay", false, "", "", "", {
            {"edtshipayclientid", "Client ID", "Pix_PSPShipay_ClienteID", Tipo::Texto},
            {"edtshipaysecretkey", "Secret Key", "pix_PSPShipay_SecretKey", Tipo::Segredo},
            {"edtshipayaccesskey", "Access Key", "pix_PSPShipay_AccessKey", Tipo::Segredo}}},
        {"tspixbb", "Banco Do Brasil", true, "", "", "Pix_PSPBB_", {
            {"edtbbchave", "Chave PIX", "Pix_PSPBB_Chave", Tipo::Chave},
            {"edtbbclientid", "Client ID", "pix_PSPBB_ClienteID", Tipo::Texto},
            {"edtbbclientsecret", "Client Secret", "pix_PSPBB_ClientSecret", Tipo::Segredo},
            {"edtbbdevkey", "Developer Application Key", "pix_PSPBB_DevKey", Tipo::Texto},
            {"cbbbtipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave},
            {"edtbbpfx", "Arquivo PFX", "pix_PSPBB_arq_PFX", Tipo::Arquivo},
            {"edtbbsenha", "Senha Certificado", "pix_PSPBB_Senha", Tipo::Segredo}}},
        {"tspixitau", "Itaú", false, "Chave e Client ID", "Chave  e Certificado", "Pix_PSPItau_", {
            {"edtitauchave", "Chave PIX", "Pix_PSPItau_chave", Tipo::Chave},
            {"edtitauclientid", "Client ID", "pix_PSPItau_ClientId", Tipo::Texto},
            {"edtitauclientsecret", "Client Secret", "pix_PSPItau_ClientSecret", Tipo::Segredo},
            {"cbitautipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave},
            {"edtitaucert", "Arquivo Certificado", "pix_PSPItau_arqCert", Tipo::Arquivo}}},
        {"tspixsantander", "Santander", true, "Credenciais", "Extrair Certificado", "Pix_PSPSantander_", {
            {"edtsantanderchave", "Chave PIX", "Pix_PSPSantander_chave", Tipo::Chave},
            {"edtsantanderconsumerkey", "Consumer Key", "pix_PSPSantander_ConsumerKey", Tipo::Texto},
            {"edtsantanderconsumersecret", "Consumer Secret", "pix_PSPSantander_ConsumerSecret", Tipo::Segredo},
            {"edtsantanderpfx", "Arquivo Certificado PFX", "pix_PSPSantander_arqPFX", Tipo::Arquivo},
            {"edtsantandersenha", "Senha Certificado", "pix_PSPSantander_senhaPFX", Tipo::Segredo},
            {"cbsantandertipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixsicredi", "Sicredi", false, "Credenciais", "Gerar Chave/CSR", "Pix_PSPSicredi_", {
            {"edtsicredichave", "Chave PIX", "Pix_PSPSicredi_chave", Tipo::Chave},
            {"edtsicrediclientid", "Client ID", "Pix_PSPSicredi_ClienteID", Tipo::Texto},
            {"edtsicrediclientsecret", "Client Secret", "Pix_PSPSicredi_ClientSecret", Tipo::Segredo},
            {"edtsicredichavepriv", "Arquivo Chave Privada", "Pix_PSPSicredi_arqchavePriv", Tipo::Arquivo},
            {"edtsicredicert", "Arquivo Certificado (GERADO PELO SICREDI)", "Pix_PSPSicredi_arqcert", Tipo::Arquivo},
            {"cbsicreditipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixsicoob", "Sicoob", false, "Credenciais", "Extrair Chave/Certificado", "Pix_PSPSicoob_", {
            {"edtsicoobchave", "Chave PIX", "Pix_PSPSicoob_chave", Tipo::Chave},
            {"edtsicoobclientid", "Client ID", "Pix_PSPSicoob_ClienteID", Tipo::Texto},
            {"edtsicoobchavepriv", "Arquivo Chave Privada", "Pix_PSPSicoob_arqchavePriv", Tipo::Arquivo},
            {"edtsicoobcert", "Arquivo Certificado", "Pix_PSPSicoob_arqcert", Tipo::Arquivo},
            {"cbsicoobtipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixpagseguro", "PagSeguro", true, "", "", "Pix_PSPPagSeguro_", {
            {"edtpagseguro_chave", "Chave PIX", "Pix_PSPPagSeguro_chave", Tipo::Chave},
            {"edtpagseguroclientid", "Client ID", "Pix_PSPPagSeguro_ClientID", Tipo::Texto},
            {"edtpagseguroclientsecret", "Client Secret", "Pix_PSPPagSeguro_ClientSecret", Tipo::Segredo},
            {"edtpagsegurochavepriv", "Arquivo Chave Privada", "Pix_PSPPagSeguro_arqchavePriv", Tipo::Arquivo},
            {"edtpagsegurocert", "Arquivo Certificado PEM", "Pix_PSPPagSeguro_arqcert", Tipo::Arquivo},
            {"cbpagsegurotipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixgerencianet", "GerenciaNet", true, "", "", "Pix_PSPGerencia_", {
            {"edtgerenciachave", "Chave PIX", "Pix_PSPGerencia_chave", Tipo::Chave},
            {"edtgerenciaclientid", "Client ID", "Pix_PSPGerencia_ClientID", Tipo::Texto},
            {"edtgerenciaclientsecret", "Client Secret", "Pix_PSPGerencia_ClientSecret", Tipo::Segredo},
            {"edtgerenciapfx", "Arquivo Certificado (P12 / PFX)", "Pix_PSPGerencia_arqPFX", Tipo::Arquivo},
            {"cbgerenciatipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixbradesco", "Bradesco", true, "", "", "Pix_PSPBradesco_", {
            {"edtbradescochave", "Chave PIX", "Pix_PSPBradesco_chave", Tipo::Chave},
            {"edtbradescoclientid", "Client Key", "Pix_PSPBradesco_ClientID", Tipo::Texto},
            {"edtbradescoclientsecret", "Client Secret", "Pix_PSPBradesco_ClientSecret", Tipo::Segredo},
            {"edtbradescopfx", "Arquivo PFX", "Pix_PSPBradesco_arqPFX", Tipo::Arquivo},
            {"edtbradescosenha", "Senha Certificado", "Pix_PSPBradesco_senhaPFX", Tipo::Segredo},
            {"cbbradescotipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixpixpdv", "PIX PDV", false, "", "", "", {
            {"edtpixpdvcnpj", "CNPJ", "Pix_PSPPixPdv_cnpj", Tipo::Texto},
            {"edtpixpdvtoken", "Token", "Pix_PSPPixPdv_Token", Tipo::Segredo},
            {"edtpixpdvsecretkey", "Secret Key", "Pix_PSPPixPdv_SecretKey", Tipo::Segredo}}},
        {"tspixinter", "Inter", true, "", "", "Pix_PSPInter_", {
            {"edtinterchave", "Chave PIX", "Pix_PSPInter_chave", Tipo::Chave},
            {"edtinterclientid", "Client ID", "Pix_PSPInter_ClientId", Tipo::Texto},
            {"edtinterclientsecret", "Client Secret", "Pix_PSPInter_ClientSecret", Tipo::Segredo},
            {"edtinterchavepriv", "Arquivo Chave Privada", "Pix_PSPInter_ChavePriv", Tipo::Arquivo},
            {"edtintercert", "Arquivo Certificado PEM", "Pix_PSPInter_Cert", Tipo::Arquivo},
            {"cbintertipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixailos", "Ailos", true, "", "", "Pix_PSPAilos_", {
            {"edtailoschave", "Chave PIX", "Pix_PSPAilos_chave", Tipo::Chave},
            {"edtailosclientid", "Client ID", "Pix_PSPAilos_ClientId", Tipo::Texto},
            {"edtailosclientsecret", "Client Secret", "Pix_PSPAilos_ClientSecret", Tipo::Segredo},
            {"edtailoschavepriv", "Arquivo Chave Privada", "Pix_PSPAilos_ChavePriv", Tipo::Arquivo},
            {"edtailoscert", "Arquivo Certificado crt", "Pix_PSPAilos_Cert", Tipo::Arquivo},
            {"edtailoscertroot", "Arquivo Certificado Root", "Pix_PSPAilos_CertRoot", Tipo::Arquivo},
            {"cbailostipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixmatera", "Matera", false, "", "", "", {
            {"edtmaterachave", "Chave PIX", "Pix_PSPMatera_chave", Tipo::Texto},
            {"edtmateraclientid", "Client ID", "Pix_PSPMatera_ClientId", Tipo::Segredo},
            {"edtmateraclientsecret", "Client Secret", "Pix_PSPMatera_ClientSecret", Tipo::Segredo},
            {"edtmaterasecretkey", "Secret Key", "Pix_PSPMatera_SecretKey", Tipo::Segredo},
            {"edtmateraaccountid", "Account Id", "Pix_PSPMatera_AccountId", Tipo::Texto},
            {"edtmateramediatorfee", "Mediator Fee", "Pix_PSPMatera_MediatorFee", Tipo::Decimal},
            {"edtmaterachavepriv", "Arquivo Chave Privada", "Pix_PSPMatera_arqChavePriv", Tipo::Arquivo},
            {"edtmateracert", "Arquivo Certificado", "Pix_PSPMatera_arqCert", Tipo::Arquivo}}},
        {"tspixcielo", "Cielo", true, "", "", "Pix_PSPCielo_", {
            {"edtcielochave", "Chave PIX", "Pix_PSPCielo_chave", Tipo::Chave},
            {"edtcieloclientid", "Client ID", "Pix_PSPCielo_ClientId", Tipo::Texto},
            {"edtcieloclientsecret", "Client Secret", "Pix_PSPCielo_ClientSecret", Tipo::Segredo},
            {"cbcielotipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave},
            {"edtcielochavepriv", "Arquivo Chave Privada (.key)", "Pix_PSPCielo_ArqChavePriv", Tipo::Arquivo},
            {"edtcielocert", "Arquivo Certificado PEM", "Pix_PSPCielo_ArqCert", Tipo::Arquivo}}},
        {"tspixmercadopago", "Mercado Pago", true, "", "", "", {
            {"edtmpchave", "Chave PIX", "Pix_PSPMp_chave", Tipo::Chave},
            {"edtmptoken", "Access Token", "Pix_PSPMp_Token", Tipo::Segredo},
            {"cbmptipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
        {"tspixgate2all", "Gate2All", false, "", "", "", {
            {"edtgateapi", "AuthenticationApi", "Pix_PSPGate_Api", Tipo::Texto},
            {"edtgatekey", "AuthenticationKey", "Pix_PSPGate_Key", Tipo::Segredo}}},
        {"tspixbanrisul", "Banrisul", true, "", "", "Pix_PSPBanri_", {
            {"edtbanrichave", "Chave PIX", "Pix_PSPBanri_Chave", Tipo::Chave},
            {"edtbanriclientid", "Client ID", "Pix_PSPBanri_ClientID", Tipo::Texto},
            {"edtbanriclientsecret", "Client Secret", "Pix_PSPBanri_ClientSecret", Tipo::Segredo},
            {"edtbanripfx", "Arquivo PFX", "Pix_PSPBanri_ArqPFX", Tipo::Arquivo},
            {"edtbanrisenha", "Senha Certificado", "Pix_PSPBanri_SenhaPFX", Tipo::Segredo},
            {"cbbanritipochave", "Tipo Chave", "Pix_TipoChave", Tipo::TipoChave}}},
    };
    return p;
}
// clang-format on

// A whole number (0 to 999999) of `path`; `padrao` shows instead of a
// stored value not above 0 (0: the stored value as it is).
void ligarNumero(SettingsBinder& b, QSpinBox* s, const char* coluna, int padrao)
{
    b.bindCustom(
        s, SettingsStore::Path, QString::fromLatin1(coluna),
        [padrao](QWidget* w, const QVariant&, const QString& t) {
            // Empty or non-numeric text becomes 0, so it is treated like a stored zero.
            const int v = t.trimmed().toInt();
            // With padrao 3600, a stored "", "0" or "-5" shows 3600 and "120" shows 120. The save
            // writes what the box shows, so a default that was only displayed becomes the stored
            // value.
            static_cast<QSpinBox*>(w)->setValue(padrao > 0 && v <= 0 ? padrao : v);
        },
        [](QWidget* w) { return QVariant(static_cast<QSpinBox*>(w)->value()); });
}

} // namespace

PaginaPix::PaginaPix(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tspix"))
{
    QWidget* barra = botoes(QString::fromUtf8("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    pgconfigspix = new QTabWidget(this);
    pgconfigspix->setObjectName(QStringLiteral("pgconfigspix"));
    v->addWidget(pgconfigspix, 1);
    v->addWidget(barra);

    // Sized once, before any sub-tab is built: the builders take references to its elements, and a
    // later resize could move them.
    abas_.resize(1 + provedores().size());
    montarGeral(abas_[0]);
    for (std::size_t i = 0; i < provedores().size(); ++i)
        montarProvedor(abas_[i + 1], static_cast<int>(i));
    // Entry i of the table goes to sub-tab i + 1, as sub-tab 0 is the general one.
    pgconfigspix->setCurrentIndex(0);
    // Connected only after all the sub-tabs are added, because a tab widget already reports a
    // change of the current tab when it receives its first one. Connected earlier, it would start
    // a load while the sub-tabs are still being built.
    connect(pgconfigspix, &QTabWidget::currentChanged, this, [this](int i) { MostrarSubAba(i); });
}

// Adds a caption on `linha` and a number box on the row below. The grid must already be set on its
// page, since the page found through parentWidget becomes the parent of both widgets.
QSpinBox* PaginaPix::numero(QGridLayout* g, const char* nome, const QString& caption, int linha, int coluna, int passo)
{
    QWidget* pai = g->parentWidget();
    g->addWidget(new QLabel(caption, pai), linha, coluna);
    auto* s = new QSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    // The box also clamps what the binding puts into it: a stored -1 in a field without a default
    // shows as 0.
    s->setRange(0, 999999);
    s->setSingleStep(passo);
    teclas(s);
    g->addWidget(s, linha + 1, coluna);
    return s;
}

// Builds sub-tab 0: the provider in use, the receiver, the charge, the proxy and how the QR code
// is presented. Each field is bound to this sub-tab's own binder, so these values are written only
// when a save happens while this sub-tab is the current one.
void PaginaPix::montarGeral(SubAba& aba)
{
    aba.pagina = new QWidget;
    aba.pagina->setObjectName(QStringLiteral("tspixgeral"));
    pgconfigspix->addTab(aba.pagina, QStringLiteral("Geral"));
    auto* g = new QGridLayout(aba.pagina);
    SettingsBinder& b = aba.binder;

    g->addWidget(new QLabel(QStringLiteral("PSP Atual"), aba.pagina), 0, 0);
    cbpspatual = new QComboBox(aba.pagina);
    cbpspatual->setObjectName(QStringLiteral("cbpspatual"));
    // After "Nenhum", the items follow the order of provedores(), so an item's position equals the
    // number of its sub-tab. The two lists must be changed together.
    cbpspatual->addItems({QStringLiteral("Nenhum"), QStringLiteral("Shipay"), QStringLiteral("Banco do Brasil"),
                          QString::fromUtf8("Itaú"), QStringLiteral("Santander"), QStringLiteral("Sicredi"),
                          QStringLiteral("Sicoob"), QStringLiteral("PagSeguro"), QStringLiteral("Gerencia Net"),
                          QStringLiteral("Bradesco"), QStringLiteral("PIX PDV"), QStringLiteral("Inter"),
                          QStringLiteral("Ailos"), QStringLiteral("Matera"), QStringLiteral("Cielo"),
                          QStringLiteral("Mercado Pago"), QStringLiteral("Gate2All"), QStringLiteral("Banrisul")});
    teclas(cbpspatual);
    g->addWidget(cbpspatual, 1, 0, 1, 2);
    // Stored as the list position minus one (-1: none; an empty row: none).
    b.bindCustom(
        cbpspatual, SettingsStore::Path, QStringLiteral("pix_psp_atual"),
        [](QWidget* w, const QVariant&, const QString& t) {
            // An empty column and "-1" both show item 0, "0" shows item 1 and "16" shows item 17.
            // The save goes the other way: item 17 is written as 16, and a box without any choice
            // counts as item 0 and is written as -1.
            static_cast<QComboBox*>(w)->setCurrentIndex(t.trimmed().isEmpty() ? 0 : t.trimmed().toInt() + 1);
        },
        [](QWidget* w) { return QVariant(std::max(0, static_cast<QComboBox*>(w)->currentIndex()) - 1); });

    sedtimeout = numero(g, "sedpixtimeout", QStringLiteral("Timeout"), 0, 2, 10);
    // A timeout that is missing or not above zero is displayed as 3600, and the next save of this
    // sub-tab stores it.
    ligarNumero(b, sedtimeout, "pix_TimeOut", 3600);

    g->addWidget(new QLabel(QString::fromUtf8("<b>Recebedor</b>"), aba.pagina), 2, 0, 1, 4);
    edtnomerecebedor = campo(g, "edtpixnome", QStringLiteral("Nome"), 3, 0, 2, 100);
    edtcep = campo(g, "edtpixcep", QStringLiteral("CEP"), 3, 2, 1, 9);
    edtcidade = campo(g, "edtpixcidade", QStringLiteral("Cidade"), 5, 0, 2, 30);
    edtuf = campo(g, "edtpixuf", QStringLiteral("UF"), 5, 2, 1, 2);
    maiusculas(edtuf);
    b.bind(edtnomerecebedor, SettingsStore::Path, QStringLiteral("pix_nomerecebedor"), BindKind::Text);
    b.bind(edtcep, SettingsStore::Path, QStringLiteral("pix_cep"), BindKind::Text);
    b.bind(edtcidade, SettingsStore::Path, QStringLiteral("pix_cidade"), BindKind::Text);
    b.bindCustom(
        edtuf, SettingsStore::Path, QStringLiteral("pix_uf"),
        [](QWidget* w, const QVariant&, const QString& t) {
            // An empty state shows as RS, which is then stored with the next save of this sub-tab.
            static_cast<QLineEdit*>(w)->setText(t.isEmpty() ? QStringLiteral("RS") : t);
        },
        [](QWidget* w) { return QVariant(static_cast<QLineEdit*>(w)->text()); });

    g->addWidget(new QLabel(QString::fromUtf8("<b>Cobrança</b>"), aba.pagina), 7, 0);
    sedexpiracao = numero(g, "sedpixexpiracao", QString::fromUtf8("Expiração"), 8, 0, 10);
    ligarNumero(b, sedexpiracao, "pix_timeout_cobranca", 3600);
    cbautenticacaomanual = new QCheckBox(QString::fromUtf8("Controlar Autenticação Manual"), aba.pagina);
    cbautenticacaomanual->setObjectName(QStringLiteral("cbpixautenticacaomanual"));
    teclas(cbautenticacaomanual);
    g->addWidget(cbautenticacaomanual, 9, 1, 1, 2);
    b.bind(cbautenticacaomanual, SettingsStore::Path, QStringLiteral("pix_autenticacaomanual"), BindKind::Boolean);

    g->addWidget(new QLabel(QStringLiteral("<b>Proxy</b>"), aba.pagina), 10, 0);
    edtproxyhost = campo(g, "edtpixproxyhost", QStringLiteral("Host"), 11, 0, 1, 60);
    sedproxyporta = numero(g, "sedpixproxyporta", QStringLiteral("Porta"), 11, 1, 1);
    edtproxyusuario = campo(g, "edtpixproxyusuario", QString::fromUtf8("Usuário"), 11, 2, 1, 20);
    edtproxysenha = campo(g, "edtpixproxysenha", QStringLiteral("Senha"), 11, 3, 1);
    b.bind(edtproxyhost, SettingsStore::Path, QStringLiteral("pix_proxy_host"), BindKind::Text);
    // With a default of 0 no value is substituted, so a port that was never set stays visible as
    // 0.
    ligarNumero(b, sedproxyporta, "pix_proxy_porta", 0);
    b.bind(edtproxyusuario, SettingsStore::Path, QStringLiteral("pix_proxy_usuario"), BindKind::Text);
    // Bound as Secret, unlike the host and the user name beside it, which are kept as plain text.
    b.bind(edtproxysenha, SettingsStore::Path, QStringLiteral("pix_proxy_senha"), BindKind::Secret);

    g->addWidget(new QLabel(QStringLiteral("QRCode"), aba.pagina), 13, 0);
    cbqrcode = new QComboBox(aba.pagina);
    cbqrcode->setObjectName(QStringLiteral("cbpixqrcode"));
    cbqrcode->addItems(
        {QStringLiteral("Exibir na tela"), QStringLiteral("Exibir no Pin Pad"), QStringLiteral("Imprimir")});
    teclas(cbqrcode);
    g->addWidget(cbqrcode, 14, 0);
    // The position is what gets stored (0 screen, 1 pin pad, 2 print), so the items must keep
    // their order.
    b.bind(cbqrcode, SettingsStore::Path, QStringLiteral("pix_QRCode"), BindKind::ItemIndex);
    cbtela2pix = new QCheckBox(
        QString::fromUtf8("Usar 2º Tela para exibição do QR Code (necessário usá-lo no modo estendido)"), aba.pagina);
    cbtela2pix->setObjectName(QStringLiteral("cbtela2pix"));
    teclas(cbtela2pix);
    g->addWidget(cbtela2pix, 14, 1, 1, 3);
    b.bind(cbtela2pix, SettingsStore::Path, QStringLiteral("tela2_pix"), BindKind::Boolean);

    // The CA the providers' servers are checked against, besides the system's.
    edtpixca =
        campo(g, "edtpixca", QString::fromUtf8("Certificado da autoridade (CA) dos servidores do PSP"), 15, 0, 3, 200);
    auto* btca = reticencias(aba.pagina, "btpixca");
    g->addWidget(btca, 16, 3);
    // The picker only changes the text of the field; the column is written when this sub-tab is
    // saved.
    connect(btca, &QPushButton::clicked, this, [this] { edtpixca->setText(AbreArquivo()); });
    b.bind(edtpixca, SettingsStore::Path, QStringLiteral("pix_psp_ca"), BindKind::Text);
    // Row 17 lies below the last row in use and takes the spare height, which keeps the fields
    // together at the top.
    g->setRowStretch(17, 1);
}

// Builds the sub-tab of one table entry. `indice` is the position in provedores(), one less than
// the sub-tab's number. `linha` is the next free grid row; each field takes two, the caption and
// the widget below it.
void PaginaPix::montarProvedor(SubAba& aba, int indice)
{
    const Provedor& p = provedores()[static_cast<std::size_t>(indice)];
    aba.pagina = new QWidget;
    aba.pagina->setObjectName(QLatin1String(p.nome));
    pgconfigspix->addTab(aba.pagina, QString::fromUtf8(p.titulo));
    QWidget* dono = aba.pagina;
    // Tests the first character, so "" means no inner tabs. The table must hold "" there and not a
    // null pointer, which this would dereference.
    if (*p.abaInterna) {
        auto* internas = new QTabWidget(aba.pagina);
        internas->setObjectName(QLatin1String(p.nome) + QStringLiteral("_internas"));
        auto* l = new QVBoxLayout(aba.pagina);
        l->addWidget(internas);
        dono = new QWidget;
        internas->addTab(dono, QString::fromUtf8(p.abaInterna));
        auto* inerte = new QLabel(QString::fromUtf8("Sem ações nesta versão."), internas);
        internas->addTab(inerte, QString::fromUtf8(p.abaInerte));
        // Tab 0 holds the fields and tab 1 the label just added; only the latter is disabled.
        internas->setTabEnabled(1, false);
    }
    // The grid goes on `dono`, the page itself or its first inner tab. With inner tabs the page
    // already has the layout that holds them, and a widget can have only one.
    auto* g = new QGridLayout(dono);
    SettingsBinder& b = aba.binder;
    int linha = 0;
    // `linha` is captured by reference, so the button lands beside the field being built at the
    // moment of the call. The call must therefore come before `linha` moves on.
    auto arquivo = [this, g, dono, &linha](QLineEdit* e, const char* nome) {
        // The joined name is a temporary that lives until this call returns, so the pointer taken
        // from it must not be kept. For "edtbbpfx" the button is named "btedtbbpfx".
        auto* bt = reticencias(dono, (QByteArray("bt") + nome).constData());
        g->addWidget(bt, linha + 1, 3);
        connect(bt, &QPushButton::clicked, this, [e] { e->setText(AbreArquivo()); });
    };
    for (const Campo& c : p.campos) {
        const QString coluna = QLatin1String(c.coluna);
        if (c.tipo == Tipo::TipoChave) {
            g->addWidget(new QLabel(QString::fromUtf8(c.caption), dono), linha, 0);
            aba.tipo = new QComboBox(dono);
            aba.tipo->setObjectName(QLatin1String(c.nome));
            // The item's position is the enum's value, which is also the number stored. This needs
            // the enum to run from 0 to tchAleatoria without gaps; a value added after
            // tchAleatoria would not be listed until the loop's end is changed.
            for (int t = 0; t <= static_cast<int>(qvpix::TipoChave::tchAleatoria); ++t)
                aba.tipo->addItem(qvpix::NomeTipoChave(static_cast<qvpix::TipoChave>(t)));
            teclas(aba.tipo);
            g->addWidget(aba.tipo, linha + 1, 0);
            // Copied out so that the load function holds a plain bool. All the providers' type
            // lists are bound to the same column, Pix_TipoChave, so it holds the type from
            // whichever of these sub-tabs was saved last.
            const bool doBanco = p.tipoDoBanco;
            b.bindCustom(
                aba.tipo, SettingsStore::Path, coluna,
                [doBanco](QWidget* w, const QVariant&, const QString& t) {
                    // Without tipoDoBanco the load leaves the list alone and the type detected
                    // from the key stands. With it, an empty column clears the choice and "2"
                    // selects the third item.
                    if (doBanco)
                        static_cast<QComboBox*>(w)->setCurrentIndex(t.trimmed().isEmpty() ? -1 : t.trimmed().toInt());
                },
                [](QWidget* w) { return QVariant(static_cast<QComboBox*>(w)->currentIndex()); });
            linha += 2;
            // Skips the line edit code below, which would otherwise create a second field for the
            // same column.
            continue;
        }
        const int largura = c.tipo == Tipo::Chave ? 40 : c.tipo == Tipo::Arquivo ? 100 : 0;
        QLineEdit* e = campo(g, c.nome, QString::fromUtf8(c.caption), linha, 0, 3, largura);
        switch (c.tipo) {
        case Tipo::Segredo:
            b.bind(e, SettingsStore::Path, coluna, BindKind::Secret, QString::fromUtf8(c.caption));
            break;
        case Tipo::Decimal:
            decimal(e);
            b.bind(e, SettingsStore::Path, coluna, BindKind::Decimal, QString::fromUtf8(c.caption));
            break;
        case Tipo::Arquivo:
            // The picker button is added before the row counter advances, so it stands in column 3
            // next to this field.
            arquivo(e, c.nome);
            b.bind(e, SettingsStore::Path, coluna, BindKind::Text);
            break;
        case Tipo::Chave:
            // Remembered for the link to the type list below and for Chave(). A key declared as
            // Tipo::Texto in the table does not pass here and so gets no detection.
            aba.chave = e;
            b.bind(e, SettingsStore::Path, coluna, BindKind::Text);
            break;
        default: b.bind(e, SettingsStore::Path, coluna, BindKind::Text); break;
        }
        linha += 2;
    }
    // The key type follows the key as it is typed (or filled).
    if (aba.chave && aba.tipo) {
        QComboBox* tipo = aba.tipo;
        // Linked after the loop, once both widgets exist. textChanged also fires when code sets
        // the text, so a load that changes the key detects the type too. A type picked by hand
        // lasts until the key's text changes again.
        connect(aba.chave, &QLineEdit::textChanged, this,
                [tipo](const QString& t) { tipo->setCurrentIndex(static_cast<int>(qvpix::DetectarTipoChave(t))); });
    }
    // The published API's addresses of the providers that run on it.
    if (*p.prefixoApi) {
        // The prefix ends in an underscore and gets the column's ending: "Pix_PSPBB_" gives
        // Pix_PSPBB_URL and Pix_PSPBB_URLToken.
        const QString prefixo = QLatin1String(p.prefixoApi);
        // Drops "tspix" from the sub-tab's name: "tspixbb" leaves "bb", and the two fields become
        // "edtbburl" and "edtbburltoken".
        const QByteArray nome = QByteArray(p.nome).mid(5);
        QLineEdit* url = campo(g, (QByteArray("edt") + nome + "url").constData(),
                               QString::fromUtf8("Endereço da API PIX"), linha, 0, 3, 200);
        b.bind(url, SettingsStore::Path, prefixo + QStringLiteral("URL"), BindKind::Text);
        QLineEdit* token =
            campo(g, (QByteArray("edt") + nome + "urltoken").constData(),
                  QString::fromUtf8("Endereço do token (vazio: API + /oauth/token)"), linha + 2, 0, 3, 200);
        b.bind(token, SettingsStore::Path, prefixo + QStringLiteral("URLToken"), BindKind::Text);
        // Two address fields of two rows each, so that the stretch below lands on the first unused
        // row.
        linha += 4;
    }
    g->setRowStretch(linha, 1);
}

// Loads only the sub-tab on screen; each of the others loads when it is opened.
void PaginaPix::Carregar() { MostrarSubAba(pgconfigspix->currentIndex()); }

// Serves both callers that want a certain sub-tab and the tab widget's own change signal, so a
// sub-tab is loaded whichever way it comes to the front.
void PaginaPix::MostrarSubAba(int indice)
{
    // Also covers the -1 a tab widget reports when it has no current tab.
    if (indice < 0 || indice >= static_cast<int>(abas_.size()))
        return;
    // When the sub-tab is not in front, switching to it calls this method again with the same
    // index, and that inner call does the load. Returning here keeps the load from running twice.
    if (pgconfigspix->currentIndex() != indice) {
        pgconfigspix->setCurrentIndex(indice); // loads through currentChanged
        return;
    }
    // Runs each time the sub-tab is shown, not just the first time.
    abas_[static_cast<std::size_t>(indice)].binder.load();
}

// Null for the general sub-tab (0), for an index out of range and for a provider whose table entry
// has no Tipo::Chave field, so callers must test the result.
QLineEdit* PaginaPix::Chave(int indice) const
{
    return indice > 0 && indice < static_cast<int>(abas_.size()) ? abas_[static_cast<std::size_t>(indice)].chave
                                                                 : nullptr;
}

// Takes the same sub-tab index as Chave() and is null in the same way when the entry has no
// Tipo::TipoChave field.
QComboBox* PaginaPix::TipoChave(int indice) const
{
    return indice > 0 && indice < static_cast<int>(abas_.size()) ? abas_[static_cast<std::size_t>(indice)].tipo
                                                                 : nullptr;
}

// Writes the current sub-tab alone; edits left on another one are not part of this save. The steps
// after the write run inside the same gravar call, so an exception from the write skips them.
bool PaginaPix::Salvar()
{
    // With no current tab the index is -1, which is raised to 0, the general sub-tab.
    SubAba& aba = abas_[static_cast<std::size_t>(std::max(0, pgconfigspix->currentIndex()))];
    return gravar([&aba] {
        aba.binder.save();
        // The open table still holds the row as it was read before the save; closing and opening
        // it reads the new values. A closed table is left closed.
        if (dm().tblpath.Active()) {
            dm().tblpath.Close();
            dm().tblpath.Open();
        }
        // Taken from the stored row and not from the cbpspatual box, because when a provider's
        // sub-tab is saved the choice in that box may be unsaved or not yet loaded.
        const int psp = PathSettings(dm().dblocal).get(PathField::pix_psp_atual);
        // The stored -1 ("Nenhum") makes no call. HasDmfiscal() stands before dmfiscal() so that
        // the module is touched only when it exists, and SelecionarProvedorPix is itself tested
        // because it may be unset. The number passed is the position in provedores(): sub-tab 1 is
        // 0.
        if (psp >= 0 && HasDmfiscal() && dmfiscal().SelecionarProvedorPix)
            dmfiscal().SelecionarProvedorPix(psp);
    });
}
