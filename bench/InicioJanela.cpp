// A bare Qt widgets window of the sales window's size with a few widgets,
// ready once shown and its queued events run (bench/ProntoParaOBench.h),
// then ended: what a program that only opens a window costs to start.
#include "bench/ProntoParaOBench.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Quorvel"));
    auto* centro = new QWidget(&janela);
    auto* colunas = new QVBoxLayout(centro);
    colunas->addWidget(new QLabel(QStringLiteral("CAIXA LIVRE"), centro));
    colunas->addWidget(new QLineEdit(centro));
    janela.setCentralWidget(centro);
    janela.resize(1366, 768);
    janela.show();
    QTimer::singleShot(0, &app, [&] {
        qvbench::AvisaPronto(argc, argv);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
