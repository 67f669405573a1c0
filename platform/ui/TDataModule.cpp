/*
 * Hands the owner straight to TComponent and adds nothing else.
 */
#include "platform/ui/TDataModule.h"

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) { }
