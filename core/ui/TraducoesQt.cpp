#include "core/ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool InstalarTraducoesQt()
{
    static QPointer<QTranslator> traducao; // goes with the application
    if (traducao)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_pt_BR" gathers the catalogues of each Qt module (qtbase_pt_BR...).
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}
