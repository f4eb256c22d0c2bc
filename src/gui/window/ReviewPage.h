#pragma once

#include <QWidget>

class ProjectSession;
class QAbstractButton;
class QTextBrowser;

// Every question asked with its answer, section by section: a group as a small table, computed
// values as worked out, a missing answer marked. Each question is a link back to it (a click, or
// Tab to it and Return). Build opens the build panel, Back returns to the questions. Page Up and
// Down, Home and End scroll the review from anywhere on the page.
//
// Object names: "reviewPage", its text "reviewText", the buttons "reviewBuildButton" and
// "reviewBackButton".
class ReviewPage : public QWidget
{
    Q_OBJECT

public:
    explicit ReviewPage(ProjectSession &session, QWidget *parent = nullptr);

    QTextBrowser *text() const { return m_text; }
    // Shows the answers as they stand now.
    void refresh();

signals:
    // A question's link was followed: the session went there.
    void questionChosen();
    void buildRequested();
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLink(const QUrl &url);

    ProjectSession &m_session;
    QTextBrowser *m_text = nullptr;
    QAbstractButton *m_buildButton = nullptr;
};
