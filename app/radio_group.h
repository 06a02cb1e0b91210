#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

namespace tervona::app {

// A captioned group of exclusive choices laid out in columns, addressed by
// the index of the chosen item (-1 for none). Setting the index from the
// program emits itemIndexChanged just as the operator's pick does, so the
// group's reaction runs for stored values too. The settings store reads and
// writes it through the "itemIndex" property.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged USER true)

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int itemIndex() const;
    int count() const;
    // Below -1 counts as -1 (no item); at or beyond the count, the last item.
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    void buttonToggled(int index, bool checked);

    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
};

}  // namespace tervona::app
