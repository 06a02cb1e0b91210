#include "label/cjk_fonts.h"

#include <QFont>
#include <QStringList>

namespace tervona::label {

void installCjkFontSubstitutions() {
    // The settings name Windows' Chinese families; WenQuanYi Micro Hei is the
    // sans family the program's packages install, Noto Sans CJK a common other.
    const QStringList families{QStringLiteral("WenQuanYi Micro Hei"),
                               QStringLiteral("Noto Sans CJK SC")};
    for (const char16_t* name : {u"黑体", u"SimHei", u"宋体", u"SimSun", u"微软雅黑",
                                 u"Microsoft YaHei"})
        QFont::insertSubstitutions(QString::fromUtf16(name), families);
}

}  // namespace tervona::label
