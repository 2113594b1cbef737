#pragma once
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

// A month calendar on which a range of days is chosen: a click picks one
// day, a click with Shift held extends the range from the first day. A range
// holds at most 20000 days.
class RangeCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit RangeCalendar(QWidget* parent = nullptr);

    QDate selectionStart() const { return start_; }
    QDate selectionEnd() const { return end_; }
    void setSelection(const QDate& first, const QDate& last);

    static constexpr int kMaxRangeDays = 20000;

signals:
    void rangeClicked();

private:
    void dayClicked(const QDate& day);
    void paintRange(const QDate& first, const QDate& last, bool on);
    QDate start_;
    QDate end_;
};

// Picks a period: on OK the calendar's range (not a typed date) is the
// answer; cancelling leaves `definido` false and both edits empty.
class Tfrmselecaodatas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmselecaodatas(QWidget* parent = nullptr);

    RangeCalendar* calendario;
    QLineEdit* edtdti;
    QLineEdit* edtdtf;
    QPushButton* btok;
    QPushButton* btcancela;
    bool definido = false;

    void FormActivate();
    void calendarioClick();
    void edtdtiExit();
    void edtdtfExit();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
