#pragma once

// Logs as the logger writes them, and as a crash, a full disk or a bad copy leaves
// them. The records are dated as the logger dates them: reports of a few samples, each
// keyed by the number of its first sample times the period plus its row times the
// period, with lost reports, repeated reports and the 24-bit sample counter going round;
// a supply's run at a custom rate that does not divide 10000 Hz is dated at 1000/rate ms
// per sample under the word 10000/rate. Kinds: analyzer logs of one to three channels
// with everyday, ramp and zero values, supply logs of both models at divisor and other
// rates, empty recordings, and one log long enough to be read in more than one piece.
// Each is cut at every byte of its last records and of its end block, zero filled, its
// end block zeroed from every byte on, with bytes appended, its block doubled,
// displaced, late, written records early or counting a repeated report twice. For every
// file the generator knows what it wrote: how many genuine records come before the
// damage. Both programs' readers go through the same files, so they are held to the same
// samples.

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
//                         false only for a file that is a sound log
void addRows();

} // namespace GeneratedLogs
