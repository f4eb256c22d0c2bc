/*
 * Pops a callout panel in and out over a window and checks what the user would meet. Three kinds
 * of evidence are read: the checked state with the show and hide counts, the opacities with their
 * running animations, and the widget that childAt finds at a point. Tests that need a shown window
 * build a Stage, where (20, 20) lies on the button but outside the panel, and (150, 150) lies
 * inside the panel. What childAt returns at (20, 20) therefore tells whether the lock layer takes
 * clicks or lets them through to the button.
 */
#include "gui/controls/AniCallout.h"
#include "common/TestRegistry.h"
#include "gui/controls/FloatAnimation.h"
#include "gui/controls/WidgetOpacity.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets the position be a column of test data in pointerSitsWhereSet_data. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TCalloutPosition)

namespace {

// In milliseconds. The QTRY macros go on as soon as their condition holds, so a long limit costs
// time only when a test fails; the fades themselves take 0.2 seconds.
constexpr int Generous = 5000;

// A shown window whose background (the locked control) holds a button, and a panel on the window.
struct Stage {
    // Owns the other widgets through Qt's parent and child tree, so the raw pointers below are
    // never deleted by Stage itself.
    QWidget window;
    QWidget *background;
    QPushButton *button;
    TAniCallout *panel;
    // Both counts belong to the stage, not to one panel: the callbacks of a second panel from
    // addPanel add to the same numbers.
    int shown = 0;
    int hidden = 0;
    // Kept as a value because a failed QVERIFY in the constructor would leave only the
    // constructor, and the test would run on. Tests that send real clicks or keys check it
    // themselves.
    bool exposed = false;

    Stage()
    {
        window.resize(300, 300);
        // Made before the panel, since a later sibling is stacked above an earlier one. It fills
        // the whole window, so the lock layer does too.
        background = new QWidget(&window);
        background->setGeometry(0, 0, 300, 300);
        button = new QPushButton(QStringLiteral("under"), background);
        // Spans x 10 to 89 and y 10 to 39, well clear of the panel, which starts at (100, 100).
        button->setGeometry(10, 10, 80, 30);
        panel = addPanel();
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    TAniCallout *addPanel()
    {
        // The callbacks set below hold this, so a Stage must stay at the address where it was
        // built; it may not be copied or moved.
        auto *callout = new TAniCallout(&window);
        callout->setGeometry(100, 100, 150, 100);
        callout->setLockedControl(background);
        // Differs from the default of 0.15, so a layer that reaches 0.5 must have used the value
        // set here.
        callout->setLockOpacity(0.5);
        callout->onCalloutShow = [this](QObject *) { ++shown; };
        callout->onCalloutHide = [this](QObject *) { ++hidden; };
        return callout;
    }

    // A click that finds its target as the user's would, through what lies on top.
    void clickAt(QPoint pos) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, pos); }
};

// Looks at direct children only, so the fade of a nested control is not taken for the widget's
// own. It gives null when no opacity animation runs; a test that reads a value straight from the
// result relies on one running.
TFloatAnimation *runningOpacityAnimation(QWidget *widget)
{
    for (TFloatAnimation *animation : widget->findChildren<TFloatAnimation *>(Qt::FindDirectChildrenOnly)) {
        if (animation->running() && animation->propertyName() == "Opacity")
            return animation;
    }
    return nullptr;
}

} // namespace

// Holds no fields, so no state passes from one test to the next. QtTest runs a slot once for each
// row that the slot of the same name with _data at its end has made.
class AniCalloutTest : public QObject
{
    Q_OBJECT

private slots:
    void hiddenWhenMade()
    {
        QWidget window;
        // Declared after its parent, so it is destroyed first and leaves the window's list of
        // children. In the other order the window would try to delete an object on the stack.
        TAniCallout panel(&window);
        QVERIFY(panel.isHidden());
        QVERIFY(!panel.isChecked());
        // The other tests lean on these defaults. Stage replaces only the lock opacity, so its
        // fades take 0.2 seconds, the lock is on, and a click on the layer closes the panel unless
        // a test changes that.
        QCOMPARE(panel.lockOpacity(), 0.15);
        QVERIFY(panel.enableLock());
        QVERIFY(panel.enableBgClickUnlock());
        QCOMPARE(panel.animationTime(), 0.2);
        // The layer exists from the start, before a locked control is set, and must let the mouse
        // through while the panel is closed.
        QVERIFY(panel.lockLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(widgetOpacity(panel.lockLayer()), 0.0);
    }

    void popInAndOutWithAnimation()
    {
        Stage stage;
        // The checked state and the callback follow within the call itself; only the opacities
        // need the event loop to reach their ends.
        stage.panel->popIn(true);
        QVERIFY(stage.panel->isChecked());
        QCOMPARE(stage.shown, 1);
        TFloatAnimation *fadeIn = runningOpacityAnimation(stage.panel);
        QVERIFY(fadeIn);
        QCOMPARE(fadeIn->startValue(), 0.0);
        QCOMPARE(fadeIn->duration(), 0.2);
        QWidget *layer = stage.panel->lockLayer();
        // The layer takes the place of the locked control, here the full 300 x 300.
        QCOMPARE(layer->geometry(), stage.background->geometry());
        // Panel and layer fade side by side, each with its own animation: the panel to 1, the
        // layer only to the lock opacity.
        QCOMPARE(runningOpacityAnimation(layer)->stopValue(), 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.panel), 1.0, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(layer), 0.5, Generous);
        // The panel lies above its layer, and the layer above the window's controls.
        QCOMPARE(stage.window.childAt(150, 150), stage.panel);
        QCOMPARE(stage.window.childAt(20, 20), layer);

        // Popping in a panel that is open already must not report a second show, so the count
        // stays at 1.
        stage.panel->popIn(true);
        QCOMPARE(stage.shown, 1);

        stage.panel->popOut(true);
        // The panel disappears at once even when animation is asked for; only its layer fades out.
        // That is why the button is found at (20, 20) before the layer has reached 0.
        QVERIFY(stage.panel->isHidden());
        QCOMPARE(stage.hidden, 1);
        QCOMPARE(stage.window.childAt(20, 20), stage.button);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(layer), 0.0, Generous);
        // The same rule for closing: a closed panel does not report hiding again.
        stage.panel->popOut(true);
        QCOMPARE(stage.hidden, 1);
    }

    void popInWithoutAnimationShowsAtOnce()
    {
        Stage stage;
        stage.panel->popIn(false);
        // Read straight after the call, with no event loop in between, so the values must have
        // been set directly.
        QCOMPARE(widgetOpacity(stage.panel), 1.0);
        QCOMPARE(widgetOpacity(stage.panel->lockLayer()), 0.5);
        // Rules out that 0.5 is only the starting point of a fade still to come.
        QVERIFY(!runningOpacityAnimation(stage.panel->lockLayer()));
        stage.panel->popOut(false);
        QCOMPARE(widgetOpacity(stage.panel->lockLayer()), 0.0);
    }

    void panelWithoutLockedControlHasNoLayer()
    {
        Stage stage;
        // Takes back the control that addPanel set. The panel must still open, close and call its
        // callbacks; it merely has nothing to lock, so its layer stays hidden.
        stage.panel->setLockedControl(nullptr);
        stage.panel->popIn(true);
        QVERIFY(stage.panel->isChecked());
        QVERIFY(stage.panel->lockLayer()->isHidden());
        QCOMPARE(stage.window.childAt(20, 20), stage.button);
        stage.panel->popOut(true);
        QCOMPARE(stage.hidden, 1);
    }

    void lockLayerBlocksClicks_data()
    {
        // The two rows differ only in what the click does to the panel. In both, the button
        // underneath must not receive it.
        QTest::addColumn<bool>("bgClickUnlocks");
        QTest::newRow("click closes") << true;
        QTest::newRow("click swallowed") << false;
    }

    void lockLayerBlocksClicks()
    {
        QFETCH(bool, bgClickUnlocks);
        Stage stage;
        // The click is sent to the native window, which picks the target by position, so the
        // window has to be on screen first.
        QVERIFY(stage.exposed);
        stage.panel->setEnableBgClickUnlock(bgClickUnlocks);
        QSignalSpy buttonClicks(stage.button, &QPushButton::clicked);
        stage.panel->popIn(true);

        stage.clickAt(QPoint(20, 20));
        // Holds for the row that closes the panel too: the click that unlocks is used up and does
        // not press the button as well.
        QCOMPARE(buttonClicks.count(), 0);
        // With true the panel ends unchecked and hidden is 1; with false it stays checked and
        // hidden is 0.
        QCOMPARE(stage.panel->isChecked(), !bgClickUnlocks);
        QCOMPARE(stage.hidden, bgClickUnlocks ? 1 : 0);
        if (!bgClickUnlocks)
            return;
        // The layer lets clicks through at once, while it is still fading out.
        QVERIFY(runningOpacityAnimation(stage.panel->lockLayer()));
        // The same point as before now reaches the button, so the count goes from 0 to 1.
        stage.clickAt(QPoint(20, 20));
        QCOMPARE(buttonClicks.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.panel->lockLayer()), 0.0, Generous);
    }

    void tabStaysInThePanelWhileItLocks_data()
    {
        QTest::addColumn<bool>("locking");
        QTest::newRow("locking") << true;
        QTest::newRow("without a lock") << false;
    }

    void tabStaysInThePanelWhileItLocks()
    {
        QFETCH(bool, locking);
        Stage stage;
        QVERIFY(stage.exposed);
        // QApplication::focusWidget gives null while no window of the program is active, so the
        // checks below would fail without this.
        stage.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        auto *first = new QPushButton(QStringLiteral("first"), stage.panel);
        auto *second = new QPushButton(QStringLiteral("second"), stage.panel);
        auto *off = new QPushButton(QStringLiteral("off"), stage.panel);
        // A disabled button cannot take focus. It is last in the panel, so Tab from the second
        // button has to step over it before wrapping round.
        off->setEnabled(false);
        stage.panel->setEnableLock(locking);
        // Without animation, so that the panel is fully open before a button in it is given the
        // focus.
        stage.panel->popIn(false);
        first->setFocus();

        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        // With no lock the order of the window applies: past the disabled button it leaves the
        // panel and comes round to the button in the background.
        if (!locking) {
            QCOMPARE(QApplication::focusWidget(), stage.button);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), first);
        // Backwards the ring closes as well: from the first button to the second, again past the
        // disabled one.
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), second);

        // Closed, the panel lets the keyboard go where it will again.
        stage.panel->popOut(false);
        // Focus is put outside by hand, as the buttons in the closed panel can no longer hold it.
        // The check after the Tab says only that focus stays out of the panel, not where it goes.
        stage.button->setFocus();
        QTest::keyClick(stage.button, Qt::Key_Tab);
        QVERIFY(!stage.panel->isAncestorOf(QApplication::focusWidget()));
    }

    void lockOpacityWhileClosedOnlyStores()
    {
        Stage stage;
        // A closed panel keeps its layer at 0, so the new value must neither show nor start a
        // fade. The next popIn then goes to 0.3 instead of the 0.5 from Stage.
        stage.panel->setLockOpacity(0.3);
        QCOMPARE(widgetOpacity(stage.panel->lockLayer()), 0.0);
        QVERIFY(!runningOpacityAnimation(stage.panel->lockLayer()));
        stage.panel->popIn(false);
        QCOMPARE(widgetOpacity(stage.panel->lockLayer()), 0.3);
    }

    void lockOpacityWhileOpenFades()
    {
        Stage stage;
        // Opened without animation, so the layer rests at 0.5 and the fade found below can only
        // come from setLockOpacity.
        stage.panel->popIn(false);
        stage.panel->setLockOpacity(0.7);
        TFloatAnimation *fade = runningOpacityAnimation(stage.panel->lockLayer());
        QVERIFY(fade);
        // The fade begins at the opacity the layer has now, not at 0, so the dimming does not
        // flicker on its way from 0.5 to 0.7.
        QCOMPARE(fade->startValue(), 0.5);
        QCOMPARE(fade->stopValue(), 0.7);
        QCOMPARE(fade->duration(), stage.panel->animationTime());
        QTRY_COMPARE_WITH_TIMEOUT(widgetOpacity(stage.panel->lockLayer()), 0.7, Generous);
    }

    void enableLockWhileOpenActsAtOnce()
    {
        Stage stage;
        QWidget *layer = stage.panel->lockLayer();
        // The event loop does not run before the next call, so the fade-in is still under way when
        // the lock is switched off. A fade left running would bring the layer back.
        stage.panel->popIn(true);
        // Switched off in the middle of the fade-in: the layer goes at once and stays gone.
        stage.panel->setEnableLock(false);
        QCOMPARE(widgetOpacity(layer), 0.0);
        QVERIFY(!runningOpacityAnimation(layer));
        QCOMPARE(stage.window.childAt(20, 20), stage.button);

        // Switching on again in an open panel goes straight to the lock opacity and blocks the
        // button once more.
        stage.panel->setEnableLock(true);
        QCOMPARE(widgetOpacity(layer), 0.5);
        QCOMPARE(stage.window.childAt(20, 20), layer);

        stage.panel->setEnableLock(false);
        // With the lock off the layer is at 0 already, so an animated close must not start a fade
        // on it.
        stage.panel->popOut(true);
        QVERIFY(!runningOpacityAnimation(layer));
        QCOMPARE(widgetOpacity(layer), 0.0);
    }

    void enableLockWhileClosedOnlyStores()
    {
        Stage stage;
        // The panel is closed, so the setting shows its effect only at the next popIn, which opens
        // without a layer.
        stage.panel->setEnableLock(false);
        QVERIFY(!stage.panel->enableLock());
        stage.panel->popIn(true);
        QVERIFY(stage.panel->lockLayer()->isHidden());
        QCOMPARE(stage.window.childAt(20, 20), stage.button);
    }

    void groupNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("firstCloses");
        QTest::newRow("same name") << "tools"
                                   << "tools" << true;
        QTest::newRow("letter case ignored") << "Tools"
                                             << "tOOLS" << true;
        QTest::newRow("blanks trimmed") << "  tools "
                                        << "tools" << true;
        QTest::newRow("other group") << "tools"
                                     << "files" << false;
        // Two panels without a name do not form a group, although their names are equal.
        QTest::newRow("no group") << ""
                                  << "" << false;
        // Trimming comes before the test for an empty name, so two blanks count as no name.
        QTest::newRow("blank is no group") << "  "
                                           << "" << false;
        // Upper and lower case of the same letter outside A to Z: these are two different groups,
        // as only A to Z are compared without case.
        QTest::newRow("case beyond A to Z counts")
            << QStringLiteral("\u00c4") << QStringLiteral("\u00e4") << false;
    }

    void groupNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, firstCloses);
        Stage stage;
        // Lies at the same place as the first panel and has a lock layer of its own.
        TAniCallout *other = stage.addPanel();
        stage.panel->setGroupName(first);
        other->setGroupName(second);
        // Blanks are dropped when the name is set, but the letter case is kept: "Tools" reads back
        // as "Tools".
        QCOMPARE(stage.panel->groupName(), first.trimmed());

        stage.panel->popIn(true);
        other->popIn(true);
        QVERIFY(other->isChecked());
        // In one group the second panel closes the first, and the shared hide count becomes 1. In
        // different groups both stay open and the count stays 0.
        QCOMPARE(stage.panel->isChecked(), !firstCloses);
        QCOMPARE(stage.hidden, firstCloses ? 1 : 0);
        // The closed panel's layer fades while the new one's comes in.
        if (firstCloses)
            QCOMPARE(runningOpacityAnimation(stage.panel->lockLayer())->stopValue(), 0.0);
        QCOMPARE(runningOpacityAnimation(other->lockLayer())->stopValue(), 0.5);
    }

    void groupStaysWithinItsWindow()
    {
        // Two top-level windows, each with a panel of the same group name. Opening the second must
        // leave the first open, since a group does not reach beyond its window.
        Stage one;
        Stage two;
        one.panel->setGroupName(QStringLiteral("tools"));
        two.panel->setGroupName(QStringLiteral("tools"));
        one.panel->popIn(false);
        two.panel->popIn(false);
        QVERIFY(one.panel->isChecked());
    }

    void groupNameStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        // The blanks go first, so this is the same as "-1". Like "0" and the empty name, it is a
        // value that does not count as stored.
        QTest::newRow("minus one") << " -1 " << false;
        QTest::newRow("a name") << "tools" << true;
    }

    void groupNameStored()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        TAniCallout panel;
        panel.setGroupName(name);
        QCOMPARE(panel.groupNameStored(), stored);
    }

    void isCheckedPopsWithAnimation()
    {
        Stage stage;
        // Setting the property acts like popIn and popOut with animation: the fade runs on the
        // panel when opening, and on the layer when closing, as the panel itself is hidden at
        // once.
        stage.panel->setIsChecked(true);
        QVERIFY(stage.panel->isChecked());
        QVERIFY(runningOpacityAnimation(stage.panel));
        stage.panel->setIsChecked(false);
        QVERIFY(!stage.panel->isChecked());
        QVERIFY(runningOpacityAnimation(stage.panel->lockLayer()));
    }

    void layerFollowsTheWindowAndGoesWithThePanel()
    {
        auto stage = std::make_unique<Stage>();
        stage->panel->popIn(false);
        // A QPointer turns null when its widget is deleted, which the check after the delete
        // needs.
        QPointer<QWidget> layer = stage->panel->lockLayer();
        stage->window.resize(400, 350);
        // No layout manages the background, so it is resized by hand along with the window. The
        // layer must then follow it.
        stage->background->resize(400, 350);
        QTRY_COMPARE_WITH_TIMEOUT(layer->geometry(), QRect(0, 0, 400, 350), Generous);

        // Deleting a child takes it out of its parent's list, so the window will not delete it
        // again. The layer is a separate widget and has to go too, or it would go on covering the
        // button.
        delete stage->panel;
        QVERIFY(layer.isNull());
        QCOMPARE(stage->window.childAt(20, 20), stage->button);
    }

    void pointerSitsWhereSet_data()
    {
        QTest::addColumn<TCalloutPosition>("position");
        QTest::addColumn<qreal>("offset");
        // A point 2 units in from the tip's edge, in the middle of the pointer. For the bottom row
        // the pointer runs from 124 to 124 + 23 = 147, so its middle is 135.5, and 98 - 2 = 96.
        QTest::addColumn<QPointF>("nearTip");
        // A point in the same 11 unit strip along the edge but away from the pointer, where the
        // outline must be empty.
        QTest::addColumn<QPointF>("besidePointer");
        // A 225 x 98 panel with a pointer 23 wide and 11 long.
        QTest::newRow("bottom, from the left")
            << TCalloutPosition::Bottom << 124.0 << QPointF(135.5, 96) << QPointF(100, 93);
        // Offset 0 means centred: 225 / 2 = 112.5.
        QTest::newRow("top, centred") << TCalloutPosition::Top << 0.0 << QPointF(112.5, 2) << QPointF(80, 5);
        // A negative offset counts from the far end: the pointer ends at 98 - 10 = 88 and starts
        // at 88 - 23 = 65, so its middle is 76.5.
        QTest::newRow("right, from the far end")
            << TCalloutPosition::Right << -10.0 << QPointF(223, 76.5) << QPointF(220, 30);
        // A positive offset on a side counts from the top: 20 + 11.5 = 31.5.
        QTest::newRow("left, from the top")
            << TCalloutPosition::Left << 20.0 << QPointF(2, 31.5) << QPointF(5, 70);
    }

    void pointerSitsWhereSet()
    {
        QFETCH(TCalloutPosition, position);
        QFETCH(qreal, offset);
        QFETCH(QPointF, nearTip);
        QFETCH(QPointF, besidePointer);
        TAniCallout panel;
        panel.resize(225, 98);
        panel.setCalloutPosition(position);
        panel.setCalloutOffset(offset);
        const QPainterPath outline = panel.outlinePath();
        QVERIFY(outline.contains(nearTip));
        QVERIFY(!outline.contains(besidePointer));
        // The centre of the panel belongs to the outline for every position, so the outline holds
        // the body as well as the pointer.
        QVERIFY(outline.contains(QPointF(112.5, 49)));
    }
};

PELKO_TEST(AniCalloutTest)
#include "AniCalloutTest.moc"
