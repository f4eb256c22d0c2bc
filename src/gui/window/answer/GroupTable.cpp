/*
 * Shows one question group as a table, with a row for each item and the worked-out columns after
 * the fields. The session holds the rows: edits and row commands go to it, and its signals bring
 * refill, which draws every cell again from there. Text the session refused is kept only in
 * m_refused, by row and column, until it is corrected or dropped. While m_filling is true, cell
 * changes are the table's own and are not taken for edits. showGroup sets up the columns and must
 * come before refill can draw a group.
 */
#include "gui/window/answer/GroupTable.h"

#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionLine.h"
#include "core/wizard/QuestionLogic.h"
#include "gui/window/AnswerOutline.h"
#include "gui/window/WindowControls.h"
#include "gui/window/answer/ChoiceCellDelegate.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableWidget>

#include <functional>

namespace {

constexpr int NarrowColumnWidth = 110;

// Mixes 18% of the red into the base; adding 0.5 rounds, since int() cuts. White becomes (247,
// 218, 218): 255 * 0.82 + 208 * 0.18 is about 246.5 for red, and 48 in place of 208 gives about
// 217.7 for the others.
QColor refusedTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor red(0xD0, 0x30, 0x30);
    constexpr double share = 0.18;
    const auto mix = [](int a, int b) { return int(a * (1 - share) + b * share + 0.5); };
    return QColor(mix(base.red(), red.red()), mix(base.green(), red.green()), mix(base.blue(), red.blue()));
}

// Tab from the last cell (Shift+Tab from the first) leaves the table instead of going round it,
// also from a cell being edited.
class CellTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // Called with true when Tab leaves at the end and false for Shift+Tab at the start. Without it
    // the cursor moves as in a plain table.
    std::function<void(bool forward)> leave;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        const bool atEnd =
            action == MoveNext && current.row() == rowCount() - 1 && current.column() == columnCount() - 1;
        // With no current cell row and column are -1, which counts as the start too.
        const bool atStart = action == MovePrevious && current.row() <= 0 && current.column() <= 0;
        if ((atEnd || atStart) && leave) {
            // Once an edit under way has closed.
            QMetaObject::invokeMethod(
                this, [this, atEnd] { leave(atEnd); }, Qt::QueuedConnection);
            // An invalid index gives the view no cell to move to, so the cursor does not wrap
            // before the queued call moves the focus.
            return QModelIndex();
        }
        return QTableWidget::moveCursor(action, modifiers);
    }
};

} // namespace

GroupTable::GroupTable(ProjectSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("groupTablePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *table = new CellTable(this);
    // Set while the pointer still has the derived type; m_table is used as a plain table from here
    // on.
    table->leave = [this](bool forward) { leaveTable(forward); };
    m_table = table;
    m_table->setObjectName(QStringLiteral("groupTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A cell opens for editing as soon as it becomes the current one, so typed text is often still
    // in an open editor; takeOpenCell exists to fetch it.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->setTabKeyNavigation(true);
    m_table->setWordWrap(false);
    // The columns share the width; a long question is cut at its end (its tooltip says it all).
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->installEventFilter(this);
    column->addWidget(m_table, 1);

    // Over the empty table: how to begin.
    m_emptyNote = new QLabel(m_table->viewport());
    m_emptyNote->setObjectName(QStringLiteral("groupEmptyNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setText(tr("No rows yet. Add a Row (%1) adds the first.")
                             .arg(QKeySequence(Qt::CTRL | Qt::Key_Plus).toString(QKeySequence::NativeText)));
    m_emptyNote->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("groupStatus"));
    m_status->setWordWrap(true);
    // The status can quote headings and the session's messages; as plain text, an angle bracket in
    // them is shown rather than read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    column->addWidget(m_status);

    m_buttonGrid = new QGridLayout;
    m_buttonGrid->setSpacing(6);
    const auto addButton = [this](const char *name, const QString &text, const QString &tip,
                                  const QKeySequence &keys) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, keys.toString(QKeySequence::NativeText)));
        button->setAccessibleDescription(button->toolTip());
        // The order of these calls is the order in which arrangeButtons lays the buttons out.
        m_rowButtons.append(button);
        return button;
    };
    m_addButton = addButton("groupAddRowButton", tr("&Add a Row"), tr("Add a row at the end"),
                            QKeySequence(Qt::CTRL | Qt::Key_Plus));
    m_removeButton = addButton("groupRemoveRowButton", tr("&Remove the Row"), tr("Remove the current row"),
                               QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_moveUpButton = addButton("groupMoveUpButton", tr("Move &Up"), tr("Move the current row up"),
                               QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up));
    m_moveDownButton = addButton("groupMoveDownButton", tr("Move &Down"), tr("Move the current row down"),
                                 QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down));
    column->addLayout(m_buttonGrid);
    arrangeButtons();

    // The buttons' keys work anywhere in the table and its buttons.
    const auto addKeys = [this](const QList<QKeySequence> &keys, const std::function<void()> &command) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, this);
            // This context also covers the editor of an open cell, which is a descendant of the
            // panel, so the keys work while typing.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, command);
        }
    };
    // Where plus is typed with Shift on the equals key, Ctrl with that key alone adds a row as
    // well.
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            [this] { addRow(); });
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { removeRow(); });
    addKeys({QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up)}, [this] { moveRow(-1); });
    addKeys({QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down)}, [this] { moveRow(1); });

    connect(m_addButton, &QAbstractButton::clicked, this, &GroupTable::addRow);
    connect(m_removeButton, &QAbstractButton::clicked, this, &GroupTable::removeRow);
    connect(m_moveUpButton, &QAbstractButton::clicked, this, [this] { moveRow(-1); });
    connect(m_moveDownButton, &QAbstractButton::clicked, this, [this] { moveRow(1); });
    // The table sends itemChanged for changes made by the code too, so the flag tells refill's
    // writing from the user's.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling)
            cellEdited(item->row(), item->column());
    });
    // Removing and moving depend on which row is current, so the buttons are checked again each
    // time it changes.
    connect(m_table, &QTableWidget::currentCellChanged, this, &GroupTable::followButtons);
    // Rows the session changed (also from elsewhere), answers replaced (a project opened).
    connect(&m_session, &ProjectSession::groupRowsChanged, this, [this](int group) {
        if (group == m_group)
            refill();
    });
    // Refused text belongs to the answers just replaced; it goes first, or refill would draw it
    // over the new ones.
    connect(&m_session, &ProjectSession::projectLoaded, this, [this] {
        m_refused.clear();
        refill();
    });
    // cellEdited raises the flag while it hands a cell over, because it refills by itself once the
    // outcome is noted.
    connect(&m_session, &ProjectSession::answersChanged, this, [this] {
        if (!m_filling)
            refill();
    });
    connect(&m_session, &ProjectSession::inputWanted, this, &GroupTable::takeOpenCell);
}

void GroupTable::takeOpenCell()
{
    if (m_group < 0 || m_filling)
        return;
    const QModelIndex current = m_table->currentIndex();
    // Held by guarded pointers, since committing can refill the table and destroy the editor
    // before it is closed below.
    const QPointer<QWidget> editor = current.isValid() ? m_table->indexWidget(current) : nullptr;
    if (!editor)
        return;
    // As leaving the cell would: the view takes the editor's text into the cell (which hands it
    // to the session) and closes it, unless what the cell changed closed it already.
    const QPointer<QAbstractItemDelegate> delegate = m_table->itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    if (editor && delegate)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Drops a leading "numberof" or "date" only when something follows: "numberofdays_left" becomes
// "Days left", while "date" alone becomes "Date".
QString GroupTable::computedHeading(const QString &name)
{
    QString heading = name;
    for (const QStringView prefix : {u"numberof", u"date"})
        if (heading.startsWith(prefix) && heading.size() > prefix.size()) {
            heading = heading.mid(prefix.size());
            break;
        }
    heading.replace(u'_', u' ');
    if (!heading.isEmpty())
        heading[0] = heading.at(0).toUpper();
    return heading;
}

// Reads the group's definition, rebuilds headings, column delegates and widths, and leaves the
// rows to refill. Refused text of the group shown before is dropped.
void GroupTable::showGroup(int group)
{
    m_group = group;
    m_refused.clear();
    m_fields.clear();
    m_computes.clear();
    m_section = -1;
    const QuestionLogic *logic = m_session.questionLogic();
    // A negative or unknown index, or an edition without logic, leaves the table without columns.
    if (logic && group >= 0 && group < logic->groups.size()) {
        const GroupDefinition &definition = logic->groups.at(group);
        m_section = definition.section;
        m_fields = definition.fields;
        m_minimum = definition.minimum;
        m_maximum = definition.maximum;
        m_itemLabel = definition.itemLabel;
        for (const ComputeDefinition &compute : logic->computes)
            if (compute.group == group)
                m_computes.append(compute.name);
    }
    m_filling = true;
    const auto endOfFill = qScopeGuard([this] { m_filling = false; });
    // Removes the items as well as the headings. refill sets a worked-out cell's flags only when
    // it creates the item, so an item kept from another group could stay editable there.
    m_table->clear();
    m_table->setColumnCount(int(m_fields.size() + m_computes.size()));
    QStringList headings;
    QStringList tips;
    const QStringList lines = m_section >= 0 ? m_session.questions().value(m_section) : QStringList();
    // The view does not own its delegates: each column is given back its default before the
    // delegate is deleted, so that no column points to a destroyed one.
    for (auto choice = m_choiceCells.cbegin(); choice != m_choiceCells.cend(); ++choice) {
        m_table->setItemDelegateForColumn(choice.key(), nullptr);
        delete choice.value();
    }
    m_choiceCells.clear();
    for (int c = 0; c < m_fields.size(); ++c) {
        // The field's name serves as the heading when no question of the section has that
        // variable.
        QString text = m_fields.at(c);
        for (int q = 0; q < lines.size(); ++q) {
            if (questionVariableName(lines.at(q)).compare(m_fields.at(c), Qt::CaseInsensitive) != 0)
                continue;
            text = plainQuestionText(splitQuestionLine(lines.at(q)).questionText);
            // A choice of one option is chosen from its options, not typed.
            const QuestionDirectives &directives = logic->questions.at(m_section).at(q);
            if (directives.choice == ChoiceKind::Radio || directives.choice == ChoiceKind::List ||
                directives.choice == ChoiceKind::YesNo) {
                auto *choice = new ChoiceCellDelegate(directives.choice, directives.options, m_table);
                m_choiceCells.insert(c, choice);
                m_table->setItemDelegateForColumn(c, choice);
            }
        }
        headings.append(text);
        tips.append(text);
    }
    for (const QString &name : std::as_const(m_computes)) {
        headings.append(computedHeading(name));
        tips.append(tr("%1: worked out, cannot be changed").arg(computedHeading(name)));
    }
    // This creates the header items, so it has to come before the tooltips are set on them.
    m_table->setHorizontalHeaderLabels(headings);
    // Text takes the room; numbers, dates and worked-out values a column of their own size.
    bool anyText = false;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        // Worked-out columns follow the fields: with three fields, column 3 is the first of
        // m_computes.
        const QString name = c < m_fields.size() ? m_fields.at(c) : m_computes.at(c - m_fields.size());
        const bool narrow =
            name.startsWith(QStringLiteral("numberof")) || name.startsWith(QStringLiteral("date"));
        // A narrow column starts at NarrowColumnWidth and can be dragged; stretched ones divide
        // the remaining width.
        m_table->horizontalHeader()->setSectionResizeMode(c, narrow ? QHeaderView::Interactive
                                                                    : QHeaderView::Stretch);
        if (narrow)
            m_table->setColumnWidth(c, NarrowColumnWidth);
        anyText = anyText || !narrow;
    }
    // Without a text column the last one takes what is left.
    m_table->horizontalHeader()->setStretchLastSection(!anyText);
    for (int c = 0; c < m_table->columnCount(); ++c)
        m_table->horizontalHeaderItem(c)->setToolTip(tips.at(c));
    m_table->setAccessibleName(m_section >= 0 ? plainQuestionText(m_session.sectionNames().value(m_section))
                                              : QString());
    m_status->hide();
    m_filling = false;
    refill();
}

// Makes the table match the session: the number of rows, each cell's text and whether it may be
// edited, the row labels and the buttons. Items are reused where they exist, and the current cell
// is kept as far as it still exists.
void GroupTable::refill()
{
    // Told before the early return, so that the session's hold is lifted even when no group is
    // shown.
    m_session.setRefusedCellsHeld(!m_refused.isEmpty());
    if (m_group < 0)
        return;
    m_filling = true;
    const auto endOfFill = qScopeGuard([this] { m_filling = false; });
    const int rows = m_session.groupRowCount(m_group);
    // Read before the row count changes, since dropping rows can move the current cell.
    const int currentRow = m_table->currentRow();
    const int currentColumn = m_table->currentColumn();
    // Rows are added or dropped at the end, whichever row the session changed; the loop below
    // rewrites every cell, so the contents still line up.
    m_table->setRowCount(rows);
    const QuestionFlow &flow = m_session.flow();
    const QBrush tint(refusedTint(palette()));
    const QColor computedText = palette().color(QPalette::PlaceholderText);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < m_fields.size(); ++c) {
            auto *item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            const bool asked = flow.isCellAsked(m_group, r, c);
            // Refused text wins over the session's value, so the user finds what was typed, tinted
            // and with the reason in its tooltip.
            const auto refused = m_refused.constFind({r, c});
            if (refused != m_refused.cend()) {
                item->setText(refused->first);
                item->setBackground(tint);
                item->setToolTip(refused->second);
            } else {
                item->setText(asked ? m_session.groupCell(m_group, r, m_fields.at(c)) : QString());
                // An empty brush brings back the default background once a refused cell has been
                // corrected.
                item->setBackground(QBrush());
                item->setToolTip(asked ? QString() : tr("Not asked for this row"));
            }
            // A screen reader hears what the cell shows.
            if (const ChoiceCellDelegate *choice = m_choiceCells.value(c))
                item->setData(Qt::AccessibleTextRole, choice->shownText(item->text()));
            // A cell that is not asked for its row is shown empty and disabled, so nothing can be
            // typed into it.
            item->setFlags(asked ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                 : Qt::ItemIsSelectable);
        }
        for (int c = 0; c < m_computes.size(); ++c) {
            const int column = int(m_fields.size()) + c;
            auto *item = m_table->item(r, column);
            if (!item) {
                item = new QTableWidgetItem;
                // Worked out from the row: shown, never typed.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setForeground(computedText);
                m_table->setItem(r, column, item);
            }
            // Read again at every refill, so it follows each edit in the row.
            item->setText(m_session.computedCell(m_group, r, m_computes.at(c)));
        }
    }
    QStringList labels;
    for (int r = 0; r < rows; ++r)
        labels.append(m_itemLabel.isEmpty()
                          ? QString::number(r + 1)
                          : tr("%1 %2", "an item's label and its number").arg(m_itemLabel).arg(r + 1));
    m_table->setVerticalHeaderLabels(labels);
    // The same position as before, or the nearest left: when the last of five rows goes, current
    // row 4 becomes 3. With no current cell, -1 becomes 0.
    if (rows > 0)
        m_table->setCurrentCell(std::clamp(currentRow, 0, rows - 1),
                                std::clamp(currentColumn, 0, m_table->columnCount() - 1));
    // While a refused cell remains, its message stays in place.
    if (m_refused.isEmpty())
        showStatus(QString());
    m_emptyNote->setVisible(rows == 0);
    m_emptyNote->setGeometry(m_table->viewport()->rect().adjusted(12, 12, -12, -12));
    followButtons();
}

// Offers the typed text to the session and notes the outcome in m_refused before refill draws it.
void GroupTable::cellEdited(int row, int column)
{
    if (column >= m_fields.size())
        return;
    QTableWidgetItem *item = m_table->item(row, column);
    const QString text = item->text();
    // A refill during the call would overwrite the typed text before its refusal is noted, so
    // answersChanged is ignored until then.
    m_filling = true;
    const ProjectSession::CellCheck check = m_session.setGroupCell(m_group, row, m_fields.at(column), text);
    m_filling = false;
    if (check.accepted) {
        m_refused.remove({row, column});
    } else {
        QString why = check.message;
        if (why.isEmpty())
            why = tr("This answer is not in the form the column asks for.");
        // Replaces an earlier refusal of the same cell, so the newest text and reason are shown.
        m_refused.insert({row, column}, {text, why});
    }
    // Needed after an accepted edit too, as cells asked and values worked out are read afresh
    // here.
    refill();
    // Only after refill, which clears the status when nothing is refused. Rows are counted from 1
    // for the user: index 1 reads "Row 2".
    if (!check.accepted)
        showStatus(
            tr("Row %1, %2: %3")
                .arg(row + 1)
                .arg(m_table->horizontalHeaderItem(column)->text(), m_refused.value({row, column}).second));
    else if (!m_refused.isEmpty())
        showStatus(m_status->text());
}

void GroupTable::showStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setStyleSheet(QStringLiteral("color: %1").arg(missingAnswerColour(palette()).name()));
    m_status->setVisible(!text.isEmpty());
}

// With a minimum of 1 and a maximum of 5, five rows switch Add off and a single row switches
// Remove off. In the first row Move Up is off, in the last Move Down.
void GroupTable::followButtons()
{
    const int rows = m_table->rowCount();
    const int current = m_table->currentRow();
    m_addButton->setEnabled(m_group >= 0 && rows < m_maximum);
    m_removeButton->setEnabled(current >= 0 && rows > m_minimum);
    m_moveUpButton->setEnabled(current > 0);
    m_moveDownButton->setEnabled(current >= 0 && current < rows - 1);
}

// The shortcut calls this even while the button is disabled, so the session decides whether a row
// is added.
void GroupTable::addRow()
{
    if (m_group < 0 || !m_session.addGroupRow(m_group))
        return;
    // Counts on the refill that groupRowsChanged brings during the call above: the last row is
    // then the new one.
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
    m_table->setFocus(Qt::OtherFocusReason);
}

void GroupTable::removeRow()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    // What was typed and refused goes with its row, and the rows after it move.
    const auto refused = m_refused;
    // Cleared before the call, because the refill it brings would draw refusals at row numbers
    // that no longer fit. The copy brings them back if the session declines.
    m_refused.clear();
    if (!m_session.removeGroupRow(m_group, row)) {
        m_refused = refused;
        return;
    }
    // Without rows there is no cell to take the focus, so it goes to the button that adds one.
    if (m_table->rowCount() > 0)
        m_table->setFocus(Qt::OtherFocusReason);
    else
        m_addButton->setFocus(Qt::OtherFocusReason);
}

// Moves the current row by one place, -1 up or 1 down; a step past either end does nothing, which
// matters for the shortcuts.
void GroupTable::moveRow(int by)
{
    const int row = m_table->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_table->rowCount())
        return;
    const int column = std::max(0, m_table->currentColumn());
    // Refusals are kept by row number, so after a move they would mark the wrong row.
    m_refused.clear();
    if (!m_session.moveGroupRow(m_group, row, target))
        return;
    // refill keeps the current cell by its number, not its contents; this follows the moved row,
    // so pressing the key again moves the same one further.
    m_table->setCurrentCell(target, column);
    m_table->setFocus(Qt::OtherFocusReason);
    followButtons();
}

void GroupTable::focusTable()
{
    if (m_table->rowCount() == 0) {
        m_addButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A table with rows but no current cell starts at its first.
    if (!m_table->currentItem())
        m_table->setCurrentCell(0, 0);
    m_table->setFocus(Qt::OtherFocusReason);
}

void GroupTable::leaveTable(bool forward)
{
    // Add is disabled once the group has its maximum of rows, and a disabled button cannot take
    // the focus, so Remove takes it instead.
    if (forward)
        m_addButton->isEnabled() ? m_addButton->setFocus(Qt::TabFocusReason)
                                 : m_removeButton->setFocus(Qt::TabFocusReason);
    else if (QWidget *before = m_table->previousInFocusChain())
        before->setFocus(Qt::BacktabFocusReason);
}

// The buttons are laid out again for the new width, and the note, which no layout moves, is fitted
// to the viewport.
void GroupTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeButtons();
    m_emptyNote->setGeometry(m_table->viewport()->rect().adjusted(12, 12, -12, -12));
}

void GroupTable::arrangeButtons()
{
    // As many to a line as fit whole (long labels, a large scale), in their order.
    const int room = contentsRect().width();
    const int spacing = m_buttonGrid->horizontalSpacing();
    int perLine = int(m_rowButtons.size());
    // Tries the most buttons to a line first and measures the widest line. Four buttons 100 wide
    // with gaps of 6 need 418 for four and 312 for three, so a room of 320 takes three. One to a
    // line is accepted even if it does not fit.
    for (; perLine > 1; --perLine) {
        int widest = 0;
        for (int first = 0; first < m_rowButtons.size(); first += perLine) {
            int width = 0;
            for (int i = first; i < std::min(int(m_rowButtons.size()), first + perLine); ++i)
                width += m_rowButtons.at(i)->sizeHint().width() + (i > first ? spacing : 0);
            widest = std::max(widest, width);
        }
        if (widest <= room)
            break;
    }
    // Lines as even as they can be: four buttons go two and two rather than three and one.
    const int count = int(m_rowButtons.size());
    // Both divisions round up: three to a line needs (4 + 2) / 3 = 2 lines, and two lines need
    // only (4 + 1) / 2 = 2 buttons each.
    const int lines = (count + perLine - 1) / perLine;
    perLine = (count + lines - 1) / lines;
    // Resizing comes often; the grid is rebuilt only when the number to a line changes.
    if (perLine == m_buttonsPerLine)
        return;
    m_buttonsPerLine = perLine;
    for (QAbstractButton *button : std::as_const(m_rowButtons))
        m_buttonGrid->removeWidget(button);
    // Runs one past the last button, because with all of them on one line the stretch sits in the
    // column after it.
    for (int c = 0; c <= int(m_rowButtons.size()); ++c)
        m_buttonGrid->setColumnStretch(c, 0);
    for (int i = 0; i < m_rowButtons.size(); ++i)
        m_buttonGrid->addWidget(m_rowButtons.at(i), i / perLine, i % perLine);
    // What is left of a line stays empty, on the side the line ends.
    m_buttonGrid->setColumnStretch(perLine, 1);
}

// Handles Tab for the empty table only; with rows, CellTable::moveCursor decides when Tab leaves.
bool GroupTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_table || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Without rows Tab leaves at once.
    if (m_table->rowCount() == 0 && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Only plain Tab goes forward; Backtab, or Tab with a modifier, goes back.
        leaveTable(key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GroupTable::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange) {
        // No arrangement has zero buttons to a line, so this makes arrangeButtons lay them out
        // anew with the changed sizes.
        m_buttonsPerLine = 0;
        arrangeButtons();
    }
    // The tint of refused cells is a fixed colour mixed from the old base, so it has to be worked
    // out again.
    if (event->type() == QEvent::PaletteChange && m_group >= 0)
        refill();
}
