#pragma once
// A VCL data module: a non-visual container of datasets and other components.

#include "platform/ui/TComponent.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner);
};
