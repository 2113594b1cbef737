/*
 * Runs the window that lists the issued NF-e notes with the items of the current one, and takes
 * the operator's buttons and keys to the routines that edit, transmit, consult, print, cancel,
 * split or import a note. FiltroDaListaNFe turns the filter fields into an SQL condition;
 * btaplicarClick opens the list with it and has the database add up the totals. A typical action
 * checks the current row and its flags, keeps the note's numero, calls its routine and ends in
 * reposiciona, which brings the list back to that note. The tables belong to the data module and
 * are shared with the other NF-e routines, so abreTabelas narrows what they read and FormClose has
 * to undo it. MostrarGerenciadorNFe shows the window and makes that last call.
 */
#include "nfe55/ui/ugerenciador.h"

#include "core/ArredondamentoSql.h"
#include "core/ClientLookups.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/DocumentChecks.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/Alerts.h"
#include "core/ui/ClienteDoCampo.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/DevolucaoNFe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/ImpressaoDANFe.h"
#include "nfe55/ItensDoXMLNFe.h"
#include "nfe55/ItensNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/NotaPropriaImportada.h"
#include "nfe55/ParticaoNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "nfe55/ui/uanular.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/unotaretorno.h"
#include "nfe55/ui/uqrnf.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "platform/sound/Sound.h"
#include "core/TextRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Both layout files lie in the program folder. They are read when a grid gets its columns
// (montaGrades) and written again in FormClose.
const QString kLayoutNotas = QStringLiteral("nfegridnfg.cnf");
const QString kLayoutItens = QStringLiteral("nfegridnfgprod.cnf");
// The position of a choice here is the index into kColunaDaOrdem, which is read without a range
// check. An order added, removed or moved in one list must be changed in the other too.
const QStringList kOrdens = {QStringLiteral("Seq.natural"), QStringLiteral("Número"), QStringLiteral("Dt.Emissão"),
                             QStringLiteral("Dt.Saída")};
// The column of each order ("Seq.natural": the key's).
const char* const kColunaDaOrdem[] = {"", "nNF", "dEmi", "dSaiEnt"};
// The list holds at most this many notes at a time: the grid reads on as it
// is scrolled, and the totals and the search ask the database.
constexpr int kNotasPorLeitura = 100;

void AlertaGerenciador(const QString& texto) { AlertaComBipe(texto); }
bool Pergunta(const QString& texto) { return PerguntaComBipe(texto); }

// The row is a parameter because the grid's delegate asks for the rows it is painting, which are
// mostly not the table's current one. For the current row there is marcado().
EstadoLinhaNFe EstadoDaLinha(DataSet& nfe, int linha)
{
    EstadoLinhaNFe e;
    e.enviada = MarcadoNaLinha(nfe, linha, "enviada");
    e.cancelada = MarcadoNaLinha(nfe, linha, "cancelada");
    e.inutilizada = MarcadoNaLinha(nfe, linha, "inutilizada");
    e.contingencia = MarcadoNaLinha(nfe, linha, "enviada_contingencia");
    return e;
}

// A null flag counts as not set, so a note whose column was never filled is still treated as one
// that can be changed or sent.
bool Marcado(const QVariant& v) { return !v.isNull() && v.toBool(); }

} // namespace

// ---------------------------------------------------------------- filter, colours

FiltroNFe FiltroDaListaNFe(const QDate& inicio, const QDate& fim, int situacao, const QString& naturezaDigitada,
                           const QString& codigo, const QString& nomeDigitado)
{
    const QString natureza = TextoDigitadoNaBusca(naturezaDigitada);
    const QString nome = TextoDigitadoNaBusca(nomeDigitado);
    // The condition and its values grow side by side: every "?" added to condicao needs its value
    // appended to valores in the same order. With situacao 1, nature VENDA and code 12 the text
    // ends in "enviada=true and cancelada<>true and natOp like ? escape '!' and codigo=?" and the
    // values are start, end, "VENDA%" and 12. Both ends of the period are included.
    FiltroNFe f{QStringLiteral("dEmi>=? and dEmi<=?"), {inicio, fim}};
    // The same numbers are set by F2, F3 and F5 in teclaNoCampo: 0 for cancelled, 1 for sent and
    // still valid, 2 for not sent. Another value adds no condition and lists notes of every
    // situation.
    switch (situacao) {
    case 0: f.condicao += QStringLiteral(" and cancelada=true"); break;
    case 1: f.condicao += QStringLiteral(" and enviada=true and cancelada<>true"); break;
    case 2: f.condicao += QStringLiteral(" and enviada<>true"); break;
    default: break;
    }
    // The nature has to match from its beginning, while the name further down may match anywhere
    // in the column. likeText goes together with the escape '!' clause, so a "%" typed by the
    // operator is searched as a character.
    if (!natureza.isEmpty()) {
        f.condicao += QStringLiteral(" and natOp like ? escape '!'");
        f.valores << SqlLiteral::likeText(natureza) + u'%';
    }
    // A typed code wins over the name, which is then ignored even if it is filled in. The code is
    // compared as a number, so "007" finds recipient 7.
    if (!codigo.trimmed().isEmpty()) {
        bool numero = false;
        const qlonglong c = codigo.trimmed().toLongLong(&numero);
        f.condicao += QStringLiteral(" and codigo=?");
        f.valores << (numero ? c : -1); // a code that is no number matches no recipient
    } else if (!nome.isEmpty()) {
        f.condicao += QStringLiteral(" and nome like ? escape '!'");
        f.valores << u'%' + SqlLiteral::likeText(nome) + u'%';
    }
    return f;
}

// The tests run from weakest to strongest and a later one overwrites an earlier one, so their
// order is the precedence. An unsent note starts with a red font; if it is also voided it becomes
// white on red, and if it is in contingency as well it ends white on orange. The selection comes
// last and hides the note's own colours.
CoresLinhaNFe CoresDaLinhaNFe(const EstadoLinhaNFe& e, bool selecionada, const QPalette& paleta)
{
    static const QColor kLaranja(255, 165, 0);
    CoresLinhaNFe c;
    if (e.enviada && e.cancelada)
        c.fundo = Qt::yellow;
    if (!e.enviada)
        c.fonte = Qt::red;
    if (!e.enviada && e.inutilizada) {
        c.fundo = Qt::red;
        c.fonte = Qt::white;
    }
    if (!e.enviada && e.contingencia) {
        c.fundo = kLaranja;
        c.fonte = Qt::white;
    }
    if (selecionada) {
        c.fundo = paleta.color(QPalette::Active, QPalette::Highlight);
        c.fonte = Qt::white;
    }
    return c;
}

// Besides heading the grid, this list tells abreTabelas which columns to read with the rows, so a
// column added here is read without a further change.
GradeColunas::Colunas ColunasDaListaNFe()
{
    return {{"status", "Situação da NFe"},
            {"nNF", "NFe.Nr."},
            {"natOp", "Natureza da Operação"},
            {"dEmi", "Emissão"},
            {"Total_ICMSTot_vProd", "Vl.Prod.R$"},
            {"Total_ICMSTot_vFrete", "Frete R$"},
            {"Total_ICMSTot_vOutro", "Despesas R$"},
            {"Total_ICMSTot_vDesc", "Descontos R$"},
            {"Total_ICMSTot_vNF", "Vl.NFe.R$"},
            {"dSaiEnt", "Dt.Saida"},
            {"hSaiEnt", "Hr.Saída"},
            {"codigo", "Código"},
            {"cnpj", "CPF / CNPJ"},
            {"nome", "Nome do Destinatário"},
            {"ie", "Ins.Estadual"},
            {"cep", "CEP"},
            {"endereco", "Endereço"},
            {"nro", "Nro."},
            {"complemento", "Complemento"},
            {"bairro", "Bairro"},
            {"cidade", "Cidade"},
            {"uf", "UF"},
            {"telefone", "Fone"},
            {"chave", "Chave da NFe"},
            {"protocolo", "Protocolo"},
            {"NFE_Em_Manifesto", "MDFe Nr."}};
}

// The widths are looked up by title, not by column name, so a title changed in ColunasDaListaNFe
// has to be changed here as well.
void LargurasDaListaNFe(QTableView& g)
{
    GradeColunas::larguras(g, {{"Situação da NFe", 110}, {"Natureza da Operação", 200}, {"Nome do Destinatário", 240}});
}

// montaGrades widens the description by its title "Descrição do Produto", so the two texts have to
// stay equal.
GradeColunas::Colunas ColunasDosItensNFe()
{
    return {{"item", "Item"},
            {"cfop", "CFOP"},
            {"codigo", "Código"},
            {"ref", "Referência"},
            {"descricao", "Descrição do Produto"},
            {"un", "UN"},
            {"ncm", "NCM / SH"},
            {"qtde", "Qtde"},
            {"valor", "Valor"},
            {"valor_bruto_total", "Total R$"},
            {"VL_Frete_Distribuido", "Vl.Frete R$"},
            {"VL_Despesas_Distribuido", "Vl.Despesas R$"},
            {"codigo_anp", "Cod. ANP"},
            {"ibpt_aliq_tributos", "Tributos %"},
            {"IBPT_Total_Tributos", "Valor Trib.R$"},
            {"desconto", "Desconto %"},
            {"valor_desconto_total", "Desconto R$"},
            {"vl_liquido_total", "Vl.Líquido R$"}};
}

// ---------------------------------------------------------------- form

Tfrmgerenciador::Tfrmgerenciador(QWidget* parent)
    : GerenciadorDeNotas(parent, QStringLiteral("CONTROLE DE NF-e (Modelo 55)"), kOrdens, 2)
{
    setObjectName(QStringLiteral("frmgerenciador"));
    setWindowTitle(QStringLiteral("Notas Fiscais Emitidas"));
    // The order of these steps matters. The fields and buttons must exist before ligaBotoes
    // connects them and before the layout takes them in, and abreTabelas must set notas_ and
    // itens_ before montaGrades builds the models on them.
    criaCamposDoFiltro();
    criaTotais();
    criaBotoes();
    abreTabelas();
    montaGrades();
    ligaBotoes();
    preparaCamposDoFiltro({edtdti, edtdtf, edtnatureza, edtcodigo, edtnome});
    // edtbusca is watched for keys but is not one of the filter's fields: it moves the current row
    // while it is being typed in and takes no part in filtroDaLista.
    observaTeclas(edtbusca);
    montaJanela(montaFiltro(),
                totais({{"Sem Pgto. R$", edtvlprodsempgto},
                        {"Valor dos prods R$", edtvlprod},
                        {"Frete R$", edtvlfrete},
                        {"Despesas R$", edtvldespesas},
                        {"Total das NFs R$", edttotalnf}}),
                montaArquivos(),
                {linhaDeBotoes({btnova, btaltera, btapaga, bttrocastatus, btenviar, btimprimedanfe, btvalidar,
                                btsalvaxml, btconsulta}),
                 linhaDeBotoes({btxmls, btcancelanf, btinutiliza, btcarta, btimprimecancelamentop, btemail, btlista,
                                btremontaritens, btremontaproddetudo}),
                 linhaDeBotoes({btcarregar, btparticionar, btretorno}, btvolta)});
    resize(1300, 720);
}

void Tfrmgerenciador::criaCamposDoFiltro()
{
    edtnatureza = caixa("edtnatureza");
    edtnatureza->setMaxLength(20);
    edtnome->setMaxLength(30);
    edtbusca = caixa("edtbusca");
    // Six characters is also the limit for figures typed on the list, because QLineEdit cuts a
    // text set by code at its maximum length.
    edtbusca->setMaxLength(6);
    edtbusca->setMaximumWidth(80);
    // The validator holds back typed characters only, not a text set by code; teclaNaLista, which
    // sets the text, adds nothing but figures. Emptying the field is accepted too.
    edtbusca->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtbusca));
    btaplicar = botao("btaplicar", QStringLiteral("&Aplicar filtragem"));
    // The typed fields one after the other, before the choices.
    setTabOrder(edtdtf, edtnatureza);
    setTabOrder(edtnatureza, edtcodigo);
    setTabOrder(edtcodigo, edtnome);
    setTabOrder(edtnome, edtbusca);
}

void Tfrmgerenciador::criaTotais()
{
    edtvlprodsempgto = caixa("edtvlprodsempgto", true);
    edtvlprod = caixa("edtvlprod", true);
    edtvlfrete = caixa("edtvlfrete", true);
    edtvldespesas = caixa("edtvldespesas", true);
    edttotalnf = caixa("edttotalnf", true);
    dbgridnf = new QTableView(this);
    dbgridnf->setObjectName(QStringLiteral("dbgridnf"));
    DBGridprodnf = new QTableView(this);
    DBGridprodnf->setObjectName(QStringLiteral("DBGridprodnf"));
    btbuscaxmlantes = botao("btbuscaxmlantes", QStringLiteral("..."));
}

void Tfrmgerenciador::criaBotoes()
{
    // The keys in these captions are plain text. What makes them work is teclaNaLista, so a key
    // changed there has to be changed in the caption as well.
    btnova = botao("btnova", QStringLiteral("INS - Nova NFe"));
    btaltera = botao("btaltera", QStringLiteral("ENTER - Alterar NFe"));
    btapaga = botao("btapaga", QStringLiteral("DEL - Apagar NFe"));
    bttrocastatus =
        botao("bttrocastatus", QStringLiteral("..."), QStringLiteral("Inverter o STATUS da NFe selecionada"));
    btenviar = botao("btenviar", QStringLiteral("F6 - Transmitir"));
    btimprimedanfe = botao("btimprimedanfe", QStringLiteral("CTRL+P - DANFE"));
    btvalidar = botao("btvalidar", QStringLiteral("..."), QStringLiteral("Verificar Validação da NFe"));
    btsalvaxml = botao("btsalvaxml", QStringLiteral("..."), QStringLiteral("Salvar o XML da NFe"));
    btconsulta = botao("btconsulta", QStringLiteral("F7 - Consultar NFe"));
    btxmls = botao("btxmls", QStringLiteral("X - Exportar arquivos XML"));
    btcancelanf = botao("btcancelanf", QStringLiteral("CTRL+C - Cancelar/Inutilizar"));
    btinutiliza = botao("btinutiliza", QStringLiteral("Inutilizar numeração"));
    btcarta = botao("btcarta", QStringLiteral("Carta de Correção ( CCe )"));
    btimprimecancelamentop = botao("btimprimecancelamentop", QStringLiteral("Reimprimir cancelamento"));
    // F6 transmits; the e-mail button has no key of its own.
    btemail = botao("btemail", QStringLiteral("E-mail para destinatário"));
    btlista = botao("btlista", QStringLiteral("F5 - Listagem"));
    btremontaritens = botao("btremontaritens", QStringLiteral("..."), QStringLiteral("Remontar ítens da NFe"));
    btremontaproddetudo =
        botao("btremontaproddetudo", QStringLiteral("..."), QStringLiteral("Remontar ítens de todas as NFe"));
    btcarregar = botao("btcarregar", QStringLiteral("Carregar ítens p/Venda"));
    btparticionar = botao("btparticionar", QStringLiteral("Particionar NF"));
    btretorno = botao("btretorno", QStringLiteral("Fazer nota de retorno"));
    btvolta = botao("btvolta", QStringLiteral("ESC - Voltar"));
}

// The data module's tables, which the other NF-e routines act on.
void Tfrmgerenciador::abreTabelas()
{
    // These are pointers to the shared tables, not copies: a filter, limit or position set through
    // them is seen by the other NF-e routines, and theirs is seen here.
    notas_ = &TabelaNFe();
    itens_ = &TabelaItensNFe();
    // The table is closed first because another routine may have left it open on its own terms.
    // The limit, the columns and the filter are all settled before Open, so that one reading
    // serves them.
    notas_->Close();
    // A year lists thousands of notes of a hundred columns: the grid holds
    // a window of them (read whole), and the printed list reads every listed
    // note with what it shows; the rest of a note is read when it is asked
    // for.
    notas_->SetRowLimit(kNotasPorLeitura);
    // These are the columns needed beyond those of the grid: the four flags colour the rows and
    // guard the buttons, numero finds a note again, and tpNF goes into the first figure of the
    // CFOP.
    QStringList lidas = {QStringLiteral("numero"),
                         QStringLiteral("cNF"),
                         QStringLiteral("enviada"),
                         QStringLiteral("cancelada"),
                         QStringLiteral("inutilizada"),
                         QStringLiteral("enviada_contingencia"),
                         QStringLiteral("tpNF"),
                         QStringLiteral("Total_ICMSTot_vBCST"),
                         QStringLiteral("Total_ICMSTot_vST"),
                         QStringLiteral("arquivo_XML_Antes_de_Enviar"),
                         QStringLiteral("arquivo_XML_Enviado")};
    for (const auto& [coluna, titulo] : ColunasDaListaNFe())
        lidas << QString::fromLatin1(coluna);
    notas_->SetColumnsReadWithRows(lidas);
    // This filter only holds the place until FormActivate calls btaplicarClick with the real
    // period. It lets the window be built without reading a month of notes first.
    notas_->SetFilter(QStringLiteral("numero=?"), {-1});
    notas_->SetFiltered(true);
    notas_->Open();
    itens_->Open();
    LigaExibicao(*notas_, QStringLiteral("nfe"));
    // The items show their whole CFOP, the figure of the current note first.
    DataSet* notas = notas_;
    const QString ufEmitente = SistemaSettings(dm().dbdados).get(SistemaField::uf);
    // The function stays attached to a table that outlives this window, so it captures the notes'
    // table and the issuer's state by value and never the form. The state is read once, when the
    // window is built.
    LigaExibicao(*itens_, QStringLiteral("nfe1"), [notas, ufEmitente](const QString& coluna) -> QVariant {
        // An empty value is given for other columns, and also while there is no current note to
        // take the direction and the state from.
        if (coluna != kDisplayPrefixoCFOP || !notas->Active() || notas->RecNo() < 1)
            return {};
        return PrefixoCFOPNFe(notas->FieldByName(QStringLiteral("tpNF")).Value(),
                              notas->FieldByName(QStringLiteral("uf")).AsString(), ufEmitente);
    });
    // The file names shown under the list follow the current row, both when it moves and when the
    // rows are read again. With this form as the receiver, Qt drops both connections when the form
    // is destroyed, which is needed because the table lives on.
    connect(notas_, &DataSet::scrolled, this, &Tfrmgerenciador::mostraArquivos);
    connect(notas_, &DataSet::rowsReset, this, &Tfrmgerenciador::mostraArquivos);
}

void Tfrmgerenciador::montaGrades()
{
    modelo_ = new GradeColunas(notas_, ColunasDaListaNFe(), this);
    // The default widths go first and the saved layout over them. In the other order the defaults
    // would undo the widths the operator had set.
    modelo_->aoTerColunas = [](QTableView& g) {
        LargurasDaListaNFe(g);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutNotas)));
    };
    modelo_->mostraEm(*dbgridnf);
    // A note found far down the list leaves the grid on the notes around it:
    // those before them are read when the grid reaches its top, the rows on
    // screen staying where they were.
    connect(dbgridnf->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        QScrollBar& barra = *dbgridnf->verticalScrollBar();
        // Setting the bar emits this same signal again, and this test ends the second call. At 0
        // with 100 rows read in front, the bar goes to 100, where the rows seen before now stand;
        // 100 is not the minimum, so nothing more is read.
        if (valor != barra.minimum() || !notas_->Active() || !notas_->CanFetchBefore())
            return;
        if (const int lidas = notas_->FetchBefore(); lidas > 0)
            barra.setValue(valor + lidas);
    });
    // QTableView does not take ownership of a delegate, so the grid is also passed as its parent
    // and destroys it. The colours are worked out at painting time from the row being drawn, so a
    // changed flag shows at the next repaint.
    dbgridnf->setItemDelegate(new CoresDaLinhaDelegate(
        notas_,
        [this](int linha, bool selecionada, const QPalette& paleta) {
            return CoresDaLinhaNFe(EstadoDaLinha(*notas_, linha), selecionada, paleta);
        },
        dbgridnf));
    modeloItens_ = new GradeColunas(itens_, ColunasDosItensNFe(), this);
    modeloItens_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição do Produto", 260);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutItens)));
    };
    modeloItens_->mostraEm(*DBGridprodnf);
    preparaGrades(dbgridnf, DBGridprodnf);
}

void Tfrmgerenciador::ligaBotoes()
{
    connect(btaplicar, &QPushButton::clicked, this, &Tfrmgerenciador::btaplicarClick);
    connect(btnova, &QPushButton::clicked, this, &Tfrmgerenciador::btnovaClick);
    connect(btaltera, &QPushButton::clicked, this, &Tfrmgerenciador::btalteraClick);
    connect(btapaga, &QPushButton::clicked, this, &Tfrmgerenciador::btapagaClick);
    connect(bttrocastatus, &QPushButton::clicked, this, &Tfrmgerenciador::bttrocastatusClick);
    connect(btenviar, &QPushButton::clicked, this, &Tfrmgerenciador::btenviarClick);
    connect(btimprimedanfe, &QPushButton::clicked, this, &Tfrmgerenciador::btimprimedanfeClick);
    connect(btvalidar, &QPushButton::clicked, this, &Tfrmgerenciador::btvalidarClick);
    connect(btsalvaxml, &QPushButton::clicked, this, &Tfrmgerenciador::btsalvaxmlClick);
    connect(btconsulta, &QPushButton::clicked, this, &Tfrmgerenciador::btconsultaClick);
    connect(btxmls, &QPushButton::clicked, this, &Tfrmgerenciador::btxmlsClick);
    connect(btbuscaxmlantes, &QPushButton::clicked, this, &Tfrmgerenciador::btbuscaxmlantesClick);
    connect(btcancelanf, &QPushButton::clicked, this, &Tfrmgerenciador::btcancelanfClick);
    connect(btinutiliza, &QPushButton::clicked, this, &Tfrmgerenciador::btinutilizaClick);
    connect(btimprimecancelamentop, &QPushButton::clicked, this, &Tfrmgerenciador::btimprimecancelamentopClick);
    connect(btemail, &QPushButton::clicked, this, &Tfrmgerenciador::btemailClick);
    connect(btcarta, &QPushButton::clicked, this, &Tfrmgerenciador::btcartaClick);
    connect(btparticionar, &QPushButton::clicked, this, &Tfrmgerenciador::btparticionarClick);
    connect(btlista, &QPushButton::clicked, this, &Tfrmgerenciador::btlistaClick);
    connect(btremontaritens, &QPushButton::clicked, this, &Tfrmgerenciador::btremontaritensClick);
    connect(btremontaproddetudo, &QPushButton::clicked, this, &Tfrmgerenciador::btremontaproddetudoClick);
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmgerenciador::btcarregarClick);
    connect(btretorno, &QPushButton::clicked, this, &Tfrmgerenciador::btretornoClick);
    // ESC on the list and this button both end in reject, which only closes the dialog. The
    // layouts are saved and the tables given back afterwards, in FormClose.
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgridnf, &QTableView::doubleClicked, this, &Tfrmgerenciador::btalteraClick);
    // textChanged comes for a typed text and for one set by code alike, so figures and Backspace
    // pressed on the list search through this same connection.
    connect(edtbusca, &QLineEdit::textChanged, this, &Tfrmgerenciador::edtbuscaChange);
    // clicked comes from the operator's own choice and not from setChecked, so a choice marked by
    // code does not reorder the list.
    for (QRadioButton* r : rgordem->findChildren<QRadioButton*>())
        connect(r, &QRadioButton::clicked, this, &Tfrmgerenciador::rgordemClick);
}

// The period, the nature and the number searched; the recipient and the button.
QLayout* Tfrmgerenciador::montaFiltro()
{
    auto* filtro = new QGridLayout;
    filtro->addWidget(rotulo("Dt. Início"), 0, 0);
    filtro->addWidget(edtdti, 0, 1);
    filtro->addWidget(rotulo("Dt. Fim"), 0, 2);
    filtro->addWidget(edtdtf, 0, 3);
    filtro->addWidget(rotulo("Natureza da Operação"), 0, 4);
    filtro->addWidget(edtnatureza, 0, 5);
    filtro->addWidget(rotulo("Procurar NF. "), 0, 6);
    filtro->addWidget(edtbusca, 0, 7);
    filtro->addWidget(rotulo("Destinatário"), 1, 0);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(edtcodigo);
    cliente->addWidget(btbuscacli);
    filtro->addLayout(cliente, 1, 1);
    // The caption spans columns 2 to 4, which puts the name in column 5, right under the nature of
    // operation.
    filtro->addWidget(rotulo("Nome / Razão social do cliente / Destinatário"), 1, 2, 1, 3);
    filtro->addWidget(edtnome, 1, 5);
    filtro->addWidget(btaplicar, 1, 6, 1, 2);
    return filtro;
}

QLayout* Tfrmgerenciador::montaArquivos()
{
    auto* arquivos = new QHBoxLayout;
    arquivos->addWidget(rotulo("Arquivo XML antes de transmitir"));
    arquivos->addWidget(edtxmlantes, 1);
    arquivos->addWidget(btbuscaxmlantes);
    arquivos->addWidget(rotulo("Arquivo XML transmitido"));
    arquivos->addWidget(edtxmlenviado, 1);
    return arquivos;
}

void Tfrmgerenciador::FormActivate()
{
    // An activation can come more than once, for instance on the return from another window. Only
    // the first one fills in the current month and reads the list; otherwise the dates typed by
    // the operator would be lost.
    if (entrou)
        return;
    entrou = true;
    edtdti->setText(PrimeiroDiaDoMes());
    edtdtf->setText(UltimoDiaDoMes());
    btaplicarClick();
}

void Tfrmgerenciador::btaplicarClick()
{
    validarDatas();
    // The filter is taken once and kept, so the grid and both total statements below work on the
    // same condition and values even though they are separate readings.
    const FiltroNFe filtro = filtroDaLista();
    notas_->Close();
    notas_->SetFilter(filtro.condicao, filtro.valores);
    notas_->SetFiltered(true);
    rgordemClick(); // closed: the order is read with the rows
    notas_->Open();
    itens_->Close();
    itens_->Open();

    // The notes' totals as their rows show them: each row's figure rounded
    // to cents, summed in cents by the database over the whole list. A
    // figure farther than a ten-thousandth of a cent from a half cent has
    // the nearest cent by either rule: only those near a half take the ABNT
    // steps.
    Database& banco = dm().dbdados;
    const QString condicao = DataSet::FilterAsSql(filtro.condicao);
    const auto emCentavos = [&banco](const char* coluna) {
        // The figure is compared in cents. 10.004 gives 1000.4, which is 0.4 away from 1000, under
        // 0.4999, and is simply rounded to 1000. 10.005 gives 1000.5, half a cent away, and goes
        // through the ABNT expression instead. The inner coalesce counts a null figure as zero;
        // the outer one turns the null sum of an empty list into zero.
        const QString c = QStringLiteral("coalesce(%1,0)*100").arg(QLatin1String(coluna));
        return QStringLiteral("coalesce(cast(sum(case when abs(%1-round(%1))<0.4999 then round(%1) else round(%2*100) "
                              "end) as bigint),0)")
            .arg(c, ArredondaABNTEmSql(banco.dialect(), QLatin1String(coluna), 2));
    };
    // The columns come back as products, expenses, freight and total of the note. The positions
    // passed to centavos below depend on that order.
    const RowSet somas =
        banco.Select(QStringLiteral("select %1,%2,%3,%4 from nfe where %5")
                         .arg(emCentavos("Total_ICMSTot_vProd"), emCentavos("Total_ICMSTot_vOutro"),
                              emCentavos("Total_ICMSTot_vFrete"), emCentavos("Total_ICMSTot_vNF"), condicao),
                     SqlParams(filtro.valores));
    // front() can be relied on because a sum without grouping returns one row even for an empty
    // list. Whole cents are scaled up to the raw unit of Currency: were Scale 10000, 1234 cents
    // would become raw 123400, which is 12.34. No floating point takes part.
    const auto centavos = [&somas](int coluna) {
        return Currency::fromRaw(somas.rows.front().at(coluna).toLongLong() * (Currency::Scale / 100));
    };
    const Currency produtos = centavos(0), despesas = centavos(1), frete = centavos(2), total = centavos(3);
    // The items not charged of every listed note: one statement under the
    // list's own filter.
    const Currency semPagamento = CentavosDaColuna(
        banco.SelectValue(QStringLiteral("select coalesce(sum(TOTAL_Vl_Prod),0) from nfe1 where naocobrar=true "
                                         "and numero in (select numero from nfe where %1)")
                              .arg(condicao),
                          SqlParams(filtro.valores)));
    edtvlprodsempgto->setText(FormataValor(semPagamento));
    edtvlprod->setText(FormataValor(produtos));
    edtvlfrete->setText(FormataValor(frete));
    edtvldespesas->setText(FormataValor(despesas));
    edttotalnf->setText(FormataValor(total));
    mostraArquivos();
    // The focus ends on the list so that the keys of teclaNaLista work right after filtering.
    dbgridnf->setFocus();
}

// Serves as the answer to a click and as a step before Open in btaplicarClick and reposiciona.
// Choice 2, "Dt.Emissão", gives dEmi; choice 0 gives an empty name.
void Tfrmgerenciador::rgordemClick() { notas_->SetIndexFieldNames(QLatin1String(kColunaDaOrdem[ordem()])); }

// Reads the fields as they stand at the moment of the call, whether or not the filter button was
// pressed after the last change. reposiciona, the XML export and the rebuilding of every listed
// note's items go by this, while the search and the printed list go by the filter the table holds.
FiltroNFe Tfrmgerenciador::filtroDaLista() const
{
    return FiltroDaListaNFe(inicio(), fim(), status(), edtnatureza->text(), edtcodigo->text(), edtnome->text());
}

void Tfrmgerenciador::edtbuscaChange()
{
    const QString busca = edtbusca->text();
    if (busca.isEmpty() || !notas_->Active())
        return;
    // The first note of the whole list in its order, held or not.
    const QString coluna = QLatin1String(kColunaDaOrdem[ordem()]);
    // numero settles ties, such as several notes issued on the same day, so the first match is
    // always the same one.
    const QString ordenacao =
        coluna.isEmpty() ? QStringLiteral("numero") : coluna + QStringLiteral(" nulls first,numero");
    SqlParams valores(notas_->FilterValues());
    // The typed text goes after the filter's values because its "?" comes after theirs in the
    // statement. It has to match from the beginning of cNF: "12" finds 12, 120 or 1234, but not
    // 312.
    valores.add(SqlLiteral::likeText(busca) + u'%');
    const QVariant numero = dm().dbdados.SelectValue(
        QStringLiteral("select numero from nfe where (%1) and cast(cNF as text) like ? escape '!' order by %2 limit 1")
            .arg(DataSet::FilterAsSql(notas_->Filter()), ordenacao),
        valores);
    // When nothing matches, the current row stays where it was.
    if (!numero.isNull())
        notas_->Locate(QStringLiteral("numero"), numero);
}

void Tfrmgerenciador::edtcodigoEnter()
{
    // An empty code is a valid filter, so ENTER just moves on. With a code typed, the focus leaves
    // the field only when a client was taken; otherwise the operator stays there to correct it.
    if (edtcodigo->text().trimmed().isEmpty()) {
        focusNextChild();
        return;
    }
    if (EscolheClienteDoCampo(edtcodigo, edtnome, false))
        focusNextChild();
}

bool Tfrmgerenciador::teclaNaLista(const QKeyEvent& k)
{
    // Answers the keys pressed on the list; true means the key was used up. The CTRL combinations
    // are tested before the plain keys.
    const int tecla = k.key();
    const bool ctrl = k.modifiers() & Qt::ControlModifier;
    if (ctrl && tecla == Qt::Key_P) {
        btimprimedanfeClick();
        return true;
    }
    if (ctrl && tecla == Qt::Key_C) {
        btcancelanfClick();
        return true;
    }
    switch (tecla) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Insert: btnovaClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: btalteraClick(); return true;
    case Qt::Key_Delete: btapagaClick(); return true;
    case Qt::Key_F5: btlistaClick(); return true;
    case Qt::Key_F6: btenviarClick(); return true;
    case Qt::Key_F7: btconsultaClick(); return true;
    case Qt::Key_F8: importarXML(); return true;
    case Qt::Key_F10: edtdti->setFocus(); return true;
    case Qt::Key_X: btxmlsClick(); return true;
    // The list keeps the focus while the search text is edited, so Backspace takes off the last
    // figure and searches again with what remains.
    case Qt::Key_Backspace: edtbusca->backspace(); return true;
    default: break;
    }
    // Figures typed on the list search the note's number.
    if (!ctrl && tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        // Qt numbers the figure keys in sequence, so the distance from Key_0 is the figure itself:
        // with "12" in the field, the key 5 makes it "125".
        edtbusca->setText(edtbusca->text() + QChar(u'0' + (tecla - Qt::Key_0)));
        return true;
    }
    return false;
}

bool Tfrmgerenciador::teclaNoCampo(QWidget* w, const QKeyEvent& k)
{
    const int tecla = k.key();
    // In the search field only ENTER and ESC are taken, and both go back to the list. Other keys
    // return false and are left to the edit, so the function keys below do not act here.
    if (w == edtbusca) {
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Escape)
            return false;
        dbgridnf->setFocus();
        return true;
    }
    switch (tecla) {
    case Qt::Key_Escape: dbgridnf->setFocus(); return true;
    // These keys mean something else outside the fields: F5 chooses the notes not sent here, but
    // prints the listing when pressed on the list.
    case Qt::Key_F2: setStatus(0); return true;
    case Qt::Key_F3: setStatus(1); return true;
    case Qt::Key_F5: setStatus(2); return true;
    default: break;
    }
    if (w == edtcodigo && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        edtcodigoEnter();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- current row

bool Tfrmgerenciador::marcado(const char* nome) const
{
    // Without a current row the answer is false and no field is read. A false therefore does not
    // prove that there is a note, which is why the button methods test semLinha() on their own.
    return !semLinha() && Marcado(notas_->FieldByName(QLatin1String(nome)).Value());
}

void Tfrmgerenciador::reposiciona(int numero)
{
    // Another routine may have left the table on one document alone: the
    // list's own filter again.
    const FiltroNFe filtro = filtroDaLista();
    // The table is closed and opened again only when its condition or values differ from the
    // list's; otherwise a refresh is enough. The totals are worked out in btaplicarClick, not
    // here.
    if (notas_->Filter() != filtro.condicao || notas_->FilterValues() != filtro.valores) {
        notas_->Close();
        notas_->SetFilter(filtro.condicao, filtro.valores);
        notas_->SetFiltered(true);
        rgordemClick();
        notas_->Open();
    } else {
        notas_->Refresh();
    }
    // Zero stands for no note to return to, as after a deletion. The items are refreshed only
    // after the note was found again.
    if (numero > 0)
        notas_->Locate(QStringLiteral("numero"), numero);
    if (itens_->Active())
        itens_->Refresh();
    mostraArquivos();
}

// ---------------------------------------------------------------- documents

void Tfrmgerenciador::btnovaClick()
{
    // An empty answer means that no operation was chosen, and nothing is created.
    const std::optional<int> operacao = EscolherOperacaoNFe();
    if (!operacao)
        return;
    std::optional<int> numero;
    try {
        numero = NovaNFeDaOperacao(*operacao);
    } catch (const std::exception&) {
        // A failure may come as an exception or as an empty number. Both are brought to the same
        // state, so that one warning serves them and the list is still read again.
        numero.reset();
    }
    if (!numero) {
        AlertaGerenciador(QStringLiteral("Não foi possível gerar a NFe para edição !"));
        reposiciona(numeroAtual());
        return;
    }
    AbrirEditorNFe(*numero, 0);
    reposiciona(*numero);
}

void Tfrmgerenciador::btalteraClick()
{
    if (semLinha()) {
        AlertaGerenciador(QStringLiteral("Nenhum documento para alterar !"));
        return;
    }
    if (marcado("enviada") || marcado("inutilizada") || marcado("enviada_contingencia")) {
        AlertaGerenciador(QStringLiteral("Esta nota já foi emitida ou inutilizada !"));
        return;
    }
    // The number is kept before the editor opens, because the editor works on the same tables and
    // may leave them on another row.
    const int numero = numeroAtual();
    AbrirEditorNFe(numero, 0);
    reposiciona(numero);
}

void Tfrmgerenciador::btapagaClick()
{
    if (semLinha()) {
        AlertaGerenciador(QStringLiteral("Não existe ítem selecionado para a operação !"));
        return;
    }
    if (marcado("enviada") || marcado("inutilizada")) {
        AlertaGerenciador(QStringLiteral("A NFe foi transmitida, não é possível excluir !"));
        return;
    }
    if (!Pergunta(QStringLiteral("A NFe selecionada será excluída ?!")))
        return;
    // A document that already took its number leaves a gap to void: the
    // operator confirms it by that number.
    const int nNF = campo("nNF").toInt();
    if (nNF != 0
        && !Pergunta(
            QStringLiteral("A NFe Nro. %1 já possui numeração. Confirma a exclusão da NFe Nro. %1 ?!").arg(nNF)))
        return;
    const int numero = numeroAtual();
    // The log is written before the deletion, so an attempt that then fails in the database is
    // recorded too.
    GravaLogDiario(QStringLiteral("APAGAR NFe NRo. INTERNO ") + QString::number(numero));
    Database& banco = dm().dbdados;
    {
        Transaction tx(banco);
        // The note's own row in nfe goes last, after the rows of the other tables that carry its
        // numero. One transaction holds the four deletions, so a failure halfway does not leave a
        // note without part of its rows.
        for (const char* tabela : {"nfe1", "nfe2", "nfe4", "nfe"})
            banco.Exec(QStringLiteral("delete from %1 where numero=?").arg(QLatin1String(tabela)), {numero});
        tx.commit();
    }
    reposiciona(0);
}

void Tfrmgerenciador::bttrocastatusClick()
{
    if (semLinha()) {
        AlertaGerenciador(QStringLiteral("Não existe ítem selecionado para a operação !"));
        return;
    }
    if (!Pergunta(QStringLiteral("O status da NFe será invertido !!")))
        return;
    const int numero = numeroAtual();
    // The new value is worked out once, before the update, and serves both the row and the log
    // text. Reading the flag again afterwards could invert it a second time.
    const bool enviada = !marcado("enviada");
    {
        Transaction tx(dm().dbdados);
        AtualizarLinhaNFe(numero, {{QStringLiteral("enviada"), enviada}});
        tx.commit();
    }
    // The log comes after the commit, so it tells only of an inversion that was stored, and before
    // reposiciona, while the row that gives nNF is still the current one.
    const TLogin& login = terminal().login;
    GravaLogDiario(QStringLiteral("STATUS DA NFe NRo.%1 NRo. INTERNO %2 INVERTIDO PARA %3 POR %4")
                       .arg(campo("nNF"), QString::number(numero),
                            enviada ? QStringLiteral("ENVIADA") : QStringLiteral("NÃO ENVIADA"),
                            login.Usuario_principal_Nome));
    reposiciona(numero);
}

void Tfrmgerenciador::btenviarClick()
{
    if (semLinha())
        return;
    // A note issued in contingency is not refused here, unlike in btalteraClick: it can no longer
    // be edited, but it still goes on to TransmitirNFe.
    if (marcado("enviada") || marcado("inutilizada")) {
        AlertaGerenciador(QStringLiteral("A NFe já foi transmitida ou inutilizada !"));
        return;
    }
    const int numero = numeroAtual();
    TransmitirNFe(numero);
    reposiciona(numero);
}

// ---------------------------------------------------------------- print, validate, files

bool Tfrmgerenciador::carregaArquivo(const QString& arquivo)
{
    // Puts one stored note into the fiscal component. The component's list is emptied before the
    // file is read, so after a failure it holds no note from an earlier action. True guarantees at
    // least one note, which the callers count on when they take Items(0).
    ConfigurarNFe();
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    notas.Clear();
    const QString texto = LeTextoServidor(PastaXMLNFe(), arquivo);
    return !texto.isEmpty() && notas.LoadFromString(texto.toStdString()) && notas.Count() > 0;
}

void Tfrmgerenciador::montaNaoEnviada(int numero)
{
    // Settings tables that are open are read again, so the note is built with what is stored now
    // and not with what was loaded earlier. The totals are recalculated before MontarNFe, which
    // would otherwise assemble the note with old ones. The assembled note stays in the component
    // for the caller to print, sign or save.
    for (DataSet* t : {&dm().tblconfignf, &dm().tblsistema})
        if (t->Active())
            t->Refresh();
    AvisoNFCe aviso(QStringLiteral("Montando NF-e..."), QStringLiteral("Aguarde !!!"));
    RecalcularTotaisNFe(numero);
    MontarNFe(numero);
    reposiciona(numero);
}

void Tfrmgerenciador::btimprimedanfeClick()
{
    if (semLinha())
        return;
    // A sent note is printed from its stored XML and not from the tables, so the paper agrees with
    // the file even if the rows were changed later. A note not sent has no such file and is
    // assembled now.
    if (marcado("enviada")) {
        const QString arquivo = campo("Arquivo_XML_Enviado");
        if (arquivo.isEmpty()) {
            AlertaGerenciador(QStringLiteral("Não existe um arquivo XML catalogado !"));
            return;
        }
        if (!carregaArquivo(arquivo)) {
            AlertaGerenciador(QStringLiteral("O arquivo XML da NFe não foi encontrado !!"));
            return;
        }
        ImprimirDANFENFe();
        return;
    }
    montaNaoEnviada(numeroAtual());
    ImprimirDANFENFe(true);
}

void Tfrmgerenciador::btvalidarClick()
{
    if (semLinha())
        return;
    montaNaoEnviada(numeroAtual());
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    // Signing comes before validation because the NF-e schema requires the signature element; an
    // unsigned note would be refused for lacking it.
    notas.Assinar();
    notas.Validar();
    ImprimirDANFENFe(true);
}

void Tfrmgerenciador::btsalvaxmlClick()
{
    const QString destino = AbreArquivo();
    if (destino.isEmpty() || semLinha())
        return;
    // For a sent note the stored file is copied as it is and nothing is assembled. Otherwise the
    // note is built from its rows first, and its XML is generated before the text is taken.
    if (marcado("enviada")) {
        const QString arquivo = campo("Arquivo_XML_Enviado");
        if (arquivo.isEmpty()) {
            AlertaGerenciador(QStringLiteral("Não existe um arquivo XML catalogado !"));
            return;
        }
        GravaArquivoTexto(LeTextoServidor(PastaXMLNFe(), arquivo), destino);
        return;
    }
    montaNaoEnviada(numeroAtual());
    qvfiscal::NotaFiscal& nf = dmfiscal().nfe().NotasFiscais().Items(0);
    nf.GerarXML();
    GravaBytesNoArquivo(nf.XMLOriginal(), destino);
}

void Tfrmgerenciador::btconsultaClick()
{
    if (semLinha())
        return;
    const QString antes = campo("Arquivo_XML_Antes_de_Enviar");
    // The file from before the transmission is preferred, and the sent one is used only when the
    // first is not recorded. btbuscaxmlantesClick depends on this: the file it records is the one
    // consulted right after.
    const QString arquivo = antes.isEmpty() ? campo("Arquivo_XML_Enviado") : antes;
    if (arquivo.isEmpty()) {
        AlertaGerenciador(QStringLiteral("XML não disponível para realizar a consulta !!"));
        return;
    }
    if (dm().tblconfignf.Active())
        dm().tblconfignf.Refresh();
    if (!carregaArquivo(arquivo)) {
        AlertaGerenciador(QStringLiteral("O arquivo XML ") + arquivo + QStringLiteral(" não foi carregado !"));
        return;
    }
    const int numero = numeroAtual();
    qvfiscal::TQvNFe& componente = dmfiscal().nfe();
    qvfiscal::TNFeConsulta& consulta = componente.WebServices().Consulta();
    // The answer of an earlier consultation is cleared first, so its status cannot be taken for
    // this note's.
    consulta.Clear();
    int cStat = 0;
    try {
        AvisoNFCe aviso(QStringLiteral("Consultando NF-e..."), QStringLiteral("Aguarde !!!"));
        componente.Consultar();
        // The waiting notice is closed before the answer is shown, so that it does not stay up
        // behind the message. When Consultar throws, the notice is destroyed on leaving the try
        // block, before the handler shows its own message.
        aviso.fechar();
        cStat = consulta.cStat;
        currentSound().beep();
        MostraAlerta(QString::number(cStat) + u' ' + QString::fromStdString(consulta.XMotivo), 0);
    } catch (const std::exception& e) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Problemas na consulta !"), QStringLiteral("* * *"),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
        return;
    }
    // An authorization granted late (150) is an authorization like 100.
    if (qvfiscal::TQvNFe::CstatConfirmada(cStat)) {
        if (!Pergunta(QStringLiteral("Salvar os dados da consulta na NFe emitida ? !")))
            return;
        qvfiscal::NotaFiscal& nf = componente.NotasFiscais().Items(0);
        const qvfiscal::TProcNFe& prot = nf.NFe().procNFe;
        const QString chave = QString::fromStdString(prot.chNFe);
        const QString enviado = chave + QStringLiteral(".xml");
        // The file first: a row marked sent names a file that is there.
        if (!GravaTextoServidor(QString::fromStdString(nf.XMLOriginal()), PastaXMLNFe(), enviado)) {
            AlertaGerenciador(
                QStringLiteral("Não foi possível gravar o arquivo %1 em %2.").arg(enviado, PastaXMLNFe()));
            return;
        }
        {
            // The stock movement and the sent mark are stored together, so a failure cannot leave
            // the stock moved for a note still marked as not sent.
            Transaction tx(dm().dbdados);
            MovimentarEstoqueDaDevolucao(dm().dbdados, numero, EstoqueDaDevolucao::Autorizada);
            AtualizarLinhaNFe(numero, {{QStringLiteral("enviada"), true},
                                       {QStringLiteral("chave"), chave},
                                       {QStringLiteral("protocolo"), QString::fromStdString(prot.nProt)},
                                       {QStringLiteral("Arquivo_XML_Enviado"), enviado}});
            tx.commit();
        }
        reposiciona(numero);
        ImprimirDANFENFe();
    } else if (cStat == 101) {
        {
            Transaction tx(dm().dbdados);
            MovimentarEstoqueDaDevolucao(dm().dbdados, numero, EstoqueDaDevolucao::Cancelada);
            AtualizarLinhaNFe(numero, {{QStringLiteral("cancelada"), true}});
            tx.commit();
        }
        reposiciona(numero);
    }
}

void Tfrmgerenciador::btxmlsClick()
{
    const QString pasta = SelecionaPasta(ProgramFolder::path());
    if (pasta.isEmpty())
        return;
    // The sent, not cancelled notes of the whole list.
    const FiltroNFe lista = filtroDaLista();
    // This reads the database rather than the grid, which holds only part of a long list. The null
    // case is written out because in SQL a null compared with "<>true" is not true, and notes
    // never marked either way would be left out. The brackets keep the list's condition whole
    // beside the added ones.
    const RowSet arquivos = dm().dbdados.Select(
        QStringLiteral("select Arquivo_XML_Enviado from nfe where (%1) and enviada=true and (cancelada is null or "
                       "cancelada<>true) order by numero")
            .arg(DataSet::FilterAsSql(lista.condicao)),
        SqlParams(lista.valores));
    for (const Row& r : arquivos.rows) {
        // Notes without a recorded file are passed over. The others keep their file name in the
        // chosen folder.
        const QString arquivo = r.at(0).toString().trimmed();
        if (!arquivo.isEmpty())
            GravaArquivoTexto(LeTextoServidor(PastaXMLNFe(), arquivo), QDir(pasta).filePath(arquivo));
    }
}

void Tfrmgerenciador::btbuscaxmlantesClick()
{
    const QString escolhido = AbreArquivo();
    if (escolhido.isEmpty() || semLinha())
        return;
    const int numero = numeroAtual();
    // Only the bare name is recorded, because the file is later looked for in the NF-e XML folder,
    // wherever it was chosen from.
    const QString nome = QFileInfo(escolhido).fileName();
    {
        Transaction tx(dm().dbdados);
        AtualizarLinhaNFe(numero, {{QStringLiteral("Arquivo_XML_Antes_de_Enviar"), nome}});
        tx.commit();
    }
    const QString noArquivo = LanFiles::caminhoLocal(PastaXMLNFe(), nome);
    // A file chosen from the NF-e folder itself is already in place and is not copied over itself.
    // Otherwise a file of the same name found there is kept first: nota.xml is saved as
    // nota.xml-bk before the chosen text takes its name.
    if (QFileInfo(escolhido).absoluteFilePath() != QFileInfo(noArquivo).absoluteFilePath()) {
        const QString anterior = LeTextoServidor(PastaXMLNFe(), nome);
        if (!anterior.isEmpty())
            GravaTextoServidor(anterior, PastaXMLNFe(), nome + QStringLiteral("-bk"));
        GravaTextoServidor(LeArquivoTexto(escolhido), PastaXMLNFe(), nome);
    }
    reposiciona(numero);
    // The consultation reads the file name from the current row, so it has to come after
    // reposiciona has brought in the name just recorded.
    btconsultaClick();
}

// ---------------------------------------------------------------- cancel, void, mail

void Tfrmgerenciador::btcancelanfClick()
{
    if (semLinha()) {
        AlertaGerenciador(QStringLiteral("Não existe NF para cancelar !!"));
        return;
    }
    const int numero = numeroAtual();
    // One button serves two procedures: a sent note is cancelled, while for a note never sent
    // there is only a number to void.
    if (marcado("enviada")) {
        if (marcado("cancelada")) {
            AlertaGerenciador(QStringLiteral("Nota fiscal já cancelada !!"));
            return;
        }
        MostrarCancelamentoNFe(numero);
        reposiciona(numero);
        return;
    }
    // The number the document took, never its random code; none before it
    // was numbered.
    const int nNF = campo("nNF").toInt();
    MostrarInutilizacao(QString(), false, nNF > 0 ? QString::number(nNF) : QString());
    reposiciona(numero);
}

void Tfrmgerenciador::btinutilizaClick()
{
    // No current note is needed and no number is suggested, so this works on an empty list too.
    MostrarInutilizacao(QString(), false, QString());
    reposiciona(numeroAtual());
}

void Tfrmgerenciador::btimprimecancelamentopClick()
{
    if (semLinha()) {
        AlertaGerenciador(QStringLiteral("Não foi selecionada nenhuma NFe válida!"));
        return;
    }
    if (!marcado("cancelada")) {
        AlertaGerenciador(QStringLiteral("A NFe selecionada não possui nenhum evento de cancelamento vinculado !"));
        return;
    }
    // The cancelled mark alone is not enough to print: a note marked through btconsultaClick may
    // have no cancellation file recorded.
    const QString arquivo = campo("Arquivo_XML_Cancelamento");
    if (arquivo.isEmpty()) {
        AlertaGerenciador(QStringLiteral("Não é possível imprimir o cancelamento !"));
        return;
    }
    ReimprimirCancelamentoNFe(arquivo);
}

void Tfrmgerenciador::btcartaClick()
{
    if (semLinha())
        return;
    const int numero = numeroAtual();
    CartaCorrecaoNFe(numero);
    reposiciona(numero);
}

void Tfrmgerenciador::btemailClick()
{
    if (semLinha())
        return;
    EnviarEmailNFe(numeroAtual());
}

void Tfrmgerenciador::btremontaritensClick()
{
    if (semLinha() || !Pergunta(QStringLiteral("Os ítens desta NFe serão remontados ?!")))
        return;
    const int numero = numeroAtual();
    RemontarItensNFe(numero);
    reposiciona(numero);
}

void Tfrmgerenciador::btremontaproddetudoClick()
{
    if (semLinha())
        return;
    const int numero = numeroAtual();
    const FiltroNFe lista = filtroDaLista();
    // The numbers are read into memory before the loop, so rebuilding the items cannot disturb the
    // walk through them. They cover the whole filtered list, beyond the rows held by the grid.
    const RowSet numeros = dm().dbdados.Select(
        QStringLiteral("select numero from nfe where %1 order by numero").arg(DataSet::FilterAsSql(lista.condicao)),
        SqlParams(lista.valores));
    for (const Row& r : numeros.rows)
        RemontarItensNFe(r.at(0).toInt());
    reposiciona(numero);
}

void Tfrmgerenciador::btcarregarClick()
{
    if (semLinha() || !Pergunta(QStringLiteral("Deseja carregar os ítens desta NFe para a tela de venda ?!")))
        return;
    CarregarItensNFeNaVenda(numeroAtual());
}

void Tfrmgerenciador::importarXML()
{
    const QString arquivo = AbreArquivo();
    // Refusing the preview ends the whole import, not just the printing.
    if (arquivo.isEmpty() || !Pergunta(QStringLiteral("Visualizar DANFE ?!")))
        return;
    if (dm().tblconfignf.Active())
        dm().tblconfignf.Refresh();
    ConfigurarNFe();
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    notas.Clear();
    const QString texto = LeArquivoTexto(arquivo);
    if (texto.isEmpty() || !notas.LoadFromString(texto.toStdString()) || notas.Count() == 0)
        return;
    // The preview comes before the checks below, so a note of another issuer can be looked at even
    // though it is never stored.
    ImprimirDANFENFe(true);
    const qvfiscal::TNFe& nota = notas.Items(0).NFe();
    const QString loja = SomenteNumeros(SistemaSettings(dm().dbdados).text(QStringLiteral("cnpj")));
    // Another issuer's note is no document of this shop.
    if (loja.isEmpty() || SomenteNumeros(QString::fromStdString(nota.Emit.CNPJCPF)) != loja)
        return;
    // Only a note the authority authorized is a sent document: not the file
    // of a refused note, nor an unsigned draft.
    if (const QString recusa = RecusaDaNotaImportada(notas.Items(0)); !recusa.isEmpty()) {
        AlertaGerenciador(QStringLiteral("A NF-e não foi gravada: ") + recusa + QStringLiteral(" !"));
        return;
    }
    const QString id = QString::fromStdString(nota.infNFe.ID);
    auto naoGravado = [&id] {
        // An NF-e Id is the access key with "NFe" in front. Dropping those three characters leaves
        // the key, which names the file.
        AlertaGerenciador(QStringLiteral("Não foi possível gravar o arquivo %1 em %2.")
                              .arg(id.mid(3) + QStringLiteral(".xml"), PastaXMLNFe()));
    };
    // A note that is not the current row's: its own row, found by its Id
    // or appended.
    if (semLinha() || QString::number(nota.Ide.cNF) != campo("cNF")) {
        const int numero = GravarNotaPropriaImportada(nota, texto);
        // Zero means that the note was not stored. The list then goes back to the row that was
        // current, instead of looking for a note that is not there.
        if (numero == 0)
            naoGravado();
        reposiciona(numero == 0 ? numeroAtual() : numero);
        return;
    }
    if (!Pergunta(QStringLiteral("Salvar XML no arquivo de dados do sistema ?!")))
        return;
    // The file first: the row names a file that is there.
    const QString nome = ArquivarXMLNFe(texto, id);
    if (nome.isEmpty()) {
        naoGravado();
        return;
    }
    const int numero = numeroAtual();
    {
        Transaction tx(dm().dbdados);
        // The totals come from the imported note, so the row agrees with the file it names. They
        // are written in the same update as the Id and the file name.
        ColunasNFe colunas = {{QStringLiteral("id"), id}};
        colunas += TotaisDaNotaImportada(nota.Total.ICMSTot);
        colunas.append({QStringLiteral("Arquivo_XML_Enviado"), nome});
        AtualizarLinhaNFe(numero, colunas);
        tx.commit();
    }
    reposiciona(numero);
}

void Tfrmgerenciador::btlistaClick()
{
    if (dm().tblsistema.Active())
        dm().tblsistema.Refresh();
    Tqrnf relatorio;
    relatorio.titulo = QStringLiteral("LISTA DE NOTAS FISCAIS DE VENDA - De ") + edtdti->text() + QStringLiteral(" a ")
                       + edtdtf->text();
    // The totals are copied from the window, so they are those of the last btaplicarClick. The
    // lines below are read again from the database.
    relatorio.produtos = edtvlprod->text().trimmed();
    relatorio.frete = edtvlfrete->text().trimmed();
    relatorio.despesas = edtvldespesas->text().trimmed();
    relatorio.total = edttotalnf->text().trimmed();
    relatorio.semPagamento = edtvlprodsempgto->text().trimmed();
    if (notas_->Active()) {
        // Every listed note, not only those the grid holds, read for the
        // printout alone.
        DataSet lista(QStringLiteral("tblnfelista"));
        lista.SetDatabase(&dm().dbdados);
        lista.SetTableName(QStringLiteral("nfe"));
        lista.SetColumnsReadWithRows(notas_->ColumnsReadWithRows());
        lista.SetFilter(notas_->Filter(), notas_->FilterValues());
        lista.SetFiltered(true);
        lista.SetIndexFieldNames(QLatin1String(kColunaDaOrdem[ordem()]));
        lista.Open();
        LigaExibicao(lista, QStringLiteral("nfe"));
        relatorio.AdicionarLinhas(lista);
    }
    relatorio.MostrarOuImprimir();
}

void Tfrmgerenciador::btparticionarClick()
{
    if (semLinha())
        return;
    const int numero = numeroAtual();
    ParticaoNFe particao;
    try {
        particao = ParticionarNFe(numero);
    } catch (...) {
        reposiciona(numero); // the tables showed what was rolled back
        // The same exception goes on to the caller; it is caught only to bring the list back
        // first.
        throw;
    }
    // The first two results end with a warning and leave the list as it is. The other two fall
    // through to a full reading with new totals, after which the note has to be looked for again.
    switch (particao.resultado) {
    case ResultadoParticao::DentroDoLimite:
        AlertaGerenciador(QStringLiteral("A quantidade de ítens não ultrapassa a capacidade máxima para NFe !"));
        return;
    case ResultadoParticao::JaEmitida:
        AlertaGerenciador(QStringLiteral("A NFe já foi transmitida ou inutilizada !"));
        return;
    case ResultadoParticao::Inexistente:
    case ResultadoParticao::Particionada: break;
    }
    btaplicarClick();
    notas_->Locate(QStringLiteral("numero"), numero);
}

// ---------------------------------------------------------------- closing

void Tfrmgerenciador::FormClose()
{
    // A second call would capture the grids and close the tables again, perhaps while another
    // screen is already using them, so it does nothing.
    if (fechado_)
        return;
    fechado_ = true;
    // A grid that has no columns is not captured; writing it would replace the saved layout with
    // an empty one. Both layouts are taken before the tables are closed below.
    if (modelo_->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutNotas), GridLayoutFile::capture(*dbgridnf));
    if (modeloItens_->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutItens), GridLayoutFile::capture(*DBGridprodnf));
    for (DataSet* t : {itens_, &TabelaParcelasNFe(), notas_})
        t->Close();
    // The other NF-e screens read whole notes, all of them.
    notas_->SetColumnsReadWithRows({});
    notas_->SetRowLimit(0);
}

void Tfrmgerenciador::btretornoClick()
{
    MostrarNotaRetorno();
    reposiciona(numeroAtual());
}

void MostrarGerenciadorNFe()
{
    Tfrmgerenciador form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // Closing the dialog does not call FormClose by itself. It runs here, after the modal loop has
    // ended and while the form and its grids still exist, so that the layouts can be captured.
    form.FormClose();
}
