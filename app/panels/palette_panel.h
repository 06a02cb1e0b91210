#pragma once

#include <QGroupBox>

class QSlider;

namespace tervona::app {

// The three sliders of the colour of the dark modules and the texts.
class PalettePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit PalettePanel(QWidget* parent = nullptr);

    QSlider* tb_red;
    QSlider* tb_green;
    QSlider* tb_blue;

signals:
    // Any slider moved, by the operator or by the program.
    void colourChanged();

private:
    QSlider* addSlider(const char* name, const QColor& marker, int row);
};

}  // namespace tervona::app
