/*
 * Kills the converter's process group whichever of cancel() and attach() takes the mutex first:
 * cancel() kills an attached group, attach() one that arrives after the cancel.
 */
#include "core/builders/PdfConversionCancel.h"

#include "core/base/InterruptCleanup.h"

void PdfConversionCancel::cancel()
{
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    killProcessGroup(m_group);
}

bool PdfConversionCancel::attach(qint64 group)
{
    const std::lock_guard lock(m_mutex);
    if (m_cancelled) {
        killProcessGroup(group);
        return false;
    }
    m_group = group;
    return true;
}

void PdfConversionCancel::detach()
{
    const std::lock_guard lock(m_mutex);
    m_group = 0;
}
