#include "ui/qt/window_icon_qt.h"

#include <QImage>
#include <QPixmap>

#include "ui/icon_pixels.h"

namespace {

// The pixels are used where they lie: no image file to find, open or decode at start-up.
QPixmap pixmap(const unsigned int* pixels, int size) {
    return QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar*>(pixels), size, size, size * 4, QImage::Format_ARGB32));
}

}  // namespace

QIcon window_icon() {
    QIcon icon;
    icon.addPixmap(pixmap(icon_16, 16));
    icon.addPixmap(pixmap(icon_32, 32));
    icon.addPixmap(pixmap(icon_48, 48));
    icon.addPixmap(pixmap(icon_64, 64));
    return icon;
}
