#pragma once

#include "ConvertOptions.h"
#include "LogExtent.h"
#include "LogFormat.h"
#include "LogLayout.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class QWidget;
namespace Xlsx {
class CWorkbook;
}

// What a reader learns about a log: `SwapFile::open` from the log's end, and a
// conversion from its pass over the records (SwapFile::converted).
struct LogSummary
{
    SwapFileHeader header = defaultSwapFileHeader();
    double endTime = 0;     // seconds: key of the last sample, the recorded duration
    qint64 recordCount = 0; // samples; of a sound log judged from its end, the records its report block counts
    bool cutOff = false;    // the log ends without a sound report block (see LogExtent)
    bool readFailed = false; // bytes could not be read and no sample follows them: the samples end there
    bool unreadable = false; // bytes of the log could not be read: its samples end there, or go on past them
    // Stretches among the samples that hold none (see LogExtent::Hole), as far as the
    // records were looked through: a sound log judged from its end has not been.
    std::vector<LogExtent::Hole> holes;
    qint64 creationTime = 0; // ms since 1970-01-01 UTC; 0 for logs of version 1
    bool valid = false;     // the header was read and accepted
};

// The converter's read-only reader of one saved log: its summary, and its conversion
// to a workbook or to CSV text under a progress dialog that the user can cancel.
// Failures are reported through swapFileError with a ReaderError code.
class SwapFile : public QObject
{
    Q_OBJECT
public:
    explicit SwapFile(QObject* parent = nullptr);
    ~SwapFile() override;

    // The log's header and, from its end, its duration; a cut-off log, which the rule reads
    // whole to find its end, also gives its holes.
    LogSummary open(const QString& fileName);
    // The log's header alone: a summary of no records.
    LogSummary openHeader(const QString& fileName);
    // Reads and checks the header of the open file; see checkHeaderLayout.
    bool readHeader();

    // A conversion goes through the log's records once: the pass that finds its holes
    // writes the samples of the range.
    bool toXlsx(const QString& fileName, const ConvertOptions& options, Xlsx::CWorkbook* workbook);
    bool toCsv(const QString& fileName, const ConvertOptions& options, QIODevice* out);
    // What the last conversion's pass found: the stretches lost among the samples it
    // converted, and whether the log was cut off or could not be read to its end with the
    // samples it holds. A range over a sound log ends the pass where the range ends, so
    // its count is of the samples up to there.
    const LogSummary& converted() const { return m_converted; }

    // The text the progress dialog of a conversion shows.
    void setLabel(const QString& label) { m_label = label; }
    // The window the progress dialog of a conversion stands over and holds while it lets
    // events in; none leaves the dialog on its own, holding nothing.
    void setDialogParent(QWidget* window) { m_dialogParent = window; }
    QString label() const { return m_label; }
    bool isCanceled() const { return m_canceled; }
    QProgressDialog* progressDialog() const { return m_progressDialog; }
    const QList<int>& channelList() const { return m_channels; }

signals:
    void swapFileError(int _code);
    void progress(int _value);

private:
    enum class RowOutcome { Next, Stop, Failed };
    using RowHandler = std::function<RowOutcome(const double* values)>;

    bool openFile(const QString& fileName);
    bool beginConversion(const QString& fileName, const ConvertOptions& options);
    // Hands the samples of the range to `handleRow` in one pass over the records.
    bool convertSamples(const ConvertOptions& options, const RowHandler& handleRow);
    void showProgress(qint64 bytes, qint64 total);
    void closeProgressDialog();
    void endConversion();
    bool fail(int code);

    SwapFileHeader m_header = defaultSwapFileHeader();
    QFile m_file;
    double m_endTime = 0;
    qint64 m_creationTime = 0;
    QList<int> m_channels;
    LogLayout m_layout;
    FileStamp m_stamp; // of the open file, taken as its header is read
    QPointer<QWidget> m_dialogParent;
    QPointer<QProgressDialog> m_progressDialog;
    LogSummary m_converted;
    bool m_canceled = false;
    QString m_label;
};
