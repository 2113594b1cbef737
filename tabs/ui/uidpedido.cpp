#include "tabs/ui/uidpedido.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "pos/TerminalState.h"
#include "tabs/GravacaoPedido.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

Tfrmidpedido::Tfrmidpedido(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmidpedido"));
    setWindowTitle(QStringLiteral("Identificação de data e hora para o pedido"));
    edtdata = new QDateEdit(this);
    edtdata->setObjectName(QStringLiteral("edtdata"));
    edtdata->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtdata->setCalendarPopup(true);
    edtdata->setFixedWidth(160);
    edthora = new QTimeEdit(this);
    edthora->setObjectName(QStringLiteral("edthora"));
    edthora->setDisplayFormat(QStringLiteral("HH:mm"));
    edthora->setFixedWidth(100);
    const auto campo = [this](const char* nome, int tamanho, int largura) {
        QLineEdit* e = ui::textField(this, nome, {.access = ui::Access::Typed, .width = largura, .points = 12});
        e->setMaxLength(tamanho);
        return e;
    };
    edtendereco = campo("edtendereco", 50, 520);
    edtnro = campo("edtnro", 10, 120);
    SoAlgarismos(edtnro, 10);
    edtbairro = campo("edtbairro", 30, 330);
    edtcidade = campo("edtcidade", 30, 330);
    edtuf = campo("edtuf", 2, 60);
    edtcep = campo("edtcep", 9, 130);
    SoAlgarismos(edtcep, 9);
    edtcomplemento = campo("edtcomplemento", 30, 330);
    edtreferencia = campo("edtreferencia", 60, 640);
    edtfrete = campo("edtfrete", 14, 150);
    edtfrete->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SoDinheiro(edtfrete);
    edtobs1 = campo("edtobs1", 48, 640);
    edtobs2 = campo("edtobs2", 48, 640);
    edtobs3 = campo("edtobs3", 48, 640);
    edtobs4 = campo("edtobs4", 48, 640);
    btlancar = ui::button(this, "btlancar", QStringLiteral("F2 - Lançar"), ui::Focus::Kept, 34);
    btcarregarendereco = ui::button(this, "btcarregarendereco",
                                    QStringLiteral("F3 - Carregar dados de entrega do cliente"), ui::Focus::Kept, 34);
    btvoltar = ui::button(this, "btvoltar", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 34);
    connect(btlancar, &QPushButton::clicked, this, &Tfrmidpedido::btlancarClick);
    connect(btcarregarendereco, &QPushButton::clicked, this, &Tfrmidpedido::btcarregarenderecoClick);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    EditKeys::Options setas;
    setas.arrows = true;
    for (QLineEdit* e : {edtendereco, edtnro, edtbairro, edtcidade, edtuf, edtcep, edtcomplemento, edtreferencia,
                         edtfrete, edtobs1, edtobs2, edtobs3, edtobs4}) {
        if (e != edtfrete)
            EditKeys::upperCase(e);
        EditKeys::install(e, btvoltar, setas);
        e->installEventFilter(this); // after EditKeys: F2 and F3
    }
    for (QWidget* w : {static_cast<QWidget*>(edtdata), static_cast<QWidget*>(edthora)})
        w->installEventFilter(this);

    auto* grade = new QGridLayout;
    const auto linha = [this, grade](int l, int c, const char* texto, QWidget* w, int colunas = 1) {
        grade->addWidget(ui::boldLabel(this, QString::fromUtf8(texto)), l, c, 1, colunas);
        grade->addWidget(w, l + 1, c, 1, colunas);
    };
    linha(0, 0, "Data:", edtdata);
    linha(0, 1, "Hora:", edthora);
    linha(2, 0, "Endereço", edtendereco, 3);
    linha(2, 3, "Nro.", edtnro);
    linha(4, 0, "Bairro", edtbairro);
    linha(4, 1, "Cidade", edtcidade, 2);
    linha(4, 3, "UF", edtuf);
    linha(6, 0, "CEP", edtcep);
    linha(6, 1, "Complemento", edtcomplemento, 2);
    linha(8, 0, "Referência do endereço para o entregador", edtreferencia, 3);
    linha(8, 3, "Taxa de entrega R$", edtfrete);
    grade->addWidget(ui::boldLabel(this, QStringLiteral("Observações")), 10, 0, 1, 4);
    int l = 11;
    for (QLineEdit* e : {edtobs1, edtobs2, edtobs3, edtobs4})
        grade->addWidget(e, l++, 0, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcarregarendereco);
    botoes->addStretch();
    botoes->addWidget(btlancar);
    botoes->addWidget(btvoltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TituloComanda(this, QStringLiteral("Identificar Entrega para Pedido ou Encomenda")));
    layout->addLayout(grade);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(900, 620);
}

void Tfrmidpedido::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tfrmidpedido::FormActivate()
{
    salvo = false;
    const bool edicao = pedido.edicao;
    if (edicao) {
        edtdata->setDate(FromModelDate(pedido.data_entrega).date());
        edthora->setTime(FromModelDate(pedido.hora_entrega).time());
    } else {
        const QDateTime agora = Clock::now();
        edtdata->setDate(agora.date().addDays(-1));
        edthora->setTime(agora.time());
    }
    if (edicao || PedidoTemEntrega(pedido)) {
        edtendereco->setText(pedido.entrega_endereco);
        edtnro->setText(pedido.entrega_nro);
        edtbairro->setText(pedido.entrega_bairro);
        edtcidade->setText(pedido.entrega_cidade);
        edtuf->setText(pedido.entrega_uf);
        edtcep->setText(pedido.entrega_cep);
        edtcomplemento->setText(pedido.entrega_complemento);
        edtreferencia->setText(pedido.entrega_referencia);
        edtfrete->setText(DinheiroComanda(pedido.entrega_taxa_entrega));
    }
    edtdata->setFocus();
}

void Tfrmidpedido::btcarregarenderecoClick()
{
    const TCadastro_cliente& c = terminal().Venda_cliente;
    if (c.codigo <= 1) {
        AvisoComanda(QStringLiteral("Não é possível carregar endereço pois não foi selecionado cliente!"));
        return;
    }
    edtendereco->setText(c.endereco);
    edtnro->setText(c.numero);
    edtbairro->setText(c.bairro);
    edtcidade->setText(c.cidade);
    edtuf->setText(c.uf);
    edtcep->setText(c.cep);
    edtcomplemento->setText(c.complemento);
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select referencia,vl_frete from cliente where codigo=?"), {c.codigo});
    if (!rs.rows.empty()) {
        edtreferencia->setText(rs.rows.front().value(0).toString());
        edtfrete->setText(DinheiroComanda(CentavosDaColuna(rs.rows.front().value(1))));
    }
}

bool Tfrmidpedido::btlancarClick()
{
    const QDate hoje = Clock::today();
    const QDate dia = edtdata->date();
    if (dia < hoje) {
        AvisoComanda(QStringLiteral("Data selecionada anterior a data atual!"));
        return false;
    }
    if (dia == hoje && !PerguntaComanda(QStringLiteral("Data de hoje selecionada, Deseja manter?")))
        return false;
    armazenar();
    salvo = true;
    accept();
    return true;
}

void Tfrmidpedido::armazenar()
{
    pedido.data_entrega = ToModelDate(edtdata->date());
    pedido.hora_entrega = ToModelDate(QDateTime(QDate(1899, 12, 30), edthora->time()));
    pedido.entrega_endereco = edtendereco->text();
    pedido.entrega_nro = edtnro->text();
    pedido.entrega_bairro = edtbairro->text();
    pedido.entrega_cidade = edtcidade->text();
    pedido.entrega_uf = edtuf->text();
    pedido.entrega_cep = edtcep->text();
    pedido.entrega_complemento = edtcomplemento->text();
    pedido.entrega_referencia = edtreferencia->text();
    pedido.entrega_taxa_entrega = Centavos(TextoParaValor(edtfrete->text()));
    pedido.obs1_venda = edtobs1->text();
    pedido.obs2_venda = edtobs2->text();
    pedido.obs3_venda = edtobs3->text();
    pedido.obs4_venda = edtobs4->text();
}

bool Tfrmidpedido::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_F2) {
        btlancarClick();
        return true;
    }
    const bool seletor = watched == edtdata || watched == edthora;
    if (tecla == Qt::Key_Escape && seletor) {
        reject();
        return true;
    }
    // Enter leaves the date and the time as it leaves every other field.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && seletor) {
        (watched == edtdata ? static_cast<QWidget*>(edthora) : edtendereco)->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (tecla == Qt::Key_F3 && !seletor) {
        btcarregarenderecoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
