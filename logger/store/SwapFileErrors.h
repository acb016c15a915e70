#pragma once

// The codes that SwapFile::swapFileError carries; the main window turns them into texts.
namespace SwapFileErrors {
enum Code {
    None = 0,
    WrongVersion = 1,    // header version above 4, or a header whose records cannot be timed
    CantOpen = 2,        // opening for reading, or for writing the report block
    CantCreate = 3,
    CantSave = 4,
    CantRemove = 5,
    WriteFailed = 6,
    ReadFailed = 7,      // a saved log cannot be opened for loading, or its bytes cannot be read
    WrongReadLength = 8,
    MappingError = 9,    // the range lies outside the file, or the file is too short for it
    WrongChannels = 11,  // channel count, mask and channel list disagree
    ChangedOnDisk = 12,  // another program changed the log since it was read
};
} // namespace SwapFileErrors
