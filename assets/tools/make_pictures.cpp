// Draws the program's icon (ico/qr.ico) and the label-roll illustrations
// (ico/c1.jpg to c4.jpg, one to four labels across) into a folder. The
// results are committed; run it again only to change the pictures:
//   tervona-make-pictures assets/ico assets/icons
// The second folder receives the icon for the desktop menu, drawn at each size
// of the icon theme (16.png to 256.png) rather than scaled from qr.ico.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kModules = 21;  // the module count of the smallest QR Code symbol

// True for the dark modules of a QR-like emblem: the three finder patterns
// and a fixed scatter of data modules.
bool isDark(int row, int column) {
    auto inFinder = [](int r, int c) { return r >= 0 && r < 7 && c >= 0 && c < 7; };
    for (auto [top, left] : {std::pair{0, 0}, std::pair{0, 14}, std::pair{14, 0}}) {
        const int r = row - top;
        const int c = column - left;
        if (inFinder(r, c)) {
            const int ring = std::min(std::min(r, c), std::min(6 - r, 6 - c));
            return ring != 1;
        }
        if (r >= -1 && r <= 7 && c >= -1 && c <= 7) return false;  // the separator
    }
    const unsigned mix = static_cast<unsigned>(row * 7919 + column * 104729 + row * column * 31);
    return ((mix ^ (mix >> 5)) % 5) < 2;
}

void drawEmblem(QPainter& painter, const QRectF& box, const QColor& dark) {
    const qreal module = std::min(box.width(), box.height()) / kModules;
    for (int row = 0; row < kModules; ++row) {
        for (int column = 0; column < kModules; ++column) {
            if (isDark(row, column))
                painter.fillRect(QRectF(box.left() + column * module, box.top() + row * module,
                                        module, module),
                                 dark);
        }
    }
}

QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(QPen(QColor(30, 90, 170), size / 16.0));
    painter.drawRoundedRect(QRectF(size / 32.0, size / 32.0, size * 15 / 16.0, size * 15 / 16.0),
                            size / 8.0, size / 8.0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const qreal margin = size * 5 / 32.0;
    drawEmblem(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin),
               QColor(20, 40, 80));
    return image;
}

// A roll of labels feeding downwards, `across` labels side by side.
QImage illustration(int across) {
    QImage image(314, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(32, 40, 250, 220);
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    painter.setBrush(QColor(238, 242, 246));
    painter.drawRect(strip);
    QLinearGradient roll(0, 12, 0, 44);
    roll.setColorAt(0, QColor(190, 196, 204));
    roll.setColorAt(1, QColor(140, 148, 158));
    painter.setBrush(roll);
    painter.drawRoundedRect(QRectF(24, 12, 266, 32), 14, 14);

    const qreal gap = 8;
    const qreal width = (strip.width() - gap * (across + 1)) / across;
    const qreal height = std::min<qreal>(width * 0.8, 58);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < across; ++column) {
            const QRectF label(strip.left() + gap + column * (width + gap),
                               strip.top() + 14 + row * (height + 14), width, height);
            painter.setPen(QPen(QColor(90, 90, 90), 1));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(label, 4, 4);
            const qreal side = std::min(label.width(), label.height()) - 12;
            drawEmblem(painter, QRectF(label.center().x() - side / 2, label.center().y() - side / 2,
                                       side, side),
                       Qt::black);
        }
    }
    QPainterPath arrow;  // the feed direction
    arrow.moveTo(157, 268);
    arrow.lineTo(147, 258);
    arrow.lineTo(167, 258);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(30, 90, 170));
    painter.setPen(QColor(40, 40, 40));
    painter.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 11));
    painter.drawText(QRectF(0, 272, 314, 26), Qt::AlignCenter,
                     QStringLiteral("每行 %1 个标签").arg(across));
    return image;
}

bool save(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    if (quality > 0) writer.setQuality(quality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> [<icon theme folder>]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = save(icon(64), folder.filePath(QStringLiteral("qr.ico")), "ico", 0);
    for (int across = 1; across <= 4; ++across)
        ok = save(illustration(across), folder.filePath(QStringLiteral("c%1.jpg").arg(across)), "jpg", 90) && ok;
    if (argc == 3) {
        const QDir theme(QString::fromLocal8Bit(argv[2]));
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            ok = save(icon(size), theme.filePath(QStringLiteral("%1.png").arg(size)), "png", 0) && ok;
    }
    return ok ? 0 : 1;
}
