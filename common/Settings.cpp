/*
 * Places the program's INI file under the user's generic config folder and reads values from it
 * through checks that fall back on a default when a stored value is missing, malformed or out of
 * range. Each Settings object opens that one file on construction and flushes it when destroyed.
 */
#include "Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace {
QString resolveInConfigLocation(const QString& relative)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).absoluteFilePath(relative);
}

QString programFolderRelative()
{
    // For an application named X this gives Korvanite/X/, ending in a slash so that a file name
    // can follow it directly.
    return QStringLiteral("Korvanite/") + QCoreApplication::applicationName() + QLatin1Char('/');
}
} // namespace

Settings::Settings()
    : QSettings(filePath(), QSettings::IniFormat)
{
}

// A value that could not be stored is reported, so that a lost setting is never silent;
// nothing else depends on the write.
Settings::~Settings()
{
    // sync writes any pending values now, so status() reports on this write before the object
    // goes.
    sync();
    if (status() == QSettings::AccessError)
        qWarning().noquote() << QStringLiteral("Settings could not be written to %1").arg(fileName());
}

QString Settings::folder()
{
    return resolveInConfigLocation(programFolderRelative());
}

QString Settings::filePath()
{
    return resolveInConfigLocation(programFolderRelative() + QCoreApplication::applicationName()
                                   + QStringLiteral(".ini"));
}

qint64 boundedValue(const QSettings& settings, const QString& key, qint64 fallback, qint64 minimum,
                    qint64 maximum)
{
    bool ok = false;
    // toLongLong sets ok to false for a missing key or for text that is no whole number, and
    // either then reads as the fallback.
    const qint64 value = settings.value(key).toLongLong(&ok);
    return ok && value >= minimum && value <= maximum ? value : fallback;
}

QColor colorValue(const QSettings& settings, const QString& key, const QColor& fallback)
{
    const QColor colour(settings.value(key).toString());
    return colour.isValid() ? colour : fallback;
}

bool boolValue(const QSettings& settings, const QString& key, bool fallback)
{
    const QVariant value = settings.value(key);
    // A bool set during this run stays a Bool, while one read back from the INI file comes as the
    // text "true" or "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (value.typeId() == QMetaType::QString && (text == QLatin1String("true") || text == QLatin1String("false")))
        return text == QLatin1String("true");
    return fallback;
}

QRect placeValue(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QRect)
        return QRect();
    const QRect place = value.toRect();
    // Measured in 64 bits: QRect's own width() and height() overflow on such a place.
    constexpr qint64 limit = (1 << 24) - 1; // QWIDGETSIZE_MAX, the largest a widget gets
    // Widths are taken from the edges: a place from left 0 to right 2147483647 is 2^31 pixels
    // wide, which no int holds.
    const qint64 width = qint64(place.right()) - place.left() + 1;
    const qint64 height = qint64(place.bottom()) - place.top() + 1;
    auto within = [](qint64 v) { return v >= -limit && v <= limit; };
    if (width < 1 || height < 1 || width > limit || height > limit || !within(place.left()) || !within(place.top()))
        return QRect();
    return place;
}
