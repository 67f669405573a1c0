// Keeps the module library non-empty while its units are being written.
