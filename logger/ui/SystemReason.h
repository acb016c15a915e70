#pragma once

// The system's reason for a failed save or read, in the user's language for the reasons
// a save or a read commonly meets (a full disk, a refused file, a bad sector, a stick
// pulled out), in the system's own words for the others.

#include <QString>

QString systemReason(int error, const QString& said);
