/*
 * Checks a callout panel that pops in over a shown window, puts a half-transparent lock layer
 * between itself and the window's controls, and pops out again. Stage supplies the window, a
 * button to be blocked and counters for the show and hide callbacks. A case changes the panel,
 * then reads the opacities, the animation running on a widget, and which widget lies under a
 * point. What holds right after a call is compared at once, before the event loop can move an
 * animation on; the end of a fade is waited for.
 */
#include "gui/controls/AniCallout.h"
#include "common/TestRegistry.h"
#include "gui/controls/FloatAnimation.h"
#include "gui/controls/WidgetOpacity.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// pointerSitsWhereSet_data uses this type as a column, and test data is held by meta type. The
// macro belongs at global scope, so it stands before the unnamed namespace.
Q_DECLARE_METATYPE(TCalloutPosition)

namespace {

// Milliseconds, as an upper limit: a QTRY check returns as soon as the value is reached, so a fade
// of 0.2 seconds does not cost five.
constexpr int Generous = 5000;

// A shown window whose background (the locked control) holds a button, and a panel on the window.
struct Stage {
    // Parent of the background and the panels, directly, and of the button through the background,
    // so it deletes them when the Stage ends; the plain pointers below own nothing.
    QWidget window;
    QWidget *background;
    QPushButton *button;
    TAniCallout *panel;
    // Both counters are shared by every panel that addPanel makes, so with two panels they give
    // the sum.
    int shown = 0;
    int hidden = 0;
    // Stored and not checked here, because QVERIFY is meant for test functions. The cases that
    // send clicks or keys check it first.
    bool exposed = false;

    // The background has to exist before addPanel, which hands it to the panel as the control to
    // lock.
    Stage()
    {
        window.resize(300, 300);
        background = new QWidget(&window);
        background->setGeometry(0, 0, 300, 300);
        button = new QPushButton(QStringLiteral("under"), background);
        button->setGeometry(10, 10, 80, 30);
        panel = addPanel();
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // The panel covers x 100 to 249 and y 100 to 199. So the point (150, 150) used below is inside
    // it, while (20, 20) is outside it but on the button, which covers x 10 to 89 and y 10 to 39.
    // The callbacks capture this Stage, so it must stay where it is while its panels live.
    TAniCallout *addPanel()
    {
        auto *callout = new TAniCallout(&window);
        callout->setGeometry(100, 100, 150, 100);
        callout->SetLockedControl(background);
        callout->SetLockOpacity(0.5);
        callout->OnCalloutShow = [this](QObject *) { ++shown; };
        callout->OnCalloutHide = [this](QObject *) { ++hidden; };
        return callout;
    }

    // A click that finds its target as the user's would, through what lies on top.
    void clickAt(QPoint pos) { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, pos); }
};

// Gives the first running animation of the Opacity property, or null. Only direct children are
// searched, so a fade on some control inside the panel is not taken for the panel's own; finished
// animations may still be there and are passed over.
TFloatAnimation *runningOpacityAnimation(QWidget *widget)
{
    for (TFloatAnimation *animation : widget->findChildren<TFloatAnimation *>(Qt::FindDirectChildrenOnly)) {
        if (animation->Running() && animation->PropertyName() == "Opacity")
            return animation;
    }
    return nullptr;
}

} // namespace

// Each case makes its own widgets, so nothing carries over to the next. A slot ending in _data
// fills the rows for the slot of the same name, which then runs once per row.
class AniCalloutTest : public QObject
{
    Q_OBJECT

private slots:
    void hiddenWhenMade()
    {
        QWidget window;
        TAniCallout panel(&window);
        QVERIFY(panel.isHidden());
        QVERIFY(!panel.IsChecked());
        QCOMPARE(panel.LockOpacity(), 0.15);
        QVERIFY(panel.EnableLock());
        QVERIFY(panel.EnableBgClickUnlock());
        QCOMPARE(panel.AnimationTime(), 0.2);
        // The layer exists before the first PopIn and without a locked control, and must not catch
        // clicks meanwhile.
        QVERIFY(panel.LockLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(WidgetOpacity(panel.LockLayer()), 0.0);
    }

    void popInAndOutWithAnimation()
    {
        Stage stage;
        stage.panel->PopIn(true);
        QVERIFY(stage.panel->IsChecked());
        QCOMPARE(stage.shown, 1);
        // No events have been handled since PopIn, so the fade cannot have ended yet.
        TFloatAnimation *fadeIn = runningOpacityAnimation(stage.panel);
        QVERIFY(fadeIn);
        QCOMPARE(fadeIn->StartValue(), 0.0);
        QCOMPARE(fadeIn->Duration(), 0.2);
        QWidget *layer = stage.panel->LockLayer();
        QCOMPARE(layer->geometry(), stage.background->geometry());
        // The layer fades to the lock opacity that Stage set, while the panel itself goes to 1.
        QCOMPARE(runningOpacityAnimation(layer)->StopValue(), 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.panel), 1.0, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(layer), 0.5, Generous);
        // The panel lies above its layer, and the layer above the window's controls.
        QCOMPARE(stage.window.childAt(150, 150), stage.panel);
        // The button is at this point as well, so getting the layer shows that it covers the
        // button.
        QCOMPARE(stage.window.childAt(20, 20), layer);

        // The panel is open already, so the callback must not fire a second time.
        stage.panel->PopIn(true);
        QCOMPARE(stage.shown, 1);

        stage.panel->PopOut(true);
        // Closing is not symmetric to opening: the panel is hidden at once and only its layer
        // fades out.
        QVERIFY(stage.panel->isHidden());
        QCOMPARE(stage.hidden, 1);
        // childAt passes over widgets that let the mouse through, so it finds the button although
        // the layer is still fading.
        QCOMPARE(stage.window.childAt(20, 20), stage.button);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(layer), 0.0, Generous);
        stage.panel->PopOut(true);
        QCOMPARE(stage.hidden, 1);
    }

    void popInWithoutAnimationShowsAtOnce()
    {
        Stage stage;
        stage.panel->PopIn(false);
        QCOMPARE(WidgetOpacity(stage.panel), 1.0);
        QCOMPARE(WidgetOpacity(stage.panel->LockLayer()), 0.5);
        // A leftover animation would move the opacity away from 0.5 later, which the check above
        // could not see.
        QVERIFY(!runningOpacityAnimation(stage.panel->LockLayer()));
        stage.panel->PopOut(false);
        QCOMPARE(WidgetOpacity(stage.panel->LockLayer()), 0.0);
    }

    // With nothing to lock, the panel still opens, closes and fires its callbacks, but the layer
    // stays hidden and the button stays reachable.
    void panelWithoutLockedControlHasNoLayer()
    {
        Stage stage;
        stage.panel->SetLockedControl(nullptr);
        stage.panel->PopIn(true);
        QVERIFY(stage.panel->IsChecked());
        QVERIFY(stage.panel->LockLayer()->isHidden());
        QCOMPARE(stage.window.childAt(20, 20), stage.button);
        stage.panel->PopOut(true);
        QCOMPARE(stage.hidden, 1);
    }

    void lockLayerBlocksClicks_data()
    {
        QTest::addColumn<bool>("bgClickUnlocks");
        QTest::newRow("click closes") << true;
        QTest::newRow("click swallowed") << false;
    }

    void lockLayerBlocksClicks()
    {
        QFETCH(bool, bgClickUnlocks);
        Stage stage;
        QVERIFY(stage.exposed);
        stage.panel->SetEnableBgClickUnlock(bgClickUnlocks);
        QSignalSpy buttonClicks(stage.button, &QPushButton::clicked);
        // Opened with the fade, so the click below arrives while the layer is still coming in; it
        // has to block from the start.
        stage.panel->PopIn(true);

        // Sent to the window, so Qt looks up the receiver itself. A click sent to the button
        // directly would go round the layer.
        stage.clickAt(QPoint(20, 20));
        QCOMPARE(buttonClicks.count(), 0);
        QCOMPARE(stage.panel->IsChecked(), !bgClickUnlocks);
        QCOMPARE(stage.hidden, bgClickUnlocks ? 1 : 0);
        if (!bgClickUnlocks)
            return;
        // The layer lets clicks through at once, while it is still fading out.
        QVERIFY(runningOpacityAnimation(stage.panel->LockLayer()));
        stage.clickAt(QPoint(20, 20));
        // One and not two: the first click was swallowed and is not delivered later.
        QCOMPARE(buttonClicks.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.panel->LockLayer()), 0.0, Generous);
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
        stage.window.activateWindow();
        // Without an active window QApplication::focusWidget() gives null, and the comparisons
        // below would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        auto *first = new QPushButton(QStringLiteral("first"), stage.panel);
        auto *second = new QPushButton(QStringLiteral("second"), stage.panel);
        // Last in the tab order and disabled, so going round from second to first, and back again,
        // has to step over it.
        auto *off = new QPushButton(QStringLiteral("off"), stage.panel);
        off->setEnabled(false);
        stage.panel->SetEnableLock(locking);
        stage.panel->PopIn(false);
        first->setFocus();

        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        // Without a lock, Tab leaves the panel and reaches the button in the background.
        if (!locking) {
            QCOMPARE(QApplication::focusWidget(), stage.button);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), first);
        // Round the other way: back from the first control to the last enabled one.
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), second);

        // Closed, the panel lets the keyboard go where it will again.
        stage.panel->PopOut(false);
        stage.button->setFocus();
        QTest::keyClick(stage.button, Qt::Key_Tab);
        QVERIFY(!stage.panel->isAncestorOf(QApplication::focusWidget()));
    }

    void lockOpacityWhileClosedOnlyStores()
    {
        Stage stage;
        stage.panel->SetLockOpacity(0.3);
        // A closed panel's layer stays invisible; the new value takes effect at the next PopIn, as
        // the last check shows.
        QCOMPARE(WidgetOpacity(stage.panel->LockLayer()), 0.0);
        QVERIFY(!runningOpacityAnimation(stage.panel->LockLayer()));
        stage.panel->PopIn(false);
        QCOMPARE(WidgetOpacity(stage.panel->LockLayer()), 0.3);
    }

    void lockOpacityWhileOpenFades()
    {
        Stage stage;
        stage.panel->PopIn(false);
        stage.panel->SetLockOpacity(0.7);
        TFloatAnimation *fade = runningOpacityAnimation(stage.panel->LockLayer());
        QVERIFY(fade);
        // The fade sets out from the opacity the layer has, 0.5, and not from 0, so the layer does
        // not flicker.
        QCOMPARE(fade->StartValue(), 0.5);
        QCOMPARE(fade->StopValue(), 0.7);
        QCOMPARE(fade->Duration(), stage.panel->AnimationTime());
        QTRY_COMPARE_WITH_TIMEOUT(WidgetOpacity(stage.panel->LockLayer()), 0.7, Generous);
    }

    void enableLockWhileOpenActsAtOnce()
    {
        Stage stage;
        QWidget *layer = stage.panel->LockLayer();
        stage.panel->PopIn(true);
        // Switched off in the middle of the fade-in: the layer goes at once and stays gone.
        stage.panel->SetEnableLock(false);
        QCOMPARE(WidgetOpacity(layer), 0.0);
        QVERIFY(!runningOpacityAnimation(layer));
        QCOMPARE(stage.window.childAt(20, 20), stage.button);

        stage.panel->SetEnableLock(true);
        // Switched on again while open, the layer is back at full lock opacity at once, with no
        // fade.
        QCOMPARE(WidgetOpacity(layer), 0.5);
        QCOMPARE(stage.window.childAt(20, 20), layer);

        stage.panel->SetEnableLock(false);
        stage.panel->PopOut(true);
        // There is no lock to take away, so closing must not start a fade on a layer that is
        // already at 0.
        QVERIFY(!runningOpacityAnimation(layer));
        QCOMPARE(WidgetOpacity(layer), 0.0);
    }

    void enableLockWhileClosedOnlyStores()
    {
        Stage stage;
        stage.panel->SetEnableLock(false);
        QVERIFY(!stage.panel->EnableLock());
        stage.panel->PopIn(true);
        QVERIFY(stage.panel->LockLayer()->isHidden());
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
        // Two equal but empty names do not make a group: both panels stay open. The next row gives
        // the same result after trimming.
        QTest::newRow("no group") << ""
                                  << "" << false;
        QTest::newRow("blank is no group") << "  "
                                           << "" << false;
        // U+00C4 and U+00E4 are one letter in two cases, yet they count as different names: letter
        // case is ignored for A to Z only.
        QTest::newRow("case beyond A to Z counts")
            << QStringLiteral("\u00c4") << QStringLiteral("\u00e4") << false;
    }

    void groupNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, firstCloses);
        Stage stage;
        TAniCallout *other = stage.addPanel();
        stage.panel->SetGroupName(first);
        other->SetGroupName(second);
        // Trimmed but otherwise kept as given: "  tools " reads back as "tools", and "Tools" keeps
        // its capital although it matches "tOOLS".
        QCOMPARE(stage.panel->GroupName(), first.trimmed());

        stage.panel->PopIn(true);
        other->PopIn(true);
        QVERIFY(other->IsChecked());
        QCOMPARE(stage.panel->IsChecked(), !firstCloses);
        // The second panel was never closed, so the shared counter shows the first panel's closing
        // alone.
        QCOMPARE(stage.hidden, firstCloses ? 1 : 0);
        // The closed panel's layer fades while the new one's comes in.
        if (firstCloses)
            QCOMPARE(runningOpacityAnimation(stage.panel->LockLayer())->StopValue(), 0.0);
        QCOMPARE(runningOpacityAnimation(other->LockLayer())->StopValue(), 0.5);
    }

    // Both panels bear the same name but stand in different windows, so opening the second leaves
    // the first open.
    void groupStaysWithinItsWindow()
    {
        Stage one;
        Stage two;
        one.panel->SetGroupName(QStringLiteral("tools"));
        two.panel->SetGroupName(QStringLiteral("tools"));
        one.panel->PopIn(false);
        two.panel->PopIn(false);
        QVERIFY(one.panel->IsChecked());
    }

    void groupNameStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        // Empty, "0" and "-1" count as no name to store. " -1 " is among them because the blanks
        // are trimmed first.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("minus one") << " -1 " << false;
        QTest::newRow("a name") << "tools" << true;
    }

    void groupNameStored()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        TAniCallout panel;
        panel.SetGroupName(name);
        QCOMPARE(panel.GroupNameStored(), stored);
    }

    void isCheckedPopsWithAnimation()
    {
        Stage stage;
        stage.panel->SetIsChecked(true);
        QVERIFY(stage.panel->IsChecked());
        // SetIsChecked(true) acts like PopIn(true). On closing, the fade has to be looked for on
        // the layer, since the panel is hidden at once.
        QVERIFY(runningOpacityAnimation(stage.panel));
        stage.panel->SetIsChecked(false);
        QVERIFY(!stage.panel->IsChecked());
        QVERIFY(runningOpacityAnimation(stage.panel->LockLayer()));
    }

    void layerFollowsTheWindowAndGoesWithThePanel()
    {
        auto stage = std::make_unique<Stage>();
        stage->panel->PopIn(false);
        // A QPointer turns null when its widget is deleted, which is what the check after the
        // delete relies on.
        QPointer<QWidget> layer = stage->panel->LockLayer();
        stage->window.resize(400, 350);
        // No layout ties the background to the window, so it is resized by hand as well.
        stage->background->resize(400, 350);
        QTRY_COMPARE_WITH_TIMEOUT(layer->geometry(), QRect(0, 0, 400, 350), Generous);

        // The layer also shows outside the panel's area, so it is no child of it and does not go
        // by parentage alone.
        delete stage->panel;
        QVERIFY(layer.isNull());
        QCOMPARE(stage->window.childAt(20, 20), stage->button);
    }

    // A positive offset is where the pointer starts: at the bottom 124 + 23 / 2 = 135.5. Zero
    // centres it: 225 / 2 = 112.5. A negative one counts from the far end: on the right the
    // pointer ends at 98 - 10 = 88, so its middle is 88 - 11.5 = 76.5.
    void pointerSitsWhereSet_data()
    {
        QTest::addColumn<TCalloutPosition>("position");
        QTest::addColumn<qreal>("offset");
        // A point on the pointer's middle line, 2 inside the panel's edge, where only the pointer
        // reaches.
        QTest::addColumn<QPointF>("nearTip");
        // A point in the same 11 deep strip but to the side of the pointer, where the outline must
        // be empty.
        QTest::addColumn<QPointF>("besidePointer");
        // A 225 x 98 panel with a pointer 23 wide and 11 long.
        QTest::newRow("bottom, from the left")
            << TCalloutPosition::Bottom << 124.0 << QPointF(135.5, 96) << QPointF(100, 93);
        QTest::newRow("top, centred") << TCalloutPosition::Top << 0.0 << QPointF(112.5, 2) << QPointF(80, 5);
        QTest::newRow("right, from the far end")
            << TCalloutPosition::Right << -10.0 << QPointF(223, 76.5) << QPointF(220, 30);
        // Down the left side the middle is at 20 + 11.5 = 31.5.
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
        panel.SetCalloutPosition(position);
        panel.SetCalloutOffset(offset);
        const QPainterPath outline = panel.OutlinePath();
        QVERIFY(outline.contains(nearTip));
        QVERIFY(!outline.contains(besidePointer));
        // The middle of the panel: the outline must hold the body as well as the pointer.
        QVERIFY(outline.contains(QPointF(112.5, 49)));
    }
};

PELKO_TEST(AniCalloutTest)
#include "AniCalloutTest.moc"
