// Reading a range of a file through a system that answers in parts: a read interrupted
// by a signal, a read that delivers fewer bytes than asked (a network or FUSE file
// system, a pipe-backed file), a file that ends early and a refused read.

#include "PositionalRead.h"

#include <QTemporaryFile>
#include <QTest>

#include <cerrno>

#include <unistd.h>

namespace {

// Stands in for the system's positional read: the answers listed in `script` come first,
// one per call ("EINTR": interrupted before any byte; a number n: at most n bytes; "EIO":
// refused), then every call reads as the system does.
struct ScriptedRead
{
    static inline QStringList script;
    static inline int calls = 0;

    static ssize_t read(int fd, void* buffer, size_t size, off_t offset)
    {
        ++calls;
        if (script.isEmpty())
            return ::pread(fd, buffer, size, offset);
        const QString next = script.takeFirst();
        if (next == QLatin1String("EINTR") || next == QLatin1String("EIO")) {
            errno = next == QLatin1String("EINTR") ? EINTR : EIO;
            return -1;
        }
        return ::pread(fd, buffer, std::min(size, size_t(next.toUInt())), offset);
    }
};

} // namespace

class TestPositionalRead : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the parts the system answers in, the range is read whole and byte for
    // byte, or the read says why it is not: the file ended, or the system's reason.
    void readsTheWholeRange_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("calls");
        QTest::newRow("at once") << QStringList{} << qint64(3000) << PositionalRead::whole << 1;
        QTest::newRow("interrupted") << QStringList{"EINTR"} << qint64(3000) << PositionalRead::whole << 2;
        QTest::newRow("interrupted twice, then short")
            << QStringList{"EINTR", "EINTR", "1000"} << qint64(3000) << PositionalRead::whole << 4;
        QTest::newRow("short reads") << QStringList{"1", "999", "7"} << qint64(3000) << PositionalRead::whole << 4;
        QTest::newRow("interrupted after a short read")
            << QStringList{"100", "EINTR"} << qint64(3000) << PositionalRead::whole << 3;
        // The file holds 4096 bytes from offset 100 on: 4097 reach past its end.
        QTest::newRow("past the end") << QStringList{"500"} << qint64(4097) << PositionalRead::ended << 3;
        QTest::newRow("refused after a short read") << QStringList{"10", "EIO"} << qint64(3000) << EIO << 2;
    }
    void readsTheWholeRange()
    {
        QFETCH(QStringList, script);
        QFETCH(qint64, length);
        QFETCH(int, result);
        QFETCH(int, calls);
        QByteArray bytes(4196, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 256);
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        QVERIFY(file.flush());

        ScriptedRead::script = script;
        ScriptedRead::calls = 0;
        QByteArray out(int(length), '\0');
        QCOMPARE(PositionalRead::readAt(file.handle(), 100, length, out.data(), &ScriptedRead::read), result);
        QCOMPARE(ScriptedRead::calls, calls);
        if (result == PositionalRead::whole)
            QCOMPARE(out, bytes.mid(100, int(length)));
    }
};

QTEST_GUILESS_MAIN(TestPositionalRead)
#include "tst_positionalread.moc"
