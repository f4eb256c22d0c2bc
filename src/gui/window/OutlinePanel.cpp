/*
 * Fills a tree with sections and their questions from answerOutlineOf, and keeps it in step with
 * the session. Each item carries its queue position, which is how a click finds its question and
 * how the session's place finds its item. A click only moves the session; the choice in the tree
 * then follows from placeChanged. Changes to questions or answers rebuild the whole tree while the
 * panel is visible, and otherwise set m_stale, which the next show or showMissing settles.
 */
#include "gui/window/OutlinePanel.h"

#include "core/session/ProjectSession.h"
#include "gui/window/AnswerOutline.h"
#include "gui/window/WindowControls.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Both are written on column 0 by rebuild: the queue position as an int, and whether the answer is
// given as a bool.
constexpr int PositionRole = Qt::UserRole;
constexpr int AnsweredRole = Qt::UserRole + 1;

// A mark drawn in the palette's colours, so that it reads in light and dark themes alike: a tick in
// a filled circle for an answer given, an empty ring for one missing.
QIcon markIcon(bool answered, const QPalette &palette)
{
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        // Drawn once at 16 and once at 32 pixels. The device pixel ratio keeps the coordinates
        // below in a 16 by 16 square for both: at scale 2 the circle from 2 to 14 covers pixels 4
        // to 28.
        QPixmap pixmap(QSize(16, 16) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (answered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accentColour());
            painter.drawEllipse(QRectF(2, 2, 12, 12));
            QPen tick(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(tick);
            QPainterPath path;
            path.moveTo(5, 8.2);
            path.lineTo(7.2, 10.4);
            path.lineTo(11, 6);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        } else {
            painter.setPen(QPen(palette.color(QPalette::Text), 1.4));
            painter.setBrush(Qt::NoBrush);
            // The pen straddles the outline, so the ring reaches from 2.3 to 13.7, nearly as wide
            // as the filled circle.
            painter.drawEllipse(QRectF(3, 3, 10, 10));
        }
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

OutlinePanel::OutlinePanel(ProjectSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("outlinePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 4, 8);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(tr("Outline"), this);
    title->setObjectName(QStringLiteral("outlineTitle"));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    auto *hideButton = new QPushButton(tr("&Hide"), this);
    hideButton->setObjectName(QStringLiteral("outlineHideButton"));
    hideButton->setFlat(true);
    hideButton->setAccessibleName(tr("Hide the outline"));
    hideButton->setToolTip(
        tr("Hide the outline (%1)").arg(QKeySequence(Qt::Key_F9).toString(QKeySequence::NativeText)));
    header->addWidget(hideButton);
    column->addLayout(header);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("outlineTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(14);
    // The view measures only the first row, a bold section with its mark, and gives that height to
    // the rest.
    m_tree->setUniformRowHeights(true);
    m_tree->setTextElideMode(Qt::ElideRight);
    // Long texts end in an ellipsis instead of scrolling sideways; the tooltip set in rebuild
    // holds the full text.
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setAccessibleName(tr("Outline of the questions"));
    column->addWidget(m_tree, 1);

    m_missingNote = new QLabel(this);
    m_missingNote->setObjectName(QStringLiteral("outlineMissingNote"));
    m_missingNote->setWordWrap(true);
    m_missingNote->hide();
    column->addWidget(m_missingNote);

    connect(hideButton, &QPushButton::clicked, this, &OutlinePanel::hideRequested);
    // A click goes there at once; Return (itemActivated) too. Arrows only choose.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { goTo(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { goTo(item); });

    // A hidden outline (and every edition's without logic) is brought up to date when it shows.
    const auto rebuildIfShown = [this] {
        if (isVisible())
            rebuild();
        else
            m_stale = true;
    };
    connect(&m_session, &ProjectSession::questionModelChanged, this, rebuildIfShown);
    connect(&m_session, &ProjectSession::projectLoaded, this, rebuildIfShown);
    connect(&m_session, &ProjectSession::answersChanged, this, rebuildIfShown);
    connect(&m_session, &ProjectSession::askedQuestionsChanged, this, rebuildIfShown);
    // A move while hidden needs no flag, because showEvent looks up the place anyway.
    connect(&m_session, &ProjectSession::placeChanged, this, [this] {
        if (isVisible())
            followPlace();
    });
}

QSize OutlinePanel::sizeHint() const
{
    return QSize(230, 300);
}

void OutlinePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_stale starts out true, so the first show builds the tree. rebuild ends in followPlace
    // itself, hence the either-or.
    if (std::exchange(m_stale, false))
        rebuild();
    else
        followPlace();
}

void OutlinePanel::rebuild()
{
    m_stale = false;
    const AnswerOutline outline = answerOutlineOf(m_session, AnswerTexts::Left);
    // This deletes the items, so no item pointer may be kept across a rebuild. The current item
    // goes too, until followPlace at the end sets it again.
    m_tree->clear();
    const QPalette palette = m_tree->palette();
    const QIcon answeredMark = markIcon(true, palette);
    const QIcon missingMark = markIcon(false, palette);
    const auto mark = [&](QTreeWidgetItem *item, const QString &text, bool answered, int position) {
        item->setText(0, text);
        item->setToolTip(0, text);
        item->setIcon(0, answered ? answeredMark : missingMark);
        item->setData(0, PositionRole, position);
        item->setData(0, AnsweredRole, answered);
        // The icon says nothing to a screen reader, so the state is put into words here.
        item->setData(0, Qt::AccessibleTextRole,
                      answered ? tr("%1, answered").arg(text) : tr("%1, no answer yet").arg(text));
    };
    for (const OutlineSection &section : outline.sections) {
        auto *sectionItem = new QTreeWidgetItem(m_tree);
        QFont bold = sectionItem->font(0);
        bold.setWeight(QFont::DemiBold);
        sectionItem->setFont(0, bold);
        QString name = section.name;
        // A group shows its size in its name: "Staff" with 3 rows reads "Staff (rows: 3)".
        if (section.isGroup)
            name = tr("%1 (rows: %2)").arg(section.name).arg(section.group.rows.size());
        mark(sectionItem, name, section.answered, section.position);
        for (const OutlineQuestion &question : section.questions)
            mark(new QTreeWidgetItem(sectionItem), question.text, question.answered, question.position);
    }
    m_tree->expandAll();
    // Once showMissing has put the note up, its count follows the answers, say from 2 to 1. At 0
    // it hides and the flag drops, so later gaps stay unmentioned until showMissing is called
    // again.
    if (m_missingShown) {
        m_missingShown = outline.missingCount > 0;
        m_missingNote->setText(tr("Questions without an answer yet: %1.").arg(outline.missingCount));
        m_missingNote->setVisible(m_missingShown);
    }
    followPlace();
}

void OutlinePanel::followPlace()
{
    if (!m_session.hasQuestionModel())
        return;
    const int position = m_session.queuePosition();
    // The question shown, or its section where the section is one entry (a group).
    QTreeWidgetItem *current = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !current; ++i) {
        QTreeWidgetItem *section = m_tree->topLevelItem(i);
        for (int j = 0; j < section->childCount(); ++j)
            if (section->child(j)->data(0, PositionRole).toInt() == position)
                current = section->child(j);
        // Only a section without children can stand for the place itself. With questions at 0, 1
        // and 2 in one section and a childless section at 3, position 3 picks the second section.
        if (!current && section->childCount() == 0 && section->data(0, PositionRole).toInt() == position)
            current = section;
    }
    const QSignalBlocker blocker(m_tree);
    // With no match this is null, and the tree is left without a current item.
    m_tree->setCurrentItem(current);
    if (current)
        m_tree->scrollToItem(current);
}

void OutlinePanel::goTo(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The position is read before the session moves, as a rebuild set off by the move would delete
    // the item.
    m_session.setQueuePosition(item->data(0, PositionRole).toInt());
}

// The panel should be on screen before this is called: showEvent runs followPlace, which would
// move the choice back to the session's place.
void OutlinePanel::showMissing()
{
    // The search below reads the marks stored in the tree, so they have to be up to date first.
    if (std::exchange(m_stale, false))
        rebuild();
    const AnswerOutline outline = answerOutlineOf(m_session, AnswerTexts::Left);
    m_missingShown = outline.missingCount > 0;
    m_missingNote->setText(tr("Questions without an answer yet: %1.").arg(outline.missingCount));
    m_missingNote->setVisible(m_missingShown);
    // The first without an answer is chosen, for Return to go there.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (!(*it)->data(0, AnsweredRole).toBool() &&
            (*it)->data(0, PositionRole).toInt() == outline.firstMissing) {
            // The iterator meets a section before its questions, so an unanswered section with the
            // same position wins. Choosing an item here leaves the session where it is.
            const QSignalBlocker blocker(m_tree);
            m_tree->setCurrentItem(*it);
            m_tree->scrollToItem(*it);
            break;
        }
}
