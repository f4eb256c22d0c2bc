#pragma once

#include <QString>
#include <QStringView>
#include <QTypeInfo>

// What the template check can find. Each kind is something a build would get wrong without a
// word: a reference left in the document, a modifier that does nothing, an answer read as 0.
enum class FindingKind {
    UnknownName,        // no question and no answer list has the name
    SplitReference,     // an office reference typed in several runs of text
    UnknownModifier,    // a modifier item that no stage acts on for this reference
    ListNotRendered,    // a list modifier where the list renderer cannot act
    UnclosedReference,  // no "]" before the paragraph ends or another "[" begins
    NotFilled,          // a reference in a part of the package that builds copy as it is
    UnreadableTemplate, // the template (or a part of it) cannot be read at all
    UnusableLists,      // the answer lists stop every build
    UnreadableDate,     // a date answer that names no real day
    UnreadableNumber,   // a number answer that is no number
    LeftInDocument,     // a reference still in a built document
    OutOfRange,         // a reference whose date or number would leave what a document holds
    BlockTag,           // a block tag a build cannot read or place: unknown keyword, condition, [#else]
    UnbalancedBlock,    // a block never closed, an [#end] that closes none or the wrong kind
    BlockPlacement,     // block tags where no branch can be cut out of the document
    NoGroup,            // [#each] of a name the answers give no number of rows
    NeedsBlocks,        // block tags in an edition without edition_format=2
};

struct TemplateFinding {
    FindingKind kind = FindingKind::UnknownName;
    // The package part ("word/document.xml"); empty for text templates and for answers.
    QString part;
    // The line of a text template, or the paragraph's number in its part, counted from 1; 0
    // where there is no such place.
    int line = 0;
    // The reference as written ("[clientname capwords]"), or the variable of an answer.
    QString reference;
    // The text around it as the author sees it: document text, not markup; for an answer, its
    // line of the project ("datestart=31/12/2024").
    QString excerpt;
    // One or two sentences for the author: what is wrong and what it does to the document.
    QString message;

    bool operator==(const TemplateFinding &other) const = default;
};

// Moved in memory as it is when a list of findings grows: a check can find hundreds of thousands.
Q_DECLARE_TYPEINFO(TemplateFinding, Q_RELOCATABLE_TYPE);

// The kind as scripts see it: "unknown-name", "split-reference", ...
QString findingKindName(FindingKind kind);

// Where the finding is, for people: "line 12", "word/document.xml, paragraph 3"; empty when
// there is no place to name.
QString findingPlace(const TemplateFinding &finding);

// The finding in a few lines of plain text, as the command line prints it and a tooltip shows
// it: its place and message, then the excerpt indented.
QString describeFinding(const TemplateFinding &finding);

// The text around [start, stop) of a paragraph: about 30 characters on either side, cut at a
// blank where one is near, with "…" where text was left out; line breaks and tabs as blanks.
QString excerptAround(QStringView paragraph, qsizetype start, qsizetype stop);
