// headunit-sim: a simulated head unit on a pseudo-terminal. The desktop opens the terminal (or
// the symbolic link --link makes to it) as its COM port. Runs until killed.
#include "tools/headunit-sim/HeadUnitModel.h"
#include "tools/headunit-sim/ObdCarModel.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: headunit-sim [options]\n"
    "  --link PATH          make a symbolic link at PATH to the terminal\n"
    "  --log FILE           log every command received, one line each\n"
    "  --rate N             data packets a second (default 25; 0 sends none)\n"
    "  --line-rate N        bytes a second the line carries (default 1920; 0: no limit)\n"
    "  --firmware N         firmware version word, MMmmpp or M.mm below 1000 (default 20000)\n"
    "  --maps separate|interleaved   map layout (default separate)\n"
    "  --garbage N          send N garbage bytes when the terminal is first opened\n"
    "  --drop-byte-at N     drop one byte of data packet N, counting from 0 at the first open\n"
    "  --silent-after S     send and answer nothing from S seconds on\n"
    "  --reply-delay MS     send every reply MS milliseconds after its command\n"
    "  --close-after S      close the simulator's end of the line after S seconds\n"
    "  --car running|silent|none   the car on the diagnostic bus: one that answers OBD-II\n"
    "                       requests, one that never answers them, or none (default running)\n"
    "  --word ADDRESS=VALUE set a word of the unit's memory after seeding (numbers in decimal,\n"
    "                       or hex with 0x; may be given more than once), e.g. --word 0x0821=0\n"
    "                       for a unit that reports a stock injector size of 0\n";

volatile std::sig_atomic_t g_bStop = 0;

void OnSignal(int)
{
    g_bStop = 1;
}

struct SimConfig {
    HeadUnitOptions model;
    std::string strLink;
    std::string strLog;
    double dLineRate = 1920.0;
    std::size_t nGarbage = 0;
    long nDropAt = -1;
    double dSilentAfter = -1.0;
    double dReplyDelayMs = 0.0;
    double dCloseAfter = -1.0;
    std::string strCar = "running";
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words;  // address, value
};

bool ParseNumber(const char* pszText, double& dValue)
{
    char* pszEnd = nullptr;
    errno = 0;
    dValue = std::strtod(pszText, &pszEnd);
    return errno == 0 && pszEnd != pszText && *pszEnd == '\0' && dValue >= 0.0;
}

// One 16-bit number, decimal or 0x hex, and nothing after it. A leading 0 is still decimal, as
// the usage says: 0100 is a hundred, not octal 64.
bool ParseWordNumber(const std::string& strText, std::uint16_t& wValue)
{
    const bool bHex = strText.size() > 2 && strText[0] == '0' && (strText[1] == 'x' || strText[1] == 'X');
    const std::string strDigits = bHex ? strText.substr(2) : strText;
    if (strDigits.empty() || !std::isxdigit(static_cast<unsigned char>(strDigits[0])))
        return false;
    char* pszEnd = nullptr;
    errno = 0;
    const unsigned long nValue = std::strtoul(strDigits.c_str(), &pszEnd, bHex ? 16 : 10);
    if (errno != 0 || *pszEnd != '\0' || nValue > 0xFFFF)
        return false;
    wValue = static_cast<std::uint16_t>(nValue);
    return true;
}

bool ParseWordSetting(const char* pszText, std::pair<std::uint16_t, std::uint16_t>& word)
{
    const std::string strText = pszText;
    const std::size_t nEquals = strText.find('=');
    return nEquals != std::string::npos && ParseWordNumber(strText.substr(0, nEquals), word.first) &&
           ParseWordNumber(strText.substr(nEquals + 1), word.second);
}

bool ParseArguments(int argc, char** argv, SimConfig& config)
{
    for (int i = 1; i < argc; ++i) {
        const std::string strOption = argv[i];
        if (strOption == "--help" || strOption == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "headunit-sim: %s needs a value\n", strOption.c_str());
            return false;
        }
        const char* pszValue = argv[++i];
        double dValue = 0.0;
        const bool bNumber = ParseNumber(pszValue, dValue);
        if (strOption == "--link") {
            config.strLink = pszValue;
        } else if (strOption == "--log") {
            config.strLog = pszValue;
        } else if (strOption == "--maps") {
            const std::string strMaps = pszValue;
            if (strMaps != "separate" && strMaps != "interleaved") {
                std::fprintf(stderr, "headunit-sim: --maps is separate or interleaved\n");
                return false;
            }
            config.model.bInterleavedMaps = strMaps == "interleaved";
        } else if (strOption == "--car") {
            config.strCar = pszValue;
            if (config.strCar != "running" && config.strCar != "silent" && config.strCar != "none") {
                std::fprintf(stderr, "headunit-sim: --car is running, silent or none\n");
                return false;
            }
        } else if (strOption == "--word") {
            std::pair<std::uint16_t, std::uint16_t> word;
            if (!ParseWordSetting(pszValue, word)) {
                std::fprintf(stderr, "headunit-sim: --word is ADDRESS=VALUE, each 0 to 65535, not \"%s\"\n", pszValue);
                return false;
            }
            config.words.push_back(word);
        } else if (!bNumber) {
            std::fprintf(stderr, "headunit-sim: %s needs a number, not \"%s\"\n", strOption.c_str(), pszValue);
            return false;
        } else if (strOption == "--rate") {
            config.model.dPacketsPerSecond = dValue;
        } else if (strOption == "--line-rate") {
            config.dLineRate = dValue;
        } else if (strOption == "--firmware" && dValue <= 65535) {
            config.model.wFirmware = static_cast<std::uint16_t>(dValue);
        } else if (strOption == "--garbage" && dValue <= 1e6) {
            config.nGarbage = static_cast<std::size_t>(dValue);
        } else if (strOption == "--drop-byte-at" && dValue <= 1e12) {
            config.nDropAt = static_cast<long>(dValue);
        } else if (strOption == "--silent-after") {
            config.dSilentAfter = dValue;
        } else if (strOption == "--reply-delay") {
            config.dReplyDelayMs = dValue;
        } else if (strOption == "--close-after") {
            config.dCloseAfter = dValue;
        } else {
            std::fprintf(stderr, "headunit-sim: unknown or out-of-range option %s\n%s", strOption.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

// The pseudo-terminal: the simulator writes the master; it keeps the slave open as well, so the
// line does not hang up between two users of the port.
struct Terminal {
    int master = -1;
    int slave = -1;
    std::string strPath;
};

bool OpenTerminal(Terminal& terminal)
{
    char szName[256] = {};
    if (::openpty(&terminal.master, &terminal.slave, szName, nullptr, nullptr) != 0) {
        std::perror("headunit-sim: openpty");
        return false;
    }
    terminal.strPath = szName;
    termios tio{};
    ::tcgetattr(terminal.slave, &tio);
    ::cfmakeraw(&tio);  // no echo of the stream back to the simulator before the desktop opens
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    ::tcsetattr(terminal.slave, TCSANOW, &tio);
    ::fcntl(terminal.master, F_SETFL, ::fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
    ::fcntl(terminal.master, F_SETFD, FD_CLOEXEC);
    ::fcntl(terminal.slave, F_SETFD, FD_CLOEXEC);
    return true;
}

// Who else has the terminal open, from the open and close events of its device node (the
// simulator's own ends were opened before the watch, so they are not counted). Like a real head
// unit's, the simulator's bytes reach no one while the port is closed.
class OpenerWatch {
public:
    bool Watch(const std::string& strPath)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0 || ::inotify_add_watch(m_fd, strPath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
            std::perror("headunit-sim: inotify");
            return false;
        }
        return true;
    }
    // Reads the events that came since the last call.
    void Update()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++m_nOpeners;
                if ((event->mask & IN_CLOSE) && m_nOpeners > 0)
                    --m_nOpeners;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
    bool IsOpen() const { return m_nOpeners > 0; }

private:
    int m_fd = -1;
    int m_nOpeners = 0;
};

bool MakeLink(const std::string& strLink, const std::string& strTarget)
{
    struct stat st{};
    if (::lstat(strLink.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "headunit-sim: %s exists and is not a symbolic link\n", strLink.c_str());
            return false;
        }
        ::unlink(strLink.c_str());
    }
    if (::symlink(strTarget.c_str(), strLink.c_str()) != 0) {
        std::fprintf(stderr, "headunit-sim: cannot link %s: %s\n", strLink.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    SimConfig config;
    if (!ParseArguments(argc, argv, config))
        return 2;

    std::FILE* pLog = nullptr;
    if (!config.strLog.empty()) {
        pLog = std::fopen(config.strLog.c_str(), "w");
        if (!pLog) {
            std::fprintf(stderr, "headunit-sim: cannot write %s: %s\n", config.strLog.c_str(), std::strerror(errno));
            return 1;
        }
    }
    Terminal terminal;
    if (!OpenTerminal(terminal))
        return 1;
    if (!config.strLink.empty() && !MakeLink(config.strLink, terminal.strPath))
        return 1;
    OpenerWatch openers;
    if (!openers.Watch(terminal.strPath))
        return 1;

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    CHeadUnitModel model(config.model);
    for (const auto& [wAddress, wValue] : config.words)
        model.SetWord(wAddress, wValue);
    CObdCarModel car;
    car.SetNeverAnswers(config.strCar == "silent");
    if (config.strCar != "none")
        model.SetDspResponder(&car);
    model.SetReplyDelay(std::chrono::nanoseconds(static_cast<std::int64_t>(config.dReplyDelayMs * 1e6)));
    if (pLog) {
        model.m_onCommand = [pLog](const CHeadUnitModel::CommandWords& words) {
            std::fprintf(pLog, "%s\n", CHeadUnitModel::DescribeCommand(words).c_str());
            std::fflush(pLog);
        };
    }

    using SteadyClock = std::chrono::steady_clock;
    const SteadyClock::time_point start = SteadyClock::now();
    double dLineCredit = 0.0;
    SteadyClock::time_point lastPace = start;
    bool bReady = false;
    bool bClosed = false;
    bool bLineOpen = false;
    bool bEverOpened = false;
    std::uint8_t buffer[4096];

    while (!g_bStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const SteadyClock::time_point now = SteadyClock::now();
        const double dElapsed = std::chrono::duration<double>(now - start).count();
        if (bClosed)
            continue;
        if (config.dCloseAfter >= 0.0 && dElapsed >= config.dCloseAfter) {
            ::close(terminal.master);
            ::close(terminal.slave);
            bClosed = true;
            std::printf("closed\n");
            std::fflush(stdout);
            continue;
        }
        if (config.dSilentAfter >= 0.0 && dElapsed >= config.dSilentAfter)
            model.SetSilent(true);

        openers.Update();
        if (openers.IsOpen() != bLineOpen) {
            bLineOpen = !bLineOpen;
            if (bLineOpen && !bEverOpened) {
                // The faults of a bad line are for the first user of the port to see.
                bEverOpened = true;
                model.InjectGarbage(config.nGarbage);
                if (config.nDropAt >= 0)
                    config.nDropAt += static_cast<long>(model.GetDataPacketsSent());
            }
            if (!bLineOpen)
                ::tcflush(terminal.slave, TCIFLUSH);  // what the last user left unread goes
        }

        for (;;) {
            const ssize_t n = ::read(terminal.master, buffer, sizeof buffer);
            if (n <= 0)
                break;  // nothing, or nobody has the port open
            model.Receive(buffer, static_cast<std::size_t>(n));
        }
        if (config.nDropAt >= 0 && model.GetDataPacketsSent() == static_cast<std::uint64_t>(config.nDropAt)) {
            model.DropByteOfNextPacket();
            config.nDropAt = -1;
        }
        model.AdvanceTo(now - start);

        // The line carries its byte rate and no more; an idle line saves up nothing.
        std::size_t nAllowed = sizeof buffer;
        if (config.dLineRate > 0.0) {
            dLineCredit += std::chrono::duration<double>(now - lastPace).count() * config.dLineRate;
            dLineCredit = std::min(dLineCredit, config.dLineRate * 0.05 + 64.0);
            nAllowed = std::min(nAllowed, static_cast<std::size_t>(dLineCredit));
        }
        lastPace = now;
        const std::size_t nTaken = model.TakeOutput(buffer, nAllowed);
        dLineCredit -= static_cast<double>(nTaken);
        std::size_t nDone = bLineOpen ? 0 : nTaken;  // no one listens: the bytes are lost
        while (nDone < nTaken) {
            const ssize_t n = ::write(terminal.master, buffer + nDone, nTaken - nDone);
            if (n <= 0)
                break;  // nobody reads the line: what it could not take is lost, as on a wire
            nDone += static_cast<std::size_t>(n);
        }
        // Streaming, or as far as it goes when the simulator sends no packets at all.
        const bool bStreaming = model.GetDataPacketsSent() > 0 || config.model.dPacketsPerSecond <= 0.0 ||
                                (config.dSilentAfter >= 0.0 && dElapsed >= config.dSilentAfter);
        if (!bReady && bStreaming) {
            bReady = true;
            std::printf("ready %s\n", config.strLink.empty() ? terminal.strPath.c_str() : config.strLink.c_str());
            std::fflush(stdout);
        }
    }
    if (!config.strLink.empty())
        ::unlink(config.strLink.c_str());
    if (pLog)
        std::fclose(pLog);
    return 0;
}
