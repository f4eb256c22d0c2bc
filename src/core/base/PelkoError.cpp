/*
 * Keeps the message as UTF-8 for what() and unchanged for message().
 */
#include "core/base/PelkoError.h"

PelkoError::PelkoError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}
