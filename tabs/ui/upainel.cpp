/*
 * Lists the deliveries in progress with the stages of the selected one, and runs the operator's
 * actions on it. The list comes from the shared query qrentregas(); when it scrolls, lerEtapas
 * reloads etapas_ for the current number, so the lower grid follows the upper one. Buttons and
 * keys lead to the same methods: each takes numeroAtual(), leaves if it is 0, does its work and,
 * where the delivery changed, calls reabrir to read the list again and return to that row. Actions
 * on the recorded sale itself go through venda() first, which positions it for the code that
 * follows.
 */
#include "tabs/ui/upainel.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/CorTexto.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/EtapasProducao.h"
#include "pos/PosVenda.h"
#include "pos/ServicosImpressao.h"
#include "pos/ureceita.h"
#include "tabs/EtapasEntrega.h"
#include "tabs/ui/CoresEntrega.h"
#include "tabs/ui/uobs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutEntregas = QStringLiteral("gridentregas.cnf");
const QString kLayoutEtapas = QStringLiteral("gridentregaetapas.cnf");
// Closes the daily log lines written here, so that they can be told from those of other screens.
const QString kLog = QStringLiteral(" POR PAINEL DE CONTROLE DE PROCESSOS");

void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool pergunta(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

const QColor kCreme = CorDoTexto(QStringLiteral("clCream"), Qt::white);

} // namespace

// The order of the steps matters: the grids and buttons must exist before montaJanela places them
// and ligaBotoes connects them, and criaEtapas must come before montaEntregas, whose scroll
// handler uses etapas_, and before montaPassos, which shows it.
Tfrmpainel::Tfrmpainel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmpainel"));
    setWindowTitle(QStringLiteral("Controle de entrega"));
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    lbtitulo = ui::titleBar(this, QStringLiteral("PAINEL DE CONTROLE DE ENTREGAS"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    criaGrades();
    criaBotoes();
    montaJanela();
    ligaBotoes();
    criaEtapas();
    montaEntregas();
    montaPassos();
    ModalDialogs::centreOnMainWindow(*this);
}

Tfrmpainel::~Tfrmpainel() = default;

void Tfrmpainel::criaGrades()
{
    auto grade = [this](const char* nome) {
        auto* g = new QTableView(this);
        g->setObjectName(QLatin1String(nome));
        // The operator may drag the columns into another order; done() saves the arrangement and
        // the next opening applies it.
        g->horizontalHeader()->setSectionsMovable(true);
        // The selected row in the active-caption colour, white letters.
        QPalette p = g->palette();
        p.setColor(QPalette::Highlight, CorDoTexto(QStringLiteral("clActiveCaption"), Qt::darkBlue));
        // The inactive group gets the same colours, so the selected delivery stays just as visible
        // when the focus is in the other grid or a message is open.
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   CorDoTexto(QStringLiteral("clActiveCaption"), Qt::darkBlue));
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
        g->setPalette(p);
        g->installEventFilter(this);
        return g;
    };
    dbgridentregas = grade("dbgridentregas");
    DBGridetapas = grade("DBGridetapas");
}

void Tfrmpainel::criaBotoes()
{
    auto botao = [this](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Without focus a clicked button leaves the keyboard with the grid, where the arrows and
        // function keys are expected. With autoDefault off, ENTER cannot press a button in place
        // of opening the order.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
    };
    botao(btver, "btver", QStringLiteral("ENTER - Ver pedido"));
    botao(btexecutar, "btexecutar", QStringLiteral("F2 - Executar"));
    botao(btobs, "btobs", QStringLiteral("F3 - Editar Obs."));
    botao(btcomprovante, "btcomprovante", QStringLiteral("F5 - Comprovante"));
    botao(btcancelar, "btcancelar", QStringLiteral("F6 - Cancelar"));
    botao(btguia, "btguia", QStringLiteral("F7 - Guia Prod."));
    botao(btencerrar, "btencerrar", QStringLiteral("F8 - Encerrar Ped."));
    botao(btticket, "btticket", QStringLiteral("F9 - Ticket Retirada"));
    botao(btromaneio, "btromaneio", QStringLiteral("F10 - Romaneio"));
    botao(btreverter, "btreverter", QStringLiteral("Reverter etapa"));
    botao(btvolta, "btvolta", QStringLiteral("ESC - Voltar"));
}

// The deliveries over their stages; the keys' buttons in two rows of five.
void Tfrmpainel::montaJanela()
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbtitulo);
    v->addWidget(dbgridentregas, 3);
    auto* etapas = new QHBoxLayout;
    etapas->addWidget(DBGridetapas, 1);
    etapas->addWidget(btreverter, 0, Qt::AlignTop);
    v->addLayout(etapas, 2);
    auto* botoes = new QGridLayout;
    // The list's order gives the places: index 4, btcancelar, falls in row 0, column 4 and index
    // 5, btguia, in row 1, column 0. btreverter is left out because it acts on a stage and stands
    // beside that grid.
    const QList<QPushButton*> ordem{btver,  btexecutar, btobs,    btcomprovante, btcancelar,
                                    btguia, btencerrar, btticket, btromaneio,    btvolta};
    for (int i = 0; i < ordem.size(); ++i)
        botoes->addWidget(ordem[i], i / 5, i % 5);
    v->addLayout(botoes);
    resize(1280, 700);
}

void Tfrmpainel::ligaBotoes()
{
    connect(btver, &QPushButton::clicked, this, &Tfrmpainel::btverClick);
    connect(btexecutar, &QPushButton::clicked, this, &Tfrmpainel::btexecutarClick);
    connect(btobs, &QPushButton::clicked, this, &Tfrmpainel::btobsClick);
    connect(btcomprovante, &QPushButton::clicked, this, &Tfrmpainel::btcomprovanteClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmpainel::btcancelarClick);
    connect(btguia, &QPushButton::clicked, this, &Tfrmpainel::btguiaClick);
    connect(btencerrar, &QPushButton::clicked, this, &Tfrmpainel::btencerrarClick);
    connect(btticket, &QPushButton::clicked, this, &Tfrmpainel::btticketClick);
    connect(btromaneio, &QPushButton::clicked, this, &Tfrmpainel::btromaneioClick);
    connect(btreverter, &QPushButton::clicked, this, &Tfrmpainel::btreverterClick);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does the same as ENTER.
    connect(dbgridentregas, &QTableView::doubleClicked, this, &Tfrmpainel::btverClick);
}

// The stages of the delivery the list stands on.
void Tfrmpainel::criaEtapas()
{
    etapas_ = new DataSet(QStringLiteral("tblcupom7"), this);
    etapas_->SetDatabase(&dm().dbdados);
    // The left join keeps a step whose stage no longer exists in `statuspd`; it then shows without
    // a description. Besides the columns shown, the query brings `executado` and the two colours
    // that montaPassos paints with, and `codigo_status`, which btreverterClick needs.
    etapas_->SetSQL(QStringLiteral(
        "select cupom7.numero,cupom7.codigo_status,statuspd.descricao,cupom7.data_programada,"
        "cupom7.hora_programada,cupom7.data_execucao,cupom7.hora_execucao,cupom7.executado,statuspd.ordem,"
        "statuspd.usar_no_painel,statuspd.informar_responsavel,statuspd.cor_etapa_letra,statuspd.cor_etapa_fundo "
        "from cupom7 left join statuspd on statuspd.codigo=cupom7.codigo_status where cupom7.numero=:numero "
        "order by cupom7.qv_id"));
}

void Tfrmpainel::montaEntregas()
{
    // The query does not belong to this form, so its rows and position can be there before the
    // form and after it.
    DataSet& q = qrentregas();
    entregas_ = new GradeColunas(&q,
                                 {{"numero", "Número"},
                                  {"data_para_entregar", "Dt para entregar"},
                                  {"hora_para_entregar", "Hr.para Entregar"},
                                  {"entregador", "Entregador"},
                                  {"data", "Dt.Pedido"},
                                  {"hora", "Hr.Pedido"},
                                  {"produtos", "Produtos R$"},
                                  {"vl_frete", "Tx.Entrega R$"},
                                  {"total", "Total R$"},
                                  {"cliente", "Cliente"},
                                  {"endereco_entrega", "Endereço"},
                                  {"descricao", "Descrição da Etapa"},
                                  {"nome", "Nome do Entregador"}},
                                 this);
    PintarPorEtapa(*entregas_);
    // The fixed width is only a starting point: the saved layout is applied after it and wins. The
    // caption must match the one in the list above.
    entregas_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição da Etapa", 200);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutEntregas)));
    };
    entregas_->mostraEm(*dbgridentregas);
    // The steps follow the delivery the list stands on.
    connect(&q, &DataSet::scrolled, this, [this] { lerEtapas(); });
}

// Executed: green on cream; pending: the stage's colours.
void Tfrmpainel::montaPassos()
{
    passos_ = new GradeColunas(etapas_,
                               {{"descricao", "Descrição"},
                                {"data_programada", "Dt.p/executar"},
                                {"hora_programada", "Hr.p/Executar"},
                                {"data_execucao", "Dt.Execução"},
                                {"hora_execucao", "Hr.Execução"}},
                               this);
    // Both colour functions look at the row being painted, not at the current record, and test
    // `executado` first: an executed step is cream and green whatever colours its stage has.
    passos_->corDeFundo = [](DataSet& d, int linha) -> std::optional<QColor> {
        if (ValorDaLinha(d, linha, "executado").toBool())
            return kCreme;
        return CorDaLinha(d, linha, "cor_etapa_fundo", kCreme);
    };
    passos_->corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        if (ValorDaLinha(d, linha, "executado").toBool())
            return QColor(Qt::darkGreen);
        return CorDaLinha(d, linha, "cor_etapa_letra", Qt::black);
    };
    passos_->aoTerColunas = [](QTableView& g) {
        GradeColunas::largura(g, "Descrição", 260);
        GridLayoutFile::apply(g, GridLayoutFile::read(ProgramFolder::file(kLayoutEtapas)));
    };
    passos_->mostraEm(*DBGridetapas);
}

// Loads the data on the first showing only, and not at all when FormActivate was called
// beforehand.
void Tfrmpainel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!ativado_)
        FormActivate();
}

// accept() and reject() both end in here, so the column layouts are saved however the panel is
// closed.
void Tfrmpainel::done(int r)
{
    // A grid that never received columns is skipped; writing it would replace the saved layout
    // with an empty one. Both layouts are captured before etapas_ is closed.
    if (dbgridentregas->model() && dbgridentregas->model()->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutEntregas), GridLayoutFile::capture(*dbgridentregas));
    if (DBGridetapas->model() && DBGridetapas->model()->columnCount() > 0)
        GridLayoutFile::write(ProgramFolder::file(kLayoutEtapas), GridLayoutFile::capture(*DBGridetapas));
    etapas_->Close();
    QDialog::done(r);
}

// The number of the delivery the list stands on, or 0 when the query is closed or has no rows. The
// methods below take 0 as "no delivery".
int Tfrmpainel::numeroAtual() const
{
    DataSet& q = qrentregas();
    if (!q.Active() || q.IsEmpty())
        return 0;
    return q.FieldByName(QStringLiteral("numero")).AsInteger();
}

void Tfrmpainel::FormActivate()
{
    ativado_ = true;
    // The query is restored before it is opened, since other code can have changed it. The number
    // is read afterwards: a query still open on a delivery keeps its place, otherwise the list
    // starts at the first row.
    RestaurarConsultaEntregas();
    reabrir(numeroAtual());
    dbgridentregas->setFocus();
}

// Closing and opening reads the rows again and loses the position, so the delivery is looked up by
// number. If 57 was just closed and is no longer listed, Locate fails and the first row is taken;
// 0 goes there without a search.
void Tfrmpainel::reabrir(int numero)
{
    DataSet& q = qrentregas();
    q.Close();
    q.Open();
    LigaExibicao(q, QStringLiteral("qrentregas")); // the money columns as money text
    if (numero == 0 || !q.Locate(QStringLiteral("numero"), numero))
        q.First();
    // Called outright and not left to the scroll signal, so the stages match the list even when it
    // comes back empty.
    lerEtapas();
}

void Tfrmpainel::lerEtapas()
{
    etapas_->Close();
    // With no delivery in the list the parameter is 0, so the stages of the previous one do not
    // stay on screen.
    etapas_->SetParam(QStringLiteral("numero"), numeroAtual());
    etapas_->Open();
}

void Tfrmpainel::btexecutarClick()
{
    const int numero = numeroAtual();
    if (numero == 0)
        return;
    DataSet& q = qrentregas();
    // The current stage comes from the list's row, not from the row selected in the stages grid:
    // the operator may be looking at another step there.
    const qint64 etapa = q.FieldByName(QStringLiteral("etapa")).AsLargeInt();
    if (!pergunta(QStringLiteral("A etapa ") + q.FieldByName(QStringLiteral("descricao")).AsString()
                  + QStringLiteral(" foi executada ?!")))
        return;
    // The person in charge is asked for the step that comes next, not for the one being executed.
    // If stage 1 is done and stage 2 requires someone, the picker opens now. After the last step
    // there is no next one and nobody is asked.
    const std::optional<PassoEntrega> proximo = PassoSeguinte(PassosDaEntrega(numero), etapa);
    QString entregador;
    if (proximo && proximo->responsavel) {
        BuscarFuncionario(entregador);
        // Leaving the picker without a name stops here, before anything is recorded.
        if (entregador.isEmpty())
            return;
    }
    ExecutarEtapa(numero, etapa, proximo, entregador);
    reabrir(numero);
}

// Works on the step selected in the stages grid, unlike btexecutarClick. Only an executed step can
// be reverted; a pending one gets a warning. The delivery is then read again, as its current stage
// can change.
void Tfrmpainel::btreverterClick()
{
    const int numero = numeroAtual();
    if (numero == 0 || !etapas_->Active() || etapas_->IsEmpty())
        return;
    if (!etapas_->FieldByName(QStringLiteral("executado")).AsBoolean()) {
        aviso(QStringLiteral("Etapa ainda pendente. Não passiva de reversão !"));
        return;
    }
    if (!pergunta(QStringLiteral("A etapa ") + etapas_->FieldByName(QStringLiteral("descricao")).AsString()
                  + QStringLiteral(" está equivocada ?!")))
        return;
    ReverterEtapa(numero, etapas_->FieldByName(QStringLiteral("codigo_status")).AsLargeInt());
    reabrir(numero);
}

void Tfrmpainel::btencerrarClick()
{
    const int numero = numeroAtual();
    if (numero == 0) {
        aviso(QStringLiteral("Não é possível encerrar pedido. Repositório vazio !"));
        return;
    }
    if (!pergunta(QStringLiteral("O pedido será encerrado ?!")))
        return;
    EncerrarEntrega(numero);
    // If the closed order no longer appears in the list, this falls back to the first delivery.
    reabrir(numero);
}

// True when the number is not 0 and the recorded sale could be positioned. Callers must stop on
// false, since what they open or print next may work on the positioned sale.
bool Tfrmpainel::venda(int numero) { return numero != 0 && PosicionarVendaGravada(numero); }

// Read from `cupom` at the moment of use, so the log carries the recorded total and not the one
// the list was showing.
Currency Tfrmpainel::totalVenda(int numero)
{
    return MoedaDaColuna(dm().dbdados.SelectValue(QStringLiteral("select total from cupom where numero=?"), {numero}));
}

void Tfrmpainel::btcancelarClick()
{
    const int numero = numeroAtual();
    // The checks run from here to the question without changing anything: the sale, right 510,
    // electronic payment or issued note, then the items already paid. A refusal in any of them
    // leaves the sale as it was.
    if (!venda(numero))
        return;
    // Deleting a sale settled at a provider or with its note issued would
    // lose what they hold: those go back through the reversal of the sales
    // screen.
    if (!AcessoOuRecusa(510))
        return;
    if (VendaComPagamentoEletronicoOuNFCe(numero)) {
        aviso(QStringLiteral("Venda com pagamento eletrônico ou NFC-e emitida: estorne pela tela de venda !"));
        return;
    }
    if (!ItensPagosReabriveis(numero))
        return;
    if (!MostraAlerta(QStringLiteral("A receita selecionada será cancelada ?!"), 1))
        return;
    // Logged before the sale is undone, while its total can still be read from `cupom`.
    GravaLogDiario(QStringLiteral("ESTORNO DA VENDA NRo.") + QString::number(numero) + QStringLiteral(" R$ ")
                   + FormataValor(totalVenda(numero)).trimmed() + kLog);
    DesfazerVenda(numero, true, true);
    // The cancelled sale is not looked for again; the list starts at its first row.
    reabrir(0);
}

void Tfrmpainel::imprimirComprovante(int numero)
{
    // The reprint is logged first, with the number and total of the sale.
    GravaLogDiario(QStringLiteral("REIMPRESSÃO DE COMPROVANTE NR.") + QString::number(numero) + QStringLiteral(" R$ ")
                   + FormataValor(totalVenda(numero)).trimmed() + kLog);
    const ServicosImpressao& s = servicosImpressao();
    // The setting is read at each print. Models 0 and 2 share the sale receipt, 1 prints the order
    // coupon and any other value prints nothing. A print service that is not set is skipped.
    switch (PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo)) {
    case 0:
    case 2:
        if (s.ImprimirComprovanteVenda)
            s.ImprimirComprovanteVenda(numero);
        break;
    case 1:
        if (s.ImprimeCupomPedido)
            s.ImprimeCupomPedido(numero, QString());
        break;
    default: break;
    }
}

void Tfrmpainel::btcomprovanteClick()
{
    const int numero = numeroAtual();
    if (venda(numero))
        imprimirComprovante(numero);
}

void Tfrmpainel::btobsClick()
{
    const int numero = numeroAtual();
    if (numero == 0) {
        aviso(QStringLiteral("Não é possível editar as observações."));
        return;
    }
    if (!venda(numero))
        return;
    EditarObservacoesVendaGravada(numero);
    // The question comes after the editor closes either way, with the lines saved or left
    // unchanged.
    if (pergunta(QStringLiteral("Imprimir comprovante ?!")))
        imprimirComprovante(numero);
}

void Tfrmpainel::btguiaClick()
{
    const int numero = numeroAtual();
    if (!venda(numero) || !servicosImpressao().ImprimirGuiaProducaoVenda)
        return;
    // The service takes the number as text and returns the guides to print; an empty list means
    // there is nothing to print for this sale.
    const TLista_Guia_Producao guias = servicosImpressao().ImprimirGuiaProducaoVenda(QString::number(numero));
    if (!guias.isEmpty())
        ImprimeGuiasProducao(guias);
}

void Tfrmpainel::btticketClick()
{
    const int numero = numeroAtual();
    if (venda(numero))
        ImprimirTicketRetirada(numero);
}

void Tfrmpainel::btromaneioClick()
{
    const int numero = numeroAtual();
    if (!venda(numero))
        return;
    GravaLogDiario(QStringLiteral("REIMPRESSÃO DE ROMANEIO PEDIDO NR.") + QString::number(numero)
                   + QStringLiteral(" R$ ") + FormataValor(totalVenda(numero)).trimmed() + kLog);
    if (servicosImpressao().ImprimirRomaneioEntrega)
        servicosImpressao().ImprimirRomaneioEntrega(numero);
}

void Tfrmpainel::btverClick()
{
    const int numero = numeroAtual();
    if (!venda(numero))
        return;
    // The form receives no number: it depends on the sale that venda() has just positioned.
    Tfrmreceita f(this);
    ModalDialogs::exec(f, {f.windowTitle()});
}

// Returns true for a key that has an action here, even if the action stopped at once because there
// was no delivery, so the key goes no further. Other keys return false and keep their usual
// effect.
bool Tfrmpainel::tecla(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btverClick(); return true;
    case Qt::Key_F2: btexecutarClick(); return true;
    case Qt::Key_F3: btobsClick(); return true;
    case Qt::Key_F5: btcomprovanteClick(); return true;
    case Qt::Key_F6: btcancelarClick(); return true;
    case Qt::Key_F7: btguiaClick(); return true;
    case Qt::Key_F8: btencerrarClick(); return true;
    case Qt::Key_F9: btticketClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

bool Tfrmpainel::eventFilter(QObject* watched, QEvent* event)
{
    // The list is watched before it sees its own keys, because a table view has uses of its own
    // for some of them, such as F2 to edit a cell. DBGridetapas also has this filter installed but
    // is not matched here; the keys it ignores climb to keyPressEvent.
    if (watched == dbgridentregas && event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tfrmpainel::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key()))
        QDialog::keyPressEvent(event);
}

void MostrarPainelEntregas()
{
    Tfrmpainel f(ModalDialogs::mainWindow());
    // Filled before it is shown, so the panel appears with its rows; ativado_ then keeps showEvent
    // from reading them a second time.
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
}
