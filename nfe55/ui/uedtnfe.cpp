/*
 * Builds the editing window of one NF-e, identified by `numero`, and carries its data between the
 * widgets and the database. The constructor creates six pages and loads the first one; after that,
 * changing the tab reads the page now in front again. Header, delivery and extended note are saved
 * through GravarCabecalhoNFe, while items, installments and references go through shared datasets
 * that must stand on this document. Totals are recalculated in the database before they are shown,
 * and the installment balance is derived from them. Keyboard work passes through eventFilter,
 * which handles field exits first and then hands keys to the grid or header routines. Transmitting
 * saves the header first and closes the window only when the note was sent.
 */
#include "nfe55/ui/uedtnfe.h"

#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Widgets.h"
#include "clients/ui/ubuscacidades.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/CalculoItemNFe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/EdicaoNFe.h"
#include "nfe55/ImpressaoDANFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "nfe55/ui/CamposNFe.h"
#include "nfe55/ui/DigitacaoNFe.h"
#include "nfe55/ui/ugerenciador.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Fields.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

using namespace telanfe;

namespace {

// The grid layout file ties two distant places together: criaProdutos applies it when the item
// grid gets its columns, and FormClose writes it back. Both must use the same name.
const QString kLayoutProdutos = QStringLiteral("nfegridprod.cnf");
// First line of the notice avisoFrete shows; the sentence is finished there by the second line,
// which depends on whether the charges enter or leave the base.
const QString kFrete1 = QStringLiteral("Necessário carregar novamente os produtos para que o Frete");

// Callers go ahead with a deletion or a replacement only on true, so anything but a confirmation
// has to come back as false.
bool pergunta(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

// Common end for failures while a note is built, signed, validated or transmitted. An open
// transaction is rolled back before the alert appears, because the alert waits for the operator
// and the transaction would otherwise stay open all that time. The exception text is cut at each
// newline, so a message with three problems becomes three lines of the alert.
void erroDeValidacao(const std::exception& e)
{
    if (dm().dbdados.InTransaction())
        dm().dbdados.Rollback();
    MostraAlerta2(QStringLiteral("Erro nos dados da NFe."), QStringLiteral("Erro de validação !"),
                  QString::fromUtf8(e.what()).split(u'\n'), 0);
}

// A bold, right-aligned total the operator cannot focus.
constexpr ui::FieldStyle kTotal{.access = ui::Access::Shown, .width = 130, .alignRight = true, .bold = true};

// The order of `itens` is part of the stored data: the save methods write the chosen position
// itself into the database, and the loading methods set it back. Inserting or reordering items
// changes the meaning of documents already saved.
RadioGroup* radio(QWidget* pai, const char* nome, const QString& legenda, const QStringList& itens, int colunas)
{
    auto* r = new RadioGroup(legenda, itens, pai, colunas);
    r->setObjectName(QLatin1String(nome));
    return r;
}

// Brings a typed amount to the program's money text. The exit routines apply it so that a later
// comparison or save works on normalized text.
QString dinheiroDigitado(const QLineEdit* e) { return FormataTextoValor(e->text()).trimmed(); }
// A flag without a usable value counts as not ticked, so a NULL column never raises an error here.
bool marcado(const QVariant& v) { return FlagDoCampo(v).value_or(false); }
QString dataCurta(const QVariant& v) { return v.isNull() ? QString() : FormataDataCurta(v.toDate()); }
// The leading zero lets an empty field convert to 0 instead of failing: "" becomes "0", and "12"
// becomes "012", still 12 because toInt reads base ten. Text that is not a number also gives 0,
// and so does a negative one, since "-5" becomes "0-5".
int inteiroDe(const QString& t) { return (QStringLiteral("0") + t.trimmed()).toInt(); }
// An invalid or blank date becomes a null that still carries the QDate type, so the column is
// emptied rather than given a made-up day.
QVariant dataDoCampo(const QLineEdit* e)
{
    return DataValida(e->text()) ? QVariant(TextoParaData(e->text())) : QVariant(QMetaType(QMetaType::QDate));
}

// Each call queries the document's row again and nothing is kept between calls. That is why
// methods that recalculate or save first and read afterwards see the new values, and why a Leitura
// taken before a recalculation must not be used for totals.
Leitura lerNFe(int numero) { return Ler(QStringLiteral("select * from nfe where numero=?"), {numero}); }

} // namespace

// The order here matters. The pages come first because instalaTeclas walks the field lists and the
// leave buttons they create; then the shared tables are placed on the document, and only then is
// the first page loaded. `venda_numero` is the sale behind the note, and only a value above zero
// makes bttransmitirClick mark a sale.
Tfrmedtnfe::Tfrmedtnfe(int numero_, int venda_numero_, QWidget* parent)
    : QDialog(parent), numero(numero_), venda_numero(venda_numero_), nfe_(TabelaNFe())
{
    setObjectName(QStringLiteral("frmedtnfe"));
    setWindowTitle(QStringLiteral("Edição de Nota Fiscal"));
    QLabel* titulo =
        ui::titleBar(this, QString::fromUtf8("Edição de Nota Fiscal Eletrônica"), ui::TitleSize::Large, "lbtitulo");
    btvisualizar = ui::button(this, "btvisualizar", QStringLiteral("Visualizar DANFE"), ui::Focus::Taken, 30);
    btverificar = ui::button(this, "btverificar", QString::fromUtf8("Verificar validação"), ui::Focus::Taken, 30);
    bttransmitir =
        ui::button(this, "bttransmitir", QStringLiteral("Transmitir NFe ( Enviar para SEFAZ)"), ui::Focus::Taken, 30);
    // Without focus these buttons stay out of the Tab and ENTER path, and clicking one does not
    // take the focus from the field being typed.
    for (QPushButton* b : {btvisualizar, btverificar, bttransmitir})
        b->setFocusPolicy(Qt::NoFocus);
    connect(btvisualizar, &QPushButton::clicked, this, &Tfrmedtnfe::btvisualizarClick);
    connect(btverificar, &QPushButton::clicked, this, &Tfrmedtnfe::btverificarClick);
    connect(bttransmitir, &QPushButton::clicked, this, &Tfrmedtnfe::bttransmitirClick);

    pgnf = new QTabWidget(this);
    pgnf->setObjectName(QStringLiteral("pgnf"));
    tbsdadosnf = criaCabecalho();
    tbsprod = criaProdutos();
    tbspgto = criaFaturamento();
    TabSheet1 = criaReferencias();
    TabSheet4 = criaEntrega();
    TabSheet5 = criaObservacao();
    pgnf->addTab(tbsdadosnf, QStringLiteral("&Dados da NF"));
    pgnf->addTab(tbsprod, QStringLiteral("&Produtos da NF"));
    pgnf->addTab(tbspgto, QStringLiteral("&Faturamento "));
    pgnf->addTab(TabSheet1, QStringLiteral("Documentos Referenciados"));
    pgnf->addTab(TabSheet4, QStringLiteral("Entrega / Retirada"));
    pgnf->addTab(TabSheet5, QString::fromUtf8("Observação estendida"));
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already changes the current page. Connected earlier, paginaMudou would run in the middle of
    // the construction, before the remaining pages and the keys exist.
    connect(pgnf, &QTabWidget::currentChanged, this, &Tfrmedtnfe::paginaMudou);

    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo, 1);
    topo->addWidget(btvisualizar);
    topo->addWidget(btverificar);
    topo->addWidget(bttransmitir);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(topo);
    layout->addWidget(pgnf, 1);
    resize(1340, 720);
    instalaTeclas();
    posicionado();
    MostrarDados();
}

// ---------------------------------------------------------------- building

QWidget* Tfrmedtnfe::criaCabecalho()
{
    // The page is created without a parent; the addTab call in the constructor gives it to the tab
    // widget, which then owns it and its children. The same holds for the other five pages.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsdadosnf"));
    using D = DigitacaoNFe;

    auto* nota = new QGroupBox(QStringLiteral("Nota Fiscal"), pagina);
    edtnumero = edit(nota, "edtnumero", 14, D::Numerais);
    edtnumero->setReadOnly(true); // the number comes from the shop's counter at the transmission
    edtnumero->setFixedWidth(90);
    edtcodigo_operacao = edit(nota, "edtcodigo_operacao", 9, D::Numerais);
    edtcodigo_operacao->setFixedWidth(60);
    btbuscaoperacao = reticencias(nota, "btbuscaoperacao");
    edtnatureza = edit(nota, "edtnatureza", 100, D::Texto);
    edtdtemissao = ui::dateField(nota, "edtdtemissao");
    edtdtsaida = ui::dateField(nota, "edtdtsaida");
    edthora = ui::maskedField(nota, "edthora", QStringLiteral("99:99"), {.width = 55});
    edtvlfrete = edit(nota, "edtvlfrete", 16, D::Valor);
    edtvldespesas = edit(nota, "edtvldespesas", 16, D::Valor);
    for (QLineEdit* e : {edtvlfrete, edtvldespesas}) {
        e->setFixedWidth(100);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    edtromaneio = edit(nota, "edtromaneio", 10, D::Numerais);
    // Read-only because the number is meant to come from the search button or be removed by the
    // "X" button. It is also left out of the header field lists, so neither the ENTER walk nor the
    // header keys reach it.
    edtromaneio->setReadOnly(true);
    edtromaneio->setFixedWidth(70);
    btbuscaromaneio = reticencias(nota, "btbuscaromaneio");
    btlimparomaneio = reticencias(nota, "btlimparomaneio");
    btlimparomaneio->setText(QStringLiteral("X"));
    auto* ln = new QGridLayout(nota);
    ln->setVerticalSpacing(1);
    ln->setContentsMargins(6, 2, 6, 4);
    rotulado(ln, 0, 0, QStringLiteral("NF.Nro."), edtnumero);
    ln->addWidget(new QLabel(QString::fromUtf8("Operação")), 0, 1);
    ln->addWidget(caixaLayout(comBotao(edtcodigo_operacao, btbuscaoperacao)), 1, 1);
    rotulado(ln, 0, 2, QString::fromUtf8("Natureza da operação"), edtnatureza);
    rotulado(ln, 0, 3, QString::fromUtf8("Dt.Emissão"), edtdtemissao);
    rotulado(ln, 0, 4, QString::fromUtf8("Dt.Saída"), edtdtsaida);
    rotulado(ln, 0, 5, QStringLiteral("H.Saida"), edthora);
    rotulado(ln, 0, 6, QStringLiteral("Frete R$"), edtvlfrete);
    rotulado(ln, 0, 7, QStringLiteral("Despesas R$"), edtvldespesas);
    ln->addWidget(new QLabel(QStringLiteral("Romaneio Nr")), 0, 8);
    ln->addWidget(caixaLayout(comBotao(edtromaneio, btbuscaromaneio, btlimparomaneio)), 1, 8);
    ln->setColumnStretch(2, 1);

    // The position goes straight to the column `tpNF`: 0 for the first item and 1 for the second.
    // F6 and F7, handled in teclaCabecalho, set the same two positions.
    rgefeito = radio(pagina, "rgefeito", QStringLiteral("Efeito da NF"),
                     {QString::fromUtf8("F6 - Saída"), QStringLiteral("F7 - Entrada")}, 1);
    // The position is stored in `finNFe`, from 0 for "Normal" to 3 for "Complementar".
    // MostrarProdutos relies on this numbering when it treats every value above 0 as a note whose
    // totals are enabled.
    rgfinalidade = radio(pagina, "rgfinalidade", QStringLiteral("Finalidade da NFe"),
                         {QStringLiteral("Normal"), QString::fromUtf8("Devolução"), QStringLiteral("Ajuste"),
                          QStringLiteral("Complementar")},
                         2);
    cbcredito_icms = ui::checkBox(pagina, "cbcredito_icms", QString::fromUtf8("Ceder crédito de ICMS"));
    cbtributos = ui::checkBox(pagina, "cbtributos", QString::fromUtf8("Apresentar tributos para transparência fiscal"));
    cbconsumidor = ui::checkBox(pagina, "cbconsumidor", QStringLiteral("Consumidor final"));
    cb_incluir_frete_na_bcicms =
        ui::checkBox(pagina, "cb_incluir_frete_na_bcicms",
                     QString::fromUtf8("Incluir o valor do Frete e Despesas Acessórias na base do ICMS"));
    cb_incluir_frete_na_bcicmsst =
        ui::checkBox(pagina, "cb_incluir_frete_na_bcicmsst",
                     QString::fromUtf8("Incluir o valor do Frete e Despesas Acessórias na base do ICMS ST"));
    // The signal is `clicked`, which Qt sends for the operator's action but not for setChecked.
    // MostrarDados can therefore load both boxes without the notice about reloading the products
    // popping up each time the page is shown.
    connect(cb_incluir_frete_na_bcicms, &QCheckBox::clicked, this, &Tfrmedtnfe::cb_incluir_frete_na_bcicmsClick);
    connect(cb_incluir_frete_na_bcicmsst, &QCheckBox::clicked, this, &Tfrmedtnfe::cb_incluir_frete_na_bcicmsstClick);
    auto* caixas = new QGridLayout;
    caixas->setVerticalSpacing(0);
    caixas->addWidget(cbcredito_icms, 0, 0);
    caixas->addWidget(cbconsumidor, 0, 1);
    caixas->addWidget(cbtributos, 1, 0, 1, 2);
    caixas->addWidget(cb_incluir_frete_na_bcicms, 2, 0, 1, 2);
    caixas->addWidget(cb_incluir_frete_na_bcicmsst, 3, 0, 1, 2);

    auto* dest = new QGroupBox(QString::fromUtf8("Destinatário"), pagina);
    edtcodigo = edit(dest, "edtcodigo", 10, D::Numerais);
    // Never visible, but it carries the client's code between the search, the document's `codigo`
    // column and the save. It is empty when the recipient was typed by hand, and the save then
    // stores NULL.
    edtcodigo->hide();
    edtcnpj = edit(dest, "edtcnpj", 25, D::Texto);
    buscacli = reticencias(dest, "buscacli");
    btconsulta = ui::button(dest, "btconsulta", QString(), ui::Focus::Taken, 30);
    btconsulta->setToolTip(QStringLiteral("Consulta do cadastro na SEFAZ"));
    btconsulta->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btconsulta->setFixedWidth(30);
    btconsulta->setFocusPolicy(Qt::NoFocus);
    edtie = edit(dest, "edtie", 25, D::NumeraisTraco);
    edtnome = edit(dest, "edtnome", 60, D::Texto);
    edtfone = edit(dest, "edtfone", 30, D::Texto);
    edtcep = edit(dest, "edtcep", 9, D::NumeraisTraco);
    edtendereco = edit(dest, "edtendereco", 60, D::Texto);
    edtnro = edit(dest, "edtnro", 10, D::Numerais);
    edtcomplemento = edit(dest, "edtcomplemento", 10, D::Texto);
    edtbairro = edit(dest, "edtbairro", 30, D::Texto);
    edtcidadecliente = edit(dest, "edtcidadecliente", 30, D::Cidade);
    btbuscacidadecliente = reticencias(dest, "btbuscacidadecliente");
    edtufcliente = edit(dest, "edtufcliente", 2, D::Texto);
    edtufcliente->setFixedWidth(40);
    edtemail = edit(dest, "edtemail", 60, D::Email);
    btcadastracli =
        ui::button(dest, "btcadastracli", QStringLiteral("Salvar dados em cadastro do cliente"), ui::Focus::Taken, 30);
    btcadastracli->setFocusPolicy(Qt::NoFocus);
    auto* ld = new QGridLayout(dest);
    ld->setVerticalSpacing(1);
    ld->setContentsMargins(6, 2, 6, 4);
    ld->addWidget(new QLabel(QStringLiteral("CPF / CNPJ")), 0, 0);
    ld->addWidget(caixaLayout(comBotao(edtcnpj, buscacli, btconsulta)), 1, 0);
    rotulado(ld, 0, 1, QString::fromUtf8("Inscrição Estadual"), edtie);
    rotulado(ld, 0, 2, QStringLiteral("Nome / Razão Social"), edtnome, 3);
    rotulado(ld, 0, 5, QStringLiteral("Telefone"), edtfone);
    rotulado(ld, 2, 0, QStringLiteral("F3 - CEP"), edtcep);
    rotulado(ld, 2, 1, QString::fromUtf8("Endereço"), edtendereco, 2);
    rotulado(ld, 2, 3, QStringLiteral("Nro."), edtnro);
    rotulado(ld, 2, 4, QStringLiteral("Complemento"), edtcomplemento);
    rotulado(ld, 2, 5, QStringLiteral("Bairro"), edtbairro);
    ld->addWidget(new QLabel(QStringLiteral("Cidade")), 4, 0);
    ld->addWidget(caixaLayout(comBotao(edtcidadecliente, btbuscacidadecliente)), 5, 0);
    rotulado(ld, 4, 1, QStringLiteral("UF"), edtufcliente);
    rotulado(ld, 4, 2, QStringLiteral("E-Mail do Cliente - Destinatário"), edtemail, 2);
    ld->addWidget(btcadastracli, 5, 4, 1, 2);
    ld->setColumnStretch(2, 1);
    ld->setColumnStretch(0, 1);

    auto* transp = new QGroupBox(QStringLiteral("Transportadora / Volumes"), pagina);
    rgfrete = radio(transp, "rgfrete", QStringLiteral("Frete por conta de"),
                    {QStringLiteral("CTRL+E - Emitente"), QStringLiteral("CTRL+D - Destinatario"),
                     QStringLiteral("CTRL+T - Terceiros"), QStringLiteral("CTRL+S - Sem frete")},
                    4);
    edtcnpjtransp = edit(transp, "edtcnpjtransp", 20, D::Texto);
    btbuscatransp = reticencias(transp, "btbuscatransp");
    edtnometransp = edit(transp, "edtnometransp", 60, D::Texto);
    edtietransp = edit(transp, "edtietransp", 20, D::NumeraisTraco);
    edtenderecotransp = edit(transp, "edtenderecotransp", 40, D::Texto);
    edtcidadetransp = edit(transp, "edtcidadetransp", 30, D::Cidade);
    edtuftransp = edit(transp, "edtuftransp", 2, D::Texto);
    edtuftransp->setFixedWidth(40);
    edtemailtransp = edit(transp, "edtemailtransp", 80, D::Email);
    edtplaca = edit(transp, "edtplaca", 10, D::Texto);
    edtufplaca = edit(transp, "edtufplaca", 2, D::Texto);
    edtufplaca->setFixedWidth(40);
    edtrntc = edit(transp, "edtrntc", 20, D::Texto);
    edtqtde = edit(transp, "edtqtde", 20, D::Numerais);
    edtespecie = edit(transp, "edtespecie", 20, D::Texto);
    edtmarca = edit(transp, "edtmarca", 20, D::Texto);
    edtnumeracao = edit(transp, "edtnumeracao", 20, D::Texto);
    edtpesol = edit(transp, "edtpesol", 20, D::Valor);
    edtpesob = edit(transp, "edtpesob", 20, D::Valor);
    auto* lt = new QGridLayout(transp);
    lt->setVerticalSpacing(1);
    lt->setContentsMargins(6, 2, 6, 4);
    lt->addWidget(rgfrete, 0, 0, 1, 8);
    lt->addWidget(new QLabel(QStringLiteral("CPF / CNPJ")), 1, 0);
    lt->addWidget(caixaLayout(comBotao(edtcnpjtransp, btbuscatransp)), 2, 0);
    rotulado(lt, 1, 1, QStringLiteral("Nome"), edtnometransp, 2);
    rotulado(lt, 1, 3, QString::fromUtf8("Insc. Estadual"), edtietransp);
    rotulado(lt, 1, 4, QString::fromUtf8("Endereço"), edtenderecotransp, 2);
    rotulado(lt, 1, 6, QStringLiteral("Cidade"), edtcidadetransp);
    rotulado(lt, 1, 7, QStringLiteral("UF"), edtuftransp);
    rotulado(lt, 3, 0, QStringLiteral("E-Mail"), edtemailtransp);
    rotulado(lt, 3, 1, QStringLiteral("Placa"), edtplaca);
    rotulado(lt, 3, 2, QStringLiteral("UF"), edtufplaca);
    rotulado(lt, 3, 3, QStringLiteral("RNTC / ANTT"), edtrntc);
    rotulado(lt, 5, 0, QStringLiteral("Qtde"), edtqtde);
    rotulado(lt, 5, 1, QString::fromUtf8("Espécie"), edtespecie);
    rotulado(lt, 5, 2, QStringLiteral("Marca"), edtmarca);
    rotulado(lt, 5, 3, QString::fromUtf8("Numeração"), edtnumeracao);
    rotulado(lt, 5, 4, QString::fromUtf8("Peso Líquido"), edtpesol);
    rotulado(lt, 5, 5, QStringLiteral("Peso Bruto"), edtpesob);

    auto* info = new QGroupBox(QString::fromUtf8("Informações complementares"), pagina);
    auto* li = new QGridLayout(info);
    li->setVerticalSpacing(1);
    li->setContentsMargins(6, 2, 6, 4);
    const char* nomesObs[] = {"edtobs1", "edtobs2", "edtobs3", "edtobs4", "edtobs5", "edtobs6"};
    for (int i = 0; i < 6; ++i) {
        // Six lines fill two columns of three, downwards: index 4 lands on row 1, column 1. The
        // widget order in obs_ is also the order of the columns obs1 to obs6 and of the ENTER
        // walk.
        obs_[i] = edit(info, nomesObs[i], 100, D::Texto);
        li->addWidget(obs_[i], i % 3, i / 3);
    }
    // The six named members point to the same widgets as obs_; the loops that load, save and fill
    // the lines use the array.
    edtobs1 = obs_[0];
    edtobs2 = obs_[1];
    edtobs3 = obs_[2];
    edtobs4 = obs_[3];
    edtobs5 = obs_[4];
    edtobs6 = obs_[5];

    btinforma =
        ui::button(pagina, "btinforma", QString::fromUtf8("F2 - Carregar informações padrão"), ui::Focus::Taken, 30);
    btsalvanf = ui::button(pagina, "btsalvanf", QStringLiteral("&Salvar"), ui::Focus::Taken, 30);
    btvoltanf = ui::button(pagina, "btvoltanf", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    for (QPushButton* b : {btsalvanf, btvoltanf})
        b->setMinimumWidth(130);

    connect(btbuscaoperacao, &QPushButton::clicked, this, &Tfrmedtnfe::btbuscaoperacaoClick);
    connect(btbuscaromaneio, &QPushButton::clicked, this, &Tfrmedtnfe::btbuscaromaneioClick);
    connect(btlimparomaneio, &QPushButton::clicked, this, &Tfrmedtnfe::btlimparomaneioClick);
    connect(buscacli, &QPushButton::clicked, this, &Tfrmedtnfe::buscacliClick);
    connect(btconsulta, &QPushButton::clicked, this, &Tfrmedtnfe::btconsultaClick);
    connect(btcadastracli, &QPushButton::clicked, this, &Tfrmedtnfe::btcadastracliClick);
    // One routine serves the recipient and the delivery address, so the lambda names the pair of
    // fields that receives the chosen city and its UF.
    connect(btbuscacidadecliente, &QPushButton::clicked, this,
            [this] { btbuscacidadeClick(edtcidadecliente, edtufcliente); });
    connect(btbuscatransp, &QPushButton::clicked, this, &Tfrmedtnfe::btbuscatranspClick);
    connect(btinforma, &QPushButton::clicked, this, &Tfrmedtnfe::btinformaClick);
    connect(btsalvanf, &QPushButton::clicked, this, [this] { btsalvanfClick(); });
    connect(btvoltanf, &QPushButton::clicked, this, &QDialog::reject);

    auto* meio = new QHBoxLayout;
    meio->addWidget(rgefeito);
    meio->addWidget(rgfinalidade);
    meio->addLayout(caixas, 1);
    // The complementary lines follow the amounts, as ENTER goes.
    auto* linhas = new QHBoxLayout;
    linhas->addWidget(info, 1);
    auto* padrao = new QVBoxLayout;
    padrao->addStretch();
    padrao->addWidget(btinforma);
    linhas->addLayout(padrao);
    auto* salvar = new QVBoxLayout;
    salvar->addWidget(btsalvanf);
    salvar->addWidget(btvoltanf);
    meio->addLayout(salvar);
    auto* l = new QVBoxLayout(pagina);
    l->setSpacing(3);
    l->addWidget(nota);
    l->addLayout(linhas);
    l->addLayout(meio);
    l->addWidget(dest);
    l->addWidget(transp);

    // Membership in this list decides behaviour, not only grouping: it gives a field its keys in
    // teclaCabecalho and its exit routine in eventFilter. The volume fields, from edtqtde to
    // edtpesob, are drawn in the carrier's frame but belong here, so F2 in them loads the standard
    // lines, while F2 in a field of camposTransporte_ chooses who pays the freight.
    camposCabecalho_ = {edtnumero,    edtcodigo_operacao,
                        edtnatureza,  edtdtemissao,
                        edtdtsaida,   edthora,
                        edtvlfrete,   edtvldespesas,
                        edtcnpj,      edtie,
                        edtnome,      edtfone,
                        edtcep,       edtendereco,
                        edtnro,       edtcomplemento,
                        edtbairro,    edtcidadecliente,
                        edtufcliente, edtemail,
                        edtqtde,      edtespecie,
                        edtmarca,     edtnumeracao,
                        edtpesol,     edtpesob};
    for (QLineEdit* e : obs_)
        camposCabecalho_ << e;
    camposTransporte_ = {edtcnpjtransp, edtnometransp,  edtietransp, edtenderecotransp, edtcidadetransp,
                         edtuftransp,   edtemailtransp, edtplaca,    edtufplaca,        edtrntc};
    // ENTER walks the fields in the order they are filled: the note, its
    // lines, the recipient, the carrier and the volumes, "Peso Bruto" last
    // (its ENTER saves). Choices are made with their keys.
    QList<QWidget*> ordem{edtnumero, edtcodigo_operacao, edtnatureza,  edtdtemissao, edtdtsaida,
                          edthora,   edtvlfrete,         edtvldespesas};
    for (QLineEdit* e : obs_)
        ordem << e;
    ordem << QList<QWidget*>{edtcnpj, edtie,          edtnome,   edtfone,          edtcep,       edtendereco,
                             edtnro,  edtcomplemento, edtbairro, edtcidadecliente, edtufcliente, edtemail}
          << camposTransporte_ << QList<QWidget*>{edtqtde, edtespecie, edtmarca, edtnumeracao, edtpesol, edtpesob};
    // setTabOrder links one pair at a time, so the chain is complete only when the pairs are set
    // in sequence, each starting with the widget that ended the one before.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // The manifest is filled by its buttons, so a click on the field must not bring the focus into
    // it.
    edtromaneio->setFocusPolicy(Qt::NoFocus);
    return pagina;
}

QWidget* Tfrmedtnfe::criaProdutos()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbsprod"));
    dbgridprod = new QTableView(pagina);
    dbgridprod->setObjectName(QStringLiteral("dbgridprod"));
    // The model shows the shared item dataset, the same one the item editor and the delete button
    // work on. The row current in the grid is therefore the row those actions use.
    modeloProd_ = new GradeColunas(&TabelaItensNFe(), ColunasDosItensNFe(), this);
    // The widths set here are only defaults. The saved layout is applied last so that what the
    // operator arranged wins over them; the other way round, the defaults would undo it at every
    // opening.
    modeloProd_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Item", 40);
        GradeColunas::largura(g, "Descrição do Produto", 260);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutProdutos)));
    };
    modeloProd_->mostraEm(*dbgridprod);
    // Sends the grid's keys through eventFilter to teclaGrade, where INS, ENTER, DEL and ESC do
    // the work of the buttons.
    dbgridprod->installEventFilter(this);
    connect(dbgridprod, &QTableView::doubleClicked, this, &Tfrmedtnfe::btalterarprodClick);

    btnovoprod = ui::button(pagina, "btnovoprod", QStringLiteral("INS - Novo"), ui::Focus::Taken, 30);
    btalterarprod = ui::button(pagina, "btalterarprod", QStringLiteral("ENTER - Alterar"), ui::Focus::Taken, 30);
    btapagarprod = ui::button(pagina, "btapagarprod", QStringLiteral("DEL - Apagar"), ui::Focus::Taken, 30);
    btvoltaprod = ui::button(pagina, "btvoltaprod", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    connect(btnovoprod, &QPushButton::clicked, this, &Tfrmedtnfe::btnovoprodClick);
    connect(btalterarprod, &QPushButton::clicked, this, &Tfrmedtnfe::btalterarprodClick);
    connect(btapagarprod, &QPushButton::clicked, this, &Tfrmedtnfe::btapagarprodClick);
    connect(btvoltaprod, &QPushButton::clicked, this, &QDialog::reject);

    edttotalvlprod = ui::textField(pagina, "edttotalvlprod", kTotal);
    edtdespesas = ui::textField(pagina, "edtdespesas", kTotal);
    edtfrete = ui::textField(pagina, "edtfrete", kTotal);
    edttotalnf = ui::textField(pagina, "edttotalnf", kTotal);
    pnsimples = new QWidget(pagina);
    pnsimples->setObjectName(QStringLiteral("pnsimples"));
    lbvaloricmscredito = new QLabel(pnsimples);
    lbvaloricmscredito->setObjectName(QStringLiteral("lbvaloricmscredito"));
    auto* ls = new QHBoxLayout(pnsimples);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(new QLabel(QString::fromUtf8("Crédito de ICMS R$"), pnsimples));
    ls->addWidget(lbvaloricmscredito);
    ls->addWidget(new QLabel(QStringLiteral("%"), pnsimples));
    // Recomputes the ICMS credit whenever the products total shown changes, so MostrarTotais
    // updates it without calling it. The rate is read from the document each time and is a
    // percentage: a total of 1000 at a rate of 2.5 gives 1000 * 2.5 / 100 = 25.
    connect(edttotalvlprod, &QLineEdit::textChanged, this, [this](const QString& t) {
        const double aliquota = lerNFe(numero).primeira().numero("aliquota_aproveitammento_icms");
        lbvaloricmscredito->setText(dinheiro(TextoParaValor(t) * aliquota / 100));
    });

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnovoprod, btalterarprod, btapagarprod})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btvoltaprod);
    auto* totais = new QHBoxLayout;
    totais->addWidget(pnsimples);
    totais->addStretch();
    for (auto [legenda, campo] :
         {std::pair{"Valor dos Produtos", edttotalvlprod}, std::pair{"Despesas R$", edtdespesas},
          std::pair{"Frete R$", edtfrete}, std::pair{"Total da NF R$", edttotalnf}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(legenda), pagina));
        totais->addWidget(campo);
    }
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(dbgridprod, 1);
    l->addLayout(totais);
    l->addLayout(botoes);
    return pagina;
}

QWidget* Tfrmedtnfe::criaFaturamento()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tbspgto"));
    QLabel* titulo = ui::label(pagina, nullptr, QStringLiteral("Desdobramento do pagamento"), 12);
    edtvalornf = ui::textField(pagina, "edtvalornf", kTotal);
    edtfaturado = ui::textField(pagina, "edtfaturado", kTotal);
    edtsaldofat = ui::textField(pagina, "edtsaldofat", kTotal);

    pgparcelas = new QTabWidget(pagina);
    pgparcelas->setObjectName(QStringLiteral("pgparcelas"));
    tsparcelas = new QWidget;
    tsparcelas->setObjectName(QStringLiteral("tsparcelas"));
    dbgriddup = new QTableView(tsparcelas);
    dbgriddup->setObjectName(QStringLiteral("dbgriddup"));
    // Shows the shared installment dataset. Its current row is the one mostraEdicaoDup loads,
    // btsalvadupClick changes and btapagardupClick deletes.
    modeloDup_ = new GradeColunas(
        &TabelaParcelasNFe(),
        {{"dup", "Duplicata"}, {"venc", "Vencimento"}, {"valor", "Valor"}, {"forma", "Forma de Pgto."}}, this);
    modeloDup_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Duplicata", 120);
        GradeColunas::largura(g, "Vencimento", 100);
        GradeColunas::largura(g, "Valor", 110);
        GradeColunas::largura(g, "Forma de Pgto.", 200);
    };
    modeloDup_->mostraEm(*dbgriddup);
    dbgriddup->installEventFilter(this);
    connect(dbgriddup, &QTableView::doubleClicked, this, &Tfrmedtnfe::btalterardupClick);
    btnovadup = ui::button(tsparcelas, "btnovadup", QStringLiteral("INS - Nova parcela"), ui::Focus::Taken, 30);
    btalterardup =
        ui::button(tsparcelas, "btalterardup", QStringLiteral("ENTER - Alterar parcela"), ui::Focus::Taken, 30);
    btapagardup = ui::button(tsparcelas, "btapagardup", QStringLiteral("DEL - Apagar parcela"), ui::Focus::Taken, 30);
    btparcelar =
        ui::button(tsparcelas, "btparcelar", QString::fromUtf8("F2 - Parcelar automático"), ui::Focus::Taken, 30);
    btvoltadup = ui::button(tsparcelas, "btvoltadup", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    connect(btnovadup, &QPushButton::clicked, this, &Tfrmedtnfe::btnovadupClick);
    connect(btalterardup, &QPushButton::clicked, this, &Tfrmedtnfe::btalterardupClick);
    connect(btapagardup, &QPushButton::clicked, this, &Tfrmedtnfe::btapagardupClick);
    connect(btparcelar, &QPushButton::clicked, this, &Tfrmedtnfe::btparcelarClick);
    connect(btvoltadup, &QPushButton::clicked, this, &QDialog::reject);
    auto* bd = new QVBoxLayout;
    for (QPushButton* b : {btnovadup, btalterardup, btapagardup, btparcelar})
        bd->addWidget(b);
    bd->addStretch();
    bd->addWidget(btvoltadup);
    auto* lp = new QHBoxLayout(tsparcelas);
    lp->addWidget(dbgriddup, 1);
    lp->addLayout(bd);

    tsedicaodup = new QWidget;
    tsedicaodup->setObjectName(QStringLiteral("tsedicaodup"));
    edtforma = edit(tsedicaodup, "edtforma", 13, DigitacaoNFe::Texto);
    btbuscaforma = reticencias(tsedicaodup, "btbuscaforma");
    edtdup = edit(tsedicaodup, "edtdup", 13, DigitacaoNFe::Texto);
    edtvencdup = ui::dateField(tsedicaodup, "edtvencdup", ui::Access::Typed, 100);
    edtvalordup = edit(tsedicaodup, "edtvalordup", 16, DigitacaoNFe::Valor);
    edtvalordup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btsalvadup = ui::button(tsedicaodup, "btsalvadup", QStringLiteral("&Salvar dados"), ui::Focus::Taken, 30);
    btcanceladup = ui::button(tsedicaodup, "btcanceladup", QStringLiteral("ESC - Cancelar"), ui::Focus::Taken, 30);
    connect(btbuscaforma, &QPushButton::clicked, this, &Tfrmedtnfe::btbuscaformaClick);
    connect(btsalvadup, &QPushButton::clicked, this, &Tfrmedtnfe::btsalvadupClick);
    connect(btcanceladup, &QPushButton::clicked, this, &Tfrmedtnfe::btcanceladupClick);
    auto* le = new QGridLayout;
    le->addWidget(new QLabel(QStringLiteral("Forma de pagamento")), 0, 0);
    le->addWidget(caixaLayout(comBotao(edtforma, btbuscaforma)), 1, 0);
    rotulado(le, 2, 0, QStringLiteral("Duplicata"), edtdup);
    rotulado(le, 4, 0, QStringLiteral("Vencimento"), edtvencdup);
    rotulado(le, 6, 0, QStringLiteral("Valor"), edtvalordup);
    auto* lb = new QHBoxLayout;
    lb->addWidget(btsalvadup);
    lb->addWidget(btcanceladup);
    le->addLayout(lb, 8, 0);
    auto* ed = new QHBoxLayout(tsedicaodup);
    ed->addLayout(le);
    ed->addStretch();
    pgparcelas->addTab(tsparcelas, QStringLiteral("Parcelas"));
    pgparcelas->addTab(tsedicaodup, QString::fromUtf8("Edição"));
    // The list and the edit form exclude each other: just one of the two tabs is enabled at a
    // time. The form opens through mostraEdicaoDup, which decides beforehand whether it adds or
    // changes an installment; a free click on the tab would skip that decision.
    pgparcelas->setTabEnabled(1, false);

    auto* totais = new QHBoxLayout;
    for (auto [legenda, campo] : {std::pair{"Valor da NF R$", edtvalornf}, std::pair{"Faturado R$", edtfaturado},
                                  std::pair{"Saldo R$", edtsaldofat}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(legenda), pagina));
        totais->addWidget(campo);
    }
    totais->addStretch();
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(titulo);
    l->addLayout(totais);
    l->addWidget(pgparcelas, 1);
    return pagina;
}

QWidget* Tfrmedtnfe::criaReferencias()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet1"));
    QLabel* titulo = ui::label(pagina, nullptr, QStringLiteral("Documentos referenciados"), 12);
    pgreferencias = new QTabWidget(pagina);
    pgreferencias->setObjectName(QStringLiteral("pgreferencias"));

    tsdocumentos = new QWidget;
    tsdocumentos->setObjectName(QStringLiteral("tsdocumentos"));
    dbgridnfref = new QTableView(tsdocumentos);
    dbgridnfref->setObjectName(QStringLiteral("dbgridnfref"));
    // Shows the shared table of referenced documents. One row layout serves every kind of
    // reference, so the columns for rural notes, receipts and electronic notes stand side by side.
    modeloRef_ = new GradeColunas(&TabelaReferenciasNFe(),
                                  {{"cUF", "UF"},
                                   {"AAMM", "AA-MM"},
                                   {"CNPJCPF", "CNPJ / CPF"},
                                   {"IE", "Insc Estadual."},
                                   {"modelo", "Modelo"},
                                   {"serie", "Série"},
                                   {"nNF", "NF. Nr."},
                                   {"ECF_modelo", "ECF Modelo"},
                                   {"ECF_nECF", "Nr.ECF."},
                                   {"ECF_nCOO", "COO"},
                                   {"chave_nfe", "Chave NF-e / NFC-e"}},
                                  this);
    modeloRef_->aoTerColunas = [](QTableView& g) {
        // A referenced note is named by its whole key: the short columns
        // leave it room on the page.
        GradeColunas::larguras(g, {{"UF", 40},
                                   {"AA-MM", 60},
                                   {"CNPJ / CPF", 130},
                                   {"Insc Estadual.", 110},
                                   {"Modelo", 60},
                                   {"Série", 50},
                                   {"NF. Nr.", 70},
                                   {"ECF Modelo", 80},
                                   {"Nr.ECF.", 70},
                                   {"COO", 60}});
        // An access key has 44 digits, so the column is measured with 44 nines, plus two spaces so
        // that the last digit does not touch the edge.
        GradeColunas::larguraMinima(g, "Chave NF-e / NFC-e", QString(44, u'9') + QStringLiteral("  "));
    };
    modeloRef_->mostraEm(*dbgridnfref);
    dbgridnfref->installEventFilter(this);
    connect(dbgridnfref, &QTableView::doubleClicked, this, &Tfrmedtnfe::btalterarrefClick);
    btnovaref = ui::button(tsdocumentos, "btnovaref", QStringLiteral("INS - Nova"), ui::Focus::Taken, 30);
    btalterarref = ui::button(tsdocumentos, "btalterarref", QStringLiteral("ENTER - Alterar"), ui::Focus::Taken, 30);
    btapagarref = ui::button(tsdocumentos, "btapagarref", QStringLiteral("DEL - Apagar"), ui::Focus::Taken, 30);
    btvoltaref = ui::button(tsdocumentos, "btvoltaref", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    connect(btnovaref, &QPushButton::clicked, this, &Tfrmedtnfe::btnovarefClick);
    connect(btalterarref, &QPushButton::clicked, this, &Tfrmedtnfe::btalterarrefClick);
    connect(btapagarref, &QPushButton::clicked, this, &Tfrmedtnfe::btapagarrefClick);
    connect(btvoltaref, &QPushButton::clicked, this, &QDialog::reject);
    auto* bd = new QVBoxLayout;
    for (QPushButton* b : {btnovaref, btalterarref, btapagarref})
        bd->addWidget(b);
    bd->addStretch();
    bd->addWidget(btvoltaref);
    auto* lp = new QHBoxLayout(tsdocumentos);
    lp->addWidget(dbgridnfref, 1);
    lp->addLayout(bd);

    tsedicaoref = new QWidget;
    tsedicaoref->setObjectName(QStringLiteral("tsedicaoref"));
    // The position is stored in the column `tipo`, which is why each caption begins with its
    // number. btsalvarefClick refuses to save while nothing is chosen here.
    rgtipo = radio(tsedicaoref, "rgtipo", QStringLiteral("Tipo de Documento"),
                   {QStringLiteral("0 - Nota de Produtor Rural"), QStringLiteral("1 - Cupom Fiscal - ECF"),
                    QStringLiteral("2 - Nota modelo 1"), QStringLiteral("3 - NF-e/NFC-e")},
                   4);
    using D = DigitacaoNFe;
    auto* rural = new QGroupBox(QStringLiteral("Nota de Produtor Rural / Nota Fiscal Modelo 1"), tsedicaoref);
    edtufref = edit(rural, "edtufref", 2, D::Texto);
    edtufref->setFixedWidth(40);
    // The mask matches the "yy-MM" text mostraEdicaoRef puts in for a new reference: March 2024 is
    // "24-03".
    edtaammref = ui::maskedField(rural, "edtaammref", QStringLiteral("99-99"), {.width = 60});
    edtcnpjref = edit(rural, "edtcnpjref", 20, D::Documento);
    edtieref = edit(rural, "edtieref", 20, D::Documento);
    edtmodeloref = edit(rural, "edtmodeloref", 3, D::Texto);
    edtserieref = edit(rural, "edtserieref", 3, D::Numerais);
    edtnumeronfref = edit(rural, "edtnumeronfref", 6, D::Numerais);
    auto* lr = new QGridLayout(rural);
    lr->setVerticalSpacing(1);
    rotulado(lr, 0, 0, QStringLiteral("Unidade Federativa do emitente"), edtufref);
    rotulado(lr, 0, 1, QString::fromUtf8("Ano e Mês da Emissão da NF"), edtaammref);
    rotulado(lr, 2, 0, QStringLiteral("CNPJ / CPF do emitente do Documento"), edtcnpjref);
    rotulado(lr, 2, 1, QString::fromUtf8("Inscrição Estadual do emitente do Documento"), edtieref);
    rotulado(lr, 4, 0, QStringLiteral("Modelo do Documento"), edtmodeloref);
    rotulado(lr, 4, 1, QString::fromUtf8("Série do Documento"), edtserieref);
    rotulado(lr, 6, 0, QString::fromUtf8("Número do Documento"), edtnumeronfref);
    auto* cupom = new QGroupBox(QStringLiteral("CUPOM FISCAL"), tsedicaoref);
    // The position is saved as `ECF_modelo`, with the same numbers the captions begin with.
    rgmodeloecf = radio(cupom, "rgmodeloecf", QStringLiteral("ECF Modelo"),
                        {QString::fromUtf8("0 - 2B - Máquina Registradora"),
                         QStringLiteral("1 - 2C - Cupom Fiscal PDV"), QStringLiteral("2 - 2D - Cupom Fiscal ECF")},
                        1);
    edtnumeroecfref = edit(cupom, "edtnumeroecfref", 6, D::Numerais);
    edtcooref = edit(cupom, "edtcooref", 6, D::Numerais);
    auto* lc = new QGridLayout(cupom);
    lc->addWidget(rgmodeloecf, 0, 0, 1, 2);
    rotulado(lc, 1, 0, QString::fromUtf8("Número do caixa"), edtnumeroecfref);
    rotulado(lc, 1, 1, QString::fromUtf8("Número do COO"), edtcooref);
    auto* chave = new QGroupBox(QStringLiteral("NFe/NFC-e - Chave de Acesso"), tsedicaoref);
    edtchave = edit(chave, "edtchave", 60, D::Numerais);
    auto* lk = new QVBoxLayout(chave);
    lk->addWidget(edtchave);
    auto* notas = new QGroupBox(QStringLiteral("Informações importantes"), tsedicaoref);
    auto* avisos = new QLabel(
        QString::fromUtf8(
            "Se o documento referenciado for NFe, é necessário informar somente a chave da NFe em questão.\n\n"
            "Para referenciar um cupom fiscal, digite a informação do quadro CUPOM FISCAL. As informações exigidas "
            "estão impressas no documento de CUPOM FISCAL.\n\n"
            "Para referenciar bloco de produtos rural ou Nota Fiscal modelo 1, emitida  manualmente em bloco ou "
            "formulário contínuo, informe todos dados  do quadro  pertinente"),
        notas);
    avisos->setWordWrap(true);
    auto* ln = new QVBoxLayout(notas);
    ln->addWidget(avisos);
    btsalvaref = ui::button(tsedicaoref, "btsalvaref", QStringLiteral("&Salvar"), ui::Focus::Taken, 30);
    btcancelaref = ui::button(tsedicaoref, "btcancelaref", QStringLiteral("ESC - Cancelar"), ui::Focus::Taken, 30);
    connect(btsalvaref, &QPushButton::clicked, this, &Tfrmedtnfe::btsalvarefClick);
    connect(btcancelaref, &QPushButton::clicked, this, &Tfrmedtnfe::btcancelarefClick);
    auto* le = new QGridLayout(tsedicaoref);
    le->addWidget(rgtipo, 0, 0, 1, 2);
    le->addWidget(rural, 1, 0, 2, 1);
    le->addWidget(cupom, 1, 1);
    le->addWidget(chave, 2, 1);
    le->addWidget(notas, 3, 0, 1, 2);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btsalvaref);
    lb->addWidget(btcancelaref);
    le->addLayout(lb, 4, 0, 1, 2);
    // ENTER goes from field to field over both frames; the kinds are clicked.
    const QList<QWidget*> ordem{edtufref,    edtaammref,     edtcnpjref,      edtieref,  edtmodeloref,
                                edtserieref, edtnumeronfref, edtnumeroecfref, edtcooref, edtchave};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    pgreferencias->addTab(tsdocumentos, QStringLiteral("Documentos"));
    pgreferencias->addTab(tsedicaoref, QString::fromUtf8("Edição"));
    // As with the installments, the edit tab is opened by mostraEdicaoRef and closed by
    // btcancelarefClick, never by a click on the tab itself.
    pgreferencias->setTabEnabled(1, false);

    auto* l = new QVBoxLayout(pagina);
    l->addWidget(titulo);
    l->addWidget(pgreferencias, 1);
    return pagina;
}

QWidget* Tfrmedtnfe::criaEntrega()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet4"));
    auto* g = new QGroupBox(QString::fromUtf8("Endereço de Entrega / Retirada"), pagina);
    using D = DigitacaoNFe;
    edtcnpjentrega = edit(g, "edtcnpjentrega", 20, D::Numerais);
    edtenderecoentrega = edit(g, "edtenderecoentrega", 80, D::Texto);
    edtnroentrega = edit(g, "edtnroentrega", 10, D::Numerais);
    edtcomplementoentrega = edit(g, "edtcomplementoentrega", 15, D::Texto);
    edtbairroentrega = edit(g, "edtbairroentrega", 30, D::Texto);
    edtcidadeentrega = edit(g, "edtcidadeentrega", 30, D::Cidade);
    btbuscacidadeentrega = reticencias(g, "btbuscacidadeentrega");
    edtufentrega = edit(g, "edtufentrega", 2, D::Texto);
    edtufentrega->setFixedWidth(40);
    // The position is stored as `tipoentrega`: 0 none, 1 delivery, 2 pick-up. The loading, the
    // save and the key handling all rely on these three numbers.
    rgentrega = radio(
        g, "rgentrega", QStringLiteral("Entrega"),
        {QStringLiteral("CTRL+N - Nenhum"), QStringLiteral("CTRL+A - Entrega"), QStringLiteral("CTRL+B - Retira")}, 3);
    btsalvaentrega = ui::button(pagina, "btsalvaentrega", QStringLiteral("&Salvar"), ui::Focus::Taken, 30);
    btvoltaentrega = ui::button(pagina, "btvoltaentrega", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    connect(btbuscacidadeentrega, &QPushButton::clicked, this,
            [this] { btbuscacidadeClick(edtcidadeentrega, edtufentrega); });
    connect(btsalvaentrega, &QPushButton::clicked, this, &Tfrmedtnfe::btsalvaentregaClick);
    connect(btvoltaentrega, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QGridLayout(g);
    l->addWidget(rgentrega, 0, 0, 1, 4);
    rotulado(l, 1, 0, QStringLiteral("CPF / CNPJ"), edtcnpjentrega);
    rotulado(l, 3, 0, QString::fromUtf8("Endereço"), edtenderecoentrega, 3);
    rotulado(l, 3, 3, QStringLiteral("Nro."), edtnroentrega);
    rotulado(l, 5, 0, QStringLiteral("Complemento"), edtcomplementoentrega);
    rotulado(l, 5, 1, QStringLiteral("Bairro"), edtbairroentrega);
    l->addWidget(new QLabel(QStringLiteral("Cidade")), 5, 2);
    l->addWidget(caixaLayout(comBotao(edtcidadeentrega, btbuscacidadeentrega)), 6, 2);
    rotulado(l, 5, 3, QStringLiteral("UF"), edtufentrega);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvaentrega);
    botoes->addWidget(btvoltaentrega);
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(g);
    v->addStretch();
    v->addLayout(botoes);
    // The list gives these fields the ESC button of this page in instalaTeclas and a branch of
    // their own in eventFilter, where ENTER in the UF saves the page.
    camposEntrega_ = {edtcnpjentrega,   edtenderecoentrega, edtnroentrega, edtcomplementoentrega,
                      edtbairroentrega, edtcidadeentrega,   edtufentrega};
    return pagina;
}

QWidget* Tfrmedtnfe::criaObservacao()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet5"));
    QLabel* titulo = ui::label(pagina, nullptr, QString::fromUtf8("Informações adicionais estendidas"), 12);
    edtobs = new QPlainTextEdit(pagina);
    edtobs->setObjectName(QStringLiteral("edtobs"));
    // eventFilter watches the memo for ESC, which closes the window. ENTER is not touched there
    // and keeps starting a new line in the text.
    edtobs->installEventFilter(this);
    btcancelaobs = ui::button(pagina, "btcancelaobs", QStringLiteral("ESC - Voltar"), ui::Focus::Taken, 30);
    btsalvaobs = ui::button(pagina, "btsalvaobs", QStringLiteral("&Salvar"), ui::Focus::Taken, 30);
    connect(btcancelaobs, &QPushButton::clicked, this, &QDialog::reject);
    connect(btsalvaobs, &QPushButton::clicked, this, &Tfrmedtnfe::btsalvaobsClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btsalvaobs);
    botoes->addWidget(btcancelaobs);
    auto* l = new QVBoxLayout(pagina);
    l->addWidget(titulo);
    l->addWidget(edtobs, 1);
    l->addLayout(botoes);
    return pagina;
}

void Tfrmedtnfe::instalaTeclas()
{
    EditKeys::Options teclas;
    teclas.arrows = true;
    // Each group of fields is installed with the leave button of its own page. For an installment
    // or a reference that button only goes back to the list, while on the header and delivery
    // pages it closes the window, so a field placed in the wrong group would leave by the wrong
    // door.
    for (QWidget* w : camposCabecalho_ + camposTransporte_)
        EditKeys::install(w, btvoltanf, teclas);
    for (QWidget* w : camposEntrega_)
        EditKeys::install(w, btvoltaentrega, teclas);
    for (QLineEdit* e : {edtforma, edtdup, edtvencdup, edtvalordup})
        EditKeys::install(e, btcanceladup, teclas);
    for (QLineEdit* e : {edtufref, edtaammref, edtcnpjref, edtieref, edtmodeloref, edtserieref, edtnumeronfref,
                         edtnumeroecfref, edtcooref, edtchave})
        EditKeys::install(e, btcancelaref, teclas);
    // After EditKeys: ENTER, ESC and the function keys are seen here first.
    for (QWidget* w : camposCabecalho_ + camposTransporte_ + camposEntrega_)
        w->installEventFilter(this);
    // The installment and reference fields are in none of the field lists, so those that need a
    // check when they are left, such as the due date, the amount, the CNPJ and the state
    // registration, are hooked up one by one. A new field with an exit rule has to be added here
    // as well as in eventFilter.
    for (QLineEdit* e : {edtvalordup, edtforma, edtdup, edtvencdup, edtcnpjref, edtieref})
        e->installEventFilter(this);
}

// ---------------------------------------------------------------- pages

bool Tfrmedtnfe::posicionado() { return PosicionarTabelaNFe(numero); }

// Takes one column of the stored document as text. It reads the database, so header changes not
// yet saved are not seen.
QString Tfrmedtnfe::campoNFe(const char* coluna) { return lerNFe(numero).primeira().texto(coluna); }

void Tfrmedtnfe::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window brings the totals up to date, after the base class has handled the event.
    FormActivate();
}

void Tfrmedtnfe::FormActivate()
{
    // Without the document under the shared tables there is nothing to recalculate. The order
    // afterwards is fixed: RecalcularTotaisNFe brings the stored totals up to date, and the two
    // calls after it only read them back.
    if (!posicionado())
        return;
    RecalcularTotaisNFe(numero);
    MostrarTotais();
    somafatura();
}

void Tfrmedtnfe::paginaMudou(int pagina)
{
    // No page is loaded while trocando_ is set. Otherwise the page now in front is read again from
    // the database, so header fields typed but not saved return to their stored values when the
    // operator leaves the page and comes back.
    if (trocando_)
        return;
    QWidget* w = pgnf->widget(pagina);
    if (w == tbsdadosnf)
        MostrarDados();
    else if (w == tbsprod)
        MostrarProdutos();
    else if (w == tbspgto)
        MostrarFaturamento();
    else if (w == TabSheet1)
        MostrarReferencias();
    else if (w == TabSheet4)
        MostrarEntrega();
    else if (w == TabSheet5)
        MostrarObservacao();
}

void Tfrmedtnfe::MostrarDados()
{
    // Fills the header page from a single read of the row, so all fields show the same state of
    // the document. Every column loaded here has its counterpart in btsalvanfClick; a new field
    // must be added in both places, or the next save leaves it behind.
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    rgfinalidade->setItemIndex(CodigoNFe(n.valor("finNFe")));
    cbtributos->setChecked(marcado(n.valor("tributos_transparencia_fiscal")));
    cbcredito_icms->setChecked(marcado(n.valor("aproveitamento_de_credito_ICMS")));
    cbconsumidor->setChecked(marcado(n.valor("NFe_Consumidor_Final")));
    cb_incluir_frete_na_bcicms->setChecked(RateioNaBase(n.valor("incluir_frete_na_bcicms")));
    cb_incluir_frete_na_bcicmsst->setChecked(RateioNaBase(n.valor("incluir_frete_na_bcicmsst")));
    edtnumero->setText(n.texto("nNF"));
    edtcodigo_operacao->setText(n.texto("codigo_operacao"));
    edtnatureza->setText(n.texto("natOp"));
    edtromaneio->setText(n.texto("numero_romaneio"));
    if (!n.texto("codigo_operacao").isEmpty()) {
        // F2 and the item form use the document's model.
        LocalizarOperacaoNFe(n.inteiro("codigo_operacao"));
    }
    edtdtemissao->setText(dataCurta(n.valor("dEmi")));
    edtdtsaida->setText(dataCurta(n.valor("dSaiEnt")));
    const QVariant hora = n.valor("hSaiEnt");
    // A null time leaves the field blank. Anything else is cut to hours and minutes to fit the
    // "99:99" mask.
    edthora->setText(hora.isNull() ? QString() : hora.toTime().toString(QStringLiteral("HH:mm")));
    rgefeito->setItemIndex(CodigoNFe(n.valor("tpNF")));
    // The columns count from 1 and the array from 0, so obs_[0] gets obs1. The temporary byte
    // array behind constData() lives until the end of the whole statement, long enough for texto()
    // to use the pointer.
    for (int i = 0; i < 6; ++i)
        obs_[i]->setText(n.texto(QStringLiteral("obs%1").arg(i + 1).toLatin1().constData()));
    // Plain text columns, widget beside column name. The names are not always alike: edtfone is
    // stored in `telefone` and edtemailtransp in `transp_email`. Amounts, dates, flags and radio
    // positions need conversion and are handled outside this table.
    const std::pair<QLineEdit*, const char*> campos[] = {{edtcodigo, "codigo"},
                                                         {edtcnpj, "cnpj"},
                                                         {edtie, "ie"},
                                                         {edtnome, "nome"},
                                                         {edtfone, "telefone"},
                                                         {edtcep, "cep"},
                                                         {edtendereco, "endereco"},
                                                         {edtnro, "nro"},
                                                         {edtcomplemento, "complemento"},
                                                         {edtbairro, "bairro"},
                                                         {edtcidadecliente, "cidade"},
                                                         {edtufcliente, "uf"},
                                                         {edtemail, "email"},
                                                         {edtcnpjtransp, "cnpjtransp"},
                                                         {edtnometransp, "nometransp"},
                                                         {edtietransp, "ietransp"},
                                                         {edtenderecotransp, "enderecotransp"},
                                                         {edtcidadetransp, "cidadetransp"},
                                                         {edtuftransp, "uftransp"},
                                                         {edtemailtransp, "transp_email"},
                                                         {edtplaca, "placa"},
                                                         {edtufplaca, "ufplaca"},
                                                         {edtrntc, "rntc"},
                                                         {edtqtde, "Vol_qVol"},
                                                         {edtespecie, "Vol_esp"},
                                                         {edtmarca, "Vol_marca"},
                                                         {edtnumeracao, "Vol_nVol"},
                                                         {edtpesol, "Vol_pesoL"},
                                                         {edtpesob, "Vol_pesoB"}};
    for (const auto& [campo, coluna] : campos)
        campo->setText(n.texto(coluna));
    // These two amounts are shown in the same money format the exit routine produces.
    // edtvlfreteExit depends on that when it compares the typed text with the stored value.
    edtvldespesas->setText(dinheiro(n.numero("Total_ICMSTot_vOutro")));
    edtvlfrete->setText(dinheiro(n.numero("Total_ICMSTot_vFrete")));
    rgfrete->setItemIndex(CodigoNFe(n.valor("freteporcontade")));
    edtnumero->setFocus();
}

void Tfrmedtnfe::MostrarTotais()
{
    // Reads the row itself instead of receiving it, so callers only need to run the recalculation
    // first. Setting edttotalvlprod also triggers the credit label through its textChanged
    // connection.
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    edttotalvlprod->setText(dinheiro(n.numero("Total_ICMSTot_vProd")));
    edtdespesas->setText(dinheiro(n.numero("Total_ICMSTot_vOutro")));
    edtfrete->setText(dinheiro(n.numero("Total_ICMSTot_vFrete")));
    edttotalnf->setText(dinheiro(n.numero("Total_ICMSTot_vNF")));
}

void Tfrmedtnfe::MostrarProdutos()
{
    if (!posicionado())
        return;
    // This row is read before the recalculation below, and only the purpose and the credit flag
    // are taken from it. The amounts come from MostrarTotais, which reads again after the
    // recalculation.
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    // Any purpose other than "Normal" counts: 0 leaves both total fields disabled, 1 to 3 enable
    // them.
    const bool ajuste = CodigoNFe(n.valor("finNFe")) > 0;
    edttotalvlprod->setEnabled(ajuste);
    edttotalnf->setEnabled(ajuste);
    DataSet& itens = TabelaItensNFe();
    // The dataset is shared and may still be open from an earlier use. In that case it is
    // refreshed to pick up the document's current rows; otherwise it is opened.
    if (itens.Active())
        itens.Refresh();
    else
        itens.Open();
    RecalcularTotaisNFe(numero);
    MostrarTotais();
    // The credit panel belongs only to documents that pass on the ICMS credit, the box "Ceder
    // crédito de ICMS" as it was last saved.
    pnsimples->setVisible(marcado(n.valor("aproveitamento_de_credito_ICMS")));
    dbgridprod->setFocus();
}

void Tfrmedtnfe::MostrarEntrega()
{
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    // Loads the stored choice and address. Saving this page sends the same seven text columns and
    // `tipoentrega` back, independently of the header save.
    rgentrega->setItemIndex(CodigoNFe(n.valor("tipoentrega")));
    const std::pair<QLineEdit*, const char*> campos[] = {
        {edtcnpjentrega, "cnpj_entrega"},    {edtenderecoentrega, "enderecoentrega"},
        {edtnroentrega, "nro_entrega"},      {edtcomplementoentrega, "complemento_entrega"},
        {edtbairroentrega, "bairroentrega"}, {edtcidadeentrega, "cidadeentrega"},
        {edtufentrega, "ufentrega"}};
    for (const auto& [campo, coluna] : campos)
        campo->setText(n.texto(coluna));
    edtcnpjentrega->setFocus();
}

void Tfrmedtnfe::MostrarObservacao()
{
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    // The memo is written only when the column holds something. Everything is then selected, so
    // typing replaces the old text while an arrow key keeps it.
    if (!n.nulo("obs_estendida"))
        edtobs->setPlainText(n.texto("obs_estendida"));
    edtobs->selectAll();
    edtobs->setFocus();
}

// ---------------------------------------------------------------- field exits

void Tfrmedtnfe::edtnumeroExit(QLineEdit* campo)
{
    // One routine for all header exits, with `campo` saying which field was left. Every exit
    // repairs an invalid issue date with today's and formats the two amounts; the branches between
    // differ only in how they treat the departure date and time. An exit reported as edtcnpj means
    // that neither of those is touched.
    if (!DataValida(edtdtemissao->text()))
        edtdtemissao->setText(FormataDataCurta(Clock::today()));
    if (campo == edtdtsaida) {
        // Without a valid date the departure time has no meaning, so both are cleared together.
        if (!DataValida(edtdtsaida->text())) {
            edtdtsaida->clear();
            edthora->clear();
        }
    } else if (campo == edthora) {
        // A time alone implies departure today: entering 14:30 with the date blank fills in the
        // current date. An invalid time is erased and the date stays as it was.
        if (HoraValida(edthora->text()) && !DataValida(edtdtsaida->text()))
            edtdtsaida->setText(FormataDataCurta(Clock::today()));
        if (!HoraValida(edthora->text()))
            edthora->clear();
    } else if (campo != edtcnpj) {
        // In the remaining fields the pair is brought into agreement: an invalid date becomes
        // today's when the time is valid and is cleared when it is not. With 08:15 and no date the
        // result is today at 08:15; with both unusable, both end up blank.
        if (!DataValida(edtdtsaida->text()))
            edtdtsaida->setText(HoraValida(edthora->text()) ? FormataDataCurta(Clock::today()) : QString());
        if (!HoraValida(edthora->text()))
            edthora->clear();
        // Weights are formatted only when something was typed. Formatting a blank one could turn
        // "not informed" into a number.
        for (QLineEdit* peso : {edtpesol, edtpesob})
            if (!peso->text().trimmed().isEmpty())
                peso->setText(FormataTextoQtde(peso->text()).trimmed());
    }
    // This runs whichever field was left, so both amounts are in the standard text before anything
    // compares or saves them.
    edtvldespesas->setText(dinheiroDigitado(edtvldespesas));
    edtvlfrete->setText(dinheiroDigitado(edtvlfrete));
}

void Tfrmedtnfe::edtdtsaidaExit() { edtnumeroExit(edtdtsaida); }
void Tfrmedtnfe::edthoraExit() { edtnumeroExit(edthora); }
// Also serves the carrier's fields, the expenses and most recipient fields, because in this mode
// the departure date and time are left alone.
void Tfrmedtnfe::edtcnpjExit() { edtnumeroExit(edtcnpj); }

void Tfrmedtnfe::avisoFrete(bool adicionadas, bool st)
{
    // Builds the second half of the notice. `adicionadas` chooses between added to and removed
    // from the tax base, and `st` makes the sentence name the ST base.
    QString linha2 = adicionadas ? QString::fromUtf8("e as Despesas sejam adicionadas à Base de Cálculo")
                                 : QString::fromUtf8("e as Despesas sejam retiradas da Base de Cálculo");
    linha2 += st ? QStringLiteral(" ST!") : QStringLiteral("!");
    MostraAlerta2(kFrete1, linha2, std::nullopt, 0);
}

void Tfrmedtnfe::edtvlfreteExit()
{
    // The formatting has to come first: the comparison below is between texts, and a typed "50"
    // would differ from the stored amount merely by its missing decimals.
    edtcnpjExit();
    if (!cb_incluir_frete_na_bcicms->isChecked() && !cb_incluir_frete_na_bcicmsst->isChecked())
        return;
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    // The items hold their share of the charges from when they were loaded, so the notice appears
    // only when freight or expenses differ from what is stored and at least one of the boxes
    // brings them into a tax base. Leaving the field without a change stays silent.
    if (dinheiro(n.numero("Total_ICMSTot_vFrete")) != edtvlfrete->text().trimmed()
        || dinheiro(n.numero("Total_ICMSTot_vOutro")) != edtvldespesas->text().trimmed())
        avisoFrete(true, false);
}

void Tfrmedtnfe::cb_incluir_frete_na_bcicmsClick() { avisoFrete(cb_incluir_frete_na_bcicms->isChecked(), false); }
void Tfrmedtnfe::cb_incluir_frete_na_bcicmsstClick() { avisoFrete(cb_incluir_frete_na_bcicmsst->isChecked(), true); }

// ---------------------------------------------------------------- recipient and carrier

void Tfrmedtnfe::preencheCliente(bool transportador, bool emailGeral)
{
    // Copies the client standing current in tblcli, so the caller must have located it first;
    // nothing here checks that. `emailGeral` allows the general e-mail to stand in when the one
    // for NF-e is blank.
    DataSet& c = tblcli();
    auto v = [&c](const char* col) { return c.FieldByName(QLatin1String(col)).AsString(); };
    QString email = v("email_nfe");
    if (emailGeral && email.trimmed().isEmpty())
        email = v("email");
    if (transportador) {
        edtcnpjtransp->setText(v("cnpj"));
        edtietransp->setText(v("ie"));
        edtnometransp->setText(v("nome"));
        edtenderecotransp->setText(v("endereco"));
        edtcidadetransp->setText(v("cidade"));
        edtuftransp->setText(v("uf"));
        // For a carrier, the flag also decides whether the e-mail is written at all: the search
        // button replaces it, while ENTER on the document keeps what is in the field.
        if (emailGeral)
            edtemailtransp->setText(email);
        return;
    }
    // The column names here are those of the client table, not of the document: the phone is
    // `fone` here and `telefone` in `nfe`, the house number `numero` here and `nro` there.
    const std::pair<QLineEdit*, const char*> campos[] = {{edtcodigo, "codigo"},
                                                         {edtcnpj, "cnpj"},
                                                         {edtie, "ie"},
                                                         {edtnome, "nome"},
                                                         {edtfone, "fone"},
                                                         {edtcep, "cep"},
                                                         {edtendereco, "endereco"},
                                                         {edtnro, "numero"},
                                                         {edtcomplemento, "complemento"},
                                                         {edtbairro, "bairro"},
                                                         {edtcidadecliente, "cidade"},
                                                         {edtufcliente, "uf"}};
    for (const auto& [campo, coluna] : campos)
        campo->setText(v(coluna));
    edtemail->setText(email);
}

namespace {

// The client by the document typed, or the picker when it is empty; true
// when a client stands current in tblcli.
bool clienteDoDocumento(const QString& documento)
{
    if (!documento.trimmed().isEmpty())
        return LocalizaClientePorCNPJ(documento);
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    // The code is tested before it is dereferenced, because the picker can return without a
    // choice. A chosen code that can no longer be located also counts as no client.
    return escolhido.codigo && LocalizaCliente(*escolhido.codigo);
}

} // namespace

void Tfrmedtnfe::edtcnpjEnter()
{
    // The focus goes on to the state registration whether or not a client was found, so a
    // recipient who is not registered can simply be typed in.
    if (clienteDoDocumento(edtcnpj->text()))
        preencheCliente(false, false);
    edtie->setFocus();
}

void Tfrmedtnfe::buscacliClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    pedido.ordenacao = 1;
    // The picker receives the code of the recipient already on the page, or 0 when there is none.
    pedido.codigo = inteiroDe(edtcodigo->text());
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    // If the picker is left without a choice, the recipient's fields stay as they were.
    if (escolhido.codigo && LocalizaCliente(*escolhido.codigo))
        preencheCliente(false, true);
}

void Tfrmedtnfe::edtcnpjtranspEnter()
{
    // The same lookup as for the recipient, with the result going to the carrier's fields. Here
    // too the focus moves on when nothing was found.
    if (clienteDoDocumento(edtcnpjtransp->text()))
        preencheCliente(true, false);
    edtnometransp->setFocus();
}

void Tfrmedtnfe::btbuscatranspClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    if (escolhido.codigo && LocalizaCliente(*escolhido.codigo))
        preencheCliente(true, true);
}

void Tfrmedtnfe::btconsultaClick()
{
    // Asks the authority's register about the recipient, using the document and the UF on the
    // page. Without an answer, no field changes.
    const TCadastro_cliente c = ConsultaCNPJSefaz(edtcnpj->text(), edtufcliente->text());
    if (!c.consultou)
        return;
    edtnome->setText(c.nome);
    edtcnpj->setText(FormataCNPJ(c.cnpj));
    edtie->setText(FormataIE(c.ie, c.uf));
    edtendereco->setText(c.endereco);
    edtnro->setText(c.numero);
    edtcomplemento->setText(c.complemento);
    edtbairro->setText(c.bairro);
    edtcep->setText(c.cep);
    edtcidadecliente->setText(c.cidade);
    edtufcliente->setText(c.uf);
    // The phone is replaced only when the answer brings one, so a number typed earlier is not
    // erased. The other fields take the answer even where it is blank.
    if (!c.fone.trimmed().isEmpty())
        edtfone->setText(c.fone);
}

void Tfrmedtnfe::btcadastracliClick()
{
    // Hands over what is on the page at this moment, saved in the document or not. This concerns
    // the client register alone: the document changes only with btsalvanfClick, and the hidden
    // code field takes no part.
    DestinatarioNFe d;
    d.cnpj = edtcnpj->text();
    d.ie = edtie->text();
    d.nome = edtnome->text();
    d.fone = edtfone->text();
    d.cep = edtcep->text();
    d.endereco = edtendereco->text();
    d.numero = edtnro->text();
    d.complemento = edtcomplemento->text();
    d.bairro = edtbairro->text();
    d.cidade = edtcidadecliente->text();
    d.uf = edtufcliente->text();
    d.email = edtemail->text();
    try {
        GravarClienteDaNFe(d);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
}

void Tfrmedtnfe::btbuscacidadeClick(QLineEdit* cidade, QLineEdit* uf)
{
    // The chosen pair holds the city first and its UF second. Both fields are set together so that
    // city and state always match; a cancelled search changes neither.
    const auto escolhida = BuscarMunicipio(QString());
    if (!escolhida)
        return;
    cidade->setText(escolhida->first);
    uf->setText(escolhida->second);
}

bool Tfrmedtnfe::edtcidadeEnter(QLineEdit* cidade)
{
    // A blank city is accepted and the focus moves on; only a typed one has to exist in the city
    // table. The result is false when the focus was sent back to the field.
    if (!cidade->text().trimmed().isEmpty()) {
        DataSet& c = tblcidades();
        // The table is shared and may carry a filter or an index from another use. It is closed,
        // freed of the filter, set to the city index and reopened, so that Locate searches all
        // cities; with a leftover filter, a valid city could be reported as wrong.
        c.Close();
        c.SetFilter(QString());
        c.SetFiltered(false);
        c.SetIndexName(QStringLiteral("cidade"));
        c.Open();
        if (!c.Locate(QStringLiteral("cidade"), cidade->text().trimmed())) {
            aviso(QString::fromUtf8("O código da cidade não está correto !!"));
            cidade->setFocus();
            return false;
        }
    }
    EditKeys::moveFocus(cidade, true);
    return true;
}

// ---------------------------------------------------------------- model and manifest

void Tfrmedtnfe::btbuscaoperacaoClick()
{
    const std::optional<int> codigo = EscolherOperacaoNFe();
    if (!codigo)
        return;
    DataSet& op = TabelaOperacoesNFe();
    // The picker may already have left the table on the chosen operation. It is located only when
    // that is not the case, because the next lines and F2 read from the current row.
    if (!op.Active() || op.FieldByName(QStringLiteral("codigo")).AsInteger() != *codigo)
        LocalizarOperacaoNFe(*codigo);
    edtcodigo_operacao->setText(QString::number(*codigo));
    edtnatureza->setText(op.FieldByName(QStringLiteral("natureza_da_operacao")).AsString());
}

void Tfrmedtnfe::edtcodigo_operacaoEnter()
{
    DataSet& op = TabelaOperacoesNFe();
    std::optional<int> codigo;
    // A typed code is looked up, and a blank field opens the picker. Either way `codigo` stays
    // empty when nothing was found or chosen, and then the notice appears and the focus does not
    // move on. The text in edtnatureza is left as it is; the search button is what fills it.
    if (!edtcodigo_operacao->text().trimmed().isEmpty()) {
        if (LocalizarOperacaoNFe(inteiroDe(edtcodigo_operacao->text())))
            codigo = op.FieldByName(QStringLiteral("codigo")).AsInteger();
    } else {
        codigo = EscolherOperacaoNFe();
    }
    if (!codigo) {
        aviso(QString::fromUtf8("O ítem solicitado não foi encontrado !!!"));
        return;
    }
    edtcodigo_operacao->setText(QString::number(*codigo));
    EditKeys::moveFocus(edtcodigo_operacao, true);
}

void Tfrmedtnfe::btinformaClick()
{
    DataSet& op = TabelaOperacoesNFe();
    if (!op.Active())
        op.Open();
    // All six lines are replaced, including those typed by hand, with the texts of the operation
    // current in the table. MostrarDados and the two ways of choosing an operation are what put
    // the table on the document's operation. The columns count from 1, so obs_[5] receives
    // obs_linha6.
    for (int i = 0; i < 6; ++i)
        obs_[i]->setText(op.FieldByName(QStringLiteral("obs_linha%1").arg(i + 1)).AsString());
}

void Tfrmedtnfe::btbuscaromaneioClick() { edtromaneio->setText(SelecionaRomaneio(true)); }
void Tfrmedtnfe::btlimparomaneioClick() { edtromaneio->clear(); }

// ---------------------------------------------------------------- saves

bool Tfrmedtnfe::btsalvanfClick()
{
    // Returns whether the header was stored, which decides if a transmission goes on and if ENTER
    // in "Peso Bruto" moves to the products. Before writing, the missing pieces get defaults:
    // purpose 0 when none is chosen and today as the issue date.
    somafatura();
    if (rgfinalidade->itemIndex() < 0)
        rgfinalidade->setItemIndex(0);
    if (!DataValida(edtdtemissao->text()))
        edtdtemissao->setText(FormataDataCurta(Clock::today()));
    const auto texto = [](const QLineEdit* e) { return QVariant(e->text()); };
    const QVariant nulo;
    // Columns that need a type or a rule of their own. A blank departure date, time, manifest or
    // client code is sent as a typed null, so the column becomes NULL instead of 0. A radio
    // without a choice has position -1, and std::max turns that into 0.
    ColunasNFe c{
        {QStringLiteral("finNFe"), rgfinalidade->itemIndex()},
        {QStringLiteral("codigo_operacao"), inteiroDe(edtcodigo_operacao->text())},
        {QStringLiteral("aproveitamento_de_credito_ICMS"), cbcredito_icms->isChecked()},
        {QStringLiteral("tributos_transparencia_fiscal"), cbtributos->isChecked()},
        {QStringLiteral("NFe_Consumidor_Final"), cbconsumidor->isChecked()},
        {QStringLiteral("natOp"), texto(edtnatureza)},
        {QStringLiteral("dEmi"), TextoParaData(edtdtemissao->text())},
        {QStringLiteral("dSaiEnt"), dataDoCampo(edtdtsaida)},
        {QStringLiteral("hSaiEnt"), HoraValida(edthora->text()) ? QVariant(TextoParaHora(edthora->text()))
                                                                : QVariant(QMetaType(QMetaType::QTime))},
        {QStringLiteral("tpNF"), std::max(0, rgefeito->itemIndex())},
        {QStringLiteral("numero_romaneio"), edtromaneio->text().trimmed().isEmpty()
                                                ? QVariant(QMetaType(QMetaType::Int))
                                                : QVariant(inteiroDe(edtromaneio->text()))},
        {QStringLiteral("tpImp"), 0},
        {QStringLiteral("Total_ICMSTot_vOutro"), TextoParaValor(edtvldespesas->text())},
        {QStringLiteral("Total_ICMSTot_vFrete"), TextoParaValor(edtvlfrete->text())},
        {QStringLiteral("codigo"), edtcodigo->text().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::Int))
                                                                         : QVariant(inteiroDe(edtcodigo->text()))},
        {QStringLiteral("freteporcontade"), std::max(0, rgfrete->itemIndex())},
        {QStringLiteral("incluir_frete_na_bcicms"), cb_incluir_frete_na_bcicms->isChecked()},
        {QStringLiteral("incluir_frete_na_bcicmsst"), cb_incluir_frete_na_bcicmsst->isChecked()},
        {QStringLiteral("Vol_qVol"),
         edtqtde->text().trimmed().isEmpty() ? nulo : QVariant(QString::number(inteiroDe(edtqtde->text())))},
    };
    // Appends obs1 to obs6, numbered from 1 as in MostrarDados.
    for (int i = 0; i < 6; ++i)
        c.append({QStringLiteral("obs%1").arg(i + 1), texto(obs_[i])});
    // The counterpart of the table in MostrarDados, stored exactly as typed. The client code and
    // `Vol_qVol` are missing here because they are converted above: a volume of "007" is stored as
    // "7" and a blank one as null.
    const std::pair<const char*, QLineEdit*> textos[] = {{"cnpj", edtcnpj},
                                                         {"ie", edtie},
                                                         {"nome", edtnome},
                                                         {"telefone", edtfone},
                                                         {"cep", edtcep},
                                                         {"endereco", edtendereco},
                                                         {"nro", edtnro},
                                                         {"complemento", edtcomplemento},
                                                         {"bairro", edtbairro},
                                                         {"cidade", edtcidadecliente},
                                                         {"uf", edtufcliente},
                                                         {"email", edtemail},
                                                         {"cnpjtransp", edtcnpjtransp},
                                                         {"nometransp", edtnometransp},
                                                         {"ietransp", edtietransp},
                                                         {"enderecotransp", edtenderecotransp},
                                                         {"cidadetransp", edtcidadetransp},
                                                         {"uftransp", edtuftransp},
                                                         {"placa", edtplaca},
                                                         {"ufplaca", edtufplaca},
                                                         {"rntc", edtrntc},
                                                         {"transp_email", edtemailtransp},
                                                         {"Vol_esp", edtespecie},
                                                         {"Vol_marca", edtmarca},
                                                         {"Vol_nVol", edtnumeracao},
                                                         {"Vol_pesoL", edtpesol},
                                                         {"Vol_pesoB", edtpesob}};
    for (const auto& [coluna, campo] : textos)
        c.append({QLatin1String(coluna), texto(campo)});
    try {
        // All columns go in one call, so the header is handed over as a whole. On failure the
        // operator sees the message, the fields keep what was typed and the caller learns of it
        // through false.
        GravarCabecalhoNFe(numero, c);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void Tfrmedtnfe::btsalvaentregaClick()
{
    // Saves only this page's columns. With no choice in the radio, position -1 is stored as 0,
    // meaning neither delivery nor pick-up.
    ColunasNFe c{{QStringLiteral("tipoentrega"), std::max(0, rgentrega->itemIndex())}};
    const std::pair<const char*, QLineEdit*> campos[] = {
        {"cnpj_entrega", edtcnpjentrega},    {"enderecoentrega", edtenderecoentrega},
        {"nro_entrega", edtnroentrega},      {"complemento_entrega", edtcomplementoentrega},
        {"bairroentrega", edtbairroentrega}, {"cidadeentrega", edtcidadeentrega},
        {"ufentrega", edtufentrega}};
    for (const auto& [coluna, campo] : campos)
        c.append({QLatin1String(coluna), campo->text()});
    try {
        GravarCabecalhoNFe(numero, c);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    // A successful save closes the whole window, not just the page. After a failure it stays open
    // with the typed address.
    accept();
}

void Tfrmedtnfe::btsalvaobsClick()
{
    try {
        // The memo goes in a column of its own, apart from the six lines of the header. As on the
        // delivery page, success closes the window and failure keeps the text on the screen.
        GravarCabecalhoNFe(numero, {{QStringLiteral("obs_estendida"), edtobs->toPlainText()}});
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

// ---------------------------------------------------------------- items

void Tfrmedtnfe::aposItem()
{
    // Must follow every change of the items: a different set of items changes the note's total,
    // and with it the balance still to be divided into installments. The recalculation comes first
    // because the other two only read what it stored.
    RecalcularTotaisNFe(numero);
    MostrarTotais();
    somafatura();
}

void Tfrmedtnfe::btnovoprodClick()
{
    // `true` asks the item editor for a new item, `false` in btalterarprodClick for the current
    // one. The totals are redone even when the editor was left without saving, which then simply
    // gives the same figures.
    AbrirEditorItemNFe(numero, true);
    aposItem();
}

void Tfrmedtnfe::btalterarprodClick()
{
    DataSet& itens = TabelaItensNFe();
    // An empty product code is treated like an empty grid, so the editor never opens on a row
    // without a product.
    if (!itens.Active() || itens.IsEmpty() || itens.FieldByName(QStringLiteral("codigo")).AsString().isEmpty()) {
        aviso(QStringLiteral("Não existe produto para alterar !"));
        return;
    }
    AbrirEditorItemNFe(numero, false);
    aposItem();
}

void Tfrmedtnfe::btapagarprodClick()
{
    DataSet& itens = TabelaItensNFe();
    if (!itens.Active() || itens.IsEmpty() || itens.FieldByName(QStringLiteral("numero")).AsString().isEmpty()) {
        aviso(QStringLiteral("Não existe produto para apagar !"));
        return;
    }
    // The question comes after the check that a row exists, so the operator is not asked about
    // nothing. From here the deletion acts on the dataset's current row, the one marked in the
    // grid.
    if (!pergunta(QString::fromUtf8("O ítem selecionado será excluído ?!")))
        return;
    itens.Delete();
    aposItem();
}

// ---------------------------------------------------------------- top buttons

void Tfrmedtnfe::btverificarClick()
{
    if (!posicionado())
        return;
    try {
        // The totals are redone before the note is built, because MontarNFe works from the
        // document identified by `numero` and must find current amounts.
        RecalcularTotaisNFe(numero);
        // `nota` is a reference to the note just built, so the numbers set below reach the note
        // that is signed. They must be set before Assinar: the signature covers the content, and a
        // later change would break it.
        qvfiscal::TNFe& nota = MontarNFe(numero).nota;
        // In the object only: the document keeps its number and key code.
        nota.Ide.nNF = 99999999;
        nota.Ide.cNF = 99999999;
        qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
        // Signing comes before validation because the NF-e schema expects the signature inside the
        // document. A failure in either step is reported by erroDeValidacao, so the success notice
        // is reached only when signing, validation and printing all went through.
        notas.Assinar();
        notas.Validar();
        ImprimirDANFENFe(true);
    } catch (const std::exception& e) {
        erroDeValidacao(e);
        return;
    }
    aviso(QStringLiteral("Nota validada com sucesso !"));
}

void Tfrmedtnfe::btvisualizarClick()
{
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    if (!n.existe()) {
        aviso(QStringLiteral("Não foi selecionada nenhuma NFe !"));
        return;
    }
    // A note not yet sent is built from the database and printed; one already sent is printed from
    // its stored XML, so the DANFE shows what was transmitted even if the row has changed since.
    if (!marcado(n.valor("enviada"))) {
        try {
            AvisoNFCe espera(QStringLiteral("Montando NF-e..."), QStringLiteral("Aguarde !!!"));
            RecalcularTotaisNFe(numero);
            MontarNFe(numero);
            // The waiting notice is closed before the DANFE opens, or it would still be standing
            // over it.
            espera.fechar();
            ImprimirDANFENFe(true);
        } catch (const std::exception& e) {
            erroDeValidacao(e);
        }
        return;
    }
    // The authorized XML from the shop's archive, wherever the data folder is.
    const QString arquivo = n.texto("Arquivo_XML_Enviado").trimmed();
    const QString xml = arquivo.isEmpty() ? QString() : LeTextoServidor(PastaXMLNFe(), arquivo);
    // Covers both a document without a file name and a file that could not be read or is empty.
    if (xml.isEmpty()) {
        aviso(QString::fromUtf8("Não é possível imprimir a DANFE !!!"));
        return;
    }
    try {
        ConfigurarNFe();
        qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
        // The component may still hold a note from an earlier operation; without the Clear it
        // could be printed along with this one. A text that loads but yields no note is refused
        // just like one that does not load.
        notas.Clear();
        if (!notas.LoadFromString(xml.toStdString()) || notas.Count() == 0) {
            aviso(QString::fromUtf8("Não é possível imprimir a DANFE !!!"));
            return;
        }
        ImprimirDANFENFe();
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
}

void Tfrmedtnfe::bttransmitirClick()
{
    const Leitura lida = lerNFe(numero);
    const LinhaLida n = lida.primeira();
    if (!n.existe())
        return;
    // A sent or cancelled-out number is final, so neither the save below nor the transmission is
    // reached for it.
    if (marcado(n.valor("enviada")) || marcado(n.valor("inutilizada"))) {
        aviso(QStringLiteral("A NFe já foi transmitida ou inutilizada !"));
        return;
    }
    // The transmission works from the stored document, so what is on the header page is saved
    // first. If the save fails, nothing is sent.
    if (!btsalvanfClick())
        return;
    bool enviada = false;
    try {
        enviada = TransmitirNFe(numero);
    } catch (const std::exception& e) {
        // Not built: the sale is not stamped and the window stays.
        erroDeValidacao(e);
        return;
    }
    // Not sent, although no exception was raised: the window stays open so the operator can
    // correct the data and try again.
    if (!enviada)
        return;
    if (venda_numero > 0) {
        // The row is read anew because the note receives its number during the transmission; `n`,
        // read at the top, may still hold none.
        const int nNF = lerNFe(numero).primeira().inteiro("nNF");
        try {
            MarcarVendaComNFe(venda_numero, nNF);
        } catch (const std::exception& e) {
            // The note has already been sent at this point, so a failure to mark the sale is only
            // reported and the window closes as after any success.
            aviso(QString::fromUtf8(e.what()));
        }
    }
    accept();
}

// ---------------------------------------------------------------- installments

void Tfrmedtnfe::somafatura()
{
    // Sums the stored installments and shows total, billed and balance. A note of 1000 with two
    // installments of 300 shows 600 billed and 400 open; installments above the total give a
    // negative balance. The sum uses Currency so that cents add up exactly. The balance shown here
    // becomes the suggested amount of the next installment.
    const Leitura parcelas = Ler(QStringLiteral("select valor from nfe2 where numero=?"), {numero});
    Currency soma;
    for (const Row& r : parcelas.rs.rows)
        soma += parcelas.linha(r).centavos("valor");
    const Currency valor = lerNFe(numero).primeira().centavos("Total_ICMSTot_vNF");
    edtfaturado->setText(dinheiro(soma));
    edtvalornf->setText(dinheiro(valor));
    edtsaldofat->setText(dinheiro(valor - soma));
}

void Tfrmedtnfe::MostrarFaturamento()
{
    // The page always opens on the list, with no installment being added. The tables are placed on
    // the document before the installment dataset is refreshed or opened.
    novodup = false;
    posicionado();
    DataSet& p = TabelaParcelasNFe();
    if (p.Active())
        p.Refresh();
    else
        p.Open();
    // The target tab is enabled before it is made current, and the other is disabled only
    // afterwards. Disabling a tab while it is still current would make the tab widget choose
    // another page on its own.
    pgparcelas->setTabEnabled(0, true);
    pgparcelas->setCurrentWidget(tsparcelas);
    pgparcelas->setTabEnabled(1, false);
    somafatura();
    dbgriddup->setFocus();
}

void Tfrmedtnfe::mostraEdicaoDup()
{
    DataSet& p = TabelaParcelasNFe();
    // Changing with an empty list turns into adding, because there is no row to load. novodup is
    // set here as well, since btsalvadupClick uses it to choose between Append and Edit.
    if (novodup || p.IsEmpty()) {
        novodup = true;
        edtforma->clear();
        edtdup->clear();
        edtvencdup->setText(FormataDataCurta(Clock::today()));
        // Suggests the whole open balance: after 600 of 1000, the next installment starts at 400.
        // One more ENTER through the fields therefore closes the bill.
        edtvalordup->setText(edtsaldofat->text().trimmed());
    } else {
        edtforma->setText(p.FieldByName(QStringLiteral("forma")).AsString());
        edtdup->setText(p.FieldByName(QStringLiteral("dup")).AsString());
        edtvencdup->setText(dataCurta(p.FieldByName(QStringLiteral("venc")).Value()));
        edtvalordup->setText(dinheiro(p.FieldByName(QStringLiteral("valor")).AsFloat()));
    }
    pgparcelas->setTabEnabled(1, true);
    pgparcelas->setCurrentWidget(tsedicaodup);
    pgparcelas->setTabEnabled(0, false);
    edtforma->setFocus();
}

void Tfrmedtnfe::btnovadupClick()
{
    novodup = true;
    mostraEdicaoDup();
}

void Tfrmedtnfe::btalterardupClick()
{
    novodup = false;
    mostraEdicaoDup();
}

void Tfrmedtnfe::btsalvadupClick()
{
    // The amount is formatted again here because the save can be triggered without a normal exit
    // from the field, for example through the button's shortcut.
    edtvalordup->setText(dinheiroDigitado(edtvalordup));
    if (!DataValida(edtvencdup->text()))
        edtvencdup->setText(FormataDataCurta(Clock::today()));
    const double valor = TextoParaValor(edtvalordup->text());
    // The duplicate number is required and the amount must be above zero. Written as !(valor > 0),
    // the test refuses zero and negative amounts, and anything that does not compare as greater
    // than zero.
    if (edtdup->text().trimmed().isEmpty() || !(valor > 0)) {
        aviso(QStringLiteral("Falta dados para salvar o pagamento !"));
        edtdup->setFocus();
        return;
    }
    DataSet& p = TabelaParcelasNFe();
    try {
        novodup ? p.Append() : p.Edit();
        p.FieldByName(QStringLiteral("forma")).SetAsString(edtforma->text());
        p.FieldByName(QStringLiteral("dup")).SetAsString(edtdup->text());
        p.FieldByName(QStringLiteral("venc")).SetValue(TextoParaData(edtvencdup->text()));
        p.FieldByName(QStringLiteral("valor")).SetAsFloat(valor);
        p.Post();
    } catch (const std::exception& e) {
        // A failed Post leaves the shared dataset inserting or editing. It is cancelled before the
        // message appears so that the next operation finds it browsing; the form stays open with
        // the typed values.
        if (p.State() != DataSetState::Browse)
            p.Cancel();
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    novodup = false;
    somafatura();
    // Returning to the list after a save takes the same steps as cancelling, so the one method
    // serves both.
    btcanceladupClick();
}

void Tfrmedtnfe::btcanceladupClick()
{
    // novodup is not reset here. That does no harm, because btnovadupClick and btalterardupClick
    // each set it before the form opens again.
    pgparcelas->setTabEnabled(0, true);
    pgparcelas->setCurrentWidget(tsparcelas);
    pgparcelas->setTabEnabled(1, false);
    dbgriddup->setFocus();
}

void Tfrmedtnfe::btapagardupClick()
{
    DataSet& p = TabelaParcelasNFe();
    if (!p.Active() || p.IsEmpty())
        return;
    if (!pergunta(QString::fromUtf8("A duplicata selecionada será excluída ?!")))
        return;
    p.Delete();
    // The items and the note's total are untouched by this, so only the installment sum and the
    // balance are refreshed.
    somafatura();
}

void Tfrmedtnfe::btbuscaformaClick()
{
    // The description is taken from the row the picker leaves current. Leaving the picker without
    // a choice empties the field.
    edtforma->setText(EscolherForma(QString()) ? TabelaFormas().FieldByName(QStringLiteral("descricao")).AsString()
                                               : QString());
}

void Tfrmedtnfe::btparcelarClick()
{
    // Every question comes before any change: the payment form, the consent to replace existing
    // installments, and the plan. Leaving any of them keeps the current installments exactly as
    // they are.
    if (!EscolherForma(QStringLiteral("evento=0")))
        return;
    const QString forma = TabelaFormas().FieldByName(QStringLiteral("descricao")).AsString();
    if (forma.isEmpty())
        return;
    // The operator is asked only when the document already has installments, since on the first
    // run there is nothing to lose.
    if (TotalParcelasNFe(numero) && !pergunta(QString::fromUtf8("O parcelamento realizado será sobreposto ?!")))
        return;
    if (!EscolherParcelamento())
        return;
    DataSet& plano = TabelaParcelamentos();
    PlanoParcelasNFe p;
    // The plan's numbers are read as text and pass through inteiroDe, so a blank column counts as
    // 0.
    p.parcelas = inteiroDe(plano.FieldByName(QStringLiteral("parcelas")).AsString());
    p.partida = inteiroDe(plano.FieldByName(QStringLiteral("partida")).AsString());
    p.periodo = inteiroDe(plano.FieldByName(QStringLiteral("periodo")).AsString());
    try {
        GerarParcelasNFe(numero, forma, p);
    } catch (const std::exception& e) {
        aviso(QString::fromUtf8(e.what()));
    }
    // Runs after a failure too, so the figures shown match whatever is stored.
    somafatura();
}

// ---------------------------------------------------------------- references

void Tfrmedtnfe::MostrarReferencias()
{
    posicionado();
    DataSet& r = TabelaReferenciasNFe();
    if (r.Active())
        r.Refresh();
    else
        r.Open();
    // Besides showing the list and closing the edit tab, this clears novo_doc_ref, so the page
    // always opens in the same state.
    btcancelarefClick();
}

void Tfrmedtnfe::mostraEdicaoRef()
{
    DataSet& r = TabelaReferenciasNFe();
    // As with installments, an empty list makes any opening of the form an addition, and the flag
    // is corrected so that the save appends a row.
    if (novo_doc_ref || r.IsEmpty()) {
        novo_doc_ref = true;
        rgtipo->setItemIndex(0);
        // A new reference starts with likely values: the shop's own UF, the current year and
        // month, series 1. The operator changes what differs; the identifying fields start blank.
        edtufref->setText(SistemaSettings(dm().dbdados).get(SistemaField::uf));
        edtaammref->setText(Clock::today().toString(QStringLiteral("yy-MM")));
        edtcnpjref->clear();
        edtieref->clear();
        edtmodeloref->setText(QStringLiteral("04"));
        edtserieref->setText(QStringLiteral("1"));
        edtnumeronfref->clear();
        rgmodeloecf->setItemIndex(2);
        edtnumeroecfref->setText(QStringLiteral("0001"));
        edtcooref->clear();
        edtchave->clear();
    } else {
        auto v = [&r](const char* c) { return r.FieldByName(QLatin1String(c)).AsString(); };
        rgtipo->setItemIndex(CodigoNFe(r.FieldByName(QStringLiteral("tipo")).Value()));
        // The table keeps the numeric state code and the field shows the letters: 35 is shown as
        // SP. A NULL is passed on as -1, so it is not mistaken for a stored code. btsalvarefClick
        // converts the other way.
        edtufref->setText(QString::fromStdString(qvfiscal::CodigoParaUF(
            r.FieldByName(QStringLiteral("cUF")).IsNull() ? -1 : r.FieldByName(QStringLiteral("cUF")).AsInteger())));
        edtaammref->setText(v("AAMM"));
        edtcnpjref->setText(v("CNPJCPF"));
        edtieref->setText(v("IE"));
        edtmodeloref->setText(v("modelo"));
        edtserieref->setText(v("serie"));
        edtnumeronfref->setText(v("nNF"));
        rgmodeloecf->setItemIndex(CodigoNFe(r.FieldByName(QStringLiteral("ECF_modelo")).Value()));
        edtnumeroecfref->setText(v("ECF_nECF"));
        edtcooref->setText(v("ECF_nCOO"));
        edtchave->setText(v("chave_nfe"));
    }
    // Enable, switch, then disable, for the same reason as in MostrarFaturamento. With the list
    // disabled, the operator has to save or cancel before choosing another row.
    pgreferencias->setTabEnabled(1, true);
    pgreferencias->setCurrentWidget(tsedicaoref);
    pgreferencias->setTabEnabled(0, false);
    edtufref->setFocus();
}

void Tfrmedtnfe::btnovarefClick()
{
    novo_doc_ref = true;
    mostraEdicaoRef();
}

void Tfrmedtnfe::btalterarrefClick()
{
    novo_doc_ref = false;
    mostraEdicaoRef();
}

void Tfrmedtnfe::btapagarrefClick()
{
    DataSet& r = TabelaReferenciasNFe();
    if (!r.Active() || r.IsEmpty())
        return;
    if (!pergunta(QString::fromUtf8("O documento selecionado será excluído ?!")))
        return;
    // The totals do not depend on references, so nothing is recalculated after the deletion.
    r.Delete();
}

void Tfrmedtnfe::edtcnpjrefExit()
{
    // The number of digits decides the kind: 11 is checked as a CPF, 14 as a CNPJ, and any other
    // count, a blank field included, brings the notice. Punctuation is removed first, so a
    // formatted number passes as well. A valid one is rewritten in its usual format; an invalid
    // one stays in the field for correction.
    const QString numeros = SomenteNumeros(edtcnpjref->text());
    if (numeros.size() == 11) {
        if (qvfiscal::CPFValido(numeros.toStdString()))
            edtcnpjref->setText(FormataCPF(numeros));
        else
            aviso(QString::fromUtf8("O CPF digitado não é válido !!"));
    } else if (numeros.size() == 14) {
        if (qvfiscal::CNPJValido(numeros.toStdString()))
            edtcnpjref->setText(FormataCNPJ(numeros));
        else
            aviso(QString::fromUtf8("O CNPJ digitado não é válido !!"));
    } else {
        aviso(QStringLiteral("CNPJ ou CPF deve ser informado corretamente !!"));
    }
}

void Tfrmedtnfe::edtierefExit()
{
    // Blank is allowed, because not every referenced document has a registration. When one is
    // typed it is checked against the rules of the state in edtufref, so a missing UF makes it
    // fail; an invalid one is erased, unlike the CNPJ, which stays.
    if (edtieref->text().trimmed().isEmpty())
        return;
    const QString uf = edtufref->text().trimmed();
    if (!uf.isEmpty() && qvfiscal::InscricaoEstadualValida(edtieref->text().toStdString(), uf.toStdString())) {
        edtieref->setText(FormataIE(edtieref->text(), uf));
        return;
    }
    aviso(QString::fromUtf8("Inscrição estadual inválida para a UF !"));
    edtieref->clear();
}

void Tfrmedtnfe::btsalvarefClick()
{
    if (rgtipo->itemIndex() < 0) {
        aviso(QStringLiteral("Selecione o tipo de documento referenciado !"));
        return;
    }
    DataSet& r = TabelaReferenciasNFe();
    try {
        // The flag set when the form was opened decides between a new row and the current one. All
        // columns are written whatever the kind of document, so fields of another kind are stored
        // with whatever the form shows.
        novo_doc_ref ? r.Append() : r.Edit();
        r.FieldByName(QStringLiteral("tipo")).SetAsInteger(rgtipo->itemIndex());
        r.FieldByName(QStringLiteral("cUF"))
            .SetAsInteger(qvfiscal::UFParaCodigo(edtufref->text().trimmed().toStdString()));
        r.FieldByName(QStringLiteral("AAMM")).SetAsString(edtaammref->text());
        r.FieldByName(QStringLiteral("CNPJCPF")).SetAsString(edtcnpjref->text());
        r.FieldByName(QStringLiteral("IE")).SetAsString(edtieref->text());
        r.FieldByName(QStringLiteral("modelo")).SetAsString(edtmodeloref->text());
        r.FieldByName(QStringLiteral("serie")).SetAsInteger(inteiroDe(edtserieref->text()));
        r.FieldByName(QStringLiteral("nNF")).SetAsInteger(inteiroDe(edtnumeronfref->text()));
        r.FieldByName(QStringLiteral("ECF_modelo")).SetAsInteger(rgmodeloecf->itemIndex());
        r.FieldByName(QStringLiteral("ECF_nECF")).SetAsString(edtnumeroecfref->text());
        r.FieldByName(QStringLiteral("ECF_nCOO")).SetAsString(edtcooref->text());
        r.FieldByName(QStringLiteral("chave_nfe")).SetAsString(edtchave->text());
        r.Post();
    } catch (const std::exception& e) {
        // Puts the shared dataset back to browsing before the message, as in btsalvadupClick, and
        // leaves the form open.
        if (r.State() != DataSetState::Browse)
            r.Cancel();
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    novo_doc_ref = false;
    btcancelarefClick();
}

void Tfrmedtnfe::btcancelarefClick()
{
    pgreferencias->setTabEnabled(0, true);
    pgreferencias->setCurrentWidget(tsdocumentos);
    pgreferencias->setTabEnabled(1, false);
    novo_doc_ref = false;
    dbgridnfref->setFocus();
}

// ---------------------------------------------------------------- keys and closing

bool Tfrmedtnfe::teclaGrade(QTableView* g, int tecla)
{
    // Does the work of the page's buttons for the grid that received the key. True means the key
    // was used and goes no further; this keeps ENTER from also reaching the table view. ESC closes
    // the window from any of the three grids.
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (g == dbgridprod) {
        if (tecla == Qt::Key_Insert)
            btnovoprodClick();
        else if (enter)
            btalterarprodClick();
        else if (tecla == Qt::Key_Delete)
            btapagarprodClick();
        else
            return false;
        return true;
    }
    if (g == dbgriddup) {
        if (tecla == Qt::Key_Insert)
            btnovadupClick();
        else if (enter)
            btalterardupClick();
        else if (tecla == Qt::Key_Delete)
            btapagardupClick();
        else if (tecla == Qt::Key_F2)
            btparcelarClick();
        else
            return false;
        return true;
    }
    // Reached only for the references, as the other two grids have returned above. eventFilter
    // calls this method for no other widget.
    if (tecla == Qt::Key_Insert)
        btnovarefClick();
    else if (enter)
        btalterarrefClick();
    else if (tecla == Qt::Key_Delete)
        btapagarrefClick();
    else
        return false;
    return true;
}

bool Tfrmedtnfe::teclaCabecalho(QWidget* campo, int tecla, Qt::KeyboardModifiers mods)
{
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool transporte = camposTransporte_.contains(campo);
    // CTRL combinations are settled completely in this block, so none of them falls through to the
    // function keys or to ENTER. Where a combination chooses an item the result is true and the
    // field does not see the key; elsewhere it is false and the key keeps its normal effect, such
    // as CTRL+A selecting the text.
    if (mods & Qt::ControlModifier) {
        // The fields where each combination chooses a radio item.
        const QList<QWidget*> camposEntrega{edtnumero,     edtnatureza,  edtcodigo_operacao,
                                            edtvldespesas, edtvlfrete,   edtpesol,
                                            edtpesob,      edtcnpj,      edtie,
                                            edtnome,       edtfone,      edtcep,
                                            edtendereco,   edtnro,       edtcomplemento,
                                            edtbairro,     edtufcliente, edtemail};
        const bool entrega = camposEntrega.contains(campo);
        // The freight keys work in the fields of the list above except the two amounts, and
        // additionally in both cities and the carrier's document. In edtnome, for example, CTRL+E
        // chooses the first freight item; in edtvlfrete it does nothing.
        const bool frete = (entrega && campo != edtvldespesas && campo != edtvlfrete) || campo == edtcidadecliente
                           || campo == edtcidadetransp || campo == edtcnpjtransp;
        switch (tecla) {
        case Qt::Key_A:
            if (entrega)
                rgentrega->setItemIndex(1);
            return entrega;
        case Qt::Key_B:
            if (entrega)
                rgentrega->setItemIndex(2);
            return entrega;
        case Qt::Key_N:
            if (entrega)
                rgentrega->setItemIndex(0);
            return entrega;
        case Qt::Key_E:
            if (frete)
                rgfrete->setItemIndex(0);
            return frete;
        case Qt::Key_D:
            if (frete)
                rgfrete->setItemIndex(1);
            return frete;
        case Qt::Key_T:
            if (campo == edtnumero)
                rgfrete->setItemIndex(2);
            return campo == edtnumero;
        default: return false;
        }
    }
    // In the carrier's fields F2 and F3 choose who pays the freight, so this block must come
    // before the general keys, where F2 loads the standard lines. Its own return keeps the
    // header's keys from ever acting in a carrier field.
    if (transporte) {
        if (tecla == Qt::Key_F2) {
            rgfrete->setItemIndex(0);
            return true;
        }
        if (tecla == Qt::Key_F3) {
            rgfrete->setItemIndex(1);
            return true;
        }
        if (enter && campo == edtcnpjtransp) {
            edtcnpjtranspEnter();
            return true;
        }
        if (enter && campo == edtcidadetransp) {
            edtcidadeEnter(edtcidadetransp);
            return true;
        }
        return false;
    }
    switch (tecla) {
    // These keys work in any header field outside the carrier's, without the operator leaving the
    // field being typed.
    case Qt::Key_F2: btinformaClick(); return true;
    case Qt::Key_F6: rgefeito->setItemIndex(0); return true;
    case Qt::Key_F7: rgefeito->setItemIndex(1); return true;
    default: break;
    }
    if (!enter)
        return false;
    if (campo == edtcnpj) {
        edtcnpjEnter();
        return true;
    }
    if (campo == edtpesob) {
        // The focus has not left the field yet, so its exit routine is called by hand; otherwise
        // the weight would be saved as typed, unformatted. The products page opens only if the
        // save succeeded, because a failed one must leave the header in front for correction.
        edtnumeroExit(edtpesob);
        if (btsalvanfClick())
            pgnf->setCurrentWidget(tbsprod);
        return true;
    }
    if (campo == edtcodigo_operacao) {
        edtcodigo_operacaoEnter();
        return true;
    }
    if (campo == edtcidadecliente) {
        edtcidadeEnter(edtcidadecliente);
        return true;
    }
    return false;
}

bool Tfrmedtnfe::eventFilter(QObject* watched, QEvent* event)
{
    // Null when the watched object is no widget. The tests with `w` below then simply fail, and
    // the event goes on to the base class.
    auto* w = qobject_cast<QWidget*>(watched);
    // Leaving a field for another one; not the window going behind a notice
    // (the notice a field's exit shows must not show it again).
    const bool saida = event->type() == QEvent::FocusOut && w
                       && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
                       && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (saida) {
        // The special fields are tested first because they are also in camposCabecalho_; the
        // general branch further down would otherwise take them and apply the wrong rules. The
        // exit is only observed: the event is still passed on below, so the field finishes its own
        // handling.
        if (w == edtdtsaida)
            edtdtsaidaExit();
        else if (w == edthora)
            edthoraExit();
        else if (w == edtvlfrete)
            edtvlfreteExit();
        else if (w == edtvldespesas || camposTransporte_.contains(w)
                 || QList<QWidget*>{edtcnpj, edtie, edtnome, edtfone, edtcep, edtendereco, edtnro, edtcomplemento,
                                    edtbairro, edtemail}
                        .contains(w))
            edtcnpjExit();
        else if (camposCabecalho_.contains(w))
            edtnumeroExit(static_cast<QLineEdit*>(w));
        else if (w == edtvalordup) {
            edtvalordup->setText(dinheiroDigitado(edtvalordup));
        } else if (w == edtvencdup) {
            if (!DataValida(edtvencdup->text()))
                edtvencdup->setText(FormataDataCurta(Clock::today()));
        } else if (w == edtcnpjref && pgreferencias->currentWidget() == tsedicaoref)
            edtcnpjrefExit();
        else if (w == edtieref && pgreferencias->currentWidget() == tsedicaoref)
            edtierefExit();
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int tecla = k->key();
    // The `or` lets a key the grid routine did not use, such as an arrow, reach the normal
    // handling.
    if (watched == dbgridprod || watched == dbgriddup || watched == dbgridnfref)
        return teclaGrade(static_cast<QTableView*>(watched), tecla) || QDialog::eventFilter(watched, event);
    if (watched == edtobs && tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Formats the amount and stops on the save button, so a second ENTER or a click confirms the
    // installment.
    if (watched == edtvalordup && enter) {
        edtvalordup->setText(dinheiroDigitado(edtvalordup));
        btsalvadup->setFocus();
        return true;
    }
    if (camposEntrega_.contains(w)) {
        // The UF is the last field of the address, so ENTER in it saves the page, and a successful
        // save also closes the window. The city is checked against the city table before the focus
        // moves on.
        if (enter && w == edtufentrega) {
            btsalvaentregaClick();
            return true;
        }
        if (enter && w == edtcidadeentrega) {
            edtcidadeEnter(edtcidadeentrega);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // The carrier's list is separate from the header's, so both have to be tested here;
    // teclaCabecalho then tells them apart.
    if (camposCabecalho_.contains(w) || camposTransporte_.contains(w))
        return teclaCabecalho(w, tecla, k->modifiers()) || QDialog::eventFilter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Tfrmedtnfe::FormClose()
{
    // Can be called from closeEvent and again from EditarNFe, whichever way the window is left.
    // The flag makes the work happen once, and later calls do nothing.
    if (fechado_)
        return;
    fechado_ = true;
    // Without columns, as when the products page was never loaded, there is no layout to capture,
    // and writing one would replace the operator's saved arrangement with an empty one.
    if (modeloProd_->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutProdutos), GridLayoutFile::capture(*dbgridprod));
    LiberaMemoria();
}

void Tfrmedtnfe::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Opens the editor over the main window and returns when it is closed. `venda_numero` above zero
// names the sale to be marked once the note is sent. FormClose is called here explicitly, while
// the form and its grid still exist, so the layout is saved however the dialog ended.
void EditarNFe(int numero, int venda_numero)
{
    Tfrmedtnfe form(numero, venda_numero, ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    form.FormClose();
}
