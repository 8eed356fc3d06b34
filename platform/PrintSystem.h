#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// Qt's print system: the printer, the print and printer setup dialogs and
// the text channel that draws on the printer. It lives in a module beside
// the program that is loaded when the program first prints or sets up the
// printer, so that a start which never prints maps no printing library.
class PrintSystem {
public:
    // One printout: its lines in order, in the document's font and colour.
    struct Printout {
        QString title;
        QFont font;
        QColor colour;
        QStringList lines;
    };

    // The system's default printer, as a new QPrinter is.
    virtual std::shared_ptr<QPrinter> newPrinter() = 0;
    // The platform's dialogs on printer; false when the user cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    virtual bool printerSetupDialog(QWidget* parent, QPrinter& printer) = 0;
    // Prints through the text channel on printer as it is set up. Returns
    // the error that stopped the job ("Cannot print to %s"), or an empty
    // text when every line went out.
    virtual QString print(QPrinter& printer, const Printout& printout) = 0;

    // The print system, its module loaded on the first call. Throws
    // WrenletError when the module cannot be loaded.
    static PrintSystem& get();

protected:
    ~PrintSystem() = default;
};

// The function the module exports (as a C name), by which the program finds
// the print system.
using WrenletPrintSystemEntry = PrintSystem* (*)();
inline constexpr char kPrintSystemEntry[] = "wrenlet_print_system";
