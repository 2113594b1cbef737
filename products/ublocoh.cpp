#include "products/ublocoh.h"

#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DateRoutines.h"
#include "core/FileRoutines.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QThread>
#include <QWaitCondition>

#include <array>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace {

// The product's unit value on the date: the average unit price of its sale
// lines of its last sale day before the date; -1 when it was never sold
// before it.
double valorUnitario(Database& banco, int codigo, const QDate& data)
{
    const QVariant v = banco.SelectValue(
        QStringLiteral("select avg(i.valor_bruto_unitario) from cupom1 i inner join cupom c on c.numero=i.numero "
                       "where i.codigo=? and c.data=(select max(c2.data) from cupom c2 inner join cupom1 i2 on "
                       "c2.numero=i2.numero where c2.data<? and i2.codigo=?)"),
        {codigo, data, codigo});
    return v.isNull() ? -1.0 : v.toDouble();
}

// One of the four movement queries of a product between the date and the
// end of its window, both left out: 0 the unit value, 1 purchases taken into
// stock (by the day they were posted, when the stock moved, not by the
// note's issue), 2 sales, 3 loose exits.
double movimento(Database& banco, int tipo, int codigo, const QDate& data, const QDate& fim)
{
    switch (tipo) {
    case 0: return valorUnitario(banco, codigo, data);
    case 1:
        return banco
            .SelectValue(QStringLiteral("select sum(qtde) from compra1 where codigo=? and compra_baixada=? and "
                                        "data_entrada>? and data_entrada<?"),
                         {codigo, true, data, fim})
            .toDouble();
    case 2:
        return banco
            .SelectValue(QStringLiteral("select sum(i.qtde) from cupom1 i inner join cupom c on c.numero=i.numero "
                                        "where i.codigo=? and c.data>? and c.data<?"),
                         {codigo, data, fim})
            .toDouble();
    default:
        return banco
            .SelectValue(QStringLiteral("select sum(qtde) from perdas where codigo=? and data>? and data<?"),
                         {codigo, data, fim})
            .toDouble();
    }
}

} // namespace

QString NumeroBlocoH(double valor)
{
    if (valor == 0 || !std::isfinite(valor))
        return QStringLiteral("0");
    const int inteiros = static_cast<int>(std::floor(std::log10(std::fabs(valor)))) + 1;
    const int casas = std::clamp(15 - inteiros, 0, 15);
    QString t = QString::number(valor, 'f', casas);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

// A worker of the run: its own connection, opened on its own thread, taking
// a product's queries from the run's queue.
class classNameThread : public QThread {
public:
    using QThread::QThread;
    std::function<void()> trabalho;

protected:
    void run() override { trabalho(); }
};

class ProcessamentoBlocoH::Trabalhadores {
public:
    Trabalhadores(int quantos, const DatabaseParams& params, const QDate& data) : params_(params), data_(data)
    {
        for (int i = 0; i < quantos; ++i) {
            auto t = std::make_unique<classNameThread>();
            t->trabalho = [this, i] { trabalha(i); };
            t->start(QThread::HighPriority);
            threads_.push_back(std::move(t));
        }
    }
    ~Trabalhadores()
    {
        {
            QMutexLocker l(&m_);
            parar_ = true;
            temTarefa_.wakeAll();
        }
        for (auto& t : threads_)
            t->wait();
    }

    // A product whose movements the workers sum: its code and the end of
    // its window.
    struct Pedido {
        int codigo;
        QDate fim;
    };
    // The four values of each product over its window, in the order asked;
    // raises with a worker's message when one of its queries failed.
    std::vector<std::array<double, 4>> calcula(const std::vector<Pedido>& pedidos, const std::function<void()>* espera)
    {
        QMutexLocker l(&m_);
        erro_.clear();
        resultado_.assign(pedidos.size(), std::array<double, 4>{});
        for (size_t i = 0; i < pedidos.size(); ++i)
            for (int tipo = 0; tipo < 4; ++tipo)
                fila_.push_back({tipo, i, pedidos[i].codigo, pedidos[i].fim});
        pendentes_ = static_cast<int>(pedidos.size()) * 4;
        temTarefa_.wakeAll();
        while (pendentes_ > 0) {
            if (espera && *espera) {
                terminou_.wait(&m_, 10);
                l.unlock();
                (*espera)();
                l.relock();
            } else {
                terminou_.wait(&m_);
            }
        }
        if (!erro_.isEmpty())
            throw std::runtime_error(erro_.toStdString());
        return resultado_;
    }

private:
    struct Tarefa {
        int tipo;
        size_t indice; // the product's place in its batch
        int codigo;
        QDate fim;
    };

    void trabalha(int indice)
    {
        Database banco(QStringLiteral("blocoh_%1").arg(indice));
        QString falhaAoAbrir;
        try {
            banco.Open(params_);
        } catch (const std::exception& e) {
            falhaAoAbrir = QString::fromUtf8(e.what());
        }
        for (;;) {
            Tarefa t{};
            {
                QMutexLocker l(&m_);
                while (fila_.empty() && !parar_)
                    temTarefa_.wait(&m_);
                if (parar_)
                    return;
                t = fila_.front();
                fila_.pop_front();
            }
            double v = 0;
            QString erro = falhaAoAbrir;
            if (erro.isEmpty()) {
                try {
                    v = movimento(banco, t.tipo, t.codigo, data_, t.fim);
                } catch (const std::exception& e) {
                    erro = QString::fromUtf8(e.what());
                }
            }
            QMutexLocker l(&m_);
            resultado_[t.indice][static_cast<size_t>(t.tipo)] = v;
            if (!erro.isEmpty() && erro_.isEmpty())
                erro_ = erro;
            if (--pendentes_ == 0)
                terminou_.wakeAll();
        }
    }

    DatabaseParams params_;
    QDate data_;
    QMutex m_;
    QWaitCondition temTarefa_, terminou_;
    std::deque<Tarefa> fila_;
    int pendentes_ = 0;
    bool parar_ = false;
    std::vector<std::array<double, 4>> resultado_;
    QString erro_;
    std::vector<std::unique_ptr<classNameThread>> threads_;
};

ProcessamentoBlocoH::ProcessamentoBlocoH(const QDate& data, bool mudamod, int trabalhadores)
    : data_(data), mudamod_(mudamod),
      trabalhadores_(std::make_unique<Trabalhadores>(std::clamp(trabalhadores, 1, 4), dm().dbdados.params(), data))
{}

ProcessamentoBlocoH::~ProcessamentoBlocoH() = default;

// A product between the screen's thread and the workers: what the screen's
// thread read first, and whether the workers are still to sum its movements.
struct ProcessamentoBlocoH::Preparo {
    ItemBlocoH item;
    double estoque = 0;
    double venda = 0;
    double valor = 0;
    bool contado = false; // counted on the date: no worker needed
    QDate fim;
};

ProcessamentoBlocoH::Preparo ProcessamentoBlocoH::prepara(int codigo, const QString& un, double qtde, double venda)
{
    Database& banco = dm().dbdados;
    Preparo p;
    p.item.codigo = codigo;
    p.item.un = un;
    p.estoque = qtde;
    p.venda = venda;
    const RowSet contagem = banco.Select(
        QStringLiteral("select qtde_atual from inventario where codigo=? and data=? order by hora"), {codigo, data_});
    if (!contagem.rows.empty()) {
        // Counted on the date: the count less the purchases of the day.
        p.contado = true;
        p.estoque = contagem.rows.front().value(0).toDouble()
                    - banco
                          .SelectValue(QStringLiteral("select sum(qtde) from compra1 where codigo=? and "
                                                      "compra_baixada=? and data_entrada=?"),
                                       {codigo, true, data_})
                          .toDouble();
        p.valor = valorUnitario(banco, codigo, data_);
        if (p.valor < 0)
            p.valor = venda;
        return p;
    }
    // Back from the next count (the earliest after the date) or from today's
    // stock, which already holds today's movements.
    p.fim = Clock::today().addDays(1);
    const RowSet proxima = banco.Select(QStringLiteral("select qtde_anterior,data from inventario where codigo=? and "
                                                       "data>? order by data,hora limit 1"),
                                        {codigo, data_});
    if (!proxima.rows.empty()) {
        p.estoque = proxima.rows.front().value(0).toDouble();
        p.fim = proxima.rows.front().value(1).toDate();
    }
    return p;
}

ItemBlocoH ProcessamentoBlocoH::conclui(Preparo p)
{
    ItemBlocoH& item = p.item;
    const double valor = p.valor;
    const double estoque = p.estoque;
    if (mudamod_) {
        const RowSet icms =
            dm().dbdados.Select(QStringLiteral("select cst_icms,red_bc,icms from prod6 where codigo=?"), {item.codigo});
        if (!icms.rows.empty()) {
            const Row& r = icms.rows.front();
            item.cst = r.value(0).toString();
            const double base = r.value(1).isNull() ? valor : valor - valor * (r.value(1).toDouble() / 100);
            item.base_calc = ArredondaABNT(base, 2);
            item.vl_icms = r.value(2).isNull() ? 0 : ArredondaABNT(base * r.value(2).toDouble() / 100, 2);
        }
    }
    item.valor = valor;
    item.qtde = estoque >= 1 ? estoque : 0;
    item.valor_total = estoque >= 1 ? valor * estoque : 0;
    return item;
}

QString ProcessamentoBlocoH::executar(const std::function<void()>& espera)
{
    espera_ = &espera;
    const QString dataCurta = data_.toString(QStringLiteral("dd/MM/yyyy"));
    GravaLogDiario(QStringLiteral("BLOCO H - ate ") + dataCurta);
    itens_.clear();
    linhas_.clear();
    const RowSet produtos =
        dm().dbdados.Select(QStringLiteral("select codigo,un,qtde,venda from produtos order by codigo"));
    itens_.reserve(produtos.rows.size());
    // The workers take the products in batches: one hand-over per batch
    // rather than per product keeps them busy.
    constexpr size_t kLote = 64;
    for (size_t inicio = 0; inicio < produtos.rows.size(); inicio += kLote) {
        const size_t fim = std::min(produtos.rows.size(), inicio + kLote);
        std::vector<Preparo> lote;
        std::vector<Trabalhadores::Pedido> pedidos;
        for (size_t i = inicio; i < fim; ++i) {
            const Row& p = produtos.rows[i];
            lote.push_back(
                prepara(p.value(0).toInt(), p.value(1).toString(), p.value(2).toDouble(), p.value(3).toDouble()));
            if (!lote.back().contado)
                pedidos.push_back({lote.back().item.codigo, lote.back().fim});
        }
        const std::vector<std::array<double, 4>> somas = trabalhadores_->calcula(pedidos, espera_);
        size_t j = 0;
        for (Preparo& p : lote) {
            if (!p.contado) {
                const std::array<double, 4>& r = somas[j++];
                p.valor = r[0] > 0 ? r[0] : p.venda;
                p.estoque = p.estoque - r[1] + r[2] + r[3];
            }
            itens_.push_back(conclui(std::move(p)));
        }
    }

    Database& local = dm().dblocal;
    double total = 0;
    {
        Transaction tx(local);
        local.Exec(QStringLiteral("delete from blocoh"));
        for (const ItemBlocoH& i : itens_)
            local.Exec(QStringLiteral("insert into blocoh (codigo,un,qtde,valor,valor_total,cst,base_calc,vl_icms) "
                                      "values (?,?,?,?,?,?,?,?)"),
                       {i.codigo, i.un, i.qtde, i.valor, i.valor_total, i.cst, i.base_calc, i.vl_icms});
        total = local.SelectValue(QStringLiteral("select sum(valor_total) valor from blocoh")).toDouble();
        tx.commit();
    }

    const QString ddmmyyyy = data_.toString(QStringLiteral("ddMMyyyy"));
    linhas_ << QStringLiteral("|H001|0|");
    linhas_ << QStringLiteral("|H005|%1|%2|%3|")
                   .arg(ddmmyyyy, NumeroBlocoH(total), mudamod_ ? QStringLiteral("04") : QStringLiteral("01"));
    for (const ItemBlocoH& i : itens_) {
        linhas_ << QStringLiteral("|H010|%1|%2|%3|%4|%5|0|||||")
                       .arg(QString::number(i.codigo), i.un, NumeroBlocoH(i.qtde), NumeroBlocoH(i.valor),
                            NumeroBlocoH(i.valor_total));
        if (mudamod_ && !i.cst.isEmpty())
            linhas_ << QStringLiteral("|H020|%1|%2|%3|").arg(i.cst, NumeroBlocoH(i.base_calc), NumeroBlocoH(i.vl_icms));
    }
    linhas_ << QStringLiteral("|H990|%1|").arg(linhas_.size() + 1);
    const QString arquivo = ProgramFolder::file(QStringLiteral("blocoh") + ddmmyyyy + QStringLiteral(".txt"));
    GravaArquivoTexto(linhas_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), arquivo);
    espera_ = nullptr;
    return arquivo;
}

Tfrmblocoh::Tfrmblocoh(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    lbtitulo = MontaJanela(*this, "frmblocoh", QStringLiteral("Histórico de movimentação do produto"),
                           QStringLiteral("Bloco H"), QSize(620, 260));
    edtdata = ui::captionedField(this, "edtdata", QStringLiteral("Data:"), {16, 50, 130, 46}, {}, 8);
    edtdata->setInputMask(QStringLiteral("99/99/9999"));
    lbdata = findChildren<QLabel*>().last();
    lbdata->setObjectName(QStringLiteral("lbdata"));
    btcalendario = CriaBotao(this, "btcalendario", QStringLiteral("..."), {152, 68, 36, 28});
    cbmudamodalidade = new QCheckBox(QStringLiteral("Mudança de Simples Nacional para Modalidade Geral"), this);
    cbmudamodalidade->setObjectName(QStringLiteral("cbmudamodalidade"));
    cbmudamodalidade->setGeometry(16, 116, 588, 24);
    cbmudamodalidade->setFocusPolicy(Qt::NoFocus);
    btprocessar = CriaBotao(this, "btprocessar", QStringLiteral("Processar"), {16, 196, 180, 42});
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {424, 196, 180, 42});
    EditKeys::Options teclas;
    teclas.arrows = true;
    EditKeys::install(edtdata, btvoltar, teclas);
    edtdata->installEventFilter(this);
    connect(btcalendario, &QPushButton::clicked, this, [this] { btcalendarioClick(); });
    connect(btprocessar, &QPushButton::clicked, this, [this] { btprocessarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmblocoh::reject);
    FormActivate();
}

void Tfrmblocoh::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtdata->setFocus();
}

void Tfrmblocoh::FormActivate() { edtdata->setText(FormataDataCurta(Clock::today())); }

void Tfrmblocoh::btcalendarioClick()
{
    TSelecaoPeriodo periodo;
    SelecionarPeriodo(periodo);
    if (periodo.definido)
        edtdata->setText(FormataDataCurta(periodo.final));
}

QString Tfrmblocoh::btprocessarClick()
{
    if (processando)
        return {};
    const QDate data = DataValida(edtdata->text()) ? TextoParaData(edtdata->text()) : Clock::today();
    lbtitulo->setText(QStringLiteral("Aguarde! Bloco H sendo gerado..."));
    for (QWidget* w : std::initializer_list<QWidget*>{edtdata, btcalendario, btprocessar, lbdata})
        w->hide();
    repaint();
    processando = true;
    QString arquivo;
    try {
        ProcessamentoBlocoH run(data, cbmudamodalidade->isChecked(), trabalhadores);
        arquivo = run.executar([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (const std::exception& e) {
        processando = false;
        lbtitulo->setText(QStringLiteral("Bloco H"));
        Aviso(QString::fromUtf8(e.what()));
        return {};
    }
    processando = false;
    lbtitulo->setText(QStringLiteral("Bloco H"));
    MostraAlerta(QStringLiteral("Os dados foram exportados para ") + arquivo, 0);
    return arquivo;
}

void Tfrmblocoh::reject()
{
    // A run in progress finishes first.
    if (!processando)
        QDialog::reject();
}

bool Tfrmblocoh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtdata && event->type() == QEvent::FocusOut && !DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(Clock::today()));
    if (watched == edtdata && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btprocessarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GerarBlocoH()
{
    Tfrmblocoh form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
