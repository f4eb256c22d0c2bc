// replaceVars over random templates, answers, answer lists and modifiers, for every kind of
// document. Each run must end within the fuzzer's time and memory limits (nesting and growth are
// bounded), and a Word or PowerPoint part that was well-formed must stay so, without a character
// XML 1.0 forbids.
//
// Input: choice (kind in the low two bits), then fields: the template text, the answers
// (name=value lines as a project holds them), then up to three answer lists (first line: the
// file name, the rest: the entries).

#include "FuzzInput.h"
#include "common/WellFormedXml.h"
#include "core/base/NameValueList.h"
#include "core/base/PelkoError.h"
#include "core/base/StringFns.h"
#include "core/engine/SubstitutionBudget.h"
#include "core/engine/TemplateEngine.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

QString Escaped(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    // What XML cannot hold at all: the template stands for a part an office program wrote.
    escaped.removeIf([](QChar c) { return !isXml10Char(c.unicode()) && !c.isSurrogate(); });
    return escaped;
}

// The template text as the only text of a Word list paragraph or of a slide's text box.
QString OfficePart(OutputKind kind, const QString &text)
{
    if (kind == okDOCX)
        return QStringLiteral("<w:document xmlns:w=\"w\"><w:body><w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/>"
                              "<w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t xml:space=\"preserve\">") +
               Escaped(text) + QStringLiteral("</w:t></w:r></w:p></w:body></w:document>");
    return QStringLiteral("<p:sld xmlns:p=\"p\" xmlns:a=\"a\"><p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/>"
                          "<a:p><a:r><a:t>") +
           Escaped(text) + QStringLiteral("</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>");
}

QString ListFileName(const QString &line, int index)
{
    QString name;
    for (const QChar c : line.left(20)) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'_')
            name += c;
    }
    return (name.isEmpty() ? QStringLiteral("list%1").arg(index) : name) + QStringLiteral(".txt");
}

QDate FixedToday()
{
    return QDate(2024, 6, 15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const FuzzInput input(data, size);
    const auto kind = OutputKind(input.choice & 3);
    const bool office = kind == okDOCX || kind == okPPTX;

    QDir lists(folder.filePath(QStringLiteral("Lists")));
    lists.removeRecursively();
    bool bracketsInValues = false;
    if (input.fields.size() > 2) {
        QDir().mkpath(lists.path());
        for (int index = 2; index < std::min<int>(5, int(input.fields.size())); ++index) {
            const QString list = input.text(index);
            const QString entries = list.section(u'\n', 1);
            bracketsInValues = bracketsInValues || entries.contains(u'[') || entries.contains(u']');
            const QString name = ListFileName(list.section(u'\n', 0, 0), index);
            QFile file(lists.filePath(name));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(entries.toUtf8());
        }
    }
    const NameValueList answers = NameValueList::fromText(input.text(1));
    for (const QString &line : answers.lines()) {
        const QString value = NameValueList::valueOf(line);
        bracketsInValues = bracketsInValues || value.contains(u'[') || value.contains(u']');
    }

    const QString part = office ? OfficePart(kind, input.text(0)) : input.text(0);
    QString text = part;
    TemplateEngine engine(lists.path(), 1, &FixedToday);
    try {
        // A sixteenth of a build's allowance: every runaway input still reaches it, in a
        // sixteenth of the time (a filled list entry rereads the lists, which is slow).
        const SubstitutionBudget::Scope budget(SubstitutionBudget::Allowance / 16);
        engine.replaceVars(answers, kind, text);
    } catch (const PelkoError &) {
        // Dates beyond the calendar, numbers too large, the budget: reported, not crashed.
    }
    if (engine.varReplacementRecursionDepth() != 0)
        FuzzFailure("the nesting depth was not restored");
    if (office) {
        // A bracket in a value may make a reference that reaches across elements, as the template
        // language allows; a character XML forbids is never allowed.
        const QString problem = xml10Problem(text);
        if (!problem.isEmpty() && (problem.startsWith(u"the character") || !bracketsInValues))
            FuzzFailure("an office part is no longer well-formed XML:", problem + u'\n' + text);
    }
    return 0;
}
