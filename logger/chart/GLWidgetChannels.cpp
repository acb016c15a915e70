/*
 * Builds the graphs and value axes of a capture tab's channels. addChannels drops the old maps and
 * descriptions. For an analyzer it calls addChannel for every channel of the table; for a supply
 * it calls addPowerChannel for the selected channels only. Both go through addChannelGraph, which
 * makes the channel's map and stores its description, and through setUpValueAxis, which forwards
 * the axis's range changes as axisRangeChanged. The cursor graph is added last.
 */
#include "GLWidget.h"

#include "ChannelInfo.h"
#include "ChartAxis.h"
#include "ChartGraph.h"
#include "ChartColors.h"
#include "ColorsAgent.h"
#include "LoggerState.h"
#include "PlotColors.h"
#include "Settings.h"

#include <QDebug>

namespace {

// Value axes of the analyzer's current channel and of its voltage channels.
constexpr double currentLimitUpper = 2100000.0;
// Also the first shown range of each voltage axis, which therefore starts at its full limit.
constexpr double voltageLimitLower = -100.0;
constexpr double voltageLimitUpper = 5500.0;

QString graphName(int channel, const ChannelInfo& info)
{
    return QStringLiteral("#%1: %2").arg(channel).arg(info.name());
}

void setLimitsAndRange(ChartAxis* axis, double lower, double upper, const QCPRange& range)
{
    axis->setRangeMin(lower);
    axis->setRangeMax(upper);
    axis->setRange(range);
}

} // namespace

void GLWidget::addChannels(const QList<int>& selection)
{
    addChannels(selection, sessionLogKind(), channelTable);
}

void GLWidget::addChannels(const QList<int>& selection, quint8 kind, const ChannelTable& table)
{
    // Each map is emptied, not only dropped, so that a graph still sharing the same container
    // shows no old points.
    for (const ChannelMap& map : std::as_const(channelMaps))
        map->clear();
    channelMaps.clear();
    m_channelInfos.clear();
    m_kind = kind;
    // Without a plot only the kind is kept: no maps and no descriptions, so channelInfo gives null
    // for every channel.
    if (!plot)
        return;

    // The chart colours are read on each call, from the dark-theme setting, which is false when
    // absent.
    QList<QColor> colours;
    {
        const bool dark = boolValue(Settings(), QStringLiteral("Options/dark-color"), false);
        ColorsAgent theme(dark);
        for (int channel = 0; channel < ColorsAgent::channelCount; ++channel)
            colours.append(theme.color(ColorsAgent::Chart, channel));
    }

    const int count = int(table.size());
    qDebug() << "GLWidget::addChannels " << count << count << selection;
    int added = 0;
    for (int channel = 0; channel < count; ++channel) {
        // A supply adds only selected channels, and `added` counts them so that their axes
        // alternate sides. An analyzer adds every channel of the table whatever the selection, its
        // colour cycling: channel channelCount + 1 takes colour 1.
        if (isSupplyKind(m_kind)) {
            if (selection.contains(channel))
                addPowerChannel(channel, added++, table.value(quint8(channel)));
        } else {
            addChannel(channel, colours[channel % ColorsAgent::channelCount], table.value(quint8(channel)));
        }
    }

    // The main window draws its mouse cursor line with this last graph, on the hidden
    // default left axis whose range 0..1 spans the plot's height.
    QCPGraph* cursor = plot->addGraph(plot->xAxis, plot->yAxis);
    cursor->setPen(QPen(Qt::black));
    cursor->setData(ChannelMap(new QCPGraphDataContainer));
    // The default left axis serves only the cursor graph, so it stays hidden; a ChartAxis is set
    // through its own setRange.
    plot->yAxis->setVisible(false);
    if (ChartAxis* axis = chartAxis(plot->yAxis))
        axis->setRange(0, 1);
    else
        plot->yAxis->setRange(0, 1);
    cursor->setVisible(true);

    emit channelsAdded();
}

QCPGraph* GLWidget::addChannelGraph(int channel, const QColor& colour, const ChannelInfo& description)
{
    // Every graph starts on the hidden default left axis; setUpValueAxis moves it to an axis of
    // its own.
    QCPGraph* graph = new ChartGraph(plot->xAxis, plot->yAxis);
    graph->setPen(QPen(colour));
    const ChannelMap map(new QCPGraphDataContainer);
    channelMaps.append(map);
    graph->setData(map);
    // A second graph of the same channel replaces the stored description, and the name is built
    // from the stored copy.
    const ChannelInfo& info = m_channelInfos[channel] = description;
    graph->setName(graphName(channel, info));
    return graph;
}

void GLWidget::setUpValueAxis(QCPGraph* graph, QCPAxis* axis, const QString& label)
{
    graph->setValueAxis(axis);
    setGraphColor(axis, graph->pen().color());
    axis->setLabel(label);
    axis->setTickLabelRotation(-90);
    axis->setTickLength(8, 0);
    axis->setSubTickLength(4, 0);
    axis->setVisible(true);
    // The axis is captured so that one signal of the tab serves all value axes. The connection
    // ends when either the axis or the tab goes.
    connect(axis, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this, axis](const QCPRange& newRange, const QCPRange& oldRange) {
                emit axisRangeChanged(newRange, oldRange, axis);
            });
}

void GLWidget::addChannel(int channel, const QColor& colour, const ChannelInfo& info)
{
    QCPGraph* graph = addChannelGraph(channel, colour, info);
    QCPAxisRect* rect = plot->axisRect();

    ChartAxis* axis = nullptr;
    QString unit;
    // Channel 0 gets a new left axis limited to 0..currentLimitUpper, showing 0..1000 at first;
    // the default left axis stays hidden for the cursor.
    if (channel == 0) {
        plot->yAxis->setVisible(false);
        axis = new Axis(rect, QCPAxis::atLeft);
        rect->addAxis(QCPAxis::atLeft, axis);
        setLimitsAndRange(axis, 0.0, currentLimitUpper, QCPRange(0, 1000));
        unit = QStringLiteral(", mA");
    } else {
        // Channel 2 takes the plot's own right axis; every other voltage channel a new one.
        axis = channel == 2 ? chartAxis(plot->yAxis2) : nullptr;
        // When yAxis2 is not a ChartAxis, channel 2 also gets a new right axis.
        if (!axis) {
            axis = new ChartAxis(rect, QCPAxis::atRight);
            rect->addAxis(QCPAxis::atRight, axis);
        }
        setLimitsAndRange(axis, voltageLimitLower, voltageLimitUpper,
                          QCPRange(voltageLimitLower, voltageLimitUpper));
        unit = QStringLiteral(", V");
    }
    setUpValueAxis(graph, axis, graph->name() + unit);
    axis->setAutoSubTicks(true);
    axis->setNumberPrecision(1);
    axis->setAutoTickCount(10);
}

void GLWidget::addPowerChannel(int channel, int index, const ChannelInfo& info)
{
    QCPGraph* graph = addChannelGraph(channel, chartColor(channel), info);
    qDebug() << "addPowerChannel: chan =" << channel << ", index =" << index << graph->name();

    // Sides follow the order among the added channels, not the channel number: with channels 1, 3
    // and 4 selected, indexes 0, 1 and 2 put them right, left, right.
    const QCPAxis::AxisType side = index % 2 == 0 ? QCPAxis::atRight : QCPAxis::atLeft;
    QCPAxisRect* rect = plot->axisRect();
    auto* axis = new AxisPower(rect, side, channel);
    rect->addAxis(side, axis);
    // Limits and first range both come from the channel's description, so each supply axis starts
    // showing its whole span.
    setLimitsAndRange(axis, info.lower, info.upper, QCPRange(info.lower, info.upper));

    setUpValueAxis(graph, axis, graph->name() + QStringLiteral(", ") + info.unit());
    // Tick steps stay automatic; every tick gap gets five sub-ticks.
    axis->setAutoSubTicks(false);
    axis->generateSubTicks(5);
    // The decimals of the tick labels follow the channel's description.
    axis->setNumberPrecision(info.precision);
    axis->setAutoTickCount(10);
}
