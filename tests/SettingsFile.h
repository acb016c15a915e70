#pragma once

#include "Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Writes `text` as the whole settings file of the program under test, the way a hand
// edit, another version or a hostile file may have left it: the programs then read it
// as they would at a start.
inline bool writeSettingsFile(const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(Settings::filePath()).absolutePath()))
        return false;
    QFile file(Settings::filePath());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
