#pragma once

#include <QLabel>

namespace tervona::app {

// A caption that acts on a click of the left mouse button.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tervona::app
