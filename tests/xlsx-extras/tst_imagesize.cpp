/*
 * Builds small GIF, PNG, JPEG and TIFF images in memory, byte by byte, and feeds them to the size
 * reader that FindImageType picks from the file name. The tests check which inputs yield a width
 * and height and which are rejected. The helpers build on each other: Bytes makes raw bytes, U16
 * and U32 lay out integers in either byte order, and the format builders join these into headers.
 * readers_data lists each case as a table row, readers runs the chosen reader over an
 * istringstream, and table checks the extension lookup and the type-to-string tables.
 */
#include "ImageSize.h"

#include <QTest>

#include <sstream>
#include <string>

using namespace Xlsx;

namespace {

// Little byte-building helpers for the fixtures.
QByteArray Bytes(std::initializer_list<int> values)
{
    // Each int is narrowed to char, so only its low eight bits reach the output, and 0xFF becomes
    // the byte 0xFF.
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray U16(uint32_t v, bool little)
{
    // Little-endian puts the low byte first. For 300 (0x12C), U16(300, true) gives 2C 01 and
    // U16(300, false) gives 01 2C. Bits above 16 are dropped.
    return little ? Bytes({int(v & 0xFF), int(v >> 8 & 0xFF)}) : Bytes({int(v >> 8 & 0xFF), int(v & 0xFF)});
}

QByteArray U32(uint32_t v, bool little)
{
    // The value is split into two 16-bit halves, ordered the same way as the bytes inside each
    // half. U32(70000, false) gives 00 01 11 70.
    return little ? U16(v & 0xFFFF, true) + U16(v >> 16, true) : U16(v >> 16, false) + U16(v & 0xFFFF, false);
}

QByteArray Gif(uint32_t w, uint32_t h)
{
    // The 6-byte signature puts the little-endian width at offset 6 and the height at offset 8.
    return QByteArray("GIF89a") + U16(w, true) + U16(h, true) + Bytes({0xF7, 0, 0});
}

QByteArray Png(uint32_t w, uint32_t h)
{
    // Layout: an 8-byte signature, chunk length 13, the IHDR tag, then big-endian width at offset
    // 16 and height at offset 20, plus five more bytes, 29 in all. The "png truncated" row cuts
    // this to 23 bytes, which ends inside the height.
    return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D}) + "IHDR" + U32(w, false)
        + U32(h, false) + Bytes({8, 2, 0, 0, 0});
}

// Start of image, a JFIF application segment, then a frame header with the given marker.
QByteArray Jpeg(int frameMarker, uint32_t w, uint32_t h)
{
    // The length 16 counts its own two bytes plus the 5-byte identifier and the 9 bytes after it.
    // With the 2-byte start marker, this segment fills offsets 2 to 19, so its length bytes sit at
    // offsets 4 and 5.
    const QByteArray app0 = Bytes({0xFF, 0xE0}) + U16(16, false) + QByteArray("JFIF\0", 5)
        + Bytes({1, 1, 0, 0, 1, 0, 1, 0, 0});
    // Length 17 = 2 length bytes + 1 precision byte + height + width (each 2 bytes, height first)
    // + 1 component count + 9 component bytes. The marker lands at offset 20, the height at
    // offsets 25 and 26, and the width at 27 and 28.
    const QByteArray frame = Bytes({0xFF, frameMarker}) + U16(17, false) + Bytes({8}) + U16(h, false)
        + U16(w, false) + Bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return Bytes({0xFF, 0xD8}) + app0 + frame + Bytes({0xFF, 0xD9});
}

struct TiffEntry
{
    uint32_t tag;
    uint32_t type;
    uint32_t value;
};

// A directory at the given offset holding the entries and the offset of the next one.
QByteArray TiffDirectory(const QList<TiffEntry> &entries, uint32_t next, bool little)
{
    // Layout: a 16-bit entry count, 12 bytes per entry (tag, type, count 1, value), then the
    // 32-bit offset of the next directory. Tiff passes 0 for the last directory.
    QByteArray out = U16(uint32_t(entries.size()), little);
    for (const TiffEntry &e : entries) {
        out += U16(e.tag, little) + U16(e.type, little) + U32(1, little);
        // A SHORT value stands in the first two bytes of the value field.
        out += e.type == 3 ? U16(e.value, little) + U16(0, little) : U32(e.value, little);
    }
    return out + U32(next, little);
}

QByteArray TiffHeader(bool little, uint32_t firstDirectory = 8)
{
    // The byte-order mark and a magic number in that order come first, then the first directory's
    // offset. The default of 8 is the first byte after this 8-byte header.
    return (little ? QByteArray("II") + Bytes({0x2A, 0}) : QByteArray("MM") + Bytes({0, 0x2A}))
        + U32(firstDirectory, little);
}

constexpr uint32_t Short = 3, Long = 4, Rational = 5;

// Header, then directories laid out one after the other, each chained to the next.
QByteArray Tiff(bool little, const QList<QList<TiffEntry>> &directories, bool cyclic = false)
{
    QByteArray out = TiffHeader(little);
    for (int i = 0; i < directories.size(); ++i) {
        // A directory with n entries takes 2 + 12n + 4 bytes. For two one-entry directories, the
        // first sits at 8 and the second at 8 + 18 = 26.
        const uint32_t size = 2 + 12 * uint32_t(directories[i].size()) + 4;
        const bool last = i + 1 == directories.size();
        // With cyclic set, the last directory points back to the first one at offset 8, so the
        // chain never ends by itself.
        const uint32_t next = last ? (cyclic ? 8 : 0) : uint32_t(out.size()) + size;
        out += TiffDirectory(directories[i], next, little);
    }
    return out;
}

} // namespace

class TestImageSize : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void table();
};

// Columns: a file name whose extension picks the reader, the input bytes, whether a size should be
// found, and the expected width and height. Width and height are only checked when found is true.
void TestImageSize::readers_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("gif") << "a.gif" << Gif(300, 200) << true << 300 << 200;
    QTest::newRow("gif of 6 bytes") << "a.gif" << QByteArray("GIF89a") << false << 0 << 0;
    QTest::newRow("gif signature wrong") << "a.gif" << ("PNG" + Gif(3, 2).mid(3)) << false << 0 << 0;

    QTest::newRow("png") << "a.png" << Png(640, 480) << true << 640 << 480;
    QTest::newRow("png 65535 wide") << "a.PNG" << Png(65535, 1) << true << 65535 << 1;
    // 70000 fits PNG's 32-bit field but not the 16-bit outputs, and the row expects no size.
    QTest::newRow("png 70000 x 10") << "a.png" << Png(70000, 10) << false << 0 << 0;
    QTest::newRow("png truncated") << "a.png" << Png(640, 480).left(23) << false << 0 << 0;
    // Renaming the chunk leaves every size byte in place, so only the chunk tag can cause the
    // failure.
    QTest::newRow("png other chunk first") << "a.png" << Png(640, 480).replace("IHDR", "PLTE") << false << 0 << 0;

    QTest::newRow("jpeg baseline") << "a.jpg" << Jpeg(0xC0, 1024, 768) << true << 1024 << 768;
    QTest::newRow("jpeg progressive") << "a.jpeg" << Jpeg(0xC2, 33, 44) << true << 33 << 44;
    QByteArray filled = Jpeg(0xC1, 5, 6);
    filled.insert(2, Bytes({0xFF, 0xFF, 0xFF, 0xD0}));   // fill bytes and a restart marker
    QTest::newRow("jpeg fill bytes") << "a.jpg" << filled << true << 5 << 6;
    QTest::newRow("jpeg huffman table is no frame")
        << "a.jpg" << Jpeg(0xC4, 5, 6) << false << 0 << 0;
    QTest::newRow("jpeg scan before frame")
        << "a.jpg" << (Bytes({0xFF, 0xD8, 0xFF, 0xDA}) + U16(8, false) + Jpeg(0xC0, 5, 6).mid(2)) << false << 0 << 0;
    QByteArray zeroLength = Jpeg(0xC0, 5, 6);
    // These are the application segment's length bytes at offsets 4 and 5. The row expects a zero
    // length to end the search without a size.
    zeroLength[4] = 0;
    zeroLength[5] = 0;
    QTest::newRow("jpeg segment length 0") << "a.jpg" << zeroLength << false << 0 << 0;
    // Cutting at 26 keeps only the first byte of the height.
    QTest::newRow("jpeg truncated in frame") << "a.jpg" << Jpeg(0xC0, 5, 6).left(26) << false << 0 << 0;
    // Cutting at 10 ends inside the application segment, before any frame.
    QTest::newRow("jpeg segment runs past end") << "a.jpg" << Jpeg(0xC0, 5, 6).left(10) << false << 0 << 0;
    QTest::newRow("jpeg no start marker") << "a.jpg" << Jpeg(0xC0, 5, 6).mid(2) << false << 0 << 0;

    const TiffEntry w16{256, Short, 1200}, h16{257, Short, 900};
    const TiffEntry w32{256, Long, 4000}, h32{257, Long, 3000};
    const TiffEntry other{259, Short, 1};
    QTest::newRow("tiff II short") << "a.tif" << Tiff(true, {{other, w16, h16}}) << true << 1200 << 900;
    QTest::newRow("tiff MM short") << "a.tif" << Tiff(false, {{w16, other, h16}}) << true << 1200 << 900;
    QTest::newRow("tiff II long") << "a.tiff" << Tiff(true, {{w32, h32}}) << true << 4000 << 3000;
    QTest::newRow("tiff MM long") << "a.TIFF" << Tiff(false, {{h32, w32}}) << true << 4000 << 3000;
    QTest::newRow("tiff second directory") << "a.tif" << Tiff(false, {{other}, {w16, h16}}) << true << 1200 << 900;
    // Width and height only count when both come from the same directory.
    QTest::newRow("tiff sizes split over two directories") << "a.tif" << Tiff(true, {{w16}, {h16}}) << false << 0 << 0;
    QTest::newRow("tiff width twice, no height") << "a.tif" << Tiff(true, {{w16, w16}}) << false << 0 << 0;
    QTest::newRow("tiff rational width ignored")
        << "a.tif" << Tiff(true, {{TiffEntry{256, Rational, 8}, h16}}) << false << 0 << 0;
    QTest::newRow("tiff width 70000") << "a.tif" << Tiff(true, {{TiffEntry{256, Long, 70000}, h16}}) << false << 0 << 0;
    // Neither directory holds a size, and the last one points back to offset 8. The reader has to
    // stop walking and report no size.
    QTest::newRow("tiff cyclic chain") << "a.tif" << Tiff(true, {{other}, {other}}, true) << false << 0 << 0;
    QTest::newRow("tiff truncated directory") << "a.tif" << Tiff(true, {{w16, h16}}).left(20) << false << 0 << 0;
    QTest::newRow("tiff directory past end") << "a.tif" << TiffHeader(true, 4000) << false << 0 << 0;
    QTest::newRow("tiff wrong magic") << "a.tif" << Tiff(true, {{w16, h16}}).replace(0, 2, "MI") << false << 0 << 0;
}

void TestImageSize::readers()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);

    // The lookup ignores case, as the "a.PNG" and "a.TIFF" rows show. Every extension used in the
    // rows must have a reader.
    const ImageTypeEntry &entry = FindImageType(fileName.toStdString());
    QVERIFY(entry.reader != nullptr);
    std::istringstream in(bytes.toStdString());
    uint16_t width = 0, height = 0;
    // Width and height are compared only on success; the 0 values in failing rows are placeholders
    // and are never checked.
    QCOMPARE(entry.reader(in, width, height), found);
    if (found) {
        QTEST(int(width), "width");
        QTEST(int(height), "height");
    }
}

// Checks that extension matching ignores case and that tif and tiff map to different types. An
// unknown extension, a name with nothing before the dot, or a name with no dot gives ImageNone or
// no reader. The table's entry at index 6 has an empty extension, and ImageContentType returns
// null for 7.
void TestImageSize::table()
{
    QCOMPARE(FindImageType("photo.JPG").type, int32_t(ImageJpg));
    QCOMPARE(FindImageType("scan.tiff").type, int32_t(ImageTiff));
    QCOMPARE(FindImageType("scan.tif").type, int32_t(ImageTif));
    QCOMPARE(FindImageType("drawing.bmp").type, int32_t(ImageNone));
    QCOMPARE(FindImageType(".png").type, int32_t(ImageNone));
    QVERIFY(FindImageType("noextension").reader == nullptr);
    QCOMPARE(QString(ImageTypeTable[6].extension), QString());
    QCOMPARE(QString(ImageContentType(ImageJpeg)), QString("image/jpeg"));
    QCOMPARE(QString(ImageExtension(ImageTiff)), QString("tiff"));
    QVERIFY(ImageContentType(7) == nullptr);
}

QTEST_APPLESS_MAIN(TestImageSize)
#include "tst_imagesize.moc"
