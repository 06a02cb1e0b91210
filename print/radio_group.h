#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tervona::print {

// A captioned group of exclusive choices laid out in columns, addressed by the
// position of the chosen item (-1 for none). Setting the position from the
// program emits itemIndexChanged just as the operator's pick does, so the
// group's reaction runs for stored values too. The settings store reads and
// writes any radio group through its "itemIndex" property.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged USER true)

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int count() const;
    QRadioButton* button(int index) const;

    int itemIndex() const;
    // Below -1 counts as -1 (no item); at or beyond the count, the last item.
    void setItemIndex(int index);

signals:
    // Once per change of the selection, whoever made it.
    void itemIndexChanged(int index);

private:
    QButtonGroup* group_;
};

}  // namespace tervona::print
