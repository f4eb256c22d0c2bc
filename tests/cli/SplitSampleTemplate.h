#pragma once

// The sample edition's office templates with every reference split over three runs, as a word
// processor leaves them after a spelling mark and a change of font: "[c", "lientname caps", "]".

#include "core/builders/PackageFixture.h"

#include <QFileInfo>
#include <QRegularExpression>

inline QString sampleTemplatePath(const QString &name)
{
    return QFileInfo(QStringLiteral(PELKO_BUILD_PROGRAM)).path() +
           QStringLiteral("/Contents/Resources/Dorvapp/Templates/") + name;
}

// Writes the split copy of the sample template `name` to `path`; false when it cannot.
inline bool writeSplitSampleTemplate(const QString &name, const QString &path)
{
    const bool word = name.endsWith(u".docx");
    const QString newRun =
        word ? QStringLiteral("</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/>"
                              "</w:rPr><w:t>")
             : QStringLiteral("</a:t></a:r><a:r><a:rPr lang=\"en-US\" b=\"1\"/><a:t>");
    const QRegularExpression reference(QStringLiteral(R"(\[([a-z])([^\]<]*)\])"));
    PackageEntries entries = readPackage(sampleTemplatePath(name));
    int split = 0;
    for (auto &[part, bytes] : entries) {
        if (part != u"word/document.xml" && !part.startsWith(u"ppt/slides/slide"))
            continue;
        QString xml = QString::fromUtf8(bytes);
        split += int(xml.count(reference));
        xml.replace(reference,
                    QStringLiteral("[\\1") + newRun + QStringLiteral("\\2") + newRun + QStringLiteral("]"));
        bytes = xml.toUtf8();
    }
    return split > 0 && writePackage(path, entries);
}
