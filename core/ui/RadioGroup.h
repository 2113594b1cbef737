#pragma once
// A titled group of exclusive choices with an item index, as the settings
// tabs and the product screens use them ("Efeito da NF", "Ordenação"): -1
// when nothing is chosen.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr, int columns = 1);

    int itemIndex() const;
    // -1 (or an index out of range) leaves no choice made.
    void setItemIndex(int index);
    int count() const;

signals:
    // Another item became the chosen one (by a click or by setItemIndex).
    void itemIndexChanged(int index);

private:
    QButtonGroup* group_;
};
