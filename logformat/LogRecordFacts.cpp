// What a record of a log is: how many whole records a file holds, and the sample periods
// their keys can be dated with.

#include "LogRecordFacts.h"

namespace LogExtent {

qint64 recordCount(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

qint64 recordCountWithoutReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerBlockSize;
    if (dataBytes <= 0 || recordSize <= 0)
        return 0;
    return dataBytes / recordSize;
}

bool fitsReport(qint64 fileSize, qint64 recordSize)
{
    const qint64 dataBytes = fileSize - LogFormat::headerAndReportSize;
    return recordSize > 0 && dataBytes >= 0 && dataBytes % recordSize == 0;
}

} // namespace LogExtent

namespace LogExtent::detail {

// The sample periods, in seconds, that the keys of a log with this header can be dated
// with. The logger dates them by the header's word (units of 100 µs). A supply's run at
// a custom rate that does not divide 10000 Hz is dated at 1/rate s under the word
// 10000/rate rounded down: every whole rate whose word it is can be that rate. A word of
// 0 gives no grid.
std::vector<double> samplePeriods(const SwapFileHeader& header, bool supply)
{
    const int word = header.samplePeriod;
    if (word == 0)
        return {};
    std::vector<double> periods{word * 0.1 / 1000.0};
    if (supply) {
        for (int rate = mostSupplyRate / (word + 1) + 1; rate <= mostSupplyRate / word; ++rate) {
            if (rate * word != mostSupplyRate) // dated by the word already
                periods.push_back(1.0 / rate);
        }
    }
    return periods;
}

} // namespace LogExtent::detail
