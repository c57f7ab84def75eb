#include "platform/framework/ShellOpenChannel.h"

#include "platform/framework/ShellOpenMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAcknowledge = '\x01';
constexpr int kWatchIntervalMs = 1000;
// A socket path must fit the address of a local socket (108 bytes with its NUL).
constexpr std::size_t kMaxSocketPath = 100;

bool IsPrivateFolder(const std::string& path, bool bFollowLink)
{
    struct stat info {};
    const int result = bFollowLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The user's runtime folder when it is what the base-directory rules promise (owned by the
// user, reachable by nobody else); otherwise a folder of our own in the temporary folder, made
// private. Another user may have made that one first: then there is no private folder and no
// channel.
std::string RuntimeFolder()
{
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/' && IsPrivateFolder(xdg, true))
        return xdg;
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = tmp && tmp[0] == '/' ? tmp : "/tmp";
    const std::string own = root + "/korvane-" + std::to_string(::getuid());
    ::mkdir(own.c_str(), 0700);
    return IsPrivateFolder(own, false) ? own : std::string();
}

// The display the program shows on, or where there is none the login it runs in.
std::string SessionKey()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return std::string(variable) + "-" + value;
    if (const char* session = std::getenv("XDG_SESSION_ID"); session && *session)
        return std::string("session-") + session;
    return "sid-" + std::to_string(::getsid(0));
}

// Bytes other than letters, digits, '.', '-' and '_' become %XX, so that two keys never give
// one name.
std::string FileNamePart(const std::string& key)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : key) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string Fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

bool IsPeerOwnUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
           && credentials.uid == ::getuid();
}

void Drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

CShellOpenChannel::CShellOpenChannel(QObject* parent)
    : QObject(parent), m_pServer(new QLocalServer(this)), m_pWatch(new QTimer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CShellOpenChannel::OnConnection);
    m_pWatch->setInterval(kWatchIntervalMs);
    connect(m_pWatch, &QTimer::timeout, this, &CShellOpenChannel::KeepListening);
}

CShellOpenChannel::~CShellOpenChannel() = default;

QString CShellOpenChannel::DefaultName()
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return {};
    std::string name = folder + "/Korvane-" + FileNamePart(SessionKey());
    if (name.size() > kMaxSocketPath)
        name = folder + "/Korvane-" + Fingerprint(SessionKey());
    return QFile::decodeName(QByteArray::fromStdString(name));
}

bool CShellOpenChannel::Listen(const QString& name)
{
    if (name.isEmpty())
        return false;
    // Ask first: listening with user-only access replaces a socket file that is in use.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(name); // left by an instance that died
    if (!m_pServer->listen(name))
        return false;
    m_strName = name;
    m_pWatch->start();
    return true;
}

// Should the server stop listening (an accept that failed closes it), it listens again.
void CShellOpenChannel::KeepListening()
{
    if (m_pServer->isListening() || m_strName.isEmpty())
        return;
    QLocalServer::removeServer(m_strName);
    m_pServer->listen(m_strName);
}

bool CShellOpenChannel::Send(const QString& name, const QStringList& files, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !IsPeerOwnUser(socket))
        return false;
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    socket.write(Encode(absolute));
    socket.flush();
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAcknowledge;
}

QByteArray CShellOpenChannel::Encode(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return QByteArray::fromStdString(CShellOpenMessage::Encode(paths));
}

std::optional<QStringList> CShellOpenChannel::Decode(const QByteArray& message)
{
    const auto paths = CShellOpenMessage::Decode(message.toStdString());
    if (!paths)
        return std::nullopt;
    QStringList files;
    for (const std::string& path : *paths)
        files << QFile::decodeName(QByteArray::fromStdString(path));
    return files;
}

void CShellOpenChannel::OnConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        if (!IsPeerOwnUser(*socket)) {
            Drop(socket);
            continue;
        }
        // A start that hands over sends at once; the connection that has waited longest without
        // a whole message makes room for the new one.
        while (m_nOpenConnections >= kMaxOpenConnections && !m_aServed.empty()) {
            QPointer<QLocalSocket> oldest = m_aServed.front();
            m_aServed.pop_front();
            if (oldest)
                oldest->abort();
        }
        Serve(socket);
    }
}

void CShellOpenChannel::Serve(QLocalSocket* socket)
{
    // The connection counts until it ends, however it ends; its object goes later.
    ++m_nOpenConnections;
    m_aServed.push_back(socket);
    auto counted = std::make_shared<bool>(true);
    const auto release = [this, counted, socket] {
        if (!std::exchange(*counted, false))
            return;
        --m_nOpenConnections;
        std::erase(m_aServed, socket);
    };
    const auto drop = [socket, release] {
        release();
        Drop(socket);
    };
    connect(socket, &QObject::destroyed, this, release);
    connect(socket, &QLocalSocket::stateChanged, this, [release](QLocalSocket::LocalSocketState state) {
        if (state == QLocalSocket::UnconnectedState)
            release();
    });
    connect(socket, &QLocalSocket::disconnected, this, [socket, release] {
        release();
        socket->deleteLater();
    });
    QTimer::singleShot(kConnectionTimeoutMs, socket, drop);
    auto buffer = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, done, drop] {
        constexpr auto kMax = static_cast<qsizetype>(CShellOpenMessage::kMaxMessageBytes);
        buffer->append(socket->read(kMax + 1 - buffer->size()));
        if (*done)
            return;
        if (buffer->size() > kMax) {
            drop(); // too long for any message
            return;
        }
        const auto files = Decode(*buffer);
        if (!files)
            return; // not whole yet
        *done = true;
        // Answered first, handled from the event loop: opening may show a message and wait for
        // the user, and the sender must not take that for silence.
        socket->write(&kAcknowledge, 1);
        socket->flush();
        socket->disconnectFromServer();
        if (!files->isEmpty())
            QMetaObject::invokeMethod(this, [this, files = *files] { emit FilesReceived(files); }, Qt::QueuedConnection);
    });
}
