/*
 * Fills the report bar's two tables of minimum, maximum and average for channels 0 to 2, plus the
 * time span of the shown stretch. One table comes from the tab's running statistics over the whole
 * record; the other is computed over the keys the chart currently shows. updateReport takes new
 * figures and updateLabels writes both tables. refreshTexts and on_translate write them again from
 * the kept figures, and label colours and the bar's stored visibility are handled alongside.
 */
#include "ReportBar.h"

#include "ui_ReportBar.h"

#include "ColorsAgent.h"
#include "GLWidget.h"
#include "RangeStatistics.h"
#include "Settings.h"
#include "UnitFormat.h"

ReportBar::ReportBar(QWidget* parent)
    : QWidget(parent)
    , m_full(freshStatistics())
    , m_window(freshStatistics())
    , ui(new Ui::ReportBar)
{
    ui->setupUi(this);
}

ReportBar::~ReportBar()
{
    delete ui;
}

// Any channel other than 0 or 1 gets the row of channel 2.
ReportBar::Row ReportBar::fullRow(int channel) const
{
    switch (channel) {
    case 0:
        return {ui->labelCh0, ui->labelMin0, ui->labelMax0, ui->labelAverage0};
    case 1:
        return {ui->labelCh1, ui->labelMin1, ui->labelMax1, ui->labelAverage1};
    default:
        return {ui->labelCh2, ui->labelMin2, ui->labelMax2, ui->labelAverage2};
    }
}

ReportBar::Row ReportBar::windowRow(int channel) const
{
    switch (channel) {
    case 0:
        return {ui->labelCh0_2, ui->labelMin0_2, ui->labelMax0_2, ui->labelAverage0_2};
    case 1:
        return {ui->labelCh1_2, ui->labelMin1_2, ui->labelMax1_2, ui->labelAverage1_2};
    default:
        return {ui->labelCh2_2, ui->labelMin2_2, ui->labelMax2_2, ui->labelAverage2_2};
    }
}

void ReportBar::storeVisibility()
{
    // A drag of the chart refreshes the bar on every mouse move: the settings file is
    // written only when the visibility is not the one already stored.
    const bool visible = isVisible();
    if (m_storedVisibility == visible)
        return;
    Settings().setValue(QStringLiteral("Main/report_bar"), visible);
    m_storedVisibility = visible;
}

void ReportBar::updateReport(GLWidget* chart, bool renew)
{
    // Renewing clears both records and m_filled first; with a null chart nothing is rewritten, and
    // refreshTexts then leaves the labels alone.
    if (renew) {
        storeVisibility();
        m_full = freshStatistics();
        m_window = freshStatistics();
        m_filled = false;
    }
    if (!chart)
        return;
    m_filled = true;
    // The whole-record figures are a copy of the tab's own statistics.
    m_full = chart->statistics;
    if (chart->plot) {
        // Started fresh each time because channelStatistics adds onto the record it is given.
        m_window = freshStatistics();
        channelStatistics(chart, chart->plot->xAxis->range(), m_window);
    }
    updateLabels();
}

void ReportBar::fillRows(const ChannelStatistics& record, const Row* rows)
{
    for (int c = 0; c < LogFormat::statisticsChannels; ++c) {
        const ChannelStatistics::Channel& values = record.channel[c];
        const Row& row = rows[c];
        if (hasValues(values)) {
            // One divisor per channel, taken from its maximum, serves all three values, so they
            // share the unit shown in the head.
            const int scale = displayScale(values.maximum);
            row.minimum->setText(scaledValue(values.minimum, scale));
            row.maximum->setText(scaledValue(values.maximum, scale));
            row.average->setText(scaledValue(values.average, scale));
        } else {
            // A channel the log does not hold, or a stretch without samples, has no value
            // to show; a 0 would read as a measured one.
            for (QLabel* label : {row.minimum, row.maximum, row.average})
                label->setText(QStringLiteral("--"));
        }
        // The head is written for empty channels too; its unit then follows the fresh record's
        // maximum.
        row.head->setText(channelHead(c, values.maximum));
    }
}

void ReportBar::updateLabels()
{
    const Row full[] = {fullRow(0), fullRow(1), fullRow(2)};
    const Row window[] = {windowRow(0), windowRow(1), windowRow(2)};
    fillRows(m_full, full);
    fillRows(m_window, window);
    // lowerKey holds the range's lower bound and latestKey the key of the last point walked, so
    // the span shows what was actually visited.
    ui->labelFrame->setText(QStringLiteral("%1-%2").arg(formatTime(m_window.lowerKey, true, 3),
                                                        formatTime(m_window.latestKey, true, 3)));
}

void ReportBar::on_changeColorTheme(bool _dark)
{
    // Kept for on_changeColors, which builds the per-channel colours from the same theme.
    m_darkTheme = _dark;
    setStyleSheet(_dark ? QStringLiteral("QWidget QLabel { color: white; }")
                        : QStringLiteral("QWidget QLabel { color: black; }"));
}

void ReportBar::on_changeColors()
{
    ColorsAgent theme(m_darkTheme);
    for (int c = 0; c < LogFormat::statisticsChannels; ++c) {
        const QString sheet =
            QStringLiteral("QLabel { color: %1; }").arg(theme.color(ColorsAgent::Report, c).name());
        // Both rows of a channel, whole record and window, take that channel's report colour.
        for (const Row& row : {fullRow(c), windowRow(c)})
            for (QLabel* label : {row.head, row.minimum, row.maximum, row.average})
                label->setStyleSheet(sheet);
    }
}

void ReportBar::refreshTexts()
{
    // Until a chart has been reported, the form's own texts stay as they are.
    if (m_filled)
        updateLabels();
}

void ReportBar::on_translate()
{
    // The form's texts come back in the new language, its value labels with "0": the
    // figures of the tab shown are written over them again.
    ui->retranslateUi(this);
    refreshTexts();
}
