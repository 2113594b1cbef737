// Helper process of the counter test: takes a counter-like number N times
// (update ... set n=n+1, read it back, commit) and prints each value.
//   qv_counter_worker sqlite <file> <times> [ProximoCupom]
//   qv_counter_worker postgres <host> <port> <user> <password> <database> <times> [ProximoCupom]
// With "ProximoCupom" the numbers are the shop's sale numbers of `sistema`
// taken through the program's own counter instead of the test's row.
#include "core/Counters.h"
#include "core/Database.h"
#include "core/Transaction.h"
#include "core/udm.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    const bool saleNumbers = a.size() > 4 && a.last() == QStringLiteral("ProximoCupom");
    if (saleNumbers)
        a.removeLast();
    DatabaseParams params;
    int times = 0;
    if (a.size() == 4 && a[1] == QStringLiteral("sqlite")) {
        params = DatabaseParams::sqlite(a[2], false);
        times = a[3].toInt();
    } else if (a.size() == 8 && a[1] == QStringLiteral("postgres")) {
        params = DatabaseParams::postgres(a[2], a[3].toInt(), a[4], a[5], a[6]);
        times = a[7].toInt();
    } else {
        std::fprintf(stderr, "usage: qv_counter_worker sqlite <file> <times> | postgres <host> <port> <user> "
                             "<password> <database> <times>\n");
        return 2;
    }
    try {
        if (saleNumbers) {
            Tdm dm;
            dm.OpenShared(params);
            SetDm(&dm);
            for (int i = 0; i < times; ++i)
                std::printf("%d\n", ProximoCupom());
            SetDm(nullptr);
            return 0;
        }
        Database db(QStringLiteral("banco"));
        db.Open(params);
        for (int i = 0; i < times; ++i) {
            Transaction tx(db);
            db.Exec(QStringLiteral("update contador set n=n+1"));
            const qlonglong v = db.SelectValue(QStringLiteral("select n from contador")).toLongLong();
            tx.commit();
            std::printf("%lld\n", v);
        }
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
