/*
 * Turns a failure code from the log reader or the main window into a message in the current
 * language. Each case only picks the untranslated source text, and one translate call at the end
 * renders it.
 */
#include "ReaderErrors.h"

#include <QCoreApplication>

QString readerErrorText(int code)
{
    // QT_TRANSLATE_NOOP only marks each text for the translation tools and yields it unchanged, so
    // this holds the untranslated source text.
    const char* text = nullptr;
    switch (code) {
    // No error yields an empty text at once, without asking the translator.
    case NoError: return QString();
    case WrongVersion: text = QT_TRANSLATE_NOOP("MainWindow", "Wrong file version"); break;
    case CantOpenFile: text = QT_TRANSLATE_NOOP("MainWindow", "Can't open file"); break;
    case CantCreateOutput: text = QT_TRANSLATE_NOOP("MainWindow", "Can't create output file"); break;
    case CantSaveFile: text = QT_TRANSLATE_NOOP("MainWindow", "Can't save file"); break;
    case CantRemoveFile: text = QT_TRANSLATE_NOOP("MainWindow", "Can't remove file"); break;
    case WriteFailed: text = QT_TRANSLATE_NOOP("MainWindow", "Failed to write to file"); break;
    case ReadFailed: text = QT_TRANSLATE_NOOP("MainWindow", "Failed to read file"); break;
    case WrongReadLength: text = QT_TRANSLATE_NOOP("MainWindow", "Wrong read length"); break;
    case MappingFailed: text = QT_TRANSLATE_NOOP("MainWindow", "File mapping error"); break;
    case WrongChannels: text = QT_TRANSLATE_NOOP("MainWindow", "Wrong channels number"); break;
    case WrongSamplePeriod: text = QT_TRANSLATE_NOOP("MainWindow", "Wrong sample period"); break;
    case TooManyRows: text = QT_TRANSLATE_NOOP("MainWindow", "Too many rows for one sheet"); break;
    case NotALog: text = QT_TRANSLATE_NOOP("MainWindow", "The file is corrupted or in the wrong format"); break;
    case StartBeforeLog: text = QT_TRANSLATE_NOOP("MainWindow", "The range starts before the log"); break;
    case StartAfterLastSample:
        text = QT_TRANSLATE_NOOP("MainWindow", "The range starts after the log's last sample");
        break;
    case SupplyLog:
        text = QT_TRANSLATE_NOOP("MainWindow", "A power supply log: only analyzer logs are converted");
        break;
    // Any code without a case of its own, such as ScanDisagrees or an unknown number, gets this
    // generic message.
    default: text = QT_TRANSLATE_NOOP("MainWindow", "Internal file error"); break;
    }
    // Translating here at call time means the text follows the language installed when it is asked
    // for. The context must match the one given to QT_TRANSLATE_NOOP.
    return QCoreApplication::translate("MainWindow", text);
}
