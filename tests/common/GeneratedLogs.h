#pragma once

// Logs as the logger writes them, and as a crash, a full disk or a bad copy leaves
// them: a few kinds of log (analyzer logs of one to three channels with everyday, ramp
// and zero values, a supply log, a second-model log of zero values, and empty
// recordings), each cut at every byte of its last records and of its end block, zero
// filled, its end block zeroed from every byte on, with bytes appended, its block
// doubled, displaced, late or followed by a record. For every file the generator knows
// what it wrote: how many genuine records come before the damage. Both programs' readers
// go through the same files, so they are held to the same samples.

#include <QtGlobal>

namespace GeneratedLogs {

// Adds the columns and one row per file to the running test's data table:
//   "bytes"   QByteArray  the whole file
//   "kind"    quint8      its header's device kind
//   "records" qint64      the samples it holds: the genuine records before the damage
//                         (records of zeros that only zero bytes follow may go with
//                         them: the bytes are the same)
//   "lastKey" double      key of the last of them, 0 when there is none
//   "cutOff"  bool        the user is told that the log was cut off before its end;
//                         false only for a file that is exactly a sound log
void addRows();

} // namespace GeneratedLogs
