#pragma once
#include <QMainWindow>

// The sales screen, the program's main window. It is created before the data
// module, so creating it must not touch the database; the work that needs
// the database runs when it is first activated.
class Tfrmprinc : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrmprinc(QWidget* parent = nullptr);

    // The layout is designed for this screen size.
    static constexpr int kDesignWidth = 1366;
    static constexpr int kDesignHeight = 768;
};

// The shared instance (set by main() or a test fixture; null before).
Tfrmprinc* frmprinc();
void setFrmprinc(Tfrmprinc* form);
