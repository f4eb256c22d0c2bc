#pragma once

#include "core/builders/PreparedDocument.h"
#include "core/builders/WorkingFolder.h"
#include "core/builders/ZipPackage.h"

#include <QStringList>

#include <optional>

// The parts an office build fills in a package unpacked into `packageFolder`, relative to it, in
// the order they are filled: the entries of the pattern's folder whose names match its last
// component (case-sensitively), sub-folders not searched.
QStringList OfficePartsToFill(const QString &packageFolder, const QString &partPattern);

// A DOCX or PPTX document: the package unpacked into a working folder, the parts that carry
// the text filled one by one as UTF-8 text (markup included), packed again on saving. Every
// other part comes out byte for byte. The working folder goes with the object.
class OfficeBuild : public PreparedDocument
{
public:
    // The parts to fill, relative to the package root; only the last component may hold
    // wildcards, and sub-folders (such as the slides' _rels) are not searched.
    static const QString DocxParts; // word/document.xml
    static const QString PptxParts; // ppt/slides/*.xml

    // Throws BuildError (Stage::Template, "Error processing template file.") when the working
    // folder cannot be made, the package cannot be unpacked, or a part cannot be read, is
    // empty or cannot be filled.
    OfficeBuild(const QString &templatePath, const QString &partPattern, TOutputKind kind,
                const TemplateFiller &filler);

    void saveTo(const QString &path) override;
    void finish() override;

    const QString &workingFolder() const { return m_folder->path(); }
    // The parts filled, relative to the package root, in the order they were filled.
    const QStringList &filledParts() const { return m_filledParts; }

private:
    void fillParts(const QString &partPattern, TOutputKind kind, const TemplateFiller &filler);

    std::optional<WorkingFolder> m_folder;
    std::optional<TemplatePackage> m_package; // open until the build ends: unchanged parts are copied from it
    QStringList m_filledParts;
};
