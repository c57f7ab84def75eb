#pragma once
// A plain view for tests that need a capture window without the program's own view of it (a
// graph window whose view reports a fixed value range, say): it shows the window's id.
#include "platform/docview/View.h"

#include <QLabel>

class CStandInView : public QLabel, public CView {
    Q_OBJECT
public:
    CStandInView();
    void OnInitialUpdate() override;
};
