// The program's entry: the application object, the title and the message loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

    QMainWindow frmprinc;
    frmprinc.setObjectName(QStringLiteral("frmprinc"));
    frmprinc.setWindowTitle(QStringLiteral("Quorvel"));
    frmprinc.resize(1366, 768);
    frmprinc.show();
    return app.exec();
}
