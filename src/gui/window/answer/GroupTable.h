#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class ChoiceCellDelegate;
class ProjectSession;
class QAbstractButton;
class QGridLayout;
class QLabel;
class QTableWidget;

// The questions of a repeated section asked as a table: one row an item, one column a field
// (the field's question words its heading), then the group's computed columns, read-only. Rows
// are added, removed and moved with the buttons under the table or their keys (Ctrl++, Ctrl+-,
// Alt+Shift+Up and Down); Tab goes through the cells and on out of the table after the last. Each
// cell is handed to the session as it is left, which checks it by its field's rule: a cell refused
// keeps what was typed, tinted, and the line under the table says why. A cell its field's
// condition does not ask in that row is shown empty and cannot be typed in. A field that is a
// choice of one option is chosen in its cell from a drop-down (ChoiceCellDelegate). A cell being typed in
// is taken whenever the session wants the answers (moving on, saving, building); Next stays on
// the table while it holds a refused cell.
//
// Object names: the table "groupTable", the buttons "groupAddRowButton", "groupRemoveRowButton",
// "groupMoveUpButton", "groupMoveDownButton", the line under it "groupStatus".
class GroupTable : public QWidget
{
    Q_OBJECT

public:
    explicit GroupTable(ProjectSession &session, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    int group() const { return m_group; }

    // Shows group `group` of the session's question file as it stands; -1 shows nothing.
    void showGroup(int group);
    // The focus goes to the current cell, or the first; to Add without rows.
    void focusTable();
    // A cell refused is held (typed, not recorded): true while one is.
    bool hasRefusedCell() const { return !m_refused.isEmpty(); }

    // A column's heading for a computed value's name: the name without its kind's prefix
    // ("numberofamount" is "Amount").
    static QString computedHeading(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refill();
    void refreshComputed();
    void cellEdited(int row, int column);
    // The cell being typed in, if any, taken as leaving it takes it (ProjectSession::inputWanted).
    void takeOpenCell();
    void addRow();
    void removeRow();
    void moveRow(int by);
    void followButtons();
    void showStatus(const QString &text);
    void leaveTable(bool forward);
    // The buttons under the table, on one line where they fit, else on as many as they need.
    void arrangeButtons();

    ProjectSession &m_session;
    QTableWidget *m_table = nullptr;
    QAbstractButton *m_addButton = nullptr;
    QAbstractButton *m_removeButton = nullptr;
    QAbstractButton *m_moveUpButton = nullptr;
    QAbstractButton *m_moveDownButton = nullptr;
    QLabel *m_status = nullptr;
    QGridLayout *m_buttonGrid = nullptr;
    QList<QAbstractButton *> m_rowButtons; // Add, Remove, Up, Down
    int m_buttonsPerLine = 0;
    QLabel *m_emptyNote = nullptr;
    int m_group = -1;
    int m_section = -1;
    QStringList m_fields;                           // the group's variables
    QStringList m_computes;                         // its row computes' names
    QHash<int, ChoiceCellDelegate *> m_choiceCells; // the columns of choices, by column
    int m_minimum = 0;
    int m_maximum = 0;
    QString m_itemLabel;
    // Cells refused, by row and column: what was typed, and why.
    QHash<QPair<int, int>, QPair<QString, QString>> m_refused;
    bool m_filling = false;
};
