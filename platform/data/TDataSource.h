#pragma once
// A data source (the VCL's TDataSource): joins one dataset to the controls that show it. It
// reports data and state changes through its events and to every data link bound to it.

#include "platform/data/TDataSet.h"

#include <functional>
#include <vector>

class TDataLink;

class TDataSource {
public:
    // `Field` is the field that changed, or nullptr when the record moved, the rows changed or
    // the dataset opened.
    using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;
    using TNotifyEvent = std::function<void(TDataSource* Sender)>;

    explicit TDataSource(TDataSet* dataSet = nullptr);
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // The dataset's state as last reported; dsInactive without a dataset or while disabled.
    TDataSetState State() const { return FState; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;

    const std::vector<TDataLink*>& DataLinks() const { return FLinks; }

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, TField* field);
    void DataSetDestroyed();  // the dataset is going: the links see the source become inactive
    void UpdateState();
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    template <typename F> void ForEachLink(F f);

    TDataSet* FDataSet = nullptr;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    std::vector<TDataLink*> FLinks;
};
