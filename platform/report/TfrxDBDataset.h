#pragma once
// A dataset link of a report (FastReport's TfrxDBDataset): the dataset that the layout names
// `UserName` in its bands and texts.

#include <QString>

class TDataSet;

class TfrxDBDataset {
public:
    TfrxDBDataset() = default;
    TfrxDBDataset(const QString& userName, TDataSet* dataSet) : UserName(userName), DataSet(dataSet) { }

    QString UserName;
    TDataSet* DataSet = nullptr;
};
