#pragma once
// The printer object (the VCL's TPrinter), as far as the module asks it: the current page
// orientation. It starts from the default printer's (Qt's printer support); portrait when the
// machine has no printer (or before the Qt application object exists). Printer() is the
// process's one instance.
//
//   Printer()->Orientation()        poPortrait or poLandscape
//   Printer()->SetOrientation(o)    what the user (or a test) chose; holds for the process

#include <optional>

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation) { FOrientation = orientation; }

    // Where the orientation starts: the default printer's, portrait without a printer.
    static TPrinterOrientation DefaultOrientation();

private:
    mutable std::optional<TPrinterOrientation> FOrientation;  // read from the printer on first use
};

TPrinter* Printer();
