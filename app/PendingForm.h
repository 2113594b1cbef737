#pragma once
#include <QDialog>
#include <QObject>

// Stand-ins for long-lived forms and modules whose screens come later: they
// hold the class name and caption so the start-up order stays complete.
class PendingForm : public QDialog {
    Q_OBJECT
public:
    PendingForm(const QString& className, const QString& caption);
    QString className() const { return className_; }

private:
    QString className_;
};

class PendingDataModule : public QObject {
    Q_OBJECT
public:
    explicit PendingDataModule(const QString& className);
};
