#pragma once

#include "core/base/EditionFormat.h"
#include "core/builders/PackageReader.h"
#include "core/builders/PackageWriter.h"
#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateFiller.h"

#include <QStringList>

#include <functional>
#include <optional>

// Whether a package entry is one of the parts an office build fills: it stands in the folder of
// `partPattern` (sub-folders not searched) and its name is the pattern's last component or, for
// "*.xml", any name ending so, letter case significant.
bool isOfficePartToFill(const QString &entryName, const QString &partPattern);

// Whether a package entry is a part that a build of `kind` (okDOCX or okPPTX) fills in an edition of
// `format`: the main text (DocxParts) or the slides (PptxParts); with blocks (EditionFormat::logic)
// also the headers, footers, footnotes and endnotes of word/, or the speaker notes of
// ppt/notesSlides/.
bool isOfficePartToFill(const QString &entryName, OutputKind kind, EditionFormat format);

// A DOCX or PPTX document, made in memory: the parts that carry the text are read from the
// template package, filled one by one as UTF-8 text (markup included) and compressed again; every
// other entry is copied compressed as it stands in the template, never unpacked. Nothing is
// written to disk before saveTo.
class OfficeBuild : public PreparedDocument
{
public:
    // The parts to fill, relative to the package root; only the last component may hold
    // wildcards, and sub-folders (such as the slides' _rels) are not searched.
    static const QString DocxParts; // word/document.xml
    static const QString PptxParts; // ppt/slides/*.xml

    // The most a part to fill may declare (512 MiB): its text is held in memory several times
    // over while it is filled.
    static constexpr qint64 MostPartBytes = qint64(512) * 1024 * 1024;

    // Throws BuildError (Stage::Template, "Error processing template file.") when the template
    // is not a regular file or not a package that can be read safely, when a part to fill
    // declares more than MostPartBytes or does not inflate to what it declares, is empty or
    // cannot be filled.
    // `templateBytes`, when given, are the template's, read already (a batch reads them once for
    // all its rows): the path then only names the template.
    OfficeBuild(const QString &templatePath, const QString &partPattern, OutputKind kind,
                const TemplateFiller &filler, const std::optional<QByteArray> &templateBytes = std::nullopt);
    // The same from the template's bytes.
    OfficeBuild(QByteArray templateBytes, const QString &partPattern, OutputKind kind,
                const TemplateFiller &filler);
    // The parts of `kind` that an edition of `format` fills (isOfficePartToFill). With blocks, a
    // part's failure names the part.
    OfficeBuild(const QString &templatePath, OutputKind kind, EditionFormat format,
                const TemplateFiller &filler, const std::optional<QByteArray> &templateBytes = std::nullopt);

    QByteArray documentBytes() const override;

    // The parts filled, relative to the package root, in the order they were filled.
    const QStringList &filledParts() const { return m_filledParts; }

private:
    void build(QByteArray templateBytes, const std::function<bool(const QString &)> &toFill, OutputKind kind,
               bool namePartInFailure, const TemplateFiller &filler);

    struct OutputEntry {
        QString name;
        DeflatedEntry data;
        ZipTime modified;
    };

    std::optional<PackageReader> m_template; // unchanged entries are copied from its bytes
    QList<OutputEntry> m_entries;
    QStringList m_filledParts;
};
