#include "desktop/app/ProgramIcon.h"

#include <QPainter>

QImage DrawProgramIcon(int nSize)
{
    // Laid out on a 32-pixel grid and scaled, so every size shows the same gauge.
    QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = nSize / 32.0;
    painter.scale(scale, scale);
    painter.setPen(QPen(QColor(20, 20, 20), 2));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(2, 2, 28, 28);
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.drawLine(16, 16, 25, 9);
    return image;
}
