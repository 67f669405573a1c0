#pragma once
// One column of a data grid (the VCL's TColumn): the field it shows, its heading and its width.

#include <QString>

struct TColumn {
    QString FieldName;
    QString Title;  // empty: the field's DisplayLabel
    int Width = -1;  // pixels; -1: a width fitted to the field's size and heading
};
