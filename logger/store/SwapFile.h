#pragma once

// A measurement's record on disk and the saved log: the 512-byte header block, the data
// records and the 120-byte report block (layout in LogFormat.h). A chart tab owns one;
// the main window creates it when a run starts, appends old chart points to it while the
// run lasts, and reads windows of it back for display.

#include "ChannelMaps.h"
#include "LogExtent.h"
#include "LogFormat.h"
#include "LoggerState.h"
#include "SwapFileErrors.h"

#include <QList>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcustomplot.h>

#include <atomic>
#include <memory>
#include <optional>

class DeviceControl;
class ProgressDialog;
class RecordFile;
class SwapFileWriter;
class QWidget;

class SwapFile : public QObject
{
    Q_OBJECT
public:
    // The windows of a file its overview is built in: the overview's steps start low at
    // each. Records are read in windows of at most this size too.
    static constexpr qint64 mapWindowBytes = 0x6400000; // 100 MiB

    explicit SwapFile(QObject* parent = nullptr);
    ~SwapFile() override;

    // --- header and report block
    bool create(const QString& fileName);
    void writeHeader(const SwapFileHeader& record);
    void writeHeader(const DeviceControl& control);
    // A supply's run: `kind` is the attached supply's (1, or 2 for the second model, whose
    // mask holds 32 channels).
    void writeHeader(quint8 kind, quint8 channelCount, quint32 mask, bool customRate, quint16 samplePeriod,
                     bool fahrenheit);
    bool readHeader();
    static SwapFileHeader readHeaderOf(const QString& fileName);
    ChannelStatistics readReport();
    bool writeReport(const char* block);
    bool writeReport(const ChannelStatistics& statistics);

    // --- records
    // Writes the points of the maps as records, one record per key of the first listed
    // channel. With freeMaps the points written are taken out of the maps (all points of
    // maps of channels that are not recorded); whatever stays was not written. Holds the
    // object's own mutex throughout; it is the only operation that may run off the GUI
    // thread.
    bool append(const ChannelMaps& maps, bool freeMaps);
    // append() on a worker thread, waited for at once; on the caller's thread where the
    // system refuses one (a process limit).
    bool appendOnWorker(const ChannelMaps& maps, bool freeMaps);
    // The file's background writer, for appends nobody waits for (created on first use).
    SwapFileWriter& writer();
    bool readWindow(double centre, double width, ChannelMaps& maps);
    // Loading shows a progress dialog, modal to `window` when one is given, whose Close
    // stops the load; it lets events in between its pieces.
    bool load(const QString& fileName, int seconds, ChannelMaps& maps, QWidget* window = nullptr);
    bool loadPowerLog(const QString& fileName, int seconds, ChannelMaps& maps, QWidget* window = nullptr);
    bool readEndTime();
    double channelAverage(const QCPRange& window, int channel);
    // Moves the file to newName, which may already exist: a file there is replaced in one
    // step and only by the complete log, also across file systems, where the log is
    // copied, as it is from a held file whose name went (fileNameGone). A failure leaves
    // the target, this file and this object as they were (CantSave). The first form says
    // only whether it saved.
    // A copy shows its progress in a dialog modal to `window`, whose Close stops it (a
    // cancelled save, which changes nothing either). It lets events in meanwhile: they
    // may read the log, which stays where it is until the copy is whole.
    bool save(const QString& newName);
    bool save(QString&& newName);
    struct SaveResult
    {
        bool saved = false;
        QString reason; // the system's reason for a failure
        int error = 0;  // the errno behind `reason`, 0 when there is none
        // Refused: another program changed the log since it was shown (ChangedOnDisk).
        bool changedOnDisk = false;
        // The user stopped the copy.
        bool cancelled = false;
    };
    SaveResult saveAs(const QString& newName, QWidget* window = nullptr);
    // Saves a copy of the file as newName and makes the copy this object's file; the file
    // it was stays as it is, for whatever else shows or keeps it. An existing newName is
    // replaced, as by saveAs, only by a complete copy; a failure leaves both files and
    // this object as they were.
    SaveResult saveCopyAs(const QString& newName, QWidget* window = nullptr);
    bool remove();
    void cancel();

    // --- who uses the file while events come in
    // Work that uses this file, and so the tab that owns it, while it lets events in (a
    // load, an overview build, a window read, a save, a dialog of its own) holds a Use
    // for that time. The window removes a tab through one path, which frees the tab only
    // once the last Use has ended (released()).
    class Use
    {
    public:
        explicit Use(SwapFile* file);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        QPointer<SwapFile> m_file;
    };
    bool inUse() const { return m_uses > 0; }
    // The tab that owns the file is going: a reading under way stops, and none begins
    // again.
    void retire();
    bool retired() const { return m_retired; }
    // The log as the window shows it: markShown() keeps the judgment that the records
    // shown were read under (a log opened, a run completed). From then on every read of
    // the log (a window, the overview, an average, its figures, its end) and every save
    // of it first asks changedSinceShown(), which compares what a change of its bytes
    // moves: its size, its modification time and the bytes the judgment rests on, its
    // header block among them, read from the disk. A change of its entry alone (its
    // mode, a link, its times set to their own) is none.
    // A log another program changed (cut shorter, zeroed or rewritten in place) is
    // neither read nor saved: ChangedOnDisk is raised and the window keeps showing it as
    // it was. A save takes what was shown with the log to its new name; opening it
    // again, or the logger writing to it, starts afresh. A log never shown has not
    // changed.
    void markShown();
    bool changedSinceShown();
    // The last check found the log changed since it was shown: a read or a save that
    // failed was refused for that.
    bool foundChanged() const { return m_foundChanged; }

    // --- threshold overview
    bool decimate(const QString& fileName, int channel, int position, double threshold,
                  ProgressDialog* dialog);
    bool decimateAll(ProgressDialog* dialog);

    // --- state read by the chart tab, the navigation bar and the main window
    QString fileName() const { return m_file.fileName(); }
    // A capture's file is held open from create() until it is saved or removed, or the
    // object reads another file: a name another program removes meanwhile (a clean-up of
    // the temporary folder) takes nothing from a file that is open. The run goes on
    // writing to it, every read of it goes through it and a save copies it from there,
    // so that its records stay one log with the header before them. True while such a
    // file is held and its name no longer leads to it.
    bool fileNameGone() const;
    const SwapFileHeader& header() const { return m_header; }
    // True while the header is that of a capture: written for a run or read from a log.
    // A new object's defaults, or the header of a run whose file was removed again,
    // describe nothing recorded.
    bool holdsCapture() const { return m_holdsCapture; }
    const QList<int>& channelList() const { return m_channelList; }
    // The header is a supply's (either model): its records fill the maps by position and
    // its run keeps no figures per channel.
    bool isSupplyLog() const { return isSupplyKind(m_header.deviceKind); }
    double endTime() const { return m_endTime; }
    qint64 creationTime() const { return m_creationTime; }
    qint64 recordsWritten() const { return m_recordsWritten; }
    bool wasCancelled() const { return m_wasCancelled; }
    // The file read last ends without a report block that fits its records (a log cut
    // off before its end): its records run to the last whole one, and its statistics and
    // time range come from the records themselves.
    bool isCutOff() const { return m_cutOff; }
    // Whole records of the file read last.
    qint64 recordsHeld() const { return m_recordsHeld; }
    // The file read last could not be read to its end: its records end where the read
    // failed, whatever follows, or a later read of its records failed (a file cut shorter
    // by another program, a stick pulled out, a disk error; raised as ReadFailed).
    // readErrorCode() is the store's code for the failed read (ReadFailed, or
    // MappingError for bytes outside the file), readError() the reason, when there is one.
    bool readFailed() const { return m_readFailed; }
    int readErrorCode() const { return m_readErrorCode; }
    QString readError() const { return m_readError; }
    // The system's error number behind readError(), 0 when there is none.
    int readSystemError() const { return m_readSystemError; }
    // The stretches among the samples that hold none: zeros a crash left, bytes that
    // cannot be read (readError() then says why). The samples on both sides are shown.
    const std::vector<LogExtent::Hole>& holes() const { return m_holes; }

    ChannelMap overview;          // the step graph of the last overview build
    int overviewChannel = 0;
    int overviewPosition = 0;
    // The settings' thresholds, or these where they hold none that can be used.
    double thresholds[LogFormat::statisticsChannels] = {25, 1000, 3200};
    QCPRange timeRange;           // the whole log, from the report block
    QCPRange viewRange;           // what the navigation strip shows

    // The overview's windows (mapWindowBytes). Tests shrink them to see the overview's
    // window seams on small files.
    void setMapWindowBytes(qint64 bytes) { m_mapWindowBytes = bytes; }

signals:
    void swapFileError(int _code);
    // The last Use ended. Emitted from the event loop, so that the work that held it has
    // returned before anyone frees the file.
    void released();

private:
    void readThresholds();
    // The path the file is opened by: the held file's own (fileNameGone), else its name.
    QString openPath() const;
    // Whether `name` is this object's own file (a log saved onto itself is already there).
    bool isFileAt(const QString& name) const;
    // Moves the file to newName, or copies it there with keepSource; newName becomes the
    // object's file.
    SaveResult putLogAt(const QString& newName, bool keepSource, QWidget* window);
    // A refused write may have left part of its bytes after the last whole record. These
    // cut the file back to that record: dropRefusedBytes right after the refusal (or, when
    // the cut fails too, remembers where to cut), cutBackToRecords before the next write
    // (false when the cut still fails; nothing may be written then).
    void dropRefusedBytes(qint64 end);
    bool cutBackToRecords();
    void rebuildChannelList();
    bool fail(int code);
    // Every reader starts afresh: a cancel meant for an earlier one neither stops it nor
    // is reported for it, nor is a read that failed for an earlier one.
    void startReading()
    {
        m_cancelRequested = m_retired;
        m_wasCancelled = false;
        m_readFailed = false;
        m_readErrorCode = SwapFileErrors::None;
        m_readSystemError = 0;
        m_readError.clear();
    }
    // A read of the file's records failed: the log could not be read to its end. Kept
    // for readFailed() and raised (ReadFailed); false.
    bool readFailure(const RecordFile& records);
    void closeFile();
    // Opens the file for reading with its records' size known; false after raising the
    // matching code (nothing raised when the file cannot be opened and openCode is 0).
    bool openRecords(RecordFile& records, int openCode, const LogExtent::Visit& visit = {});
    bool recordsReadable();
    // Gives `records` the size the header sets and finds where they end (LogExtent): before
    // a sound report block, else at the last whole record of a cut-off log. The file is
    // judged once and the extent kept for every later read of it; a judgment that has to
    // scan the file shows its progress in `dialog`, whose Close stops it (false, and
    // wasCancelled()).
    // `visit` is given the records of such a scan as it takes them.
    bool applyRecordLayout(RecordFile& records, ProgressDialog* dialog = nullptr,
                           const LogExtent::Visit& visit = {});
    // The file's header block, read in one piece; empty when it cannot be read.
    static QByteArray headerBlockOf(RecordFile& records);
    // The records of the file as judged and kept; -1 when it has not been judged since
    // the logger or another program last changed it.
    qint64 judgedRecordCount();
    // Drops the kept extent: the logger itself changed the file.
    void forgetExtent();
    // The statistics a run writes as its report block, computed from the records once
    // per judged file and kept with its extent.
    ChannelStatistics statisticsOfRecords();
    void keepStatistics(const ChannelStatistics& statistics);
    // The map of each record position: the analyzer's maps are indexed by channel number,
    // a supply's by position. False (code 11) when a map is missing.
    bool resolveMaps(const ChannelMaps& maps, bool supplyForm,
                     QList<QCPGraphDataContainer*>* targets);
    bool readLastKey(RecordFile& records, double* key);
    bool readStretch(RecordFile& records, double start, double end, qint64* first, qint64* last);
    // Makes fileName the object's file, opens it for reading (openCode when that fails)
    // and reads its header.
    bool openLog(const QString& fileName, RecordFile& records, int openCode);
    bool loadWithDialog(const QString& fileName, int seconds, ChannelMaps& maps, bool supplyForm,
                        QWidget* window);
    bool loadRecords(const QString& fileName, int seconds, ChannelMaps& maps,
                     ProgressDialog* dialog, bool supplyForm);
    // decimate() as a step of a reading already begun: a cancel asked for before it
    // still counts.
    bool buildOverview(const QString& fileName, int channel, int position, double threshold,
                       ProgressDialog* dialog);
    // Makes `channel` at record position `position` the overview's, with `threshold`;
    // returns the level its values are compared with.
    double beginOverview(int channel, int position, double threshold);
    // How many records one window of the overview holds: its steps start low at each.
    qint64 recordsPerMapWindow(qint64 recordBytes) const;
    // The threshold of a channel, for channels that have one (0 to 2); else the first.
    double thresholdOf(int channel) const;
    // Copies records [first, last) into the maps; false when a read fails or on cancel.
    // The records read before a failure are in the maps.
    bool readInto(RecordFile& records, qint64 first, qint64 last,
                  const QList<QCPGraphDataContainer*>& targets, ProgressDialog* dialog);
    bool readTimeRange();
    // The last 120 bytes of the file: CantOpen, MappingError (also for a file too short to
    // hold them), ReadFailed or None.
    int readReportBlock(char* block);

    SwapFileHeader m_header;
    bool m_holdsCapture = false;
    QFile m_file;
    QMutex m_appendMutex;
    QList<int> m_channelList;
    double m_endTime = 0;
    qint64 m_creationTime = 0;
    std::atomic<qint64> m_recordsWritten = 0; // counted by the background writer
    // The size the file must be cut back to before it takes more records or its report
    // block: a refused write left part of its bytes behind and cutting them off failed
    // too. -1: none.
    qint64 m_recordsEnd = -1;
    qint64 m_mapWindowBytes = mapWindowBytes;
    bool m_cancelRequested = false;
    bool m_wasCancelled = false;
    bool m_cutOff = false;
    qint64 m_recordsHeld = 0;
    bool m_readFailed = false;
    int m_readErrorCode = SwapFileErrors::None;
    int m_readSystemError = 0;
    QString m_readError;
    std::vector<LogExtent::Hole> m_holes;
    // The extent of the file as judged, kept for every later read of the same file. The
    // background writer drops it, so it is guarded.
    struct KeptExtent
    {
        LogExtent::Judgment judgment;
        // The header block as the disk held it when the file was judged (the header the
        // records are read under and the channels they belong to); empty when it could
        // not be read.
        QByteArray headerBlock;
        // The figures of a log without a report block, once computed from its records.
        std::optional<ChannelStatistics> statistics;
        int readErrorCode = SwapFileErrors::None;
        int readSystemError = 0;
        QString readError;
    };
    std::optional<KeptExtent> m_extent;
    QMutex m_extentMutex;
    // A copy of the kept extent, taken under its guard: its check reads the file.
    std::optional<KeptExtent> keptExtent();
    // The judgment of the log as shown (markShown) and its header block; none while it is
    // not shown. GUI thread.
    std::optional<LogExtent::Judgment> m_shown;
    QByteArray m_shownHeaderBlock;
    bool m_foundChanged = false;
    int m_uses = 0;
    bool m_retired = false;
    // Last member: it goes first, while the file is still there to write to.
    std::unique_ptr<SwapFileWriter> m_writer;
};
