#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

QList<Message> readMessages(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool kept = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"message") {
                message = Message{context, {}, {}, false};
            } else if (xml.name() == u"source") {
                message.source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QStringView type = xml.attributes().value(QStringLiteral("type"));
                // Strings the window no longer has stay in the file for later; they do not count.
                kept = type != u"vanished" && type != u"obsolete";
                message.finished = type.isEmpty();
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"message" && kept) {
            messages.append(message);
        }
    }
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// What a translation must carry over unchanged: the placeholders (in any order), the number of
// ampersands (a shortcut letter), the HTML tags in order, and the line breaks at either end.
QStringList fixedParts(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    static const QRegularExpression tag(QStringLiteral("</?[a-zA-Z]+"));
    QStringList placeholders;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        placeholders.append(match.captured());
    placeholders.sort();
    QStringList tags;
    for (const QRegularExpressionMatch &match : tag.globalMatch(text))
        tags.append(match.captured());
    const auto breaks = [](auto begin, auto end) {
        return int(std::find_if(begin, end, [](QChar c) { return c != u'\n'; }) - begin);
    };
    return {placeholders.join(u' '), QString::number(text.count(u'&')), tags.join(u' '),
            QString::number(breaks(text.cbegin(), text.cend())),
            QString::number(breaks(text.crbegin(), text.crend()))};
}

} // namespace

// The translation files the window's translations are built from: every string translated, and
// each translation keeps what the program fills in or reads.
class TranslationFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyStringTranslatedWithItsFixedParts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("German") << "pelko_de.ts";
        QTest::newRow("French") << "pelko_fr.ts";
    }

    void everyStringTranslatedWithItsFixedParts()
    {
        QFETCH(QString, file);
        const QList<Message> messages =
            readMessages(QStringLiteral(PELKO_SOURCE_DIR "/translations/") + file);
        // The window's own words are in it, not just the few strings of its controls.
        QVERIFY(std::any_of(messages.cbegin(), messages.cend(),
                            [](const Message &m) { return m.context == u"MainWindow"; }));
        QStringList faults;
        for (const Message &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            if (!message.finished || message.translation.isEmpty())
                faults.append(QStringLiteral("untranslated ") + where);
            else if (fixedParts(message.translation) != fixedParts(message.source))
                faults.append(QStringLiteral("changed placeholders, shortcut, tags or breaks in ") + where);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The check itself: it sees what a slip of the translator's hand changes.
    void fixedPartsSeeTheSlips_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("same");
        QTest::newRow("placeholders swapped") << "%1 of %2"
                                              << "%2 von %1" << true;
        QTest::newRow("placeholder lost") << "Question %1 of %2"
                                          << "Frage %1" << false;
        QTest::newRow("shortcut lost") << "&Open"
                                       << "Öffnen" << false;
        QTest::newRow("tag lost") << "<p><b>%1</b></p>"
                                  << "<p>%1</p>" << false;
        QTest::newRow("break lost") << "found:\n\n"
                                    << "gefunden:" << false;
        QTest::newRow("words only") << "Next"
                                    << "Weiter" << true;
    }

    void fixedPartsSeeTheSlips()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(bool, same);
        QCOMPARE(fixedParts(translation) == fixedParts(source), same);
    }
};

PELKO_TEST(TranslationFilesTest)
#include "TranslationFilesTest.moc"
