#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the core. Callers (window, command line) decide how to show it.
class PelkoError : public std::runtime_error
{
public:
    explicit PelkoError(const QString &message);

    QString message() const { return m_message; }

private:
    QString m_message;
};
