#pragma once
// GMime needs one process-wide initialisation before its parser and writer are used.

class GMimeLibrary {
public:
    // Initialises GMime once; later calls do nothing. It is never shut down: other parts of
    // the process may still hold GMime objects while it exits.
    static void Initialize();
};
