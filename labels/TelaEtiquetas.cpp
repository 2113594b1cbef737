#include "labels/TelaEtiquetas.h"

#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ui/EditKeys.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TelaEtiquetas::TelaEtiquetas(const QString& classe, QWidget* parent) : QDialog(parent)
{
    setObjectName(classe);
    setWindowTitle(QString::fromUtf8("Configuração da etiquetadora"));
    lbtitulo = new QLabel(QStringLiteral("Etiquetas de produtos"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    QFont f = lbtitulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lbtitulo->setFont(f);
}

void TelaEtiquetas::somenteLeitura(QLineEdit* campo)
{
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    campo->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
}

int TelaEtiquetas::camposProduto(QGridLayout* grid, int linha)
{
    auto* caixa = new QGroupBox(QStringLiteral("Produto"), this);
    auto* g = new QGridLayout(caixa);
    auto campo = [&](const char* nome, const char* legenda, int l, int c, int span) {
        g->addWidget(new QLabel(QString::fromUtf8(legenda), caixa), l, c, 1, span);
        auto* e = new QLineEdit(caixa);
        e->setObjectName(QString::fromLatin1(nome));
        somenteLeitura(e);
        g->addWidget(e, l + 1, c, 1, span);
        return e;
    };
    edtbarra = campo("edtbarra", "Código de barras", 0, 0, 1);
    edtref = campo("edtref", "Referência", 0, 1, 1);
    edtvenda = campo("edtvenda", "Preço R$", 0, 2, 1);
    edtvenda->setAlignment(Qt::AlignRight);
    edtdescricao = campo("edtdescricao", "Descrição do produto", 2, 0, 3);
    edtmarca = campo("edtmarca", "Marca / Fabricante", 4, 0, 3);
    grid->addWidget(caixa, linha, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("F3 - Qtde."), this), linha + 1, 0);
    edtqtde = new QLineEdit(this);
    edtqtde->setObjectName(QStringLiteral("edtqtde"));
    edtqtde->setMaxLength(20);
    edtqtde->setAlignment(Qt::AlignRight);
    edtqtde->setText(QStringLiteral("1"));
    grid->addWidget(edtqtde, linha + 2, 0);
    return linha + 3;
}

void TelaEtiquetas::MostrarProduto(bool vazio)
{
    DataSet& p = tblprod();
    const bool linha = !vazio && p.Active() && !p.IsEmpty();
    auto texto = [&](const char* coluna) {
        return linha ? p.FieldByName(QString::fromLatin1(coluna)).AsString() : QString();
    };
    edtbarra->setText(texto("barra"));
    edtdescricao->setText(texto("descricao"));
    edtref->setText(texto("ref"));
    edtvenda->setText(linha ? FormataValor(p.FieldByName(QStringLiteral("venda")).AsFloat()).trimmed() : QString());
    edtmarca->setText(texto("marca"));
}

int TelaEtiquetas::Quantidade() const { return edtqtde->text().trimmed().toInt(); }

void TelaEtiquetas::teclasNumericas(QLineEdit* campo, QAbstractButton* enter)
{
    enter_ = enter;
    campo->installEventFilter(this);
}

bool TelaEtiquetas::eventFilter(QObject* watched, QEvent* event)
{
    auto* campo = qobject_cast<QLineEdit*>(watched);
    if (campo && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enter_)
                enter_->click();
            return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Up: EditKeys::moveFocus(campo, false); return true;
        case Qt::Key_Down: EditKeys::moveFocus(campo, true); return true;
        case Qt::Key_F3:
            edtqtde->selectAll();
            edtqtde->setFocus();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: break;
        default:
            // Only digits are typed.
            if (!k->text().isEmpty() && !k->text().front().isDigit())
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<EtiquetaProduto> EtiquetaElegivel(DataSet& produtos, bool un)
{
    const QString barra = produtos.FieldByName(QStringLiteral("barra")).AsString().trimmed();
    if ((barra.size() != 13 && barra.size() != 8) || !CodigoBarrasValido(barra))
        return std::nullopt;
    EtiquetaProduto e;
    e.barra = barra;
    e.descricao = produtos.FieldByName(QStringLiteral("descricao")).AsString();
    e.ref = produtos.FieldByName(QStringLiteral("ref")).AsString();
    if (un)
        e.un = produtos.FieldByName(QStringLiteral("un")).AsString();
    const double venda = TextoParaValor(FormataValor(produtos.FieldByName(QStringLiteral("venda")).AsFloat()));
    e.preco = QString::number(venda, 'f', 2);
    return e;
}
