#pragma once

#include <QWidget>

class QLabel;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

class BatchPanel;
class CommandRowPanel;
class ContentPanel;
class LogoRowPanel;
class NoteFontPanel;
class PalettePanel;
class SizeRowPanel;

// The main window's client area: every control of the window, placed in
// rows around the preview area, which follows the client area's size.
class MainForm : public QWidget {
    Q_OBJECT
public:
    explicit MainForm(label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

    // The smallest client area that shows every control; the window scrolls
    // below it.
    static QSize designSize();

    CommandRowPanel* commands;
    LogoRowPanel* logoRow;
    SizeRowPanel* sizeRow;
    ContentPanel* content;
    NoteFontPanel* noteFont;
    PalettePanel* palette;
    BatchPanel* batch;
    QLabel* Image_bar;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRows();
    // The preview area starts under the caption of the symbol width, 30 pixels
    // below its top, takes the client width up to 20 pixels from the right
    // edge and reaches down to the batch group.
    void FormResize();
};

}  // namespace tervona::app
