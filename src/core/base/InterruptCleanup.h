#pragma once

#include <QByteArray>

#include <atomic>
#include <optional>

#include <sys/types.h>

// Files a program must not leave behind when SIGINT, SIGTERM or SIGHUP ends it: the temporary
// files written beside a document or a project before they are renamed over it, which hold the
// user's answers, and the private folders of helper programs (the PDF converter) together with
// those programs.

// Installs handlers for the three signals that end every registered helper program's process
// group, remove every registered folder and file, and then end the program as the signal would
// have (a shell sees the exit status 128 + the signal). For the programs' main(); without it,
// registering does nothing.
void installInterruptCleanup();

// Registers a path for removal on interrupt while the object lives. Register before the file is
// made, so that no moment is left uncovered; a path that does not exist (yet, or any more) is no
// harm to the handler.
class RemovedOnInterrupt
{
public:
    explicit RemovedOnInterrupt(const QByteArray &path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt &) = delete;
    RemovedOnInterrupt &operator=(const RemovedOnInterrupt &) = delete;

private:
    int m_slot = -1;
};

// A folder of the program's own and the helper program working in it, started as a process
// group of its own (its children with it). end() stops the group and removes the folder with all
// it holds; the interrupt handler does the same, with the same code, while the object lives.
class ProcessWorkspace
{
public:
    explicit ProcessWorkspace(const QByteArray &folder);
    ~ProcessWorkspace(); // forgets the registration only: call end() first
    ProcessWorkspace(const ProcessWorkspace &) = delete;
    ProcessWorkspace &operator=(const ProcessWorkspace &) = delete;

    // The group once its leader runs: the leader's process id.
    void setProcessGroup(qint64 leader);

    // Kills the group (SIGKILL), waits a moment for its processes to go, and removes the folder.
    // From the thread that runs the helper, once it has collected the leader's exit.
    void end();

private:
    QByteArray m_folder;
    std::atomic<qint64> m_group{0};
    int m_slot = -1;
};

// Sends SIGKILL to a process group and to its leader (which may not have made the group yet).
// Async-signal-safe; nothing for a group of 0 or less.
void killProcessGroup(qint64 leader);

// Makes a new file, as open(path, flags | O_CREAT | O_EXCL, mode) does, registered in
// `registration` for removal on interrupt. Safe against a signal in any thread at any moment:
// either the file is made and the handler removes it, or it is not made at all, which is what
// happens once a signal has arrived (-1, errno ECANCELED). Returns the descriptor, or -1 with
// errno set (and `registration` empty).
int createFileRemovedOnInterrupt(const QByteArray &path, int flags, mode_t mode,
                                 std::optional<RemovedOnInterrupt> &registration);
