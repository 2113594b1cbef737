/*
 * Lets the operator pick a folder from a tree of the file system. pasta_selecionada carries data
 * both ways: FormActivate() reads it to place the selection, and the OK and cancel handlers
 * overwrite it. The caller must therefore set it before each show and read it before the next one.
 */
#include "core/ui/ubuscapasta.h"

#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"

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

    QLabel* titulo = ui::label(this, QStringLiteral("SELEÇÂO DE PASTA"));
    titulo->setFont(ui::pixelFont(18, true));
    titulo->setGeometry(15, 10, 490, 28);

    selecao = new QTreeView(this);
    selecao->setObjectName(QStringLiteral("selecao"));
    selecao->setGeometry(15, 45, 490, 400);
    selecao->setHeaderHidden(true);

    btok = ui::button(this, "btok", QStringLiteral("&OK"), ui::Focus::Taken);
    btok->setGeometry(205, 460, 145, 42);
    btcancela = ui::keyButton(this, "btcancela", QStringLiteral("ESC"), QStringLiteral("Cancelar"), ui::Focus::Taken);
    btcancela->setGeometry(360, 460, 145, 42);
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
        // Only folders and drives are listed, so a file can never be the choice.
        model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        model_->setRootPath(QDir::rootPath());
        selecao->setModel(model_);
        // Column 0 holds the folder name; the others, such as size and date, are hidden.
        for (int c = 1; c < model_->columnCount(); ++c)
            selecao->hideColumn(c);
    }
    if (!pasta_selecionada.isEmpty()) {
        // A path the model cannot find gives an invalid index, and the tree then keeps its current
        // row.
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
    // QDialog would also reject on Escape, but without clearing pasta_selecionada.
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
    // OK with no current row accepts with an empty string, so the dialog result alone does not
    // prove a folder was chosen.
    pasta_selecionada = (model_ && index.isValid()) ? model_->filePath(index) : QString();
    accept();
}

void Tfrmbuscapasta::btcancelaClick()
{
    pasta_selecionada.clear();
    reject();
}
