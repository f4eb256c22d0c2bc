/*
 * Checks how a filter string of the form description|patterns is taken apart: allocFilterStr fills
 * a list of extensions, and qtFileDialogFilter makes the form a Qt file dialog takes. One test
 * function runs over all the rows, and both calls must agree on when no usable pattern is left:
 * false with an emptied list from the one, an empty string from the other.
 */
#include "core/base/FileFilter.h"
#include "common/TestRegistry.h"

#include <QTest>

class FileFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void extensionsAndQtForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("qtFilter");
        QTest::newRow("project") << "Project Files (*.abc)|*.abc" << QStringList{"abc"}
                                 << "Project Files (*.abc)";
        QTest::newRow("two patterns and all files") << "Text (*.txt;*.doc)|*.txt;*.doc|All files (*.*)|*.*"
                                                    << QStringList{"txt", "doc"} << "Text (*.txt;*.doc)";
        QTest::newRow("presentation")
            << "Presentation Files (*.docx)|*.docx" << QStringList{"docx"} << "Presentation Files (*.docx)";
        QTest::newRow("only all files") << "All (*.*)|*.*" << QStringList{} << "";
        QTest::newRow("empty extension") << "Project Files (*.)|*." << QStringList{} << "";
        QTest::newRow("pattern without star-dot") << "Any|abc" << QStringList{} << "";
        QTest::newRow("description without patterns") << "Letters| *.txt ;*.md" << QStringList{} << "";
        // The last semicolon leaves an empty pattern, which adds no extension. The description has
        // no brackets, so the patterns are put behind it, joined by spaces.
        QTest::newRow("several, no brackets")
            << "Letters|*.txt;*.md;" << QStringList{"txt", "md"} << "Letters (*.txt *.md)";
        QTest::newRow("description alone") << "Project Files" << QStringList{} << "";
    }

    void extensionsAndQtForm()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, extensions);
        QFETCH(QString, qtFilter);
        // Starts with an entry so that a call that appends, or gives up without clearing the list,
        // fails the comparison below.
        QStringList found{"left over"};
        QCOMPARE(allocFilterStr(filter, found), !extensions.isEmpty());
        QCOMPARE(found, extensions);
        QCOMPARE(qtFileDialogFilter(filter), qtFilter);
    }
};

PELKO_TEST(FileFilterTest)
#include "FileFilterTest.moc"
