#include "SwapFile.h"

#include "DeviceControl.h"
#include "LogFileMove.h"
#include "LogHeaderRule.h"
#include "LoggerState.h"
#include "RecordFile.h"
#include "RecordLayout.h"
#include "SaveProgress.h"
#include "Settings.h"
#include "SwapFileWriter.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>

#include <cstring>

namespace {
constexpr char thresholdsKey[] = "thresholds";
constexpr char defaultThresholds[] = "25,1000,3200";

// An INI value with commas comes back as a list when it was written without quotes.
QString settingText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
} // namespace

SwapFile::SwapFile(QObject* parent)
    : QObject(parent)
    , overview(new QCPGraphDataContainer)
    , m_header(defaultSwapFileHeader())
{
    readThresholds();
}

SwapFile::~SwapFile()
{
    // Points still on their way are written before the file closes.
    m_writer.reset();
    closeFile();
}

SwapFileWriter& SwapFile::writer()
{
    if (!m_writer)
        m_writer = std::make_unique<SwapFileWriter>(*this);
    return *m_writer;
}

void SwapFile::readThresholds()
{
    Settings settings;
    settings.beginGroup(QStringLiteral("Options"));
    const QString text = settingText(
        settings.value(QLatin1String(thresholdsKey), QLatin1String(defaultThresholds)));
    RecordLayout::parseThresholds(text, thresholds);
}

bool SwapFile::fail(int code)
{
    emit swapFileError(code);
    return false;
}

void SwapFile::closeFile()
{
    // Never under a write of the background writer.
    QMutexLocker lock(&m_appendMutex);
    if (m_file.isOpen())
        m_file.close();
}

void SwapFile::rebuildChannelList()
{
    m_channelList = LogHeaderRule::channelListOfKind(m_header);
}

bool SwapFile::create(const QString& fileName)
{
    closeFile();
    m_file.setFileName(fileName);
    // Held open from here on (fileNameGone): every record and the report block are
    // appended to this file.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(SwapFileErrors::CantCreate);
    const QByteArray block = encodeHeaderBlock(m_header, 0);
    const bool written = m_file.write(block) == block.size();
    m_recordsWritten = 0;
    m_recordsEnd = -1;
    forgetExtent();
    m_shown.reset();
    if (!written) {
        closeFile();
        return fail(SwapFileErrors::CantCreate);
    }
    qDebug().noquote() << "SwapFile::create()" << fileName;
    return true;
}

void SwapFile::writeHeader(const SwapFileHeader& record)
{
    m_header = record;
    m_holdsCapture = true;
    rebuildChannelList();
    if (m_header.deviceKind == LogFormat::PowerSupply600) {
        std::memset(m_header.channelNumbers32, 0, sizeof m_header.channelNumbers32);
        for (int i = 0; i < m_channelList.size(); ++i)
            m_header.channelNumbers32[i] = quint8(m_channelList.at(i));
    } else {
        std::memset(m_header.channelNumbers, 0, sizeof m_header.channelNumbers);
        for (int i = 0; i < m_channelList.size(); ++i)
            m_header.channelNumbers[i] = quint8(m_channelList.at(i));
    }
    m_creationTime = QDateTime::currentMSecsSinceEpoch();

    forgetExtent();
    m_shown.reset();
    // Written in place into the file create() holds, not through a mapping (a file another
    // program cut shorter in between answers a write, where a mapped page past its end
    // would end the program), and through a descriptor of its own: the held one appends.
    const QByteArray block = encodeHeaderBlock(m_header, m_creationTime);
    const char* bytes = block.constData();
    bool written = false;
    QFile file(openPath());
    if (m_file.isOpen() && file.open(QIODevice::ReadWrite)) {
        written = file.size() >= LogFormat::headerBlockSize && file.seek(0)
                  && file.write(bytes, LogFormat::headerRecordSize) == LogFormat::headerRecordSize
                  && file.seek(LogFormat::creationTimeOffset)
                  && file.write(bytes + LogFormat::creationTimeOffset, sizeof(qint64)) == qint64(sizeof(qint64))
                  && file.flush();
        file.close();
    }
    if (!written) {
        emit swapFileError(SwapFileErrors::MappingError);
        return;
    }
    readThresholds();
}

void SwapFile::writeHeader(const DeviceControl& control)
{
    SwapFileHeader record = defaultSwapFileHeader(LogFormat::Analyzer);
    const quint16 mask = control.channelMask();
    record.channelCount = quint8(channelsFromMask(mask, 16).size());
    record.channelMask = quint8(mask & 0xFF);
    record.samplePeriod = control.sampleRate();
    writeHeader(record);
}

void SwapFile::writeHeader(quint8 kind, quint8 channelCount, quint32 mask, bool customRate,
                           quint16 samplePeriod, bool fahrenheit)
{
    SwapFileHeader record = defaultSwapFileHeader(LogFormat::Analyzer);
    record.deviceKind = kind;
    record.channelCount = channelCount;
    if (kind == LogFormat::PowerSupply600)
        record.channelMask32 = mask;
    else
        record.channelMask = quint8(mask & 0xFF);
    record.samplePeriod = samplePeriod;
    record.fahrenheit = fahrenheit ? 1 : 0;
    record.customRate = customRate ? 1 : 0;
    writeHeader(record);
}

bool SwapFile::readHeader()
{
    if (m_cancelRequested) {
        m_wasCancelled = true;
        return false;
    }
    RecordFile file;
    char bytes[LogFormat::headerRecordSize];
    if (!file.open(openPath()) || file.fileSize() < LogFormat::headerBlockSize)
        return fail(SwapFileErrors::MappingError);
    if (!file.readBytes(0, LogFormat::headerRecordSize, bytes))
        return readFailure(file);
    m_header = decodeHeader(bytes);
    const int problem = RecordLayout::headerProblem(m_header);
    if (problem != SwapFileErrors::None)
        return fail(problem);
    m_holdsCapture = true;
    rebuildChannelList();
    readThresholds();
    return true;
}

SwapFileHeader SwapFile::readHeaderOf(const QString& fileName)
{
    const SwapFileHeader unreadable = defaultSwapFileHeader(LogFormat::UnreadableKind);
    RecordFile file;
    char bytes[LogFormat::headerRecordSize];
    if (!file.open(fileName) || file.fileSize() < LogFormat::headerBlockSize
        || !file.readBytes(0, LogFormat::headerRecordSize, bytes))
        return unreadable;
    const SwapFileHeader header = decodeHeader(bytes);
    // A newer version of a sound header is handed on so that opening can name the reason.
    if (LogHeaderRule::judge(header) == LogHeaderRule::Verdict::NotALog)
        return unreadable;
    return header;
}

int SwapFile::readReportBlock(char* block)
{
    RecordFile file;
    if (!file.open(openPath()))
        return SwapFileErrors::CantOpen;
    if (file.fileSize() < LogFormat::headerAndReportSize)
        return SwapFileErrors::MappingError;
    if (!file.readBytes(file.fileSize() - LogFormat::reportSize, LogFormat::reportSize, block))
        return file.error();
    return SwapFileErrors::None;
}

ChannelStatistics SwapFile::readReport()
{
    // The figures of a log another program changed since it was shown are not its own.
    if (changedSinceShown())
        return freshStatistics();
    if (m_cutOff)
        return statisticsOfRecords();
    char block[LogFormat::reportSize];
    const int problem = readReportBlock(block);
    if (problem == SwapFileErrors::CantOpen) {
        ChannelStatistics zero;
        std::memset(&zero, 0, sizeof zero);
        fail(problem);
        return zero;
    }
    if (problem != SwapFileErrors::None) {
        fail(problem);
        return freshStatistics();
    }
    const ChannelStatistics report = decodeStatistics(block);
    // A logger before this one counted a report that reached it twice as twice its
    // samples: such a block's count and averages are not the log's, its records' are.
    const qint64 judged = judgedRecordCount();
    if (judged >= 0 && report.count > judged)
        return statisticsOfRecords();
    return report;
}

bool SwapFile::writeReport(const char* block)
{
    // Only to the file create() opened: see append().
    if (!m_file.isOpen()) {
        qInfo() << "SwapFile::writeReport FAILED to open file";
        return fail(SwapFileErrors::CantOpen);
    }
    // The block follows the last whole record: whatever a refused write left after it
    // goes first, so that a block written again never lands after part of itself.
    if (!cutBackToRecords())
        return fail(SwapFileErrors::WriteFailed);
    const qint64 end = m_file.size();
    forgetExtent();
    m_shown.reset();
    if (m_file.write(block, LogFormat::reportSize) != LogFormat::reportSize) {
        dropRefusedBytes(end);
        return fail(SwapFileErrors::WriteFailed);
    }
    return true;
}

bool SwapFile::cutBackToRecords()
{
    if (m_recordsEnd < 0)
        return true;
    if (!m_file.resize(m_recordsEnd))
        return false;
    m_recordsEnd = -1;
    return true;
}

void SwapFile::dropRefusedBytes(qint64 end)
{
    if (!m_file.resize(end))
        m_recordsEnd = end;
}

bool SwapFile::writeReport(const ChannelStatistics& statistics)
{
    char block[LogFormat::reportSize];
    encodeStatistics(statistics, block);
    return writeReport(block);
}

bool SwapFile::save(const QString& newName)
{
    return saveAs(newName).saved;
}

bool SwapFile::save(QString&& newName)
{
    return save(static_cast<const QString&>(newName));
}

bool SwapFile::isFileAt(const QString& name) const
{
    const QFileInfo target(name);
    return target.exists() && target.canonicalFilePath() == QFileInfo(fileName()).canonicalFilePath();
}

SwapFile::SaveResult SwapFile::saveAs(const QString& newName, QWidget* window)
{
    const SaveResult result = putLogAt(newName, false, window);
    if (!result.saved && !result.changedOnDisk && !result.cancelled)
        fail(SwapFileErrors::CantSave);
    return result;
}

SwapFile::SaveResult SwapFile::saveCopyAs(const QString& newName, QWidget* window)
{
    return putLogAt(newName, true, window);
}

SwapFile::SaveResult SwapFile::putLogAt(const QString& newName, bool keepSource, QWidget* window)
{
    // Only the log shown is saved as it: bytes another program put there since are not
    // passed off as the ones the tab showed, not even where nothing is to be written.
    if (changedSinceShown())
        return {false, QString(), 0, true};
    // A capture whose name another program removed (or gave to a file of its own) is in
    // the file it holds, and only there: it is copied from that file, whatever is at the
    // name now.
    const bool nameGone = fileNameGone();
    if (!nameGone && isFileAt(newName))
        return {true, QString()};
    const QString from = nameGone ? openPath() : fileName();
    // What is put in place must be the log shown, up to the moment it takes the target's
    // place (a copy takes a while): it is held to the stamp the log had when it was shown,
    // so that a change made after the check above is refused as well. A log never shown
    // is held to the file as it is now.
    const FileStamp source = m_shown ? m_shown->file : fileStampAt(from);
    const LogFileMove::SourceUnchanged unchanged = [&from, &source] { return fileStampAt(from).sameAs(source); };
    SaveProgress progress(window);
    const LogFileMove::Result put = keepSource || nameGone
                                        ? LogFileMove::copy(from, newName, unchanged, progress.copyProgress())
                                        : LogFileMove::move(from, newName, unchanged, progress.copyProgress());
    if (put.cancelled)
        return {false, QString(), 0, false, true};
    if (put.sourceChanged) {
        m_foundChanged = true;
        fail(SwapFileErrors::ChangedOnDisk);
        return {false, QString(), 0, true};
    }
    if (!put.done) {
        qDebug().noquote() << (keepSource ? "SwapFile::saveCopyAs" : "SwapFile::save") << put.reason;
        return {false, put.reason, put.error};
    }
    // The log is the user's file from here on, which the logger does not hold.
    closeFile();
    m_file.setFileName(newName);
    // The log there holds the bytes the file held when it was judged and shown, unless
    // another program changed them since: what was judged and shown of it goes with it,
    // stamped anew (a copy is another file with times of its own).
    const FileStamp placed = fileStampAt(newName);
    {
        QMutexLocker lock(&m_extentMutex);
        if (m_extent && m_extent->judgment.file.sameAs(source)) {
            m_extent->judgment.fileName = newName;
            m_extent->judgment.file = placed;
        } else {
            m_extent.reset();
        }
    }
    if (m_shown) {
        m_shown->fileName = newName;
        m_shown->file = placed;
    }
    return {true, QString()};
}

bool SwapFile::remove()
{
    qDebug().noquote() << "SwapFile::remove()" << fileName();
    m_holdsCapture = false;
    // A name another program removed, or gave to a file of its own, is not this file's:
    // the recording goes with the file held, and the name stays as it is.
    const bool nameGone = fileNameGone();
    closeFile();
    forgetExtent();
    m_shown.reset();
    if (nameGone)
        return true;
    if (!m_file.remove()) {
        qDebug().noquote() << "SwapFile::remove" << m_file.errorString();
        return fail(SwapFileErrors::CantRemove);
    }
    return true;
}

void SwapFile::cancel()
{
    m_cancelRequested = true;
    m_wasCancelled = false;
}
