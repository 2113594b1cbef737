/*
 * Builds a form of three groups (camera, TEF, Pay Go) and ties its fields to keys of the Path
 * store. The constructor creates the widgets first and then registers one binding per stored
 * field, so loading and saving need no field-by-field code: Carregar runs the bindings towards the
 * screen and Salvar runs them back inside gravar. Picture quality and the QR code choice need
 * their own conversions and use bindCustom. A new stored field needs both a widget and a binding
 * here, or it is neither loaded nor saved.
 */
#include "settings/PaginaCameraTef.h"

#include "core/ProgramFolder.h"
#include "core/ui/FileDialogs.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The text is trimmed and parsed as a whole, so empty text, stray letters or a number too big for
// an int clear ok and give 60, the same as a value below 10. Examples: "5" gives 60, "10" stays
// 10, " 85 " gives 85 and "250" gives 100.
int PaginaCameraTef::QualidadeValida(const QString& texto)
{
    bool ok = false;
    const int q = texto.trimmed().toInt(&ok);
    if (!ok || q < 10)
        return 60;
    return std::min(q, 100);
}

PaginaCameraTef::PaginaCameraTef(Tfrmconfigdados& form) : SettingsPage(form, S("tscameratef"))
{
    // The button bar is created first but joins the layout last, after the stretch, which keeps it
    // at the bottom of the page.
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    auto* camera = new QGroupBox(S("Câmera"), this);
    auto* cg = new QGridLayout(camera);
    edtendereco_camera = campo(cg, "edtendereco_camera", S("Endereço da câmera IP"), 0, 0, 3, 200);
    edtcompressao = campo(cg, "edtcompressao", S("Qualidade"), 0, 3, 1, 3);
    soDigitos(edtcompressao);
    bttestar = botao(camera, "bttestar", S("Testar"));
    cg->addWidget(bttestar, 1, 4);
    v->addWidget(camera);

    auto* tef = new QGroupBox(S("TEF"), this);
    auto* tg = new QGridLayout(tef);
    edtintegra_tef = campo(tg, "edtintegra_tef", S("Pasta para integração com TEF"), 0, 0, 3, 100);
    btpastatef = reticencias(tef, "btpastatef");
    tg->addWidget(btpastatef, 1, 3);
    edttefcomando = campo(tg, "edttefcomando", S("Comando do programa de TEF"), 2, 0, 3, 200);
    edttefespera = campo(tg, "edttefespera", S("Espera da resposta (s)"), 2, 3, 1, 5);
    soDigitos(edttefespera);
    edtpayerendereco = campo(tg, "edtpayerendereco", S("Endereço do agente Payer"), 4, 0, 2, 200);
    edtpayercomando = campo(tg, "edtpayercomando", S("Comando do agente Payer"), 4, 2, 2, 200);
    v->addWidget(tef);

    auto* paygo = new QGroupBox(S("Dados do Terminal - Pay Go"), this);
    auto* pg = new QGridLayout(paygo);
    cb_paygo = new QCheckBox(S("Utilizar TEF Pay Go"), paygo);
    cb_paygo->setObjectName(S("cb_paygo"));
    cb_comprovante_reduzido = new QCheckBox(S("Imprimir Comprovante de cliente Reduzido TEF Pay Go"), paygo);
    cb_comprovante_reduzido->setObjectName(S("cb_comprovante_reduzido"));
    cb_qrcode = new QComboBox(paygo);
    cb_qrcode->setObjectName(S("cb_qrcode"));
    // The order of these items is part of the stored data, because the binding below saves the
    // position plus 1. Inserting or moving an item would change the meaning of values already
    // saved.
    cb_qrcode->addItems({S("Auto"), S("Exibir no Pin Pad"), S("Exibir na tela"), S("Imprimir")});
    // These three widgets are not made through campo, so teclas is applied to them here. The list
    // type is spelled out because the pointers have different classes and the compiler could not
    // deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_paygo, cb_comprovante_reduzido, cb_qrcode})
        teclas(w);
    pg->addWidget(cb_paygo, 0, 0, 1, 2);
    pg->addWidget(new QLabel(S("QRCode TEF Pay Go"), paygo), 0, 2);
    pg->addWidget(cb_qrcode, 0, 3);
    pg->addWidget(cb_comprovante_reduzido, 1, 0, 1, 4);
    edtcodempresa = campo(pg, "edtcodempresa", S("Cód. Empresa"), 2, 0, 1, 20);
    edtcodfilial = campo(pg, "edtcodfilial", S("Cód. Filial"), 2, 1, 1, 20);
    edtcodterminal = campo(pg, "edtcodterminal", S("Cód. Terminal"), 2, 2, 1, 20);
    edtoperador = campo(pg, "edtoperador", S("Operador"), 2, 3, 1, 20);
    edtenderecoservidor = campo(pg, "edtenderecoservidor", S("Endereço Servidor"), 4, 0, 2, 60);
    edtportapinpad = campo(pg, "edtportapinpad", S("Porta Pin Pad"), 4, 2, 1, 20);
    maiusculas(edtportapinpad);
    v->addWidget(paygo);
    v->addStretch(1);
    v->addWidget(barra);

    connect(bttestar, &QPushButton::clicked, this, [this] { TestarCamera(); });
    // The current text is handed to SelecionaPasta and its result replaces the text. The store is
    // not touched until Salvar runs.
    connect(btpastatef, &QPushButton::clicked, this,
            [this] { edtintegra_tef->setText(SelecionaPasta(edtintegra_tef->text())); });

    using St = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(edtendereco_camera, St::Path, S("CAMERA_IP_Host"), K::Text);
    // Both directions pass through QualidadeValida, so an out-of-range stored value never reaches
    // the screen as it is. A stored "5" is shown as 60, and the next save writes 60.
    b.bindCustom(
        edtcompressao, St::Path, S("CAMERA_Compressao"),
        [](QWidget* w, const QVariant&, const QString& t) {
            BindingValues::setText(w, QString::number(QualidadeValida(t)));
        },
        [](QWidget* w) -> QVariant { return QualidadeValida(BindingValues::text(w)); });
    b.bind(edtintegra_tef, St::Path, S("TEF_Disc_Dial_Pasta"), K::Text);
    b.bind(edttefcomando, St::Path, S("TEF_Disc_Dial_Comando"), K::Text);
    b.bind(edttefespera, St::Path, S("TEF_Disc_Dial_Espera"), K::Integer, S("Espera da resposta (s)"));
    b.bind(edtpayerendereco, St::Path, S("PAYER_Endereco"), K::Text);
    b.bind(edtpayercomando, St::Path, S("PAYER_Comando"), K::Text);
    // In the QR code binding that follows, a stored 3 selects index 2, "Exibir na tela", and index
    // 2 is saved as 3 again. Empty or non-numeric text parses as 0, so the index asked for is -1,
    // and an index of -1 would be saved as 0.
    b.bind(cb_paygo, St::Path, S("paygotef"), K::Boolean);
    // Stored as the item index plus 1 (1 "Auto" ... 4 "Imprimir").
    b.bindCustom(
        cb_qrcode, St::Path, S("paygoqrcode"),
        [](QWidget* w, const QVariant&, const QString& t) { BindingValues::setIndex(w, t.trimmed().toInt() - 1); },
        [](QWidget* w) -> QVariant { return BindingValues::index(w) + 1; });
    b.bind(cb_comprovante_reduzido, St::Path, S("paygo_comprovante_reduzido"), K::Boolean);
    b.bind(edtcodempresa, St::Path, S("paygo_codEmpresa"), K::Text);
    b.bind(edtcodfilial, St::Path, S("paygo_codFilial"), K::Text);
    b.bind(edtcodterminal, St::Path, S("paygo_codTerminal"), K::Text);
    b.bind(edtenderecoservidor, St::Path, S("paygo_enderecoServidor"), K::Text);
    b.bind(edtoperador, St::Path, S("paygo_Operador"), K::Text);
    b.bind(edtportapinpad, St::Path, S("paygo_portaPinPad"), K::UpperText);
}

void PaginaCameraTef::Carregar()
{
    binder().load();
    edtintegra_tef->setFocus();
}

bool PaginaCameraTef::Salvar()
{
    // The binding would correct the number anyway; rewriting the field first makes the screen show
    // what is going to be stored, for example 60 after the field was left empty.
    edtcompressao->setText(QString::number(QualidadeValida(edtcompressao->text())));
    return gravar([this] { binder().save(); });
}

void PaginaCameraTef::TestarCamera() { SettingsPickers::captureCamera(ProgramFolder::file(S("foto.jpg"))); }
