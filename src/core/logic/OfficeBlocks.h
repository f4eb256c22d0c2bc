#pragma once

#include "core/base/EditionLocale.h"
#include "core/logic/BlockAnswers.h"
#include "core/logic/BlockResolution.h"
#include "core/logic/LogicProblem.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// The blocks of a Word or slide part, resolved over its XML where paragraphs, runs, table rows and
// cells are known:
//
// - a paragraph that holds nothing but tags (and blanks) goes with its tags;
// - a block whose tags stand in one paragraph is inline and keeps the text's formatting; one
//   [#if] that fills its paragraph takes the paragraph with it when nothing of it is kept;
// - a block whose tags stand in paragraphs of one parent (the body, a cell, a text box, a shape's
//   text) keeps, drops or copies the paragraphs and tables between them; a tag in a paragraph of
//   other text counts on the side where that text is;
// - a block whose tags stand in two or more cells of one table takes whole rows; a row that holds
//   nothing but tags goes with them;
// - any other placement is refused, quoting both ends and where they are.
//
// What the build leaves is still a valid part: every table cell ends with a paragraph, a table
// left without rows goes (on a slide, with its frame), a paragraph stays between two tables that
// would touch, a paragraph holding the section's settings is never removed, and copies give their
// pictures, bookmarks and paragraph ids new numbers.

// New numbers for what copies must not repeat, shared by every part of one document.
struct CopyNumbers {
    quint32 next = 0x30000000; // far above what word processors give
};

// Whether a reference name (lowered) is one a build fills, so that a reference split over runs is
// joined: a name of the answers or the answer lists.
using KnownReference = std::function<bool(const QString &loweredName)>;

// Joins the tags and the known references that the word processor split over several runs of one
// paragraph: the first run takes the whole text, the others lose it (and keep the rest of theirs).
// Tags or references written in character data sections are left as they are. Returns how many
// were joined. `word`: the part is Word's, whose runs drop blanks at their ends unless told not to.
// `joined`, when given, receives what was joined.
struct JoinedSplit {
    int paragraph = 0; // its number in the part
    QString paragraphText;
    qsizetype start = 0; // the tag or reference in paragraphText
    qsizetype stop = 0;
    int pieces = 0; // how many runs it was typed in
};
int joinSplitReferences(QString &xml, bool word, const KnownReference &known,
                        QList<JoinedSplit> *joined = nullptr);

// Joins what is split (joinSplitReferences), then resolves every block of the part in place.
// Throws PelkoError for the first problem (naming its paragraph), and whatever `budget` throws.
// A part without "[" is left as it is; one that is no well-formed XML too, unless it holds "[#".
void resolveOfficeBlocks(QString &xml, bool word, const BlockAnswers &answers, const CopyBudget &budget,
                         CopyNumbers &numbers, const KnownReference &known);

// Every problem of the part's blocks, without resolving them (and without joining: tags split over
// runs are read as the author sees them). `tags` receives the tags found.
QList<LogicProblem> checkOfficeBlocks(const QString &xml, const EditionLocale &locale,
                                      QList<BlockTag> *tags = nullptr);
