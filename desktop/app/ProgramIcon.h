#pragma once
// The program icon, a small gauge, drawn at any size: the window icon and the PNG files that the
// distribution carries for the desktop's icon theme come from this one drawing.
#include <QImage>

QImage DrawProgramIcon(int nSize);
