/*
 * Edits one additional delivery address, taken from the current row of tblcli2 or started blank.
 * FormShow loads the fields, the operator may complete them from the CEP or look at the map, and
 * btsalvaClick packs them into an EnderecoCliente that is written through SalvaDetalhe. Two hidden
 * fields, edtindice and edtid, carry the row's keys from loading to saving. eventFilter gives
 * ENTER a special meaning in the first and last fields and keeps the delivery fee formatted.
 */
#include "clients/ui/uendereco.h"

#include "clients/ClientRecord.h"
#include "clients/ClientTables.h"
#include "clients/ui/CamposCliente.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

Tfrmendereco::Tfrmendereco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmendereco"));
    setWindowTitle(QString::fromUtf8("Edição de endereço adicional"));
    lbtitulo = new QLabel(QString::fromUtf8("Edição de endereço adicional"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    ui::setRole(*lbtitulo, ui::Role::TitleBar);
    lbtitulo->setFixedHeight(34);
    using enum Caixa;
    edtindice = CampoCliente(this, "edtindice", 0, Livre);
    edtid = CampoCliente(this, "edtid", 0, Livre);
    // These two are never shown; they hold the keys of the loaded row until btsalvaClick reads
    // them back.
    edtindice->hide();
    edtid->hide();
    edtcep = CampoCliente(this, "edtcep", 9, Digitos);
    btbuscacep = new QPushButton(QStringLiteral("..."), this);
    btbuscacep->setObjectName(QStringLiteral("btbuscacep"));
    edtendereco = CampoCliente(this, "edtendereco", 50, Maiusculas);
    edtnumero = CampoCliente(this, "edtnumero", 8, Maiusculas);
    edtcomplemento = CampoCliente(this, "edtcomplemento", 10, Maiusculas);
    edtbairro = CampoCliente(this, "edtbairro", 30, Maiusculas);
    edtcidade = CampoCliente(this, "edtcidade", 30, Maiusculas);
    edtuf = CampoCliente(this, "edtuf", 2, Maiusculas);
    edtreferencia = CampoCliente(this, "edtreferencia", 80, Maiusculas);
    edttaxa = CampoCliente(this, "edttaxa", 8, Livre);
    // Lets digits and commas into the fee. A typed point would be refused, which is why
    // eventFilter swaps it for a comma first.
    edttaxa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edttaxa));
    btmaps = new QPushButton(QStringLiteral("F3 - Ver no MAPS"), this);
    btmaps->setObjectName(QStringLiteral("btmaps"));
    btsalva = new QPushButton(QStringLiteral("&Salvar"), this);
    btsalva->setObjectName(QStringLiteral("btsalva"));
    btcancela = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    for (QPushButton* b : {btbuscacep, btmaps, btsalva, btcancela}) {
        // QDialog makes its push buttons auto-default, so ENTER in a field could press one.
        // Turning that off leaves ENTER to the fields, and NoFocus keeps the cursor in the field
        // when a button is clicked.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* g = new QGridLayout;
    // The label goes in column col and the field in the one after it. For example, par(2, 2, ...)
    // puts the label in column 2 and the field in column 3 of row 2, while a span of 3 stretches a
    // field over columns 1 to 3.
    auto par = [&](int linha, int col, const QString& texto, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(texto, this), linha, col);
        g->addWidget(w, linha, col + 1, 1, span);
    };
    par(0, 0, QStringLiteral("CEP"), edtcep);
    g->addWidget(btbuscacep, 0, 2);
    par(1, 0, QString::fromUtf8("Endereço"), edtendereco, 3);
    par(2, 0, QString::fromUtf8("Número"), edtnumero);
    par(2, 2, QStringLiteral("Complemento"), edtcomplemento);
    par(3, 0, QStringLiteral("Bairro"), edtbairro, 3);
    par(4, 0, QStringLiteral("Cidade"), edtcidade);
    par(4, 2, QStringLiteral("UF"), edtuf);
    par(5, 0, QString::fromUtf8("Referência  do endereço"), edtreferencia, 3);
    par(6, 0, QStringLiteral("Entrega R$"), edttaxa);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcancela);
    botoes->addWidget(btmaps);
    botoes->addStretch();
    botoes->addWidget(btsalva);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(g);
    layout->addLayout(botoes);
    resize(620, 320);

    for (QLineEdit* e :
         {edtcep, edtendereco, edtnumero, edtcomplemento, edtbairro, edtcidade, edtuf, edtreferencia, edttaxa}) {
        // The complement takes any character; the values are bound.
        const QString recusados = e == edtcomplemento ? QString() : QStringLiteral("\"'");
        EditKeys::install(e, btcancela, EditKeys::Options{true, recusados, true});
        // Installed after EditKeys so that this form's filter runs first: Qt calls the most
        // recently installed filter before the others.
        e->installEventFilter(this);
    }
    // A typed point is a decimal comma.
    connect(edttaxa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(u'.')) {
            const int pos = edttaxa->cursorPosition();
            edttaxa->setText(QString(t).replace(u'.', u','));
            edttaxa->setCursorPosition(pos);
        }
    });
    connect(btbuscacep, &QPushButton::clicked, this, &Tfrmendereco::ConsultaCEPClick);
    connect(btmaps, &QPushButton::clicked, this, &Tfrmendereco::btmapsClick);
    LigaSalvarCancelar(*this, btsalva, btcancela, [this] { return btsalvaClick(); });
}

bool Tfrmendereco::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving whichever field reformats the fee; false is returned so the field still gets its
        // own focus event.
        edttaxa->setText(FormataTextoValor(edttaxa->text()).trimmed());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F3) {
        btmapsClick();
        return true;
    }
    // The comma is inserted in place of the point and the key is taken, so 7.5 becomes 7,5.
    if (watched == edttaxa && !k->text().isEmpty() && k->text().at(0) == u'.') {
        edttaxa->insert(QStringLiteral(","));
        return true;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // ENTER in the CEP runs the lookup, then moves to the street so the operator can check or
    // complete what it brought.
    if (enter && watched == edtcep) {
        ConsultaCEPClick();
        edtendereco->setFocus();
        return true;
    }
    // The fee is the last field, so ENTER there saves instead of moving on. It goes through the
    // button, the same route as a mouse click.
    if (enter && watched == edttaxa) {
        btsalva->click();
        return true;
    }
    return false;
}

void Tfrmendereco::FormShow()
{
    DataSet& e = tblcli2();
    // This list and colunas below are read by the same index, so both must keep the same order and
    // length. The fee is left out because it is a number and needs formatting.
    const QList<QLineEdit*> campos{edtindice,      edtid,     edtcep,    edtendereco, edtnumero,
                                   edtcomplemento, edtbairro, edtcidade, edtuf,       edtreferencia};
    // A table that is closed or has no rows is treated like a new address, so no column is read
    // without a current row.
    if (novo || !e.Active() || e.IsEmpty()) {
        for (QLineEdit* c : campos)
            c->clear();
        edttaxa->setText(FormataValor(0).trimmed());
    } else {
        const char* const colunas[] = {"indice",      "id",     "cep",    "endereco", "numero",
                                       "complemento", "bairro", "cidade", "uf",       "referencia"};
        for (int i = 0; i < campos.size(); ++i)
            campos[i]->setText(e.FieldByName(QLatin1String(colunas[i])).AsString());
        edttaxa->setText(FormataValor(e.FieldByName(QStringLiteral("taxa")).AsFloat()).trimmed());
    }
    edtcep->selectAll();
    edtcep->setFocus();
}

void Tfrmendereco::ConsultaCEPClick()
{
    // The lookup receives the widgets themselves and fills them in place. Their order in this list
    // is how it tells them apart.
    ConsultaCEPNosCampos({edtcep, edtendereco, edtnumero, edtcomplemento, edtbairro, edtcidade, edtuf});
}

void Tfrmendereco::btmapsClick()
{
    // The state goes separately from the other address parts, and the last argument is the message
    // for an address that was not given.
    MostraNoMapa({edtendereco->text(), edtnumero->text(), edtcomplemento->text(), edtbairro->text(), edtcep->text(),
                  edtcidade->text()},
                 edtuf->text(), QString::fromUtf8("O endereço não foi especificado !!"));
}

bool Tfrmendereco::btsalvaClick()
{
    EnderecoCliente e;
    // The index is set for an existing row with a loaded key; in other cases it keeps the initial
    // value of EnderecoCliente, so a new address does not carry the index of another row.
    if (!novo && !edtindice->text().isEmpty())
        e.indice = edtindice->text().toInt();
    e.endereco = edtendereco->text();
    e.numero = edtnumero->text();
    e.complemento = edtcomplemento->text();
    e.bairro = edtbairro->text();
    e.cep = edtcep->text();
    e.cidade = edtcidade->text();
    e.uf = edtuf->text();
    e.referencia = edtreferencia->text();
    e.id = edtid->text();
    // The fee is handed over as the text on screen, not as a number.
    e.taxa = edttaxa->text();
    // SalvaDetalhe supplies the client code to the callback and also gets the street field. The
    // callback holds e by reference, so a change SalvaEndereco makes to it is visible here
    // afterwards.
    const bool salvo = SalvaDetalhe(tblcli2(), edtendereco, [&e](int codigo) { return SalvaEndereco(codigo, e); });
    if (salvo)
        edtid->setText(e.id);
    return salvo;
}
