#pragma once

#include <QString>

namespace tervona::app {

// The windows give file filters as "Name|*.a;*.b|Other|*.c" pairs; Qt's file
// dialogs want "Name (*.a *.b);;Other (*.c)".
QString qtFileFilter(const QString& pipeFilter);

}  // namespace tervona::app
