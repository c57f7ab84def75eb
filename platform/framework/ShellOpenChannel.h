#pragma once
// Opening by the shell while the program runs: the first instance listens on a local socket
// that only its user can reach; a later start with files on its command line hands them over
// and ends, so the running program opens them (and its one-capture rule applies).
//
// The socket lives in the user's runtime folder ($XDG_RUNTIME_DIR, or a private folder of our
// own when that is missing or not private), one per display (or per login, where there is no
// display): a start on one screen never hands its file to an instance on another. Both ends
// check that the other runs as the same user; the running instance answers a whole message
// with one byte, so a start that hands over knows its files were taken. Connections are few
// and short-lived, so a flood of them can neither exhaust the program's files nor stop it
// listening. The message is CShellOpenMessage: absolute paths only.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>

#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

class CShellOpenChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 16;
    static constexpr int kMaxPathBytes = 4096;
    // Connections handled at once; a new one closes the one that has waited longest.
    static constexpr int kMaxOpenConnections = 8;
    // A connection that has not sent a whole message by then is closed.
    static constexpr int kConnectionTimeoutMs = 2000;

    explicit CShellOpenChannel(QObject* parent = nullptr);
    ~CShellOpenChannel() override;

    // The channel's name for this user and display; empty when no private folder can be had.
    static QString DefaultName();
    // Starts listening; false when another instance already does (or the socket cannot be made).
    bool Listen(const QString& name);
    // Hands files to the instance listening on name (relative paths made absolute first); true
    // only when an instance of this user took them.
    static bool Send(const QString& name, const QStringList& files, int timeoutMs = 2000);

    // The message format, for the sender and for tests.
    static QByteArray Encode(const QStringList& files);
    static std::optional<QStringList> Decode(const QByteArray& message);

    int GetOpenConnectionCount() const { return m_nOpenConnections; }

signals:
    void FilesReceived(const QStringList& files);

private:
    void OnConnection();
    void Serve(QLocalSocket* socket);
    void KeepListening();

    QLocalServer* m_pServer;
    QTimer* m_pWatch;
    QString m_strName;
    int m_nOpenConnections = 0;
    std::deque<QPointer<QLocalSocket>> m_aServed;  // oldest first
};
