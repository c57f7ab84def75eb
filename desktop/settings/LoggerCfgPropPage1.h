#pragma once
// "Views" page of the application settings: the remember flags, the windows that a capture
// opens by default (window ids 2 to 23) and the initial plot time. The default-view boxes are
// disabled while "Remember which views were active" is ticked, because the remembered windows
// then decide what opens; their ticks are stored either way.
#include "platform/framework/PropertySheet.h"

#include <array>

class CLoggerCfg;
class QCheckBox;
class QLineEdit;

class CLoggerCfgPropPage1 : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kFirstView = 2;   // window ids of the default-view boxes
    static constexpr int kLastView = 23;

    explicit CLoggerCfgPropPage1(CLoggerCfg& cfg, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void EnableDefaultViews(bool remembering);

    // The box of window id (2 to 23).
    QCheckBox* ViewBox(int windowId) const { return m_aViewBoxes.at(static_cast<std::size_t>(windowId - kFirstView)); }

    QCheckBox* m_pRememberWindowSettings;
    QCheckBox* m_pRememberActiveViews;
    QLineEdit* m_pPlotTime;

private:
    CLoggerCfg& m_cfg;
    std::array<QCheckBox*, kLastView - kFirstView + 1> m_aViewBoxes{};
};
