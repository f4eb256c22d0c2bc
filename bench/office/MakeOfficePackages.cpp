// Writes the office packages the build benchmark times: DOCX packages whose word/document.xml
// has a given size and PPTX packages with a given number of slides, filled from 200 variables
// whose references are spread evenly, each inside one run. Also writes the project that
// answers every variable and an empty data folder.
//
//   make_office_packages OUTPUT_FOLDER [--growth]
//
// --growth also writes DOCX packages with 100,000 and 1,000,000 references (25 MB and 250 MB of
// XML), to see that the cost per reference stays the same.

#include "core/base/NameValueList.h"
#include "core/session/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <zip.h>

#include <cstdio>

namespace {

// The number of answers in the project and the point where variableName starts over. The two have
// to agree, or some references would have no answer.
constexpr int kVariables = 200;

// Takes any running number from 0 up and wraps it: 205 gives benchvar005. The padding to three
// digits keeps every reference at 13 characters, brackets included.
QString variableName(int index)
{
    return QStringLiteral("benchvar%1").arg(index % kVariables, 3, 10, QLatin1Char('0'));
}

// Prose around the references, varied enough to compress about as well as a real document.
const char *const kWords[] = {
    "the",      "offer",   "covers",   "design",   "delivery", "and",      "support",  "for",
    "every",    "site",    "in",       "each",     "region",   "with",     "weekly",   "reports",
    "client",   "team",    "budget",   "schedule", "review",   "quality",  "training", "staff",
    "contract", "terms",   "payment",  "invoice",  "monthly",  "project",  "phase",    "scope",
    "website",  "orders",  "tracking", "customer", "service",  "level",    "response", "hours",
    "backup",   "hosting", "security", "update",   "release",  "testing",  "accepted", "approved",
    "meeting",  "minutes", "agenda",   "owner",    "risk",     "issue",    "change",   "request",
    "estimate", "effort",  "days",     "weeks",    "handover", "document", "manual",   "licence"};

// Picks words with a linear congruential generator whose `state` the caller keeps, so successive
// calls go on with new text and a rerun repeats it. Every word is followed by a space, so a
// reference can be appended directly.
QByteArray sentence(quint32 &state, int words)
{
    QByteArray text;
    for (int i = 0; i < words; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so higher ones are used. From
        // state 1 the next state is 1015568748; shifted by 16 that is 15496, and modulo 64 it is
        // 8, "every". The 64 has to match the length of kWords.
        text += kWords[(state >> 16) % 64];
        text += ' ';
    }
    return text;
}

void addEntry(zip_t *archive, const char *name, const QByteArray &bytes)
{
    // The archive reads the bytes only when it is closed; the caller keeps them until then.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
    // On success the archive takes over the source, so nothing here frees it.
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
        qFatal("cannot add %s", name);
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 0);
}

// Writes the entries in list order. `entries` must stay alive and unchanged until zip_close
// returns, as the archive holds pointers into it.
void writePackage(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    QFile::remove(path);
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        qFatal("cannot create %s", qPrintable(path));
    for (const auto &[name, bytes] : entries)
        addEntry(archive, name.constData(), bytes);
    // The entries are read, compressed and written only at this point, so most write errors are
    // reported here.
    if (zip_close(archive) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// XML allows this declaration only at the very start of a part, so each part begins with it.
const QByteArray kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Adds paragraphs until the XML reaches `documentBytes`, so it ends past that size by less than
// one paragraph plus the closing tags. With 0 the loop never runs and the body is empty. The
// paragraph number chooses the variable, so paragraphs 0 and 200 refer to the same one.
void writeDocx(const QString &path, qsizetype documentBytes)
{
    QByteArray document =
        kXmlHeader +
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>\n";
    quint32 state = 1;
    for (int paragraph = 0; document.size() < documentBytes; ++paragraph) {
        // xml:space="preserve" keeps the spaces at the ends of the text, such as the one after the
        // last word.
        document += "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" +
                    sentence(state, 12) + '[' + variableName(paragraph).toLatin1() + "] " +
                    sentence(state, 8) + "</w:t></w:r></w:p>\n";
    }
    document += "</w:body></w:document>\n";
    writePackage(
        path,
        {{"[Content_Types].xml",
          kXmlHeader + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" "
                       "ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>\n"},
         {"_rels/.rels",
          kXmlHeader +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "officeDocument\" Target=\"word/document.xml\"/></Relationships>\n"},
         {"word/document.xml", document}});
}

// Builds the slides first and collects, for each one, its content type, its id in the slide list
// and its relationship. The parts that list the slides are completed after the loop. A slide's
// number ties these together: slide 3 is slide3.xml, rId3 in the relationships and r:id="rId3" in
// the presentation, so all of them must use the same number.
void writePptx(const QString &path, int slides)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    QByteArray types = kXmlHeader +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    QByteArray slideIds;
    quint32 state = 1;
    QByteArray presentationRels;
    for (int slide = 1; slide <= slides; ++slide) {
        const QByteArray number = QByteArray::number(slide);
        types +=
            "<Override PartName=\"/ppt/slides/slide" + number +
            ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
        // Slide ids below 256 aren't valid in PresentationML, so slide 1 gets 256.
        slideIds += "<p:sldId id=\"" + QByteArray::number(255 + slide) + "\" r:id=\"rId" + number + "\"/>";
        presentationRels +=
            "<Relationship Id=\"rId" + number +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" "
            "Target=\"slides/slide" +
            number + ".xml\"/>";
        QByteArray body =
            kXmlHeader +
            "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
            "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>\n";
        // The shape ids run from 2 to 5, because the group that holds the shapes has id 1.
        for (int shape = 0; shape < 4; ++shape) {
            body +=
                "<p:sp><p:nvSpPr><p:cNvPr id=\"" + QByteArray::number(shape + 2) +
                "\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>"
                "<a:lstStyle/>";
            for (int line = 0; line < 3; ++line) {
                // Twelve references per slide, numbered on from slide to slide: slide 1 takes 12
                // to 23 and slide 2 takes 24 to 35. variableName wraps them, so 100 slides use
                // each of the 200 variables six times.
                const int reference = (slide * 12 + shape * 3 + line);
                body += "<a:p><a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>" + sentence(state, 6) + '[' +
                        variableName(reference).toLatin1() + "] " + sentence(state, 4) +
                        "</a:t></a:r></a:p>\n";
            }
            body += "</p:txBody></p:sp>\n";
        }
        body += "</p:spTree></p:cSld></p:sld>\n";
        entries.append({"ppt/slides/slide" + number + ".xml", body});
        entries.append({"ppt/slides/_rels/slide" + number + ".xml.rels",
                        kXmlHeader + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                     "relationships\"/>\n"});
    }
    // Closes the element opened before the loop, so no Override can be added after this.
    types +=
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "</Types>\n";
    // Each prepend goes in front of the one before, so these four are written here in reverse. The
    // package starts with [Content_Types].xml, then _rels/.rels, the presentation and its
    // relationships, and the slides follow.
    entries.prepend(
        {"ppt/_rels/presentation.xml.rels",
         kXmlHeader +
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             presentationRels + "</Relationships>\n"});
    entries.prepend(
        {"ppt/presentation.xml",
         kXmlHeader +
             "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<p:sldIdLst>" +
             slideIds + "</p:sldIdLst><p:sldSz cx=\"9144000\" cy=\"5143500\"/></p:presentation>\n"});
    entries.prepend(
        {"_rels/.rels",
         kXmlHeader + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>\n"});
    entries.prepend({"[Content_Types].xml", types});
    writePackage(path, entries);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Any second argument other than --growth leads to the usage message.
    const bool growth = argc == 3 && qstrcmp(argv[2], "--growth") == 0;
    if (argc != 2 && !growth) {
        std::fprintf(stderr, "usage: make_office_packages OUTPUT_FOLDER [--growth]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder along with the empty data folder; the writers below don't create
    // folders.
    QDir().mkpath(out.filePath(QStringLiteral("data/Lists")));

    NameValueList answers;
    // One answer for each name variableName can give, such as "benchvar007=Answer number 7 &
    // more". The "&" is a character that XML text can't hold unescaped.
    for (int index = 0; index < kVariables; ++index)
        answers.append(variableName(index) + QStringLiteral("=Answer number %1 & more").arg(index));
    writeProjectFile(out.filePath(QStringLiteral("bench.pelq")), answers);

    // What every build takes whatever its document: an empty one.
    writeDocx(out.filePath(QStringLiteral("docx-empty.docx")), 0);
    // The sizes are those of the XML before compression, so the files on disk are smaller. 10 <<
    // 10 is 10,240 bytes, about 41 paragraphs.
    writeDocx(out.filePath(QStringLiteral("docx-10KB.docx")), 10 << 10);
    writeDocx(out.filePath(QStringLiteral("docx-1MB.docx")), 1 << 20);
    writeDocx(out.filePath(QStringLiteral("docx-10MB.docx")), 10 << 20);
    writePptx(out.filePath(QStringLiteral("pptx-100-slides.pptx")), 100);
    writePptx(out.filePath(QStringLiteral("pptx-1000-slides.pptx")), 1000);
    // How the cost grows to a million references: one per paragraph of about 252 bytes.
    if (growth) {
        // The size stands in for the count: 100,000 times 252 bytes is 25.2 MB. Word lengths vary,
        // so the number of references is only close to the one in the name.
        writeDocx(out.filePath(QStringLiteral("docx-100k-references.docx")), qsizetype(100000) * 252);
        writeDocx(out.filePath(QStringLiteral("docx-1M-references.docx")), qsizetype(1000000) * 252);
    }
    QTextStream(stdout) << "Packages written to " << out.absolutePath() << '\n';
    return 0;
}
