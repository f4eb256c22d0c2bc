#pragma once

#include "core/base/EditionLocale.h"
#include "core/logic/Condition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// The tags of template blocks:
//
//   [#if COND] ... [#elif COND] ... [#else] ... [#end]
//   [#each GROUP] ... [#end]          one copy of what lies between per row of GROUP
//   [#index]                          inside [#each]: the row's number, from 1
//
// A tag is "[#", a keyword in any letter case, and whatever follows up to the first "]"; "[#"
// followed by anything but a letter ("[#1]") is text. "[#end]" may name what it closes ("[#end
// if]", "[#end each]"), which must then match.
enum class TagKind { If, Elif, Else, End, Each, Index };

struct BlockTag {
    TagKind kind = TagKind::If;
    qsizetype start = 0;                        // the "[" in the text searched
    qsizetype stop = 0;                         // one past the "]"
    QString text;                               // as written, from "[" to "]"
    QString argument;                           // the condition or the group, trimmed
    std::optional<TagKind> closes;              // what "[#end WORD]" names
    std::shared_ptr<const Condition> condition; // of [#if] and [#elif]
    int place = 0; // the line or paragraph it stands in, counted from 1 (set by the caller)
};

// Something in the tags that stops a build, where it stands in the text searched.
struct TagProblem {
    qsizetype start = 0;
    qsizetype stop = 0;
    QString message;
};

// Whether the text may hold a tag at all: a text without "[#" pays nothing more.
bool mayHoldBlockTags(QStringView text);

// Appends the tags of `text` in order, and what cannot be read to `problems` (an unknown keyword,
// a condition that cannot be read, a tag without "]" before the line ends). `locale` reads the
// numbers and dates of conditions.
// `conditions`, when given, keeps the conditions read, by their text, for the next call: a part's
// many paragraphs often ask the same.
using ConditionCache = QHash<QString, std::shared_ptr<const Condition>>;
void findBlockTags(QStringView text, const EditionLocale &locale, QList<BlockTag> &tags,
                   QList<TagProblem> &problems, ConditionCache *conditions = nullptr);

// The tag as written, for messages: "[#if x]" in quotes, shortened when long.
QString quotedTag(const BlockTag &tag);

// Blocks made of the tags of one text (or part), in document order.
struct Block {
    enum class Kind { If, Each };
    Kind kind = Kind::If;
    QList<int> tags; // the opening tag, then [#elif] and [#else], then [#end]
    int parent = -1;
    QList<int> children; // blocks directly inside, in order
    int depth = 1;
};

struct BlockTree {
    QList<Block> blocks;
    QList<int> topLevel;
    // Per tag: its block (-1 for [#index], which belongs to `indexBlock`).
    QList<int> blockOfTag;
    // Per tag: for [#index], the innermost block around it; -1 otherwise.
    QList<int> indexBlock;
};

// The most blocks may nest inside one another.
inline constexpr int MostBlockDepth = 32;

// Pairs the tags into blocks. A problem names the tag at fault: an [#end] that closes nothing or
// the wrong kind, an [#elif] or [#else] outside [#if] or after its [#else], a second [#else], an
// [#index] outside [#each], a block never closed, nesting deeper than MostBlockDepth. Returns
// whether the tags make blocks; `problems` receives (tag index, message) for each fault.
struct TreeProblem {
    int tag = 0;
    QString message;
    bool unbalanced = false; // a block never closed, or an [#end] that closes none or the wrong kind
};
bool makeBlockTree(const QList<BlockTag> &tags, BlockTree &tree, QList<TreeProblem> &problems);
