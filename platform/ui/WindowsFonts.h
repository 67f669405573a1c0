#pragma once
// The Windows font that the credential dialog's Designer file names (Tahoma), where it is not
// installed: the sans-serif nearest to it in width, registered once for the process as a Qt font
// substitute. A Designer file names one family only.

void InstallWindowsFontStandIns();
