#pragma once

// Keeps the window's channel table and device information while another model's are in
// use (to read a log, or to lay out the panel of a log's model): they come back when the
// scope ends.

#include "ChannelInfo.h"
#include "DeviceInfo.h"

class DeviceTablesScope
{
public:
    DeviceTablesScope()
        : m_table(channelTable)
        , m_info(DeviceInfo::instance())
    {
    }
    ~DeviceTablesScope()
    {
        channelTable = m_table;
        DeviceInfo::instance() = m_info;
    }
    DeviceTablesScope(const DeviceTablesScope&) = delete;
    DeviceTablesScope& operator=(const DeviceTablesScope&) = delete;

private:
    const ChannelTable m_table;
    const DeviceInfo m_info;
};
