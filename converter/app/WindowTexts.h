#pragma once

#include "LogExtent.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

struct LogSummary;

// What damage of a log costs its samples, as the window tells it.
struct LogDamage
{
    std::vector<LogExtent::Hole> holes; // lost or unreadable stretches among the samples
    bool cutOff = false;     // the log ends early
    bool readFailed = false; // the log could not be read to its end
    qint64 samples = 0;      // the samples it holds, said with an early end

    bool any() const { return cutOff || readFailed || !holes.empty(); }
};
LogDamage damageOf(const LogSummary& summary);

// The window's texts that are built from data. What the window keeps on screen is kept
// as data and its texts are built from it in the language of the moment: a language
// switch builds them again, so nothing stays in the language it was first written in.

// What the status line says.
struct StatusMessage
{
    enum Kind {
        None,
        Output,    // green: the written file, which a click opens the folder of
        Failed,    // red: a conversion failed, with its ReaderError code
        Canceled,  // blue
        WrongName, // red: Start was pressed for a name that is no file
        Refused,   // red: the chosen file cannot be read as a log, with its code
        Damaged,   // orange: the chosen log ends early or has stretches lost or unreadable
        BatchFailed, // red: a batch in which logs were not converted, with its counts
    };
    Kind kind = None;
    QString name;      // Output: the written file
    int code = 0;      // Failed, Refused
    int converted = 0; // BatchFailed: the logs converted
    int logs = 0;      // BatchFailed: the logs of the batch
    // Damaged, and Output of a damaged log: said below the output's name, so that the
    // result of a conversion never hides what the log lacks.
    LogDamage damage;

    static StatusMessage output(const QString& fileName, const LogDamage& damage = {})
    {
        StatusMessage m = of(Output);
        m.name = fileName;
        m.damage = damage;
        return m;
    }
    static StatusMessage failed(int code) { return withCode(Failed, code); }
    static StatusMessage canceled() { return of(Canceled); }
    static StatusMessage wrongName() { return of(WrongName); }
    static StatusMessage refused(int code) { return withCode(Refused, code); }
    static StatusMessage damaged(const LogDamage& damage)
    {
        StatusMessage m = of(Damaged);
        m.damage = damage;
        return m;
    }
    static StatusMessage batchFailed(int converted, int logs)
    {
        StatusMessage m = of(BatchFailed);
        m.converted = converted;
        m.logs = logs;
        return m;
    }

private:
    static StatusMessage of(Kind kind)
    {
        StatusMessage m;
        m.kind = kind;
        return m;
    }
    static StatusMessage withCode(Kind kind, int code)
    {
        StatusMessage m = of(kind);
        m.code = code;
        return m;
    }
};

// The status line's text: an HTML fragment with the message's font colour, or empty.
QString statusLineText(const StatusMessage& message);

// The summary of a log as the window lists it, with its start time written as the
// language `languageCode` writes dates; empty for a summary that is not valid.
QString summaryText(const LogSummary& summary, const QString& languageCode);

// A part of the box at the end of a batch lists at most this many lines, so that a batch
// of hundreds of logs still gives a box that fits on the screen.
inline constexpr int batchListLines = 12;

// The box at the end of a batch: the logs that were not converted (each line a log and
// its reason), the logs that were cut off (each a log and its samples) and those with
// stretches lost or unreadable (each a log and its stretches); empty when all lists are.
// A list too long for its part ends in a line that says how many more logs there are.
QString batchReportText(const QStringList& failed, const QStringList& cutOff, const QStringList& damaged = {});

// The entry of the batch box that names a log's lost or unreadable stretches, with their
// times; empty for a log without.
QString damagedLogEntry(const QString& name, const LogDamage& damage);
