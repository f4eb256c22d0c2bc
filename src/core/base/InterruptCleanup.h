#pragma once

#include <QByteArray>

#include <optional>

#include <sys/types.h>

// Files a program must not leave behind when SIGINT, SIGTERM or SIGHUP ends it: the temporary
// files written beside a document or a project before they are renamed over it, which hold the
// user's answers.

// Installs handlers for the three signals that remove every file registered at that moment and
// then end the program as the signal would have (a shell sees the exit status 128 + the signal).
// For the programs' main(); without it, registering does nothing.
void InstallInterruptCleanup();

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

// Makes a new file, as open(path, flags | O_CREAT | O_EXCL, mode) does, registered in
// `registration` for removal on interrupt. Safe against a signal in any thread at any moment:
// either the file is made and the handler removes it, or it is not made at all, which is what
// happens once a signal has arrived (-1, errno ECANCELED). Returns the descriptor, or -1 with
// errno set (and `registration` empty).
int CreateFileRemovedOnInterrupt(const QByteArray &path, int flags, mode_t mode,
                                 std::optional<RemovedOnInterrupt> &registration);
