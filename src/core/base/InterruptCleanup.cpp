#include "core/base/InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A signal handler may only read memory that is ready when it looks: fixed slots, each path
// written before the handler's flag for it is raised. A build or save writes one file at a time,
// and a batch runs at most 1024 builds at once (pelko-build --jobs); pages of slots never used are
// never touched.
constexpr int SlotCount = 1024;

struct Slots {
    char paths[SlotCount][PATH_MAX];
    std::atomic<bool> claimed[SlotCount]; // by an owner object
    std::atomic<bool> ready[SlotCount];   // for the handler

    int claim(const QByteArray &path)
    {
        if (path.size() >= PATH_MAX)
            return -1;
        for (int slot = 0; slot < SlotCount; ++slot) {
            bool taken = false;
            if (!claimed[slot].compare_exchange_strong(taken, true))
                continue;
            std::memcpy(paths[slot], path.constData(), size_t(path.size()) + 1);
            ready[slot] = true;
            return slot;
        }
        return -1;
    }

    void release(int slot)
    {
        if (slot < 0)
            return;
        ready[slot] = false;
        claimed[slot] = false;
    }
};

Slots files;
Slots workspaces;
std::atomic<qint64> workspaceGroups[SlotCount];
std::atomic<bool> installed{false};
// Raised by the handler before it removes anything: from then on no file is made.
std::atomic<bool> interrupted{false};
// Files being registered and made at this moment, by threads that hold the signals back meanwhile.
std::atomic<int> creating{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");
static_assert(std::atomic<qint64>::is_always_lock_free, "the handler needs lock-free process ids");
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free counts");

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t cleanedSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CleanedSignals)
        sigaddset(&set, signal);
    return set;
}

// A helper program's folder holds its profile a few levels deep; deeper ones are left rather
// than risk the stack of the thread the signal lands on.
constexpr int DeepestFolder = 24;

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Removes `name` in the folder `parent`, with all it holds. Only system calls and a buffer on the
// stack: safe in a signal handler.
void removeTreeAt(int parent, const char *name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return;
    if (depth >= DeepestFolder)
        return;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    // Entries removed while the folder is read may shift the rest: read it again until a pass
    // finds nothing left to remove.
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(folder, 0, SEEK_SET);
        alignas(8) char buffer[2048];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + at);
                at += entry->d_reclen;
                const char *entryName = entry->d_name;
                if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0)
                    continue;
                removeTreeAt(folder, entryName, depth + 1);
                removed = true;
            }
        }
    }
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

bool groupGone(qint64 leader)
{
    return leader <= 0 || (::kill(-pid_t(leader), 0) != 0 && errno == ESRCH);
}

void pauseBriefly()
{
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

// Stops the groups, gives their processes a moment to go (a process killed in the middle of a
// system call still finishes it, and may make one more file), and removes the folders, then
// once more for what the last moments made. `reap`: collect the leaders' exits here (the
// handler); elsewhere their QProcess does.
void endWorkspaces(const qint64 *groups, const char *const *folders, int count, bool reap)
{
    for (int i = 0; i < count; ++i)
        killProcessGroup(groups[i]);
    for (int i = 0; i < count; ++i)
        removeTreeAt(AT_FDCWD, folders[i], 0);
    // Up to a second: a group whose processes were handed to a parent that never collects them
    // stays as zombies, which can no longer write.
    for (int round = 0; round < 100; ++round) {
        bool allGone = true;
        for (int i = 0; i < count; ++i) {
            if (reap && groups[i] > 0)
                ::waitpid(pid_t(groups[i]), nullptr, WNOHANG | __WALL);
            allGone = allGone && groupGone(groups[i]);
        }
        if (allGone)
            break;
        pauseBriefly();
    }
    for (int i = 0; i < count; ++i)
        removeTreeAt(AT_FDCWD, folders[i], 0);
}

extern "C" void cleanUpAndEnd(int signal)
{
    // Other threads go on while this runs. A file being made now is waited for, so that it is
    // registered when the slots are read; every later one sees `interrupted` and is not made. The
    // wait is bounded: a file system that hangs in open() must not keep the program alive.
    interrupted = true;
    for (int waited = 0; creating.load() > 0 && waited < 5000; ++waited) {
        const timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    }
    // Helper programs first: they may still be writing into their folders.
    qint64 groups[SlotCount];
    const char *folders[SlotCount];
    int count = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (workspaces.ready[slot].load()) {
            groups[count] = workspaceGroups[slot].load();
            folders[count] = workspaces.paths[slot];
            ++count;
        }
    }
    endWorkspaces(groups, folders, count, true);
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (files.ready[slot].load())
            ::unlink(files.paths[slot]);
    }
    // End as the signal itself would, so that a shell running a batch sees the interrupt.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void installInterruptCleanup()
{
    struct sigaction action {
    };
    action.sa_handler = cleanUpAndEnd;
    action.sa_mask = cleanedSignalSet();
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

void killProcessGroup(qint64 leader)
{
    if (leader <= 0)
        return;
    const int saved = errno;
    ::kill(-pid_t(leader), SIGKILL);
    ::kill(pid_t(leader), SIGKILL);
    errno = saved;
}

RemovedOnInterrupt::RemovedOnInterrupt(const QByteArray &path)
{
    if (installed)
        m_slot = files.claim(path);
}

RemovedOnInterrupt::~RemovedOnInterrupt()
{
    files.release(m_slot);
}

ProcessWorkspace::ProcessWorkspace(const QByteArray &folder)
    : m_folder(folder)
{
    if (!installed)
        return;
    m_slot = workspaces.claim(folder);
}

ProcessWorkspace::~ProcessWorkspace()
{
    if (m_slot < 0)
        return;
    // The next owner of the slot must not hand the handler this group.
    workspaces.ready[m_slot] = false;
    workspaceGroups[m_slot] = 0;
    workspaces.release(m_slot);
}

void ProcessWorkspace::setProcessGroup(qint64 leader)
{
    m_group = leader;
    if (m_slot >= 0)
        workspaceGroups[m_slot] = leader;
}

void ProcessWorkspace::end()
{
    const qint64 group = m_group.load();
    const char *folder = m_folder.constData();
    endWorkspaces(&group, &folder, 1, false);
}

int createFileRemovedOnInterrupt(const QByteArray &path, int flags, mode_t mode,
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
    const sigset_t held = cleanedSignalSet();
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
