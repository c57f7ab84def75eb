#include "platform/framework/ShellOpenChannel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Another start of the program: it hands over from a process of its own, so here from a thread
// of its own while this one runs the listener's events.
bool SendAsAnotherStart(const QString& name, const QStringList& files, int timeoutMs = 2000)
{
    auto sent = std::async(std::launch::async, [=] { return CShellOpenChannel::Send(name, files, timeoutMs); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

// Whether the files have arrived: the queued signal may already have come while the sender's
// wait processed events, and QSignalSpy::wait counts only a signal that comes during it.
bool Arrived(QSignalSpy& received)
{
    return !received.isEmpty() || received.wait(3000);
}

QByteArray Word(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

TEST(ShellOpenChannel, DecodesOnlyWellFormedMessages)
{
    const QByteArray good = CShellOpenChannel::Encode({"/d/run1.kcd", "/d/caf\xc3\xa9.kcd"});
    EXPECT_EQ(CShellOpenChannel::Decode(good), (QStringList{"/d/run1.kcd", "/d/caf\xc3\xa9.kcd"}));

    struct Case { const char* name; QByteArray message; };
    const Case bad[] = {
        {"empty", {}},
        {"cut in the count", Word(1).left(2)},
        {"cut in a path", Word(1) + Word(10) + "abc"},
        {"bytes after the last path", good + "x"},
        {"too many paths", Word(CShellOpenChannel::kMaxFiles + 1)},
        {"huge count", Word(0xFFFFFFFF)},
        {"huge length", Word(1) + Word(0x7FFFFFFF) + "abc"},
        {"empty path", Word(1) + Word(0)},
        {"relative path", Word(1) + Word(8) + "run1.kcd"},
        {"NUL in a path", Word(1) + Word(4) + QByteArray("/a\0b", 4)},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(CShellOpenChannel::Decode(c.message).has_value()) << c.name;
}

TEST(ShellOpenChannel, SecondInstanceHandsItsFilesToTheFirst)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/channel";
    CShellOpenChannel first;
    ASSERT_TRUE(first.Listen(name));
    CShellOpenChannel second;
    EXPECT_FALSE(second.Listen(name)); // one listener per name

    QSignalSpy received(&first, &CShellOpenChannel::FilesReceived);
    EXPECT_TRUE(SendAsAnotherStart(name, {"/d/run1.kcd"}));
    ASSERT_TRUE(Arrived(received));
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/d/run1.kcd"});

    EXPECT_FALSE(CShellOpenChannel::Send(dir.path() + "/nobody", {"/d/x.kcd"}, 200));
}

// Sets environment variables for the length of a scope (null unsets).
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~CScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The socket is the user's alone and one per display (or login): never a name in the shared
// temporary folder that another user could take first.
TEST(ShellOpenChannel, TheSocketLivesInAPrivateFolderPerDisplayOrLogin)
{
    QTemporaryDir dir;
    const std::string runtime = (dir.path() + "/runtime").toStdString();
    const std::string open = (dir.path() + "/open").toStdString();
    const std::string tmp = (dir.path() + "/tmp").toStdString();
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(open.c_str(), 0700);
    ::chmod(open.c_str(), 0755);
    ::mkdir(tmp.c_str(), 0700);
    CScopedEnv tmpdir("TMPDIR", tmp.c_str());
    CScopedEnv wayland("WAYLAND_DISPLAY", nullptr);

    struct Case { const char* runtimeDir; const char* display; const char* session; std::string folder; };
    const std::string own = tmp + "/korvane-" + std::to_string(::getuid());
    const Case cases[] = {
        {runtime.c_str(), ":1", "c2", runtime},
        {runtime.c_str(), ":2", "c2", runtime},
        {runtime.c_str(), nullptr, "c2", runtime},
        {runtime.c_str(), nullptr, "c3", runtime},
        {open.c_str(), ":1", nullptr, own},     // a runtime folder others can read is not used
        {nullptr, ":1", nullptr, own},
        {"relative/dir", ":1", nullptr, own},
    };
    std::set<QString> names;
    for (const Case& c : cases) {
        CScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir);
        CScopedEnv display("DISPLAY", c.display);
        CScopedEnv session("XDG_SESSION_ID", c.session);
        const QString name = CShellOpenChannel::DefaultName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(QFileInfo(name).absolutePath().toStdString(), c.folder);
        if (c.folder == runtime) {
            EXPECT_TRUE(names.insert(name).second) << "one name per display or login";
        }
    }
    struct stat info {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Our own folder, made first by someone else and open to others, is no private folder:
    // then there is no channel at all.
    const std::string squatted = (dir.path() + "/tmp2").toStdString();
    ::mkdir(squatted.c_str(), 0700);
    const std::string taken = squatted + "/korvane-" + std::to_string(::getuid());
    ::mkdir(taken.c_str(), 0700);
    ::chmod(taken.c_str(), 0777);
    CScopedEnv tmpdir2("TMPDIR", squatted.c_str());
    CScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    EXPECT_TRUE(CShellOpenChannel::DefaultName().isEmpty());
    CShellOpenChannel channel;
    EXPECT_FALSE(channel.Listen(QString()));
    EXPECT_FALSE(CShellOpenChannel::Send(QString(), {"/d/x.kcd"}, 200));
}

// A relative path means the sender's folder: it travels as an absolute path.
TEST(ShellOpenChannel, ARelativePathIsHandedOverAsTheSendersAbsolutePath)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/channel";
    CShellOpenChannel first;
    ASSERT_TRUE(first.Listen(name));
    QSignalSpy received(&first, &CShellOpenChannel::FilesReceived);
    EXPECT_TRUE(SendAsAnotherStart(name, {"rel/run1.kcd"}));
    ASSERT_TRUE(Arrived(received));
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QDir::current().absoluteFilePath("rel/run1.kcd")});
}

// A start whose message nobody takes does not count as handed over: it opens its file itself.
TEST(ShellOpenChannel, HandingOverCountsOnlyWhenTheInstanceTookTheFiles)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/mute";
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(name));
    EXPECT_FALSE(CShellOpenChannel::Send(name, {"/d/run1.kcd"}, 500));
}

// Connections that never send a message are few at a time and closed after a while, so a
// flood can exhaust neither the program's files nor the channel.
TEST(ShellOpenChannel, SurvivesAFloodOfSilentConnections)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/channel";
    CShellOpenChannel first;
    ASSERT_TRUE(first.Listen(name));

    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
    };
    constexpr int kFlood = 100;
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(openFiles() + kFlood + 30);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    std::vector<int> flood;
    for (int i = 0; i < kFlood; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        flood.push_back(fd);
        if (i % 10 == 9)
            QCoreApplication::processEvents();
    }
    QTest::qWait(200);
    EXPECT_LE(first.GetOpenConnectionCount(), CShellOpenChannel::kMaxOpenConnections);
    for (int fd : flood)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(flood.size(), static_cast<std::size_t>(kFlood));

    QSignalSpy received(&first, &CShellOpenChannel::FilesReceived);
    ASSERT_TRUE(SendAsAnotherStart(name, {"/d/after.kcd"}, 3000)) << "still listening after the flood";
    ASSERT_TRUE(Arrived(received));
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{"/d/after.kcd"});
}

} // namespace
