/*
 * Finds the problems of a template without building it. check() chooses the text or the office
 * path by the kind of file; both cut the template into lines or paragraphs and hand them to a
 * Check, which looks up the references and appends a finding for each problem. Office parts that
 * builds do not fill go through Check::notFilled() instead. With blocks, the places inside rows
 * are worked out before the paragraphs of a text or part are checked, because Check consults them.
 * A template or part that builds fill but that cannot be read becomes a finding, while an
 * unsupported kind of file throws.
 */
#include "core/checker/TemplateChecker.h"

#include "core/base/NameValueList.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/base/TextUtil.h"
#include "core/builders/BuildError.h"
#include "core/builders/PreparedDocument.h"
#include "core/checker/ModifierCheck.h"
#include "core/checker/OfficeParagraphs.h"
#include "core/checker/OfficeTemplateParts.h"
#include "core/checker/RangeCheck.h"
#include "core/checker/SharedTexts.h"
#include "core/checker/TextTemplateLines.h"
#include "core/edition/Configuration.h"
#include "core/engine/AnswerLists.h"
#include "core/engine/ListRendering.h"
#include "core/engine/OfficeListRenderer.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionModel.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Concerns a whole part, or the whole template when `part` is empty, so line, reference and
// excerpt are left at their defaults.
TemplateFinding unreadable(const QString &part, const QString &message)
{
    TemplateFinding finding;
    finding.kind = FindingKind::UnreadableTemplate;
    finding.part = part;
    finding.message = message;
    return finding;
}

// `reference.stop` is the position just after what was read as the reference, and what stands
// there decides the message. In "[Name, x" with a stop of 5 the comma is quoted as the obstacle; a
// "[" there means the next reference began first; a stop at the paragraph's size means the text
// ran out.
QString unclosedMessage(QStringView paragraph, const WrittenReference &reference)
{
    const QString quoted = quotedReference(paragraph, reference);
    if (reference.stop < paragraph.size() && paragraph.at(reference.stop) != u'[') {
        // A character outside the basic plane takes two code units; quoting only the first would
        // put half a character into the message.
        const qsizetype length = paragraph.at(reference.stop).isHighSurrogate() ? 2 : 1;
        return QStringLiteral("%1 is not closed: \"%2\" follows the name, where a build needs \"]\", a "
                              "blank or a tab, so a build leaves it as written.")
            .arg(quoted, paragraph.mid(reference.stop, length).toString());
    }
    if (reference.stop < paragraph.size())
        return QStringLiteral("%1 is not closed: a \"]\" is missing before the next \"[\". A build takes "
                              "everything up to the next \"]\" as one reference.")
            .arg(quoted);
    return QStringLiteral("%1 is not closed: its paragraph ends without a \"]\".").arg(quoted);
}

// Why the list renderer passes a paragraph by, when it is not the reference's own spelling.
QString listPlaceProblem(const OfficeParagraph &paragraph, OutputKind kind)
{
    // Climbs from the paragraph towards the root, so the innermost listed container gives the
    // reason: a table cell inside a text box is reported as a table cell.
    for (pugi::xml_node node = paragraph.node.parent(); node; node = node.parent()) {
        const std::string_view name = node.name();
        if (name == "w:tc" || name == "a:tc")
            return QStringLiteral("it stands in a table cell");
        if (name == "w:txbxContent")
            return QStringLiteral("it stands in a text box");
        if (name == "p:grpSp")
            return QStringLiteral("it stands in a group of shapes");
        if (name == "w:sdtContent")
            return QStringLiteral("it stands in a content control");
    }
    if (kind == okDOCX) {
        // Catches the containers not named above: a list needs a paragraph whose direct parent is
        // the body.
        if (std::string_view(paragraph.node.parent().name()) != "w:body")
            return QStringLiteral("it does not stand directly in the document's body");
        if (!hasOwnWordNumbering(paragraph.node))
            return QStringLiteral(
                "its paragraph is not a bulleted or numbered list paragraph (numbering that "
                "comes only from a paragraph style does not count)");
    }
    // Empty means that the place is not to blame; checkListPlace() then looks at the runs.
    return QString();
}

// What builds do with the parts they do not fill, by the part's name.
QString unfilledPartName(const QString &part)
{
    // QFileInfo only takes the path apart here, no file is touched:
    // "ppt/notesSlides/notesSlide1.xml" gives the folder "ppt/notesSlides". The file name is tried
    // first, then the folder.
    const QString name = QFileInfo(part).fileName();
    const QString folder = QFileInfo(part).path();
    if (name.startsWith(u"header"))
        return QStringLiteral("this header");
    if (name.startsWith(u"footer"))
        return QStringLiteral("this footer");
    if (name == u"footnotes.xml")
        return QStringLiteral("the footnotes");
    if (name == u"endnotes.xml")
        return QStringLiteral("the endnotes");
    if (name == u"comments.xml")
        return QStringLiteral("the comments");
    if (folder.endsWith(u"notesSlides"))
        return QStringLiteral("the speaker notes");
    if (folder.endsWith(u"slideLayouts"))
        return QStringLiteral("this slide layout");
    if (folder.endsWith(u"slideMasters"))
        return QStringLiteral("this slide master");
    return QStringLiteral("this part");
}

// What an edition with blocks checks besides the references.
struct BlockCheck {
    // Borrowed from the TemplateChecker, which outlives the call to check() that uses them.
    const BlockNames &names;
    const EditionLocale &locale;
    // Line or paragraph numbers. They are counted anew in every part, so the set has to be
    // replaced before the paragraphs of the next part are checked.
    QSet<int> insideRows; // of the text or part being checked
};

// Applies the checks to one line or paragraph at a time and appends to the caller's list. It holds
// references and a pointer to its caller's objects, so it must not outlive them; through the
// pointer it also sees each new `insideRows` the caller sets between parts. A null `blocks` means
// an edition without blocks.
class Check
{
public:
    Check(const ReferenceNames &names, RangeCheck &ranges, QList<TemplateFinding> &findings,
          const BlockCheck *blocks)
        : m_names(names)
        , m_ranges(ranges)
        , m_findings(findings)
        , m_blocks(blocks)
    {
    }

    // `office`: the paragraph's runs, for an office part; `reportUnknown`: whether a name
    // nobody defines counts at a position of the paragraph.
    void paragraph(QStringView text, const QString &part, int line, const OfficeParagraph *office,
                   OutputKind kind, const std::function<bool(qsizetype)> &reportUnknown)
    {
        // Without blocks, block tags are reported as needing them. With blocks, the caller has
        // already run blockFindings() over the whole text, since a block can span many paragraphs.
        if (!m_blocks) {
            for (TemplateFinding &finding : tagsNeedingBlocks(text, part, line))
                addFinding(std::move(finding));
        }
        for (const WrittenReference &reference : m_names.find(text)) {
            if (!reference.closed) {
                add(FindingKind::UnclosedReference, part, line, text, reference,
                    unclosedMessage(text, reference));
                // One finding is enough here: the checks below rely on a complete name and
                // complete modifiers.
                continue;
            }
            const QString quoted = quotedReference(text, reference);
            // With blocks, builds join what is split.
            if (office && !m_blocks) {
                // More than one piece means that the reference crosses runs. The checks below
                // still follow, so a split reference with an unknown name gives two findings.
                const qsizetype pieces = office->piecesIn(reference.start, reference.stop).size();
                if (pieces > 1)
                    add(FindingKind::SplitReference, part, line, text, reference,
                        QStringLiteral(
                            "%1 is typed in %2 pieces with different formatting (a spelling mark, a "
                            "revision or a font change inside it), so a build does not find it "
                            "as one reference. Retype it in one go, or join it with pelko-build "
                            "--repair-template.")
                            .arg(quoted)
                            .arg(pieces));
            }
            if (reference.known < 0) {
                // Row fields are known from the answers alone.
                const bool rowField =
                    m_blocks && (m_blocks->names.knows(reference.name) ||
                                 (!m_blocks->names.hasAnswers() && m_blocks->insideRows.contains(line)));
                if (!rowField && reportUnknown(reference.start))
                    add(FindingKind::UnknownName, part, line, text, reference,
                        QStringLiteral("No question and no answer list is called \"%1\", so %2 stays in the "
                                       "document as written.")
                            .arg(reference.name, quoted));
                // Needed even when nothing was reported: `known` is negative here and must not
                // reach nameAt().
                continue;
            }
            const QString &name = m_names.nameAt(reference.known);
            for (const QString &problem :
                 modifierProblems(name, m_names.isAnswerList(reference.known), reference.modifiers))
                add(FindingKind::UnknownModifier, part, line, text, reference,
                    QStringLiteral("In %1, %2").arg(quoted, problem));
            // Answer lists are left out: the range check is about dates and numbers taken from
            // variables.
            if (!m_names.isAnswerList(reference.known)) {
                for (const QString &problem : m_ranges.problems(name, reference.modifiers))
                    add(FindingKind::OutOfRange, part, line, text, reference,
                        QStringLiteral("In %1, %2").arg(quoted, problem));
            }
            // Text templates pass no `office`, so the place of a list is judged only in office
            // parts.
            if (office && listKindOf(reference.modifiers) != ListKind::None)
                checkListPlace(*office, kind, part, reference, quoted);
        }
    }

    // Reports every reference in the part once, whether or not it is closed or its name known: as
    // the part is copied unchanged, further checks of the reference would tell nothing more.
    void notFilled(QStringView text, const QString &part, int line, OutputKind kind)
    {
        const QString filled = kind == okDOCX ? QStringLiteral("the main text of a Word document")
                                              : QStringLiteral("the slides of a presentation");
        for (const WrittenReference &reference : m_names.find(text)) {
            add(FindingKind::NotFilled, part, line, text, reference,
                QStringLiteral("Builds fill only %1; %2 is copied as it is, so %3 stays in the document as "
                               "written.")
                    .arg(filled, unfilledPartName(part), quotedReference(text, reference)));
        }
    }

private:
    // Asks the list renderer's own test first and looks for a reason only after a refusal, so the
    // check agrees with the build even where listPlaceProblem() could name a container.
    void checkListPlace(const OfficeParagraph &paragraph, OutputKind kind, const QString &part,
                        const WrittenReference &reference, const QString &quoted)
    {
        const QString referenceText = paragraph.text.mid(reference.start, reference.stop - reference.start);
        const bool taken = kind == okDOCX ? wordListRendererTakes(paragraph.node, referenceText)
                                          : slideListRendererTakes(paragraph.node, referenceText);
        if (taken)
            return;
        QString problem = listPlaceProblem(paragraph, kind);
        if (problem.isEmpty()) {
            // A split reference is reported as such; joined, it may well be rendered.
            if (paragraph.piecesIn(reference.start, reference.stop).size() > 1)
                return;
            problem =
                QStringLiteral("it does not stand in a plain run of its paragraph (it is inside a link, a "
                               "field or a tracked change)");
        }
        add(FindingKind::ListNotRendered, part, paragraph.number, paragraph.text, reference,
            QStringLiteral("The list asked for in %1 cannot be made: %2. The reference stays in the document "
                           "as written.")
                .arg(quoted, problem));
    }

    void add(FindingKind kind, const QString &part, int line, QStringView paragraph,
             const WrittenReference &reference, const QString &message)
    {
        addFinding(findingAt(reference, paragraph, kind, part, line, message));
    }

public:
    // The strings are passed to m_texts while the finding is still here; after the move below it
    // no longer holds them.
    void addFinding(TemplateFinding finding)
    {
        m_texts.share(finding.reference);
        m_texts.share(finding.excerpt);
        m_texts.share(finding.message);
        m_findings.append(std::move(finding));
    }

private:
    const ReferenceNames &m_names;
    RangeCheck &m_ranges;
    QList<TemplateFinding> &m_findings;
    const BlockCheck *m_blocks;
    SharedTexts m_texts;
};

void checkTextTemplate(const QString &templatePath, OutputKind kind, const ReferenceNames &names,
                       RangeCheck &ranges, QList<TemplateFinding> &findings, std::optional<BlockCheck> blocks)
{
    QString text;
    try {
        text = getFileToString(templatePath);
    } catch (const PelkoError &error) {
        findings.append(
            unreadable(QString(), QStringLiteral("The template cannot be read. ") + error.message()));
        return;
    }
    // Without this an empty template would give no lines and so no findings, though builds refuse
    // it.
    if (text.isEmpty()) {
        findings.append(
            unreadable(QString(), QStringLiteral("The template is empty: a build stops with \"%1\".")
                                      .arg(BuildMessage::EmptyTemplate)));
        return;
    }
    // Script code has square brackets of its own, as in an array index, so in HTML an unknown name
    // inside a script is not reported.
    const ScriptRanges scripts(kind == okHTML ? text : QString());
    if (blocks) {
        findings += blockFindings(text, kind, QString(), blocks->names, blocks->locale);
        // Has to be set before the loop below, where Check looks up each line number in it.
        blocks->insideRows = placesInsideRows(text, kind, blocks->locale);
    }
    Check check(names, ranges, findings, blocks ? &*blocks : nullptr);
    for (const TextTemplateLine &line : textTemplateLines(text)) {
        // `position` counts from the start of the line, the script ranges from the start of the
        // text: a reference at 5 in a line with offset 120 is looked up at 125.
        check.paragraph(line.text, QString(), line.number, nullptr, kind,
                        [&](qsizetype position) { return !scripts.contains(line.offset + position); });
    }
}

void checkOfficeTemplate(const QString &templatePath, OutputKind kind, const ReferenceNames &names,
                         RangeCheck &ranges, QList<TemplateFinding> &findings,
                         std::optional<BlockCheck> blocks)
{
    // Optional so that it can be constructed inside the try block and still be used after it.
    std::optional<OfficeTemplateParts> package;
    try {
        package.emplace(templatePath, kind, blocks ? EditionFormat::Logic : EditionFormat::Plain);
    } catch (const PelkoError &error) {
        findings.append(
            unreadable(QString(), QStringLiteral("The template cannot be read. ") + error.message()));
        return;
    }
    Check check(names, ranges, findings, blocks ? &*blocks : nullptr);
    // Office parts have no scripts to spare, so an unknown name counts at every position.
    const auto always = [](qsizetype) { return true; };
    for (const QString &part : package->filledParts()) {
        QByteArray bytes;
        try {
            bytes = package->read(part);
        } catch (const PelkoError &error) {
            // Only this part is given up; the remaining parts are still checked.
            findings.append(unreadable(part, error.message()));
            continue;
        }
        // The three bytes are the UTF-8 byte order mark: a part holding nothing else is as empty
        // as one with no bytes.
        if (bytes.isEmpty() || bytes == "\xEF\xBB\xBF") {
            findings.append(unreadable(part, QStringLiteral("The part is empty: a build stops with \"%1\".")
                                                 .arg(BuildMessage::TemplateProcessing)));
            continue;
        }
        if (blocks) {
            // Decoded to a string of its own before the parsing below, which works in the buffer
            // and may change it. Block findings are therefore reported even for a part that turns
            // out not to be well-formed.
            const QString xml = decodeText(bytes, TextEncoding::Utf8);
            for (TemplateFinding &finding : blockFindings(xml, kind, part, blocks->names, blocks->locale))
                check.addFinding(std::move(finding));
            // These numbers are compared with `paragraph.number` below, so placesInsideRows() and
            // forEachOfficeParagraph() have to count paragraphs alike.
            blocks->insideRows = placesInsideRows(xml, kind, blocks->locale);
        }
        // Parsed where it lies: the check needs the bytes no more.
        pugi::xml_document document;
        if (!loadOfficePartInPlace(document, bytes)) {
            findings.append(
                unreadable(part, QStringLiteral("The part is not well-formed XML, so it cannot be "
                                                "checked; a build fills it as text.")));
            continue;
        }
        forEachOfficeParagraph(document, [&](const OfficeParagraph &paragraph) {
            check.paragraph(paragraph.text, part, paragraph.number, &paragraph, kind, always);
        });
    }
    // Parts that builds copy: a reference in them is reported as not filled, and nothing else is
    // checked.
    for (const QString &part : package->otherXmlParts()) {
        QByteArray bytes;
        pugi::xml_document document;
        // A part that cannot be read is no business of builds, which copy it as it is.
        try {
            bytes = package->read(part);
            if (!loadOfficePartInPlace(document, bytes))
                continue;
        } catch (const PelkoError &) {
            continue;
        }
        forEachOfficeParagraph(document, [&](const OfficeParagraph &paragraph) {
            check.notFilled(paragraph.text, part, paragraph.number, kind);
        });
    }
}

} // namespace

// Collects variables from the questions and list names from the files in Lists. An error in the
// questions file goes on to the caller, while one in the lists becomes a finding and the names are
// still gathered.
KnownNames readKnownNames(const QString &appDocDir, QList<TemplateFinding> *problems)
{
    KnownNames names;
    // The file name is appended directly, so `appDocDir` must end with a separator: "C:/Docs"
    // would give "C:/Docsvars.txt".
    const QString varsPath = appDocDir + QStringLiteral("vars.txt");
    if (QFileInfo::exists(varsPath)) {
        const QuestionModel model = readQuestionModel(varsPath);
        for (const QStringList &section : model.questions) {
            for (const QString &line : section) {
                const QString name = questionVariableName(line);
                // Duplicates are found without regard to case and the first spelling stays: after
                // "City", a question named "city" adds nothing.
                if (!name.isEmpty() && !names.variables.contains(name, Qt::CaseInsensitive))
                    names.variables.append(name);
            }
        }
    }
    const QString listsFolder = appDocDir + QStringLiteral("Lists");
    AnswerListTable lists;
    try {
        // Loaded only to learn whether builds could load the lists; the table is not read
        // afterwards.
        loadAnswerLists(listsFolder, lists);
    } catch (const PelkoError &error) {
        // A caller that passes no list of problems gets the names without being told of the error.
        if (problems) {
            TemplateFinding finding;
            finding.kind = FindingKind::UnusableLists;
            finding.reference = QDir::toNativeSeparators(listsFolder);
            finding.message =
                QStringLiteral("The answer lists cannot be read (\"%1\"), so every build stops "
                               "with this error. Two list files whose names differ only in letter "
                               "case give one list name.")
                    .arg(error.message());
            problems->append(finding);
        }
    }
    // The names of every list file, also those after a file the loading stopped at.
    for (const QString &file :
         QDir(listsFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString name = answerListName(file);
        // Two files that give the same list name, the very case that stops the loading, add it
        // once. A missing folder has no entries and leaves the list empty.
        if (!names.answerLists.contains(name))
            names.answerLists.append(name);
    }
    return names;
}

// Members are initialised in the order the class declares them: m_known must come before m_names,
// and m_known and m_locale before m_blockNames, which are built from them. The null pointer stands
// for answers not given yet.
TemplateChecker::TemplateChecker(const QString &appDocDir)
    : m_known(readKnownNames(appDocDir, &m_editionFindings))
    , m_names(m_known)
    , m_format(readEditionFormat(appDocDir))
    , m_locale(readEditionLocale(appDocDir))
    , m_blockNames(m_known, nullptr, m_locale)
{
}

TemplateChecker::TemplateChecker(const KnownNames &names, EditionFormat format, const EditionLocale &locale)
    : m_known(names)
    , m_names(names)
    , m_format(format)
    , m_locale(locale)
    , m_blockNames(names, nullptr, locale)
{
}

// The range check and the block state are made anew for each call, so one template's results do
// not affect the next.
QList<TemplateFinding> TemplateChecker::check(const QString &templatePath) const
{
    const std::optional<OutputKind> kind = templateKindOf(templatePath);
    if (!kind)
        throw PelkoError(
            QStringLiteral("\"%1\" is not a .txt, .htm, .html, .docx or .pptx template.").arg(templatePath));
    QList<TemplateFinding> findings;
    // Without answers only what the template itself shows can be out of range, such as a date
    // offset beyond every date.
    RangeCheck ranges = m_answers ? RangeCheck(*m_answers, m_locale) : RangeCheck();
    std::optional<BlockCheck> blocks;
    if (m_format == EditionFormat::Logic)
        blocks.emplace(BlockCheck{m_blockNames, m_locale, {}});
    if (*kind == okDOCX || *kind == okPPTX)
        checkOfficeTemplate(templatePath, *kind, m_names, ranges, findings, std::move(blocks));
    else
        checkTextTemplate(templatePath, *kind, m_names, ranges, findings, std::move(blocks));
    return findings;
}

// m_blockNames is rebuilt because it was made without answers, and only after m_locale has its new
// value. m_names stays as it was: a name that only the answers define is still unknown as a plain
// reference, except where blocks accept it.
void TemplateChecker::setAnswers(const NameValueList &answers, const EditionLocale &locale)
{
    m_answers = answers;
    m_locale = locale;
    m_blockNames = BlockNames(m_known, &answers, m_locale);
}
