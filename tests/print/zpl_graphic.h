#pragma once

#include <QByteArray>
#include <QImage>

namespace tervona::print::testing {

// The first downloaded graphic (~DG) of a ZPL job as a picture, one pixel a
// dot, black where the printer prints; a null picture when the job has none
// or its data is damaged. Reads ZPL's compressed hex: G to Y repeat the next
// digit 1 to 19 times, g to z 20 to 400 times, "," fills the rest of the row
// with 0, "!" with F, ":" repeats the row before.
QImage zplGraphic(const QByteArray& job);

}  // namespace tervona::print::testing
