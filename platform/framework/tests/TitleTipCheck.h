#pragma once
// Whether a list's title tip is on the screen: the tip of a list the test holds, or one left
// behind by a list, page or dialog that has gone.
#include "platform/framework/TitleTip.h"

#include <QApplication>

namespace korvane::testing {

inline bool AnyTitleTipShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<CTitleTip*>(window) != nullptr && window->isVisible())
            return true;
    return false;
}

} // namespace korvane::testing
