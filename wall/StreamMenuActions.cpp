#include "wall/StreamMenuActions.h"

namespace {

StreamMenuActions* installedActions = nullptr;

}  // namespace

StreamMenuActions* GetStreamMenuActions() { return installedActions; }

void SetStreamMenuActions(StreamMenuActions* actions) { installedActions = actions; }
