#pragma once

#include <QComboBox>

namespace tervona::app {

// The list "codepage" of the legacy code page that stands in for the system's
// non-Unicode code page: the zint symbologies carry their content in it and text
// files without a byte order mark are read in it. Offers only code pages the
// converter knows; the settings load selects the stored one when offered and
// otherwise keeps the current choice (GBK at start).
class CodePageBox : public QComboBox {
    Q_OBJECT

public:
    explicit CodePageBox(QWidget* parent = nullptr);

    // "代码页" for the label beside the list.
    static QString caption();
};

}  // namespace tervona::app
