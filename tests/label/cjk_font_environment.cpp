// Tests draw with the settings' "黑体" like the program does: map it to the
// installed CJK family once the application object exists.
#include <gtest/gtest.h>

#include "label/cjk_fonts.h"

namespace {

class CjkFontEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tervona::label::installCjkFontSubstitutions(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CjkFontEnvironment);

}  // namespace
