// The main toolbar and its button images (16 by 15 pixels), drawn here as small glyphs.
#include "desktop/app/AppCommandIds.h"
#include "desktop/app/KorvaneResources.h"
#include "desktop/app/ProgramIcon.h"
#include "platform/docview/CommandIds.h"
#include "platform/framework/Resources.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Buttons from left to right, with 0 between groups. Each nonzero id also has an entry in kGlyphs,
// so a button added here needs a glyph there to get an image from this code.
const CToolbarButtons kButtons = {
    ID_FILE_NEW, ID_PAUSE, ID_FILE_CLOSE, 0,
    ID_FILE_OPEN, ID_FILE_SAVE, 0,
    ID_SETTINGS_HEAD_UNIT, 0,
    ID_OVERLAY_ADD, 0,
    ID_OVERLAY_SHIFT_LEFT_PAGE, ID_OVERLAY_SHIFT_LEFT, ID_OVERLAY_SHIFT_RIGHT, ID_OVERLAY_SHIFT_RIGHT_PAGE, 0,
    ID_ZOOM_X_OUT, ID_ZOOM_X_IN, ID_ZOOM_Y_IN, ID_ZOOM_Y_OUT, 0,
    ID_ANALYZE_DYNO, 0,
    ID_APP_ABOUT,
};

struct SGlyph {
    unsigned id;
    // UTF-8, because DrawGlyph decodes it with fromUtf8; one or two characters fit the small
    // image.
    const char* text;
    QColor colour;
};

const SGlyph kGlyphs[] = {
    {ID_FILE_NEW, "\xe2\x97\x8f", QColor(200, 0, 0)},      // record
    {ID_PAUSE, "\xe2\x80\x96", QColor(0, 0, 0)},
    {ID_FILE_CLOSE, "\xe2\x96\xa0", QColor(0, 0, 0)},     // stop
    {ID_FILE_OPEN, "O", QColor(160, 120, 0)},
    {ID_FILE_SAVE, "S", QColor(0, 0, 160)},
    {ID_SETTINGS_HEAD_UNIT, "H", QColor(0, 110, 0)},
    {ID_OVERLAY_ADD, "+", QColor(0, 0, 160)},
    {ID_OVERLAY_SHIFT_LEFT_PAGE, "\xc2\xab", QColor(0, 0, 0)},
    {ID_OVERLAY_SHIFT_LEFT, "\xe2\x80\xb9", QColor(0, 0, 0)},
    {ID_OVERLAY_SHIFT_RIGHT, "\xe2\x80\xba", QColor(0, 0, 0)},
    {ID_OVERLAY_SHIFT_RIGHT_PAGE, "\xc2\xbb", QColor(0, 0, 0)},
    {ID_ZOOM_X_OUT, "x-", QColor(0, 0, 0)},
    {ID_ZOOM_X_IN, "x+", QColor(0, 0, 0)},
    {ID_ZOOM_Y_IN, "y+", QColor(0, 0, 0)},
    {ID_ZOOM_Y_OUT, "y-", QColor(0, 0, 0)},
    {ID_ANALYZE_DYNO, "D", QColor(160, 0, 160)},
    {ID_APP_ABOUT, "?", QColor(0, 0, 160)},
};

QIcon DrawGlyph(const SGlyph& glyph)
{
    // A QPixmap needs the GUI application object, so registration must come after QApplication is
    // constructed.
    QPixmap pixmap(16, 15);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    // Set in pixels, not points, so the text keeps to the 15-pixel height whatever the screen's
    // resolution.
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(glyph.colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(glyph.text));
    return QIcon(pixmap);
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn separately, so QIcon can pick a close match instead of stretching one
    // image.
    for (const int nSize : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(nSize)));
    return icon;
}

} // namespace

void RegisterToolbarResources()
{
    CResources& res = CResources::Get();
    res.SetToolbar(IDR_MAINFRAME, kButtons);
    res.SetIcon(IDR_MAINFRAME, ProgramIcon());
    // Images are stored under the command id, the toolbar and program icon under IDR_MAINFRAME.
    for (const SGlyph& glyph : kGlyphs)
        res.SetIcon(glyph.id, DrawGlyph(glyph));
}
