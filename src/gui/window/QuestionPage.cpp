#include "gui/window/QuestionPage.h"

#include "core/base/TextUtil.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/Announcer.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/HtmlLabel.h"
#include "gui/window/Dialogs.h"
#include "gui/window/EventHook.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// The page's own places: section name and question text at their smallest heights with a gap
// between, the answer box below them. The frame of the text area, which shows its focus, lies
// in the page's one-pixel margin.
constexpr int Margin = 1;
constexpr int CaptionHeight = 25;
constexpr int CaptionGap = 7;
constexpr int QuestionHeight = 90;
constexpr int AnswerGap = 3;
// A long text leaves the answer box this much room (two fifths of the page on a small one).
constexpr int SmallestAnswerHeight = 110;
// A text box lays out a whole line at each keystroke, and a recorded answer is copied out whole
// to be shown and again at each Next: an answer longer than this, or with a line longer than
// LongestShownLine, is shown in part so that the window never stalls on it.
constexpr qsizetype LongestShownAnswer = 1'000'000;
constexpr qsizetype LongestShownLine = 100'000;
// How much of such an answer the box shows.
constexpr qsizetype ShownPartLength = 10'000;
constexpr QSize DefaultSize(578 + 2 * Margin, 329 + 2 * Margin);

THtmlLabel *makePageLabel(QWidget *parent, const QString &objectName, Qt::Alignment alignment)
{
    auto *label = new THtmlLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// A faint red over the box's own background, light or dark: the text stays readable on it.
QColor missingAnswerTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor red(0xD0, 0x30, 0x30);
    constexpr double share = 0.07;
    const auto mix = [](int a, int b) { return int(a * (1 - share) + b * share + 0.5); };
    return QColor(mix(base.red(), red.red()), mix(base.green(), red.green()), mix(base.blue(), red.blue()));
}

} // namespace

QuestionPage::QuestionPage(ProjectSession &session, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("questionPage"));
    // The texts come first in the focus chain, so that Tab from the answer box goes on to the
    // navigation and comes to the links last.
    m_textArea = new QScrollArea(this);
    m_textArea->setObjectName(QStringLiteral("questionTextArea"));
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setWidgetResizable(false);
    m_textArea->setFocusPolicy(Qt::NoFocus);
    m_textArea->setAccessibleName(tr("Question"));
    m_texts = new QWidget;
    m_texts->setObjectName(QStringLiteral("questionTexts"));
    m_textArea->setWidget(m_texts);
    m_textArea->viewport()->setAutoFillBackground(false);
    m_texts->setAutoFillBackground(false);
    m_sectionLabel = makePageLabel(m_texts, QStringLiteral("sectionLabel"), Qt::AlignLeft | Qt::AlignVCenter);
    m_questionLabel = makePageLabel(m_texts, QStringLiteral("questionLabel"), Qt::AlignLeft | Qt::AlignTop);

    m_answerBox = new QPlainTextEdit(this);
    m_answerBox->setObjectName(QStringLiteral("answerBox"));
    m_answerBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_answerBox->setTabChangesFocus(true);
    m_answerBox->setAccessibleName(tr("Answer"));
    QFont answerFont = m_answerBox->font();
    answerFont.setPixelSize(14);
    m_answerBox->setFont(answerFont);
    // The tint lies under the transparent viewport, so the text stays readable over it.
    m_answerBox->viewport()->setAutoFillBackground(false);
    m_missingAnswerMark = new QWidget(m_answerBox);
    m_missingAnswerMark->setObjectName(QStringLiteral("missingAnswerMark"));
    m_missingAnswerMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_missingAnswerMark->setAutoFillBackground(true);
    m_missingAnswerMark->lower();
    m_missingAnswerMark->hide();
    tintMissingAnswerMark();

    m_answerStatus = new QLabel(this);
    m_answerStatus->setObjectName(QStringLiteral("answerStatus"));
    m_answerStatus->setWordWrap(true);
    m_answerStatus->setTextFormat(Qt::PlainText);
    m_answerStatus->hide();

    m_partNote = new QWidget(this);
    m_partNote->setObjectName(QStringLiteral("answerPartNote"));
    auto *noteRow = new QHBoxLayout(m_partNote);
    noteRow->setContentsMargins(0, 0, 0, 0);
    m_partNoteText = new QLabel(m_partNote);
    m_partNoteText->setWordWrap(true);
    noteRow->addWidget(m_partNoteText, 1);
    auto *clearButton = new QPushButton(tr("&Clear the Answer"), m_partNote);
    clearButton->setObjectName(QStringLiteral("clearAnswerButton"));
    m_clearAnswerButton = clearButton;
    noteRow->addWidget(clearButton, 0, Qt::AlignVCenter);
    connect(clearButton, &QPushButton::clicked, this, &QuestionPage::clearAnswerShownInPart);
    m_partNote->hide();

    m_announcer = new Announcer(this);

    connect(m_answerBox, &QPlainTextEdit::textChanged, this, &QuestionPage::answerEdited);
    onEvent(m_answerBox, QEvent::FocusIn, [this](QEvent *event) {
        // Focus that only comes back with the window (after a message box, say) is no new
        // visit of the box: the mark of a refused answer stays while the user corrects it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            uxAni(m_missingAnswerMark)->easeOut(0.2);
        return false;
    });
    // A click on a link leaves the focus in the answer box, where the user types; Tab still
    // reaches the links (showPageText).
    connect(m_sectionLabel, &QLabel::linkActivated, this, &QuestionPage::openLink);
    connect(m_questionLabel, &QLabel::linkActivated, this, &QuestionPage::openLink);

    connect(&m_session, &ProjectSession::questionModelChanged, this, &QuestionPage::followQuestionModel);
    connect(&m_session, &ProjectSession::placeChanged, this, [this] { showCurrentQuestion(true); });
    connect(&m_session, &ProjectSession::projectLoaded, this, [this] { showCurrentQuestion(true); });
    connect(&m_session, &ProjectSession::answersChanged, this, &QuestionPage::followAnswers);
    connect(&m_session, &ProjectSession::draftRefused, this, &QuestionPage::followRefusal);
    connect(&m_session, &ProjectSession::draftAccepted, this, &QuestionPage::followAcceptance);
    followQuestionModel();
}

QSize QuestionPage::sizeHint() const
{
    return DefaultSize;
}

QSize QuestionPage::minimumSizeHint() const
{
    // A line of the section name, two of the question and a few of the answer, and the note
    // under an answer shown in part. The line that says why an answer was refused takes its room
    // from the answer box: the window keeps its size when it comes and goes.
    const int note =
        m_answerShownInPart ? m_partNote->heightForWidth(std::max(240, width() - 2 * Margin)) + AnswerGap : 0;
    return QSize(240, 2 * Margin + CaptionHeight + CaptionGap + 40 + AnswerGap + 60 + note);
}

void QuestionPage::followQuestionModel()
{
    m_answerBox->setEnabled(m_session.hasQuestionModel());
    showCurrentQuestion(false);
}

void QuestionPage::showCurrentQuestion(bool announced)
{
    const std::optional<QuestionLine> &line = m_session.currentQuestionLine();
    showStatus(QString());
    if (line) {
        const QString section = trimControl(m_session.sectionNames().at(m_session.currentSection()));
        showPageText(m_sectionLabel, section);
        showPageText(m_questionLabel, line->questionText);
        fillAnswerBox();
        // A mark left from an answer refused earlier belongs to that question, not to this one.
        if (uxAni(m_missingAnswerMark)->isEasedIn())
            uxAni(m_missingAnswerMark)->easeOut(0.2);
        layOutPage();
        m_markWhenShown = m_session.isCurrentAnswerRefused();
        // A screen reader names the box it enters and reads the question it answers, and the
        // form its answer takes.
        const QString form = answerFormHint();
        m_answerBox->setPlaceholderText(form);
        const auto plain = [](const QString &html) {
            return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
        };
        const QString question = plain(line->questionText);
        m_answerBox->setAccessibleDescription(form.isEmpty() ? question : question + u'\n' + form);
        // The focus stays in the answer box, so a screen reader is told of the new question.
        if (announced) {
            QString said = tr("Question %1 of %2. %3: %4")
                               .arg(m_session.queuePosition() + 1)
                               .arg(m_session.totalQuestions())
                               .arg(plain(section), question);
            if (!form.isEmpty())
                said += u' ' + form;
            m_announcer->announce(said);
        }
    }
    focusAnswerBox();
    // Marked after the box has the focus: entering the box takes a mark away.
    if (std::exchange(m_markWhenShown, false))
        uxAni(m_missingAnswerMark)->easeIn(1, 0.2);
}

namespace {

// An answer as the box shows it: each line break a plain new line.
QString asShownAnswer(QString answer)
{
    answer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    answer.replace(u'\r', u'\n');
    return answer;
}

qsizetype longestLineLength(QStringView text)
{
    qsizetype longest = 0;
    for (const QStringView line : text.tokenize(u'\n'))
        longest = std::max(longest, line.size());
    return longest;
}

} // namespace

void QuestionPage::fillAnswerBox()
{
    m_filling = true;
    const auto endOfFill = qScopeGuard([this] { m_filling = false; });
    const QString variable = m_session.currentVar();
    // What the user typed and left (refused) is shown again, not the answer before it.
    QString shown;
    if (const std::optional<QString> &draft = m_session.draft()) {
        shown = *draft;
    } else {
        if (m_session.answerLength(variable) > LongestShownAnswer) {
            showAnswerInPart();
            return;
        }
        shown = asShownAnswer(m_session.answerText(variable));
        if (longestLineLength(shown) > LongestShownLine) {
            showAnswerInPart();
            return;
        }
    }
    if (std::exchange(m_answerShownInPart, false)) {
        m_answerBox->setReadOnly(false);
        m_partNote->hide();
        updateGeometry();
        layOutPage();
    }
    m_answerBox->setPlainText(shown);
    m_answerBox->moveCursor(QTextCursor::Start);
}

void QuestionPage::showAnswerInPart()
{
    m_answerShownInPart = true;
    m_answerBox->setReadOnly(true);
    m_answerBox->setPlainText(
        asShownAnswer(m_session.answerBeginning(m_session.currentVar(), ShownPartLength)) +
        QStringLiteral("…"));
    m_answerBox->moveCursor(QTextCursor::Start);
    m_partNoteText->setText(tr("This answer is %L1 characters long, too long to edit here. The box shows its "
                               "beginning; the answer stays as it is.")
                                .arg(m_session.answerCharacterCount(m_session.currentVar())));
    m_partNote->show();
    updateGeometry();
    layOutPage();
}

void QuestionPage::clearAnswerShownInPart()
{
    m_answerShownInPart = false;
    m_partNote->hide();
    updateGeometry();
    layOutPage();
    m_answerBox->setReadOnly(false);
    // An edit of the user's: the answer goes once the box is recorded.
    m_answerBox->clear();
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void QuestionPage::followAnswers()
{
    // What the user is typing stays as it is; an answer replaced from elsewhere is shown.
    if (!m_session.currentQuestionLine() || m_session.draft())
        return;
    if (m_answerShownInPart || m_session.answerLength(m_session.currentVar()) > LongestShownAnswer) {
        fillAnswerBox();
        return;
    }
    const QString recorded = asShownAnswer(m_session.answerText(m_session.currentVar()));
    if (trimControl(m_answerBox->toPlainText()) != trimControl(recorded))
        fillAnswerBox();
}

void QuestionPage::followRefusal(const QString &message)
{
    uxAni(m_missingAnswerMark)->easeIn(1, 0.2);
    const QString words = refusalMessage(message);
    // Said in the window in any case; a question's message is also shown in a box, which a
    // screen reader reads out by itself.
    showStatus(words.isEmpty() ? tr("This question needs an answer.") : words);
    if (words.isEmpty())
        m_announcer->announce(m_answerStatus->text());
    else
        m_dialogs.showInformation(window(), words);
}

void QuestionPage::followAcceptance()
{
    if (uxAni(m_missingAnswerMark)->isEasedIn())
        uxAni(m_missingAnswerMark)->easeOut(0.2);
    showStatus(QString());
}

void QuestionPage::showAllAnswered()
{
    showStatus(tr("Every question has an answer. Build (%1) makes a document from them.")
                   .arg(QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText)));
    m_announcer->announce(m_answerStatus->text());
}

void QuestionPage::showStatus(const QString &text)
{
    if (text == m_answerStatus->text() && m_answerStatus->isHidden() == text.isEmpty())
        return;
    m_answerStatus->setText(text);
    m_answerStatus->setVisible(!text.isEmpty());
    layOutPage();
}

void QuestionPage::focusAnswerBox()
{
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void QuestionPage::showPageText(QLabel *label, const QString &html)
{
    static const QRegularExpression link(QStringLiteral(R"(<a\s[^>]*\bhref\s*=)"),
                                         QRegularExpression::CaseInsensitiveOption);
    label->setText(html);
    // Tab reaches a label only when it has a link to offer, so it never stops where nothing
    // shows the focus.
    label->setFocusPolicy(link.match(html).hasMatch() ? Qt::TabFocus : Qt::NoFocus);
}

void QuestionPage::showVariableFileProblem(const QString &path, const QString &problem)
{
    // The page that would show the questions tells the edition's author what to mend, and where.
    const QString folder = QFileInfo(path).absolutePath();
    // A path has no blanks to wrap at: it may break after each separator.
    QString shownFolder = QDir::toNativeSeparators(folder).toHtmlEscaped();
    shownFolder.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    showPageText(m_sectionLabel, tr("No questions to show"));
    showPageText(m_questionLabel,
                 tr("<p>The questions come from the file <b>%1</b> in the edition's data folder, and it "
                    "cannot be used. %2</p>"
                    "<p>The data folder is <a href=\"%3\">%4</a></p>"
                    "<p>In that file, each section starts with its name in round brackets, such as "
                    "<i>(About you)</i>, and each question below it is a line such as <i>name=What is "
                    "your name?</i></p>")
                     .arg(QFileInfo(path).fileName().toHtmlEscaped(), problem.toHtmlEscaped(),
                          QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                          shownFolder));
    // The author may copy the folder's path from the page.
    m_questionLabel->setTextInteractionFlags(m_questionLabel->textInteractionFlags() |
                                             Qt::TextSelectableByMouse);
    layOutPage();
}

void QuestionPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutPage();
}

void QuestionPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintMissingAnswerMark();
}

void QuestionPage::tintMissingAnswerMark()
{
    QPalette palette = m_missingAnswerMark->palette();
    palette.setColor(QPalette::Window, missingAnswerTint(m_answerBox->palette()));
    m_missingAnswerMark->setPalette(palette);
}

void QuestionPage::layOutPage()
{
    // The heights the texts need at a width, never less than their own places.
    const auto captionHeight = [this](int width) {
        return std::max(CaptionHeight, m_sectionLabel->heightForWidth(width));
    };
    const auto questionHeight = [this](int width) {
        return std::max(QuestionHeight, m_questionLabel->heightForWidth(width));
    };
    m_sectionLabel->ensurePolished();
    m_questionLabel->ensurePolished();
    m_textArea->ensurePolished();
    const int frame = m_textArea->frameWidth();
    QRect inner = rect().marginsRemoved(QMargins(Margin, Margin, Margin, Margin));
    // The note under an answer shown in part keeps its whole height: it holds Clear.
    if (m_answerShownInPart) {
        const int noteHeight = m_partNote->heightForWidth(inner.width());
        m_partNote->setGeometry(inner.left(), inner.bottom() + 1 - noteHeight, inner.width(), noteHeight);
        inner.setBottom(inner.bottom() - noteHeight - AnswerGap);
    }
    // So does the line that says why an answer was refused.
    if (!m_answerStatus->isHidden()) {
        const int statusHeight = m_answerStatus->heightForWidth(inner.width());
        m_answerStatus->setGeometry(inner.left(), inner.bottom() + 1 - statusHeight, inner.width(),
                                    statusHeight);
        inner.setBottom(inner.bottom() - statusHeight - AnswerGap);
    }
    const int smallestAnswer = std::min(SmallestAnswerHeight, inner.height() * 2 / 5);
    const int room = std::max(CaptionHeight, inner.height() - AnswerGap - smallestAnswer);
    int textWidth = inner.width();
    int textHeight = captionHeight(textWidth) + CaptionGap + questionHeight(textWidth);
    // The question's own place gives up room where its words fit in less: only words that do not
    // fit make the texts scroll.
    const bool scrolls =
        captionHeight(textWidth) + CaptionGap + std::max(0, m_questionLabel->heightForWidth(textWidth)) >
        room;
    if (scrolls) {
        // The scroll bar takes its width from the texts, which wrap again.
        textWidth -= m_textArea->verticalScrollBar()->sizeHint().width();
        textHeight = captionHeight(textWidth) + CaptionGap + questionHeight(textWidth);
    }
    const int areaHeight = std::min(textHeight, room);
    if (!scrolls)
        textHeight = areaHeight;
    m_textArea->setGeometry(
        QRect(inner.left(), inner.top(), inner.width(), areaHeight).adjusted(-frame, -frame, frame, frame));
    m_textArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A text that scrolls can be scrolled with the keys too.
    m_textArea->setFocusPolicy(scrolls ? Qt::TabFocus : Qt::NoFocus);
    m_texts->resize(textWidth, textHeight);
    m_sectionLabel->setGeometry(0, 0, textWidth, captionHeight(textWidth));
    const int questionTop = m_sectionLabel->height() + CaptionGap;
    m_questionLabel->setGeometry(0, questionTop, textWidth, textHeight - questionTop);
    m_textArea->verticalScrollBar()->setValue(0);

    const int answerTop = inner.top() + areaHeight + AnswerGap;
    m_answerBox->setGeometry(inner.left(), answerTop, inner.width(), inner.bottom() + 1 - answerTop);
    // Inside the box's 1-pixel frame, so the tint never hides the frame.
    m_missingAnswerMark->setGeometry(1, 1, m_answerBox->width() - 2, m_answerBox->height() - 2);
}

QString QuestionPage::shownDateForm(const QString &form)
{
    QString shown;
    for (const QChar c : form) {
        if (c == u'D')
            shown += tr("D", "a digit of the day in a date form such as DD.MM.YYYY");
        else if (c == u'M')
            shown += tr("M", "a digit of the month in a date form such as DD.MM.YYYY");
        else if (c == u'Y')
            shown += tr("Y", "a digit of the year in a date form such as DD.MM.YYYY");
        else
            shown += c;
    }
    return shown;
}

QString QuestionPage::answerFormHint() const
{
    // Only an edition with a locale of its own says so: without one the page looks as it always did.
    const AnswerRule &rule = m_session.answerRule();
    if (m_session.editionLocale().isDefault() || rule.form.isEmpty())
        return {};
    if (rule.kind == AnswerKind::Date)
        return tr("Enter the date as %1").arg(shownDateForm(rule.form));
    return tr("Enter a number such as %1").arg(rule.form);
}

QString QuestionPage::refusalMessage(const QString &message) const
{
    const AnswerRule &rule = m_session.answerRule();
    // The default messages of the answer checks are English: a question without a message of its
    // own (the rule still carries its kind's default) shows the window's words for it.
    QuestionLine bare;
    bare.variableName = m_session.currentVar();
    if (rule.kind == AnswerKind::Plain || message != answerRuleFor(bare, rule.locale).errorMessage)
        return message;
    if (rule.kind == AnswerKind::Date)
        return rule.locale.isDefault() ? tr("Please enter a valid date as mm/dd/yyyy.")
                                       : tr("Please enter a valid date as %1.").arg(shownDateForm(rule.form));
    return rule.locale.isDefault() ? tr("Please enter a valid number.")
                                   : tr("Please enter a valid number, such as %1.").arg(rule.form);
}

void QuestionPage::answerEdited()
{
    // The page's own fill is no edit; an answer shown in part is read-only.
    if (!m_filling && !m_answerShownInPart)
        m_session.setDraft(m_answerBox->toPlainText());
}

void QuestionPage::openLink(const QString &url)
{
    openOrShowAddress(m_dialogs, window(), url);
    focusAnswerBox();
}
