#pragma once

// The scan of a log's records: which are samples, which lie in holes of zeros or of bytes
// that cannot be read, and where the samples end.

#include "SampleChecks.h"

namespace LogExtent::detail {

// Which of the first `limit` records are samples: the records from the header block on
// that follow the ones before them, past holes (zeros a crash left among them, bytes
// that cannot be read; in a sound log, whatever stretch holds no sample) to the sample
// after each, up to the last sample. `lastKey` is a sound log's last key, null for a
// cut-off log. Bytes that cannot be read with no sample after them end the samples
// (scan.readFailed); `progress` hears of each piece before it is read and may stop the
// scan (scan.cancelled); `visit` is given the samples of each.
void scanSamples(const Log& log, qint64 limit, const double* lastKey, const Progress& progress, const Visit& visit,
                 Records& scan);

} // namespace LogExtent::detail
