/*
 * Holds the logger's state flags, each starting false until set.
 */
#include "LoggerState.h"

bool measuringActive = false;
bool firmwareUpdateActive = false;
bool instrumentAttached = false;
bool powerSupplyConnected = false;
bool power600Model = false;
