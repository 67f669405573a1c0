#pragma once
// The Windows fonts that the forms name, where they are not installed: the sans-serif nearest to
// each in width. Registered once for the process as Qt font substitutes, so that a form's Designer
// file can name the font it was designed with.

void InstallWindowsFontStandIns();
