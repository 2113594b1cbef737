/*
 * Builds the NFC-e settings tab in code, binds its fields to columns of `confignf`, `sistema` and
 * `path`, and keeps the services list and consultation address on show up to date. The constructor
 * runs the builders first, then the connections, then the bindings, because the later steps use
 * widgets the earlier ones create. Carregar pulls the stored values through the binder and
 * refreshes the labels that have no binding. Salvar pushes the fields back through the same binder
 * and then has the services list checked again. The pickers only write into the fields, so what
 * they choose is stored at the next save.
 */
#include "settings/PaginaNFCe.h"

#include "core/Cfop.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/RadioGroup.h"
#include "nfce/ListaDeServicosNFCe.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "settings/uconfignf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The order of the calls matters: montaCodigos aligns a field made by montaArquivos, grupoSefaz
// connects the environment list that montaArquivos makes, and ligaCampos binds the QR-code list
// that grupoSefaz makes. The button bar is created first but added last, below the stretch, which
// keeps it at the bottom of the tab.
PaginaNFCe::PaginaNFCe(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsnfce"))
{
    QWidget* barra = botoes(QString::fromUtf8("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    montaArquivos(v);
    montaCodigos(v);
    montaOpcoes(v);
    v->addWidget(grupoSefaz());
    v->addStretch(1);

    btconfigavancada = botaoTransmissao(barra);
    v->addWidget(barra);

    // Runs only once every group is in place and btconfigavancada exists: it connects that button
    // and searches the whole tab for line edits.
    ligaBotoes();
    ligaCampos();
}

void PaginaNFCe::montaArquivos(QVBoxLayout* v)
{
    auto* g = new QGridLayout;
    v->addLayout(g);

    edtpastalogo =
        campo(g, "edtpastalogo", QStringLiteral("Logotipo para impressao da DANFCE - Arquivo JPG / BMP"), 0, 0, 5, 100);
    maiusculas(edtpastalogo);
    btlogo = reticencias(this, "btlogo");
    g->addWidget(btlogo, 1, 5);
    edtpastacontabil_nfce = campo(g, "edtpastacontabil_nfce",
                                  QStringLiteral("Pasta para salvar os arquivos da contabilidade"), 0, 6, 5, 100);
    btpastacontabil_nfce = reticencias(this, "btpastacontabil_nfce");
    g->addWidget(btpastacontabil_nfce, 1, 11);

    auto* obs = new QLabel(QString::fromUtf8("Informações complementares (linha c/40 caracteres)"), this);
    g->addWidget(obs, 2, 0, 1, 6);
    // The addresses of the members let one loop create the four note fields and still leave each
    // in its own pointer. Line i goes to grid row 3 + i, so the block fills rows 3 to 6 under its
    // caption in row 2.
    QLineEdit** linhas[] = {&edtobs1, &edtobs2, &edtobs3, &edtobs4};
    const char* nomes[] = {"edtobs1", "edtobs2", "edtobs3", "edtobs4"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nomes[i]));
        e->setMaxLength(100);
        maiusculas(e);
        teclas(e);
        g->addWidget(e, 3 + i, 0, 1, 6);
        *linhas[i] = e;
    }
    edtncm =
        campo(g, "edtncm", QStringLiteral("NCM a ser usado quando o cadastro de produto estiver vazio"), 2, 6, 3, 8);
    // Only a starting text: the field is bound to NCM_Padrao, and Carregar runs the binder's load
    // later.
    edtncm->setText(QStringLiteral("00000000"));
    edttrib_nacionais =
        campo(g, "edttrib_nacionais", QStringLiteral("Percentual dos tributos para produtos sem  NCM"), 2, 9, 3);
    decimal(edttrib_nacionais, true);
    edtnrnfce = campo(g, "edtnrnfce", QStringLiteral("Sequência.Nr.NFCe"), 4, 6, 2, 10);
    maiusculas(edtnrnfce);
    edtserienfce = campo(g, "edtserienfce", QString::fromUtf8("Série"), 4, 8, 1, 3);
    maiusculas(edtserienfce);
    auto* lbamb = new QLabel(QString::fromUtf8("Ambiente  de Operação"), this);
    cbambiente = new QComboBox(this);
    cbambiente->setObjectName(QStringLiteral("cbambiente"));
    // The order is part of the logic: MostrarConsulta takes index 1 as production, and the binding
    // of `operacao` works on the index too. A new entry has to go after these two.
    cbambiente->addItems({QString::fromUtf8("Homologação"), QString::fromUtf8("Produção")});
    teclas(cbambiente);
    g->addWidget(lbamb, 4, 9, 1, 3);
    g->addWidget(cbambiente, 5, 9, 1, 3);
    edtjustificativa =
        campo(g, "edtjustificativa", QStringLiteral("Justificativa para cancelamento de NFCe"), 6, 6, 6, 50);
    maiusculas(edtjustificativa);
}

void PaginaNFCe::montaCodigos(QVBoxLayout* v)
{
    // The default tax codes of the items.
    auto* codigos = new QGroupBox(QString::fromUtf8("Códigos tributários padrão"), this);
    auto* c = new QGridLayout(codigos);
    // One row of the table below describes a CFOP and CSOSN pair with its two picker buttons. The
    // double pointers name the members the loop fills in.
    struct Par {
        const char* titulo;
        const char* cfop;
        const char* csosn;
        QLineEdit** edtCfop;
        QLineEdit** edtCsosn;
        const char* btCfop;
        const char* btCsosn;
    };
    const Par pares[] = {
        {"Produtos com ST Usar", "edtcfop_st", "edtcsosn_st", &edtcfop_st, &edtcsosn_st, "btcfop_st", "btcsosn_st"},
        {"Produtos sem ST Usar", "edtcfop_sem_st", "edtcsosn_sem_st", &edtcfop_sem_st, &edtcsosn_sem_st,
         "btcfop_sem_st", "btcsosn_sem_st"},
        {"Produtos ANP Usar", "edtcfop_anp", "edtcsosn_anp", &edtcfop_anp, &edtcsosn_anp, "btcfop_anp", "btcsosn_anp"},
    };
    int col = 0;
    // Each pair takes four grid columns: CFOP, its button, CSOSN, its button. With three pairs col
    // runs 0, 4, 8 and ends at 12, where the PIS and COFINS block begins; a fourth row in the
    // table would move that block to 16 by itself.
    for (const Par& p : pares) {
        c->addWidget(new QLabel(QString::fromUtf8(p.titulo), codigos), 0, col, 1, 4);
        *p.edtCfop = campo(c, p.cfop, QStringLiteral("CFOP"), 1, col, 1, 4);
        soDigitos(*p.edtCfop);
        QPushButton* bc = reticencias(codigos, p.btCfop);
        c->addWidget(bc, 2, col + 1);
        *p.edtCsosn = campo(c, p.csosn, QStringLiteral("CSOSN"), 1, col + 2, 1, 3);
        soDigitos(*p.edtCsosn);
        QPushButton* bs = reticencias(codigos, p.btCsosn);
        c->addWidget(bs, 2, col + 3);
        // Copied after campo has filled the members, and captured by value: the table and its
        // entry p are gone when this method returns, while the lambdas run on later clicks.
        QLineEdit* ec = *p.edtCfop;
        QLineEdit* es = *p.edtCsosn;
        connect(bc, &QPushButton::clicked, this, [ec] { EscolherCfopCompleto(ec); });
        // Type 0 asks EscolherCodigo for the CSOSN list; the PIS and COFINS button below passes 1
        // for its CST list.
        connect(bs, &QPushButton::clicked, this, [this, es] { EscolherCodigo(es, 0); });
        col += 4;
    }
    c->addWidget(new QLabel(QStringLiteral("PIS e COFINS"), codigos), 0, col, 1, 4);
    edtcst_pis_cofins = campo(c, "edtcst_pis_cofins", QStringLiteral("CST"), 1, col, 1, 3);
    soDigitos(edtcst_pis_cofins);
    QPushButton* bpis = reticencias(codigos, "btcst_pis_cofins");
    c->addWidget(bpis, 2, col + 1);
    connect(bpis, &QPushButton::clicked, this, [this] { EscolherCodigo(edtcst_pis_cofins, 1); });
    edtpis_aliquota = campo(c, "edtpis_aliquota", QStringLiteral("PIS %"), 1, col + 2, 1, 14);
    decimal(edtpis_aliquota);
    edtcofins_aliquota = campo(c, "edtcofins_aliquota", QStringLiteral("COFINS %"), 1, col + 3, 1, 14);
    decimal(edtcofins_aliquota);
    // edttrib_nacionais comes from montaArquivos, so that builder has to run before this one. The
    // same three fields are the ones FormatarPercentuais rewrites.
    for (QLineEdit* e : {edttrib_nacionais, edtpis_aliquota, edtcofins_aliquota})
        e->setAlignment(Qt::AlignRight);
    v->addWidget(codigos);
}

void PaginaNFCe::montaOpcoes(QVBoxLayout* v)
{
    auto* baixo = new QHBoxLayout;
    // The choice is bound by its index, 0 for NFCe and 1 for Pré Venda, so changing the order
    // would change what the stored values mean.
    rgtipopdv = new RadioGroup(QStringLiteral("Tipo de PDV"), {QStringLiteral("NFCe"), QString::fromUtf8("Pré Venda")},
                               this, 2);
    rgtipopdv->setObjectName(QStringLiteral("rgtipopdv"));
    baixo->addWidget(rgtipopdv);
    auto* flags = new QVBoxLayout;
    flags->setSpacing(0); // seven rows: the page stays within a 1366 x 768 screen
    // Makes one check box, gives it its object name and appends it to the column, so the order of
    // the calls below is the order on screen. The text goes through fromUtf8 because the captions
    // carry accents.
    auto caixa = [this, flags](const char* nome, const char* texto) {
        auto* cb = new QCheckBox(QString::fromUtf8(texto), this);
        cb->setObjectName(QString::fromLatin1(nome));
        teclas(cb);
        flags->addWidget(cb);
        return cb;
    };
    cbpendencias = caixa("cbpendencias", "Processar pendências automaticamente ao iniciar o sistema (Enviar "
                                         "contingências, cancelar/inutilizar NFCe não transmitidas)");
    cbcontingencia = caixa("cbcontingencia", "Emitir NFCe em contingência of line quando não for possível acessar a "
                                             "internet (SEFAZ)");
    cbexaminar_ultimo_movimento =
        caixa("cbexaminar_ultimo_movimento", "Examinar e processar o último movimento antes de transmitir a NFCe");
    cbvalidarnfceaoexaminar =
        caixa("cbvalidarnfceaoexaminar", "Validar NFCe ao examinar a pendência para cada emissão");
    cbomitiricmsefetivo = caixa("cbomitiricmsefetivo", "Omitir a informação do ICMS Efetivo na emissão de nota "
                                                       "destinada a consumo");
    cbromaneiovenda = caixa("cbromaneiovenda", "Exigir a seleção do romaneio para finalizar venda");
    cb_reformatrib2026 = caixa("cb_reformatrib2026", "Reforma Tributária, usar alíquotas de 0,9 para CBS e 0,1 para "
                                                     "IBS UF (Regras para 2026)");
    baixo->addLayout(flags, 1);
    v->addLayout(baixo);
}

void PaginaNFCe::ligaBotoes()
{
    connect(btlogo, &QPushButton::clicked, this,
            [this] { edtpastalogo->setText(AbreImagem(QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"))); });
    // The folder now in the field is handed to the dialog, and the field then takes whatever the
    // dialog returns.
    connect(btpastacontabil_nfce, &QPushButton::clicked, this,
            [this] { edtpastacontabil_nfce->setText(SelecionaPasta(edtpastacontabil_nfce->text())); });
    connect(btconfigavancada, &QPushButton::clicked, this, [] { Tfrmconfignf::Abrir(); });
    // Leaving any line edit reformats all three percentages, not just the one edited. setText does
    // not emit editingFinished, so the reformatting cannot set itself off again. Line edits added
    // after this call would not be connected.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::editingFinished, this, [this] { FormatarPercentuais(); });
}

void PaginaNFCe::ligaCampos()
{
    using S = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    // The CFOP typed and read whole (four figures) and kept as the three
    // after the leading 5; a code cut short is refused before the save.
    auto bindCfop = [&b](QLineEdit* e, const QString& coluna) {
        // The first lambda fills the field and the second reads it back. A stored 405 is shown as
        // 5405, and 5405 typed by the user goes back to the column as 405.
        b.bindCustom(
            e, S::Confignf, coluna,
            [](QWidget* w, const QVariant&, const QString& texto) { BindingValues::setText(w, CfopParaExibir(texto)); },
            [](QWidget* w) -> QVariant {
                QString motivo;
                // No value means the code was refused, with the reason left in motivo. The
                // exception carries that reason together with the field at fault.
                const std::optional<QString> cfop = CfopParaGuardar(BindingValues::text(w), motivo);
                if (!cfop)
                    throw SettingsInputError(motivo, w);
                return *cfop;
            });
    };
    b.bind(edtobs1, S::Confignf, QStringLiteral("obs1"), K::UpperText);
    b.bind(edtobs2, S::Confignf, QStringLiteral("obs2"), K::UpperText);
    b.bind(edtobs3, S::Confignf, QStringLiteral("obs3"), K::UpperText);
    b.bind(edtobs4, S::Confignf, QStringLiteral("obs4"), K::UpperText);
    b.bind(edtncm, S::Confignf, QStringLiteral("NCM_Padrao"), K::Text);
    b.bind(edttrib_nacionais, S::Confignf, QStringLiteral("tributos_nacionais"), K::Money);
    bindCfop(edtcfop_st, QStringLiteral("NFCe_CFOP_Com_ST"));
    b.bind(edtcsosn_st, S::Confignf, QStringLiteral("NFCe_CSOSN_Com_ST"), K::Text);
    bindCfop(edtcfop_sem_st, QStringLiteral("NFCe_CFOP_Sem_ST"));
    b.bind(edtcsosn_sem_st, S::Confignf, QStringLiteral("NFCe_CSOSN_Sem_ST"), K::Text);
    bindCfop(edtcfop_anp, QStringLiteral("NFCe_CFOP_Produtos_Com_ANP"));
    b.bind(edtcsosn_anp, S::Confignf, QStringLiteral("NFCe_CSOSN_Produtos_Com_ANP"), K::Text);
    b.bind(edtcst_pis_cofins, S::Confignf, QStringLiteral("PIS_COFINS_CST"), K::Text);
    b.bind(edtpis_aliquota, S::Confignf, QStringLiteral("PIS_Aliquota"), K::Money);
    b.bind(edtcofins_aliquota, S::Confignf, QStringLiteral("COFINS_Aliquota"), K::Money);
    b.bind(edtjustificativa, S::Confignf, QStringLiteral("NFCE_Motivo_Cancelamento"), K::UpperText);
    b.bind(cbambiente, S::Confignf, QStringLiteral("operacao"), K::ZeroTextIndex);
    b.bind(cbcontingencia, S::Confignf, QStringLiteral("NFCE_Emitir_em_Contingencia"), K::Boolean);
    b.bind(edtserienfce, S::Confignf, QStringLiteral("NFCE_Serie"), K::IntegerOrZero, QString::fromUtf8("Série"));
    b.bind(cb_reformatrib2026, S::Confignf, QStringLiteral("aliqfixasreformatrib2026"), K::Boolean);
    // The column holds the version itself, not the list's index, hence the custom binding: 3
    // selects index 1, and any other value, an empty column included, selects index 0 and is
    // written as 2 on the next save. VersaoQRCode uses the same mapping and must change along with
    // it.
    b.bindCustom(
        cbversaoqrcode, S::Confignf, QStringLiteral("NFCE_Versao_QRCode"),
        [](QWidget* w, const QVariant& valor, const QString&) {
            static_cast<QComboBox*>(w)->setCurrentIndex(valor.toInt() == 3 ? 1 : 0);
        },
        [](QWidget* w) -> QVariant { return static_cast<QComboBox*>(w)->currentIndex() == 1 ? 3 : 2; });
    b.bind(edtnrnfce, S::Sistema, QStringLiteral("numero_nfce"), K::IntegerOrZero,
           QString::fromUtf8("Sequência.Nr.NFCe"));
    b.bind(rgtipopdv, S::Path, QStringLiteral("NFCE_Fiscal_NaoFiscal"), K::ZeroTextIndex);
    b.bind(edtpastalogo, S::Path, QStringLiteral("NFCE_Pasta_Arquivo_LOGO"), K::UpperText);
    // The NF-e tab binds this same column, so the accountant's folder is one setting for both
    // kinds of note, whichever tab saves it.
    b.bind(edtpastacontabil_nfce, S::Path, QStringLiteral("CONTAB_Pasta_Arquivos"), K::Text);
    b.bind(cbpendencias, S::Path, QStringLiteral("NFCe_Resolver_pendencias_automatico"), K::Boolean);
    b.bind(cbexaminar_ultimo_movimento, S::Path, QStringLiteral("NFCE_Processar_Pendencia_na_Emissao"), K::Boolean);
    b.bind(cbvalidarnfceaoexaminar, S::Path, QStringLiteral("NFCE_Validar_NFCe_ao_Consultar"), K::Boolean);
    b.bind(cbomitiricmsefetivo, S::Path, QStringLiteral("Omitir_ICMS_Efetivo"), K::Boolean);
    b.bind(cbromaneiovenda, S::Path, QStringLiteral("Exigir_Romaneio_na_Venda"), K::Boolean);
}

// Builds the SEFAZ group and returns it for the constructor to place. It needs cbambiente to exist
// already, as a change of environment alters the address shown here just as a change of version
// does.
QWidget* PaginaNFCe::grupoSefaz()
{
    auto* sefaz = new QGroupBox(QStringLiteral("SEFAZ"), this);
    sefaz->setObjectName(QStringLiteral("gbsefaz"));
    auto* s = new QGridLayout(sefaz);
    lblistaservicos = new QLabel(sefaz);
    lblistaservicos->setObjectName(QStringLiteral("lblistaservicos"));
    s->addWidget(lblistaservicos, 0, 0);
    btlistaservicos = new QPushButton(QString::fromUtf8("Instalar lista de serviços..."), sefaz);
    btlistaservicos->setObjectName(QStringLiteral("btlistaservicos"));
    teclas(btlistaservicos);
    s->addWidget(btlistaservicos, 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Versão do QR Code"), sefaz), 1, 0, Qt::AlignRight);
    cbversaoqrcode = new QComboBox(sefaz);
    cbversaoqrcode->setObjectName(QStringLiteral("cbversaoqrcode"));
    cbversaoqrcode->addItems({QStringLiteral("2"), QStringLiteral("3")});
    teclas(cbversaoqrcode);
    s->addWidget(cbversaoqrcode, 1, 1);
    lbconsultanfce = new QLabel(sefaz);
    lbconsultanfce->setObjectName(QStringLiteral("lbconsultanfce"));
    // Lets the user select the address with the mouse and copy it.
    lbconsultanfce->setTextInteractionFlags(Qt::TextSelectableByMouse);
    s->addWidget(lbconsultanfce, 1, 2);
    s->setColumnStretch(2, 1);
    connect(btlistaservicos, &QPushButton::clicked, this, [this] { InstalarLista(AbreArquivo()); });
    // Connected after the items are added and the label exists, so filling the list does not call
    // MostrarConsulta too early. The signal comes only when the index really changes, which is why
    // Carregar also calls MostrarConsulta itself.
    connect(cbversaoqrcode, &QComboBox::currentIndexChanged, this, [this] { MostrarConsulta(); });
    connect(cbambiente, &QComboBox::currentIndexChanged, this, [this] { MostrarConsulta(); });
    return sefaz;
}

int PaginaNFCe::VersaoQRCode() const { return cbversaoqrcode->currentIndex() == 1 ? 3 : 2; }

// Works from the choices on screen, not from the saved settings, so the address follows the lists
// before anything is stored. An empty address means there is none for the state, and the label
// says so.
void PaginaNFCe::MostrarConsulta()
{
    const QString url = EnderecoDeConsultaNFCe(VersaoQRCode(), cbambiente->currentIndex() == 1);
    lbconsultanfce->setText(url.isEmpty() ? QString::fromUtf8("Consulta: sem endereço para esta UF")
                                          : QStringLiteral("Consulta: ") + url);
}

// An empty path ends at once with false and no message, which covers a file dialog that gave no
// file. A refusal beeps, shows the reason and leaves the labels as they were.
bool PaginaNFCe::InstalarLista(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return false;
    // An empty text means success; anything else is the reason for the refusal.
    const QString motivo = InstalarListaDeServicos(arquivo);
    if (!motivo.isEmpty()) {
        currentSound().beep();
        MostraAlerta(motivo, 0);
        return false;
    }
    // After an installation the list's description and the address are both read again, so that
    // neither label goes on describing the list just replaced.
    lblistaservicos->setText(DescricaoDaListaDeServicos());
    MostrarConsulta();
    nfceServices().CheckServicesList();
    return true;
}

// The two labels are not bound, so they are filled by hand after the load, once the environment
// and version lists hold the stored values. carregada is set after the load, so a load that throws
// leaves it false.
void PaginaNFCe::Carregar()
{
    binder().load();
    lblistaservicos->setText(DescricaoDaListaDeServicos());
    MostrarConsulta();
    carregada = true;
    edtpastalogo->selectAll();
    edtpastalogo->setFocus();
}

void PaginaNFCe::FormatarPercentuais()
{
    for (QLineEdit* e : {edttrib_nacionais, edtpis_aliquota, edtcofins_aliquota})
        e->setText(FormataTextoValor(e->text()).trimmed());
}

// A blank series becomes 1 before the binder reads the fields, so the default is both shown and
// stored. When gravar fails the method stops there, and no check runs against settings that were
// not written.
bool PaginaNFCe::Salvar()
{
    if (edtserienfce->text().trimmed().isEmpty())
        edtserienfce->setText(QStringLiteral("1"));
    if (!gravar([this] { binder().save(); }))
        return false;
    // The list and the certificates are checked against the settings saved.
    nfceServices().CheckServicesList();
    return true;
}

// Passes the stored `modalidade` along with the type, so the picker gets both. Inside this method
// the parameter hides the inherited campo() helper that the builders use.
void PaginaNFCe::EscolherCodigo(QLineEdit* campo, int tipo)
{
    const QString codigo =
        SettingsPickers::pickCode(tipo, ConfignfSettings(dm().dbdados).get(ConfignfField::modalidade));
    if (!codigo.isEmpty())
        campo->setText(codigo);
}
