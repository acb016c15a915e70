// The one source of each target that builds a precompiled header of Qt's and QCustomPlot's
// headers for the others (talvo_share_qt_headers in TalvoHelpers.cmake).
