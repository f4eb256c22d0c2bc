#include "core/base/InterruptCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

// A signal handler may only read memory that is ready when it looks: fixed slots, each path
// written before the handler's flag for it is raised. A few slots are plenty: one build or save
// at a time writes one file.
constexpr int SlotCount = 8;
char registeredPaths[SlotCount][PATH_MAX];
std::atomic<bool> slotClaimed[SlotCount]; // by a RemovedOnInterrupt
std::atomic<bool> slotReady[SlotCount];   // for the handler
std::atomic<bool> installed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs lock-free flags");

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeRegisteredFiles(int signal)
{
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
    sigemptyset(&action.sa_mask);
    for (const int signal : CleanedSignals)
        sigaddset(&action.sa_mask, signal);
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
