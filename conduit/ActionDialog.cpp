// The HotSync-action dialogs. The choice is shown as four radio buttons, each beside a small
// picture of what it does; OK writes the checked choice and its permanence into the record the
// HotSync host owns.
#include "conduit/ActionDialog.h"

#include "conduit/ConduitStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {
constexpr int kButtons[] = {ActionButton::kSynchronize, ActionButton::kDesktopOverwrites,
                            ActionButton::kHandheldOverwrites, ActionButton::kNothing};
const char* const kButtonTexts[] = {"&Synchronize the files", "&Desktop overwrites handheld",
                                    "&Handheld overwrites Desktop", "Do &nothing"};

QString Text(int id, const QString& fallback = {})
{
    const char* text = LoadConduitString(id);
    return text ? QString::fromLatin1(text) : fallback;
}

// A 48 x 24 picture: a desktop screen on the left, a handheld on the right, and between them
// what the action does (arrows one or both ways, or a cross for nothing).
QPixmap ActionPicture(int index, const QPalette& palette)
{
    QPixmap pixmap(48, 24);
    pixmap.fill(palette.color(QPalette::Button));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(1, 3, 13, 10); // screen
    p.drawRect(5, 14, 5, 2);  // stand
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(38, 2, 8, 19); // handheld
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(40, 4, 4, 7);
    QPainterPath arrowRight, arrowLeft;
    arrowRight.moveTo(31, 8);
    arrowRight.lineTo(26, 4);
    arrowRight.lineTo(26, 12);
    arrowRight.closeSubpath();
    arrowLeft.moveTo(18, 15);
    arrowLeft.lineTo(23, 11);
    arrowLeft.lineTo(23, 19);
    arrowLeft.closeSubpath();
    p.setBrush(QColor(0, 0, 160));
    switch (kButtons[index]) {
    case ActionButton::kSynchronize:
        p.drawLine(17, 8, 27, 8);
        p.drawPath(arrowRight);
        p.drawLine(22, 15, 33, 15);
        p.drawPath(arrowLeft);
        break;
    case ActionButton::kDesktopOverwrites:
        p.drawLine(17, 8, 27, 8);
        p.drawPath(arrowRight);
        break;
    case ActionButton::kHandheldOverwrites:
        p.drawLine(22, 15, 33, 15);
        p.drawPath(arrowLeft);
        break;
    default:
        p.setPen(QPen(QColor(160, 0, 0), 2));
        p.drawLine(20, 6, 30, 18);
        p.drawLine(30, 6, 20, 18);
        break;
    }
    return pixmap;
}

class CActionDialog : public QDialog {
public:
    CActionDialog(int dialogId, ConduitConfigRecord& record, QWidget* parent)
        : QDialog(parent), m_record(record)
    {
        setWindowTitle(Text(ConduitString::kName, QStringLiteral("Change HotSync Action")));
        auto* layout = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        layout->addLayout(left);

        if (dialogId == ActionDialogId::kCfgConduit) {
            auto* current = new QGroupBox(QStringLiteral("<User's Current Settings Place Holder>"), this);
            current->setObjectName(QStringLiteral("group1006"));
            auto* grid = new QGridLayout(current);
            grid->addWidget(new QLabel(QStringLiteral("Default HotSync Action:"), current), 0, 0);
            grid->addWidget(new QLabel(QStringLiteral("Next HotSync Action:"), current), 1, 0);
            m_pDefault = new QLabel(QStringLiteral("Static"), current);
            m_pDefault->setObjectName(QStringLiteral("static1004"));
            m_pNext = new QLabel(QStringLiteral("Static"), current);
            m_pNext->setObjectName(QStringLiteral("static1005"));
            grid->addWidget(m_pDefault, 0, 1);
            grid->addWidget(m_pNext, 1, 1);
            left->addWidget(current);
            if (record.creator != 0) {
                char userName[65] = {};
                std::memcpy(userName, record.userName, 64);
                current->setTitle(Text(ConduitString::kCurrentSettings).replace(QStringLiteral("%s"), QString::fromLatin1(userName)));
                m_pDefault->setText(Text(ActionTextId(record.permanentAction), m_pDefault->text()));
                m_pNext->setText(Text(ActionTextId(record.nextAction), m_pNext->text()));
            }
        }

        m_pGroup = new QGroupBox(Text(ConduitString::kActionGroup, QStringLiteral("<PlaceHolder>")), this);
        m_pGroup->setObjectName(QStringLiteral("group403"));
        auto* choices = new QGridLayout(m_pGroup);
        for (int i = 0; i < 4; ++i) {
            m_apPictures[i] = new QLabel(m_pGroup);
            m_apPictures[i]->setObjectName(QStringLiteral("bitmap%1").arg(1000 + i));
            m_apRadios[i] = new QRadioButton(QString::fromLatin1(kButtonTexts[i]), m_pGroup);
            m_apRadios[i]->setObjectName(QStringLiteral("radio%1").arg(kButtons[i]));
            m_apRadios[i]->setEnabled(dialogId != ActionDialogId::kCfgConduit ||
                                      kButtons[i] == ActionButton::kHandheldOverwrites);
            choices->addWidget(m_apPictures[i], i, 0);
            choices->addWidget(m_apRadios[i], i, 1);
        }
        left->addWidget(m_pGroup);
        LoadPictures();
        const int shown = ButtonForAction(record.nextAction);
        for (int i = 0; i < 4; ++i)
            m_apRadios[i]->setChecked(kButtons[i] == shown);

        auto* right = new QVBoxLayout;
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("button1"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("button2"));
        auto* help = new QPushButton(QStringLiteral("Help"), this);
        help->setObjectName(QStringLiteral("button9"));
        m_pSetDefault = new QCheckBox(QStringLiteral("Set &as default"), this);
        m_pSetDefault->setObjectName(QStringLiteral("check411"));
        right->addWidget(ok);
        right->addWidget(cancel);
        right->addWidget(help);
        right->addSpacing(12);
        right->addWidget(m_pSetDefault);
        right->addStretch();
        layout->addLayout(right);
        connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(1); });
        connect(help, &QPushButton::clicked, this, [] { OpenHelp(); });
    }

    // Escape and the window's close button end the dialog as Cancel does; QDialog's own reject
    // would end it with 0, which is OK's result here.
    void reject() override { done(1); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            LoadPictures();
        QDialog::changeEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) {
            OpenHelp();
            return true;
        }
        return QDialog::event(event);
    }

private:
    void LoadPictures()
    {
        for (int i = 0; i < 4; ++i)
            if (m_apPictures[i])
                m_apPictures[i]->setPixmap(ActionPicture(i, palette()));
    }
    void OnOk()
    {
        int checked = ActionButton::kNothing;
        for (int i = 0; i < 4; ++i)
            if (m_apRadios[i]->isChecked()) {
                checked = kButtons[i];
                break;
            }
        m_record.chosenAction = ActionForButton(checked);
        m_record.permanence = m_pSetDefault->isChecked() ? ActionPermanence::kDefault : ActionPermanence::kThisSyncOnly;
        done(0);
    }
    static void OpenHelp()
    {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&HelpFileFor), &info) || !info.dli_fname)
            return;
        const std::string help = HelpFileFor(info.dli_fname);
        if (!help.empty() && QFileInfo::exists(QString::fromLocal8Bit(help.c_str())))
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(help.c_str())));
    }

    ConduitConfigRecord& m_record;
    QGroupBox* m_pGroup = nullptr;
    QLabel* m_pDefault = nullptr;
    QLabel* m_pNext = nullptr;
    QLabel* m_apPictures[4] = {};
    QRadioButton* m_apRadios[4] = {};
    QCheckBox* m_pSetDefault = nullptr;
};

// Qt ends the whole process when its X11 platform cannot reach the display, and the conduit
// runs inside the host: so the display is tried first, through the X client library that the
// platform loads anyway.
bool XDisplayReachable(const char* display)
{
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return false;
    using ConnectFn = void* (*)(const char*, int*);
    using HasErrorFn = int (*)(void*);
    using DisconnectFn = void (*)(void*);
    const auto connect = reinterpret_cast<ConnectFn>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasErrorFn>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<DisconnectFn>(dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(display, nullptr);
        reachable = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    dlclose(xcb);
    return reachable;
}

bool DisplayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true; // offscreen, or a platform named on purpose
    const char* display = std::getenv("DISPLAY");
    return display && *display && XDisplayReachable(display);
}
} // namespace

std::string HelpFileFor(const std::string& modulePath)
{
    const auto slash = modulePath.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    return modulePath.substr(0, slash + 1) + "hotsync.hlp";
}

std::unique_ptr<QDialog> CreateActionDialog(int dialogId, ConduitConfigRecord& record)
{
    return std::make_unique<CActionDialog>(dialogId, record, QApplication::activeWindow());
}

int ShowActionDialog(int dialogId, ConduitConfigRecord& record)
{
    std::unique_ptr<QApplication> ownApp;
    if (!QApplication::instance()) {
        if (!DisplayAvailable())
            return -1;
        static int argc = 1;
        static char name[] = "KorvaneCn";
        static char* argv[] = {name, nullptr};
        ownApp = std::make_unique<QApplication>(argc, argv);
    }
    std::unique_ptr<QDialog> dialog = CreateActionDialog(dialogId, record);
    return dialog->exec() == 0 ? 0 : 1;
}
