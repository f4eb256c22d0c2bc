/*
 * Writes the review as one HTML text and turns clicks in it back into moves of the session.
 * refresh() takes an outline of the session's answers, renders it with a link to the queue
 * position of each question or group, and hands it to the browser. A click comes back through
 * openLink, which reads the position out of the link and emits questionChosen once the session has
 * gone there. The session's signals rebuild the text just while the page is visible, so refresh()
 * has to be called when the page is shown again.
 */
#include "gui/window/ReviewPage.h"

#include "core/session/ProjectSession.h"
#include "gui/window/AnswerOutline.h"
#include "gui/window/WindowControls.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

namespace {

// refresh() writes this scheme into the links and openLink checks for it, so both must use the
// same constant.
const QString QuestionScheme = QStringLiteral("question");

// Escaping comes first, or it would turn the inserted <br> tags into visible text. The "\r\n"
// pairs are reduced before single newlines are replaced, so no carriage return is left behind:
// "a<b\r\nc" becomes "a&lt;b<br>c".
QString asHtml(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

} // namespace

ReviewPage::ReviewPage(ProjectSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("reviewPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = new QLabel(tr("Review your answers"), this);
    title->setObjectName(QStringLiteral("reviewTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("reviewText"));
    // With this on, the browser would try to load a link such as question:12 as a document of its
    // own. Off, it still emits anchorClicked, which is what openLink needs.
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);
    m_text->setAccessibleName(tr("Your answers"));
    // These flags include reaching links by keyboard, which Tab and Return on a question rely on.
    m_text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    column->addWidget(m_text, 1);

    auto *buttons = new QHBoxLayout;
    auto *back = new QPushButton(tr("&Back to the Questions"), this);
    back->setObjectName(QStringLiteral("reviewBackButton"));
    auto *build = new QPushButton(tr("B&uild…"), this);
    build->setObjectName(QStringLiteral("reviewBuildButton"));
    build->setToolTip(tr("Open the build panel (%1)")
                          .arg(QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText)));
    m_buildButton = build;
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(build);
    column->addLayout(buttons);

    // Page Up and Down, Home and End read through the review wherever the focus is on the page.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_text), static_cast<QWidget *>(back), static_cast<QWidget *>(build)})
        widget->installEventFilter(this);

    connect(m_text, &QTextBrowser::anchorClicked, this, &ReviewPage::openLink);
    connect(back, &QPushButton::clicked, this, &ReviewPage::backRequested);
    connect(build, &QPushButton::clicked, this, &ReviewPage::buildRequested);
    // While shown, the review follows the answers (a project opened, say).
    connect(&m_session, &ProjectSession::answersChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(&m_session, &ProjectSession::projectLoaded, this, [this] {
        if (isVisible())
            refresh();
    });
}

// A key handled here returns true and never reaches the watched widget, so the text browser does
// not act on it a second time. Everything else goes on to the base class and then to the widget as
// usual.
bool ReviewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys of the numeric pad carry KeypadModifier, so it must not count as a modifier here.
    // Ctrl+End scrolls as End does, while Shift+End keeps its own meaning of extending the
    // selection.
    if ((key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) != 0)
        return QWidget::eventFilter(watched, event);
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (key->key()) {
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // The scroll bar keeps itself within its range, so a key pressed at either end moves nothing
    // but is still consumed.
    m_text->verticalScrollBar()->triggerAction(action);
    return true;
}

// Rebuilds the whole text from a fresh outline, so no earlier answer can linger. Names, questions
// and answers are escaped on the way in, so an answer such as "<b>" shows as typed.
void ReviewPage::refresh()
{
    const AnswerOutline outline = answerOutlineOf(m_session);
    const QString missingColour = missingAnswerColour(palette()).name();
    const QString missing = QStringLiteral("<span style=\"color:%1; font-weight:600\">%2</span>")
                                .arg(missingColour, tr("No answer yet").toHtmlEscaped());
    // Position 12 gives the address "question:12", which openLink takes apart again. The text goes
    // in last, so a "%1" inside a question is not filled by a later arg().
    const auto link = [](int position, const QString &text) {
        return QStringLiteral("<a href=\"%1:%2\">%3</a>")
            .arg(QuestionScheme)
            .arg(position)
            .arg(text.toHtmlEscaped());
    };
    QString html;
    if (outline.missingCount > 0)
        html +=
            QStringLiteral("<p style=\"color:%1\">%2</p>")
                .arg(missingColour, tr("Questions without an answer yet: %1. Each question is a link to it.")
                                        .arg(outline.missingCount)
                                        .toHtmlEscaped());
    else
        html += QStringLiteral("<p>%1</p>")
                    .arg(tr("Every question has an answer. Each question is a link to it.").toHtmlEscaped());
    for (const OutlineSection &section : outline.sections) {
        html += QStringLiteral("<h3>%1</h3>").arg(section.name.toHtmlEscaped());
        if (section.isGroup) {
            const OutlineGroup &group = section.group;
            html += QStringLiteral("<p>%1</p>").arg(link(section.position, tr("Change the items")));
            if (group.rows.isEmpty()) {
                // An empty group that requires at least one item is marked like a missing answer;
                // with a minimum of 0 it may stay empty and says so. Either way there is no table
                // to write.
                html += QStringLiteral("<p>%1</p>")
                            .arg(group.minimum > 0 ? missing : tr("No items").toHtmlEscaped());
                continue;
            }
            html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
            for (const QString &column : group.columns)
                html += QStringLiteral("<th align=\"left\">%1</th>").arg(column.toHtmlEscaped());
            html += QStringLiteral("</tr>");
            for (const QStringList &row : group.rows) {
                html += QStringLiteral("<tr>");
                // The loop runs over the columns and not over the row's cells, so each row gets as
                // many cells as the heading has. value() gives an empty string where a row is
                // shorter.
                for (qsizetype c = 0; c < group.columns.size(); ++c) {
                    const QString cell = row.value(c);
                    // Computed columns are the last ones: with 5 columns of which 2 are computed,
                    // indexes 3 and 4 are. An empty cell there stays blank, since the user has
                    // nothing to fill in; an empty cell before them is marked missing.
                    const bool computed = c >= group.columns.size() - group.computedColumns;
                    html += QStringLiteral("<td>%1</td>")
                                .arg(cell.isEmpty() && !computed ? missing : asHtml(cell));
                }
                html += QStringLiteral("</tr>");
            }
            html += QStringLiteral("</table>");
            continue;
        }
        // Both texts go in through one arg() call, which fills %1 and %2 in a single pass. Chained
        // calls would take a "%2" typed in a question for a placeholder.
        for (const OutlineQuestion &question : section.questions)
            html += QStringLiteral("<p>%1<br>%2</p>")
                        .arg(link(question.position, question.text),
                             question.answered ? asHtml(question.answer) : missing);
    }
    if (!outline.computedValues.isEmpty()) {
        html += QStringLiteral("<h3>%1</h3>").arg(tr("Worked out from your answers").toHtmlEscaped());
        for (const OutlineValue &value : outline.computedValues)
            html += QStringLiteral("<p>%1: %2</p>").arg(value.name.toHtmlEscaped(), asHtml(value.value));
    }
    m_text->setHtml(html);
}

void ReviewPage::openLink(const QUrl &url)
{
    // The browser no longer follows links itself, so a link of another scheme does nothing.
    if (url.scheme() != QuestionScheme)
        return;
    bool ok = false;
    const int position = url.path().toInt(&ok);
    // A path that is no number, or a position the session turns down, emits nothing, and the
    // review stays as it is.
    if (ok && m_session.setQueuePosition(position))
        emit questionChosen();
}
