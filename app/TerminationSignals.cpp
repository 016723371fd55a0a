/*
 * Turns SIGTERM and SIGINT into calls on the event loop: the handler writes the signal number as
 * one byte to a socket pair, and a notifier on the read end drains it and passes each number to
 * the callback.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the socket pair, read by the signal handler.
std::atomic<int> g_writeFd{-1};

void writeSignal(int signal)
{
    // write may change errno, so it is restored for the interrupted code.
    const int savedErrno = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // Non-blocking: when the pair is full a signal is already waiting to be read.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : m_onSignal(std::move(onSignal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0)
        return;
    // Non-blocking ends keep the handler from stalling and let readSignals stop when the pair is
    // empty.
    setNonBlocking(m_fds[0]);
    setNonBlocking(m_fds[1]);
    // Set before the handlers go in, so the first signal already finds the write end.
    g_writeFd = m_fds[0];
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readSignals(); });

    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGINT, &action, &m_previousInt);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGINT, &m_previousInt, nullptr);
    // Cleared after the old handlers are back and before the ends are closed.
    g_writeFd = -1;
    m_notifier.reset();
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TerminationSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(m_fds[1], &number, 1) == 1) {
        if (m_onSignal)
            m_onSignal(number);
    }
}
