#pragma once

#include "core/engine/OutputKind.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The values an engine made for the references of one build (each answer through its stages,
// encoded for the kind of document, its line breaks written), kept for every text the build
// fills: a presentation's slides, a document's headers and footers refer to the same answers
// again and again, and each value is then made once. A variable's values are kept from the
// second time a text asks for them on, or when one text asks twice: the tens of thousands of
// answers of a table's rows, each asked for once, are never held a second time. Picks from answer
// lists are never kept (each reference picks anew); the caller leaves them out.
//
// One build fills its texts one at a time, on one thread: nothing here is guarded.
class FinishedValues
{
public:
    // What the values were made with: the engine (its locale among its settings), the settings'
    // generation and today. Anything made with other ones is forgotten.
    void useFor(const void *engine, quint64 settings, QDate today, qsizetype variables);

    bool wasAsked(int variable) const { return m_asked.at(variable); }
    void markAsked(int variable) { m_asked[variable] = true; }

    // `modifiers`: the reference's modifier text as written (the items joined by commas).
    std::optional<QString> find(int variable, QStringView modifiers, OutputKind kind) const;
    void keep(int variable, QStringView modifiers, OutputKind kind, const QString &value);

private:
    struct Made {
        QString modifiers;
        OutputKind kind;
        QString value;
    };

    const void *m_engine = nullptr;
    quint64 m_settings = 0;
    QDate m_today;
    QList<bool> m_asked;
    QHash<int, QList<Made>> m_made;
};
