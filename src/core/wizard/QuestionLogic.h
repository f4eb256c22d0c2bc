#pragma once

#include "core/logic/Condition.h"
#include "core/logic/Expression.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the directives of a question file (edition_format=2) add to its sections and questions:
// lines beginning with "@" under a question or a section heading.
//
//   @ask if COND                   the question (or, under a heading, the section) is asked only
//                                  while COND holds
//   @choice radio: a=A | b=B       a choice: option buttons (radio), a drop-down (list) or check
//   @choice list from NAME         boxes (checkboxes); the value is recorded, the label shown;
//                                  "from NAME" takes the entries of the answer list NAME
//   @yesno                         Yes and No, recorded "yes" and "no"
//   @repeat GROUP 1..20 : Item     under a heading: the section's questions are the fields of a
//                                  group, asked as a table; GROUP=N and field.R record it
//   @compute NAME = EXPR           a value computed at every build, never asked or stored; in a
//                                  repeated section, a field of the group computed for each row

enum class ChoiceKind { None, Radio, List, Checkboxes, YesNo };

struct ChoiceOption {
    QString value; // recorded and written into documents
    QString label; // shown; the value where the line gives none
};

// The directives of one question.
struct QuestionDirectives {
    std::shared_ptr<const Condition> askIf; // none: always asked
    ChoiceKind choice = ChoiceKind::None;
    // The options in order; for YesNo "yes" and "no" with labels left to the window. Filled from
    // the answer list `optionsList` once the edition's lists are read (QuestionModel::takeListChoices).
    QList<ChoiceOption> options;
    QString optionsList;
    int line = 0;       // of the question, counted from 1
    int choiceLine = 0; // of its @choice or @yesno
};

// The directives of one section.
struct SectionDirectives {
    std::shared_ptr<const Condition> askIf;
    int group = -1; // into QuestionLogic::groups for a repeated section
    int line = 0;
};

// A repeated section: its questions are the fields of each row.
struct GroupDefinition {
    QString name;
    int section = 0;
    int minimum = 1;
    int maximum = 100;
    QString itemLabel;  // what one row is called ("Item"); empty where the file names none
    QStringList fields; // the section's variables, in order (its computes are not among them)
};

struct ComputeDefinition {
    QString name;
    QString text; // the expression as written
    std::shared_ptr<const Expression> expression;
    int line = 0;
    int section = 0;
    int group = -1; // a field of this group, worked out for each row; -1 for one value
};

// A directive or a question the file cannot be read with, and its line.
struct QuestionFileProblem {
    int line = 0;
    QString message;
    bool operator==(const QuestionFileProblem &other) const = default;
};

struct QuestionLogic {
    QList<SectionDirectives> sections;          // parallel to QuestionModel::sectionNames
    QList<QList<QuestionDirectives>> questions; // parallel to QuestionModel::questions
    QList<GroupDefinition> groups;
    // In an order each can be worked out in: every compute after those it reads.
    QList<ComputeDefinition> computes;
    QList<QuestionFileProblem> problems; // in the order of their lines
    EditionLocale locale;                // that numbers and dates in the file were read with

    // The group `name` names (letter case ignored), the compute, the group a field belongs to;
    // -1 for none.
    int groupNamed(QStringView name) const;
    int computeNamed(QStringView name) const;
    int groupOfField(QStringView field) const;
};

// A choice question's answer as it is recorded: for check boxes one value per line (blank lines
// left out), otherwise one value; each value in the spelling of its option (letter case ignored
// in `answer`). Nothing when a value is none of the options. A question that offers no options
// (no choice, or a list the edition has not) takes any answer as it is.
std::optional<QString> choiceAnswerOf(const QuestionDirectives &question, const QString &answer);

// "line 12: ..." as the window and pelko-build name a problem.
QString describeQuestionFileProblem(const QuestionFileProblem &problem);
