#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tervona::print {

// A captioned group of exclusive choices in columns, addressed by the position
// of the chosen item (-1 for none). The settings store reads and writes it
// through the int property "itemIndex"; a position set by the program reports
// its change like the operator's pick, so the group's reaction runs for it too.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged USER true)

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int count() const;
    QRadioButton* button(int index) const;

    int itemIndex() const;
    // Positions below -1 mean none; positions at or past the end mean the last item.
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* buttons_;
};

}  // namespace tervona::print
