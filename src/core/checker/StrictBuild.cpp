/*
 * Collects what has to stop a strict build, in two steps. The filler made by watching() looks at
 * each text just before it is filled and notes the unreadable answers and the block problems it
 * meets there. After the build has filled its document, findings() searches the result for
 * references still standing in it and lists them behind those notes. The notes stay in the object
 * and nothing here clears them, so one StrictBuild belongs to one build.
 */
#include "core/checker/StrictBuild.h"

#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/builders/OfficeBuild.h"
#include "core/builders/PackageCopy.h"
#include "core/builders/TextBuild.h"
#include "core/checker/AnswerCheck.h"
#include "core/checker/OfficeParagraphs.h"
#include "core/checker/TextTemplateLines.h"
#include "core/engine/ReferenceScanner.h"

#include <algorithm>

namespace {

// `names` is a copy, so the caller's lists stay as they were. A name the edition already defines
// is appended again; only empty names are passed over.
KnownNames withAnswerNames(KnownNames names, const NameValueList &answers)
{
    for (const QString &line : answers.lines()) {
        const QString name = trimControl(NameValueList::nameOf(line));
        if (!name.isEmpty())
            names.variables.append(name);
    }
    return names;
}

// The order of the cases matters: nameAt() is asked last, when `known` is certain to be an index
// and not negative.
QString leftMessage(QStringView paragraph, const WrittenReference &reference, const ReferenceNames &names)
{
    const QString quoted = quotedReference(paragraph, reference);
    if (!reference.closed)
        return QStringLiteral("%1 is not closed and is left in the document.").arg(quoted);
    if (reference.known < 0)
        return QStringLiteral("No question and no answer list is called \"%1\": %2 is left in the document.")
            .arg(reference.name, quoted);
    return QStringLiteral(
               "%1 is left in the document: %2 has no answer, or the build could not fill it there "
               "(a list where none can be made, a reference typed in several runs).")
        .arg(quoted, names.nameAt(reference.known));
}

// `scripts` counts positions in the whole text, `reference.start` in the paragraph, so `offset` is
// added: a paragraph at 400 with a reference at 12 asks for 412. Inside a script only unknown
// names are passed over; a known name left there is still reported.
void addLeftovers(QStringView paragraph, const QString &part, int line, const ReferenceNames &names,
                  QList<TemplateFinding> &findings, const ScriptRanges *scripts = nullptr,
                  qsizetype offset = 0)
{
    for (const WrittenReference &reference : names.find(paragraph)) {
        if (reference.known < 0 && scripts && scripts->contains(offset + reference.start))
            continue;
        findings.append(findingAt(reference, paragraph, FindingKind::LeftInDocument, part, line,
                                  leftMessage(paragraph, reference, names)));
    }
}

// Every XML part of the filled package, in the order of their names: body, headers, footers,
// notes and the rest. A part that cannot be read or parsed holds nothing to show.
void addOfficeLeftovers(const QByteArray &package, const ReferenceNames &names,
                        QList<TemplateFinding> &findings)
{
    const PackageReader reader(package);
    QList<const PackageEntry *> parts;
    for (const qsizetype index : entriesToWriteAgain(reader)) {
        if (reader.entries().at(index).name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            parts.append(&reader.entries().at(index));
    }
    std::sort(parts.begin(), parts.end(),
              [](const PackageEntry *a, const PackageEntry *b) { return a->name < b->name; });
    for (const PackageEntry *part : parts) {
        // Declared before `document` and so destroyed after it: a document parsed in place goes on
        // pointing into this buffer.
        QByteArray bytes;
        pugi::xml_document document;
        try {
            bytes = reader.read(*part, OfficeBuild::MostPartBytes);
            if (!loadOfficePartInPlace(document, bytes))
                continue;
        } catch (const PelkoError &) {
            continue;
        }
        forEachOfficeParagraph(document, [&](const OfficeParagraph &paragraph) {
            addLeftovers(paragraph.text, part->name, paragraph.number, names, findings);
        });
    }
}

} // namespace

// The answers are checked once, here; watching() later only looks up which of the unreadable ones
// a text uses. The block names get the edition's names and the answers separately, not the merged
// list in m_names.
StrictBuild::StrictBuild(const KnownNames &names, const NameValueList &answers, const EditionLocale &locale,
                         EditionFormat format)
    : m_names(withAnswerNames(names, answers))
    , m_unreadableAnswers(checkAnswers(answers, locale, true))
    , m_format(format)
    , m_locale(locale)
    , m_blockNames(names, &answers, locale)
{
}

TemplateFiller StrictBuild::watching(TemplateFiller filler)
{
    // All the notes are taken before `filler` runs, because it changes `text` and a reference it
    // has filled can no longer be found.
    return [this, filler = std::move(filler)](QString &text, OutputKind kind) {
        m_kind = kind;
        // An answer already noted is not searched for again, so one used in ten parts gives one
        // finding.
        for (const TemplateFinding &answer : m_unreadableAnswers) {
            if (m_usedUnreadable.contains(answer))
                continue;
            // The engine's own search: where it finds a reference, its stage reads the answer.
            ReferenceScanner scanner(text, lowerEachCodeUnit(trimControl(answer.reference)));
            if (scanner.next())
                m_usedUnreadable.append(answer);
        }
        if (m_format == EditionFormat::Logic) {
            for (const TemplateFinding &finding :
                 blockFindings(text, kind, QString(), m_blockNames, m_locale)) {
                // Other kinds of block findings are dropped here. The two kept carry no part name,
                // as a filler is handed only the text.
                if (finding.kind == FindingKind::NoGroup || finding.kind == FindingKind::UnknownName)
                    m_blockFindings.append(finding);
            }
        }
        filler(text, kind);
    };
}

QList<TemplateFinding> StrictBuild::findings(const PreparedDocument &document) const
{
    QList<TemplateFinding> findings = m_usedUnreadable + m_blockFindings;
    if (const auto *office = dynamic_cast<const OfficeBuild *>(&document)) {
        addOfficeLeftovers(office->documentBytes(), m_names, findings);
    } else if (const auto *text = dynamic_cast<const TextBuild *>(&document)) {
        // Depends on the kind the watching filler was last handed; if that filler never ran,
        // m_kind is still okTXT and no scripts are looked for.
        const ScriptRanges scripts(m_kind == okHTML ? text->text() : QString());
        // Lines are counted in the filled text, so their numbers can differ from the template's
        // once an answer has added lines.
        for (const TextTemplateLine &line : textTemplateLines(text->text()))
            addLeftovers(line.text, QString(), line.number, m_names, findings, &scripts, line.offset);
    } else {
        throw PelkoError(QStringLiteral("A strict build cannot look into this kind of document."));
    }
    return findings;
}
