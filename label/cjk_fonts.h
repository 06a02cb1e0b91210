#pragma once

namespace tervona::label {

// Linux has no "黑体": map it (and the other usual Chinese family names) to an
// installed CJK sans family. Call once after the application object exists.
void installCjkFontSubstitutions();

}  // namespace tervona::label
