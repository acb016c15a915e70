// The battery-life calculator as the main window sees it: opening it from the tool bar
// and filling its averages from the current capture tab.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Calculator.h"
#include "MarkerBar.h"
#include "RangeStatistics.h"
#include "ReportBar.h"
#include "GLWidget.h"
#include "LoggerState.h"
#include "SwapFile.h"

#include <cfloat>
#include <cmath>

namespace {
// The mean of a channel's loaded points within [lower, upper]; NaN when none lies there.
double mapAverage(const ChannelMap& map, double lower, double upper)
{
    double sum = 0;
    qint64 count = 0;
    // The loop stops at the first key beyond upper, so it relies on the map's keys ascending;
    // points after that are never read.
    for (auto it = map->findBegin(lower, false); it != map->constEnd() && it->key <= upper; ++it) {
        sum += it->value;
        ++count;
    }
    // With no point in the range the mean is NaN, and it stays NaN after the caller divides it by
    // 1000.
    return count ? sum / count : std::nan("");
}
} // namespace

// The stretch between the two time markers, averaged over the loaded points.
void MainWindow::fillFromMarkers(GLWidget* chart, CalculatorInfo& record) const
{
    const Marker* first = ui->markerBar->marker(0);
    const Marker* second = ui->markerBar->marker(1);
    // Both markers 0 and 1 must exist and the bar must be visible; otherwise the record only gets
    // a status and keeps its old times and current.
    if (ui->markerBar->isHidden() || !first || !second) {
        record.status = CalculatorInfo::MarkersHidden;
        return;
    }
    // Equal times would make an empty range, so the record is marked too close instead of
    // averaged.
    if (first->time == second->time) {
        record.status = CalculatorInfo::MarkersTooClose;
        return;
    }
    record.start = first->time;
    record.end = second->time;
    ChannelStatistics statistics = freshStatistics();
    // The second marker may lie before the first, so min and max order the range while start and
    // end keep the markers' own order.
    channelStatistics(chart, QCPRange(std::min(record.start, record.end), std::max(record.start, record.end)),
                      statistics);
    record.status = CalculatorInfo::Valid;
    record.current = statistics.channel[0].average / 1000;
}

Calculator* MainWindow::findCalculator() const
{
    return findChild<Calculator*>(QStringLiteral("Calculator"));
}

void MainWindow::openCalculator()
{
    // No calculator is opened while a measurement runs.
    if (measuringActive)
        return;
    ui->reportBar->updateReport(currentChart(), true);
    Calculator* calculator = findCalculator();
    if (!calculator) {
        calculator = new Calculator(this);
        connect(calculator, &Calculator::updateInfo, this, &MainWindow::on_updateCalculator);
        // The first fill happens only when the calculator is created; later refreshes arrive
        // through its updateInfo signal.
        fillCalculator();
    }
    calculator->show();
}

void MainWindow::on_updateCalculator()
{
    fillCalculator();
}

void MainWindow::fillCalculator(bool readWorkingCycle)
{
    Calculator* calculator = findCalculator();
    if (!calculator)
        return;
    // A reference: the records are edited in place and then passed back to recalculate.
    QList<CalculatorInfo>& records = calculator->infoList;
    GLWidget* chart = currentChart();
    // Only the analyzer's channel 0 is a current to estimate from; a supply log's first
    // channel is another quantity.
    if (!chart || chart->isEmpty() || !chart->swapFile
        || chart->swapFile->header().deviceKind != LogFormat::Analyzer
        || !(chart->swapFile->header().channelMask & 0x01) || chart->channelMaps.isEmpty()) {
        // Only the ByMarkers record is marked empty; the other records keep whatever they held
        // before.
        records[CalculatorInfo::ByMarkers].status = CalculatorInfo::EmptyLog;
        calculator->recalculate(records);
        return;
    }
    // The channel mask check above makes the first map the analyzer's current channel.
    const ChannelMap& current = chart->channelMaps.first();
    for (CalculatorInfo& record : records) {
        switch (record.type) {
        case CalculatorInfo::ByMarkers:
            fillFromMarkers(chart, record);
            break;
        case CalculatorInfo::VisibleArea: {
            const QCPRange range = chart->plot->xAxis->range();
            record.start = range.lower;
            record.end = range.upper;
            record.current = mapAverage(current, range.lower, range.upper) / 1000;
            record.status = CalculatorInfo::Valid;
            break;
        }
        case CalculatorInfo::WholePeriod:
            record.start = chart->statistics.lowerKey;
            record.end = chart->statistics.latestKey;
            record.current = chart->statistics.channel[0].average / 1000;
            record.status = CalculatorInfo::Valid;
            break;
        case CalculatorInfo::WorkingCycle: {
            // The working cycle is read from the swap file only when the caller asks for it, for
            // example once a drag is let go.
            if (!readWorkingCycle)
                break;
            // Equal start and end mean no window has been chosen yet, so one is set from the
            // WholePeriod record, which the loop may not have reached.
            if (record.start == record.end)
                setWorkingCycleWindow(record, records[CalculatorInfo::WholePeriod], 1.0);
            SwapFile* file = chart->swapFile;
            const double average = file->channelAverage(QCPRange(record.start, record.end), 0);
            // DBL_MAX means no average was found; the loop stops here, so later records keep their
            // old values, but recalculate still runs.
            if (average == DBL_MAX) {
                // A log changed on disk since it was shown gives no figures of its own.
                record.status = file->foundChanged() ? CalculatorInfo::LogChanged : CalculatorInfo::EmptyLog;
                calculator->recalculate(records);
                return;
            }
            record.status = CalculatorInfo::Valid;
            record.current = average / 1000;
            break;
        }
        // A user-defined record keeps what the user entered.
        case CalculatorInfo::UserDefined:
            break;
        }
    }
    calculator->recalculate(records);
}
