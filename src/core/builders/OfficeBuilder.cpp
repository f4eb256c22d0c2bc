/*
 * Builds a DOCX or PPTX in memory from a template package. The constructors obtain the bytes and
 * choose which parts to fill, then one shared routine does all the work before the constructor
 * returns. That routine fills the chosen texts in package order on the calling thread, passes
 * smaller ones to helpers for compression and carries the other entries over. The output list gets
 * its full size first, because helpers write into its elements, and they are waited for before the
 * document can be written out.
 */
#include "core/builders/OfficeBuilder.h"

#include "core/base/StringFns.h"
#include "core/builders/BuildError.h"
#include "core/builders/CompressionThreads.h"
#include "core/builders/Deflate.h"
#include "core/builders/PackageCopy.h"
#include "core/engine/SubstitutionBudget.h"

#include <QDateTime>

#include <utility>

bool IsOfficePartToFill(const QString &entryName, const QString &partPattern)
{
    // Without a slash the index is -1, so the folder is empty and the whole pattern is the name.
    const qsizetype slash = partPattern.lastIndexOf(u'/');
    const QStringView folder = QStringView(partPattern).left(slash + 1);
    const QStringView namePattern = QStringView(partPattern).mid(slash + 1);
    if (!entryName.startsWith(folder))
        return false;
    const QStringView name = QStringView(entryName).mid(folder.size());
    // A slash in what is left means a sub-folder: "ppt/slides/_rels/slide1.xml.rels" leaves
    // "_rels/slide1.xml.rels" and is refused.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    // Only a star at the start is a wildcard; anywhere else it is compared as an ordinary
    // character.
    if (namePattern.startsWith(u'*'))
        return name.endsWith(namePattern.mid(1));
    return name == namePattern;
}

bool IsOfficePartToFill(const QString &entryName, TOutputKind kind, EditionFormat format)
{
    if (IsOfficePartToFill(entryName, kind == okPPTX ? OfficeBuild::PptxParts : OfficeBuild::DocxParts))
        return true;
    if (format != EditionFormat::Logic)
        return false;
    if (kind == okPPTX)
        return IsOfficePartToFill(entryName, QStringLiteral("ppt/notesSlides/*.xml"));
    if (!IsOfficePartToFill(entryName, QStringLiteral("word/*.xml")))
        return false;
    // Drops "word/", 5 characters, which the pattern above has made certain.
    const QStringView name = QStringView(entryName).mid(5);
    return name.startsWith(u"header") || name.startsWith(u"footer") || name == u"footnotes.xml" ||
           name == u"endnotes.xml";
}

const QString OfficeBuild::DocxParts = QStringLiteral("word/document.xml");
const QString OfficeBuild::PptxParts = QStringLiteral("ppt/slides/*.xml");

// The file is read outside build, so its failure is turned into a BuildError here. The lambda may
// hold partPattern by reference because build has finished with it when the constructor ends.
OfficeBuild::OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
    : PreparedDocument(templatePath)
{
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(templatePath);
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
    build(
        std::move(bytes),
        [&partPattern](const QString &name) { return IsOfficePartToFill(name, partPattern); }, kind, false,
        filler);
}

OfficeBuild::OfficeBuild(QByteArray templateBytes, const QString &partPattern, TOutputKind kind,
                         const TemplateFiller &filler)
    : PreparedDocument(QString())
{
    build(
        std::move(templateBytes),
        [&partPattern](const QString &name) { return IsOfficePartToFill(name, partPattern); }, kind, false,
        filler);
}

// Parts are chosen by kind and format instead of a pattern, and a failing part is named only in
// the Logic format.
OfficeBuild::OfficeBuild(const QString &templatePath, TOutputKind kind, EditionFormat format,
                         const TemplateFiller &filler)
    : PreparedDocument(templatePath)
{
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(templatePath);
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
    build(
        std::move(bytes),
        [kind, format](const QString &name) { return IsOfficePartToFill(name, kind, format); }, kind,
        format == EditionFormat::Logic, filler);
}

void OfficeBuild::build(QByteArray templateBytes, const std::function<bool(const QString &)> &toFill,
                        TOutputKind kind, bool namePartInFailure, const TemplateFiller &filler)
{
    try {
        m_template.emplace(std::move(templateBytes));
        const QList<PackageEntry> &entries = m_template->entries();
        const ZipTime now = ZipTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        // All the parts of the document draw on one budget.
        const SubstitutionBudget::Scope budget;
        const QList<qsizetype> written = EntriesToWriteAgain(*m_template);
        // Helpers keep pointers to elements of this list, so it must not change size after this.
        // `written` holds indexes into the package: with 0, 2, 3 the second output, m_entries[1],
        // comes from entry 2.
        m_entries.resize(written.size());
        // Stays -1 when there is nothing to fill; the loop below then only carries entries over.
        qsizetype lastToFill = -1;
        for (qsizetype at = 0; at < written.size(); ++at) {
            if (toFill(entries.at(written.at(at)).name))
                lastToFill = at;
        }
        // The parts are filled one after the other (answer-list picks follow their order), and
        // each filled part is compressed on a helper while the next is filled; a large part is
        // compressed in chunks on all of them, and the last part here, with nothing left to do
        // beside it.
        CompressionThreads::Queue compressing;
        for (qsizetype at = 0; at < written.size(); ++at) {
            const PackageEntry &entry = entries.at(written.at(at));
            OutputEntry &output = m_entries[at];
            output.name = entry.name;
            if (!toFill(entry.name)) {
                output.data = UnchangedEntry(*m_template, entry);
                output.modified = ModifiedTimeOf(entry, now);
                continue;
            }
            QString text = DecodeText(m_template->read(entry, MostPartBytes), TextEncoding::Utf8);
            // Checked before filling: an empty template part is an error, while a filler may leave
            // a text empty.
            if (text.isEmpty())
                throw PelkoError(QStringLiteral("The part \"%1\" is empty.").arg(entry.name));
            if (namePartInFailure) {
                try {
                    filler(text, kind);
                } catch (const PelkoError &error) {
                    throw PelkoError(entry.name + QStringLiteral(": ") + error.message());
                }
            } else {
                filler(text, kind);
            }
            output.modified = now;
            // Reached only once the filler has succeeded, so the list follows the order of
            // filling.
            m_filledParts.append(entry.name);
            // The task takes a copy of this pointer and owns its text, as both local names are
            // gone by the next round. Each task writes to its own element, so the tasks need no
            // lock among themselves.
            DeflatedEntry *compressed = &output.data;
            // The size after filling decides, not the one in the template, since answers can make
            // a small part large.
            if (at != lastToFill && text.size() <= DeflateChunkLength)
                compressing.add(
                    [compressed, text = std::move(text)] { *compressed = deflateEncodedText(text); });
            else
                *compressed = deflateEncodedText(std::exchange(text, QString()));
        }
        // Until this returns, some elements of m_entries may still be unwritten.
        compressing.wait();
    } catch (const std::exception &failure) {
        throw BuildError::templateProcessing(failure);
    }
}

// Reads the finished entries without changing them, so it can be called again. The entries keep
// the order in which build placed them.
QByteArray OfficeBuild::documentBytes() const
{
    PackageWriter writer;
    for (const OutputEntry &entry : m_entries)
        writer.add(entry.name, entry.data, entry.modified);
    return writer.finish();
}
