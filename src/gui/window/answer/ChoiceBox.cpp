/*
 * Builds the controls for one choice question and translates between them and the recorded text.
 * showChoice throws the old controls away and leaves nothing chosen, so setValue has to come after
 * it. Either m_list or the button group with m_buttons is in use, and the other methods branch on
 * which one is there. While m_setting is true, changes made by the code are not reported through
 * valueEdited.
 */
#include "gui/window/answer/ChoiceBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

ChoiceBox::ChoiceBox(QWidget *parent)
    : QGroupBox(parent)
{
    setObjectName(QStringLiteral("choiceBox"));
    setFlat(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Many options scroll rather than push the navigation off the page.
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("choiceScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    m_optionsWidget = new QWidget;
    m_optionsWidget->setObjectName(QStringLiteral("choiceOptions"));
    m_optionsWidget->setAutoFillBackground(false);
    m_optionsLayout = new QVBoxLayout(m_optionsWidget);
    m_optionsLayout->setContentsMargins(4, 4, 4, 4);
    m_optionsLayout->setSpacing(6);
    m_scrollArea->setWidget(m_optionsWidget);
    layout->addWidget(m_scrollArea);
}

// Drops the pointers along with the controls, so that no method reaches a deleted button or list.
void ChoiceBox::clearOptions()
{
    m_buttons.clear();
    // The group belongs to the box rather than to the layout, so the loop below would not remove
    // it. Deleting it leaves its buttons alone and ends its connection to emitEdited.
    delete std::exchange(m_buttonGroup, nullptr);
    m_list = nullptr;
    // takeAt only detaches an item, so its widget has to be deleted as well. The stretch at the
    // end has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_optionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void ChoiceBox::showChoice(ChoiceKind kind, const QList<ChoiceOption> &options, const QString &question)
{
    // The guard lowers the flag on every way out, so a later choice by the user is reported again.
    m_setting = true;
    const auto endOfSetting = qScopeGuard([this] { m_setting = false; });
    clearOptions();
    m_kind = kind;
    m_options = options;
    // The recorded values stay "yes" and "no" whatever the window's language; only the labels are
    // translated.
    if (kind == ChoiceKind::YesNo)
        m_options = {{QStringLiteral("yes"), tr("Yes")}, {QStringLiteral("no"), tr("No")}};
    setAccessibleName(question);

    QFont font = this->font();
    font.setPixelSize(14);
    if (kind == ChoiceKind::List) {
        m_list = new QComboBox(m_optionsWidget);
        m_list->setObjectName(QStringLiteral("choiceList"));
        m_list->setFont(font);
        m_list->setAccessibleName(question);
        m_list->setPlaceholderText(tr("Choose…"));
        for (const ChoiceOption &option : std::as_const(m_options))
            m_list->addItem(option.label, option.value);
        // A drop-down may take its first entry by itself when filled; -1 leaves nothing chosen and
        // lets the placeholder show.
        m_list->setCurrentIndex(-1);
        m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_list->setMinimumWidth(200);
        m_optionsLayout->addWidget(m_list, 0, Qt::AlignLeft);
        m_list->show();
        connect(m_list, &QComboBox::currentIndexChanged, this, &ChoiceBox::emitEdited);
    } else {
        const bool checkboxes = kind == ChoiceKind::Checkboxes;
        m_buttonGroup = new QButtonGroup(this);
        m_buttonGroup->setExclusive(!checkboxes);
        for (qsizetype i = 0; i < m_options.size(); ++i) {
            QAbstractButton *button = checkboxes
                                          ? static_cast<QAbstractButton *>(new QCheckBox(m_optionsWidget))
                                          : new QRadioButton(m_optionsWidget);
            button->setObjectName(QStringLiteral("choiceOption%1").arg(i + 1));
            // The edition's own text: no mnemonic made from an ampersand in it.
            QString label = m_options.at(i).label;
            button->setText(label.replace(u'&', QStringLiteral("&&")));
            button->setFont(font);
            // The id, the place in m_buttons and the place in m_options are one and the same
            // index; value and setValue rely on that pairing.
            m_buttonGroup->addButton(button, int(i));
            button->installEventFilter(this);
            m_buttons.append(button);
            m_optionsLayout->addWidget(button);
            // Shown at once, not once the layout gets round to it: the focus may go to it now.
            button->show();
        }
        connect(m_buttonGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
            // An exclusive group unchecks one and checks another: the second says it.
            if (checked || m_kind == ChoiceKind::Checkboxes)
                emitEdited();
        });
    }
    m_optionsLayout->addStretch(1);
}

// Looks up each line on its own, ignoring case and surrounding blanks. With options a = Apple and
// b = Pear, "B" and "x" on two lines become "Pear" and "x".
QString ChoiceBox::shownAnswer(ChoiceKind kind, const QList<ChoiceOption> &options, const QString &value)
{
    if (kind == ChoiceKind::None)
        return value;
    const QList<ChoiceOption> shown =
        kind == ChoiceKind::YesNo
            ? QList<ChoiceOption>{{QStringLiteral("yes"), tr("Yes")}, {QStringLiteral("no"), tr("No")}}
            : options;
    QStringList labels;
    for (const QString &line : value.split(u'\n')) {
        const QString chosen = line.trimmed();
        QString label = chosen;
        for (const ChoiceOption &option : shown)
            if (option.value.compare(chosen, Qt::CaseInsensitive) == 0)
                label = option.label;
        labels.append(label);
    }
    return labels.join(u'\n');
}

void ChoiceBox::setValue(const QString &value)
{
    m_setting = true;
    const auto endOfSetting = qScopeGuard([this] { m_setting = false; });
    if (m_list) {
        // findData gives -1 for a value no option has, which leaves the drop-down without a
        // choice.
        m_list->setCurrentIndex(m_list->findData(value.trimmed()));
        return;
    }
    if (!m_buttonGroup)
        return;
    QStringList chosen;
    if (m_kind == ChoiceKind::Checkboxes) {
        for (const QString &line : value.split(u'\n'))
            chosen.append(line.trimmed());
    } else {
        chosen.append(value.trimmed());
    }
    // An exclusive group cannot be emptied button by button.
    m_buttonGroup->setExclusive(false);
    // Every button is set, not just the chosen ones, so an earlier choice does not linger.
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(chosen.contains(m_options.at(i).value));
    // Put back only after the loop; left off, option buttons could be chosen side by side.
    m_buttonGroup->setExclusive(m_kind != ChoiceKind::Checkboxes);
}

// Goes by the order of the options, not of the ticking: ticking the third and then the first
// records the first, then the third. With nothing chosen the result is empty.
QString ChoiceBox::value() const
{
    if (m_list)
        return m_list->currentIndex() < 0 ? QString() : m_list->currentData().toString();
    QStringList chosen;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            chosen.append(m_options.at(i).value);
    return chosen.join(u'\n');
}

// With several boxes ticked, the first of them in the options' order gets the focus.
void ChoiceBox::focusChoice()
{
    if (m_list) {
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QAbstractButton *button : std::as_const(m_buttons))
        if (button->isChecked()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (!m_buttons.isEmpty())
        m_buttons.constFirst()->setFocus(Qt::OtherFocusReason);
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows go through the options in their order (not by where they stand): an option
    // button reached is chosen, a check box ticked only with Space.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The cast pointer is only compared with the list's entries; anything that is not an
        // option gives -1 and goes on to the base class.
        const qsizetype index = m_buttons.indexOf(static_cast<QAbstractButton *>(watched));
        const qsizetype step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                               : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                           : 0;
        if (index >= 0 && step != 0) {
            // At either end the focus stays put: with three options, Down on index 2 would need
            // index 3.
            if (index + step >= 0 && index + step < m_buttons.size()) {
                QAbstractButton *next = m_buttons.at(index + step);
                next->setFocus(Qt::TabFocusReason);
                // A click goes through the button group, so the new choice is reported just as one
                // made with the mouse.
                if (m_kind != ChoiceKind::Checkboxes)
                    next->click();
            }
            // Consumed at the ends too, so that the button's own arrow handling does not move the
            // focus elsewhere.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void ChoiceBox::emitEdited()
{
    if (!m_setting)
        emit valueEdited(value());
}
