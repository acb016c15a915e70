// Records one run through the logger's writing code into a file, for tests of programs
// that cannot link the logger's store (the converter):
//   talvo_write_run <path> <kind> <channels, e.g. 0,2> <rate word> <reports> <rows> [first counter] [zero]
#include "WrittenRun.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: talvo_write_run <path> <kind> <channels> <rate word> <reports> <rows> "
                             "[first counter] [zero]\n");
        return 2;
    }
    WrittenRun::Plan plan;
    plan.kind = quint8(args.at(2).toUInt());
    for (const QString& channel : args.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
        plan.channels.append(channel.toInt());
    plan.word = quint16(args.at(4).toUInt());
    plan.reports = args.at(5).toInt();
    plan.rows = args.at(6).toInt();
    if (args.size() > 7)
        plan.firstCounter = args.at(7).toUInt();
    plan.zero = args.size() > 8 && args.at(8) == QLatin1String("zero");
    if (plan.channels.isEmpty() || plan.word == 0 || plan.rows <= 0)
        return 2;
    return WrittenRun::record(plan, args.at(1)) ? 0 : 1;
}
