/*
 * Drives a TJumpTrackBox the way a user does, through its number field, arrow keys and drop-down
 * slider, and checks the value it then holds and shows. BoxInWindow gives a test a box in an
 * active window, since focus and key handling depend on one. The main rule under test is that
 * typed numbers may leave the slider's span of 1 to 13, while values set by the program or reached
 * with the arrow keys may not.
 */
#include "gui/controls/JumpTrackBox.h"
#include "common/TestRegistry.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// A box with the slider spanning 1 to 13, in a window of its own.
struct BoxInWindow {
    // Parent of the box, which is therefore deleted along with it; the raw pointer below must not
    // be deleted.
    QWidget window;
    TJumpTrackBox *box = nullptr;

    explicit BoxInWindow(const QRect &place = QRect(10, 10, 120, 26))
    {
        window.resize(300, 200);
        box = new TJumpTrackBox(&window);
        box->setGeometry(place);
        box->setMinimum(1);
        box->setMaximum(13);
        box->setValue(1);
        window.show();
        window.activateWindow();
        // Typing and the later focus check need the window to be active, so the constructor waits
        // here before a test goes on.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QString shown() const { return box->numberBox()->text(); }

    // Enters a number as a user would: selecting the old text makes the keys replace it, and
    // Return commits the entry. The point is swapped for the field's decimal sign, so 4.6 is typed
    // as 4,6 under a locale with a comma.
    void typeNumber(const QString &number) const
    {
        QDoubleSpinBox *input = box->numberBox();
        input->setFocus();
        input->selectAll();
        QString typed = number;
        typed.replace(u'.', input->locale().decimalPoint());
        QTest::keyClicks(input, typed);
        QTest::keyClick(input, Qt::Key_Return);
    }
};

// Turns a number written with a point into the text expected under the default locale.
QString decimal(const QString &number)
{
    QString text = number;
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

class JumpTrackBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void typedNumbersAreTakenAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("within the slider") << "7" << 7.0;
        QTest::newRow("beyond the slider") << "20" << 20.0;
        QTest::newRow("below the slider") << "0" << 0.0;
        QTest::newRow("negative") << "-4" << -4.0;
        QTest::newRow("one decimal") << "4.6" << 4.6;
    }

    void typedNumbersAreTakenAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        BoxInWindow w;
        QSignalSpy changes(w.box, &TJumpTrackBox::valueChanged);
        w.typeNumber(typed);
        QCOMPARE(w.box->value(), value);
        // Typing 20 must not report 2 on the way: a single change is expected for the whole entry.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(w.shown(), decimal(typed));
    }

    void wholeNumbersShowWithoutDecimals()
    {
        BoxInWindow w;
        w.box->setValue(5);
        QCOMPARE(w.shown(), QStringLiteral("5"));
        w.box->setValue(5.25); // held with one decimal
        QCOMPARE(w.box->value(), 5.3);
        QCOMPARE(w.shown(), decimal("5.3"));
        // The limit applies here though typing 20 is accepted: 40 is cut to the maximum of 13.
        w.box->setValue(40); // set by the program: within the slider's span
        QCOMPARE(w.shown(), QStringLiteral("13"));
    }

    void arrowKeysStepWithinTheSpan()
    {
        BoxInWindow w;
        w.box->setValue(12);
        w.box->numberBox()->setFocus();
        QTest::keyClick(w.box->numberBox(), Qt::Key_Up);
        QCOMPARE(w.box->value(), 13.0);
        QTest::keyClick(w.box->numberBox(), Qt::Key_Up);
        QCOMPARE(w.box->value(), 13.0);
        w.box->setValue(1);
        QTest::keyClick(w.box->numberBox(), Qt::Key_Down);
        QCOMPARE(w.box->value(), 1.0);
        // Steps land on whole numbers: from 4.6 one step up gives 6, not 5.6.
        w.typeNumber("4.6");
        QTest::keyClick(w.box->numberBox(), Qt::Key_Up);
        QCOMPARE(w.box->value(), 6.0);
    }

    // Wherever the box stands, the slider opens inside the box's window.
    void sliderStaysInsideTheWindow_data()
    {
        // The window is 300 by 200. The box at the right edge ends 5 pixels short of it, and the
        // last one also has just 4 pixels below it, so the slider cannot simply open underneath.
        QTest::addColumn<QRect>("place");
        QTest::newRow("top left") << QRect(10, 10, 120, 26);
        QTest::newRow("right edge") << QRect(200, 60, 95, 26);
        QTest::newRow("bottom right") << QRect(200, 170, 95, 26);
    }

    void sliderStaysInsideTheWindow()
    {
        QFETCH(QRect, place);
        BoxInWindow w(place);
        QTest::mouseClick(w.box->dropDownButton(), Qt::LeftButton);
        QVERIFY(w.box->isSliderShown());
        // Compared in screen coordinates, so the window and the box are both mapped to global
        // positions.
        const QRect window(w.window.mapToGlobal(QPoint(0, 0)), w.window.size());
        const QRect popup = w.box->sliderPopup()->frameGeometry();
        QVERIFY2(window.contains(popup), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(popup.x())
                                                        .arg(popup.y())
                                                        .arg(popup.width())
                                                        .arg(popup.height())));
        // It does not hide the box it belongs to.
        QVERIFY(!popup.intersects(QRect(w.box->mapToGlobal(QPoint(0, 0)), w.box->size())));
        // Escape closes the slider and must hand the focus back to the number field, so that
        // typing can go on.
        QTest::keyClick(w.box->slider(), Qt::Key_Escape);
        QVERIFY(!w.box->isSliderShown());
        QCOMPARE(QApplication::focusWidget(), w.box->numberBox());
    }

    void dropDownArrowStandsInsideTheBox()
    {
        BoxInWindow w;
        const QRect arrow = w.box->dropDownButton()->geometry();
        QVERIFY(w.box->rect().contains(arrow));
        // QRect::right() is left + width - 1. In a box 120 wide the arrow ends at column 118,
        // which leaves column 119 to the frame.
        QCOMPARE(arrow.right(), w.box->width() - 2); // inside the one-pixel frame
        QVERIFY(!w.box->dropDownButton()->icon().isNull());
    }
};

PELKO_TEST(JumpTrackBoxTest)
#include "JumpTrackBoxTest.moc"
