#pragma once

#include <QWidget>

class ProjectSession;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Beside the question page: the sections and the questions asked, each marked answered or
// missing, the current one chosen. A click or Return goes to a question; the panel follows the
// session's signals and goes to the session only through setQueuePosition. The window shows and
// hides it (and remembers which).
//
// Object names: "outlinePanel", its tree "outlineTree", the note of missing answers
// "outlineMissingNote", the button that hides the panel "outlineHideButton".
class OutlinePanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutlinePanel(ProjectSession &session, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    // Names the questions still without an answer and chooses the first, for a build asked for
    // before every answer is given.
    void showMissing();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

signals:
    void hideRequested();

private:
    void rebuild();
    void followPlace();
    void goTo(QTreeWidgetItem *item);
    void repaintMarks();

    ProjectSession &m_session;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_missingNote = nullptr;
    bool m_missingShown = false;
    // The session changed while the panel was hidden.
    bool m_stale = true;
};
