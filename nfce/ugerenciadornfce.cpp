/*
 * Runs the window that lists the NFC-e of a period, shows the items of the current one and lets
 * the operator act on one note or on the whole list. btaplicarClick turns the filter boxes into a
 * filter on notas_, and itens_ follows it as detail by `numero`. The heavier work goes through the
 * function table of operacoesGerenciadorNFCe(), whose entries may be empty and are tested before
 * use. Those operations take no note: they share the data module's tables, so the current row is
 * the one acted on. Since they can change rows, handlers keep `numero` and call reposiciona
 * afterwards. MostrarGerenciadorNFCe opens the window and closes it through FormClose.
 */
#include "nfce/ugerenciadornfce.h"

#include "nfce/GanchosDaNFCe.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/LanFiles.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/Alerts.h"
#include "core/ui/ClienteDoCampo.h"
#include "core/ui/EditKeys.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridExport.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "fiscal/services/RetEventoNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/EmailNFCe.h"
#include "nfce/ImpressaoDANFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "nfce/PendenciasNFCe.h"
#include "nfce/ReparoXMLNFCe.h"
#include "nfce/TabelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/report/PrintJob.h"
#include "platform/sound/Sound.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lives in the program folder: montaGrades reads it once the grid has its columns, and FormClose
// writes it again.
const QString kLayout = QStringLiteral("gridnfce.cnf");
const QStringList kOrdens = {QStringLiteral("Seq.natural"), QStringLiteral("Número"), QStringLiteral("Dt.Emissão")};

void Alerta(const QString& texto) { AlertaComBipe(texto); }
bool Pergunta(const QString& texto) { return PerguntaComBipe(texto); }

// An operation of the other NFC-e routines is filled (an empty one does
// nothing).
template <class F> bool Disponivel(const F& f) { return bool(f); }

// The file's text written as it was read (the signature covers its bytes).
void GravaXML(const QString& texto, const QString& arquivo)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed export
    // leaves a former file of that name as it was. A failed open, a short write and a failed
    // commit all end in the same exception, which names the file.
    QSaveFile f(arquivo);
    const QByteArray bytes = texto.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw qvfiscal::EQvException(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo).toStdString());
}

// The settings rows as the database holds them now.
void ReleConfiguracoes()
{
    // Only tables already open are read again; a closed one stays closed. The callers run this
    // before ConfigurarNFCe, so that the component is set up from the rows just read.
    for (DataSet* t : {&dm().tblconfignf, &dm().tblsistema})
        if (t->Active())
            t->Refresh();
}

} // namespace

// ---------------------------------------------------------------- colours

EstadoLinhaNFCe EstadoDaLinhaNFCe(DataSet& nfce, int linha)
{
    // The row comes by number and not from the cursor, because the grid paints many rows while the
    // current note must stay where it is.
    EstadoLinhaNFCe e;
    e.transmitida = MarcadoNaLinha(nfce, linha, "NFCe_Transmitida");
    e.inutilizada = MarcadoNaLinha(nfce, linha, "NFCE_Numero_Inutilizado");
    e.contingencia = MarcadoNaLinha(nfce, linha, "NFCE_Emitida_em_Contingencia");
    e.cancelada = MarcadoNaLinha(nfce, linha, "nfce_cancelada");
    e.comErro = MarcadoNaLinha(nfce, linha, "NFCE_Com_Erro");
    return e;
}

// The captions double as keys: montaGrades widens the description column by looking for
// "Descrição", so a caption changed here has to be changed there too.
GradeColunas::Colunas ColunasDosItensNFCe()
{
    return {{"codigo", "Código"},
            {"ref", "Referência"},
            {"descricao", "Descrição"},
            {"un", "UN"},
            {"barra", "Cod.Barras"},
            {"ncm", "NCM / SH"},
            {"qtde", "Qtde"},
            {"valor_bruto_unitario", "Valor R$"},
            {"desconto_percentual", "Desconto %"},
            {"desconto_valor", "Desconto R$"},
            {"valor_liquido_unitario", "Líquido Unit."}};
}

// The tests run from weakest to strongest, and a later one overwrites what an earlier one set. An
// untransmitted contingency note that was also cancelled gets a red font, then a sky blue ground
// with the font still red, then a yellow ground: red on yellow. With an error mark as well, it
// ends navy on the frame shade. Changing the order of the tests changes which state wins.
CoresLinhaNFCe CoresDaLinhaNFCe(const EstadoLinhaNFCe& e, bool selecionada, const QPalette& paleta)
{
    static const QColor kAzulCeu(166, 202, 240);
    static const QColor kVerde(0, 128, 0);
    static const QColor kMarinho(0, 0, 128);
    CoresLinhaNFCe c;
    if (!e.transmitida)
        c.fonte = Qt::red;
    // The font has to change together with the ground here: the red set just above would be
    // unreadable on red.
    if (!e.transmitida && e.inutilizada) {
        c.fundo = Qt::red;
        c.fonte = Qt::white;
    }
    if (e.contingencia) {
        c.fundo = kAzulCeu;
        c.fonte = e.transmitida ? kVerde : QColor(Qt::red);
    }
    // Only the ground is set, so the font still tells whether the note was transmitted: a
    // cancelled contingency note is green on yellow when it was, red on yellow when it was not.
    if (e.cancelada)
        c.fundo = Qt::yellow;
    if (e.comErro) {
        // The active window border of the system: the palette's frame shade.
        c.fundo = paleta.color(QPalette::Active, QPalette::Mid);
        c.fonte = kMarinho;
    }
    // Comes last and sets both colours, so the selected row looks the same whatever the state of
    // its note.
    if (selecionada) {
        // The active caption: the palette's highlight.
        c.fundo = paleta.color(QPalette::Active, QPalette::Highlight);
        c.fonte = Qt::white;
    }
    return c;
}

// ---------------------------------------------------------------- form

Tfrmgerenciadornfce::Tfrmgerenciadornfce(QWidget* parent)
    : GerenciadorDeNotas(parent, QStringLiteral("Gerenciamento de NFCe"), kOrdens, 0)
{
    setObjectName(QStringLiteral("frmgerenciadornfce"));
    setWindowTitle(QStringLiteral("Gerenciamento de NFCe"));
    // The order matters from here on. The fields and buttons must exist before ligaBotoes connects
    // them and montaJanela places them, and abreTabelas must set notas_ and itens_ before
    // montaGrades builds the grid models on them.
    criaCampos();
    criaBotoes();
    criaMenuMais();
    abreTabelas();
    montaGrades();
    ligaBotoes();
    preparaCamposDoFiltro({edtdti, edtcodigo, edtnome});
    montaJanela(
        montaFiltro(), totais({{"Produtos R$", edtvlprod}, {"Descontos R$", edtvldesc}, {"Total R$", edttotalliquido}}),
        montaArquivos(),
        {linhaDeBotoes({btdanfce, btcancelar, btconsultar, btexportarxml, btexportartodos, btapagar, btemail, btcsv}),
         linhaDeBotoes({btprocessarpendencias, btprocessarpendencia, btinutilizar, btinutilizarmassa, btmais},
                       btvoltar)});
    resize(1280, 720);
}

void Tfrmgerenciadornfce::criaCampos()
{
    edtvlprod = caixa("edtvlprod", true);
    edtvldesc = caixa("edtvldesc", true);
    edttotalliquido = caixa("edttotalliquido", true);
    dbgridnfce = new QTableView(this);
    dbgridnfce->setObjectName(QStringLiteral("dbgridnfce"));
    dbgridprodnfce = new QTableView(this);
    dbgridprodnfce->setObjectName(QStringLiteral("dbgridprodnfce"));
    btxmlantes = botao("btxmlantes", QStringLiteral("..."));
    btxmlenviado = botao("btxmlenviado", QStringLiteral("..."));
}

void Tfrmgerenciadornfce::criaBotoes()
{
    btaplicar = botao("btaplicar", QStringLiteral("&Aplicar"));
    btlistagem = botao("btlistagem", QStringLiteral("Listagem"));
    btdanfce = botao("btdanfce", QStringLiteral("F5 - DANFCe"));
    btcancelar = botao("btcancelar", QStringLiteral("F6 - Cancelar/Inutilizar"));
    btconsultar = botao("btconsultar", QStringLiteral("F2 - Consultar"));
    btexportarxml = botao("btexportarxml", QStringLiteral("F8 - Exportar XML"));
    btexportartodos = botao("btexportartodos", QStringLiteral("F9 - Exportar arquivos"));
    btapagar = botao("btapagar", QStringLiteral("Apagar NFCe"));
    btprocessarpendencias = botao("btprocessarpendencias", QStringLiteral("Processar pendências"));
    btprocessarpendencia = botao("btprocessarpendencia", QStringLiteral("Processar a pendência"));
    btcsv = botao("btcsv", QStringLiteral("Exportar p/CSV (Excel)"));
    btemail = botao("btemail", QStringLiteral("Enviar email"));
    btinutilizar = botao("btinutilizar", QStringLiteral("Inutilizar numeração"));
    btinutilizarmassa = botao("btinutilizarmassa", QStringLiteral("Inutilizar em massa"));
    btvoltar = botao("btvoltar", QStringLiteral("ESC - Voltar"));
}

void Tfrmgerenciadornfce::criaMenuMais()
{
    // InstantPopup opens the menu at the first press; the button has no action of its own.
    btmais = new QToolButton(this);
    btmais->setObjectName(QStringLiteral("btmais"));
    btmais->setText(QStringLiteral("..."));
    btmais->setPopupMode(QToolButton::InstantPopup);
    // The menu is a child of the button because setMenu does not take ownership; the parent is
    // what deletes it.
    auto* menu = new QMenu(btmais);
    menu->addAction(QStringLiteral("Consultar notas sem protocolo"), this, &Tfrmgerenciadornfce::consultarSemProtocolo);
    menu->addAction(QStringLiteral("Consultar tudo"), this, &Tfrmgerenciadornfce::consultarTudo);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Remontar os ítens da NF"), this, &Tfrmgerenciadornfce::remontarItens);
    menu->addAction(QStringLiteral("Remontar os ítens da NF de todas as notas"), this,
                    &Tfrmgerenciadornfce::remontarItensTodas);
    menu->addAction(QStringLiteral("Importar arquivos XML"), this, &Tfrmgerenciadornfce::importarArquivosXML);
    menu->addAction(QStringLiteral("Transferir o nome dos arquivos XML  da tabela NFC3 para NFCE"), this,
                    &Tfrmgerenciadornfce::transferirArquivosNFCe3);
    btmais->setMenu(menu);
}

// The data module's tables, which the other NFC-e routines act on.
void Tfrmgerenciadornfce::abreTabelas()
{
    notas_ = &dm().Tabela(QStringLiteral("tblnfce"), dm().dbdados, QStringLiteral("nfce"));
    itens_ = &dm().Tabela(QStringLiteral("tblnfce1"), dm().dbdados, QStringLiteral("nfce1"));
    // Ties the item rows to the `numero` of the current note, so moving in the upper grid changes
    // what the lower one shows.
    itens_->SetMaster(notas_, QStringLiteral("numero"));
    notas_->Close();
    // No note is expected under -1: the tables open with their columns but without reading the
    // whole history. The real filter comes with btaplicarClick, which FormActivate runs.
    notas_->SetFilter(QStringLiteral("numero=?"), {-1});
    notas_->SetFiltered(true);
    notas_->Open();
    itens_->Open();
    LigaExibicao(*notas_, QStringLiteral("nfce"));
    LigaExibicao(*itens_, QStringLiteral("nfce1"));
    // Both signals are needed: moving the cursor and reading the rows anew can each put another
    // note under it.
    connect(notas_, &DataSet::scrolled, this, &Tfrmgerenciadornfce::mostraArquivos);
    connect(notas_, &DataSet::rowsReset, this, &Tfrmgerenciadornfce::mostraArquivos);
}

void Tfrmgerenciadornfce::montaGrades()
{
    // Each pair is a field of notas_ and its caption. The captions are also what the width calls
    // below look for.
    modelo_ = new GradeColunas(notas_,
                               {{"numero", "Ordem"},
                                {"desc_status_transmissao", "Transmissão"},
                                {"nfce_numero", "NFCe Nro."},
                                {"nfce_data_emissao", "Data"},
                                {"nfce_hora_emissao", "Hora"},
                                {"destinatario_codigo", "Cliente"},
                                {"nome", "Nome"},
                                {"total_vl_prod", "Produtos R$"},
                                {"total_vl_desconto", "Desconto R$"},
                                {"total_vl_arradondamento", "Arredondamento R$"},
                                {"total_vl_descontos", "Descontos R$"},
                                {"NFCE_protocolo", "Protocolo de Aut."},
                                {"NFCE_Chave", "Chave"}},
                               this);
    // Set before mostraEm, so that it is in place when the grid gets its columns. The fixed widths
    // come first and the saved layout after them, which lets the operator's own widths prevail
    // over these defaults.
    modelo_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Transmissão", 185);
        GradeColunas::largura(g, "Nome", 200);
        GradeColunas::largura(g, "Arredondamento R$", 135);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayout)));
    };
    modelo_->mostraEm(*dbgridnfce);
    // The colours are worked out from the row's marks whenever the delegate asks for them and are
    // not stored, so a note whose state changed needs no extra step here to be painted right.
    dbgridnfce->setItemDelegate(new CoresDaLinhaDelegate(
        notas_,
        [this](int linha, bool selecionada, const QPalette& paleta) {
            return CoresDaLinhaNFCe(EstadoDaLinhaNFCe(*notas_, linha), selecionada, paleta);
        },
        dbgridnfce));
    auto* itens = new GradeColunas(itens_, ColunasDosItensNFCe(), this);
    itens->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); };
    itens->mostraEm(*dbgridprodnfce);
    preparaGrades(dbgridnfce, dbgridprodnfce);
}

void Tfrmgerenciadornfce::ligaBotoes()
{
    connect(btaplicar, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btaplicarClick);
    connect(btlistagem, &QPushButton::clicked, this, [this] { btlistagemClick(); });
    connect(btdanfce, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btdanfceClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btcancelarClick);
    connect(btconsultar, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btconsultarClick);
    connect(btexportarxml, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btexportarxmlClick);
    connect(btexportartodos, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btexportartodosClick);
    connect(btapagar, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btapagarClick);
    connect(btprocessarpendencias, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btprocessarpendenciasClick);
    connect(btprocessarpendencia, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btprocessarpendenciaClick);
    connect(btcsv, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btcsvClick);
    connect(btemail, &QPushButton::clicked, this, &Tfrmgerenciadornfce::btemailClick);
    // A lambda gives the argument because clicked carries a bool of its own. Connected directly,
    // that checked state, false for a plain button, would arrive as `enviado`; the two voiding
    // buttons below do the same for `emMassa`.
    connect(btxmlantes, &QPushButton::clicked, this, [this] { escolherArquivo(false); });
    connect(btxmlenviado, &QPushButton::clicked, this, [this] { escolherArquivo(true); });
    connect(btinutilizar, &QPushButton::clicked, this, [this] { btinutilizarClick(false); });
    connect(btinutilizarmassa, &QPushButton::clicked, this, [this] { btinutilizarClick(true); });
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes once for the button the operator picks. toggled would also come from the one
    // that loses its mark, and from setChecked in code.
    for (QRadioButton* r : rgordem->findChildren<QRadioButton*>())
        connect(r, &QRadioButton::clicked, this, &Tfrmgerenciadornfce::rgordemClick);
}

QLayout* Tfrmgerenciadornfce::montaFiltro()
{
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(rotulo("Período"));
    periodo->addWidget(edtdti);
    periodo->addWidget(rotulo("a"));
    periodo->addWidget(edtdtf);
    periodo->addSpacing(12);
    periodo->addWidget(rotulo("Cliente"));
    periodo->addWidget(edtcodigo);
    periodo->addWidget(btbuscacli);
    periodo->addWidget(edtnome, 1);
    periodo->addWidget(btaplicar);
    periodo->addWidget(btlistagem);
    return periodo;
}

QLayout* Tfrmgerenciadornfce::montaArquivos()
{
    auto* arquivos = new QGridLayout;
    arquivos->addWidget(rotulo("Arquivo XML antes de transmitir"), 0, 0);
    arquivos->addWidget(edtxmlantes, 0, 1);
    arquivos->addWidget(btxmlantes, 0, 2);
    arquivos->addWidget(rotulo("Arquivo XML transmitido"), 1, 0);
    arquivos->addWidget(edtxmlenviado, 1, 1);
    arquivos->addWidget(btxmlenviado, 1, 2);
    return arquivos;
}

// Runs its body once, or a later activation would put the default period back over the dates the
// operator typed. The dates and the order are set before btaplicarClick because that call reads
// them; order 1 is "Número".
void Tfrmgerenciadornfce::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    edtdti->setText(PrimeiroDiaDoMes());
    edtdtf->setText(UltimoDiaDoMes());
    setOrdem(1);
    btaplicarClick();
}

void Tfrmgerenciadornfce::btaplicarClick()
{
    // Must come before inicio() and fim() are used as the filter's values just below.
    validarDatas();
    // The text holds only placeholders and the values travel beside it in the same order. For
    // client 15 with status 1, the text asks for the two dates, the two marks and
    // destinatario_codigo=?, and the values are the first day, the last day and 15. A condition
    // added with a placeholder needs its value appended at the same point.
    QString filtro = QStringLiteral("nfce_data_emissao>=? and nfce_data_emissao<=?");
    QVariantList valores{inicio(), fim()};
    // 0 takes the cancelled notes, 1 the transmitted ones still in force, 2 those not transmitted.
    // Another value adds no condition, so the notes come whatever their state.
    switch (status()) {
    case 0: filtro += QStringLiteral(" and nfce_cancelada=true"); break;
    case 1: filtro += QStringLiteral(" and NFCe_Transmitida=true and nfce_cancelada<>true"); break;
    case 2: filtro += QStringLiteral(" and NFCe_Transmitida<>true"); break;
    default: break;
    }
    const QString cliente = edtcodigo->text().trimmed();
    // A blank box means every client, so no condition is added.
    if (!cliente.isEmpty()) {
        bool numero = false;
        const qlonglong codigo = cliente.toLongLong(&numero);
        filtro += QStringLiteral(" and destinatario_codigo=?");
        valores << (numero ? codigo : -1); // a code that is no number matches no client
    }
    notas_->Close();
    notas_->SetFilter(filtro, valores);
    notas_->SetFiltered(true);
    rgordemClick(); // closed: the order is read with the rows
    notas_->Open();
    itens_->Close();
    itens_->Open();
    notas_->First();

    // The notes' amounts as their rows show them, summed exactly.
    Currency produtos, descontos;
    // Amounts go through CentavosDaColuna into Currency, not floating point, so a long list does
    // not gather rounding errors.
    const auto centavos = [this](const char* coluna) {
        return CentavosDaColuna(notas_->FieldByName(QLatin1String(coluna)).Value());
    };
    // Controls are held off while the loop drags the current row through the list; EnableControls
    // must follow on the way out, or the window would stop following the table.
    notas_->DisableControls();
    for (notas_->First(); !notas_->Eof(); notas_->Next()) {
        produtos += centavos("total_vl_prod");
        // The rounding column counts as a discount. Products of 10.00 with a discount of 1.00 and
        // a rounding of 0.05 give 1.05 in the discounts box and 8.95 in the total.
        descontos += centavos("total_vl_desconto") + centavos("total_vl_arradondamento");
    }
    notas_->First();
    notas_->EnableControls();
    edtvlprod->setText(FormataValor(produtos));
    edtvldesc->setText(FormataValor(descontos));
    edttotalliquido->setText(FormataValor(produtos - descontos));
    // Leaves the cursor on the last note of the chosen order and the focus in the list, so that
    // the function keys act on that note at once.
    notas_->Last();
    dbgridnfce->setFocus();
}

void Tfrmgerenciadornfce::rgordemClick()
{
    // Matches kOrdens position by position: 1, "Número", takes the index nf and 2, "Dt.Emissão",
    // takes emissao. The array is read without a range check, so an option added to kOrdens needs
    // its entry here.
    static const char* const kIndices[] = {"", "nf", "emissao"};
    notas_->SetIndexName(QLatin1String(kIndices[ordem()]));
}

void Tfrmgerenciadornfce::edtcodigoEnter()
{
    // The list is loaded again only when the client lookup answers true; otherwise the rows on
    // screen stay as they are.
    if (EscolheClienteDoCampo(edtcodigo, edtnome, false))
        btaplicarClick();
}

// The keys of the list, matching the captions on the buttons. True tells the caller that the key
// was used; false leaves it to its usual handling.
bool Tfrmgerenciadornfce::teclaNaLista(const QKeyEvent& tecla)
{
    switch (tecla.key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Delete: btapagarClick(); return true;
    case Qt::Key_F2: btconsultarClick(); return true;
    case Qt::Key_F5: btdanfceClick(); return true;
    case Qt::Key_F6: btcancelarClick(); return true;
    case Qt::Key_F8: btexportarxmlClick(); return true;
    case Qt::Key_F9: btexportartodosClick(); return true;
    default: return false;
    }
}

bool Tfrmgerenciadornfce::teclaNoCampo(QWidget* w, const QKeyEvent& k)
{
    const int tecla = k.key();
    // Escape in a field goes back to the list and is reported as used, since a QDialog left to
    // handle it would close. In edtcodigo the focus stays where it is.
    if (tecla == Qt::Key_Escape) {
        if (w != edtcodigo)
            dbgridnfce->setFocus();
        return true;
    }
    if (w == edtcodigo && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        edtcodigoEnter();
        return true;
    }
    return w == edtcodigo && tecla == Qt::Key_PageDown;
}

// ---------------------------------------------------------------- current row

bool Tfrmgerenciadornfce::marcado(const char* nome) const
{
    // Both a missing row and a null mark count as false, so callers can test marks without
    // checking first. For a decision such as deleting, a note whose NFCe_Transmitida is null is
    // treated as not transmitted.
    if (semLinha())
        return false;
    const Field& f = notas_->FieldByName(QLatin1String(nome));
    return !f.IsNull() && f.AsBoolean();
}

void Tfrmgerenciadornfce::reposiciona(int numero)
{
    // Refresh may leave the cursor on another row, since the operation can have changed, added or
    // removed notes, so the note is looked up again by its key. The items come last, when the
    // master row is the right one. A number of zero or less skips the search.
    notas_->Refresh();
    if (numero > 0)
        notas_->Locate(QStringLiteral("numero"), numero);
    if (itens_->Active())
        itens_->Refresh();
}

// ---------------------------------------------------------------- report

ListagemNFCe Tfrmgerenciadornfce::btlistagemClick()
{
    // Gathers the report from two sources: the CFOP summary is a query over the period alone,
    // while the note lines are the rows now in the list. A client or status chosen in the filter
    // therefore narrows the lines and not the summary.
    const QString antes = lbtitulo->text();
    titulo(QStringLiteral("Calculando o valor de venda por CFOP..."), ui::Tone::Alert);
    // Lets the window paint the notice before the query holds the thread.
    QApplication::processEvents();
    validarDatas();
    // Every note of the period, whatever its state; a line without CFOP as "0000".
    const RowSet cfops = ConsultaResumoCFOP(inicio(), fim(), false);
    ListagemNFCe l;
    // With no rows the summary stays empty and not even its heading is added.
    if (!cfops.rows.empty()) {
        const int cfop = cfops.fieldIndex(QStringLiteral("cfop"));
        const int qtde = cfops.fieldIndex(QStringLiteral("qtde"));
        const int total = cfops.fieldIndex(QStringLiteral("total"));
        QStringList linhas;
        for (const Row& r : cfops.rows)
            linhas << LinhaResumoCFOP(AlinhaEsquerda(r[cfop].isNull() ? QStringLiteral("0000") : r[cfop].toString(), 5),
                                      r[qtde].toDouble(), CentavosDaColuna(r[total]));
        // The lines are sorted as text before the heading is put in front, so the heading keeps
        // the first place.
        linhas.sort();
        l.resumo = CabecalhoResumoCFOP() + linhas;
    }
    notas_->DisableControls();
    // The loop moves the same cursor the grid shows; the bookmark brings the operator back to the
    // note that was current.
    const DataSet::Bookmark onde = notas_->GetBookmark();
    for (notas_->First(); !notas_->Eof(); notas_->Next()) {
        LinhaListaNFCe n;
        n.emissao = notas_->FieldByName(QStringLiteral("nfce_data_emissao")).Value().toDate();
        n.hora = notas_->FieldByName(QStringLiteral("nfce_hora_emissao")).Value().toTime();
        n.numero = campo("nfce_numero");
        n.valor = CentavosDaColuna(notas_->FieldByName(QStringLiteral("total_vl_prod")).Value());
        n.chave = campo("NFCE_Chave");
        n.cpfCnpj = campo("destinatario_cnpj_cpf");
        n.situacao = campo("desc_status_transmissao");
        l.linhas << n;
    }
    notas_->GotoBookmark(onde);
    notas_->EnableControls();
    // Taken from the box as btaplicarClick filled it; the loop above does no summing.
    l.total = edttotalliquido->text();
    l.titulo = QStringLiteral("Relação de NFCe emitidas de ") + edtdti->text() + QStringLiteral(" a ") + edtdtf->text()
               + QStringLiteral(" Modelo 65");
    // Without a previewer nothing is shown, yet the filled structure is still returned to the
    // caller.
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (Disponivel(op.PreverListagem))
        op.PreverListagem(l);
    titulo(antes, ui::Tone::Plain);
    return l;
}

// ---------------------------------------------------------------- print, query

void Tfrmgerenciadornfce::btdanfceClick()
{
    ReleConfiguracoes();
    const QString arquivo = campo("arquivo_XML_Enviado");
    if (arquivo.isEmpty()) {
        Alerta(QStringLiteral("Não é possível imprimir o DANFCe. XML incompleto. Faça a consulta !"));
        return;
    }
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (!Disponivel(op.ImprimirDANFCe))
        return;
    // What stops the print is said: the note's XML missing from the archive,
    // an XML that is no note, or the print-out's own failure.
    try {
        // The component is configured before the note is loaded into it. The print operation gets
        // no argument: it works on what NotasFiscais() holds, which is why loading comes first.
        ConfigurarNFCe();
        qvfiscal::TNotasFiscais& notas = dmfiscal().nfce().NotasFiscais();
        const QString texto = LeTextoServidor(PastaXMLNFCe(), arquivo);
        if (texto.isEmpty()) {
            Alerta(QString::fromUtf8("O XML da NFCe não foi encontrado na pasta de XML das NFC-e (") + arquivo
                   + QStringLiteral(") !"));
            return;
        }
        // Both tests are needed: a text may load without error and still yield no note.
        if (!notas.LoadFromString(texto.toStdString()) || notas.Count() == 0) {
            Alerta(QString::fromUtf8("O XML da NFCe não pôde ser lido (") + arquivo + QStringLiteral(") !"));
            return;
        }
        op.ImprimirDANFCe();
    } catch (const std::exception& e) {
        currentSound().beep();
        MostraAlerta2(QString::fromUtf8("Não foi possível imprimir o DANFCe !"), QStringLiteral("* * *"),
                      QStringList{QString::fromUtf8(e.what())}, 0);
    }
}

void Tfrmgerenciadornfce::btconsultarClick()
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (semLinha() || !Disponivel(op.ConsultarNFCe))
        return;
    // Read before the query, because afterwards the cursor may stand on another note.
    const int numero = numeroAtual();
    op.ConsultarNFCe(true, true);
    reposiciona(numero);
}

void Tfrmgerenciadornfce::consultarSemProtocolo()
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (!Disponivel(op.ConsultarNFCe))
        return;
    // The operation acts on the current row, so the pass only has to move through the list and
    // skip the notes that already have a protocol.
    paraCadaLinha([this, &op] {
        if (campo("NFCE_protocolo").isEmpty())
            op.ConsultarNFCe(false, false);
    });
}

void Tfrmgerenciadornfce::consultarTudo()
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (!Disponivel(op.ConsultarNFCe))
        return;
    // Same pass as consultarSemProtocolo without the protocol test, so authorized notes are
    // queried again too.
    paraCadaLinha([&op] { op.ConsultarNFCe(false, true); });
}

// ---------------------------------------------------------------- cancel, void

void Tfrmgerenciadornfce::imprimeEvento()
{
    qvfiscal::TQvNFe& nfce = dmfiscal().nfce();
    qvfiscal::TQvNFeDANFeRL* danfe = dmfiscal().danfe();
    if (!danfe)
        return;
    // The A4 print-out is lent for the event only. Linking it to the NFC-e
    // component unlinks it from the NF-e one, and the NFC-e component would
    // keep printing notes on A4 (the next query's preview): both links are
    // put back.
    struct Devolve {
        qvfiscal::TQvNFe& nfce;
        qvfiscal::TQvDFeDANFeReport* danfce;
        qvfiscal::TQvNFeDANFeRL* danfe;
        qvfiscal::TQvNFe* donoDanfe;
        ~Devolve()
        {
            // Runs on every way out, an exception in the printing included. The owner is given the
            // print-out back only if there was one and it was not the NFC-e component itself,
            // whose link was restored on the line before.
            nfce.SetDANFE(danfce);
            if (donoDanfe && donoDanfe != &nfce)
                donoDanfe->SetDANFE(danfe);
        }
    } devolve{nfce, nfce.DANFE(), danfe, danfe->QvNFe()};
    // Has to follow the building of `devolve`: its initializers read both links, and after this
    // call they would already show the borrowed state.
    nfce.SetDANFE(danfe);
    nfce.ImprimirEvento();
}

void Tfrmgerenciadornfce::reimprimeCancelamento()
{
    ReleConfiguracoes();
    ConfigurarNFCe();
    qvfiscal::TQvNFe& nfce = dmfiscal().nfce();
    // The component is shared with the other routines, so notes left from an earlier operation are
    // dropped before this one is loaded. The event is printed with its note, and a missing file
    // name or an unreadable note ends the reprint quietly.
    nfce.NotasFiscais().Clear();
    const QString enviado = campo("arquivo_XML_Enviado");
    if (enviado.isEmpty())
        return;
    const QString nota = LeTextoServidor(PastaXMLNFCe(), enviado);
    if (nota.isEmpty() || !nfce.NotasFiscais().LoadFromString(nota.toStdString()) || nfce.NotasFiscais().Count() == 0)
        return;
    const QString cancelamento = campo("arquivo_XML_Cancelamento");
    if (cancelamento.isEmpty())
        return;
    // Drops the events of an earlier operation, which would otherwise be printed along with this
    // one.
    nfce.EventoNFe().Evento.Clear();
    nfce.EventoNFe().LerXMLFromString(LeTextoServidor(PastaXMLNFCe(), cancelamento).toStdString());
    imprimeEvento();
}

void Tfrmgerenciadornfce::inutilizaOuCancela()
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    const int numero = numeroAtual();
    // The protocol decides: without one the number is voided, with one the note is cancelled.
    // Callers query the authority and reposition first, so that this reads the latest answer and
    // not a stale blank.
    if (campo("NFCE_protocolo").isEmpty()) {
        if (!Disponivel(op.InutilizarNumeroPendenteNFCe))
            return;
        const bool inutilizou = op.InutilizarNumeroPendenteNFCe(campo("nfce_numero").toInt());
        reposiciona(numero);
        if (inutilizou)
            Alerta(QStringLiteral("Numeração inutilizada !!"));
        return;
    }
    if (!Disponivel(op.CancelarNFCe))
        return;
    // The reason is the text kept in the settings; the operator is not asked for one here.
    const QString motivo = ConfignfSettings(dm().dbdados).text(QStringLiteral("NFCE_Motivo_Cancelamento"));
    const bool cancelou = op.CancelarNFCe(motivo, true);
    reposiciona(numero);
    if (!cancelou) {
        Alerta(QStringLiteral("Nota fiscal não foi cancelada !!"));
        return;
    }
    // The answer of the cancellation just made is still in the component, so it must be read
    // before another event is sent. If no event came back, the protocol is left blank in the
    // question.
    const qvfiscal::TRetEventoNFe& retorno = dmfiscal().nfce().WebServices().EnvEvento().EventoRetorno();
    const QString nProt =
        retorno.retEvento.Count() > 0 ? QString::fromStdString(retorno.retEvento[0].RetInfEvento.nProt) : QString();
    if (Pergunta(QStringLiteral("NF cancelada. ") + nProt + QStringLiteral(" Imprimir evento ?!")))
        imprimeEvento();
}

void Tfrmgerenciadornfce::btcancelarClick()
{
    if (semLinha()) {
        Alerta(QStringLiteral("Não existe NF para cancelar !!"));
        return;
    }
    // A note already cancelled only offers the reprint and ends here, so it does not go on to a
    // second cancellation.
    if (marcado("nfce_cancelada")) {
        if (Pergunta(QStringLiteral("Documento fiscal já cancelado. Reimprimir o cancelamento ?!")))
            reimprimeCancelamento();
        return;
    }
    if (!Pergunta(QStringLiteral("O documento fiscal será cancelado / Inutilizado ?!")))
        return;
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    const int numero = numeroAtual();
    // A contingency note the consumer holds is sent first: its number is
    // voided only when the authority took no note under it.
    if (marcado("NFCE_Emitida_em_Contingencia") && !marcado("NFCe_Transmitida")) {
        if (!Disponivel(op.ReenviarContingenciaNFCe))
            return;
        const bool enviada = op.ReenviarContingenciaNFCe();
        // Brings the row up to date before the protocol is tested below: a note just sent may now
        // have one, and is then cancelled, not voided.
        reposiciona(numero);
        if (!enviada) {
            Alerta(QStringLiteral("A NFCe não foi transmitida !!"));
            return;
        }
    }
    // A blank protocol may only mean that the answer was lost. If the query finds the note
    // authorized, the reread row has its protocol and inutilizaOuCancela cancels it; if it is
    // still blank, the number is voided.
    if (campo("NFCE_protocolo").isEmpty()) {
        if (!Disponivel(op.ConsultarNFCe))
            return;
        op.ConsultarNFCe(false, false);
        reposiciona(numero);
    }
    inutilizaOuCancela();
}

void Tfrmgerenciadornfce::btprocessarpendenciaClick()
{
    if (semLinha())
        return;
    if (marcado("NFCe_Transmitida")) {
        Alerta(QStringLiteral("A NFCe selecionada não está sinalizada com nenhuma pendência !!"));
        return;
    }
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    const int numero = numeroAtual();
    // A contingency note is only sent again. Whatever the result, the method ends here, so a
    // failed sending leads to neither voiding nor cancelling.
    if (marcado("NFCE_Emitida_em_Contingencia")) {
        if (!Disponivel(op.ReenviarContingenciaNFCe))
            return;
        const bool enviada = op.ReenviarContingenciaNFCe();
        reposiciona(numero);
        Alerta(enviada ? QStringLiteral("A NFCe foi transmitida !!") : QStringLiteral("A NFCe não foi transmitida !!"));
        return;
    }
    if (campo("NFCE_protocolo").isEmpty()) {
        if (!Disponivel(op.ConsultarNFCe))
            return;
        op.ConsultarNFCe(true, false);
        reposiciona(numero);
    }
    // An authorized note whose sale still stands is that sale's document:
    // the sale takes its marks (the query showed the authority's answer).
    // Only a note without its sale is cancelled.
    if (!campo("NFCE_protocolo").isEmpty() && !marcado("nfce_cancelada")) {
        // Returns and does not fall through when the operation is empty: without its answer nobody
        // knows whether the sale stands, and the next step would cancel the note.
        if (!Disponivel(op.MarcarVendaDaNFCe))
            return;
        if (op.MarcarVendaDaNFCe())
            return;
    }
    inutilizaOuCancela();
}

void Tfrmgerenciadornfce::btprocessarpendenciasClick()
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    // Both operations are checked before anything starts, so the pass over the notes does not run
    // without the vacancy step that completes it.
    if (!Disponivel(op.ResolverPendenciaNFCe) || !Disponivel(op.InutilizarVacanciasNFCe))
        return;
    paraCadaLinha([this, &op] {
        // Two kinds of notes are handed over: those with none of the four marks, and transmitted
        // ones marked to be cancelled that are not cancelled yet. A transmitted note without
        // NFCE_A_Cancelar is skipped, and so is one with an error mark that was not transmitted.
        const bool pendente = !marcado("NFCe_Transmitida") && !marcado("nfce_cancelada")
                              && !marcado("NFCE_Numero_Inutilizado") && !marcado("NFCE_Com_Erro");
        const bool aCancelar = marcado("NFCE_A_Cancelar") && marcado("NFCe_Transmitida") && !marcado("nfce_cancelada");
        if (pendente || aCancelar)
            op.ResolverPendenciaNFCe(false);
    });
    op.InutilizarVacanciasNFCe();
    // The vacancy pass orders the rows by number: the list gets the
    // operator's order back.
    const int numero = numeroAtual();
    rgordemClick();
    reposiciona(numero);
}

void Tfrmgerenciadornfce::btinutilizarClick(bool emMassa)
{
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (!Disponivel(op.MostrarInutilizacao))
        return;
    // One screen serves both buttons; the flag tells it whether a single number or a mass voiding
    // was asked for.
    op.MostrarInutilizacao(emMassa);
    reposiciona(numeroAtual());
}

// ---------------------------------------------------------------- delete, files

void Tfrmgerenciadornfce::btapagarClick()
{
    if (semLinha())
        return;
    // Transmitted and voided numbers must keep their record, and a contingency note still has to
    // be sent; these are refused before the operator is even asked.
    if (marcado("NFCe_Transmitida") || marcado("NFCE_Numero_Inutilizado")) {
        Alerta(QStringLiteral("Esta NF já foi transmitida ou inutilizada. Não é possível excluir !"));
        return;
    }
    if (marcado("NFCE_Emitida_em_Contingencia")) {
        Alerta(QStringLiteral(
            "Esta NFCe foi emitida em contingência e ainda não foi transmitida. Não é possível excluir !"));
        return;
    }
    if (!Pergunta(QStringLiteral("Apagar a NFCe ?!")))
        return;
    const int numero = numeroAtual();
    Database& db = dm().dbdados;
    // The rows of nfce1 and nfce2 go first and the note itself last, in a single transaction.
    // commit is reached only if all three deletes went through, so no exit before it confirms a
    // note without its items or items without their note.
    Transaction tx(db);
    db.Exec(QStringLiteral("delete from nfce1 where numero=?"), {numero});
    db.Exec(QStringLiteral("delete from nfce2 where numero=?"), {numero});
    notas_->Delete();
    tx.commit();
}

void Tfrmgerenciadornfce::btexportarxmlClick()
{
    if (semLinha())
        return;
    // The number is padded to six digits: 123 suggests NFCe-000123.xml. A longer number is kept
    // whole.
    const QString nome = ProgramFolder::file(
        QStringLiteral("NFCe-%1.xml")
            .arg(notas_->FieldByName(QStringLiteral("nfce_numero")).AsInteger(), 6, 10, QLatin1Char('0')));
    const QString arquivo = campo("arquivo_XML_Enviado");
    if (arquivo.isEmpty())
        return;
    // An empty answer means that the dialog was given up, and nothing is written.
    const QString destino = SalvaArquivo(nome, QStringLiteral("Arquivos XML|*.xml"));
    if (destino.isEmpty()) {
        Alerta(QStringLiteral("O nome do arquivo não foi informado !"));
        return;
    }
    GravaXML(LeTextoServidor(PastaXMLNFCe(), arquivo), destino);
}

void Tfrmgerenciadornfce::btexportartodosClick()
{
    const QString pasta = SelecionaPasta(QString());
    if (pasta.isEmpty())
        return;
    notas_->DisableControls();
    // Exports the rows now in the list, so the filter decides what goes out. Notes without the
    // name of a sent XML are skipped, and the others keep their stored file name in the chosen
    // folder.
    paraCadaLinha([this, &pasta] {
        // Only the name: a stored name never leads outside the chosen folder.
        const QString arquivo = QFileInfo(campo("arquivo_XML_Enviado")).fileName();
        if (!arquivo.isEmpty())
            GravaXML(LeTextoServidor(PastaXMLNFCe(), arquivo), QDir(pasta).filePath(arquivo));
    });
    notas_->EnableControls();
}

void Tfrmgerenciadornfce::escolherArquivo(bool enviado)
{
    if (semLinha())
        return;
    const QString escolhido = AbreArquivo();
    if (escolhido.isEmpty())
        return;
    const int numero = numeroAtual();
    // The column name is placed in the SQL text because a name cannot be bound as a value. It can
    // only be one of these two literals; the file name and the key are bound.
    const QString coluna =
        enviado ? QStringLiteral("arquivo_XML_Enviado") : QStringLiteral("arquivo_XML_Antes_de_Enviar");
    {
        Transaction tx(dm().dbdados);
        // Only the bare name is stored, without its folder: the methods that open the file look
        // for it under PastaXMLNFCe().
        dm().dbdados.Exec(QStringLiteral("update nfce set %1=? where numero=?").arg(coluna),
                          {QFileInfo(escolhido).fileName(), numero});
        tx.commit();
    }
    // The row must show the new name before the query runs, since the query works on the current
    // row. The second call, after it, brings in what the query changed.
    reposiciona(numero);
    const OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
    if (Disponivel(op.ConsultarNFCe)) {
        op.ConsultarNFCe(true, true);
        reposiciona(numero);
    }
}

void Tfrmgerenciadornfce::btcsvClick() { ExportaCSV(*dbgridnfce); }

void Tfrmgerenciadornfce::btemailClick()
{
    // Passes nfce_numero, the number of the note itself, and not `numero`, the key that ties the
    // tables together and that reposiciona uses.
    if (!semLinha())
        EnviarEmailNFCe(campo("nfce_numero"));
}

// ---------------------------------------------------------------- repair tools

void Tfrmgerenciadornfce::remontarItens()
{
    if (!semLinha())
        RemontarItensNFCe();
}

void Tfrmgerenciadornfce::remontarItensTodas()
{
    itens_->Close();
    itens_->Open();
    // RemontarItensNFCe takes no argument, so the pass makes each note current in turn and the
    // call is the same as for a single one.
    paraCadaLinha([] { RemontarItensNFCe(); });
}

void Tfrmgerenciadornfce::importarArquivosXML()
{
    const QString pasta = SelecionaPasta(QString());
    if (pasta.isEmpty())
        return;
    const QString antes = lbtitulo->text();
    titulo(QStringLiteral("Processando..."), ui::Tone::Highlight);
    QApplication::processEvents();
    // The import runs in this thread. The callback writes the number into the title and repaints
    // at once, so that the window does not look frozen during a large folder.
    const QStringList relatorio = ImportarPastaXMLNFCe(pasta, [this](int n) {
        titulo(QStringLiteral("Processando NFCe ") + QString::number(n), ui::Tone::Highlight);
        lbtitulo->repaint();
        QApplication::processEvents();
    });
    titulo(antes, ui::Tone::Plain);
    reposiciona(numeroAtual());
    QStringList ignorados;
    // The ending ": importada" is what marks a success in the report. It must match the text
    // ImportarPastaXMLNFCe writes, or imported files would be listed as ignored.
    for (const QString& linha : relatorio)
        if (!linha.endsWith(QLatin1String(": importada")))
            ignorados << linha;
    if (!ignorados.isEmpty())
        MostraAlerta2(QStringLiteral("Importação de arquivos XML"),
                      QStringLiteral("%1 arquivo(s) não importado(s):").arg(ignorados.size()), ignorados, 0);
}

void Tfrmgerenciadornfce::transferirArquivosNFCe3()
{
    if (!TransferirArquivosNFCe3())
        Alerta(QStringLiteral("Processo não possível. A versão atual não necessita deste ajuste !"));
}

// ---------------------------------------------------------------- closing

void Tfrmgerenciadornfce::FormClose()
{
    // Guards against a second call, so the layout is captured and written once.
    if (fechado_)
        return;
    fechado_ = true;
    LiberaMemoria();
    // A grid that never got its columns has no layout worth keeping; writing it would replace the
    // operator's saved one with nothing.
    if (modelo_->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayout), GridLayoutFile::capture(*dbgridnfce));
}

void MostrarGerenciadorNFCe()
{
    Tfrmgerenciadornfce form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // Called after the dialog has ended but while `form` is still alive, because the layout is
    // read from its grid.
    form.FormClose();
}

OperacoesGerenciadorNFCe& operacoesGerenciadorNFCe()
{
    // Built at the first call and shared from then on. The reference is not const, so other code
    // can fill or replace entries. MostrarInutilizacao is not set here; until it is,
    // btinutilizarClick returns without doing anything.
    static OperacoesGerenciadorNFCe operacoes = [] {
        OperacoesGerenciadorNFCe o;
        o.ConsultarNFCe = ConsultarNFCe;
        o.ResolverPendenciaNFCe = ResolverPendenciaNFCe;
        o.MarcarVendaDaNFCe = MarcarVendaDaNFCe;
        o.ReenviarContingenciaNFCe = ReenviarContingenciaNFCe;
        o.CancelarNFCe = CancelarNFCe;
        o.InutilizarNumeroPendenteNFCe = InutilizarNumeroPendenteNFCe;
        o.InutilizarVacanciasNFCe = InutilizarVacanciasNFCe;
        o.ImprimirDANFCe = [] { ImprimirDANFCe(); }; // a reprint: the note's own taxes
        // Turns the structure from btlistagemClick into report pages. The preview option is set,
        // so the operator sees the list on screen first.
        o.PreverListagem = [](const ListagemNFCe& l) {
            Tqrlistanfce relatorio(l.linhas);
            relatorio.titulo = l.titulo;
            relatorio.total = l.total.trimmed();
            relatorio.memo = l.resumo;
            qvreport::PrintOptions opcoes;
            opcoes.preview = true;
            qvreport::showOrPrint(relatorio.Paginas(), opcoes);
        };
        return o;
    }();
    return operacoes;
}

// Every operation, the ones this library fills itself too: a button whose
// operation was left empty would do nothing.
ListaDeGanchos GanchosDoGerenciadorNFCe()
{
    // Each entry pairs the name of an operation with whether it is filled. The list is written by
    // hand, so an operation added to the structure needs a line here to be reported.
    const OperacoesGerenciadorNFCe& o = operacoesGerenciadorNFCe();
    return {
        {QStringLiteral("operacoesGerenciadorNFCe().ConsultarNFCe"), bool(o.ConsultarNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().ResolverPendenciaNFCe"), bool(o.ResolverPendenciaNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().MarcarVendaDaNFCe"), bool(o.MarcarVendaDaNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().ReenviarContingenciaNFCe"), bool(o.ReenviarContingenciaNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().CancelarNFCe"), bool(o.CancelarNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().InutilizarNumeroPendenteNFCe"),
         bool(o.InutilizarNumeroPendenteNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().InutilizarVacanciasNFCe"), bool(o.InutilizarVacanciasNFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().ImprimirDANFCe"), bool(o.ImprimirDANFCe)},
        {QStringLiteral("operacoesGerenciadorNFCe().MostrarInutilizacao"), bool(o.MostrarInutilizacao)},
        {QStringLiteral("operacoesGerenciadorNFCe().PreverListagem"), bool(o.PreverListagem)},
    };
}
