// Writes the fuzz targets' seed corpora from the tests' fixtures and the sample edition:
//
//   make_fuzz_seeds SOURCE_DIR DATA_DIR OUTPUT_DIR
//
// SOURCE_DIR: the source tree; DATA_DIR: the sample edition as the build lays it out, packed
// office templates included; OUTPUT_DIR gets one folder per target.

#include "FuzzInput.h"
#include "core/base/StringFns.h"
#include "core/session/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Gives a file's bytes undecoded. A file that cannot be opened ends the run, so a missing fixture
// never turns into an empty seed.
QByteArray Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// One target's seed folder. Making a Corpus empties the folder, so each target needs a single
// Corpus that takes all its seeds; a second one for the same target would delete the first one's
// files.
class Corpus
{
public:
    Corpus(const QString &root, const QString &target)
        : m_folder(root + u'/' + target)
    {
        // Seeds are numbered from 1 again on each run. Without the removal, a run that makes fewer
        // seeds would leave the higher numbers of an earlier one behind.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    void add(const QByteArray &input)
    {
        // The count is raised before use, so the first file is seed-001. Three digits are the
        // least width, not a limit: the thousandth seed is seed-1000.
        QFile file(QStringLiteral("%1/seed-%2").arg(m_folder).arg(++m_count, 3, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }

private:
    QString m_folder;
    int m_count = 0;
};

// Turns each list file into one field: its name without .txt, a line break, then its text, the
// same form as the handwritten "r\n[r][r][r]\nplain" below. Sorting by name keeps the fields in
// the same order from run to run.
QList<QByteArray> ListFields(const QString &listsFolder)
{
    QList<QByteArray> fields;
    for (const QString &name :
         QDir(listsFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        fields.append(QFile::encodeName(QFileInfo(name).completeBaseName()) + '\n' +
                      Read(listsFolder + u'/' + name));
    return fields;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        qFatal("usage: make_fuzz_seeds SOURCE_DIR DATA_DIR OUTPUT_DIR");
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    // The project is kept twice: as its stored bytes for the targets that read files, and decoded
    // to UTF-8 for those that take answers as a field, since FuzzInput::text reads fields as
    // UTF-8.
    const QByteArray project = QByteArray(Read(source + QStringLiteral("/tests/fixtures/sample.pelq")));
    const QByteArray answers = decodeText(project).toUtf8();
    const QList<QByteArray> lists = ListFields(data + QStringLiteral("/Lists"));

    Corpus replaceVars(output, QStringLiteral("replace_vars"));
    for (const QString &name :
         QDir(data + QStringLiteral("/Templates")).entryList({"*.txt", "*.html"}, QDir::Files)) {
        const QByteArray text = decodeText(Read(data + QStringLiteral("/Templates/") + name)).toUtf8();
        // The choice byte is the only difference between these four seeds, so each template starts
        // out in all four variants.
        for (std::uint8_t kind = 0; kind < 4; ++kind)
            replaceVars.add(MakeFuzzInput(kind, QList<QByteArray>{text, answers} + lists));
    }
    // The shapes the engine must bound or encode: fan-out through answers and lists, control
    // characters, lists, numbers and dates.
    QByteArray doubling;
    // Each level names the next one twice: v1=[v2][v2] down to v11=[v12][v12]. With v12=xx, [v1]
    // stands for 2^11 = 2048 copies, 4096 characters, out of twelve short lines.
    for (int level = 1; level < 12; ++level)
        doubling += QStringLiteral("v%1=[v%2][v%2]\n").arg(level).arg(level + 1).toUtf8();
    // Each entry is a template, its answers, then any list fields. The list r refers to itself
    // three times on one line; \x0B, \x02 and U+FFFE are characters XML 1.0 does not allow; the
    // last entry leaves brackets open in both the template and an answer.
    const QList<QByteArray> seeds[] = {
        {"[v1]", doubling + "v12=xx"},
        {"[r] [r same] [r group1]", "a=b", "r\n[r][r][r]\nplain"},
        {"[a] [a caps] [a bullet-list] [a number-list]", "a=one\\ntwo\x0Bthree\tfour\x02\xEF\xBF\xBE"},
        {"[numberofx x-1] [numberofx /0,round] [datedue +1m,long] [datedue dayofweek]",
         "numberofx=-0\ndatedue=1/31/2024"},
        {"[a x [b] [b] [ab c] [a", "a=[b\nb=B]\nab=[a]"},
    };
    for (const QList<QByteArray> &fields : seeds) {
        for (std::uint8_t kind = 0; kind < 4; ++kind)
            replaceVars.add(MakeFuzzInput(kind, fields));
    }

    Corpus textFile(output, QStringLiteral("text_file"));
    const QString vars = decodeText(Read(data + QStringLiteral("/vars.txt")));
    // Every choice goes with all five byte forms, so no form is tied to one choice.
    for (std::uint8_t encoding = 0; encoding < 4; ++encoding) {
        textFile.add(MakeFuzzInput(encoding, {encodeText(vars, TextEncoding::Utf8)}));
        textFile.add(MakeFuzzInput(encoding, {encodeText(vars, TextEncoding::Utf16LE)}));
        textFile.add(MakeFuzzInput(encoding, {encodeText(vars, TextEncoding::Utf16BE)}));
        textFile.add(MakeFuzzInput(encoding, {project}));
        static const char mixed[] = "Caf\xE9 \x80 r\xE9sum\xE9\r\nline\rend\0cut";
        // The length is given because the text holds a NUL: taken as a plain C string it would end
        // before "cut". The 1 taken off is the literal's own closing NUL.
        textFile.add(MakeFuzzInput(encoding, {QByteArray(mixed, sizeof mixed - 1)}));
    }

    Corpus variablesFile(output, QStringLiteral("variables_file"));
    // No choice byte here or in the project and recovery corpora: the whole input is the file, and
    // a leading byte would spoil its start.
    variablesFile.add(Read(data + QStringLiteral("/vars.txt")));

    Corpus projectFile(output, QStringLiteral("project_file"));
    projectFile.add(project);
    projectFile.add(answers);

    Corpus recoveryFile(output, QStringLiteral("recovery_file"));
    // A fixed time keeps the seeds equal from run to run. It has milliseconds because the fuzzer
    // compares the time exactly after writing it again.
    const QDateTime written =
        QDateTime::fromString(QStringLiteral("2026-12-14T14:32:05.250Z"), Qt::ISODateWithMs);
    recoveryFile.add(encodeRecoveryFile(
        QStringLiteral("Letters"),
        {QStringLiteral("/home/ann/Offers/Glass 100%.pelq"), QStringLiteral("notes"), 7, written},
        NameValueList::fromText(decodeText(project))));
    // The emptiest file: no edition, path or variable, position -1 and no answers. The one after
    // it puts line breaks and equals signs into the values, which must come back as values and not
    // as lines of their own.
    recoveryFile.add(encodeRecoveryFile(QString(), {QString(), QString(), -1, written}, NameValueList()));
    recoveryFile.add(
        encodeRecoveryFile(QStringLiteral("Zoë\n=x"),
                           {QStringLiteral("/tmp/odd\nname=x.pelq"), QStringLiteral("q\r"), 0, written},
                           NameValueList({QStringLiteral("q=a\\nb"), QString(), QStringLiteral("=")})));

    Corpus officeLists(output, QStringLiteral("office_lists"));
    // Matches from a "[" to the next "]" when "list" stands right before it, as in "[a
    // bullet-list]". Markup between the brackets is matched too.
    static const QRegularExpression listReference(QStringLiteral("\\[[^\\]]*list\\]"));
    QDirIterator parts(source + QStringLiteral("/templates-src"),
                       {QStringLiteral("document.xml"), QStringLiteral("slide*.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (parts.hasNext()) {
        const QString path = parts.next();
        // The name filter slide*.xml also lets slideLayout and slideMaster files through; only the
        // slides themselves are wanted.
        if (path.contains(QStringLiteral("/slideLayouts/")) ||
            path.contains(QStringLiteral("/slideMasters/")))
            continue;
        const QByteArray part = Read(path);
        const bool slide = path.contains(QStringLiteral("/slides/"));
        for (const QRegularExpressionMatch &match : listReference.globalMatch(QString::fromUtf8(part))) {
            // Both numberings are tried whatever the reference says. Bit 0 is the slide and bit 1
            // the numbering, so a numbered list on a slide is 1 | 1 << 1 = 3. The answer has
            // characters XML must escape, a CR LF and an empty line.
            for (std::uint8_t numbered = 0; numbered < 2; ++numbered)
                officeLists.add(
                    MakeFuzzInput(std::uint8_t(slide | numbered << 1),
                                  {part, match.captured().toUtf8(), "one\ntwo & <three>\r\n\nfour"}));
        }
    }

    // Blocks in every placement, in text and over Word XML, and the shapes that must be refused.
    Corpus templateBlocks(output, QStringLiteral("template_blocks"));
    const QByteArray rows =
        "vip=yes\nitems=3\nitem.1=pen\nitem.2=ink\nitem.3=cup\nnumberofn=2\ndatedue=1/2/2027";
    // The text goes in unescaped, so whatever is passed must already be valid inside an XML
    // element.
    const auto p = [](const QByteArray &text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; };
    const auto cell = [&p](const QByteArray &text) { return "<w:tc>" + p(text) + "</w:tc>"; };
    // With items=3, the third text's nested loops ask for 3 x 3 = 9 times "x".
    const QList<QByteArray> textBlocks{
        "a\n[#if vip]\nb\n[#elif numberofn > 1]\nc\n[#else]\nd\n[#end]\n",
        "[#each items][#index]. [item] [#if item = \"ink\"]!*[#end]\n[#end]",
        "[#if (vip or not x) and datedue < 2027-06-01][#each items][#each items]x[#end][#end][#end]",
        "[#iff][#if][#end each][#else a][#index][#if a has \"b\"]",
    };
    for (const QByteArray &blocks : textBlocks)
        templateBlocks.add(MakeFuzzInput(0, {blocks, rows}));
    // Marks split across runs, a loop that starts in one table row and ends in another, a block
    // opened before a table and closed inside a cell, and a block in a paragraph that holds
    // section properties.
    const QList<QByteArray> wordBlocks{
        p("[#if vip]") + p("b") + p("[#end]"),
        p("Dear [#if vip]valued [#end]client"),
        "<w:p><w:r><w:t>[#i</w:t></w:r><w:r><w:t>f vip]x[#e</w:t></w:r><w:r><w:t>nd]</w:t></w:r></w:p>",
        "<w:tbl><w:tr>" + cell("[#each items][item]") + cell("[#end]") + "</w:tr><w:tr>" +
            cell("[#each items]") + "</w:tr><w:tr>" + cell("[#index]") + "</w:tr><w:tr>" + cell("[#end]") +
            "</w:tr></w:tbl>" + p("end"),
        p("[#if vip]") + "<w:tbl><w:tr>" + cell("[#end]") + "</w:tr></w:tbl>",
        "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>[#if x]s[#end]</w:t></w:r></w:p>",
    };
    for (const QByteArray &blocks : wordBlocks)
        templateBlocks.add(MakeFuzzInput(3, {blocks, rows}));
    templateBlocks.add(MakeFuzzInput(
        1, {"<p:sld><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>[#each items]</a:t></a:r></a:p>"
            "<a:p><a:r><a:t>[item]</a:t></a:r></a:p><a:p><a:r><a:t>[#end]</a:t></a:r></a:p>"
            "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>",
            rows}));

    Corpus batchTable(output, QStringLiteral("batch_table"));
    // Three rows below the header, though four line breaks follow it: the one in "Design\r\nShop,
    // and more" is quoted. The second row's name reads Bob "B" Roe/Jr, with a slash inside, its
    // city is empty and its last field is "..".
    const QByteArray table = "clientname,clientcity,deliverables\r\n"
                             "Ann Lee,Oslo,\"Design\r\nShop, and more\"\r\n"
                             "\"Bob \"\"B\"\" Roe/Jr\",,..\r\n"
                             ",\"Porto, Portugal\",\t\r\n";
    for (const QByteArray &pattern :
         {QByteArray("letters/{row}-{clientname}.docx"),
          QByteArray("{clientcity}/{clientname}/{deliverables}.txt"),
          QByteArray("{clientname}{clientcity}/../{row}.pdf"), QByteArray("{ROW}-{ Clientname }"),
          QByteArray("../{clientcity}/.{deliverables}./{row}")}) {
        // Only bit 0 varies: the pattern alone, or below /srv/out. The row bits stay 0, which
        // gives firstRow 1 and lastRow 0.
        for (std::uint8_t choice = 0; choice < 2; ++choice)
            batchTable.add(MakeFuzzInput(choice, {table, pattern}));
    }
    // The literal is broken after \xBF because the "a" that follows would be read as another hex
    // digit. The NUL is added as a character, since a literal holding it would be cut there.
    batchTable.add(MakeFuzzInput(0, {QByteArray("\xEF\xBB\xBF"
                                                "a,b\n1,\"x") +
                                         '\0' + "y\"\n",
                                     "{a}/{b}"}));

    Corpus openPackage(output, QStringLiteral("open_package"));
    // Package bytes may well contain 0x01, which does no harm: this target takes everything after
    // the first byte as one package. Choices 0 and 1 leave the upper bits 0, so its chunk length
    // starts at 1 + 0 = 1 byte.
    for (const QString &name :
         QDir(data + QStringLiteral("/Templates")).entryList({"*.docx", "*.pptx"}, QDir::Files))
        openPackage.add(MakeFuzzInput(name.endsWith(u"pptx") ? 1 : 0,
                                      {Read(data + QStringLiteral("/Templates/") + name)}));
    return 0;
}
