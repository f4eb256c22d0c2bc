#pragma once

// Small office templates made in tests: a Word body or slides written into a package.

#include "core/builders/PackageFixture.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Nothing a check does may land below TMP: this points TMP at a folder of
// the test's own (and TMPDIR and TEMP beside it, for the test's other temporary folders), so
// that a test can see that nothing is left behind.
class OwnTemporaryFolders
{
public:
    OwnTemporaryFolders()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        qputenv("TMP", workFolder().toLocal8Bit());
        qputenv("TMPDIR", m_root.path().toLocal8Bit());
        qputenv("TEMP", m_root.path().toLocal8Bit());
    }

    QString workFolder() const { return m_root.filePath(QStringLiteral("work")); }
    QStringList leftInWorkFolder() const
    {
        return QDir(workFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_root;
};

inline const char *const WordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A paragraph of one run, as a word processor writes text typed in one go.
inline QString wordParagraph(const QString &text, const QString &properties = QString())
{
    return QStringLiteral("<w:p>%1<w:r><w:t xml:space=\"preserve\">%2</w:t></w:r></w:p>")
        .arg(properties, text);
}

// The properties of a bulleted or numbered list paragraph.
inline QString wordNumbering()
{
    return QStringLiteral("<w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/>"
                          "<w:numId w:val=\"1\"/></w:numPr></w:pPr>");
}

inline QByteArray wordDocumentXml(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"%1\" "
                          "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                          "<w:body>%2</w:body></w:document>")
        .arg(QLatin1String(WordNamespace), body)
        .toUtf8();
}

// A Word template: the body's XML, and further parts by name (headers, footers...).
inline bool writeDocx(const QString &path, const QString &body, const PackageEntries &more = {})
{
    PackageEntries entries{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("word/document.xml"), wordDocumentXml(body)},
    };
    entries += more;
    return writePackage(path, entries);
}

inline QByteArray wordHeaderXml(const QString &paragraphs)
{
    return QStringLiteral("<?xml version=\"1.0\"?><w:hdr xmlns:w=\"%1\">%2</w:hdr>")
        .arg(QLatin1String(WordNamespace), paragraphs)
        .toUtf8();
}

// A text box directly on a slide, holding the paragraphs given.
inline QString slideTextBox(const QString &paragraphs)
{
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Box\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
                          "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>%1</p:txBody></p:sp>")
        .arg(paragraphs);
}

inline QString slideParagraph(const QString &text)
{
    return QStringLiteral("<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>%1</a:t></a:r></a:p>").arg(text);
}

inline QByteArray slideXml(const QString &shapes)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                          "<p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>%1</p:spTree></p:cSld></p:sld>")
        .arg(shapes)
        .toUtf8();
}

// A presentation template: one slide part per entry of `slides` (the shapes of each).
inline bool writePptx(const QString &path, const QStringList &slides, const PackageEntries &more = {})
{
    PackageEntries entries{{QStringLiteral("[Content_Types].xml"),
                            "<?xml version=\"1.0\"?><Types "
                            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"}};
    for (int i = 0; i < slides.size(); ++i)
        entries.append({QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), slideXml(slides.at(i))});
    entries += more;
    return writePackage(path, entries);
}
