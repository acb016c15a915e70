#pragma once

#include <QString>

// The failure codes that the log reader and the main window report, and their messages.
enum ReaderError : int {
    NoError = 0,
    WrongVersion = 1,
    CantOpenFile = 2,
    CantCreateOutput = 3,
    CantSaveFile = 4,
    CantRemoveFile = 5,
    WriteFailed = 6,
    ReadFailed = 7,
    WrongReadLength = 8,
    MappingFailed = 9,
    ScanDisagrees = 10, // the scan of a log's records took back samples already converted
    WrongChannels = 11,
    WrongSamplePeriod = 12,
    TooManyRows = 13,
    NotALog = 14, // no header of a log: a foreign or corrupted file, or an empty one
    StartBeforeLog = 15,       // the range to convert starts before second 0
    StartAfterLastSample = 16, // the range to convert starts after the log's last sample
    SupplyLog = 17,            // a power supply's log: the converter takes analyzer logs
};

// The translated message for a code; 0 gives an empty text, unknown codes a generic one.
QString readerErrorText(int code);
