#pragma once
// The X server's own pointer, moved and pressed through its XTest extension, for the tests of
// suites ending in "X11": the server then makes the crossing events, the implicit grab of a
// pressed button and the release a user's hand would, which synthesised Qt events do not.
// After each call, let Qt read the events (QTest::qWait) before looking at the widgets.
#include <QPoint>

namespace korvane::testing {

class CRealPointer {
public:
    CRealPointer();
    ~CRealPointer();
    CRealPointer(const CRealPointer&) = delete;
    CRealPointer& operator=(const CRealPointer&) = delete;

    // False when the display cannot be opened or has no XTest extension.
    bool IsAvailable() const { return m_pDisplay != nullptr; }
    void MoveTo(QPoint global);
    void PressLeft();
    void ReleaseLeft();
    // True while a client holds the pointer grabbed (a window that took it, a button held on
    // one), so that clicks go to that client wherever they land: the server then refuses this
    // connection's own grab.
    bool IsGrabbed();

private:
    void Flush();

    void* m_pDisplay = nullptr;  // the Xlib connection, a connection of the test's own
};

} // namespace korvane::testing
