/*
 * The code page list named "codepage" offers eight legacy encodings and starts with GBK selected.
 * A static function supplies the caption for the label beside it.
 */
#include "app/code_page_box.h"

namespace tervona::app {

CodePageBox::CodePageBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("codepage"));
    setToolTip(QStringLiteral("条码内容和无字节顺序标记的文本文件所用的编码"));
    addItems({QStringLiteral("GBK"), QStringLiteral("GB18030"), QStringLiteral("BIG5"),
              QStringLiteral("BIG5-HKSCS"), QStringLiteral("SHIFT_JIS"), QStringLiteral("EUC-KR"),
              QStringLiteral("CP1252"), QStringLiteral("ISO-8859-1")});
    // Position 0 is GBK, the choice a settings load keeps when the stored page is not offered.
    setCurrentIndex(0);
}

QString CodePageBox::caption() { return QStringLiteral("代码页"); }

}  // namespace tervona::app
