#pragma once

// State flags of the logger, read and written on the GUI thread only.

#include "LogFormat.h"

// A measurement (analyzer run or supply log) is running.
extern bool measuringActive;
// A firmware image is being flashed: nothing else may be sent to the instrument.
extern bool firmwareUpdateActive;
// The attached instrument's identity: whether one is attached and its model flags (a
// supply, the second supply model). Set together on arrival from the serial-number prefix
// (attachInstrument) and cleared on removal (detachInstrument); opening or showing a log
// never writes them; what a tab shows is asked of the tab. The instrument's channel table
// is channelTable while it is attached.
extern bool instrumentAttached;
extern bool powerSupplyConnected;
extern bool power600Model;

// Either supply flag means the supplies' framing and descriptions apply.
inline bool powerMode()
{
    return powerSupplyConnected || power600Model;
}

// The kind of log a supply flag pair stands for: the second model's flag wins over the
// first's. With the identity's flags, the kind the attached instrument records.
inline quint8 logKindOf(bool supply, bool secondModel)
{
    if (secondModel)
        return LogFormat::PowerSupply600;
    return supply ? LogFormat::PowerSupply : LogFormat::Analyzer;
}
inline quint8 sessionLogKind()
{
    return logKindOf(powerSupplyConnected, power600Model);
}

inline bool isSupplyKind(quint8 kind)
{
    return kind == LogFormat::PowerSupply || kind == LogFormat::PowerSupply600;
}

// An instrument recording logs of `kind` arrived: its model flags, and no other's.
inline void attachInstrument(quint8 kind)
{
    instrumentAttached = true;
    powerSupplyConnected = kind == LogFormat::PowerSupply;
    power600Model = kind == LogFormat::PowerSupply600;
}
// The instrument went: no model flag stays behind.
inline void detachInstrument()
{
    instrumentAttached = false;
    powerSupplyConnected = false;
    power600Model = false;
}
