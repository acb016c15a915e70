#pragma once

// State flags of the logger, read and written on the GUI thread only.

#include "LogRecord.h"

// A measurement (analyzer run or supply log) is running.
extern bool measuringActive;
// A firmware image is being flashed: nothing else may be sent to the instrument.
extern bool firmwareUpdateActive;
// The connected device (or loaded log) is a supply; set from the serial-number prefix on
// every arrival and by loading a supply log.
extern bool powerSupplyConnected;
// The second supply model: cleared on every arrival, set only by loading its log.
extern bool power600Model;

// Either supply flag means the supplies' framing and descriptions apply.
inline bool powerMode()
{
    return powerSupplyConnected || power600Model;
}

// The kind of log the connected instrument (or the supply the window was switched to)
// records: the second model's flag wins over the first's.
inline quint8 sessionLogKind()
{
    if (power600Model)
        return LogFormat::PowerSupply600;
    return powerSupplyConnected ? LogFormat::PowerSupply : LogFormat::Analyzer;
}

inline bool isSupplyKind(quint8 kind)
{
    return kind == LogFormat::PowerSupply || kind == LogFormat::PowerSupply600;
}

// The window switches to the supply a log of `kind` (1 or 2) was recorded with: that
// model's flag set, the other model's cleared.
inline void setSupplyFlagsFor(quint8 kind)
{
    powerSupplyConnected = kind == LogFormat::PowerSupply;
    power600Model = kind == LogFormat::PowerSupply600;
}
