#include "core/ui/ubuscapasta.h"

#include "core/ui/ModalDialogs.h"

#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

Tfrmbuscapasta::Tfrmbuscapasta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscapasta"));
    setWindowTitle(QStringLiteral("Seleção de pasta"));
    resize(520, 520);

    auto* titulo = new QLabel(QStringLiteral("SELEÇÂO DE PASTA"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPixelSize(18);
    titulo->setFont(f);
    titulo->setGeometry(15, 10, 490, 28);

    selecao = new QTreeView(this);
    selecao->setObjectName(QStringLiteral("selecao"));
    selecao->setGeometry(15, 45, 490, 400);
    selecao->setHeaderHidden(true);

    btok = new QPushButton(QStringLiteral("&OK"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btok->setGeometry(205, 460, 145, 42);
    btcancela = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    btcancela->setGeometry(360, 460, 145, 42);
    for (QPushButton* b : {btok, btcancela})
        b->setAutoDefault(false);
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscapasta::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmbuscapasta::btcancelaClick);
}

void Tfrmbuscapasta::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmbuscapasta::FormActivate()
{
    // The file system is read only when the picker is first opened.
    if (!model_) {
        model_ = new QFileSystemModel(this);
        model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        model_->setRootPath(QDir::rootPath());
        selecao->setModel(model_);
        for (int c = 1; c < model_->columnCount(); ++c)
            selecao->hideColumn(c);
    }
    if (!pasta_selecionada.isEmpty()) {
        const QModelIndex index = model_->index(pasta_selecionada);
        if (index.isValid()) {
            selecao->setCurrentIndex(index);
            selecao->scrollTo(index);
        }
    }
    selecao->setFocus();
}

void Tfrmbuscapasta::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        btcancelaClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrmbuscapasta::btokClick()
{
    const QModelIndex index = selecao->currentIndex();
    pasta_selecionada = (model_ && index.isValid()) ? model_->filePath(index) : QString();
    accept();
}

void Tfrmbuscapasta::btcancelaClick()
{
    pasta_selecionada.clear();
    reject();
}
