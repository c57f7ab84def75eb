#pragma once
// How wide an MDI child frame must be for its title bar to show its whole caption beside the
// window icon and the buttons, in the font and the style the title bar is drawn with. A view
// that sizes its frame to its contents asks this too, so that a small view's frame still shows
// which window it is:
//
//   QSize hint = contents;
//   hint.setWidth(std::max(hint.width(), ViewWidthForTitle(*frame)));
#include <QFont>

class QMdiSubWindow;

// The font the frames' captions are drawn in.
QFont TitleBarFont();
// The width of the caption's room in the title bar of the frame at the given width.
int TitleBarLabelWidth(const QMdiSubWindow& frame, int frameWidth);
// The narrowest frame that shows its caption whole, and the width of the view inside it.
int FrameWidthForTitle(const QMdiSubWindow& frame);
int ViewWidthForTitle(const QMdiSubWindow& frame);
