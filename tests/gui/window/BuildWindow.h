#pragma once

#include "WizardWindow.h"
#include "core/builders/PackageFixture.h"

#include <QListWidget>
#include <QTemporaryDir>

// A build must leave nothing in the temporary folder: a test that looks at it points TMP, TMPDIR
// and TEMP at a folder of its own for as long as this object lives. Make it after the test's
// own temporary folders (edition, output), which follow TMPDIR too.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder()
    {
        for (const char *name : Names) {
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qputenv(name, m_dir.path().toLocal8Bit());
        }
    }
    ~OwnTemporaryFolder()
    {
        for (int i = 0; i < 3; ++i) {
            if (m_saved.at(i))
                qputenv(Names[i], *m_saved.at(i));
            else
                qunsetenv(Names[i]);
        }
    }

    // What builds left in the folder.
    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    static constexpr const char *Names[3] = {"TMP", "TMPDIR", "TEMP"};
    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_saved;
};

// A DOCX template whose main part holds `text` in one run, written into the edition.
inline void writeDocxTemplate(const TestEdition &edition, const QString &relativePath, const QByteArray &text)
{
    const QString path = edition.dataDir() + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(writePackage(
        path, {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
               {QStringLiteral("word/document.xml"),
                "<w:document><w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>"}}));
}

// The text of a built DOCX's main part.
inline QByteArray docxText(const QString &path)
{
    return entryBytes(readPackage(path), QStringLiteral("word/document.xml"));
}

// A window over an edition of one question, "name", answered "ann lee" (so Build is enabled),
// with the templates `prepare` writes.
struct BuildWindow : WizardWindow {
    explicit BuildWindow(const std::function<void(const TestEdition &)> &prepare)
        : WizardWindow("(Letter)\nname=Your name?\n", prepare)
    {
        type(QStringLiteral("ann lee"));
        next();
    }

    QListWidgetItem *kind(const QString &caption) const
    {
        const QList<QListWidgetItem *> found = ui().documentKindList()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.constFirst();
    }

    // The captions of the kinds the panel shows, left to right.
    QStringList shownKinds() const
    {
        QStringList shown;
        for (int row = 0; row < ui().documentKindList()->count(); ++row) {
            if (!ui().documentKindList()->item(row)->isHidden())
                shown.append(ui().documentKindList()->item(row)->text());
        }
        return shown;
    }

    QStringList templateLines() const
    {
        QStringList lines;
        for (int row = 0; row < ui().templateList()->count(); ++row)
            lines.append(ui().templateList()->item(row)->text());
        return lines;
    }

    QString selectedKind() const
    {
        const QList<QListWidgetItem *> selected = ui().documentKindList()->selectedItems();
        return selected.isEmpty() ? QString() : selected.constFirst()->text();
    }

    QString selectedTemplate() const
    {
        const QList<QListWidgetItem *> selected = ui().templateList()->selectedItems();
        return selected.isEmpty() ? QString() : selected.constFirst()->text();
    }

    // Opens the build panel and waits for its template check, which unpacks office templates
    // into the temporary folder some tests look at.
    void openPanel() const
    {
        QTest::mouseClick(ui().buildButton(), Qt::LeftButton);
        QVERIFY(ui().buildPanel()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!ui().isCheckingTemplates(), 30000);
    }

    // Chooses the kind by its caption and the template in its row, as a click would.
    void choose(const QString &caption, int row = 0) const
    {
        QListWidgetItem *item = kind(caption);
        QVERIFY2(item && !item->isHidden(), qPrintable(caption));
        ui().documentKindList()->setCurrentItem(item);
        ui().templateList()->setCurrentRow(row);
    }

    // Presses the panel's Build, saving to `path` (an empty path cancels the save panel), and
    // waits until the build has shown its outcome.
    void build(const QString &path) const
    {
        if (!path.isEmpty())
            dialogs->savePaths.enqueue(path);
        QTest::mouseClick(ui().buildDocumentButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!ui().isBuilding(), 30000);
    }
};
