#include "DesktopFixture.h"

#include "desktop/capturewindows/CapGraphView.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace {

// Flattens a menu into "text" lines, popups as "[text]" followed by their items indented.
void Flatten(QMenu* menu, QStringList& out, const QString& indent = QString())
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << indent + "-";
        else if (action->menu()) {
            out << indent + "[" + action->text() + "]";
            Flatten(action->menu(), out, indent + "  ");
        } else
            out << indent + action->text();
    }
}

QStringList FileMenuOf(CMainFrame* main)
{
    QStringList out;
    Flatten(main->GetMenus()[0], out);
    return out;
}

const QStringList kCaptureFile = {
    "&New Capture\tCtrl+N", "&Open Existing Capture...\tCtrl+O", "&Close Capture\tCtrl+W", "-",
    "&Save Capture\tCtrl+S", "-", "&Export Capture...", "-", "&Print...\tCtrl+P", "Print Pre&view",
    "P&rint Setup...", "-", "Recent File", "-", "E&xit"};

TEST_F(DesktopTest, MenusOfEveryWindowKind)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(FileMenuOf(Main()), (QStringList{"&New Capture\tCtrl+N", "&Open Existing Capture...\tCtrl+O", "-",
                                               "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
    QStringList titles;
    for (QMenu* menu : Main()->GetMenus())
        titles << menu->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Settings", "&OBD", "&Help"}));

    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    struct Case { CDocTemplate* t; int id; QStringList file; QStringList window; };
    const QStringList fullWindow = {"&Cascade", "&Tile", "Auto A&rrange", "-", "&Arrange Icons"};
    const QStringList shortWindow = {"&Cascade", "&Tile", "&Arrange Icons"};
    QStringList fuelFile = kCaptureFile;
    fuelFile[2] = "&Close/Stop Capture\tCtrl+W";
    fuelFile.removeAll("&Print...\tCtrl+P");
    fuelFile.removeAll("Print Pre&view");
    QStringList timingFile = kCaptureFile;
    timingFile.removeAll("&Print...\tCtrl+P");
    timingFile.removeAll("Print Pre&view");
    const Case cases[] = {
        {app->m_pGraphTemplate, 2, kCaptureFile, fullWindow},
        {app->m_pNotesTemplate, 23, kCaptureFile, fullWindow},
        {app->m_pFuelMapsTemplate, 21, fuelFile, fullWindow},
        {app->m_pTimingMapsTemplate, 22, timingFile, fullWindow},
        {app->m_pDynoTemplate, 26, {"&New Capture\tCtrl+N", "&Open Existing Capture...\tCtrl+O",
             "&Close/Stop Capturing\tCtrl+W", "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...",
             "-", "Recent File", "-", "E&xit"}, shortWindow},
        {app->m_pDragTemplate, 25, {"&New Capture\tCtrl+N", "&Open Existing Capture...\tCtrl+O",
             "&Close/Stop Capturing", "-", "P&rint Setup...", "-", "Recent File", "-", "E&xit"}, shortWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        OpenWindow(c.t, c.id);
        const QList<QMenu*> menus = Main()->GetMenus();
        ASSERT_EQ(menus.size(), 6);
        QStringList titles;
        for (QMenu* menu : menus)
            titles << menu->title();
        EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Settings", "&OBD", "&Window", "&Help"}));
        EXPECT_EQ(FileMenuOf(Main()), c.file);
        QStringList window;
        Flatten(menus[4], window);
        EXPECT_EQ(window, c.window);
        QStringList settings, obd;
        Flatten(menus[2], settings);
        Flatten(menus[3], obd);
        EXPECT_EQ(settings, (QStringList{"Korvane &Win...", "Korvane &Head Unit..."}));
        EXPECT_EQ(obd, (QStringList{"&Information...", "&Stored Trouble Codes...", "&Pending Trouble Codes...",
                                    "-", "Clear &Trouble Codes\tCtrl+T"}));
    }
}

// Every key text shown in a menu is bound in the window's key table or the main one, except the
// keys the fuel-map, timing-map and dyno windows show without a table of their own.
TEST_F(DesktopTest, KeyTextsOfMenusMatchTheKeyTables)
{
    ASSERT_TRUE(Start());
    const CResources& res = CResources::Get();
    for (int resource : {IDR_MAINFRAME, IDR_CAPTURE, IDR_NOTES, IDR_FUELMAPS, IDR_TIMINGMAPS, IDR_DYNO, IDR_DRAG}) {
        std::vector<const SMenuItem*> items;
        std::function<void(const std::vector<SMenuItem>&)> walk = [&](const std::vector<SMenuItem>& list) {
            for (const auto& item : list) {
                if (item.IsPopup())
                    walk(item.popup);
                else if (item.text.find('\t') != std::string::npos)
                    items.push_back(&item);
            }
        };
        walk(*res.GetMenu(resource));
        for (const SMenuItem* item : items) {
            const QString keyText = QString::fromStdString(item->text.substr(item->text.find('\t') + 1));
            const QKeyCombination key = QKeySequence(keyText)[0];
            const unsigned bound = res.FindKey(resource, key) ? res.FindKey(resource, key) : res.FindKey(IDR_MAINFRAME, key);
            const bool shownOnly = (resource == IDR_FUELMAPS || resource == IDR_TIMINGMAPS || resource == IDR_DYNO)
                                   && (keyText == "Ctrl+W" || keyText == "Ctrl+S" || keyText == "Ctrl+P");
            if (shownOnly)
                EXPECT_EQ(bound, 0u) << resource << " " << item->text;
            else
                EXPECT_EQ(bound, item->id) << resource << " " << item->text;
        }
    }
}

TEST_F(DesktopTest, ToolbarWithAndWithoutCapture)
{
    ASSERT_TRUE(Start());
    QToolBar* bar = Main()->GetToolBar();
    ASSERT_NE(bar, nullptr);
    QList<unsigned> ids;
    for (QAction* action : bar->actions())
        ids << (action->isSeparator() ? 0u : action->data().toUInt());
    EXPECT_EQ(ids, (QList<unsigned>{57600, 32793, 57602, 0, 57601, 57603, 0, 175, 0, 176, 0, 179, 177, 178, 180,
                                    0, 32773, 32772, 32775, 32776, 0, 184, 0, 57664}));
    Main()->UpdateCommandUi();
    const auto enabled = [&](unsigned id) { return Main()->FindToolBarAction(id)->isEnabled(); };
    EXPECT_TRUE(enabled(ID_FILE_NEW));
    EXPECT_TRUE(enabled(ID_FILE_OPEN));
    EXPECT_TRUE(enabled(ID_APP_ABOUT));
    for (unsigned id : {ID_FILE_SAVE, ID_FILE_CLOSE, ID_PAUSE, ID_OVERLAY_ADD, ID_ZOOM_X_IN, ID_ANALYZE_DYNO})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_EQ(Main()->FindToolBarAction(ID_FILE_NEW)->toolTip(), "New capture");

    ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    Main()->UpdateCommandUi();
    EXPECT_FALSE(enabled(ID_FILE_NEW));
    EXPECT_FALSE(enabled(ID_FILE_OPEN));
    EXPECT_TRUE(enabled(ID_FILE_CLOSE));
    EXPECT_FALSE(enabled(ID_FILE_SAVE)); // not modified
    app->m_pCaptureTemplate->GetFirstDocument()->SetModifiedFlag();
    Main()->UpdateCommandUi();
    EXPECT_TRUE(enabled(ID_FILE_SAVE));
}

class KeyRoutingTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ASSERT_TRUE(Start());
        Main()->show();
        QApplication::setActiveWindow(Main());
        for (unsigned id : {ID_ZOOM_X_IN, ID_FUNNY_BUSINESS, ID_SCROLL_LEFT})
            app->AddCommand(id, [this, id] { ran.push_back(id); });
        ASSERT_TRUE(app->ExecuteCommand(ID_FILE_NEW));
    }
    void Press(CCapRestorableWnd* frame, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        auto* edit = new QLineEdit("abc", frame); // a widget that would take the keys
        edit->show();
        edit->setFocus();
        QTest::keyClick(edit, key, mods);
        delete edit;
    }
    std::vector<unsigned> ran;
};

TEST_F(KeyRoutingTest, GraphWindowKeysReachTheirCommands)
{
    CCapRestorableWnd* graph = OpenWindow(app->m_pGraphTemplate, 2);
    auto* view = dynamic_cast<CCapGraphView*>(graph->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetTotalPoints(1000);
    view->SetFirstVisible(500);
    const int visible = view->GetVisiblePoints();
    // The capture frame answers the zoom and scroll keys; the main table's key reaches the application.
    Press(graph, Qt::Key_F8);
    EXPECT_LT(view->GetVisiblePoints(), visible);
    const int first = view->GetFirstVisible();
    Press(graph, Qt::Key_Left);
    EXPECT_LT(view->GetFirstVisible(), first);
    Press(graph, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ran, (std::vector<unsigned>{ID_FUNNY_BUSINESS}));
}

TEST_F(KeyRoutingTest, FuelMapWindowHasOnlyTheMainKeys)
{
    CCapRestorableWnd* fuel = OpenWindow(app->m_pFuelMapsTemplate, 21);
    Press(fuel, Qt::Key_F8);
    Press(fuel, Qt::Key_W, Qt::ControlModifier);
    Press(fuel, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ran, std::vector<unsigned>{ID_FUNNY_BUSINESS});
    EXPECT_TRUE(app->IsCaptureOpen()); // Ctrl+W is shown in its menu but bound nowhere here
    Flush();
    EXPECT_EQ(Main()->MDIGetActive(), fuel);
}

TEST_F(KeyRoutingTest, CtrlWClosesTheCaptureFromTheNotesWindow)
{
    CCapRestorableWnd* notes = OpenWindow(app->m_pNotesTemplate, 23);
    Press(notes, Qt::Key_F8); // not in the notes table
    EXPECT_TRUE(ran.empty());
    Press(notes, Qt::Key_W, Qt::ControlModifier);
    Flush();
    EXPECT_FALSE(app->IsCaptureOpen());
}

} // namespace
