/*
 * Checks and fills the filter edits of the period tabs. Typed codes pass through codigo before
 * buscarCliente uses them, while the two escolher functions skip the typed text and go straight to
 * a search. Refusals go through recusar, which leaves the edit empty and focused. The key and date
 * rules are event filters owned by an edit, so Qt deletes them with it.
 */
#include "cash/ui/CamposPeriodo.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "cash/ui/Componentes.h"
#include "core/LookupScreens.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "products/ubuscaprodutos.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

void recusar(const QString& texto, QLineEdit* campo)
{
    AlertaComBipe(texto);
    campo->clear();
    campo->setFocus();
}

QString nomeDoCliente(int codigo)
{
    return dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {codigo}).toString();
}

// Drops the double quote typed into the edit (ENTER and ESC are taken by
// the screen's handlers before they reach it).
class SemTeclas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes first because the cast to QKeyEvent is valid only for key events;
        // returning true consumes the key.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("\""))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Corrects the pair when either edit loses the focus.
class CorrecaoDoPar : public QObject {
public:
    // Owned by `inicio` but also holding `fim`, so `fim` must live as long as `inicio` does.
    CorrecaoDoPar(QLineEdit* inicio, QLineEdit* fim) : QObject(inicio), inicio_(inicio), fim_(fim) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Leaving either edit checks both, so an end date not yet filled in gets the month's last
        // day as soon as the start is left.
        if (event->type() == QEvent::FocusOut)
            componentes::corrigirPeriodo(inicio_, fim_);
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* inicio_;
    QLineEdit* fim_;
};

} // namespace

namespace camposPeriodo {

void ligarCorrecao(QLineEdit* inicio, QLineEdit* fim)
{
    auto* c = new CorrecaoDoPar(inicio, fim);
    inicio->installEventFilter(c);
    fim->installEventFilter(c);
}

std::optional<int> codigo(QLineEdit* campo, bool* recusado)
{
    if (recusado)
        *recusado = false;
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Nine figures at most: 999999999 fits a 32-bit int, so toInt cannot overflow. "007" passes
    // and gives 7; "-5" and "12a" are refused.
    static const QRegularExpression figuras(QStringLiteral("^[0-9]{1,9}$"));
    if (!figuras.match(t).hasMatch()) {
        if (recusado)
            *recusado = true;
        recusar(QStringLiteral("Código inválido, digite somente números !"), campo);
        return std::nullopt;
    }
    return t.toInt();
}

void buscarCliente(QLineEdit* codigoCliente, QLineEdit* nome)
{
    bool recusado = false;
    const std::optional<int> c = codigo(codigoCliente, &recusado);
    // An empty edit and a refused text both come back as no code. Without this return a refused
    // text would open the client search as if the edit were blank.
    if (recusado) {
        nome->clear();
        return;
    }
    std::optional<int> achado;
    if (c) {
        if (LocalizaCliente(*c))
            achado = c;
    } else {
        PedidoCliente pedido;
        pedido.consulta = true;
        achado = LookupScreens::searchClient(pedido).codigo;
    }
    // Reached by an unknown code and by a search closed without a choice alike.
    if (!achado) {
        nome->clear();
        recusar(QStringLiteral("Cliente não encontrado !!"), codigoCliente);
        return;
    }
    codigoCliente->setText(QString::number(*achado));
    nome->setText(nomeDoCliente(*achado));
}

void escolherCliente(QLineEdit* codigoCliente, QLineEdit* nome)
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const std::optional<int> c = LookupScreens::searchClient(pedido).codigo;
    if (!c) {
        codigoCliente->clear();
        nome->clear();
        return;
    }
    codigoCliente->setText(QString::number(*c));
    nome->setText(nomeDoCliente(*c));
}

void escolherProduto(QLineEdit* codigoProduto, QLineEdit* descricao)
{
    const std::optional<int> p = PesquisaProdutos();
    // Called before the result is tested, so it runs whether or not a product was chosen.
    RestauraPesquisaProdutos();
    if (!p) {
        codigoProduto->clear();
        descricao->clear();
        return;
    }
    codigoProduto->setText(QString::number(*p));
    descricao->setText(
        dm().dbdados.SelectValue(QStringLiteral("select descricao from produtos where codigo=?"), {*p}).toString());
}

void semTeclasEspeciais(QLineEdit* campo) { campo->installEventFilter(new SemTeclas(campo)); }

} // namespace camposPeriodo
