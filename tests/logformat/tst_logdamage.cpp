#include "GeneratedRun.h"
#include "LogExtent.h"
#include "LogFormat.h"

#include <QTest>

#include <cstring>
#include <random>

using namespace GeneratedRun;

// Where a damaged log's samples end, as a property over runs drawn the way the logger
// records them: analyzer and supply runs of one to a few channels at many rates (a
// supply's custom rates too), from sample numbers 0, 1000, 2^23, just before the counter
// goes round and far past 2^31, of one sample or a few reports, their values everyday,
// all zero, or zero in the first channel at the end (a load switched off), the analyzer's
// block counting the last report up to four times (a logger before this one counted
// every arrival of a repeated report). Each log is damaged as a crash, a full disk or a
// cut copy leaves it: cut at every byte of its last two records and its end block, those
// bytes zeroed to the end, the file extended with zeros from there to the page boundary
// and a page beyond, and a stale page of zeros holding a small number from there on.
// Every record before the first damaged byte stays a sample (zeros after a record whose
// values are zero are where the run stopped, not a sector lost among its records);
// nothing after it becomes one, but for the record the damage falls in when its key is
// whole (its values then read like others), and a first record at time 0 of value 0 that
// only zeros follow (or what an empty run's end block leaves) may go with them (the bytes
// are the same). Longer runs of every record size are cut off after each of their
// records, as a crash leaves the last page a run wrote in part.
class TestLogDamage : public QObject
{
    Q_OBJECT

    struct Damaged
    {
        QByteArray bytes;
        const char* damage;
        qint64 at; // where the damage starts
    };

    static qint64 firstDifference(const QByteArray& a, const QByteArray& b)
    {
        const qint64 common = std::min(a.size(), b.size());
        for (qint64 i = 0; i < common; ++i) {
            if (a.at(i) != b.at(i))
                return i;
        }
        return common;
    }

    // What may be found in `bytes`, a copy of `sound` damaged from some byte on.
    static bool holdsItsRecords(const Log& log, const QByteArray& sound, const QByteArray& bytes, qint64 found,
                                bool cutOff, QByteArray* why)
    {
        const qint64 n = log.kind.records;
        if (bytes == sound) {
            *why = "sound log: " + QByteArray::number(found) + (cutOff ? " cut off" : "");
            return found == n && !cutOff;
        }
        const qint64 damaged = firstDifference(bytes, sound);
        // No record of the run follows the damage: zeros in it are no sector lost among the
        // records but where the run stopped, and a record whose zero values run into them is
        // whole.
        const qint64 whole = std::clamp<qint64>((damaged - header) / log.recordSize, 0, n);
        *why = "damaged from byte " + QByteArray::number(damaged) + ": " + QByteArray::number(whole)
            + " genuine records before it, " + QByteArray::number(found) + " found";
        if (found == whole)
            return true;
        // The record the damage falls in, its key whole.
        if (found == whole + 1 && whole < n && log.offsetOf(whole + 1) <= bytes.size()
            && damaged >= log.offsetOf(whole) + qint64(sizeof(double)))
            return true;
        // A first record of zeros that only zeros (or what an empty run's end block leaves)
        // follow reads as zero fill, and damage that leaves zeros there as a sample at time
        // 0 of value 0: either answer is right.
        const bool firstRecordZero = bytes.size() >= log.offsetOf(1)
            && bytes.mid(header, int(log.recordSize)).count('\0') == log.recordSize;
        return firstRecordZero && ((whole == 1 && found == 0 && emptyRunLeft(bytes)) || (whole == 0 && found == 1));
    }

    static QByteArray describe(const Kind& kind)
    {
        return QByteArray("kind ") + QByteArray::number(kind.deviceKind) + ", " + QByteArray::number(kind.channels)
            + " channels, word " + QByteArray::number(kind.word) + ", rate " + QByteArray::number(kind.customRate) + ", "
            + QByteArray::number(kind.records) + " records from " + QByteArray::number(kind.firstNumber) + " (wraps "
            + QByteArray::number(kind.startWraps) + ")";
    }

    static QVector<Damaged> damagedCopies(const Log& log, const QByteArray& sound)
    {
        QVector<Damaged> copies;
        const qint64 from = log.offsetOf(std::max(0, log.kind.records - 2));
        constexpr qint64 page = 4096;
        for (qint64 at = from; at < sound.size(); ++at) {
            copies.append({sound.left(at), "cut", at});
            copies.append({sound.left(at) + QByteArray(sound.size() - at, '\0'), "zeroed to the end", at});
            const qint64 pageEnd = (at / page + 1) * page;
            copies.append({sound.left(at) + QByteArray(pageEnd - at, '\0'), "zeros to the page's end", at});
            copies.append({sound.left(at) + QByteArray(pageEnd + page - at, '\0'), "zeros a page beyond", at});
            if (at % 8 != 0)
                continue;
            for (qint64 number : {1, 2, 255}) {
                for (qint64 word = at; word + 8 <= at + 128; word += 8) {
                    QByteArray stale = sound.left(at) + QByteArray(std::max<qint64>(sound.size(), word + 8) - at, '\0');
                    qToLittleEndian(number, stale.data() + word);
                    copies.append({stale, "stale page holding a number", at});
                }
            }
        }
        return copies;
    }

private slots:
    // The draws are shared out among rows, each within the time a test function has under
    // the sanitizers on two busy cores. Every row draws from the first on, so the logs are
    // the same however they are shared out.
    void everyRecordBeforeTheDamageStays_data()
    {
        QTest::addColumn<int>("firstDraw");
        QTest::addColumn<int>("endDraw");
        constexpr int draws = 500;
        constexpr int perRow = 100;
        for (int first = 0; first < draws; first += perRow)
            QTest::addRow("draws %d to %d", first, first + perRow - 1) << first << first + perRow;
    }
    void everyRecordBeforeTheDamageStays()
    {
        QFETCH(int, firstDraw);
        QFETCH(int, endDraw);
        std::mt19937 random(53);
        const auto pick = [&random](auto... choices) {
            const std::array<std::common_type_t<decltype(choices)...>, sizeof...(choices)> all{choices...};
            return all[random() % all.size()];
        };
        const Value values[] = {everyday, zero, ramp, [](qint64 sample, int channel) {
                                    return channel == 0 && sample % 5 >= 2 ? 0.0 : everyday(sample, channel);
                                }};
        qint64 cases = 0;
        int failures = 0;
        int losses = 0;
        QByteArray firstFailure;
        for (int drawn = 0; drawn < endDraw; ++drawn) {
            const quint8 deviceKind = pick(quint8(LogFormat::Analyzer), quint8(LogFormat::Analyzer),
                                           quint8(LogFormat::PowerSupply), quint8(LogFormat::PowerSupply600));
            const bool analyzer = deviceKind == LogFormat::Analyzer;
            Kind kind{"drawn", deviceKind, 1, 10, 1, values[random() % 4]};
            kind.channels = analyzer ? int(1 + random() % 3) : int(1 + random() % 5);
            kind.records = pick(1, 1, 2, 3, 4, 5, 9);
            kind.rows = pick(1, 2, 3, 4, 10);
            kind.firstNumber = pick(quint64(0), quint64(1), quint64(1000), quint64(1) << 23, counterRange - 3);
            kind.startWraps = pick(0, 0, 0, 128);
            if (analyzer) {
                kind.word = pick(quint16(1), quint16(2), quint16(7), quint16(10), quint16(100));
            } else if (random() % 2 == 0) {
                kind.word = pick(quint16(1), quint16(2), quint16(10), quint16(100), quint16(1000), quint16(10000));
            } else {
                do
                    kind.customRate = int(1 + random() % 10000);
                while (10000 % kind.customRate == 0);
                kind.word = quint16(10000 / kind.customRate);
            }
            if (kind.records > 3 && random() % 3 == 0) {
                kind.gapAt = kind.rows;
                kind.gapLength = int(1 + random() % 50);
            }
            if (drawn < firstDraw)
                continue;
            const Log log(kind);
            const SwapFileHeader logHeader = decodeHeader(log.head.constData());
            const int countings = analyzer ? 4 : 1;
            for (int times = 1; times <= countings; ++times) {
                const QByteArray sound =
                    log.head + log.records + (analyzer ? blockBytes(log.lastReportCounted(times)) : log.block());
                QVector<Damaged> copies = damagedCopies(log, sound);
                copies.prepend({sound, "none", sound.size()});
                for (const Damaged& copy : std::as_const(copies)) {
                    ++cases;
                    const LogExtent::Records found = extentOf(copy.bytes, logHeader);
                    QByteArray why;
                    if (holdsItsRecords(log, sound, copy.bytes, found.count, found.cutOff, &why))
                        continue;
                    const qint64 genuine = copy.bytes == sound ? kind.records
                        : std::clamp<qint64>((firstDifference(copy.bytes, sound) - header) / log.recordSize, 0, kind.records);
                    losses += found.count < genuine ? 1 : 0;
                    if (failures++ == 0) {
                        firstFailure = describe(kind) + ", counted " + QByteArray::number(times) + ", damage "
                            + copy.damage + " at " + QByteArray::number(copy.at) + ": " + why
                            + "; bytes after the header " + copy.bytes.mid(header).toHex();
                    }
                }
            }
        }
        qInfo("%lld damaged logs", cases);
        QVERIFY2(failures == 0, qPrintable(QByteArray::number(failures) + " damaged logs lose or invent samples ("
                                           + QByteArray::number(losses) + " lose records); first: " + firstFailure));
    }

    // A run cut off where it stopped, after any one of its records: zero fill to 1 KiB past
    // them, to the end of their last page or a page beyond, or the next record begun (its
    // first half written, then zeros a page beyond). Runs of every
    // record size the instruments write, their values all zero or everyday, long enough
    // that their records end at every place in a sector that a record of their size can
    // end at: a record whose zero values run into the zeros of the sector after its key
    // stays a sample, for no record of the run follows those zeros.
    void aRunCutOffAfterAnyRecordKeepsThemAll()
    {
        constexpr qint64 page = 4096;
        qint64 cases = 0;
        int failures = 0;
        QByteArray firstFailure;
        for (int channels = 1; channels <= 32; ++channels) {
            const quint8 deviceKind = channels <= 3 ? LogFormat::Analyzer
                : channels <= 8                     ? LogFormat::PowerSupply
                                                    : LogFormat::PowerSupply600;
            for (bool zeros : {true, false}) {
                Kind kind{"cut off", deviceKind, channels, 10, 0, zeros ? Value(zero) : Value(everyday)};
                // The first record at time 0, or later.
                kind.firstNumber = channels % 2 == 0 ? 0 : 1000;
                // A sector of records, then 64 more: a record's end comes back to the same
                // place in a sector after at most 64 records of a size that is a multiple of 8.
                const qint64 recordSize = (channels + 1) * qint64(sizeof(double));
                kind.records = int(512 / recordSize + 64);
                const Log log(kind);
                const QByteArray sound = log.sound();
                const SwapFileHeader logHeader = decodeHeader(log.head.constData());
                for (int kept = 1; kept <= kind.records; ++kept) {
                    const qint64 end = log.offsetOf(kept);
                    const QByteArray records = sound.left(int(end));
                    const qint64 pageEnd = (end / page + 1) * page;
                    const QByteArray begun = sound.mid(int(end), int(recordSize / 2));
                    const QPair<const char*, QByteArray> copies[] = {
                        {"1 KiB of zeros", records + QByteArray(1024, '\0')},
                        {"zeros to the page's end", records + QByteArray(int(pageEnd - end), '\0')},
                        {"zeros a page beyond", records + QByteArray(int(pageEnd + page - end), '\0')},
                        {"the next record begun",
                         records + begun + QByteArray(int(pageEnd + page - end) - begun.size(), '\0')}};
                    for (const auto& [damage, bytes] : copies) {
                        ++cases;
                        const LogExtent::Records found = extentOf(bytes, logHeader);
                        QByteArray why;
                        if (found.holes.empty()
                            && holdsItsRecords(log, sound, bytes, found.samples(), found.cutOff, &why))
                            continue;
                        if (failures++ == 0)
                            firstFailure = describe(kind) + (zeros ? " of zeros" : "") + ", cut off after "
                                + QByteArray::number(kept) + " records, " + damage + ": " + why + ", "
                                + QByteArray::number(qint64(found.holes.size())) + " holes";
                    }
                }
            }
        }
        qInfo("%lld logs cut off", cases);
        QVERIFY2(failures == 0, qPrintable(QByteArray::number(failures)
                                           + " logs cut off after a record lose or invent samples; first: "
                                           + firstFailure));
    }
};

QTEST_GUILESS_MAIN(TestLogDamage)
#include "tst_logdamage.moc"
