#include "SwapFile.h"

#include "CsvWriter.h"
#include "ReaderErrors.h"
#include "RowText.h"

bool SwapFile::toCsv(const QString& fileName, const ConvertOptions& options, QIODevice* out)
{
    bool ok = beginConversion(fileName, options);
    if (ok) {
        CsvWriter writer(out, options.separator, clockBase(options.relativeTime, m_header.version, m_creationTime),
                         m_layout.samplePeriod, m_layout.channelCount);
        // The header goes before the first row, or at the end of a range of none: a range
        // refused once the pass has found the log's last sample leaves the output empty.
        bool headed = !options.addHeader;
        const auto head = [&] {
            headed = headed || writer.writeHeader(m_channels);
            return headed || fail(WriteFailed);
        };
        ok = convertSamples(options, [&](const double* values) {
            if (!head())
                return RowOutcome::Failed;
            if (writer.writeRow(values))
                return RowOutcome::Next;
            fail(WriteFailed);
            return RowOutcome::Failed;
        });
        if (ok)
            ok = head();
        if (ok && !writer.flush())
            ok = fail(WriteFailed);
    }
    endConversion();
    return ok;
}
