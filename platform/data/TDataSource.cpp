/*
 * Forwards what happens in one dataset to the bound data links and to two optional handlers.
 * FState caches the state last reported, so OnStateChange runs only when that value differs.
 * Rebinding, enabling and state events share one order: the cached state is refreshed first and
 * the links are told next, so a link that asks for State() in its callback gets the new value.
 */
#include "platform/data/TDataSource.h"

#include "platform/data/TDataLink.h"

#include <algorithm>

TDataSource::TDataSource(TDataSet* dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    if (FDataSet) FDataSet->DetachDataSource(this);
    for (TDataLink* link : std::vector<TDataLink*>(FLinks)) link->FDataSource = nullptr;
}

template <typename F> void TDataSource::ForEachLink(F f)
{
    // A notification may bind or unbind links: walk a copy and skip those gone meanwhile.
    const std::vector<TDataLink*> links = FLinks;
    // With links A, B and C, if A's callback unbinds B, the search misses B and C is next. A link
    // bound during the walk is not in the copy and waits for the next notification.
    for (TDataLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) f(link);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet) return;
    if (FDataSet) FDataSet->DetachDataSource(this);
    FDataSet = dataSet;
    if (FDataSet) FDataSet->AttachDataSource(this);
    UpdateState();
    ForEachLink([](TDataLink* link) { link->ActiveChanged(); });
    // Tested after the callbacks above, which may have rebound or disabled this source.
    if (FDataSet && FDataSet->Active() && FEnabled) {
        ForEachLink([](TDataLink* link) { link->DataSetChanged(); });
        if (OnDataChange) {
            // The handler may replace OnDataChange while it runs; the copy keeps the running
            // callable alive until it returns.
            TDataChangeEvent handler = OnDataChange;
            handler(this, nullptr);
        }
    }
}

void TDataSource::DataSetDestroyed()
{
    // Cleared first, so that UpdateState() yields dsInactive and the links find no dataset.
    FDataSet = nullptr;
    UpdateState();
    ForEachLink([](TDataLink* link) { link->ActiveChanged(); });
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    UpdateState();
    ForEachLink([](TDataLink* link) { link->ActiveChanged(); });
    // DataEvent() drops events while disabled, so the links are told to take the rows afresh.
    if (FEnabled && FDataSet && FDataSet->Active()) ForEachLink([](TDataLink* link) { link->DataSetChanged(); });
}

void TDataSource::UpdateState()
{
    const TDataSetState state = (FDataSet && FEnabled) ? FDataSet->State() : dsInactive;
    if (state == FState) return;
    FState = state;
    if (OnStateChange) {
        TNotifyEvent handler = OnStateChange;
        handler(this);
    }
}

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    if (!FEnabled) return;
    if (event == deUpdateState) {
        const bool wasActive = FState != dsInactive;
        UpdateState();
        const bool isActive = FState != dsInactive;
        // Opening calls ActiveChanged and then StateChanged; a move between two active states
        // calls StateChanged alone.
        if (wasActive != isActive) ForEachLink([](TDataLink* link) { link->ActiveChanged(); });
        ForEachLink([](TDataLink* link) { link->StateChanged(); });
        return;
    }
    if (event == deUpdateRecord) {
        ForEachLink([](TDataLink* link) { link->UpdateData(); });
        return;
    }
    switch (event) {
    case deFieldChange:
        ForEachLink([field](TDataLink* link) { link->RecordChanged(field); });
        break;
    case deRecordChange:
        ForEachLink([](TDataLink* link) { link->RecordChanged(nullptr); });
        break;
    case deDataSetChange:
        ForEachLink([](TDataLink* link) { link->DataSetChanged(); });
        break;
    case deDataSetScroll:
        ForEachLink([](TDataLink* link) { link->DataSetScrolled(); });
        break;
    // An event without its own case reaches no link but still runs OnDataChange, with no field.
    default:
        break;
    }
    if (OnDataChange) {
        TDataChangeEvent handler = OnDataChange;
        handler(this, event == deFieldChange ? field : nullptr);
    }
}

void TDataSource::AddLink(TDataLink* link)
{
    // A link bound twice is kept once, so it hears each event once.
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}
