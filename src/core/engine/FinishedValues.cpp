/*
 * Remembers finished values by variable, modifier text and output kind. useFor must come first: it
 * sizes the asked flags that wasAsked and markAsked index.
 */
#include "core/engine/FinishedValues.h"

void FinishedValues::useFor(const void *engine, quint64 settings, QDate today, qsizetype variables)
{
    // A single difference drops all flags and values together.
    if (engine == m_engine && settings == m_settings && today == m_today && m_asked.size() == variables)
        return;
    m_engine = engine;
    m_settings = settings;
    m_today = today;
    m_asked = QList<bool>(variables, false);
    m_made.clear();
}

std::optional<QString> FinishedValues::find(int variable, QStringView modifiers, OutputKind kind) const
{
    const auto found = m_made.constFind(variable);
    if (found == m_made.cend())
        return std::nullopt;
    for (const Made &made : *found) {
        if (made.kind == kind && made.modifiers == modifiers)
            return made.value;
    }
    return std::nullopt;
}

void FinishedValues::keep(int variable, QStringView modifiers, OutputKind kind, const QString &value)
{
    // Appends without looking for an equal entry; find would return the older one.
    m_made[variable].append({modifiers.toString(), kind, value});
}
