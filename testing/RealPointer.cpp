#include "testing/RealPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace korvane::testing {

namespace {
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

CRealPointer::CRealPointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    m_pDisplay = display;
}

CRealPointer::~CRealPointer()
{
    if (m_pDisplay) {
        XTestFakeButtonEvent(AsDisplay(m_pDisplay), 1, False, CurrentTime);  // never leave it held
        XCloseDisplay(AsDisplay(m_pDisplay));
    }
}

void CRealPointer::MoveTo(QPoint global)
{
    if (!m_pDisplay)
        return;
    XTestFakeMotionEvent(AsDisplay(m_pDisplay), -1, global.x(), global.y(), CurrentTime);
    Flush();
}

void CRealPointer::PressLeft()
{
    if (!m_pDisplay)
        return;
    XTestFakeButtonEvent(AsDisplay(m_pDisplay), 1, True, CurrentTime);
    Flush();
}

void CRealPointer::ReleaseLeft()
{
    if (!m_pDisplay)
        return;
    XTestFakeButtonEvent(AsDisplay(m_pDisplay), 1, False, CurrentTime);
    Flush();
}

bool CRealPointer::IsGrabbed()
{
    if (!m_pDisplay)
        return false;
    Display* display = AsDisplay(m_pDisplay);
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    Flush();
    return result == AlreadyGrabbed || result == GrabFrozen;
}

void CRealPointer::Flush()
{
    XSync(AsDisplay(m_pDisplay), False);
}

} // namespace korvane::testing
