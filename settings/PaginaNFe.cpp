/*
 * Builds the NF-e settings tab on one shared grid, binds its fields to `path`, `sistema` and
 * `confignf`, and checks the technical responsible's data before a save. The constructor creates
 * the widgets, then connects the buttons, then binds the fields. The two operation models are
 * stored as codes only; their descriptions are looked up in `operacao` when the tab loads, when
 * Enter is pressed or when a model is picked. Salvar fills in defaults, runs the check and only
 * then writes through the binder.
 */
#include "settings/PaginaNFe.h"

#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "platform/sound/Sound.h"
#include "printing/ui/PrinterPickers.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "settings/uconfignf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the button it places, so one expression can create it, put it in the grid and assign it
// to its member.
QPushButton* ao(QGridLayout* g, QPushButton* b, int row, int col)
{
    g->addWidget(b, row, col);
    return b;
}

void naoEncontrado()
{
    currentSound().beep();
    MostraAlerta(QString::fromUtf8("O ítem solicitado não foi encontrado !!!"), 0);
}

} // namespace

// Blank or non-numeric text gives an empty result without a query, while " 12 " is trimmed and
// looked up as 12. An empty result can also come from a model whose description is blank, so it
// does not prove the model is missing; BuscarModelo counts the rows to tell the two apart.
QString DescricaoDoModelo(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return dm().dbdados.SelectValue(QStringLiteral("select descricao from operacao where codigo=?"), {n}).toString();
}

PaginaNFe::PaginaNFe(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsnfe"))
{
    QWidget* barra = botoes(QString::fromUtf8("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);

    // The five builders share this grid and each keeps to its own rows: 0 to 3, 4 and 5, 6 to 9,
    // 10 to 13, and 14 to 18. A field takes two rows, its caption and the edit below, so one
    // placed at 17 also fills 18. A new row in an early group means moving the groups after it.
    montaDanfe(g);
    montaNumeracao(g);
    montaModelos(g);
    montaMargens(g);
    montaResponsavel(g);
    v->addStretch(1);

    btconfigavancada = botaoTransmissao(barra);
    v->addWidget(barra);

    ligaBotoes();
    ligaCampos();
}

void PaginaNFe::montaDanfe(QGridLayout* g)
{
    g->addWidget(new QLabel(QStringLiteral("Formato do DANFE"), this), 0, 0, 1, 2);
    cbdanfe = new QComboBox(this);
    cbdanfe->setObjectName(QStringLiteral("cbdanfe"));
    // Bound by item index, so the stored value depends on this order: 0 Retrato, 1 Paisagem, 2
    // Simplificado.
    cbdanfe->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem"), QStringLiteral("Simplificado")});
    teclas(cbdanfe);
    g->addWidget(cbdanfe, 1, 0, 1, 2);
    edt_nome_impressora_NFE = campo(g, "edt_nome_impressora_NFE", QStringLiteral("Impressora"), 0, 2, 5, 100);
    // The button goes one row below the caption's row, level with the edit, in the first column
    // after the five the edit spans.
    btimpressora_nfe = ao(g, reticencias(this, "btimpressora_nfe"), 1, 7);
    cbpreview_danfe = new QCheckBox(QString::fromUtf8("Pré visualizar a impressão do DANFE"), this);
    cbpreview_danfe->setObjectName(QStringLiteral("cbpreview_danfe"));
    teclas(cbpreview_danfe);
    g->addWidget(cbpreview_danfe, 1, 8, 1, 4);

    edtlogo_NFE =
        campo(g, "edtlogo_NFE", QStringLiteral("Logotipo para impressao da DANFE - Arquivo JPG / BMP"), 2, 0, 5, 100);
    maiusculas(edtlogo_NFE);
    btlogo_nfe = ao(g, reticencias(this, "btlogo_nfe"), 3, 5);
    edtmarca_agua_NFE = campo(g, "edtmarca_agua_NFE",
                              QString::fromUtf8("Marca de água para o DANFE - Arquivo JPG / BMP"), 2, 6, 5, 100);
    maiusculas(edtmarca_agua_NFE);
    btmarca_agua_nfe = ao(g, reticencias(this, "btmarca_agua_nfe"), 3, 11);
}

void PaginaNFe::montaNumeracao(QGridLayout* g)
{
    edtnumero_nfe = campo(g, "edtnumero_nfe", QString::fromUtf8("Sequência.Nr.NF-e"), 4, 0, 2, 10);
    edtserienfe = campo(g, "edtserienfe", QString::fromUtf8("Série"), 4, 2, 1, 3);
    soDigitos(edtserienfe);
    edtpastacontabil =
        campo(g, "edtpastacontabil", QStringLiteral("Pasta para salvar os arquivos da contabilidade"), 4, 3, 8, 100);
    btpastacontabil = ao(g, reticencias(this, "btpastacontabil"), 5, 11);
}

void PaginaNFe::montaModelos(QGridLayout* g)
{
    // Builds one model line: the code, its picker button and a description that can be neither
    // typed in nor focused, since it only mirrors the code. The results go out through the double
    // pointers into the page's members.
    auto modelo = [this, g](int row, const char* nome, const char* desc, const char* bt, const QString& caption,
                            QLineEdit** codigo, QLineEdit** descricao, QPushButton** botao) {
        *codigo = campo(g, nome, caption, row, 0, 11, 3);
        // campo spreads caption and edit over the same 11 columns. The long caption needs them,
        // but the edit is taken out and put back in a single column to leave room for the button
        // and the description.
        g->removeWidget(*codigo);
        g->addWidget(*codigo, row + 1, 0, 1, 1);
        soDigitos(*codigo);
        *descricao = new QLineEdit(this);
        (*descricao)->setObjectName(QString::fromLatin1(desc));
        (*descricao)->setReadOnly(true);
        (*descricao)->setFocusPolicy(Qt::NoFocus);
        g->addWidget(*descricao, row + 1, 2, 1, 9);
        *botao = ao(g, reticencias(this, bt), row + 1, 1);
        // Plain copies for the lambdas to capture: the double pointers are parameters of this
        // helper and no longer exist when Enter or a click arrives.
        QLineEdit* c = *codigo;
        QLineEdit* d = *descricao;
        // Enter looks up the code typed and opens the picker only when the field is blank; the
        // button goes straight to the picker.
        aoEnter(c, [this, c, d] { BuscarModelo(c, d); });
        connect(*botao, &QPushButton::clicked, this, [this, c, d] { EscolherModelo(c, d); });
    };
    modelo(6, "edtmodelo_nfe_romaneio", "edtdesc_modelo_nfe_romaneio", "btmodelo_nfe_romaneio",
           QString::fromUtf8("Modelo de NFe para emissão em ativação de romaneio - Saída de Manifesto para venda fora "
                             "do estabelecimento"),
           &edtmodelo_nfe_romaneio, &edtdesc_modelo_nfe_romaneio, &btmodelo_nfe_romaneio);
    // Row 8 because the model above uses two rows, its caption in 6 and its fields in 7.
    modelo(8, "edtmodelo_nfe_romaneio_ret", "edtdesc_modelo_nfe_romaneio_ret", "btmodelo_nfe_romaneio_ret",
           QString::fromUtf8("Modelo de NFe para emissão em desativação de romaneio - Retorno de Manifesto para venda "
                             "fora do estabelecimento"),
           &edtmodelo_nfe_romaneio_ret, &edtdesc_modelo_nfe_romaneio_ret, &btmodelo_nfe_romaneio_ret);
}

void PaginaNFe::montaMargens(QGridLayout* g)
{
    // Three characters are enough for a margin such as 3,5, the default Salvar writes.
    edtmargemesquerda = campo(g, "edtmargemesquerda", QStringLiteral("Margem esquerda"), 10, 0, 2, 3);
    decimal(edtmargemesquerda);
    edtmargemdireita = campo(g, "edtmargemdireita", QStringLiteral("Margem direita"), 10, 2, 2, 3);
    decimal(edtmargemdireita);
    cbemail = new QCheckBox(QString::fromUtf8("Enviar email ao destinatário após transmitir"), this);
    cbemail->setObjectName(QStringLiteral("cbemail"));
    teclas(cbemail);
    g->addWidget(cbemail, 12, 0, 1, 6);
    cbdespesasdistribuidas = new QCheckBox(QString::fromUtf8("Não distribuir o valor do Frete e Despesas nos ítens da "
                                                             "nota - Lançar no primeiro item"),
                                           this);
    cbdespesasdistribuidas->setObjectName(QStringLiteral("cbdespesasdistribuidas"));
    teclas(cbdespesasdistribuidas);
    g->addWidget(cbdespesasdistribuidas, 13, 0, 1, 8);
}

void PaginaNFe::montaResponsavel(QGridLayout* g)
{
    // The program's maker as the technical responsible of both models' notes.
    auto* rotulo = new QLabel(QString::fromUtf8("Responsável técnico (NF-e e NFC-e)"), this);
    // font() gives read-only access, so the bold is set on a copy that is then handed back to the
    // label.
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    g->addWidget(rotulo, 14, 0, 1, 6);
    // Eighteen characters hold a CNPJ with its punctuation, 14 digits and 4 marks. The check
    // before the save strips the marks and counts the digits alone.
    edtresptec_cnpj = campo(g, "edtresptec_cnpj", QStringLiteral("CNPJ"), 15, 0, 2, 18);
    edtresptec_contato = campo(g, "edtresptec_contato", QStringLiteral("Contato"), 15, 2, 3, 60);
    edtresptec_email = campo(g, "edtresptec_email", QStringLiteral("E-mail"), 15, 5, 4, 60);
    edtresptec_fone = campo(g, "edtresptec_fone", QStringLiteral("Telefone"), 15, 9, 3, 14);
    edtresptec_idcsrt = campo(g, "edtresptec_idcsrt", QStringLiteral("Identificador do CSRT"), 17, 0, 2, 2);
    soDigitos(edtresptec_idcsrt);
    edtresptec_csrt = campo(g, "edtresptec_csrt", QStringLiteral("CSRT"), 17, 2, 3, 100);
}

void PaginaNFe::ligaBotoes()
{
    connect(btimpressora_nfe, &QPushButton::clicked, this,
            [this] { edt_nome_impressora_NFE->setText(BuscarImpressora(edt_nome_impressora_NFE->text())); });
    connect(btlogo_nfe, &QPushButton::clicked, this,
            [this] { edtlogo_NFE->setText(AbreImagem(QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"))); });
    connect(btmarca_agua_nfe, &QPushButton::clicked, this,
            [this] { edtmarca_agua_NFE->setText(AbreImagem(QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp"))); });
    connect(btpastacontabil, &QPushButton::clicked, this,
            [this] { edtpastacontabil->setText(SelecionaPasta(edtpastacontabil->text())); });
    // When the advanced settings call returns, the window is switched to the tab `tsimpressoes`,
    // so the user does not come back to this one.
    connect(btconfigavancada, &QPushButton::clicked, this, [this] {
        Tfrmconfignf::Abrir();
        this->form().MostrarAba(QStringLiteral("tsimpressoes"));
    });
}

// The two description fields are left out on purpose of the binding: they derive from the codes,
// and Carregar fills them.
void PaginaNFe::ligaCampos()
{
    using S = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(cbdanfe, S::Path, QStringLiteral("NFe_DANFE_Modelo"), K::ItemIndex);
    b.bind(cbpreview_danfe, S::Path, QStringLiteral("NFe_DANFE_Mostrar_preview"), K::Boolean);
    b.bind(edt_nome_impressora_NFE, S::Path, QStringLiteral("NFe_Impressora_Padrao_Nome"), K::Text);
    b.bind(edtlogo_NFE, S::Path, QStringLiteral("NFe_Pasta_Logo"), K::UpperText);
    b.bind(edtmarca_agua_NFE, S::Path, QStringLiteral("NFe_Pasta_Marca_Agua"), K::UpperText);
    // The same column as the folder field of the NFC-e tab, so a folder saved here serves both.
    b.bind(edtpastacontabil, S::Path, QStringLiteral("CONTAB_Pasta_Arquivos"), K::Text);
    b.bind(cbemail, S::Path, QStringLiteral("NFe_Enviar_Email_Automatico"), K::Boolean);
    b.bind(edtmargemesquerda, S::Path, QStringLiteral("NFE_Margem_Esquerda"), K::Decimal);
    b.bind(edtmargemdireita, S::Path, QStringLiteral("NFE_Margem_Direita"), K::Decimal);
    b.bind(edtnumero_nfe, S::Sistema, QStringLiteral("numero_nfe"), K::IntegerOrZero,
           QString::fromUtf8("Sequência.Nr.NF-e"));
    b.bind(edtserienfe, S::Confignf, QStringLiteral("NFE_Serie"), K::IntegerOrZero, QString::fromUtf8("Série"));
    b.bind(cbdespesasdistribuidas, S::Confignf, QStringLiteral("NFe_Nao_Distribuir_DESP_FRETE"), K::Boolean);
    b.bind(edtmodelo_nfe_romaneio, S::Confignf, QStringLiteral("Codigo_modelo_NFe_romaneio"), K::Integer);
    b.bind(edtmodelo_nfe_romaneio_ret, S::Confignf, QStringLiteral("Codigo_modelo_NFe_romaneio_Retorno"), K::Integer);
    b.bind(edtresptec_cnpj, S::Confignf, QStringLiteral("RespTec_CNPJ"), K::Text);
    b.bind(edtresptec_contato, S::Confignf, QStringLiteral("RespTec_Contato"), K::Text);
    b.bind(edtresptec_email, S::Confignf, QStringLiteral("RespTec_Email"), K::Text);
    b.bind(edtresptec_fone, S::Confignf, QStringLiteral("RespTec_Fone"), K::Text);
    b.bind(edtresptec_idcsrt, S::Confignf, QStringLiteral("RespTec_idCSRT"), K::Integer,
           QStringLiteral("Identificador do CSRT"));
    // A binding of this kind can be flagged unreadable, which ResponsavelTecnicoCompleto looks at:
    // a blank field alone does not mean that no CSRT is stored.
    b.bind(edtresptec_csrt, S::Confignf, QStringLiteral("RespTec_CSRT"), K::Secret);
}

// The load comes first because the descriptions are looked up from the codes it puts in the
// fields. A blank code simply gives a blank description.
void PaginaNFe::Carregar()
{
    binder().load();
    edtdesc_modelo_nfe_romaneio->setText(DescricaoDoModelo(edtmodelo_nfe_romaneio->text()));
    edtdesc_modelo_nfe_romaneio_ret->setText(DescricaoDoModelo(edtmodelo_nfe_romaneio_ret->text()));
    cbdanfe->setFocus();
}

// The defaults go into the fields before the check, so when the check refuses the save they stay
// visible on the tab although nothing was written.
bool PaginaNFe::Salvar()
{
    if (edtserienfe->text().trimmed().isEmpty())
        edtserienfe->setText(QStringLiteral("1"));
    // A margin that reads as zero, such as 0 or 0,0, is replaced by 3,5, so a zero margin cannot
    // be saved from this tab.
    for (QLineEdit* m : {edtmargemesquerda, edtmargemdireita})
        if (TextoParaValor(m->text()) == 0)
            m->setText(QStringLiteral("3,5"));
    if (!ResponsavelTecnicoCompleto())
        return false;
    return gravar([this] { binder().save(); });
}

// Tests the fields in the order of the tab and stops at the first one that fails, handing recusar
// the message and the field concerned. Only true lets Salvar go on to write.
bool PaginaNFe::ResponsavelTecnicoCompleto()
{
    // Every note carries the group as stored: what the authority's schema
    // would refuse is refused here, where it can be mended.
    const QString cnpj = SomenteNumeros(edtresptec_cnpj->text());
    // Counts digits only, so (00) 0000-0000 is 10 whatever its punctuation, and falls within the 7
    // to 12 accepted below.
    const int fone = SomenteNumeros(edtresptec_fone->text()).size();
    const bool temId = !edtresptec_idcsrt->text().trimmed().isEmpty();
    const Binding* csrt = binder().find(edtresptec_csrt);
    // A stored CSRT that could not be read counts as present even though its field is blank.
    // Without this, the identifier next to it would look unpaired and block every save of the tab.
    const bool temCsrt = !edtresptec_csrt->text().trimmed().isEmpty() || (csrt && csrt->unreadable);
    // Without a CNPJ the group counts as not used: the method accepts at once and the other fields
    // are not looked at.
    if (cnpj.isEmpty())
        return true;
    // The length is tested first, so an 11-digit number is refused here whatever DocumentoValido
    // says of it.
    if (cnpj.size() != 14 || !DocumentoValido(cnpj))
        return recusar(QString::fromUtf8("CNPJ do responsável técnico inválido !"), edtresptec_cnpj);
    if (edtresptec_contato->text().trimmed().size() < 2)
        return recusar(QString::fromUtf8("Informe o contato do responsável técnico !"), edtresptec_contato);
    if (!edtresptec_email->text().contains(u'@') || edtresptec_email->text().trimmed().size() < 6)
        return recusar(QString::fromUtf8("E-mail do responsável técnico inválido !"), edtresptec_email);
    if (fone < 7 || fone > 12)
        return recusar(QString::fromUtf8("Telefone do responsável técnico inválido (DDD e número) !"), edtresptec_fone);
    // Unequal flags mean exactly one of the two is given. The field passed on is the missing one:
    // the CSRT when the identifier is there, the identifier when only the CSRT is.
    if (temId != temCsrt)
        return recusar(QString::fromUtf8("Informe o identificador e o CSRT juntos, ou nenhum dos dois !"),
                       temId ? edtresptec_csrt : edtresptec_idcsrt);
    return true;
}

// A blank code opens the picker, which fills both fields itself, so all that is left is to report
// when the code is still blank. A typed code is looked up and, when the model exists, only the
// description changes.
void PaginaNFe::BuscarModelo(QLineEdit* codigo, QLineEdit* descricao)
{
    if (codigo->text().trimmed().isEmpty()) {
        EscolherModelo(codigo, descricao);
        if (codigo->text().trimmed().isEmpty())
            naoEncontrado();
        return;
    }
    const QString d = DescricaoDoModelo(codigo->text());
    // The count runs only when the description came back empty. Zero rows means the model does not
    // exist; one row means it exists with a blank description, and the code is accepted.
    if (d.isEmpty()
        && !dm().dbdados
                .SelectValue(QStringLiteral("select count(*) from operacao where codigo=?"),
                             {codigo->text().trimmed().toInt()})
                .toInt()) {
        naoEncontrado();
        return;
    }
    descricao->setText(d);
}

// Leaving the picker without a choice clears the code and the description together, so the two
// never disagree; BuscarModelo reads the blank code as nothing picked. The NFC-e tab's
// EscolherCodigo differs here, as it keeps the old code.
void PaginaNFe::EscolherModelo(QLineEdit* codigo, QLineEdit* descricao)
{
    const std::optional<int> escolhido = SettingsPickers::pickOperation();
    codigo->setText(escolhido ? QString::number(*escolhido) : QString());
    descricao->setText(escolhido ? DescricaoDoModelo(codigo->text()) : QString());
}
