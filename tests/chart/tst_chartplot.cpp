/*
 * Drives a shown ChartPlot with mouse and wheel events sent straight to the widget, then checks
 * the resulting axis ranges, signals, cursor shape and tool tip. Before each slot, init builds a
 * fresh 600 by 400 plot with all four axes visible and distinct ranges; cleanup deletes it
 * afterwards, so no state carries from one slot to the next. send wraps a single QMouseEvent, and
 * drag chains a press, two moves and a release. onTimeAxis and inPlotArea turn offsets into widget
 * points relative to the axis rect.
 */
#include "ChartAxis.h"
#include "ChartAxisRect.h"
#include "ChartPlot.h"

#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// Mouse behaviour of a chart plot: rubber-band zoom, axis drags with their limits, the
// Ctrl speed-up and the click tolerance.
class TestChartPlot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void axisHitTest();
    void rubberBand_data();
    void rubberBand();
    void timeAxisDragPastLimit();
    void ctrlDragMovesFiveTimesAsFar();
    void valueAxisDragBeyondLimitsChangesNothing();
    void clickTolerance_data();
    void clickTolerance();
    void wheelIsOnlyAnnounced();

private:
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton);
    QPoint onTimeAxis(int x) const;
    QPoint inPlotArea(int dx, int dy) const;

    // Created in init, then deleted and reset to null in cleanup.
    ChartPlot* m_plot = nullptr;
};

void TestChartPlot::init()
{
    m_plot = new ChartPlot;
    m_plot->resize(600, 400);
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Both orientations are allowed, so the value axes can be dragged as well as the time axis.
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    m_plot->xAxis->setRange(0, 10);
    m_plot->yAxis->setRange(0, 100);
    m_plot->yAxis2->setVisible(true);
    m_plot->yAxis2->setRange(0, 1000);
    // The top axis gets its own range so that rubberBand can check that a zoom leaves it alone.
    m_plot->xAxis2->setVisible(true);
    m_plot->xAxis2->setRange(0, 1);
    m_plot->show();
    // Waits for exposure so that the layout and the axis rect have their final geometry before any
    // point is computed from them.
    QVERIFY(QTest::qWaitForWindowExposed(m_plot));
    m_plot->replot();
}

void TestChartPlot::cleanup()
{
    delete m_plot;
    m_plot = nullptr;
}

void TestChartPlot::send(QEvent::Type type, QPoint pos, Qt::MouseButton button,
                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, pos, m_plot->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(m_plot, &event);
}

void TestChartPlot::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    send(QEvent::MouseButtonPress, from, button, button, modifiers);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    send(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

QPoint TestChartPlot::onTimeAxis(int x) const
{
    // Four pixels below the rect's bottom edge; axisHitTest confirms that this point resolves to
    // xAxis.
    return QPoint(x, m_plot->axisRect()->bottom() + 4);
}

QPoint TestChartPlot::inPlotArea(int dx, int dy) const
{
    return m_plot->axisRect()->topLeft() + QPoint(dx, dy);
}

// axisAt resolves a point just outside the rect's left, right or bottom edge to the axis on that
// side. A point above the top edge, even with xAxis2 visible, and a point inside the rect both
// give nullptr. Once an axis is hidden, it is no longer hit.
void TestChartPlot::axisHitTest()
{
    const QCPAxisRect* rect = m_plot->axisRect();
    QCOMPARE(m_plot->axisAt(onTimeAxis(rect->center().x())), m_plot->xAxis);
    QCOMPARE(m_plot->axisAt(QPoint(rect->left() - 3, rect->center().y())), m_plot->yAxis);
    QCOMPARE(m_plot->axisAt(QPoint(rect->right() + 3, rect->center().y())), m_plot->yAxis2);
    QCOMPARE(m_plot->axisAt(QPoint(rect->center().x(), rect->top() - 3)), nullptr);
    QCOMPARE(m_plot->axisAt(rect->center()), nullptr);
    m_plot->yAxis->setVisible(false);
    m_plot->replot();
    QCOMPARE(m_plot->axisAt(QPoint(rect->left() - 3, rect->center().y())), nullptr);

    // Hovering the time axis explains it; a press there takes the pointing hand.
    send(QEvent::MouseMove, onTimeAxis(rect->center().x()), Qt::NoButton, Qt::NoButton);
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("Use mouse to move time window")));
    QCOMPARE(m_plot->cursor().shape(), Qt::PointingHandCursor);
    send(QEvent::MouseMove, rect->center(), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_plot->cursor().shape(), Qt::ArrowCursor);

    send(QEvent::MouseButtonPress, onTimeAxis(rect->center().x()), Qt::LeftButton, Qt::LeftButton);
    // pressedAxis holds the pressed axis from the press until the release clears it.
    QCOMPARE(m_plot->pressedAxis.data(), m_plot->xAxis);
    QCOMPARE(m_plot->cursor().shape(), Qt::PointingHandCursor);
    send(QEvent::MouseButtonRelease, onTimeAxis(rect->center().x()), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!m_plot->pressedAxis);
}

// A band with either side under 20 pixels is ignored, 20 by 20 is enough to zoom, and the right
// button zooms as well. releases is the expected number of mouseRelease emissions: two when the
// band is ignored, one when it zooms.
void TestChartPlot::rubberBand_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("zooms");
    QTest::addColumn<int>("releases");

    QTest::newRow("19 x 200 does nothing") << QSize(19, 200) << Qt::LeftButton << false << 2;
    QTest::newRow("200 x 19 does nothing") << QSize(200, 19) << Qt::LeftButton << false << 2;
    QTest::newRow("20 x 20 zooms") << QSize(20, 20) << Qt::LeftButton << true << 1;
    QTest::newRow("right button zooms too") << QSize(100, 50) << Qt::RightButton << true << 1;
}

void TestChartPlot::rubberBand()
{
    QFETCH(QSize, size);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, zooms);
    QFETCH(int, releases);

    const QPoint from = inPlotArea(100, 100);
    const QPoint to = from + QPoint(size.width(), size.height());
    // The axis coordinates of the band's corners are read before the press, because the zoom
    // changes how pixels map to values.
    const double left = m_plot->xAxis->pixelToCoord(from.x());
    const double right = m_plot->xAxis->pixelToCoord(to.x());
    const double top = m_plot->yAxis->pixelToCoord(from.y());
    const double bottom = m_plot->yAxis->pixelToCoord(to.y());
    const double top2 = m_plot->yAxis2->pixelToCoord(from.y());
    const double bottom2 = m_plot->yAxis2->pixelToCoord(to.y());

    QSignalSpy released(m_plot, &QCustomPlot::mouseRelease);
    QSignalSpy moved(m_plot, &QCustomPlot::mouseMove);
    send(QEvent::MouseButtonPress, from, button, button);
    QVERIFY(m_plot->rubberBand && m_plot->rubberBand->isVisible());
    QCOMPARE(m_plot->cursor().shape(), Qt::CrossCursor);
    send(QEvent::MouseMove, to, Qt::NoButton, button);
    // While the band is being dragged, mouseMove is not emitted.
    QCOMPARE(moved.count(), 0);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    QVERIFY(!m_plot->rubberBand->isVisible());
    QCOMPARE(released.count(), releases);

    if (zooms) {
        QCOMPARE(m_plot->xAxis->range(), QCPRange(left, right));
        // Pixel y grows downward, so each value axis takes its lower end from the band's bottom
        // edge.
        QCOMPARE(m_plot->yAxis->range(), QCPRange(bottom, top));
        QCOMPARE(m_plot->yAxis2->range(), QCPRange(bottom2, top2));
    } else {
        QCOMPARE(m_plot->xAxis->range(), QCPRange(0, 10));
        QCOMPARE(m_plot->yAxis->range(), QCPRange(0, 100));
        QCOMPARE(m_plot->yAxis2->range(), QCPRange(0, 1000));
    }
    // In every row, xAxis2 keeps 0..1: the band zooms the time axis and both value axes, but never
    // the top axis.
    QCOMPARE(m_plot->xAxis2->range(), QCPRange(0, 1));
}

// Moving 50 pixels right from the centre would shift 0..10 by -50 * perPixel. Instead of moving
// the axis, rangeBorderReached reports the requested ends, about -50 * perPixel and 10 - 50 *
// perPixel, and rangeChanged is not emitted.
void TestChartPlot::timeAxisDragPastLimit()
{
    QSignalSpy border(m_plot, &ChartPlot::rangeBorderReached);
    QSignalSpy ranges(m_plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged));
    const int x = m_plot->axisRect()->center().x();
    // Key units per pixel for the 0..10 range across the rect's width.
    const double perPixel = 10.0 / m_plot->axisRect()->width();
    // Dragging the time axis to the right asks for times before 0.
    send(QEvent::MouseButtonPress, onTimeAxis(x), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, onTimeAxis(x + 50), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(border.count(), 1);
    QVERIFY(qAbs(border.first().at(0).toDouble() + 50 * perPixel) < 1e-9);
    QVERIFY(qAbs(border.first().at(1).toDouble() - (10 - 50 * perPixel)) < 1e-9);
    QCOMPARE(m_plot->xAxis->range(), QCPRange(0, 10));
    QCOMPARE(ranges.count(), 0);
    send(QEvent::MouseButtonRelease, onTimeAxis(x + 50), Qt::LeftButton, Qt::NoButton);
}

// A 10-pixel drag to the left moves 100..110 later by 10 * perPixel. With Ctrl held, the same drag
// moves it by 50 * perPixel and keeps its width of 10.
void TestChartPlot::ctrlDragMovesFiveTimesAsFar()
{
    const int x = m_plot->axisRect()->center().x();
    const double perPixel = 10.0 / m_plot->axisRect()->width();
    m_plot->xAxis->setRange(100, 110);
    drag(onTimeAxis(x), onTimeAxis(x - 10));
    QVERIFY(qAbs(m_plot->xAxis->range().lower - (100 + 10 * perPixel)) < 1e-9);

    m_plot->xAxis->setRange(100, 110);
    drag(onTimeAxis(x), onTimeAxis(x - 10), Qt::ControlModifier);
    QVERIFY(qAbs(m_plot->xAxis->range().lower - (100 + 50 * perPixel)) < 1e-9);
    QVERIFY(qAbs(m_plot->xAxis->range().size() - 10) < 1e-9);

    // A drag on a value axis moves that axis only.
    const QPoint onLeft(m_plot->axisRect()->left() - 3, m_plot->axisRect()->center().y());
    m_plot->yAxis->setRange(100, 200);
    drag(onLeft, onLeft - QPoint(0, 20));
    QVERIFY(m_plot->yAxis->range().lower < 100);
    QCOMPARE(m_plot->yAxis2->range(), QCPRange(0, 1000));
}

void TestChartPlot::valueAxisDragBeyondLimitsChangesNothing()
{
    // The range already fills the limits -100..5500, so a 30-pixel drag in either direction would
    // push one end past a limit. The range must stay exactly as it was, neither clamped nor
    // shifted.
    ChartAxis* right = chartAxis(m_plot->yAxis2);
    right->setRangeMin(-100);
    right->setRangeMax(5500);
    right->setRange(-100, 5500);
    const QPoint onRight(m_plot->axisRect()->right() + 3, m_plot->axisRect()->center().y());
    drag(onRight, onRight + QPoint(0, 30));
    QCOMPARE(right->range(), QCPRange(-100, 5500));
    drag(onRight, onRight - QPoint(0, 30));
    QCOMPARE(right->range(), QCPRange(-100, 5500));
}

// The row names give the sum of the x and y offsets. A travel of (2, 2) still counts as a click on
// the graph; (3, 2) does not.
void TestChartPlot::clickTolerance_data()
{
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<bool>("click");
    QTest::newRow("still") << QPoint(0, 0) << true;
    QTest::newRow("4 px") << QPoint(2, 2) << true;
    QTest::newRow("5 px") << QPoint(3, 2) << false;
}

void TestChartPlot::clickTolerance()
{
    QFETCH(QPoint, travel);
    QFETCH(bool, click);

    QCPGraph* graph = m_plot->addGraph();
    graph->setData({0, 10}, {50, 50});
    m_plot->replot();
    QSignalSpy clicks(m_plot, &QCustomPlot::plottableClick);
    QSignalSpy released(m_plot, &QCustomPlot::mouseRelease);
    // The press lands mid-rect on the flat graph at value 50, so a press that does not move hits
    // the graph.
    const QPoint on(m_plot->axisRect()->center().x(), int(m_plot->yAxis->coordToPixel(50)));
    send(QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, on + travel, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, on + travel, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(clicks.count(), click ? 1 : 0);
    // In every row, mouseRelease is emitted twice per release, whether or not a click is reported.
    QCOMPARE(released.count(), 2);
}

// One 120-unit wheel step is announced through mouseWheel, but neither axis zooms, even though
// init enables iRangeZoom.
void TestChartPlot::wheelIsOnlyAnnounced()
{
    QSignalSpy wheels(m_plot, &QCustomPlot::mouseWheel);
    const QPoint at = inPlotArea(50, 50);
    QWheelEvent event(at, m_plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_plot, &event);
    QCOMPARE(wheels.count(), 1);
    QCOMPARE(m_plot->xAxis->range(), QCPRange(0, 10));
    QCOMPARE(m_plot->yAxis->range(), QCPRange(0, 100));
}

QTEST_MAIN(TestChartPlot)
#include "tst_chartplot.moc"
