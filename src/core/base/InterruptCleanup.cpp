#include "core/base/InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A signal handler may only read memory that is ready when it looks: fixed slots, each path
// written before the handler's flag for it is raised. A build or save writes one file at a time,
// and a batch runs at most 1024 builds at once (pelko-build --jobs); pages of slots never used are
// never touched.
constexpr int SlotCount = 1024;
char registeredPaths[SlotCount][PATH_MAX];
std::atomic<bool> slotClaimed[SlotCount]; // by a RemovedOnInterrupt
std::atomic<bool> slotReady[SlotCount];   // for the handler
std::atomic<bool> installed{false};
// Raised by the handler before it removes anything: from then on no file is made.
std::atomic<bool> interrupted{false};
// Files being registered and made at this moment, by threads that hold the signals back meanwhile.
std::atomic<int> creating{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free counts");

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t CleanedSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CleanedSignals)
        sigaddset(&set, signal);
    return set;
}

extern "C" void removeRegisteredFiles(int signal)
{
    // Other threads go on while this runs. A file being made now is waited for, so that it is
    // registered when the slots are read; every later one sees `interrupted` and is not made. The
    // wait is bounded: a file system that hangs in open() must not keep the program alive.
    interrupted = true;
    for (int waited = 0; creating.load() > 0 && waited < 5000; ++waited) {
        const timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slotReady[slot].load())
            ::unlink(registeredPaths[slot]);
    }
    // End as the signal itself would, so that a shell running a batch sees the interrupt.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void InstallInterruptCleanup()
{
    struct sigaction action {
    };
    action.sa_handler = removeRegisteredFiles;
    action.sa_mask = CleanedSignalSet();
    for (const int signal : CleanedSignals) {
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction previous {
        };
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    installed = true;
}

RemovedOnInterrupt::RemovedOnInterrupt(const QByteArray &path)
{
    if (!installed || path.size() >= PATH_MAX)
        return;
    for (int slot = 0; slot < SlotCount; ++slot) {
        bool claimed = false;
        if (!slotClaimed[slot].compare_exchange_strong(claimed, true))
            continue;
        std::memcpy(registeredPaths[slot], path.constData(), size_t(path.size()) + 1);
        slotReady[slot] = true;
        m_slot = slot;
        return;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    if (m_slot < 0)
        return;
    slotReady[m_slot] = false;
    slotClaimed[m_slot] = false;
}

int CreateFileRemovedOnInterrupt(const QByteArray &path, int flags, mode_t mode,
                                 std::optional<RemovedOnInterrupt> &registration)
{
    if (!installed) {
        registration.emplace(path);
        const int fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, mode);
        if (fd < 0)
            registration.reset();
        return fd;
    }
    // The signals wait while this thread is between registering and making the file, so that the
    // handler never runs here and waits for it elsewhere.
    const sigset_t held = CleanedSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    ++creating;
    int fd = -1;
    int error = ECANCELED;
    if (!interrupted) {
        registration.emplace(path);
        fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, mode);
        error = errno;
        if (fd < 0)
            registration.reset();
    }
    --creating;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return fd;
}
