/*
 * Builds the palette group: three rows, each a small swatch in the row's colour beside a slider
 * from 0 to 255. Every slider's valueChanged goes to the one colourChanged signal, which carries
 * no value and does not say which slider moved.
 */
#include "app/panels/palette_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QSlider>

namespace tervona::app {

PalettePanel::PalettePanel(QWidget* parent) : QGroupBox("调色板", parent) {
    setObjectName("grb_palette");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    tb_red = addSlider("tb_red", QColor(255, 0, 0), 0);
    tb_green = addSlider("tb_green", QColor(0, 255, 0), 1);
    tb_blue = addSlider("tb_blue", QColor(0, 0, 255), 2);
}

QSlider* PalettePanel::addSlider(const char* name, const QColor& marker, int row) {
    // Relies on the constructor having installed the grid as this box's layout before any
    // addSlider call; the static_cast does not check it.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* swatch = new QFrame(this);
    swatch->setFixedSize(14, 14);
    swatch->setAutoFillBackground(true);
    QPalette colours = swatch->palette();
    // The swatch paints this Window colour because autoFillBackground is on.
    colours.setColor(QPalette::Window, marker);
    swatch->setPalette(colours);
    grid->addWidget(swatch, row, 0);

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(name);
    slider->setRange(0, 255);
    // Set before the connect below, so this starting 0 emits no colourChanged.
    slider->setValue(0);
    grid->addWidget(slider, row, 1);
    connect(slider, &QSlider::valueChanged, this, &PalettePanel::colourChanged);
    return slider;
}

}  // namespace tervona::app
