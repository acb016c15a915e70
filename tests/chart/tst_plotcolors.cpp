/*
 * Checks the two colour helpers on a fresh plot. setGraphColor must leave an axis untouched for an
 * invalid colour and accept a null axis. Otherwise it paints the axis label, tick labels, ticks,
 * sub-ticks and base line. setBarColors must paint the x axis in the inverse of the given colour,
 * with two-pixel ticks.
 */
#include "PlotColors.h"

#include <qcustomplot.h>

#include <QTest>

class TestPlotColors : public QObject
{
    Q_OBJECT
private slots:
    void graphColour()
    {
        QCustomPlot plot;
        QCPAxis* axis = plot.yAxis;
        const QColor before = axis->tickLabelColor();
        setGraphColor(axis, QColor());
        QCOMPARE(axis->tickLabelColor(), before);
        // A null axis must be ignored, not dereferenced.
        setGraphColor(nullptr, Qt::red);

        setGraphColor(axis, Qt::blue);
        QCOMPARE(axis->labelColor(), QColor(Qt::blue));
        QCOMPARE(axis->tickLabelColor(), QColor(Qt::blue));
        QCOMPARE(axis->tickPen().color(), QColor(Qt::blue));
        QCOMPARE(axis->subTickPen().color(), QColor(Qt::blue));
        QCOMPARE(axis->basePen().color(), QColor(Qt::blue));
    }

    void barColours()
    {
        QCustomPlot plot;
        setBarColors(&plot, QColor(10, 20, 30));
        // Each component is 255 minus the given one: 10, 20, 30 gives 245, 235, 225.
        QCOMPARE(plot.xAxis->tickLabelColor(), QColor(245, 235, 225));
        QCOMPARE(plot.xAxis->tickPen().width(), 2);
        QCOMPARE(plot.xAxis->basePen().color(), QColor(245, 235, 225));
        // An invalid colour must keep the colours of the previous call.
        setBarColors(&plot, QColor());
        QCOMPARE(plot.xAxis->tickLabelColor(), QColor(245, 235, 225));
    }
};

QTEST_MAIN(TestPlotColors)
#include "tst_plotcolors.moc"
