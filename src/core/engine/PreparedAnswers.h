#pragma once

#include "core/base/NameValueList.h"
#include "core/engine/AnswerLists.h"
#include "core/engine/EveryReferenceScan.h"
#include "core/engine/FinishedValues.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What stays the same for every part of one document build: the answers, the answer lists read
// once from the lists folder, the working list (answers, then one line per list, a list taking
// the place of an answer of its name) and the names as the search compares them. Preparing it
// walks every answer once; filling a part then costs only the part's own text, however many
// answers and lists there are. The lists are read again for the next build, so a changed list
// takes effect there.
//
// Read-only once made but for the values the build keeps (finishedValues()): the lists may be
// shared by the builds of several threads, a preparation belongs to one build.
class PreparedAnswers
{
public:
    PreparedAnswers(NameValueList answers, std::shared_ptr<const AnswerListTable> lists);

    const NameValueList &answers() const { return m_answers; }
    const AnswerListTable &lists() const { return *m_lists; }
    const std::shared_ptr<const AnswerListTable> &sharedLists() const { return m_lists; }

    // The working list in processing order: the answers' lines, then the lists'.
    const QStringList &workingLines() const { return m_workingLines; }
    // Per working line: its trimmed name, each code unit lowered; empty for a line that never
    // matches (a blank name, or an answer written as the list marker without a list of its name).
    const QStringList &loweredNames() const { return m_loweredNames; }
    // Per working line: whether its value is the list marker, so that each reference picks anew.
    const QList<bool> &drawsFromList() const { return m_drawsFromList; }
    // The names as one walk over a text looks them up; nothing when a name holds a bracket.
    const std::optional<VariableNameIndex> &referenceNames() const { return m_referenceNames; }
    // The length of the longest lowered name.
    qsizetype longestName() const { return m_longestName; }
    // The values the engine made for the build that uses this preparation. The build fills its
    // texts one at a time, on one thread; copies of a preparation share them.
    FinishedValues &finishedValues() const { return *m_finishedValues; }

private:
    NameValueList m_answers;
    std::shared_ptr<const AnswerListTable> m_lists;
    QStringList m_workingLines;
    QStringList m_loweredNames;
    QList<bool> m_drawsFromList;
    std::optional<VariableNameIndex> m_referenceNames;
    qsizetype m_longestName = 0;
    std::shared_ptr<FinishedValues> m_finishedValues;
};
