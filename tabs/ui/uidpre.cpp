#include "tabs/ui/uidpre.h"

#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "platform/report/Barcodes.h"
#include "platform/sound/Sound.h"
#include "pos/ubuscafunc.h"
#include "core/CartoesPreVenda.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/ucartoesprevenda.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCe = QStringLiteral("Ç");
const QString kColunasPre = QStringLiteral("select data,hora,liquido,id1,id_pre,id2,atendente,nome_atendente from pre "
                                           "where tipo_movimento=1 and status=true and ");

// The open pre-sale whose `coluna` holds `valor` (the oldest when several).
RowSet preVendaAberta(const char* coluna, const QString& valor)
{
    return dm().dbdados.Select(kColunasPre + QLatin1String(coluna) + QStringLiteral("=? order by numero"), {valor});
}

// A pre-sale card's barcode: "571" and a valid EAN-13.
bool codigoDeCartao(const QString& texto)
{
    return texto.startsWith(QStringLiteral("571")) && CodigoBarrasValido(texto);
}

QString semCe(const QString& id) { return id.startsWith(kCe) ? id.mid(1) : id; }

} // namespace

Tfrmidpre::Tfrmidpre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmidpre"));
    setWindowTitle(QStringLiteral("Identificação de Pré Venda"));
    QLabel* titulo = TituloComanda(this, QStringLiteral("Identificar/Lançar Pré Venda"));
    criaCampos();
    criaPainelEncontrada();
    criaBotoes();
    MontaTelaDeIdentificacao(*this, titulo, montaCampos(), {pncomanda}, teclado, btlancar, btcancelar);
    resize(900, 560);
}

Tfrmidpre::~Tfrmidpre() = default;

// The identifier, barcode, value, second identifier and employee.
void Tfrmidpre::criaCampos()
{
    auto ce = [this](const char* nome) {
        QLineEdit* e = ui::textField(this, nome, {.access = ui::Access::Shown, .width = 28, .points = 12});
        e->setText(kCe);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    edtcpre = ce("edtcpre");
    edtidpre = ui::textField(this, "edtidpre", {.access = ui::Access::Typed, .width = 200, .points = 12});
    SoAlgarismos(edtidpre, 19);
    btcartoes = ui::button(this, "btcartoes", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtbarra = ui::textField(this, "edtbarra", {.access = ui::Access::Typed, .width = 180, .points = 12});
    SoAlgarismos(edtbarra, 13);
    imgbarra = new QLabel(this);
    imgbarra->setObjectName(QStringLiteral("imgbarra"));
    imgbarra->setFixedHeight(70);
    edtcid2 = ce("edtcid2");
    edtid2 = ui::textField(this, "edtid2", {.access = ui::Access::Typed, .width = 240, .points = 12});
    edtid2->setMaxLength(20);
    EditKeys::upperCase(edtid2);
    edtcodigo = ui::textField(this, "edtcodigo", {.access = ui::Access::Typed, .width = 110, .points = 12});
    SoAlgarismos(edtcodigo, 9);
    btfuncionario = ui::button(this, "btfuncionario", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtnome = ui::textField(this, "edtnome", {.access = ui::Access::Shown, .width = 300, .points = 12});
    edtnome->setFocusPolicy(Qt::StrongFocus); // ENTER on the name confirms
    edtvalor_lancar = ui::textField(this, "edtvalor_lancar", {.access = ui::Access::Shown, .width = 140, .points = 12});
    edtvalor_lancar->setAlignment(Qt::AlignRight);
    edtcliente = ui::textField(this, "edtcliente", {.access = ui::Access::Shown, .width = 60, .points = 12});
    edtcliente->hide();
    for (QPushButton* b : {btcartoes, btfuncionario})
        b->setFixedWidth(40);
}

// "PRÉ VENDA ENCONTRADA": the day, time and consumption of the pre-sale found.
void Tfrmidpre::criaPainelEncontrada()
{
    pncomanda = new QFrame(this);
    pncomanda->setObjectName(QStringLiteral("pncomanda"));
    pncomanda->setFrameShape(QFrame::Box);
    edtdata = ui::textField(pncomanda, "edtdata", {.access = ui::Access::Shown, .width = 110, .points = 12});
    edthora = ui::textField(pncomanda, "edthora", {.access = ui::Access::Shown, .width = 90, .points = 12});
    edtconsumo = ui::textField(pncomanda, "edtconsumo", {.access = ui::Access::Shown, .width = 120, .points = 12});
    edtconsumo->setAlignment(Qt::AlignRight);
    {
        auto* l = new QGridLayout(pncomanda);
        QLabel* cab = ui::label(pncomanda, "lbencontrada", QStringLiteral("PRÉ VENDA ENCONTRADA"), 12);
        ui::setTone(*cab, ui::Tone::Navy);
        l->addWidget(cab, 0, 0, 1, 3);
        int c = 0;
        for (const auto& [texto, e] :
             {std::pair<const char*, QLineEdit*>{"Data", edtdata}, {"Hora", edthora}, {"Consumo R$", edtconsumo}}) {
            l->addWidget(ui::boldLabel(pncomanda, QString::fromUtf8(texto)), 1, c);
            l->addWidget(e, 2, c++);
        }
    }
    pncomanda->hide();
}

void Tfrmidpre::criaBotoes()
{
    teclado = new TecladoNumerico(this);
    teclado->setObjectName(QStringLiteral("teclado"));
    btlancar = ui::button(this, "btlancar", QStringLiteral("F2 - Lançar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);

    connect(btcartoes, &QPushButton::clicked, this, &Tfrmidpre::btcartoesClick);
    connect(btfuncionario, &QPushButton::clicked, this, &Tfrmidpre::btfuncionarioClick);
    connect(btlancar, &QPushButton::clicked, this, &Tfrmidpre::btlancarClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmidpre::btcancelarClick);
    connect(edtbarra, &QLineEdit::textChanged, this, &Tfrmidpre::desenhaBarra);
    connect(edtid2, &QLineEdit::textEdited, this, &Tfrmidpre::edtid2Change);
    for (QLineEdit* e : {edtidpre, edtbarra, edtid2, edtcodigo, edtnome}) {
        EditKeys::install(e, btcancelar);
        e->installEventFilter(this); // after EditKeys: F2 and ENTER are seen here first
    }
}

QLayout* Tfrmidpre::montaCampos()
{
    auto* campos = new QGridLayout;
    auto linhaCom = [](std::initializer_list<QWidget*> ws, QWidget* esticado = nullptr) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (QWidget* w : ws)
            h->addWidget(w, w == esticado ? 1 : 0);
        h->addStretch();
        return h;
    };
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Identificador")), 0, 0);
    campos->addLayout(linhaCom({edtcpre, edtidpre, btcartoes}), 1, 0);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Cód.Barras")), 0, 1);
    campos->addWidget(edtbarra, 1, 1);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Valor R$")), 0, 2);
    campos->addWidget(edtvalor_lancar, 1, 2);
    campos->addWidget(imgbarra, 2, 1, 1, 2);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Identificador 2")), 3, 0);
    campos->addLayout(linhaCom({edtcid2, edtid2}), 4, 0);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Funcionário")), 5, 0);
    campos->addLayout(linhaCom({edtcodigo, btfuncionario, edtnome}, edtnome), 6, 0, 1, 3);
    return campos;
}

void Tfrmidpre::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!ativado_)
        FormActivate();
}

void Tfrmidpre::FormActivate()
{
    ativado_ = true;
    Localizou = false;
    Cancelado = false;
    if (pre.id1.isEmpty())
        edtbarra->clear();
    edtcliente->setText(QString::number(pre.codigo));
    edtvalor_lancar->setText(DinheiroComanda(pre.liquido));
    edtconsumo->setText(DinheiroComanda(0));
    desenhaBarra();
    edtidpre->setFocus();
}

void Tfrmidpre::limpar()
{
    for (QLineEdit* e : {edtdata, edthora, edtbarra, edtidpre, edtcodigo, edtnome, edtid2})
        e->clear();
    edtconsumo->setText(DinheiroComanda(0));
    pncomanda->hide();
    for (QWidget* w : {static_cast<QWidget*>(edtidpre), static_cast<QWidget*>(edtbarra), static_cast<QWidget*>(edtid2),
                       static_cast<QWidget*>(btcartoes)})
        w->setEnabled(true);
    processado_.clear();
}

void Tfrmidpre::bloquear()
{
    for (QWidget* w :
         {static_cast<QWidget*>(edtbarra), static_cast<QWidget*>(edtidpre), static_cast<QWidget*>(btcartoes)})
        w->setEnabled(false);
}

void Tfrmidpre::mostraEncontrada(const RowSet& rs)
{
    const Row& r = rs.rows.front();
    edtdata->setText(r.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edthora->setText(r.value(1).toTime().toString(QStringLiteral("hh:mm:ss")));
    edtconsumo->setText(DinheiroComanda(CentavosDaColuna(r.value(2))));
    edtbarra->setText(r.value(3).toString());
    edtidpre->setText(semCe(r.value(4).toString()));
    edtid2->setText(r.value(5).toString());
    const int atendente = r.value(6).toInt();
    edtcodigo->setText(atendente ? QString::number(atendente) : QString());
    edtnome->setText(r.value(7).toString());
    pncomanda->show();
    processado_ = edtidpre->text();
}

bool Tfrmidpre::reutilizar(bool emUso)
{
    return !emUso || PerguntaComanda(QStringLiteral("Cartão de Prevenda está em aberto, Deseja reutilizá-lo?"));
}

void Tfrmidpre::usaCartao(qint64 numero, const QString& codbarra)
{
    edtdata->clear();
    edthora->clear();
    edtidpre->setText(QString::number(numero));
    edtbarra->setText(codbarra);
    for (QLineEdit* e : {edtcodigo, edtnome, edtid2})
        e->clear();
    pncomanda->hide();
    Localizou = true;
    Cancelado = false;
    processado_ = edtidpre->text();
    bloquear();
    edtcodigo->setFocus();
}

void Tfrmidpre::edtidpreExit()
{
    const QString t = edtidpre->text().trimmed();
    // Leaving an empty field, or one already read, changes nothing.
    if (emPasso_ || t.isEmpty() || t == processado_)
        return;
    emPasso_ = true;
    processado_ = t;
    Localizou = false;
    Cancelado = false;
    auto recusado = [this] {
        limpar();
        Localizou = false;
        Cancelado = true;
        edtidpre->setFocus();
    };
    const RowSet porIdentificador = preVendaAberta("id_pre", kCe + t);
    bool numero = false;
    const qint64 n = t.size() < 10 ? t.toLongLong(&numero) : 0;
    const RowSet cartao = numero ? dm().dbdados.Select(QStringLiteral("select numero,codbarra,aberto from "
                                                                      "cartao_prevenda where numero=?"),
                                                       {n})
                                 : RowSet();
    if (!porIdentificador.rows.empty()) {
        if (reutilizar(true)) {
            mostraEncontrada(porIdentificador);
            Localizou = true;
            bloquear();
        } else {
            recusado();
        }
    } else if (!cartao.rows.empty()) {
        const Row& c = cartao.rows.front();
        if (reutilizar(c.value(2).toBool())) {
            usaCartao(n, c.value(1).toString());
            VerificarBarra();
        } else {
            recusado();
        }
    } else if (codigoDeCartao(t)) {
        edtbarra->setText(t);
        const RowSet porBarra = preVendaAberta("id1", t);
        const RowSet cartaoDaBarra = dm().dbdados.Select(
            QStringLiteral("select numero,codbarra,aberto from cartao_prevenda where codbarra=? order by numero"), {t});
        if (!porBarra.rows.empty()) {
            mostraEncontrada(porBarra);
            Localizou = true;
        } else if (!cartaoDaBarra.rows.empty()) {
            const Row& c = cartaoDaBarra.rows.front();
            if (reutilizar(c.value(2).toBool()))
                usaCartao(c.value(0).toLongLong(), t);
            else
                recusado();
        } else {
            edtdata->clear();
            edthora->clear();
            edtconsumo->setText(DinheiroComanda(0));
            pncomanda->hide();
        }
    } else {
        limpar();
    }
    if (!Localizou && !Cancelado) {
        AvisoComanda(QStringLiteral("Identificador ou código de barras inválido!"));
        limpar();
    } else if (Localizou && !Cancelado) {
        bool ok = false;
        const qint64 tomado = edtidpre->text().toLongLong(&ok);
        if (ok) {
            OcuparCartaoPreVenda(tomado);
            if (pncomanda->isHidden())
                cartaoTomado_ = tomado;
        }
    }
    emPasso_ = false;
}

bool Tfrmidpre::VerificarBarra()
{
    if (codigoDeCartao(edtbarra->text()))
        return true;
    AvisoComanda(QStringLiteral("Código de barras inválido ou fora do padrão Estabelecido!"));
    edtbarra->clear();
    return false;
}

void Tfrmidpre::desenhaBarra()
{
    QImage barras;
    const QString codigo = edtbarra->text();
    if (codigo.size() == 13 && CodigoBarrasValido(codigo)) {
        try {
            barras = qvreport::ean(codigo);
        } catch (const std::exception&) {
            // Not an EAN-13 the drawing knows: no bars.
        }
    }
    imgbarra->setPixmap(barras.isNull() ? QPixmap()
                                        : QPixmap::fromImage(barras.scaled(
                                            barras.width() * 2, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void Tfrmidpre::btcartoesClick()
{
    if (dm().dbdados.SelectValue(QStringLiteral("select count(*) from cartao_prevenda")).toInt() == 0) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Não há cartões de pré-venda cadastrados !"),
                      QStringLiteral("Crie-os em Configurações > Tabelas auxiliares > Cartões de Pré-Venda."),
                      std::nullopt, 0);
        edtidpre->setFocus();
        return;
    }
    const qint64 n = EscolherCartaoPreVenda(this);
    if (n >= 1) {
        edtidpre->setText(QString::number(n));
        edtcodigo->setFocus();
        edtidpreExit(); // the identifier is left
        return;
    }
    edtidpre->clear();
    processado_.clear();
    edtidpre->setFocus();
}

void Tfrmidpre::edtcodigoEnter()
{
    const QString codigo = edtcodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    QString nome;
    NomeUsuario(codigo, nome);
    if (nome.isEmpty()) {
        AvisoComanda(QStringLiteral("Código de usuário digitado inválido!"));
        edtcodigo->clear();
        edtnome->clear();
        edtcodigo->setFocus();
        return;
    }
    edtnome->setText(nome);
    EditKeys::moveFocus(edtcodigo, true);
}

void Tfrmidpre::btfuncionarioClick()
{
    if (!EscolherUsuario(this))
        return;
    DataSet& usuarios = tblusuarios();
    edtcodigo->setText(usuarios.FieldByName(QStringLiteral("codigo")).AsString());
    edtnome->setText(usuarios.FieldByName(QStringLiteral("nome")).AsString());
}

void Tfrmidpre::edtid2Change()
{
    const QString x = edtid2->text().trimmed();
    if (x.isEmpty())
        return;
    // Confirming stores the second identifier as typed, so it is looked up so.
    const RowSet rs = preVendaAberta("id2", x);
    if (rs.rows.empty()
        || !PerguntaComanda(QStringLiteral("Já existe Pré Venda com o mesmo identificador 2! Deseja carregar?")))
        return;
    const QString idPre = rs.rows.front().value(4).toString();
    if (cartaoTomado_ && pncomanda->isHidden() && kCe + QString::number(cartaoTomado_) != idPre) {
        LiberarCartaoPreVenda(cartaoTomado_);
        cartaoTomado_ = 0;
    }
    mostraEncontrada(rs);
    bloquear();
    edtid2->setEnabled(false);
    edtcodigo->setFocus();
}

void Tfrmidpre::preenche(const QString& id1)
{
    const QTime agora = Clock::now().time();
    const QString identificador = edtidpre->text().trimmed();
    pre.id1 = id1;
    pre.id_pre = identificador.isEmpty() ? QString() : kCe + identificador;
    pre.id2 = edtid2->text().trimmed();
    pre.data = Clock::todayModel();
    pre.hora = qvfiscal::EncodeTime(agora.hour(), agora.minute(), agora.second());
    pre.codigo = edtcliente->text().toInt();
    pre.produtos = pre.liquido = Centavos(TextoParaValor(edtconsumo->text()));
    pre.servicos = pre.encargos = pre.descontos = Currency();
    pre.tipo_movimento = 1;
    pre.status = true;
    pre.terminal = NomeDoComputador();
    pre.atendente = edtcodigo->text().toInt();
    pre.nome_atendente = edtnome->text();
    cartaoTomado_ = 0; // the pre-sale holds it now
}

void Tfrmidpre::btlancarClick()
{
    if (edtcodigo->text().trimmed().isEmpty()) {
        AvisoComanda(QStringLiteral("Necesssário selecionar um usuário!"));
        btfuncionarioClick();
        return;
    }
    if (edtnome->text().isEmpty()) { // a code typed but not looked up
        edtcodigoEnter();
        if (edtnome->text().isEmpty())
            return;
    }
    const QString barra = edtbarra->text().trimmed();
    if (codigoDeCartao(barra)) {
        preenche(barra);
        accept();
    } else if (!barra.isEmpty()) {
        if (PerguntaComanda(QStringLiteral("Código de barras inválido ou fora do padrão estabelecido para Pré "
                                           "Vendas! Deseja criar um automático?"))) {
            preenche(QString());
            accept();
        }
    } else {
        AvisoComanda(QStringLiteral("Identificador ou código de barras inválido! Necessário selecionar."));
        btcartoesClick();
    }
}

void Tfrmidpre::btcancelarClick() { reject(); }

void Tfrmidpre::reject()
{
    const QTime agora = Clock::now().time();
    pre.id1.clear();
    pre.id_pre.clear();
    pre.nome.clear();
    pre.data = Clock::todayModel();
    pre.hora = qvfiscal::EncodeTime(agora.hour(), agora.minute(), agora.second());
    pre.codigo = 0;
    pre.produtos = pre.servicos = pre.encargos = pre.descontos = pre.liquido = Currency();
    pre.tipo_movimento = 1;
    pre.status = true;
    pre.terminal = NomeDoComputador();
    // Only the card this form took goes free: a card typed but never taken
    // here may belong to another open pre-sale.
    if (cartaoTomado_ && pncomanda->isHidden()) {
        LiberarCartaoPreVenda(cartaoTomado_);
        cartaoTomado_ = 0;
    }
    QDialog::reject();
}

bool Tfrmidpre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // A notice or another window taking the focus is not the operator leaving the field.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !emPasso_) {
            if (watched == edtidpre)
                edtidpreExit();
            else if (watched == edtbarra && edtbarra->isEnabled() && isVisible())
                VerificarBarra();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (tecla == Qt::Key_F2) {
            btlancarClick();
            return true;
        }
        if (enter && watched == edtidpre) {
            if (edtidpre->text().trimmed().isEmpty()) {
                btcartoesClick();
            } else {
                edtidpreExit();
                if (edtidpre->isEnabled() && edtidpre->hasFocus())
                    EditKeys::moveFocus(edtidpre, true);
            }
            return true;
        }
        if (enter && watched == edtbarra) {
            if (VerificarBarra())
                EditKeys::moveFocus(edtbarra, true);
            return true;
        }
        if (enter && watched == edtcodigo) {
            edtcodigoEnter();
            return true;
        }
        if (enter && (watched == edtid2 || watched == edtnome)) {
            btlancarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
